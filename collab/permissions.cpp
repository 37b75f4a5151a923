// Owner masks as permission records.
#include "collab/permissions.h"

#include "model/tower/tower.h"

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
    if (CJgPart* angle = tower.Jg.FromHandle(handle); angle && angle == part)
        out = {handle, angle->permission, angle->startPermission, angle->endPermission};
    else if (CGroupJgPart* group = tower.GroupJg.FromHandle(handle); group && group == part)
        out = {handle, group->permission, group->startPermission, group->endPermission};
    return true;
}

bool ApplyPermRecord(CTower& tower, const PermRecord& record, uint32_t requiredBit)
{
    CPart* part = tower.FromHandle(record.handle);
    if (!part)
        return false;
    CJgPart* angle = tower.Jg.FromHandle(record.handle);
    if (angle && (angle != part || (angle->classFlags & (JG_CLASS_GROUP | JG_CLASS_BENT)) != 0))
        angle = nullptr; // only a plain angle has ends of its own to hand on
    uint32_t mask = record.mask, start = record.startMask, end = record.endMask;
    if (requiredBit) {
        // Holding one mask is no claim on another: the end of an angle hands on that end alone,
        // as an upload may change only the masks its user holds.
        auto held = [&](uint32_t now, uint32_t sent) { return (now & requiredBit) ? sent : now; };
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
