// Internal helpers of the face, region and body algorithms; not part of the library's interface.
#pragma once

#include <vector>

#include "geometry/containers/line_list.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"

namespace tavrin_detail {

// One edge as its two end points.
struct EdgeEnds {
    const f3dPoint* start;
    const f3dPoint* end;
};

// The edges of a list in order, without touching its cursor.
std::vector<f3dAtomLine*> EdgesOf(const fLineList& list);
// The end points of the edges; false when an edge lacks one of its points.
bool EndsOf(const fLineList& list, std::vector<EdgeEnds>& ends);

// End minus start, and its unit vector ((0, 0, 0) for an edge shorter than 1e-9).
f3dPoint Direction(const EdgeEnds& edge);
f3dPoint UnitDirection(const EdgeEnds& edge);
// The point in the coordinate system's frame.
f3dPoint ToLocal(const f3dPoint& p, const UCS_STRU& ucs);

// Turns the system so that the outline runs counter-clockwise about its Z axis: for edge k in turn,
// the start point of every other edge (other than edge k's two ends) is projected and its signed
// distance from the line of edge k taken; all >= 0 keeps the system, all < 0 reverses Y and Z, a mix
// tries the next edge. The signed distance throws its text for an edge whose projected ends coincide.
void OrientCounterClockwise(UCS_STRU& ucs, const std::vector<EdgeEnds>& edges);

} // namespace tavrin_detail
