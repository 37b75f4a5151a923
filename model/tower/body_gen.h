// Tower body generation for File New: corner rows, mirror links and leg normals of the four main angles.
#pragma once

#include <cstdint>

struct CNode;
struct CJgPart;
struct CJgPosPara;

// One level of the tower body as the generator takes it; z grows downwards from 0 at the top.
struct TOWER_SEG_OPENING {
    double frontOpening = 0; // full width between the corners along x
    double sideOpening = 0;  // full width along y
    double z = 0;
};

// The end of a main member: the ridge goes through its base point (two-step ridge, projected base
// point, custom self-offsets of 0), so that a leg runs straight through its nodes. Offset style 0
// would move the ridge a gauge off the node along both leg normals.
void SetNodeOnRidge(CJgPosPara& para);

// x and y signs of quadrant q (1 to 4): +1, -1, +1, -1 and +1, +1, -1, -1.
int QuadSignX(int quad);
int QuadSignY(int quad);

// The mirror links of four corner nodes, node[0] in quadrant 1 to node[3] in quadrant 4: first
// mirror node the x-negated partner, second the y-negated one, third the diagonal one; the nodes
// of quadrants 2 to 4 get the quadrant-1 node as father node.
void SetQuadNodeMirInfo(CNode* const node[4]);
// The mirror links of four main angles: first partner y negated, second x negated, third the
// diagonal; the angles of quadrants 2 to 4 get the quadrant-1 angle as father angle.
void SetQuadJgMirInfo(CJgPart* const jg[4]);
// Ridge ends from the end nodes, the quadrant's leg normals and reference angles (specified flag
// cleared), then both leg normals designed.
void SetQuadJgWingNorm(CJgPart* const jg[4]);
