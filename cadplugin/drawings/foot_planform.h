// The foot-plate planform ("绘制底脚板": one tower foot in plan or as an elevation from one of four
// sides) and the drawing frames ("插入图框") inserted as blocks of the support folder.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "geometry/entities/ucs.h"

struct CFootPlank;

// Commands.
void DrawFootPlanform();
void InsertMapFrm();

// The plan of the foot seen from above in its own system at 1 : scale: plates lying in the foot's
// plane in full with their bolt holes and a centre cross, rib plates standing on it by their
// footprints, the base angles by their sections where they meet the foot's plane. A bolt reference
// without a bolt throws CPtrException.
void DrawFootPlan(cad::Handle record, CFootPlank& foot, double scale);
// The elevation of the foot from view 0 "前面", 1 "右面", 2 "后面" or 3 "左面": the drawing system
// of that side through the foot's origin.
UCS_STRU FootElevationUcs(const CFootPlank& foot, int view);
// Draws the foot's plates in that system, then the symbols of the bolts they listed.
void DrawFootElevation(cad::Handle record, CFootPlank& foot, int view, double scale);

// Lets the user drag what the command drew from (0, 0, 0) ("输入插入点"), then regenerates.
void DragFromOriginAndRegen();

// The block of a frame choice of the frame dialog: "A0", "A1", "A4-1", "A4-2"; null outside 0 to 3.
const char* MapFrameBlockName(int frame);
