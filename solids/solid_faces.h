// Small face helpers shared by the part solid builders: faces from vertex index cycles and part colours.
#pragma once

#include "geometry/containers/body.h"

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

// Part colour of the settings record at position index (SysParaColor), as a face colour.
uint32_t PartColor(int index);
