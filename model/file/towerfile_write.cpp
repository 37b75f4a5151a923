// Model file body writer: every list of the tower in file order, always in the current layout.
#include "model/file/towerfile.h"

#include "model/library/library_tables.h"
#include "model/base/record_helpers.h"
#include "model/tower/tower.h"
#include "model/file/towerfile_internal.h"
#include "platform/archive.h"
#include "platform/ui.h"

#include <algorithm>

using namespace towerfile;

namespace {

// Progress of a write: the records written so far of all the model's records, reported at each
// whole percent.
class CWriteProgress {
public:
    CWriteProgress(const ModelFileProgress& report, int64_t total) : m_report(report), m_total(total) {}
    void Step()
    {
        if (!m_report || m_total <= 0)
            return;
        const int percent = int(++m_done * 100 / m_total);
        if (percent != m_last) {
            m_last = percent;
            m_report(percent);
        }
    }

private:
    const ModelFileProgress& m_report;
    int64_t m_total;
    int64_t m_done = 0;
    int m_last = -1;
};

// Row of one list: the count as int32, then each element from head to tail.
template <class T> void WriteList(CArchive& ar, CHandleList<T>& list, CWriteProgress& progress)
{
    ar.WriteInt32(list.GetNodeNum());
    for (T& item : list) {
        item.Serialize(ar);
        progress.Step();
    }
}

// The counter stored last: one more than the largest handle of the model, at least 0x20. The
// tower's own counter is recounted as well, but it grows by one at every recount; storing the
// value the handles call for keeps the bytes of an unchanged model the same from save to save.
// No reader takes the counter from the file. Both come from one walk over the model: the
// tower's counter becomes what RecalHandleCounter would make of it.
int32_t StoredAndRecountHandleCounter(CTower& tower)
{
    const uint32_t counter = tower.m_dwHandleCounter;
    tower.m_dwHandleCounter = 0;
    tower.RecalHandleCounter();
    const uint32_t needed = tower.m_dwHandleCounter;
    // The largest handle, or 0 in a model with none: the same maximum whenever the counter is
    // not beyond the signed range; the rare one that is, is recounted.
    const int32_t largest = static_cast<int32_t>(needed - 1u);
    if (static_cast<int32_t>(counter) >= 0) {
        tower.m_dwHandleCounter = static_cast<uint32_t>(std::max(static_cast<int32_t>(counter), largest)) + 1u;
    } else {
        tower.m_dwHandleCounter = counter;
        tower.RecalHandleCounter();
    }
    const int32_t stored = static_cast<int32_t>(needed);
    return stored < 0x20 ? 0x20 : stored;
}

} // namespace

int WriteModelFile(CArchive& ar, CTower& tower, const ModelFileProgress& report)
{
    CCurrentTowerScope current(tower);
    const int64_t records = int64_t(tower.DatumPoint.GetNodeNum()) + tower.DatumLine.GetNodeNum()
        + tower.DatumPlane.GetNodeNum() + tower.Module.GetNodeNum() + tower.Node.GetNodeNum() + tower.Ls.GetNodeNum()
        + tower.Jg.GetNodeNum() + tower.GroupJg.GetNodeNum() + tower.Plank.GetNodeNum() + tower.Joint.GetNodeNum()
        + tower.HuoQuJg.GetNodeNum() + tower.Foot.GetNodeNum() + tower.SupplementPart.GetNodeNum()
        + tower.WeldPart.GetNodeNum();
    CWriteProgress progress(report, records);
    ar.WriteDouble(tower.m_fMaxJgLength);
    ar.WriteUInt32(tower.m_dwUsedLegWord);
    ar.WriteInt16(tower.m_nStoredA);
    ar.WriteUInt16(tower.m_nSegNum);
    const uint16_t gaugeRows = std::min<uint16_t>(JgZhunJuTbl.rowCount, kLibraryMaxRows);
    ar.WriteUInt16(gaugeRows);
    for (uint16_t i = 0; i < gaugeRows; ++i) {
        const JgZhunJuRow& row = JgZhunJuTbl.rows[i];
        ar.WriteUInt16(row.wingWide);
        ar.WriteUInt16(row.g);
        ar.WriteUInt16(row.g1);
        ar.WriteUInt16(row.g2);
        ar.WriteUInt16(row.g3);
    }

    WriteList(ar, tower.DatumPoint, progress);
    WriteList(ar, tower.DatumLine, progress);
    WriteList(ar, tower.DatumPlane, progress);
    WriteList(ar, tower.Module, progress);
    ar.WriteUInt32(tower.m_hActiveModule);
    for (int16_t leg : tower.m_arrActiveQuadLegNo)
        ar.WriteInt16(leg);

    WriteList(ar, tower.Node, progress);
    WriteList(ar, tower.Ls, progress);
    WriteList(ar, tower.Jg, progress);
    WriteList(ar, tower.GroupJg, progress);
    WriteList(ar, tower.Plank, progress);

    // The joint count is fixed afterwards when it disagrees with the records written.
    const uint64_t jointCountPos = ar.GetPosition();
    const int32_t jointCount = tower.Joint.GetNodeNum();
    ar.WriteInt32(jointCount);
    int32_t jointsWritten = 0;
    for (CJoint& joint : tower.Joint) {
        joint.Serialize(ar);
        ++jointsWritten;
        progress.Step();
    }
    if (jointsWritten != jointCount) {
        ar.PatchInt32(jointCountPos, jointsWritten);
        ShowMessage("接头数据不合法，但数据已修正请与软件供应商联系！");
    }

    WriteList(ar, tower.HuoQuJg, progress);
    WriteList(ar, tower.Foot, progress);
    WriteList(ar, tower.SupplementPart, progress);
    WriteList(ar, tower.WeldPart, progress);

    ar.WriteInt32(StoredAndRecountHandleCounter(tower));
    tower.SetModified(0);
    return 1;
}

void SaveTowerFile(CArchive& ar, CTower& tower, const char* productTitle, const char* fileVersion,
                   const ModelFileProgress& progress)
{
    CCurrentTowerScope current(tower);
    WriteModelFileHeader(ar, tower, productTitle, fileVersion);
    WriteModelFile(ar, tower, progress);
}
