// MatchSonJgEnds: every angle of a combined member cut as long as the member.
#include "model/parts/angle/groupjg.h"

#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Oddments closer than this are one length as every document prints it.
constexpr double kSameOddment = 0.05;

double Oddment(const CJgPart& jg, int end) { return end == 0 ? jg.startOddment : jg.endOddment; }

// Bolts laid from that end of the angle, measured from its cut end: their distance grows with the
// end, so that each bolt stays where it stands.
void KeepBoltsOfEnd(const CJgPart& angle, CLsRefList* list, int end, double d, std::set<uint32_t>& moved)
{
    if (!list)
        return;
    for (CLsRef& ref : *list) {
        CLsPart* bolt = ref.GetLsPtr();
        if (!bolt || moved.count(bolt->handle))
            continue;
        const CLsPosPara& pos = bolt->PosDesign();
        if (pos.posStyle == LS_POS_JG_END && pos.direction == end && pos.datumJg1Handle == angle.handle) {
            bolt->EditPosDesign().lenOffset += d;
            moved.insert(bolt->handle);
        }
    }
}

} // namespace

bool EndAtABentPlate(CTower& tower, const CJgPart& jg, int end)
{
    const CNode* node = end == 0 ? jg.startNode : jg.endNode;
    if (!node)
        return false;
    for (const CPlankPart& plate : tower.Plank)
        if (plate.faceCount >= 2 && plate.datumNodeHandle == node->handle)
            return true;
    return false;
}

int MatchSonJgEnds(CTower& tower, CGroupJgPart& group)
{
    std::vector<CJgPart*> sons;
    for (uint32_t h : group.sonJgHandle)
        if (CJgPart* son = h >= kFirstHandle ? tower.Jg.FromHandle(h) : nullptr; son && !son->isVirtual)
            sons.push_back(son);
    if (sons.empty())
        return 0;
    int matched = 0;
    for (int end = 0; end < 2; ++end) {
        double longest = Oddment(*sons.front(), end);
        for (const CJgPart* son : sons)
            longest = std::max(longest, Oddment(*son, end));
        bool differ = std::fabs(Oddment(group, end) - longest) > kSameOddment;
        for (const CJgPart* son : sons)
            differ = differ || std::fabs(Oddment(*son, end) - longest) > kSameOddment;
        if (!differ || EndAtABentPlate(tower, group, end))
            continue;
        std::set<uint32_t> moved;
        for (CJgPart* son : sons) {
            const double d = longest - Oddment(*son, end);
            if (std::fabs(d) <= kSameOddment)
                continue;
            if (end == 0 ? !son->SetStartOddment(longest, 0) : !son->SetEndOddment(longest, 0))
                continue; // a bent end keeps its length
            KeepBoltsOfEnd(*son, son->lsRefList, end, d, moved);
        }
        // Bolts laid from the member's own end (its angles hold them) keep their place too.
        const double d = longest - Oddment(group, end);
        for (CJgPart* son : sons)
            KeepBoltsOfEnd(group, son->lsRefList, end, d, moved);
        if (end == 0)
            group.startOddment = longest;
        else
            group.endOddment = longest;
        group.SetModified();
        ++matched;
    }
    return matched;
}
