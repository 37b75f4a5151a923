// The plug-in's model queries.
#include "cadplugin/model/plugin_queries.h"

#include "model/base/bitword.h"
#include "model/base/nopool.h"
#include "model/parts/angle/placement.h"
#include "model/tower/numbered_angles.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <strings.h>
#include <unordered_map>

// Answers the plug-in's questions about a tower model: how bolts lie on an angle, which part bears
// a number, what belongs to a module or segment, and what to tell the user when a segment has
// nothing to draw. The direct number search and the prebuilt index use the same number functions
// and the same order of lists, so a change to one must be made to the other. Walks by GetFirst and
// GetNext move a cursor kept in the list itself, so two such walks of one list must not be nested.
int IsLsMainOnXWing(CJgPart& jg, int32_t mainWing)
{
    if (mainWing == 0)
        return 0;
    if (mainWing == 1)
        return 1;
    const f3dPoint normX = jg.GetWingNormX(), normY = jg.GetWingNormY();
    int onX = 0, onY = 0;
    if (jg.lsRefList)
        for (CLsRef& ref : *jg.lsRefList) {
            const CLsPart* bolt = ref.GetLsPtr();
            if (!bolt)
                throw CPtrException();
            const f3dPoint n = bolt->GetWorkNorm();
            // A bolt counts for the wing whose normal it runs closest to; fabs lets it point
            // either way. With normX (0,0,1), normY (0,1,0) and a bolt along (0,0,-1), dotX is 1
            // and dotY 0, so onX grows. Equal values count for Y.
            const double dotX = std::fabs(n.x * normX.x + n.y * normX.y + n.z * normX.z);
            const double dotY = std::fabs(n.x * normY.x + n.y * normY.y + n.z * normY.z);
            (dotY < dotX ? onX : onY) += 1;
        }
    // A tie gives 0, and so does an angle without bolts.
    return onX > onY ? 1 : 0;
}

namespace {

// The zeros matter: sscanf leaves a number it cannot read untouched, so a missing one compares as
// 0.
struct SizeKey {
    double first = 0.0;
    double second = 0.0;
};

SizeKey ReadSize(const CString& text, int flag)
{
    // Works on a copy because the caller's text must keep its letters and dashes.
    CString copy = text;
    for (char c : { 'L', 'M', '-', '_' })
        copy.Remove(c);
    SizeKey key;
    if (flag == 1) {
        // Whatever single character follows the first number is taken as the separator: "L63X5"
        // becomes "63X5" and gives 63 and 5.
        char separator = 0;
        std::sscanf(copy.GetString(), "%lf%c%lf", &key.first, &separator, &key.second);
    } else {
        std::sscanf(copy.GetString(), "%lf", &key.first);
    }
    return key;
}

// Strictly greater, so equal keys are never swapped; this keeps their order and lets the sort come
// to an end.
bool ComesAfter(const SizeKey& a, const SizeKey& b, int flag)
{
    if (flag == 1)
        return a.first > b.first || (a.first == b.first && a.second > b.second);
    return a.first > b.first;
}

} // namespace

void SortGuiGeStrArray(std::vector<CString>& texts, int flag, std::vector<int>* index)
{
    const size_t n = texts.size();
    if (index) {
        // Afterwards (*index)[i] is the old position of the text now at i: "L70X5", "L63X5" with
        // flag 1 gives 1, 0.
        index->resize(n);
        for (size_t i = 0; i < n; ++i)
            (*index)[i] = int(i);
    }
    // Each text is parsed once; from then on keys, texts and index must be swapped together.
    std::vector<SizeKey> keys;
    for (const CString& t : texts)
        keys.push_back(ReadSize(t, flag));
    // After each pass the largest remaining key stands at the end, so the next pass stops one pair
    // earlier. With four texts, pass 2 compares only the pairs at 0 and 1.
    for (size_t pass = 1; pass < n; ++pass) {
        bool swapped = false;
        for (size_t k = 0; k + pass < n; ++k)
            if (ComesAfter(keys[k], keys[k + 1], flag)) {
                std::swap(keys[k], keys[k + 1]);
                std::swap(texts[k], texts[k + 1]);
                if (index)
                    std::swap((*index)[k], (*index)[k + 1]);
                swapped = true;
            }
        if (!swapped)
            break;
    }
}

void GetNodeListScope(CHandleList<CNode*>& nodes, SCOPE_STRU& scope)
{
    // Starting inverted lets the first node set both ends: a single node at x = 5 gives 5 for
    // fMinX and fMaxX. This relies on coordinates within ±100000.
    scope.fMinX = scope.fMinY = scope.fMinZ = 100000;
    scope.fMaxX = scope.fMaxY = scope.fMaxZ = -100000;
    for (CNode** node = nodes.GetFirst(); node; node = nodes.GetNext()) {
        const f3dPoint& p = (*node)->pos;
        scope.fMinX = std::min(scope.fMinX, p.x);
        scope.fMaxX = std::max(scope.fMaxX, p.x);
        scope.fMinY = std::min(scope.fMinY, p.y);
        scope.fMaxY = std::max(scope.fMaxY, p.y);
        scope.fMinZ = std::min(scope.fMinZ, p.z);
        scope.fMaxZ = std::max(scope.fMaxZ, p.z);
    }
}

const char* AngleNumber(CJgPart& jg)
{
    // A combined member's angles are parts of their own (the combined angle, in another list, is
    // none); a slot its style leaves unused is no part.
    if (jg.classFlags & (JG_CLASS_SPLIT | JG_CLASS_SEGMENT) || (jg.groupJgHandle >= 0x20 && jg.isVirtual))
        return nullptr;
    // Points into the part, so it is good only as long as the part is.
    return jg.partNo;
}

namespace {

// The first element of the list whose number matches; with a count, the list is walked whole.
template <class T, class NumberOf>
CPart* FindInList(CHandleList<T>& list, const char* partNo, int* count, NumberOf numberOf)
{
    CPart* first = nullptr;
    int matches = 0;
    for (T* element = list.GetFirst(); element; element = list.GetNext()) {
        const char* number = numberOf(*element);
        if (!number || ::strcasecmp(number, partNo) != 0)
            continue;
        if (!first)
            first = element;
        ++matches;
        if (!count)
            return first;
    }
    // count is written only on a match, so FindPartByNo can try the next list with the same
    // pointer, and a caller who finds nothing keeps the value it passed in.
    if (first && count)
        *count = matches;
    return first;
}

const char* BentAngleNumber(CHuoQuJgPart& bent)
{
    // Moves the cursor of the bent angle's own segment list, not of the list being walked. Without
    // a first segment the result is null and the part is skipped.
    CJgPart** first = bent.segList.GetFirst();
    return first && *first ? (*first)->partNo : nullptr;
}

const char* PlateNumber(CPlankPart& plate) { return plate.partNo; }

// The key of a part number: numbers that match without regard to letter case have one key.
std::string NumberKey(const char* partNo)
{
    std::string key(partNo);
    // The cast is needed because std::tolower is undefined for negative values, which bytes above
    // 127 have where char is signed. "12a" and "12A" both give "12a".
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

template <class T, class NumberOf>
void IndexList(CHandleList<T>& list, std::unordered_map<std::string, CPartNoIndex::Entry>& index, NumberOf numberOf)
{
    for (T* element = list.GetFirst(); element; element = list.GetNext()) {
        if (const char* number = numberOf(*element)) {
            // A new key starts with a null part and count 0; later matches raise the count but
            // leave the first part in place.
            CPartNoIndex::Entry& entry = index[NumberKey(number)];
            if (!entry.first)
                entry.first = element;
            ++entry.count;
        }
    }
}

} // namespace

CPart* FindPartByNo(CTower& tower, const char* partNo, int* count)
{
    if (!partNo)
        return nullptr;
    // The first match only proves that an angle bears the number; the part returned may be another
    // one with that number. The cast holds because the search ran over tower.Jg.
    if (CPart* angle = FindInList(tower.Jg, partNo, count, AngleNumber))
        return &CNumberedAngles(tower).Representative(*static_cast<CJgPart*>(angle));
    CPart* found = FindInList(tower.HuoQuJg, partNo, count, BentAngleNumber);
    if (!found)
        found = FindInList(tower.Plank, partNo, count, PlateNumber);
    return found;
}

CPartNoIndex::CPartNoIndex(CTower& tower)
{
    IndexList(tower.Jg, m_lists[0], AngleNumber);
    const CNumberedAngles numbered(tower);
    // Done after the whole list is indexed, with one CNumberedAngles for all numbers; the counts
    // stay as they are.
    for (auto& [key, entry] : m_lists[0])
        entry.first = &numbered.Representative(*static_cast<CJgPart*>(entry.first));
    IndexList(tower.HuoQuJg, m_lists[1], BentAngleNumber);
    IndexList(tower.Plank, m_lists[2], PlateNumber);
}

CPart* CPartNoIndex::Find(const char* partNo, int* count) const
{
    if (!partNo)
        return nullptr;
    const std::string key = NumberKey(partNo);
    // The array order sets the precedence: a number held by two angles and a plate gives an angle
    // and count 2.
    for (const auto& list : m_lists) {
        auto it = list.find(key);
        if (it == list.end())
            continue;
        if (count)
            *count = it->second.count;
        return it->second.first;
    }
    return nullptr;
}

void GetLegPartSet(CTower& tower, CTowerModule& module, CHandleList<CNode*>& nodes, CHandleList<CJgPart*>& angles,
                   bool activeLegs)
{
    auto legMask = [&](int quad) -> uint32_t {
        // A quadrant outside 1 to 4 gives an empty mask, so the member is left out.
        if (quad < 1 || quad > 4)
            return 0;
        // The active leg is a number and must become a bit; the module's set is already a mask.
        return activeLegs ? NumToBit(tower.m_arrActiveQuadLegNo[quad - 1]) : uint32_t(module.legSets[quad - 1]);
    };
    const uint32_t bodyBit = NumToBit(module.GetBodyNo());
    for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext()) {
        const bool leg = jg->layer[0] == 'L';
        // The quadrant comes as a digit character, so '3' - '0' gives 3.
        const uint32_t mask = leg ? legMask(CalRodQuadChar(jg) - '0') : bodyBit;
        // One shared bit is enough, as a part can belong to several bodies or legs.
        if (jg->cfgWord & mask)
            angles.Append(jg);
    }
    for (CNode* node = tower.Node.GetFirst(); node; node = tower.Node.GetNext()) {
        const bool leg = node->layer[0] == 'L';
        const uint32_t mask = leg ? legMask(CalPtQuad(node->pos)) : bodyBit;
        if (node->cfgWord & mask)
            nodes.Append(node);
    }
}

namespace {

// The entry passed in must be the one the pool's cursor stands on, as the walk goes on from there.
// 0 marks the end.
int32_t UsedFromCursor(CNoPool& pool, CNoPoolEntry* entry)
{
    for (; entry; entry = pool.entries.GetNext())
        if (entry->inUse)
            return entry->number;
    return 0;
}

} // namespace

int32_t GetFirstUsedNo(CNoPool& pool) { return UsedFromCursor(pool, pool.entries.GetFirst()); }
// Needs a GetFirstUsedNo before it: with 1 and 3 in use and 2 free, the calls give 1, 3, 0.
int32_t GetNextUsedNo(CNoPool& pool) { return UsedFromCursor(pool, pool.entries.GetNext()); }

// Restarts the pool's cursor, so a caller in the middle of its own walk loses its place.
int32_t GetUsedNoCount(CNoPool& pool)
{
    if (GetFirstUsedNo(pool) == 0)
        return 0;
    int32_t count = 1;
    while (GetNextUsedNo(pool) > 0)
        ++count;
    return count;
}

int GetSegINoArray(CTower& tower, std::vector<int32_t>& out)
{
    std::vector<int32_t> seen;
    auto note = [&](int32_t seg) {
        if (std::find(seen.begin(), seen.end(), seg) == seen.end())
            seen.push_back(seg);
    };
    for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext())
        note(jg->segNo);
    // The first record is part of the node itself, so even a node without further links adds a
    // segment number.
    for (CNode* node = tower.Node.GetFirst(); node; node = tower.Node.GetNext())
        for (const CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next)
            note(rec->segNo);
    out.clear();
    // Inserting each number at its upper bound keeps out sorted: 3, 1, 2 grows as 3, then 1 3,
    // then 1 2 3.
    for (int32_t seg : seen)
        out.insert(std::upper_bound(out.begin(), out.end(), seg), seg);
    return int(out.size());
}

bool ModelHasSegments(CTower& tower)
{
    for (const CJgPart& jg : tower.Jg)
        if (jg.segNo != 0)
            return true;
    for (const CPlankPart& plate : tower.Plank)
        if (plate.segNo != 0)
            return true;
    return false;
}

CString NoSegmentsMessage(CTower& tower)
{
    if (tower.Jg.GetNodeNum() == 0 && tower.Plank.GetNodeNum() == 0)
        return "没有导入模型或模型中没有构件,请先用ImportVek导入塔模型文件";
    return "模型中的构件还没有分段号(都在0段),各段中没有构件。请在Vek中用\"绘图>指定构件分段号\"给构件分段、"
           "用\"绘图>构件编号\"给构件编号,保存后重新用ImportVek导入";
}

CString EmptySegmentMessage(CTower& tower, int seg)
{
    if (!ModelHasSegments(tower))
        return NoSegmentsMessage(tower);
    return FormatText("第%d段中没有构件,请用SelSegI选择模型中有构件的分段", seg);
}

namespace {

bool SegmentHasParts(CTower& tower, int seg)
{
    for (const CJgPart& jg : tower.Jg)
        if (jg.segNo == seg)
            return true;
    for (const CGroupJgPart& group : tower.GroupJg)
        if (group.segNo == seg)
            return true;
    for (const CPlankPart& plate : tower.Plank)
        if (plate.segNo == seg)
            return true;
    return false;
}

// What a segment that has parts, but none of the kind a command draws, is told.
CString NoPartsOfKindMessage(CTower& tower, int seg, const char* kind, const char* drawn)
{
    // ModelHasSegments is asked first because in a model without segments the parts all stand in
    // segment 0, where SegmentHasParts would be true and the advice to number the segments would
    // be lost.
    if (!ModelHasSegments(tower) || !SegmentHasParts(tower, seg))
        return EmptySegmentMessage(tower, seg);
    // That the kind is absent is not checked here; the caller must have found that out.
    return FormatText("第%d段中没有%s,没有可画的%s;请用SelSegI选择有%s的分段", seg, kind, drawn, kind);
}

} // namespace

CString NoAnglesMessage(CTower& tower, int seg) { return NoPartsOfKindMessage(tower, seg, "角钢", "图形"); }

CString NoPlatesMessage(CTower& tower, int seg) { return NoPartsOfKindMessage(tower, seg, "钢板", "钢板构件图"); }

CString NoAngleMapsMessage(CTower& tower, int seg) { return NoPartsOfKindMessage(tower, seg, "角钢", "角钢构件图"); }
