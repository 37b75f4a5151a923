// Model file body reader: settings, gauge table, datum items, modules and the part lists of every file version.
#include "model/file/towerfile.h"

#include "model/base/client_mode.h"
#include "model/library/library_tables.h"
#include "model/base/record_finite.h"
#include "model/base/record_helpers.h"
#include "model/tower/tower.h"
#include "model/tower/tower_damage.h"
#include "model/file/towerfile_internal.h"
#include "model/base/version.h"
#include "platform/archive.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace towerfile;

namespace {

std::atomic<uint64_t> g_bodiesRead {0};

bool From(const char* v) { return CompareFileVersion(v) >= 0; }
bool Before(const char* v) { return CompareFileVersion(v) < 0; }

// A list count: 16 bits in files before 2.52.2.0 (or always 32 bits for the rows that came
// later), checked against the data left so that a damaged count never runs away.
int32_t ReadCount(CArchive& ar, bool always32, const char* what)
{
    const int64_t n = (always32 || From(kCount32Version)) ? int64_t(ar.ReadInt32()) : int64_t(ar.ReadUInt16());
    RequireRecordBytes(ar, n, 1, what);
    return static_cast<int32_t>(n);
}

// A record that brought a NaN or an infinite number, or a position beyond any tower, is refused
// with its part and field named: such a part cannot be drawn, measured or listed.
template <class T> void RequireSoundRecord(const T& item, uint64_t nonFiniteBefore, const char* what)
{
    std::string field = DamagedField(item);
    if (field.empty() && NonFiniteNumbersRead() != nonFiniteBefore)
        field = "记录中有无效数值(nan或inf)";
    if (!field.empty())
        throw CString(DamagedPartText(item.handle, what, field));
}

// Rows 1 to 8: settings and the angle gauge table.
void ReadSettingsRows(CArchive& ar, CTower& tower)
{
    tower.m_fMaxJgLength = ReadRecordDouble(ar);
    if (!std::isfinite(tower.m_fMaxJgLength))
        throw CString("角钢最大长度为无效数值,数据有误!");
    if (Before(kModulesVersion))
        ar.Skip(2);
    tower.m_dwUsedLegWord = From(kLegWord32Version) ? ar.ReadUInt32() : uint32_t(ar.ReadUInt16());
    tower.m_nStoredA = ar.ReadInt16();
    tower.m_nSegNum = ar.ReadUInt16();
    if (From(kGaugeTableVersion)) {
        const uint16_t count = ar.ReadUInt16();
        RequireRecordBytes(ar, count, 10, "角钢准距");
        // The table holds 100 rows: further rows of the file are read and dropped.
        JgZhunJuTable table {};
        for (uint16_t i = 0; i < count; ++i) {
            JgZhunJuRow row;
            row.wingWide = ar.ReadUInt16();
            row.g = ar.ReadUInt16();
            row.g1 = ar.ReadUInt16();
            row.g2 = ar.ReadUInt16();
            row.g3 = ar.ReadUInt16();
            if (i < kLibraryMaxRows)
                table.rows[i] = row;
        }
        table.rowCount = count < kLibraryMaxRows ? count : uint16_t(kLibraryMaxRows);
        JgZhunJuTbl = table;
    }
    if (From(kObsoleteBlockVersion) && Before(kModulesVersion))
        ar.Skip(32 * (2 + 9));
}

// Rows 9 to 11: each datum item takes a new element and marks its number used in its pool.
template <class T> void ReadDatumList(CArchive& ar, CTower& tower, CHandleList<T>& list, int32_t poolKey, const char* what)
{
    CNoPool* pool = tower.NoPool.FindPool(poolKey);
    const int32_t count = ReadCount(ar, true, what);
    for (int32_t i = 0; i < count; ++i) {
        T* item = list.Add(true);
        const uint64_t nonFinite = NonFiniteNumbersRead();
        item->Serialize(ar);
        RequireSoundRecord(*item, nonFinite, what);
        if (pool && item->number > 0)
            pool->SetNoState(item->number, 1);
    }
}

void ReadDatumRows(CArchive& ar, CTower& tower)
{
    if (!From(kDatumItemsVersion))
        return;
    tower.DatumPoint.Empty();
    for (int32_t key : {NO_POOL_DATUM_POINT, NO_POOL_DATUM_LINE, NO_POOL_DATUM_PLANE}) {
        if (CNoPool* pool = tower.NoPool.FindPool(key))
            pool->Empty();
    }
    ReadDatumList(ar, tower, tower.DatumPoint, NO_POOL_DATUM_POINT, "基准点");
    ReadDatumList(ar, tower, tower.DatumLine, NO_POOL_DATUM_LINE, "基准线");
    ReadDatumList(ar, tower, tower.DatumPlane, NO_POOL_DATUM_PLANE, "基准面");
}

// The one module of a file without modules: the smallest free number, "基本高1", active.
CTowerModule* AddDefaultModule(CTower& tower)
{
    CTowerModule* module = tower.Module.Add(true);
    CNoPool* pool = tower.NoPool.FindPool(NO_POOL_MODULE);
    if (!pool)
        pool = tower.NoPool.AddPool(NO_POOL_MODULE, 1000);
    module->number = pool->GetFreeNo();
    if (module->number > 0)
        pool->SetNoState(module->number, 1);
    std::strcpy(module->name, "基本高1");
    return module;
}

// Rows 12 to 14.
void ReadModuleRows(CArchive& ar, CTower& tower)
{
    tower.Module.Empty();
    if (CNoPool* pool = tower.NoPool.FindPool(NO_POOL_MODULE))
        pool->Empty();
    if (From(kModulesVersion)) {
        const int32_t count = ReadCount(ar, true, "计算模型");
        for (int32_t i = 0; i < count; ++i)
            tower.Module.Add(true)->Serialize(ar);
        if (From(kActiveModuleVersion)) {
            tower.m_hActiveModule = ar.ReadUInt32();
            for (int16_t& leg : tower.m_arrActiveQuadLegNo)
                leg = ar.ReadInt16();
            return;
        }
        // Before the active module was stored the first module is the active one; a file that
        // holds none gets the module older files get.
        CTowerModule* first = tower.Module.GetNodeNum() > 0 ? &*tower.Module.begin() : AddDefaultModule(tower);
        tower.m_hActiveModule = first->handle;
    } else {
        tower.m_hActiveModule = AddDefaultModule(tower)->handle;
    }
    for (int16_t& leg : tower.m_arrActiveQuadLegNo)
        leg = 1;
}

// Rows 16 to 20, 25 and 26: each record a new element read by its serialiser.
template <class T>
void ReadPartList(CArchive& ar, CHandleList<T>& list, bool assignHandle, bool always32, const char* what,
                  CReadProgress* progress)
{
    const int32_t count = ReadCount(ar, always32, what);
    for (int32_t i = 0; i < count; ++i) {
        T* item = list.Add(assignHandle);
        const uint64_t nonFinite = NonFiniteNumbersRead();
        item->Serialize(ar);
        RequireSoundRecord(*item, nonFinite, what);
        // The record brought the element's stored handle in place of the one it was added under:
        // lookups by handle (also those of the records read next) must find it by the new one.
        // Only its own entry moves, so a load stays linear in the number of records.
        list.FollowHandle(item);
        if (progress)
            progress->Update();
    }
}

// Row 22. A joint that names no angle and no plate is kept as well: an old file's joint whose
// parts are gone is written as one, and dropping it here lost it at the next open.
void ReadJoints(CArchive& ar, CTower& tower, CReadProgress& progress)
{
    const int32_t count = ReadCount(ar, false, "接头");
    for (int32_t i = 0; i < count; ++i) {
        CJoint* joint = tower.Joint.Add(true);
        const uint64_t nonFinite = NonFiniteNumbersRead();
        joint->Serialize(ar);
        RequireSoundRecord(*joint, nonFinite, "接头");
        progress.Update();
    }
}

// Row 23: a bent angle needs two segments; a sound one takes its first segment's part number.
void ReadHuoQuJgs(CArchive& ar, CTower& tower, CReadProgress& progress)
{
    const int32_t count = ReadCount(ar, false, "火曲角钢");
    for (int32_t i = 0; i < count; ++i) {
        CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
        const uint64_t nonFinite = NonFiniteNumbersRead();
        bent->Serialize(ar);
        RequireSoundRecord(*bent, nonFinite, "火曲角钢");
        if (bent->IsSegCountInvalid()) {
            // The one just read is removed (the tail), not an earlier one with the same handle.
            if (!IsClientMode() || HasPermission(bent->permission)) {
                tower.HuoQuJg.GetTail();
                tower.HuoQuJg.DeleteCursor();
            }
        } else if (CJgPart* first = *bent->segList.begin()) {
            std::memcpy(bent->partNo, first->partNo, sizeof bent->partNo);
            bent->partNo[sizeof bent->partNo - 1] = '\0';
        }
        progress.Update();
    }
}

} // namespace

uint64_t ModelFileReadCount() { return g_bodiesRead.load(std::memory_order_relaxed); }

int ReadModelFile(CArchive& ar, CTower& tower, const ModelFileProgress& progress)
{
    g_bodiesRead.fetch_add(1, std::memory_order_relaxed);
    CCurrentTowerScope current(tower);
    std::optional<CProgressScope> window;
    ModelFileProgress own;
    if (!progress) {
        window.emplace("打开文件...");
        own = [&window](int percent) { window->SetPos(percent); };
    }
    CReadProgress position(ar, progress ? progress : own);
    position.Update();
    const uint64_t nonFiniteBefore = NonFiniteNumbersRead();

    ReadSettingsRows(ar, tower);
    position.Update();
    ReadDatumRows(ar, tower);
    ReadModuleRows(ar, tower);
    if (From(kObsoleteRecordsVersion) && Before(kObsoleteRecordsEndVersion)) {
        const int32_t count = ReadCount(ar, false, "旧数据记录");
        for (int32_t i = 0; i < count; ++i) {
            CObsoleteRecord dropped;
            dropped.Serialize(ar);
        }
    }
    position.Update();

    ReadPartList(ar, tower.Node, true, false, "节点", &position);
    ReadPartList(ar, tower.Ls, false, false, "螺栓", &position);
    ReadPartList(ar, tower.Jg, true, false, "角钢", &position);
    if (From(kGroupJgVersion))
        ReadPartList(ar, tower.GroupJg, true, false, "组合角钢", &position);
    ReadPartList(ar, tower.Plank, true, false, "连接板", &position);
    if (Before(kOldJointsEndVersion))
        ReadOldJoints(ar, tower, position);
    if (From(kJointsVersion))
        ReadJoints(ar, tower, position);
    ReadHuoQuJgs(ar, tower, position);
    // Feet of such files carry their plates inline; the plates take handles from the counter.
    if (Before(kFootInlinePlatesEndVersion))
        tower.RecalHandleCounter();
    ReadPartList(ar, tower.Foot, true, false, "塔脚", &position);
    if (From(kSupplementVersion))
        ReadPartList(ar, tower.SupplementPart, true, false, "附加构件", nullptr);
    if (From(kWeldPartVersion))
        ReadPartList(ar, tower.WeldPart, true, true, "组焊件", nullptr);
    position.Update();
    // The records not refused one by one above (modules, datum items, old joints).
    if (NonFiniteNumbersRead() != nonFiniteBefore)
        throw CString("文件中有无效数值(nan或inf),数据有误!");

    // The stored handle counter (row 27) is not read: the recount decides.
    tower.SetModified(0);
    tower.RecalHandleCounter();
    if (static_cast<int32_t>(tower.m_dwHandleCounter) < 0x20)
        throw CString("系统句柄出错,此文件已被破坏,请不要再使用");
    GiveJointsOwnHandles(tower);
    for (CFootPlank& foot : tower.Foot)
        foot.MarkAnchorBolts();
    if (Before(kWrapCodeFixVersion))
        FixWrapCodes(tower);
    return 1;
}

void RequireModelFileEnd(const CArchive& ar, const CTower& tower)
{
    constexpr uint64_t kCounterBytes = 4;
    if (ar.GetRemaining() <= kCounterBytes)
        return;
    throw CString(FormatText("文件内容与其版本号(%s)的格式不符:全部记录在第%llu字节处已读完,其后还有%llu字节",
        tower.m_sVersion, static_cast<unsigned long long>(ar.GetPosition()),
        static_cast<unsigned long long>(ar.GetRemaining() - kCounterBytes)));
}

void LoadTowerFile(CArchive& ar, CTower& tower, const char* productTitle, const char* fileVersion,
                   const ModelFileProgress& progress)
{
    CCurrentTowerScope current(tower);
    ReadModelFileHeader(ar, tower, productTitle, fileVersion);
    ReadModelFile(ar, tower, progress);
    RequireModelFileEnd(ar, tower);
    tower.SyncLegWordFromNodes();
    tower.RelinkHandleRefs();
}
