// Small face helpers shared by the part solid builders: faces from vertex index cycles and part colours.
#pragma once

#include "geometry/containers/body.h"
#include "geometry/entities/ucs.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// The body's vertices in list order, so that faces can be made from index cycles without walking the
// vertex list for every edge.
std::vector<f3dPoint*> BodyVertexTable(fBody& body);

// Appends a face of the given colour whose outline runs through the vertices of the cycle in order
// (and back to the first). The edges get flag 0, as fBody::NewEdgeLine gives them by default. Cycle
// indices must lie inside the table.
f3dPolyFace* AppendCycleFace(
    fBody& body, const std::vector<f3dPoint*>& table, std::initializer_list<int> cycle, uint32_t color);
f3dPolyFace* AppendCycleFace(
    fBody& body, const std::vector<f3dPoint*>& table, const int* cycle, int count, uint32_t color);

// Appends a face through the vertices in order (and back to the first), edge flags 0. Vertices that
// repeat their neighbour (points merged into one vertex) are taken once, and a face left with fewer
// than three vertices is not made: null is returned.
f3dPolyFace* AppendPointFace(fBody& body, f3dPoint* const* points, int count, uint32_t color);

// Moves every vertex of the body from the system to model coordinates, as coord_trans (flag 1) does
// vertex by vertex, with the unit axes worked out once. 0 and nothing moved when the axes are not
// pairwise orthogonal (coord_trans would refuse the first vertex already), else 1.
int MoveBodyToWorld(fBody& body, const UCS_STRU& ucs);

// Part colour of the settings record at position index (SysParaColor), as a face colour.
uint32_t PartColor(int index);
