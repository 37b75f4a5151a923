// The segment number of what a command made: a new node or member takes the segment of what it was
// made from, so that part numbering, the segment check and the tables find it in its segment.
#pragma once

#include <cstdint>
#include <functional>

class CTower;

// Nodes, plain angles, bent-angle segments and combined angles that a command made (made(h) is
// true for their handles) without a segment number take one: a node that of its father angle,
// else of the angles it is attached to, else of the nodes it is attached to, else of the node it
// was mirrored from; a member that of its start node, else of its end node. What was made from
// nothing that has a segment (a control point in an empty segment) keeps none. Run when a command
// ends, before its undo step is finished, so that undo takes this back with the rest.
void GiveMadePartsTheirSegment(CTower& tower, const std::function<bool(uint32_t)>& made);
