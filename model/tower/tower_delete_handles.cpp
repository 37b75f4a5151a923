// CTower: the handle counter after a load, renaming a handle throughout the model, and the parts that
// reference a bolt.
#include "model/tower/tower.h"

#include "platform/exceptions.h"

#include <algorithm>

namespace {

template <class T> void RaiseToLargest(const CHandleList<T>& list, int32_t& largest)
{
    for (const T& element : list)
        largest = std::max(largest, static_cast<int32_t>(element.handle));
}

// Renames the element's own handle through its list, so that lookups by handle stay right.
template <class T> void RenameOwn(CHandleList<T>& list, uint32_t from, uint32_t to)
{
    std::vector<T*> renamed;
    for (T& element : list) {
        if (element.handle == from)
            renamed.push_back(&element);
    }
    for (T* element : renamed)
        list.SetHandle(element, to);
}

void Replace(uint32_t& field, uint32_t from, uint32_t to)
{
    if (field == from)
        field = to;
}

void ReplaceInEntries(CHandleList<uint32_t>* list, uint32_t from, uint32_t to)
{
    if (!list)
        return;
    for (uint32_t& entry : *list)
        Replace(entry, from, to);
}

// The counting flag of a bolt reference: its 16-bit flag word is 1 on the one reference that
// counts (and draws) the bolt.
bool Counts(const CLsRef& ref)
{
    return ref.rayNo == 1;
}

} // namespace

void CTower::RecalHandleCounter()
{
    int32_t largest = static_cast<int32_t>(m_dwHandleCounter);
    RaiseToLargest(Module, largest);
    RaiseToLargest(Node, largest);
    RaiseToLargest(Jg, largest);
    RaiseToLargest(GroupJg, largest);
    RaiseToLargest(DatumPoint, largest);
    RaiseToLargest(DatumLine, largest);
    RaiseToLargest(DatumPlane, largest);
    RaiseToLargest(HuoQuJg, largest);
    RaiseToLargest(Plank, largest);
    RaiseToLargest(Joint, largest);
    RaiseToLargest(Ls, largest);
    RaiseToLargest(Foot, largest);
    RaiseToLargest(SupplementPart, largest);
    RaiseToLargest(WeldPart, largest);
    m_dwHandleCounter = static_cast<uint32_t>(largest) + 1;
}

void CTower::ReplaceHandleRef(uint32_t from, uint32_t to)
{
    if (from == to)
        return;
    RenameOwn(Jg, from, to);
    for (CJgPart& jg : Jg) {
        Replace(jg.fatherJgHandle, from, to);
        Replace(jg.mirXHandle, from, to);
        Replace(jg.mirYHandle, from, to);
        Replace(jg.mirZHandle, from, to);
        Replace(jg.bentJgHandle, from, to);
        jg.VisitDesignHandles([&](uint32_t& field) { Replace(field, from, to); });
    }

    RenameOwn(Node, from, to);
    for (CNode& node : Node) {
        Replace(node.attachJg[0], from, to);
        Replace(node.attachJg[1], from, to);
        Replace(node.attachNode[0], from, to);
        Replace(node.attachNode[1], from, to);
        Replace(node.fatherJgHandle, from, to);
        Replace(node.fatherNodeHandle, from, to);
        Replace(node.mirXHandle, from, to);
        Replace(node.mirYHandle, from, to);
        Replace(node.mirZHandle, from, to);
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
            Replace(rec->jointHandle, from, to);
            Replace(rec->footHandle, from, to);
            for (uint32_t& plate : rec->plankHandle)
                Replace(plate, from, to);
        }
    }

    // Segments are held by pointer: renaming the angles above renamed them.
    RenameOwn(HuoQuJg, from, to);

    RenameOwn(Plank, from, to);
    // A plate names its datum angle too: merged away, the merged angle takes its place.
    for (CPlankPart& plate : Plank) {
        Replace(plate.datumNodeHandle, from, to);
        Replace(plate.datumJgHandle, from, to);
    }

    RenameOwn(Joint, from, to);
    for (CJoint& joint : Joint) {
        Replace(joint.baseJgHandle1, from, to);
        Replace(joint.baseJgHandle2, from, to);
        for (CJointPartKey& entry : joint.plankList)
            Replace(entry.handle, from, to);
        for (CJointPartKey& entry : joint.jgList)
            Replace(entry.handle, from, to);
    }

    RenameOwn(Foot, from, to);
    for (CFootPlank& foot : Foot) {
        Replace(foot.baseJgHandle, from, to);
        Replace(foot.secondJgHandle, from, to);
        Replace(foot.baseNodeHandle, from, to);
        ReplaceInEntries(&foot.plankList, from, to);
    }
}

namespace {

// A non-counted-hole or anchor bolt is counted by no part.
CLsRef& Checked(CLsRef& ref)
{
    if (!ref.pLs)
        throw CPtrException();
    if (ref.pLs->footAnchor || ref.pLs->nonStatHole)
        ref.rayNo = 0;
    return ref;
}

// The references to one bolt in walk order: of those that carry the counting flag only the first
// keeps it. Returns how many carried it.
template <class Refs>
int TakeRelaParts(const Refs& refs, std::vector<uint32_t>* datumParts, std::vector<uint32_t>* allParts,
                  int32_t* partCount)
{
    std::vector<uint32_t> datum;
    std::vector<uint32_t> all;
    for (const auto& [part, ref] : refs) {
        all.push_back(part);
        if (Counts(*ref)) {
            datum.push_back(part);
            if (datum.size() > 1)
                ref->rayNo = 0; // only the first part keeps counting the bolt
        }
    }
    if (partCount)
        *partCount = static_cast<int32_t>(all.size());
    if (datumParts)
        *datumParts = datum;
    if (allParts)
        *allParts = std::move(all);
    return static_cast<int32_t>(datum.size());
}

} // namespace

int CTower::FindLsRelaParts(
    uint32_t h, std::vector<uint32_t>* datumParts, std::vector<uint32_t>* allParts, int32_t* partCount)
{
    if (!Ls.FromHandle(h))
        return -1;
    std::vector<std::pair<uint32_t, CLsRef*>> refsOfBolt;
    auto visit = [&](CLsRefList* refs, uint32_t part) {
        if (!refs)
            return;
        for (CLsRef& ref : *refs) {
            if (Checked(ref).pLs->handle == h)
                refsOfBolt.emplace_back(part, &ref);
        }
    };
    for (CPlankPart& plate : Plank)
        visit(plate.lsRefList, plate.handle);
    for (CJgPart& jg : Jg)
        visit(jg.lsRefList, jg.handle);
    return TakeRelaParts(refsOfBolt, datumParts, allParts, partCount);
}

CTower::LsRelaPartsMap CTower::MapLsRelaParts()
{
    LsRelaPartsMap map;
    auto visit = [&](CLsRefList* refs, uint32_t part) {
        if (!refs)
            return;
        for (CLsRef& ref : *refs)
            map[Checked(ref).pLs->handle].emplace_back(part, &ref);
    };
    for (CPlankPart& plate : Plank)
        visit(plate.lsRefList, plate.handle);
    for (CJgPart& jg : Jg)
        visit(jg.lsRefList, jg.handle);
    return map;
}

int CTower::FindLsRelaParts(uint32_t h, LsRelaPartsMap& map, std::vector<uint32_t>* datumParts,
                            std::vector<uint32_t>* allParts, int32_t* partCount)
{
    if (!Ls.FromHandle(h))
        return -1;
    auto found = map.find(h);
    static const std::vector<std::pair<uint32_t, CLsRef*>> none;
    return TakeRelaParts(found != map.end() ? found->second : none, datumParts, allParts, partCount);
}
