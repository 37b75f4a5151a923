// How a plate stands on a combined angle: in the gap between its angles' legs, or on the outer
// face of a T-shaped member's flange; and which angle's leg faces another across the gap.
#pragma once

#include "geometry/entities/point3d.h"

class CTower;
struct CJgPart;
struct CGroupJgPart;

// The combined angle an angle is, or is an angle of; null for a single angle.
CGroupJgPart* CombinedMemberOf(CTower& tower, const CJgPart* jg);

// Half the gap a plate fills whose face has the normal given, on the angle given (a combined
// angle or one of its angles): half the member's gap, but 0 for a single angle and on the flange
// of a T-shaped member, whose two angles' legs lie in one plane and take the plate on their outer
// face as a single angle does.
double HalfGapOfTheFace(CTower& tower, const CJgPart* jg, const f3dPoint& faceNorm);

// The angle of the same combined member whose leg faces the leg of `son` that lies in a face of
// the normal given, across the gap (the stem of a T-shaped member, both faces of a cross-shaped
// one): a plate in that gap is gripped between the two legs, and every bolt through one goes
// through the other. Null where no leg faces it (a diagonal member, a T-shaped member's flange).
CJgPart* SonAcrossTheGap(CTower& tower, CJgPart* son, const f3dPoint& faceNorm);
