// The bolt operations of an angle on its bolt reference list: adding, gauges, placing, the leg test, moving with an end.
#pragma once

#include "geometry/entities/point3d.h"
#include "model/parts/bolt/lsref.h"

#include <cstdint>

struct CJgPart;
struct CLsPart;

// Adds the reference with posFlag (LS_REF_START, LS_REF_MID or LS_REF_END). With reuse set, a
// bolt of the same diameter already referenced at that place (within its diameter, parallel or
// opposite axis) is returned instead and nothing is added. A missing bolt or list is shown as a
// message and gives null.
CLsRef* JgAppendLsRef(CJgPart& jg, CLsRef ref, uint16_t posFlag, int reuse);

// Signed gauge of a bolt on the angle: positive towards the side into which the leg extends
// from the ridge. *normOffset (when given) gets the bolt's offset from the leg's plane. The angle's
// ucs is rebuilt (style 0) on the way.
double JgGetLsG(CJgPart& jg, const CLsPart& bolt, double* normOffset = nullptr);
// The gauge of an entry's bolt; an entry without a bolt throws CPtrException.
double JgGetLsRefG(CJgPart& jg, const CLsRef* ref, double* normOffset = nullptr);
double JgGetLsGByPosNorm(CJgPart& jg, const f3dPoint& norm, const f3dPoint& pos, double* normOffset = nullptr);

// Puts the entry's bolt on leg 0 (X) or 1 (Y): start + axis x l + leg direction x g + leg normal
// x h. An entry without a bolt throws CPtrException.
void JgSetLsPosInWing(CJgPart& jg, CLsRef* ref, int leg, double l, double g, double h);

// 1 when the bolt crosses one of the legs inside the angle's extent (leg 0 X or 1 Y written
// through leg when given); 0 otherwise.
int JgIsLsInWing(CJgPart& jg, const CLsPart* bolt, int* leg = nullptr);

// After an end's oddment changed by d: the bolts measured from that end (end 0 start, 1 end)
// move with it. 1 done; 0 after a reference without a bolt, whose message is shown.
int JgShiftEndLs(CJgPart& jg, int end, double d);
