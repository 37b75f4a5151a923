// The structure drawing of a set of angles and nodes in one drawing system: every angle to scale,
// the plates, short angles and joints of the nodes, the bolt symbols and the special spacing
// dimensions; and the joint and foot drawings it shares with the foot planform.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "geometry/entities/ucs.h"
#include "model/base/handlelist.h"

struct CFootPlank;
struct CJgPart;
struct CJoint;
struct CNode;

// face: 0 front, 1 side, 2 spread; it chooses the node plates drawn. The drawing order decides
// what is dashed: near-leg angles, plates, short angles and joints, far-leg angles last. Layer
// "0" is current afterwards. A scale that is not above zero draws nothing, with a message.
void DrawStruMap(CHandleList<CJgPart*>& angles, CHandleList<CNode*>& nodes, UCS_STRU ucs, int face, double scale);
// The angles and plates of a joint that lies roughly in the drawing plane.
void DrawJointStru(cad::Handle record, CJoint* joint, const UCS_STRU& ucs, double scale);
// The plates of a foot, in a copy of the system made upright when its x axis runs near x or y.
void DrawFootPlankStru(cad::Handle record, CFootPlank* foot, const UCS_STRU& ucs, double scale);
