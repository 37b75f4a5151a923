// The structure drawing of one angle: the leg that faces the drawing plane to scale, with its
// outline, the thickness edge of the other leg, its gauge line and its bolts, or its L-shaped
// section at a node when it runs across the drawing plane.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "geometry/entities/ucs.h"

struct CJgPart;

// The leg a drawing shows by the angle's drawing-leg code: 0 X, 1 Y; -1 for a section (a code of
// 32 or more, or -32 or less, names the node).
int StruDrawLeg(CJgPart& jg, const f3dPoint& drawZ);

// Draws the angle into the block; the z axis of ucs is normalised in place. 1 drawn; 0 for a null
// angle, a section at a node that does not exist, and (with a message naming the angle) a
// zero-length angle, a section that does not meet the drawing plane or a scale that is not above
// zero. The last layer used stays current.
int DrawJgStru(cad::Handle record, CJgPart* jg, UCS_STRU& ucs, double scale);

// The face-on leg of an angle of the far-leg list: seen from its inner side, the thickness edge
// of the other leg is drawn solid. The same results as DrawJgStru.
int DrawFarJgStru(cad::Handle record, CJgPart* jg, UCS_STRU& ucs, double scale);

// Whether the scale can divide a drawing (above zero and finite); else false after the message
// "绘图比例必须大于零,不能绘制结构图!".
bool StruScaleValid(double scale);
