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

// Row of one list: the count as int32, then each element from head to tail.
template <class T> void WriteList(CArchive& ar, CHandleList<T>& list)
{
    ar.WriteInt32(list.GetNodeNum());
    for (T& item : list)
        item.Serialize(ar);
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

int WriteModelFile(CArchive& ar, CTower& tower)
{
    CCurrentTowerScope current(tower);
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

    WriteList(ar, tower.DatumPoint);
    WriteList(ar, tower.DatumLine);
    WriteList(ar, tower.DatumPlane);
    WriteList(ar, tower.Module);
    ar.WriteUInt32(tower.m_hActiveModule);
    for (int16_t leg : tower.m_arrActiveQuadLegNo)
        ar.WriteInt16(leg);

    WriteList(ar, tower.Node);
    WriteList(ar, tower.Ls);
    WriteList(ar, tower.Jg);
    WriteList(ar, tower.GroupJg);
    WriteList(ar, tower.Plank);

    // The joint count is fixed afterwards when it disagrees with the records written.
    const uint64_t jointCountPos = ar.GetPosition();
    const int32_t jointCount = tower.Joint.GetNodeNum();
    ar.WriteInt32(jointCount);
    int32_t jointsWritten = 0;
    for (CJoint& joint : tower.Joint) {
        joint.Serialize(ar);
        ++jointsWritten;
    }
    if (jointsWritten != jointCount) {
        ar.PatchInt32(jointCountPos, jointsWritten);
        ShowMessage("接头数据不合法，但数据已修正请与软件供应商联系！");
    }

    WriteList(ar, tower.HuoQuJg);
    WriteList(ar, tower.Foot);
    WriteList(ar, tower.SupplementPart);
    WriteList(ar, tower.WeldPart);

    ar.WriteInt32(StoredAndRecountHandleCounter(tower));
    tower.SetModified(0);
    return 1;
}

void SaveTowerFile(CArchive& ar, CTower& tower, const char* productTitle, const char* fileVersion)
{
    CCurrentTowerScope current(tower);
    WriteModelFileHeader(ar, tower, productTitle, fileVersion);
    WriteModelFile(ar, tower);
}
