// Free coordinate-system functions: building, checking, inverting and normalising systems and
// transforming points and vectors between world and a system.
#pragma once

#include "geometry/entities/point2d.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"

// Which axis a function aims or keeps (any other value than X or Y means Z).
enum : int { UCS_AXIS_X = 0, UCS_AXIS_Y = 1, UCS_AXIS_Z = 2 };

// Turns the system so that the chosen axis points from its origin to target (that axis becomes
// target - origin, not normalised); the other two axes turn with it.
void rotate_ucs_axis(UCS_STRU& ucs, f3dPoint target, int axis);
// Rebuilds the axes by cross products, keeping axis_y (keep 1), axis_z (keep 2) or axis_x (other).
void NormalizeUcs(UCS_STRU* ucs, int keep);
// Plane form: keep 1 rebuilds axis_x from axis_y, any other value axis_y from axis_x.
void NormalizeUcs(UCS_2dSTRU* ucs, int keep);
// 1 when the unit copies of the axes are pairwise orthogonal within 1e-9 (zero axes pass).
int is_ucs_valid(UCS_STRU ucs);
int is_ucs_valid(UCS_2dSTRU ucs);
// is_ucs_valid and (x ^ y) * z >= 0.
int is_right_hand_ucs_valid(UCS_STRU ucs);
// The world axes; the origin is left as it was.
void LoadDefaultUCS(UCS_STRU* ucs);
// Replaces a system by its inverse (the world frame seen from the old system).
void ReverseUCS(UCS_STRU* ucs);
// A right-handed unit system at origin whose chosen axis points to target; 0 and no change when
// target lies within 1e-9 of origin.
int CalCSBy2Pt(f3dPoint origin, UCS_STRU& ucs, f3dPoint target, int axis);

// Point transformation: flag non-zero from the system to world, 0 from world into the system.
// 0 and no change when the axes are not pairwise orthogonal; only the coordinates change.
int coord_trans(f3dPoint& p, UCS_STRU ucs, int flag);
int coord_trans(f2dPoint& p, UCS_2dSTRU ucs, int flag);
// The same for vectors: the origin is not used.
int vector_trans(f3dPoint& v, UCS_STRU ucs, int flag);
int vector_trans(f2dPoint& v, UCS_2dSTRU ucs, int flag);
