// The angles of a combined member laid together on a bent plate: each laid back from the bend line
// by as much as the one of them that needs it most, its bolts keeping their end distance.
#include "design/plate/plank_designer.h"

#include "commands/cut_angle.h"
#include "design/plate/combined_faces.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/groupjg.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Oddments closer than this are one length as every document prints it.
constexpr double kSameOddment = 0.05;
// How far a bolt may stand from where the cut-back end should take it, in mm.
constexpr double kMoveTolerance = 0.05;

bool HoldsBolt(const CJgPart& jg, uint32_t bolt)
{
    return jg.lsRefList && jg.lsRefList->FromHandle(bolt);
}

} // namespace

std::vector<CJgPart*> CPlankDesigner::SonsOnThePlate(const CGroupJgPart& group) const
{
    std::vector<CJgPart*> sons;
    for (uint32_t h : group.sonJgHandle) {
        CJgPart* son = h >= kFirstHandle ? ctx.tower.Jg.FromHandle(h) : nullptr;
        if (!son || son->isVirtual || !son->lsRefList)
            continue;
        for (CLsRef& ref : *son->lsRefList)
            if (ref.GetLsPtr() && plank->lsRefList->FromHandle(ref.GetLsPtr()->handle)) {
                sons.push_back(son);
                break;
            }
    }
    return sons;
}

bool CPlankDesigner::ShortestSonEndLaid(const CJgPart* jg, double& shortest) const
{
    if (!plank || plank->faceCount < 2 || !jg || !(jg->classFlags & JG_CLASS_SON))
        return false;
    const CGroupJgPart* group = CombinedMemberOf(ctx.tower, jg);
    const int linkEnd = GetJgLinkEnd(jg);
    if (!group || linkEnd == 1)
        return false;
    bool any = false;
    for (const CJgPart* son : SonsOnThePlate(*group)) {
        if (son == jg)
            continue;
        const double odd = EndOddment(*son, linkEnd == 0);
        shortest = any ? std::min(shortest, odd) : odd;
        any = true;
    }
    return any;
}

double CPlankDesigner::ShortestEndKeepingOtherBolts(CJgPart* jg, bool start) const
{
    const f3dPoint at = start ? jg->GetStartPos() : jg->GetEndPos();
    f3dPoint axis = start ? jg->GetEndPos() - jg->GetStartPos() : jg->GetStartPos() - jg->GetEndPos();
    normalize(axis);
    double least = -1e9;
    for (CLsRef& ref : *jg->GetLsRefList()) {
        const CLsPart* bolt = ref.GetLsPtr();
        LsSpace space {};
        const double s = bolt ? (bolt->basePos - at) * axis : 0;
        if (bolt && !plank->lsRefList->FromHandle(bolt->handle) && s < jg->GetLength() / 2
            && GetLsSpace(space, bolt->diameter))
            least = std::max(least, space.endSpace - s);
    }
    return least;
}

bool CPlankDesigner::SonEndCanGoBack(CJgPart* son, bool start, double oddment, const CGroupJgPart& group) const
{
    const double d = EndOddment(*son, start) - oddment;
    if (d <= kSameOddment)
        return true;
    if (oddment < ShortestEndKeepingOtherBolts(son, start) - kSameOddment)
        return false;
    const f3dPoint axis = son->GetEndPos() - son->GetStartPos();
    if (axis.mod() < 1)
        return false;
    auto ofTheGroup = [&](const CJgPart* jg) {
        return std::find(group.sonJgHandle, group.sonJgHandle + 4, jg->handle) != group.sonJgHandle + 4;
    };
    // The plate's bolts in this angle go with its end; a bolt another angle holds too (but an angle
    // of the member cut back as far), or one laid where two gauge lines cross, cannot.
    for (CLsRef& ref : *son->GetLsRefList()) {
        const CLsPart* bolt = ref.GetLsPtr();
        if (!bolt || !plank->lsRefList->FromHandle(bolt->handle))
            continue;
        if (bolt->PosDesign().posStyle == LS_POS_JG_CROSS)
            return false;
        for (CJgPart* jg : allJgList) {
            std::vector<CJgPart*> angles { jg };
            if (const CGroupJgPart* g = (jg->classFlags & JG_CLASS_GROUP) ? ctx.tower.GroupJg.FromHandle(jg->handle) : nullptr)
                for (uint32_t h : g->sonJgHandle)
                    if (CJgPart* sub = h >= kFirstHandle ? ctx.tower.Jg.FromHandle(h) : nullptr)
                        angles.push_back(sub);
            for (CJgPart* other : angles)
                if (other != son && HoldsBolt(*other, bolt->handle)
                    && (!ofTheGroup(other) || std::fabs(EndOddment(*other, start) - oddment - d) > kSameOddment))
                    return false;
        }
    }
    return true;
}

void CPlankDesigner::LaySonEndsTogether(CJgPart* member, int datum)
{
    if (!plank || plank->faceCount < 2 || !member || !(member->classFlags & JG_CLASS_GROUP))
        return;
    CGroupJgPart* group = ctx.tower.GroupJg.FromHandle(member->handle);
    const int linkEnd = GetJgLinkEnd(member);
    if (!group || linkEnd == 1)
        return;
    const bool start = linkEnd == 0;
    const std::vector<CJgPart*> laid = SonsOnThePlate(*group);
    if (laid.empty())
        return;
    double shortest = EndOddment(*laid.front(), start);
    for (const CJgPart* son : laid)
        shortest = std::min(shortest, EndOddment(*son, start));
    // Each angle of the member longer than that, those the plate does not hold too (two of a
    // cross-shaped one), or none where one cannot go back.
    struct Cut {
        CJgPart* son;
        double was;
        f3dPoint away;
    };
    std::vector<Cut> cuts;
    for (uint32_t h : group->sonJgHandle) {
        CJgPart* son = h >= kFirstHandle ? ctx.tower.Jg.FromHandle(h) : nullptr;
        if (!son || son->isVirtual || EndOddment(*son, start) - shortest <= kSameOddment)
            continue;
        if (!SonEndCanGoBack(son, start, shortest, *group))
            return; // left as laid
        f3dPoint away = start ? son->GetEndPos() - son->GetStartPos() : son->GetStartPos() - son->GetEndPos();
        normalize(away);
        cuts.push_back({ son, EndOddment(*son, start), away });
    }
    // The plate's bolts in them, each once, and how far each goes.
    struct Moved {
        CLsPart* bolt;
        f3dPoint from;
        CLsPosPara pos;
        f3dPoint move;
    };
    std::vector<Moved> moved;
    for (const Cut& cut : cuts)
        for (CLsRef& ref : *cut.son->GetLsRefList()) {
            CLsPart* bolt = ref.GetLsPtr();
            const bool listed = std::any_of(moved.begin(), moved.end(), [&](const Moved& m) { return m.bolt == bolt; });
            if (bolt && !listed && plank->lsRefList->FromHandle(bolt->handle))
                moved.push_back({ bolt, bolt->basePos, bolt->PosDesign(), cut.away * (cut.was - shortest) });
        }
    for (const Cut& cut : cuts)
        SetEndOddmentUnlocked(*cut.son, start, shortest);
    for (Moved& m : moved)
        if (m.pos.posStyle == LS_POS_NODE)
            m.bolt->EditPosDesign().lenOffset += m.move.mod();
    // Bolts laid from another bolt follow it.
    for (int pass = 0; pass < 2; ++pass)
        for (Moved& m : moved)
            if ((m.pos.posStyle == LS_POS_LS_RELATIVE) == (pass == 1))
                m.bolt->CalBasePos();
    const bool followed = std::all_of(moved.begin(), moved.end(),
        [](const Moved& m) { return (m.bolt->basePos - (m.from + m.move)).mod() <= kMoveTolerance; });
    if (!followed) {
        for (const Cut& cut : cuts)
            SetEndOddmentUnlocked(*cut.son, start, cut.was);
        for (Moved& m : moved) {
            m.bolt->EditPosDesign() = m.pos;
            m.bolt->SetBasePoint(m.from);
        }
        return;
    }
    for (const Cut& cut : cuts) {
        CJgPart* son = cut.son;
        son->SetModified();
        if (std::find(laid.begin(), laid.end(), son) == laid.end())
            continue; // an angle the plate does not hold: its end alone
        // The bolt lines and the outline's vertices of the end follow too.
        const f3dPoint move = cut.away * (cut.was - shortest);
        CJgEndLinkPara& link = start ? son->startLink : son->endLink;
        for (f3dLine* line : { &link.LsLine1(), &link.LsLine2() }) {
            line->startPt = line->startPt + move;
            line->endPt = line->endPt + move;
        }
        CJgPart* const laying = curJg;
        curJg = son;
        const std::vector<f3dPoint> vertices = JgEndVertices(datum);
        curJg = laying;
        size_t next = 0;
        for (f3dPoint* v = plank->vertexList.GetFirst(); v && next < vertices.size(); v = plank->vertexList.GetNext())
            if (static_cast<uint32_t>(v->id) == son->handle)
                *v = vertices[next++];
        // A ray's leg cut against the datum angle is cut again for where its end now is.
        if (!datum && datumJg && GetJgWorkWing(son) == 1)
            CalCutJg(datumJg, son, start ? 1 : 0, vertexGap, 0);
    }
    if (std::fabs(EndOddment(*group, start) - shortest) > kSameOddment) {
        if (start)
            group->startOddment = shortest;
        else
            group->endOddment = shortest;
        group->SetModified();
    }
}
