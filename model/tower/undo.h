// Undo of the modelling commands that create nodes and angles: the program's undo rings, step recording and
// the three undo operations.
#pragma once

#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/tower/undo_ring.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CReshapeRecord;
class CDesignRecord;
class CTower;

// Kinds of undoable step, one entry of the kinds ring per step.
enum : int32_t {
    UNDO_NEW_NODES = 0, // new nodes
    UNDO_NEW_JGS = 1, // new angles (or combined angles)
    UNDO_NEW_NODES_AND_JGS = 3, // new nodes and angles that replaced angles (member segmentation)
    UNDO_SHORT_JG = 4, // a custom short angle: taken back by the routine its command registers
    UNDO_RESHAPE_JGS = 5, // angles split or merged: what changed saved before (undo_reshape.h)
    UNDO_BENT_JGS = 6, // a bent-angle command: taken back by the routine its command registers
    UNDO_DESIGN = 7, // a connection design: what it made, changed and removed (undo_design.h)
};

// A replaced angle as saved by a step. The end nodes are kept by handle as well, so that a node
// deleted meanwhile comes back as a missing end instead of a pointer to freed memory.
struct CUndoSavedJg {
    CJgPart jg;
    uint32_t startNodeHandle = 0;
    uint32_t endNodeHandle = 0;

    CUndoSavedJg() = default;
    CUndoSavedJg(const CUndoSavedJg&) = delete;
    CUndoSavedJg& operator=(const CUndoSavedJg&) = delete;
    CUndoSavedJg& CopyFrom(const CUndoSavedJg& other);
    // Takes a copy of the angle and the handles of its end nodes.
    void Save(const CJgPart& source);
};

// The four rings of the program (kinds, created handles, saved nodes, saved angles) and a fifth
// that holds, for every kind-3 step recorded through CUndoStep, how many node and angle copies
// the step saved, so that its undo takes back exactly those.
struct CUndoBuffers {
    CUndoRing<int32_t> kinds;
    CUndoRing<int32_t> handles;
    CUndoRing<CNode> savedNodes;
    CUndoRing<CUndoSavedJg> savedJgs;
    CUndoRing<int32_t> savedCounts { 2048 };
    // One record for every kind-4 step.
    CUndoRing<std::shared_ptr<CReshapeRecord>> reshapes { 100 };
    // One record for every design step.
    CUndoRing<std::shared_ptr<CDesignRecord>> designs { 100 };
    // Grows with every step begun and every emptying: a command compares it before and after to
    // tell whether a step was recorded or the history cleared while it ran.
    int64_t generation = 0;
    // Grows with every emptying alone (a model opened or started while a command ran).
    int64_t emptyings = 0;

    // Frees every entry of every ring.
    void Empty();
    // What every update of the view for a changed document does: empties the rings and sets the
    // capacities of the kinds ring to 100 steps and of the handles ring to 400 entries.
    void OnViewUpdate();
};

// The rings of the program, built before its first window.
CUndoBuffers& UndoBuffers();

// Records one undoable step: the kind at construction, then the handles of the objects created
// (in creation order) and, for kind 3, copies of the nodes changed and the angles replaced;
// Finish (or the destructor) pushes the handle count and the copy counts.
//
// A full ring drops its oldest entries. When that happens during a step, Finish keeps the history
// consistent: when the step's own record no longer fits (its handles, its count or its copies were
// dropped) the whole history is cleared; otherwise only the older steps whose handles were cut
// are forgotten, so that an undo never pops another step's entries.
class CUndoStep {
public:
    explicit CUndoStep(int32_t kind, CUndoBuffers& buffers = UndoBuffers());
    ~CUndoStep() { Finish(); }
    CUndoStep(const CUndoStep&) = delete;
    CUndoStep& operator=(const CUndoStep&) = delete;

    void AddHandle(uint32_t h);
    // Handles recorded by this step so far, and taking back its n newest (a routine that rolls
    // back what it made, such as a failed mirror copy).
    int32_t GetHandleCount() const { return m_handles; }
    void DropLastHandles(int32_t n);
    // Takes the step back off the rings (its handles and its kind) as if it had never begun; a
    // step that failed and undid its own work leaves no record this way.
    void Abandon();
    void SaveNode(const CNode& node);
    void SaveJg(const CJgPart& jg);
    void Finish();

private:
    void KeepConsistent();

    CUndoBuffers& m_buffers;
    int32_t m_kind;
    int32_t m_handles = 0;
    int32_t m_nodes = 0;
    int32_t m_jgs = 0;
    bool m_finished = false;
    // Entries the rings had dropped when the step began: a step during which a ring drops
    // entries is checked at Finish (see there).
    int64_t m_droppedAtStart[4] = {};
};

// Each takes back one step of its kind in the current tower: pops the step's handle count and
// handles, removes those objects, each alone, and deletes their display entities; kind 3 then puts
// back the saved father angles of the changed nodes and the replaced angles. 0 when the handles
// ring is empty (or there is no tower), else 1.
int UndoNewNodes(CUndoBuffers& buffers = UndoBuffers());
int UndoNewJgs(CUndoBuffers& buffers = UndoBuffers());
int UndoNewNodesAndJgs(CUndoBuffers& buffers = UndoBuffers());

// Takes back the nodes, angles and combined angles (with their sub-angles) a step made, each alone
// and never with what depends on it: one that something the step did not make rests on (a rod
// ending at the node, a node on the angle, a bolt, a plate, a design) stays. The father angles and
// mirror partners that the others keep of what went are let go.
void TakeBackMadeObjects(CTower& tower, const std::vector<uint32_t>& made);

// A step of a kind the rings do not take back themselves is recorded like the others (CUndoStep
// with its created handles) and taken back by the routine registered for its kind, which pops
// the step's handle count and handles. An empty routine unregisters the kind.
void SetUndoKindHandler(int32_t kind, std::function<void(CUndoBuffers&)> handler);

// Pops the newest step's handle count and then up to that many handles, newest first (fewer when
// the ring has dropped the oldest). False when the handles ring is empty.
bool PopStepHandles(CUndoBuffers& buffers, std::vector<uint32_t>& out);

// The view's undo command: pops one kind and runs its undo. The kind undone, or -1 when the
// kinds ring is empty (an unknown kind is popped and nothing else happens).
int32_t UndoLastStep(CUndoBuffers& buffers = UndoBuffers());
