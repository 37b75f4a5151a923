// Placing a drawn group with the mouse, and searches over the drawing: the entities of a layer,
// the entities a four-corner polygon crosses, a free spot for a label, and hidden outline
// stretches under a plate.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "geometry/entities/point3d.h"

#include <vector>

// Drags every entity of the plug-in's selection set from the point under the prompt. Always
// RTNORM; point returns where the user let go (the base point when cancelled, nothing moved).
int DragSelSet(double point[3], const char* prompt);
// The same, true when the user placed the entities (false: Enter or Esc, nothing moved).
bool DragSelSetPlaced(double point[3], const char* prompt);
void SelectAllOnLayer(cad::SelectionSet& out, const char* layerPattern, bool useLayerFilter);
// How many entities a crossing polygon through the four corners catches (0 on failure).
int CountEntsInPolygon(const f3dPoint corners[4], const cad::FilterList* filter = nullptr);
// Moves the stretches of this command's OUTLINE lines that lie inside the polygon to the layer.
void SplitOutlineByRegion(cad::Handle record, const std::vector<f3dPoint>& polygon, const char* layerName);
// 0: the rectangle is free already, or a free offset was added to anchor; 1: none within reach.
// order: four quadrant codes (1 +x+y, 2 -x+y, 3 -x-y, 4 +x-y, others skipped) or null.
int FindFreeLabelPos(f3dPoint& anchor, const f3dPoint corners[4], const cad::FilterList* filter = nullptr,
                     const int* order = nullptr, double minDistance = 0.0, int mode = 0);
