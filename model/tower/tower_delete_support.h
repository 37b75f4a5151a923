// Shared steps of the tower's deletions and of undo: removing one object from its list without leaving
// pointers to it.
#pragma once

#include "model/tower/tower.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CProgressScope;

namespace vek::towerdel {

// The deletion mark of the part base: 0 when an object is made, 1 once a cascade has queued it,
// so that it is queued once only. The cascades never clear it.
inline int32_t& DeletionMark(CPart& part)
{
    return part.reserved1;
}

// Work stacks of the cascades: grow as needed, so no dependant is ever left out.
using WorkStack = std::vector<uint32_t>;

// In client mode only objects whose owner mask holds the current user's bit may be removed.
bool MayRemove(const CTower& tower, const CPart& part);

// Each removes the object with handle h from its list (marking the tower modified first, and
// in client mode only when the user owns it) and returns 1, or 0 when it is not there or is
// kept. Before the object is freed every pointer the model keeps to it is dropped: the view
// sets, the part under edit, the segment lists of bent angles, the bend datum angles of
// plates, the end nodes of rods; a plate also leaves every node face slot that names it.
// Once no object keeps the handle, the references to it are forgotten (ForgetHandle) unless the
// caller keeps them to hand them to another object itself.
enum class HandleRefs { forget, keep };
int RemoveJg(CTower& tower, uint32_t h, HandleRefs refs = HandleRefs::forget);
int RemoveGroupJg(CTower& tower, uint32_t h);
int RemoveHuoQuJg(CTower& tower, uint32_t h);
int RemoveNode(CTower& tower, uint32_t h);
int RemovePlank(CTower& tower, uint32_t h);
int RemoveLs(CTower& tower, uint32_t h);
int RemoveJoint(CTower& tower, uint32_t h);
int RemoveFoot(CTower& tower, uint32_t h);

// Forgets every handle reference to an object that is gone: node, rod, plate, joint and foot
// links, mirror links, the datums of position, leg-normal and plate designs. A bolt whose
// position datum is gone keeps its place with no design; a direction taken from a part that is
// gone stays as a typed one. Removing an object does this once no object keeps its handle.
// Within a deletion batch the handle is forgotten when the batch ends.
void ForgetHandle(CTower& tower, uint32_t h);
// ForgetHandle for every handle of the set, in one walk of the model.
void ForgetHandles(CTower& tower, const std::unordered_set<uint32_t>& gone);

// Hands every pointer the model keeps to one rod over to another that takes its place (the part
// under edit, the view part set, bent-angle segment lists, plate bend datums): call before the
// first is removed. A segment list takes the second only when it names that bent angle, and
// holds it once.
void RepointJg(CTower& tower, CJgPart* from, CJgPart* to);

// Handles of the bolts a reference list names; a reference without a bolt throws CPtrException.
void CollectBolts(CLsRefList* refs, WorkStack& out);

// Undo puts objects back where they stood: each object of `back` moves before the next object of
// the saved list order that the list holds (to the tail when none), so that a model saved after
// the undo is the model saved before the step.
template <class T>
void PutInPlace(CHandleList<T>& list, const std::vector<uint32_t>& order, const std::set<uint32_t>& back)
{
    if (back.empty())
        return;
    std::vector<T*> objects;
    objects.reserve(order.size());
    for (uint32_t h : order)
        objects.push_back(list.FromHandle(h));
    std::vector<std::pair<T*, T*>> moves;
    T* next = nullptr;
    for (size_t i = order.size(); i-- > 0;) {
        if (!objects[i])
            continue;
        if (back.count(order[i]))
            moves.emplace_back(objects[i], next);
        next = objects[i];
    }
    list.MoveEachBefore(moves);
}

// Deletes the display entity of an object through the installed view sink, if any.
void DelViewEntity(uint32_t h);
// DelViewEntity for each handle, in one walk of the display's lists.
void DelViewEntities(const std::vector<uint32_t>& handles);

// Many objects deleted at once (the Del of a selection, which may be the whole tower): while a batch
// lives for a tower, the deletions find what depends on an object through indexes made once (each
// the first time it is needed) instead of walking every list for each object, and the handles of
// the objects removed are forgotten together (ForgetHandle) and the view sets pruned together when
// the batch ends, in one walk each. What the model holds afterwards is what the deletions one by one
// leave. The indexes name objects by handle, looked up again when used, and may name more than
// they should (each use tests the object again), never fewer: code of the deletions that points
// a field at another object tells the batch (NoteFather, NoteBoltHolder). A batch of more than a
// few hundred steps shows a progress window.
class CDeletionBatch {
public:
    CDeletionBatch(CTower& tower, int steps);
    ~CDeletionBatch();
    CDeletionBatch(const CDeletionBatch&) = delete;
    CDeletionBatch& operator=(const CDeletionBatch&) = delete;

    // The batch in force for the tower, or null.
    static CDeletionBatch* For(const CTower& tower);

    // One of the steps given at the start is done.
    void Step();

    // The handle is forgotten when the batch ends.
    void Forget(uint32_t h) { m_forgotten.insert(h); }

    // The rods (angles first, then combined angles, each in list order) that keep a reference to a
    // bolt, and the plates after them.
    struct Holder {
        enum Kind { jg, group, plate } kind;
        uint32_t handle;
    };
    const std::vector<Holder>& BoltHolders(uint32_t bolt);
    void NoteBoltHolder(uint32_t bolt, Holder holder);

    // Angles, then combined angles, in list order, whose start or end node has the handle.
    std::vector<CJgPart*> RodsEndingAt(uint32_t node);
    // Angles, then combined angles, in list order, made as mirror copies of rod h.
    std::vector<CJgPart*> MirrorCopiesOf(uint32_t h);
    // Angles, then combined angles, in list order, whose end lies on a line through rod h.
    std::vector<CJgPart*> EndsOnLineOf(uint32_t h);
    // Nodes in list order whose father angle or attachment angle is h.
    std::vector<CNode*> NodesOnRod(uint32_t h);
    // The node names rod h as its father or attachment angle from now on.
    void NoteFather(CNode& node, uint32_t h);
    // Nodes in list order whose father node or attachment node is h.
    std::vector<CNode*> NodesOnNode(uint32_t h);
    // Nodes whose link records name plate h.
    std::vector<CNode*> NodesWithPlate(uint32_t h);
    // Plates whose bend datum is the rod.
    std::vector<CPlankPart*> PlatesBentOn(const CJgPart* rod);

private:
    using Multi = std::unordered_map<uint32_t, std::vector<uint32_t>>;
    template <class T> std::vector<T*> InOrder(CHandleList<T>& list, const std::vector<uint32_t>* handles);
    std::vector<CJgPart*> Rods(const std::vector<uint32_t>* jgs, const std::vector<uint32_t>* groups);
    void Finish();

    CTower& m_tower;
    CDeletionBatch* m_outer;
    std::unordered_set<uint32_t> m_forgotten;
    std::unordered_map<uint32_t, int> m_order; // each object's place in its list
    std::optional<std::unordered_map<uint32_t, std::vector<Holder>>> m_boltHolders;
    std::optional<Multi> m_jgEndsAt, m_groupEndsAt;
    std::optional<Multi> m_jgMirrors, m_groupMirrors;
    std::optional<Multi> m_jgLineEnds, m_groupLineEnds;
    std::optional<Multi> m_nodesOnRod;
    std::optional<Multi> m_nodesOnNode;
    std::optional<Multi> m_nodesWithPlate;
    std::optional<std::unordered_map<const CJgPart*, std::vector<uint32_t>>> m_platesBentOn;
    // The view sets as they stood, emptied for the batch and filled again at its end.
    std::vector<std::pair<CPart*, uint32_t>> m_viewParts;
    std::vector<std::pair<CNode*, uint32_t>> m_viewNodes;
    std::unique_ptr<CProgressScope> m_progress;
    int m_steps = 0;
    int m_done = 0;
    int m_shown = 0;
};

} // namespace vek::towerdel
