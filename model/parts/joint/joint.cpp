// CJoint: construction, splice parts appended by the joint design, walks that resolve entries through the
// tower, key lookups.
#include "model/parts/joint/joint.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <cstring>

namespace {

char UpperKey(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// From the entry at the cursor on (or after it when `advance`), the first entry whose part
// resolves; entries that resolve to nothing are deleted on the way. Null at the end.
template <class P, class Resolve>
P* WalkToLive(CHandleList<CJointPartKey>& list, CJointPartKey* entry, Resolve resolve)
{
    while (entry) {
        if (P* part = resolve(entry->handle))
            return part;
        // Deleting the head puts the cursor on the new head, not yet seen; any other deletion
        // puts it on the entry before, already seen.
        const bool wasHead = list.GetByIndex(0) == entry;
        list.DeleteCursor();
        entry = wasHead ? list.GetCursor() : list.GetNext();
    }
    return nullptr;
}

CJointPartKey* FindByKey(CHandleList<CJointPartKey>& list, char key)
{
    const char wanted = UpperKey(key);
    for (CJointPartKey* e = list.GetFirst(); e; e = list.GetNext()) {
        if (UpperKey(e->key) == wanted)
            return e;
    }
    return nullptr;
}

int AppendKeyed(CHandleList<CJointPartKey>& list, uint32_t handle, char key)
{
    if (handle <= kFirstHandle)
        return 0;
    CJointPartKey* e = CJoint::AppendEntry(list);
    e->handle = handle;
    e->key = key;
    return 1;
}

} // namespace

CJoint::CJoint()
{
    // A joint starts from zero rather than from the part-base defaults.
    std::memset(layer, 0, sizeof layer);
    reserved0 = 0;
    modifiedFlag = nullptr;
    permission = kDefaultPermission;
    cfgWord = 0;
    statMatCoef = 0;
    partType = PART_TYPE_JOINT;
    reserved1 = 0;
    reserved2 = 0;
    handle = 0;
    syncMark = 0;
    ucs.axis_x.Set(0, 0, 0);
    ucs.axis_y.Set(0, 0, 0);
    ucs.axis_z.Set(0, 0, 0);
    ucs.origin.Set(0, 0, 0);
    jointStyle = 0;
    offsetDist = 0;
    designWord[0] = designWord[1] = designWord[2] = 0;
    baseNodeHandle = 0;
    baseJgHandle1 = 0;
    baseJgHandle2 = 0;
}

CJgPart* CJoint::AppendJg(char key)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return nullptr;
    CJgPart* jg = tower->Jg.Add(true);
    jg->classFlags = JG_CLASS_WRAP;
    // A splice angle has no nodes: the joint places it, and its ends are locked as a model
    // reader locks every end without a node, so that it reads back as it was saved.
    jg->startLocked = 1;
    jg->endLocked = 1;
    CJointPartKey* e = AppendEntry(jgList);
    e->handle = jg->handle;
    e->key = key;
    return jg;
}

int CJoint::AppendJgHandle(uint32_t h, char key)
{
    return AppendKeyed(jgList, h, key);
}

CPlankPart* CJoint::AppendPlank(char key)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return nullptr;
    CPlankPart* plank = tower->Plank.Add(true);
    plank->plankStyle = PLANK_STYLE_JOINT;
    CJointPartKey* e = AppendEntry(plankList);
    e->handle = plank->handle;
    e->key = key;
    return plank;
}

int CJoint::AppendPlankHandle(uint32_t h, char key)
{
    return AppendKeyed(plankList, h, key);
}

CRodPart* CJoint::GetFirstJg()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return nullptr;
    return WalkToLive<CRodPart>(
        jgList, jgList.GetFirst(), [tower](uint32_t h) { return tower->FromRodHandle(h); });
}

CRodPart* CJoint::GetNextJg()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return nullptr;
    return WalkToLive<CRodPart>(
        jgList, jgList.GetNext(), [tower](uint32_t h) { return tower->FromRodHandle(h); });
}

CPlankPart* CJoint::GetFirstPlank()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return nullptr;
    return WalkToLive<CPlankPart>(
        plankList, plankList.GetFirst(), [tower](uint32_t h) { return tower->Plank.FromHandle(h); });
}

CPlankPart* CJoint::GetNextPlank()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return nullptr;
    return WalkToLive<CPlankPart>(
        plankList, plankList.GetNext(), [tower](uint32_t h) { return tower->Plank.FromHandle(h); });
}

CJointPartKey* CJoint::FindJgByKey(char key)
{
    return FindByKey(jgList, key);
}

CJointPartKey* CJoint::FindPlankByKey(char key)
{
    return FindByKey(plankList, key);
}

CJointPartKey* CJoint::AppendEntry(CHandleList<CJointPartKey>& list)
{
    return list.AppendNode();
}

void CJoint::EmptyPartLists()
{
    plankList.Empty();
    jgList.Empty();
}
