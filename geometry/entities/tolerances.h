// Every tolerance and angle constant of the geometry and of the model's geometric tests, in one place.
#pragma once

// All geometric tolerances are absolute, never relative to the size of the coordinates.

// Zero length, coincidence, orthogonality and point-on-line tests: two points 1e-9 apart are one point.
inline constexpr double EPS = 1e-9;
// Two unit vectors are parallel when their dot product exceeds this (anti-parallel below its negative).
inline constexpr double EPS_COS = 0.999999999;
// A segment parameter t counts as inside the segment when SEG_PARAM_MIN < t < SEG_PARAM_MAX.
inline constexpr double SEG_PARAM_MIN = -1e-9;
inline constexpr double SEG_PARAM_MAX = 1.000000001;

// Model tolerances built on the geometry.
// |cos| above which a bolt axis or a leg counts as parallel to a normal.
inline constexpr double EPS_COS_NORM_PARALLEL = 0.97;
// |cos| above which two members count as nearly parallel.
inline constexpr double EPS_COS_NEAR_PARALLEL = 0.9;
// An oddment changed by more than this (mm) counts as a modification.
inline constexpr double ODDMENT_MODIFY_EPS = 0.03;
// A leg width matches a gauge-library row when it differs from the row's width by less than this (mm).
inline constexpr double GAUGE_WIDTH_EPS = 0.5;
// Two segments of a bent angle meet when their ends are closer than this (mm).
inline constexpr double HUOQU_SEGMENT_MEET_EPS = 2.0;

// Angle constants, written out so that every module computes with the same bits.
inline constexpr double GEOM_PI = 3.141592653589793;
inline constexpr double GEOM_2PI = 6.283185307179586;
inline constexpr double GEOM_HALF_PI = 1.5707963267948966;
inline constexpr double RAD_TO_DEGREE = 57.29577951308232;
inline constexpr double DEGREE_TO_RAD = 0.017453292519943295;
