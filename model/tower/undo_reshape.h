// Undo of the steps that reshape existing members (splitting an angle at a node, merging a chain of
// angles): what such a step changes is saved before it changes it, and undo puts it back.
#pragma once

#include "model/tower/undo.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

class CLsPart;
struct CHuoQuJgPart;
class CNode;
class CTower;

// What one reshaping step saved. The step saves before it changes: whole copies of the angles it
// changes or removes (with their bolt references and end nodes by handle), the member fields of
// the nodes it re-points, the design fields of the bolts it re-points, and every handle field of
// the model that names an angle it removes. The objects it creates are recorded on the handles
// ring by its CUndoStep. Everything is found again by handle when undone: an object deleted since
// is passed over.
class CReshapeRecord {
public:
    // Each object is saved once, at its first call: the state before the step.
    void SaveJg(const CJgPart& jg);
    void SaveNodeLinks(const CNode& node);
    void SaveBoltDesign(const CLsPart& bolt);
    // The bent angle's segments, by handle; saved before the angles so that it is put back after them.
    void SaveBentSegs(const CHuoQuJgPart& bent);
    // The bolts whose position or normal design names the angle.
    void SaveBoltsDesignedFrom(CTower& tower, uint32_t jgHandle);
    // Every field of the angles, nodes, plates, joints and feet that holds the handle (the fields
    // CTower::ReplaceHandleRef rewrites), to be set back to it.
    void SaveHandleRefs(CTower& tower, uint32_t h);

    // The order of the angle list before the step, so that angles the step removed come back at
    // their places.
    void KeepOrder(CTower& tower);

    // Puts everything back, the newest save first; angles that no longer exist come back under
    // their handles. The handles of the angles put back, for the display.
    std::vector<uint32_t> Restore(CTower& tower) const;
    bool Empty() const { return m_restores.empty(); }

private:
    std::vector<std::function<void(CTower&, std::vector<uint32_t>&)>> m_restores;
    std::set<uint32_t> m_savedJgs, m_savedNodes, m_savedBolts, m_savedBents;
    std::vector<uint32_t> m_jgOrder;
};

// Records one reshaping step: the kind on the kinds ring, the handles of the angles and nodes that
// appear while it lives on the handles ring, and its record on the reshapes ring. Abandon takes it back as if it had
// never begun (a step that changed nothing).
class CReshapeUndoStep {
public:
    explicit CReshapeUndoStep(CTower& tower, CUndoBuffers& buffers = UndoBuffers());
    ~CReshapeUndoStep() { Finish(); }
    CReshapeUndoStep(const CReshapeUndoStep&) = delete;
    CReshapeUndoStep& operator=(const CReshapeUndoStep&) = delete;

    CReshapeRecord& Record() { return m_record; }
    void Finish();
    void Abandon();

private:
    CTower& m_tower;
    CUndoBuffers& m_buffers;
    CUndoStep m_step;
    CReshapeRecord m_record;
    std::set<uint32_t> m_before;
    bool m_done = false;
};

// Takes back the newest reshaping step: removes what it created, then restores what it saved.
// 0 when there is no record (or no tower), else 1.
int UndoReshapeJgs(CUndoBuffers& buffers = UndoBuffers());
