// The order of part numbering: the order values of each part and the passes of the four sort rules.
#include "output/numbering/part_no.h"

#include "model/tower/tower.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Rule 3 for an angle or bent angle, by the third layer letter.
int RodFaceOrder(CPart& rod)
{
    switch (*rod.GetLayerChar(2)) {
    case '1': case '2': case 'Q': return 0;
    case '3': case '4': case 'H': return 1;
    case 'Z': return 2;
    case 'Y': return 3;
    default: return 4;
    }
}

// Rule 3 for a plate, by the third layer letter of its datum node; a plate whose normal leans
// more to x than to y stands in a side face.
int PlateFaceOrder(CTower& tower, CPlankPart& plate)
{
    CNode* node = tower.Node.FromHandle(plate.datumNodeHandle);
    if (!node)
        return 4;
    const bool side = std::fabs(plate.ucs.axis_z.x) >= std::fabs(plate.ucs.axis_z.y);
    switch (*node->GetLayerChar(2)) {
    case '1': return side ? 2 : 0;
    case '2': return side ? 3 : 0;
    case '3': return side ? 3 : 1;
    case '4': return side ? 2 : 1;
    case 'Q': return 0;
    case 'H': return 1;
    case 'Z': return 2;
    case 'Y': return 3;
    default: return 4;
    }
}

int RodMainOrder(CPart& rod)
{
    switch (*rod.GetLayerChar(1)) {
    case 'Z': return 0;
    case 'X': return 1;
    case 'H': return 2;
    default: return 3;
    }
}

// The box of an angle: its end nodes, or its ridge points where it has no node.
void WidenByJg(SCOPE_STRU& scope, const CJgPart& jg)
{
    scope.VerifyVertex(jg.startNode ? jg.startNode->pos : jg.startPos);
    scope.VerifyVertex(jg.endNode ? jg.endNode->pos : jg.endPos);
}

} // namespace

PART_NO_ENTRY MakePartNoEntry(CTower& tower, CPart* part, int kind)
{
    PART_NO_ENTRY entry;
    entry.part = part;
    entry.kind = kind;
    SCOPE_STRU scope;
    if (kind == 0) {
        auto* jg = static_cast<CJgPart*>(part);
        WidenByJg(scope, *jg);
        entry.faceOrder = RodFaceOrder(*jg);
        entry.mainOrder = RodMainOrder(*jg);
    } else if (kind == 1) {
        auto* bent = static_cast<CHuoQuJgPart*>(part);
        for (CJgPart** seg = bent->segList.GetFirst(); seg; seg = bent->segList.GetNext()) {
            if (*seg)
                WidenByJg(scope, **seg);
        }
        entry.faceOrder = RodFaceOrder(*bent);
        entry.mainOrder = RodMainOrder(*bent);
    } else {
        auto* plate = static_cast<CPlankPart*>(part);
        scope.VerifyVertex(plate->ucs.origin);
        entry.faceOrder = PlateFaceOrder(tower, *plate);
        entry.mainOrder = 5;
    }
    // A bent angle without segments has the empty box; it compares as a box at the origin.
    entry.maxZ = scope.fMaxZ >= scope.fMinZ ? scope.fMaxZ : 0;
    entry.minX = scope.fMaxX >= scope.fMinX ? scope.fMinX : 0;
    return entry;
}

int CmpPartFaceOrder(const PART_NO_ENTRY& a, const PART_NO_ENTRY& b)
{
    return a.faceOrder < b.faceOrder ? -1 : (a.faceOrder > b.faceOrder ? 1 : 0);
}

// The partition sort, with the pivot at lo and the holes moved as the element at j and i take
// turns; the ranges left are sorted by an explicit stack, so that a long run of equal entries
// (each partition then peels off one entry) cannot exhaust the call stack.
int SortPartArray(std::vector<PART_NO_ENTRY>& parts, int lo, int hi,
                  int (*compare)(const PART_NO_ENTRY&, const PART_NO_ENTRY&))
{
    const int size = static_cast<int>(parts.size());
    if (lo < 0 || hi >= size || hi < lo)
        return 0;
    std::vector<std::pair<int, int>> ranges { { lo, hi } };
    while (!ranges.empty()) {
        auto [l, h] = ranges.back();
        ranges.pop_back();
        if (h <= l)
            continue;
        const PART_NO_ENTRY pivot = parts[static_cast<size_t>(l)];
        int i = l;
        int j = h;
        auto at = [&parts](int k) -> PART_NO_ENTRY& { return parts[static_cast<size_t>(k)]; };
        while (j > i && compare(at(j), pivot) >= 0)
            --j;
        if (j == l) {
            // Nothing in the range goes before the pivot: it stays first, and so does each entry
            // after it that compares equal (taken as the next pivot, it would stay too). The sort
            // goes on after that run at once instead of a pass over the range per entry, which
            // made a long run of equal entries take time in the square of its length.
            int m = l + 1;
            while (m <= h && compare(at(m), pivot) == 0)
                ++m;
            if (h - m + 1 >= 2)
                ranges.push_back({ m, h });
            continue;
        }
        for (;;) {
            at(i) = at(j);
            while (i < j && compare(at(i), pivot) <= 0)
                ++i;
            at(j) = at(i);
            if (i >= j)
                break;
            while (j > i && compare(at(j), pivot) >= 0)
                --j;
        }
        at(i) = pivot;
        if (i == h) {
            if (h - 1 - l + 1 >= 2)
                ranges.push_back({ l, h - 1 });
        } else if (i == l) {
            if (h - (l + 1) + 1 >= 2)
                ranges.push_back({ l + 1, h });
        } else {
            // Both ranges hold position i; the left one is sorted first.
            if (h - i + 1 >= 3)
                ranges.push_back({ i, h });
            if (i - l + 1 >= 3)
                ranges.push_back({ l, i });
        }
    }
    return 1;
}

void SortPartsByRules(std::vector<PART_NO_ENTRY>& parts, const PartNoRule rules[4], bool anglesFirst,
                      const std::function<void(const CString&)>& stage)
{
    auto say = [&stage](const CString& text) {
        if (stage)
            stage(text);
    };
    // The bubble passes exchange neighbours only when they are strictly out of order, so each
    // pass is a stable sort by its key.
    for (int priority = 3; priority >= 0; --priority) {
        const PartNoRule* rule = nullptr;
        for (int k = 0; k < 4 && !rule; ++k) {
            if (rules[k].order == priority)
                rule = &rules[k];
        }
        if (!rule)
            continue;
        const int type = rule->type >= 0 && rule->type <= 3 ? rule->type : 3;
        static const char* const names[4] = { "由下向上", "由左向右", "先主材后其它构件", "由正面、侧面到断面" };
        say(FormatText("正在按%s规则进行排序", names[type]));
        switch (type) {
        case 0:
            std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.maxZ > b.maxZ; });
            break;
        case 1:
            std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.minX < b.minX; });
            break;
        case 2:
            std::stable_sort(parts.begin(), parts.end(),
                             [](const auto& a, const auto& b) { return a.mainOrder < b.mainOrder; });
            break;
        default:
            if (!parts.empty())
                SortPartArray(parts, 0, static_cast<int>(parts.size()) - 1, CmpPartFaceOrder);
            break;
        }
    }
    if (anglesFirst) {
        say("正在按照角钢类构件优先规则排序");
        std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
            return a.kind != 2 && b.kind == 2;
        });
    }
}
