// Owner masks as permission records.
#include "collab/permissions.h"

#include "model/tower/tower.h"

// Copies the owner masks of the tower's objects into records and writes received records back onto
// the objects. CollectPermRecords and FindPermRecord only read; CheckGrant judges a record without
// changing anything, and ApplyPermRecord stores it. ApplyPermRecord does not call CheckGrant, so a
// caller that wants a refusal rather than a partly applied grant has to ask CheckGrant first. Both
// reach the start and end masks through PlainAngle alone, while the reading side reports those
// masks for combined and bent angles too.
std::vector<PermRecord> CollectPermRecords(CTower& tower)
{
    std::vector<PermRecord> out;
    auto plain = [&](auto& list) {
        for (auto& e : list)
            out.push_back({e.handle, e.permission, e.permission, e.permission});
    };
    auto angles = [&](auto& list) {
        for (auto& e : list)
            out.push_back({e.handle, e.permission, e.startPermission, e.endPermission});
    };
    plain(tower.DatumPoint);
    plain(tower.DatumLine);
    plain(tower.DatumPlane);
    plain(tower.Node);
    plain(tower.Ls);
    angles(tower.Jg);
    angles(tower.GroupJg);
    plain(tower.HuoQuJg);
    plain(tower.Plank);
    plain(tower.Joint);
    plain(tower.Foot);
    return out;
}

bool FindPermRecord(CTower& tower, uint32_t handle, PermRecord& out)
{
    CPart* part = tower.FromHandle(handle);
    if (!part)
        return false;
    out = {handle, part->permission, part->permission, part->permission};
    // The start and end masks are taken only if the angle list yields the very object the
    // tower-wide lookup found; otherwise the repeated owner mask set above stands.
    if (CJgPart* angle = tower.Jg.FromHandle(handle); angle && angle == part)
        out = {handle, angle->permission, angle->startPermission, angle->endPermission};
    else if (CGroupJgPart* group = tower.GroupJg.FromHandle(handle); group && group == part)
        out = {handle, group->permission, group->startPermission, group->endPermission};
    return true;
}

namespace {

// The plain angle of the handle: only it has ends of its own to hand on.
CJgPart* PlainAngle(CTower& tower, CPart* part, uint32_t handle)
{
    CJgPart* angle = tower.Jg.FromHandle(handle);
    // Null is no failure to the callers: they then handle the part by its owner mask alone.
    if (angle && (angle != part || (angle->classFlags & (JG_CLASS_GROUP | JG_CLASS_BENT)) != 0))
        return nullptr;
    return angle;
}

} // namespace

GrantCheck CheckGrant(CTower& tower, const PermRecord& record, uint32_t userBit)
{
    CPart* part = tower.FromHandle(record.handle);
    if (!part)
        return GrantCheck::NoSuchPart;
    CJgPart* angle = PlainAngle(tower, part, record.handle);
    const uint32_t now[3] = {part->permission, angle ? angle->startPermission : 0, angle ? angle->endPermission : 0};
    const uint32_t sent[3] = {record.mask, record.startMask, record.endMask};
    const int masks = angle ? 3 : 1;
    // With userBit 0x4 and present masks 0x4, 0x2, 0x4, a record 0x6, 0x2, 0x6 passes, since the
    // start mask stays; sending 0x6 for the start gives NotHeld.
    for (int i = 0; i < masks; ++i)
        if (sent[i] != now[i] && (now[i] & userBit) == 0)
            return GrantCheck::NotHeld;
    // An unchanged mask that is already 0 ends here too.
    for (int i = 0; i < masks; ++i)
        if (sent[i] == 0)
            return GrantCheck::NoOwner;
    return GrantCheck::Ok;
}

bool ApplyPermRecord(CTower& tower, const PermRecord& record, uint32_t requiredBit)
{
    CPart* part = tower.FromHandle(record.handle);
    if (!part)
        return false;
    CJgPart* angle = PlainAngle(tower, part, record.handle);
    uint32_t mask = record.mask, start = record.startMask, end = record.endMask;
    if (requiredBit) {
        // Holding one mask is no claim on another: the end of an angle hands on that end alone,
        // as an upload may change only the masks its user holds.
        auto held = [&](uint32_t now, uint32_t sent) { return (now & requiredBit) ? sent : now; };
        // With requiredBit 0x2, present masks 0x1, 0x2, 0x1 and a record of 0x4 three times, only
        // the start mask becomes 0x4.
        mask = held(part->permission, record.mask);
        if (angle) {
            start = held(angle->startPermission, record.startMask);
            end = held(angle->endPermission, record.endMask);
        }
        bool changed = mask != part->permission;
        if (angle)
            changed = changed || start != angle->startPermission || end != angle->endPermission;
        if (!changed)
            return false;
    }
    part->permission = mask;
    if (angle) {
        angle->startPermission = start;
        angle->endPermission = end;
    }
    part->MarkModified();
    return true;
}
