// CJgPart attached plates: plates created through an angle, kept by handle and deleted with it.
#include "model/parts/angle/jgpart.h"

#include "model/parts/mirror.h"
#include "model/tower/tower.h"

#include <vector>

int DeleteTowerPlank(CTower* tower, uint32_t h)
{
    // The tower removes the plate with its attached plates and bolts, drops every pointer to it
    // and tests the owner mask in client mode.
    return tower ? tower->DelPart(h) : 0;
}

CPlankPart* CJgPart::AppendAttachPlank()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return nullptr;
    CPlankPart* plate = tower->Plank.Add(true);
    plate->plankStyle = PLANK_STYLE_JOINT;
    // The plate belongs to the angle's segment and legs, as the model read again gives it.
    plate->segNo = segNo;
    plate->cfgWord = cfgWord;
    MakeAttachPlankList().Append(uint32_t(plate->handle));
    return plate;
}

int CJgPart::AppendAttachPlankHandle(uint32_t h)
{
    if (h <= kFirstHandle)
        return 0;
    MakeAttachPlankList().Append(h);
    return 1;
}

uint32_t* CJgPart::GetFirstAttachPlankHandle()
{
    return attachPlankList ? attachPlankList->GetFirst() : nullptr;
}

uint32_t* CJgPart::GetNextAttachPlankHandle()
{
    return attachPlankList ? attachPlankList->GetNext() : nullptr;
}

namespace {

// From the list's cursor on: the first entry whose plate is in the tower's plate list, with
// the cursor on it. Entries naming no plate are removed on the way. Without a tower nothing
// resolves and nothing is removed.
CPlankPart* ResolveAttachPlank(CHandleList<uint32_t>& list)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return nullptr;
    for (uint32_t* h = list.GetCursor(); h;) {
        if (CPlankPart* plate = tower->Plank.FromHandle(*h))
            return plate;
        // Removing the head leaves the cursor on the new head, not yet looked at; removing any
        // other entry leaves it on the entry before, already looked at.
        const bool wasHead = list.GetByIndex(0) == h;
        list.DeleteCursor();
        h = wasHead ? list.GetCursor() : list.GetNext();
    }
    return nullptr;
}

} // namespace

CPlankPart* CJgPart::GetFirstAttachPlank()
{
    return attachPlankList && attachPlankList->GetFirst() ? ResolveAttachPlank(*attachPlankList) : nullptr;
}

CPlankPart* CJgPart::GetNextAttachPlank()
{
    return attachPlankList && attachPlankList->GetNext() ? ResolveAttachPlank(*attachPlankList) : nullptr;
}

void CJgPart::DeleteAttachPlank(uint32_t h)
{
    // Looked up without moving the cursor, so that a handle the list does not hold leaves the
    // list exactly as it was, and the plate of another angle is never deleted through this one.
    if (!attachPlankList || !attachPlankList->FromHandle(h))
        throw "索引号超界";
    attachPlankList->DeleteByHandle(h);
    DeleteTowerPlank(CTower::GetCurTower(), h);
}

void CJgPart::DeleteAttachPlanks()
{
    if (!attachPlankList)
        return;
    if (CTower* tower = CTower::GetCurTower()) {
        std::vector<uint32_t> handles(attachPlankList->begin(), attachPlankList->end());
        for (uint32_t h : handles)
            DeleteTowerPlank(tower, h);
    }
    attachPlankList->Empty();
}
