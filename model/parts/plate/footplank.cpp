// CFootPlank: construction, the owned plates and the foot coordinate system.
#include "model/parts/plate/footplank.h"

#include "model/library/library_lookup.h"
#include "model/parts/datum/datum_lookup.h"
#include "model/parts/mirror.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <vector>

CFootPlank::CFootPlank()
    : baseJgHandle(0)
    , secondJgHandle(0)
    , designWord {}
    , baseNodeHandle(0)
    , designShort {}
    , designFlag1(1)
    , designFlag2(1)
{
    partType = PART_TYPE_FOOT;
    permission = kDefaultPermission;
}

CFootPlank::~CFootPlank()
{
    DeletePlanks();
}

void CFootPlank::DeletePlanks()
{
    if (CTower* tower = CTower::GetCurTower()) {
        // Copied first: deleting a plate may run code that walks this list.
        std::vector<uint32_t> handles(plankList.begin(), plankList.end());
        for (uint32_t h : handles)
            DeleteTowerPlank(tower, h);
    }
    plankList.Empty();
}

CPlankPart* CFootPlank::ResolveFromCursor()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return nullptr; // nothing resolves, and nothing is dropped, without a tower
    for (uint32_t* h = plankList.GetCursor(); h;) {
        if (CPlankPart* plate = tower->Plank.FromHandle(*h))
            return plate;
        // The plate is gone. Deleting the head leaves the cursor on the new head, which has not
        // been looked at yet; any other entry leaves it on the entry before, already looked at.
        const bool wasHead = plankList.GetByIndex(0) == h;
        plankList.DeleteCursor();
        h = wasHead ? plankList.GetCursor() : plankList.GetNext();
    }
    return nullptr;
}

CPlankPart* CFootPlank::GetFirstPlank()
{
    return plankList.GetFirst() ? ResolveFromCursor() : nullptr;
}

CPlankPart* CFootPlank::GetNextPlank()
{
    return plankList.GetNext() ? ResolveFromCursor() : nullptr;
}

CPlankPart* CFootPlank::AppendPlank()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return nullptr;
    CPlankPart* plate = tower->Plank.Add(true);
    plankList.Append(uint32_t(plate->handle));
    plate->datumNodeHandle = baseNodeHandle;
    plate->showHoles = 1;
    plate->material = 'H';
    return plate;
}

void CFootPlank::MarkAnchorBolts()
{
    CTower* tower = CTower::GetCurTower();
    const uint32_t* first = plankList.GetNodeNum() > 0 ? plankList.GetByIndex(0) : nullptr;
    CPlankPart* base = tower && first ? tower->Plank.FromHandle(*first) : nullptr;
    if (!base || !base->lsRefList)
        return;
    for (CLsRef& ref : *base->lsRefList) {
        if (CLsPart* bolt = ref.GetLsPtr())
            bolt->footAnchor = 1;
    }
}

int CFootPlank::DesignUcs()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return 0;
    // Only angles carry ridge and legs: a bent angle stands here by its segment at the base node.
    CNode* node = tower->Node.FromHandle(baseNodeHandle);
    const f3dPoint* at = node ? &node->pos : nullptr;
    CJgPart* base = vek::datum::FindRodAsJg(tower, baseJgHandle, at);
    CJgPart* second = vek::datum::FindRodAsJg(tower, secondJgHandle, at);
    if (!base || !node)
        return 0;

    double gx = base->gaugeX[0];
    double gy = base->gaugeY[0];
    if (!base->useOwnGauge) {
        JgZhunJu zj {};
        if (GetJgZhunJu(zj, base->GetWidth()))
            gx = gy = zj.g;
    }

    f3dPoint origin;
    f3dPoint ridge;
    if (base->startNode == node) {
        origin = node->pos;
        ridge = base->GetStartPos();
    } else {
        origin = base->endNode ? base->endNode->pos : node->pos;
        ridge = base->GetEndPos();
    }

    // Rows in this order: a node on an axis takes the first that fits.
    const double x = node->pos.x;
    const double y = node->pos.y;
    if (x <= 0 && y >= 0) {
        ucs.axis_x.Set(1, 0, 0);
        ucs.axis_y.Set(0, -1, 0);
    } else if (x > 0 && y >= 0) {
        ucs.axis_x.Set(0, -1, 0);
        ucs.axis_y.Set(-1, 0, 0);
    } else if (x >= 0 && y < 0) {
        ucs.axis_x.Set(-1, 0, 0);
        ucs.axis_y.Set(0, 1, 0);
    } else {
        ucs.axis_x.Set(0, 1, 0);
        ucs.axis_y.Set(1, 0, 0);
    }
    ucs.axis_z.Set(0, 0, -1);

    const bool grouped
        = (base->classFlags & JG_CLASS_GROUP) || (second && (second->classFlags & JG_CLASS_GROUP));
    if (!grouped) {
        // Midway between the first gauge lines of both legs, on the lower of the two heights.
        const f3dPoint p1 = ridge + gx * base->GetWingVecX();
        const f3dPoint p2 = ridge + gy * base->GetWingVecY();
        origin.Set((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, std::min(p1.z, p2.z));
    }
    ucs.origin.Set(origin.x, origin.y, origin.z);
    MarkModified();
    return 1;
}
