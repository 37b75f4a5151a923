// Cut angle and cut leg: where a ray angle ends on a datum angle or runs through a cutting plane, a
// corner of a leg or part of a whole leg is trimmed off its end.
#pragma once

#include "geometry/entities/point3d.h"

#include <cstdint>
#include <vector>

class CTower;
class ICommandHost;
struct CJgPart;
struct CPart;

// Pick code of "基准角钢切角切肢".
inline constexpr int32_t kPickCutJg = 19;

// Registers "基准角钢切角切肢" (32986, pick code 19) and "指定切割面切角切肢" (33025).
void RegisterCutAngleCommands();

// The cut of one end of the ray angle against the datum angle with a clearance (atStart 1 the
// ray's start, 0 its end): 1 when a cut was stored, 0 otherwise. Interactive, it asks for the
// clearance ("切割间隙", preset as the side of the datum calls for) and throws
// "两角钢没有共面的工作肢,计算切角切肢错误" for legs in no common plane; otherwise it never asks.
// Lengths are taken up to whole millimetres: a ridge crossing 37.2 from the end gives L 38, H 48.
int CalCutJg(CJgPart* datum, CJgPart* ray, int atStart, int defaultClearance, int interactive);

// The step of pick code 19: the first pick is the ray angle, the second the datum angle. 1 on
// success; shows its own messages.
int FinishCutJg(ICommandHost& host, CTower& tower, CPart* first, CPart* second);

// Trims every angle among the handles that the plane (base point, normal) crosses, with the
// clearance towards each angle's body; the number of angles cut or trimmed. Angles parallel to
// the plane and other parts are skipped.
int CutJgsByPlane(CTower& tower, const std::vector<uint32_t>& ids, f3dPoint base, f3dPoint normal, double clearance);

// 33025 "指定切割面切角切肢": the cutting plane and the clearance asked, then every selected angle
// the plane crosses trimmed; "%d根角钢被切角或切肢！" reports how many.
void OnCutJgByPlane(ICommandHost& host, CTower& tower);
