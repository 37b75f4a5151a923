// Model-file record of the joint: current layout written, older layouts read by their version gates.
#include "model/parts/joint/joint.h"
#include "model/base/record_finite.h"

#include "model/base/record_helpers.h"
#include "model/tower/tower.h"
#include "model/base/version.h"
#include "platform/archive.h"

#include <vector>

namespace {

// Files before this version hold no key letters and two bytes after the offset distance.
constexpr const char* kKeyedEntriesVersion = "2.60.0.0";
// Files from this version on hold the owner mask.
constexpr const char* kPermissionVersion = "2.70.0.2";

struct StoredEntry {
    uint32_t handle;
    char key;
};

void WriteEntries(CArchive& ar, CHandleList<CJointPartKey>& list)
{
    ar.WriteInt32(list.GetNodeNum());
    for (const CJointPartKey& e : list) {
        ar.WriteUInt32(e.handle);
        ar.WriteInt8(int8_t(e.key));
    }
}

// Older files give no keys: the entries are lettered from `firstKey` in their order.
std::vector<StoredEntry> ReadEntries(CArchive& ar, bool keyed, char firstKey, const char* what)
{
    const int32_t n = ar.ReadInt32();
    RequireRecordBytes(ar, n, keyed ? 5 : 4, what);
    std::vector<StoredEntry> entries(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        entries[i].handle = ar.ReadUInt32();
        entries[i].key = keyed ? char(ar.ReadInt8()) : char(uint8_t(firstKey + i));
    }
    return entries;
}

void FillEntries(CHandleList<CJointPartKey>& list, const std::vector<StoredEntry>& entries)
{
    list.Empty();
    for (const StoredEntry& s : entries) {
        // The stored handle is taken as it is: dead or small handles are cleaned by the next walk.
        CJointPartKey* e = CJoint::AppendEntry(list);
        e->handle = s.handle;
        e->key = s.key;
    }
}

// Gives an object its stored handle; one that sits in the tower's list is renamed through the
// list so that lookups by handle stay right.
template <class T> void ApplyHandle(T& item, CHandleList<T> CTower::*list, uint32_t h)
{
    if (item.handle == h)
        return;
    if (CTower* tower = CTower::GetCurTower())
        (tower->*list).SetHandle(&item, h);
    else
        item.handle = h;
}

void WritePoint(CArchive& ar, const f3dPoint& p)
{
    ar.WriteDouble(p.x);
    ar.WriteDouble(p.y);
    ar.WriteDouble(p.z);
}

} // namespace

void CJoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteUInt32(handle);
        ar.WriteUInt32(permission);
        ar.WriteUInt32(cfgWord);
        ar.WriteUInt32(baseJgHandle1);
        ar.WriteUInt32(baseJgHandle2);
        ar.WriteUInt32(baseNodeHandle);
        ar.WriteInt32(jointStyle);
        ar.WriteDouble(offsetDist);
        WritePoint(ar, ucs.axis_x);
        WritePoint(ar, ucs.axis_y);
        WritePoint(ar, ucs.axis_z);
        WritePoint(ar, ucs.origin);
        for (int32_t v : designWord)
            ar.WriteInt32(v);
        WriteEntries(ar, jgList);
        WriteEntries(ar, plankList);
        return;
    }

    // The whole record is read into locals first, so data that ends early changes nothing.
    const bool keyed = CompareFileVersion(kKeyedEntriesVersion) >= 0;
    const uint32_t h = ar.ReadUInt32();
    uint32_t perm = permission;
    if (CompareFileVersion(kPermissionVersion) >= 0)
        perm = ar.ReadUInt32();
    uint32_t cfg = ar.ReadUInt32();
    if (cfg == 0)
        cfg = 1; // a joint belongs to some body
    const uint32_t jg1 = ar.ReadUInt32();
    const uint32_t jg2 = ar.ReadUInt32();
    const uint32_t node = ar.ReadUInt32();
    const int32_t style = ar.ReadInt32();
    const double offset = ReadRecordDouble(ar);
    if (!keyed) {
        uint8_t skipped[2];
        ar.Read(skipped, sizeof skipped);
    }
    UCS_STRU cs;
    SerializeF3dPoint(ar, cs.axis_x);
    SerializeF3dPoint(ar, cs.axis_y);
    SerializeF3dPoint(ar, cs.axis_z);
    SerializeF3dPoint(ar, cs.origin);
    int32_t words[3];
    for (int32_t& v : words)
        v = ar.ReadInt32();
    const std::vector<StoredEntry> jgs = ReadEntries(ar, keyed, 'A', "接头角钢");
    const std::vector<StoredEntry> planks = ReadEntries(ar, keyed, 'E', "接头连接板");

    ApplyHandle(*this, &CTower::Joint, h);
    permission = perm;
    cfgWord = cfg;
    baseJgHandle1 = jg1;
    baseJgHandle2 = jg2;
    baseNodeHandle = node;
    jointStyle = style;
    offsetDist = offset;
    ucs.axis_x.Set(cs.axis_x.x, cs.axis_x.y, cs.axis_x.z);
    ucs.axis_y.Set(cs.axis_y.x, cs.axis_y.y, cs.axis_y.z);
    ucs.axis_z.Set(cs.axis_z.x, cs.axis_z.y, cs.axis_z.z);
    ucs.origin.Set(cs.origin.x, cs.origin.y, cs.origin.z);
    for (int i = 0; i < 3; ++i)
        designWord[i] = words[i];
    FillEntries(jgList, jgs);
    FillEntries(plankList, planks);
}
