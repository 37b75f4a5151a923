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

bool ApplyPermRecord(CTower& tower, const PermRecord& record, uint32_t requiredBit)
{
    CPart* part = tower.FromHandle(record.handle);
    if (!part)
        return false;
    CJgPart* angle = tower.Jg.FromHandle(record.handle);
    if (angle && angle != part)
        angle = nullptr;
    if (requiredBit) {
        uint32_t held = part->permission;
        if (angle)
            held |= angle->startPermission | angle->endPermission;
        else if (CGroupJgPart* group = tower.GroupJg.FromHandle(record.handle); group && group == part)
            held |= group->startPermission | group->endPermission;
        if ((held & requiredBit) == 0)
            return false;
    }
    part->permission = record.mask;
    if (angle && (angle->classFlags & (JG_CLASS_GROUP | JG_CLASS_BENT)) == 0) {
        angle->startPermission = record.startMask;
        angle->endPermission = record.endMask;
    }
    part->MarkModified();
    return true;
}
