// The single-line drawing: every angle of a face as one line and every node as a point, each
// tagged with the handle of its model object, and a short joint line at nodes with a joint.
#pragma once

#include "geometry/entities/line3d.h"
#include "geometry/entities/ucs.h"
#include "model/base/handlelist.h"

struct CJgPart;
struct CNode;

// Draws into model space on layer SINGLELINE; PDMODE is 1 afterwards. nodeToNode draws each
// angle between its end nodes, else on the gauge line of its drawn leg.
void DrawSingleLineMap(CHandleList<CJgPart*>& angles, CHandleList<CNode*>& nodes, UCS_STRU ucs, double scale,
                       bool nodeToNode);
// The joint line of the node in drawing coordinates (not scaled); false without one.
bool GetJointSingleLine(f3dLine& line, CNode& node, const UCS_STRU& ucs);
