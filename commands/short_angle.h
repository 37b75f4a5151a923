// Custom short angles ("定制短角钢"): a short piece of angle bridging the ends of two angles that meet at a
// node, through which the bolts of both members near the node pass. Three designers, one per position
// form of the short angle definition dialog, and the command that picks the node and the two angles.
#pragma once

#include "geometry/entities/point3d.h"

class CShortJgDefDlg;
class CTower;
class ICommandHost;
struct CJgPart;
struct CNode;

// "设计/定制短角钢": picks the node (modal point pick), the datum angle and the other angle (modal
// line picks), asks the global short angle definition dialog and designs the short angle of its
// position form. Any failure is shown; nothing the failed design made stays in the tower.
void OnDesShortJg(ICommandHost& host, CTower& tower);

// The designers. `node` is the node both angles end at, `datum` the datum angle, `other` the other
// angle, `p0` the datum angle's ridge point at the node, `uA` and `uB` the unit directions along the
// two angles away from the node. They read the dialog's values, create the short angle (a straight
// angle, or a bent angle of two segments), take over the bolts it covers and list it at the node.
// A failure is thrown as text; whatever the design made before it is taken back first (created
// parts removed, bolts and the node as they were). A finished design is one undo step of kind
// UNDO_SHORT_JG, whose undo takes it back the same way.
//
// On the outside of the datum angle's X leg (form 0) or Y leg (form 1), over the node plate on it.
bool DesShortJgOnWingX(CTower& tower, CNode* node, CJgPart* datum, CJgPart* other, f3dPoint p0, f3dPoint uA,
    f3dPoint uB, const CShortJgDefDlg& dlg);
bool DesShortJgOnWingY(CTower& tower, CNode* node, CJgPart* datum, CJgPart* other, f3dPoint p0, f3dPoint uA,
    f3dPoint uB, const CShortJgDefDlg& dlg);
// Inside the corner of both angles (form 2), with two pad plates under the thinner other angle.
bool DesShortJgInnerWrap(CTower& tower, CNode* node, CJgPart* datum, CJgPart* other, f3dPoint p0, f3dPoint uA,
    f3dPoint uB, const CShortJgDefDlg& dlg);

// The inner corner point of angle a at the node, moved along a onto the plane that bisects a and b.
f3dPoint CalInnerWrapBendPos(CNode* node, CJgPart* a, CJgPart* b);

// Registers "定制短角钢" (32985) in the command table and the undo of its steps.
void RegisterShortAngleCommand();
