// MirrorParts: the symmetric copies of one node or one angle member, linked, shown and recorded for undo.
#pragma once

#include <cstdint>

class CTower;
class CUndoStep;
struct CJgPart;
struct CNode;
struct CPart;

// Symmetry index of the dialogs: 0 none, 1 about the Y axis (x negated), 2 about the X axis
// (y negated), 3 about the Z axis (both), 4 all three. 1 to 3 are also the mirror types.

// Point number of a mirror copy: the quadrant digit n % 10 is exchanged by type (1: 0-1 2-3,
// 2: 0-2 1-3, 3: d -> 3 - d), type 0 keeps n; any other type throws "没有此种类型的对称".
// CalMirQuadNo(1230, 3) == 1233.
int CalMirQuadNo(int n, int type);

// A node may be mirrored when each set attach node that exists has a mirror node of the type
// (each of the three for index 4); index 0 always, indexes above 4 never.
bool IsNodeMirLegal(CTower& tower, CNode& node, int symmetry);
// An angle may be mirrored when the mirror image of its start lies at least 0.03 from its end
// (for index 4, all three images); index 0 always, any other index never.
bool IsJgMirLegal(CJgPart& jg, int symmetry);

// The mirror node m of p takes p's attach nodes and angles mirrored by type (see the source);
// throws "此工况下,不允许进行Y轴对称" (X轴, 对角线) when an attach angle has no mirror.
void MirrorNodeAttach(CTower& tower, const CNode& p, CNode& m, int type);

// Mirrors a node (part type 0) or an angle or combined angle (part type 1) by the symmetry
// index; the copies' handles go to step. Returns 1 when it ran through (also when there was
// nothing to do), 0 when an angle has no mirror end node of the type (nothing made) and 0 after a
// failure, which it shows in a message box and takes back: the copies leave the tower, the view
// and the step's handles, and the part is restored as it was. It never throws.
int MirrorParts(CTower& tower, CPart* part, int symmetry, CUndoStep& step);
