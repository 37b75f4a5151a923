// How every node command makes a node and records its step for undo, and the position letter of a point.
#pragma once

#include "geometry/entities/point3d.h"
#include "model/tower/undo.h"

#include <cstdint>

class CTower;
struct CNode;
struct CPart;

// The third layer letter of a point by the signs of x and y (compared exactly with 0):
// '1' (+,+), '2' (-,+), '3' (+,-), '4' (-,-), 'Q' (0,+), 'H' (0,-), 'Y' (+,0), 'Z' (-,0), 'Q' (0,0).
char GetPosLayerChar(const f3dPoint& point);

// The undo record of a node step: kind 0 when made, then the handle of every node made through
// MakeNewNode (mirror copies too), and the count when it ends (Finish or the destructor), also
// when the step ends early or throws.
class CNodeStep {
public:
    explicit CNodeStep(CTower& tower, CUndoBuffers& buffers = UndoBuffers());
    CUndoStep& Undo() { return m_step; }
    CTower& Tower() { return m_tower; }
    // Nodes made so far through this step.
    int32_t MadeCount() const { return m_step.GetHandleCount(); }
    void Finish() { m_step.Finish(); }

private:
    CTower& m_tower;
    CUndoStep m_step;
};

// Appends a new node at the tail of the node list (the list's cursor; a handle from the counter
// or, in client mode, from the server with the user's owner bit) and records its handle in step.
CNode* MakeNewNode(CTower& tower, CUndoStep& step);

// The part's layer code with its second letter replaced by 'P' (for nodes made on a member) into
// dst, room for four characters.
void NodeLayerOnRod(const CPart& rod, char* dst);
