// Moving the bolt references of a split angle to the angle split off from it.
#include "app/viewcmd/move_lsrefs.h"

#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/node/node.h"
#include "platform/exceptions.h"

#include <vector>

namespace {

// The handles of the position design that name a datum part.
void RenameDatumParts(CLsPart& bolt, uint32_t from, uint32_t to)
{
    const CLsPosPara& read = bolt.PosDesign();
    if (read.datumJg1Handle != from && read.datumJg2Handle != from && read.datumNodeHandle != from)
        return; // a bolt without design records makes none
    CLsPosPara& pos = bolt.EditPosDesign();
    for (uint32_t* h : { &pos.datumJg1Handle, &pos.datumJg2Handle, &pos.datumNodeHandle })
        if (*h == from)
            *h = to;
}

} // namespace

void MoveLsRefsToNewJg(CJgPart* split, CJgPart* fresh)
{
    if (!split || !fresh || split == fresh || !fresh->startNode || !fresh->endNode)
        return;
    CLsRefList* refs = split->GetLsRefList();
    if (!refs)
        return;
    const f3dLine segment(fresh->startNode->pos, fresh->endNode->pos);

    // The references to move are chosen first: removing them from the list while walking it
    // would move the cursor under the walk.
    std::vector<CLsRef> moving;
    for (CLsRef& ref : *refs) {
        if (!ref.pLs)
            throw CPtrException("指针遭遇失败");
        f3dPoint foot;
        SnapPerp(&foot, segment.startPt, segment.endPt, ref.pLs->basePos, nullptr);
        if (segment.PtInLine(foot, 1e-9) == 2)
            moving.push_back(ref);
    }
    for (const CLsRef& ref : moving) {
        CLsRef* added = nullptr;
        if (ref.posFlag == LS_REF_START)
            added = fresh->AppendStartLsRef(ref);
        else if (ref.posFlag == LS_REF_END)
            added = fresh->AppendEndLsRef(ref);
        else
            added = fresh->AppendMidLsRef(ref);
        if (!added)
            throw CPtrException("指针遭遇失败");
        RenameDatumParts(*ref.pLs, split->handle, fresh->handle);
        refs->DeleteByLsHandle(ref.pLs->handle);
    }
}
