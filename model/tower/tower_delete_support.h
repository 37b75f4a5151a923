// Shared steps of the tower's deletions and of undo: removing one object from its list without leaving
// pointers to it.
#pragma once

#include "model/tower/tower.h"

#include <cstdint>
#include <set>
#include <vector>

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
void ForgetHandle(CTower& tower, uint32_t h);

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
    T* next = nullptr;
    for (size_t i = order.size(); i-- > 0;) {
        if (!objects[i])
            continue;
        if (back.count(order[i]))
            list.MoveBefore(objects[i], next);
        next = objects[i];
    }
}

// Deletes the display entity of an object through the installed view sink, if any.
void DelViewEntity(uint32_t h);

} // namespace vek::towerdel
