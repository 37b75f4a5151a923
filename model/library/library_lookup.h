// Lookups in the standard libraries: every one a linear scan in table order, first match wins.
#pragma once

#include "model/library/library_tables.h"

#include <cstdint>

// Gauges of the first row whose leg width differs from wingWide by less than 0.5: 1, or 0 with
// the record untouched.
int GetJgZhunJu(JgZhunJu* zhunju, double wingWide);
inline int GetJgZhunJu(JgZhunJu& zhunju, double wingWide) { return GetJgZhunJu(&zhunju, wingWide); }

// Inner radius of the first size row within 0.5 of the width; throws the CString
// "输入的角钢肢宽超出数据库范围" when the width is not in the table.
double QueryJgInnerR(double wingWide);

// Unit weight (kg/m) of the size row of that width and thickness (each within 1e-9); 0 when none.
double QueryJgUnitWeight(double wingWide, double wingThick);

// Spacing record of the diameter: 1, or 0 with the record untouched.
int GetLsSpace(LsSpace* space, int diameter);
inline int GetLsSpace(LsSpace& space, int diameter) { return GetLsSpace(&space, diameter); }

// Length taken by n bolts along a member: one row (n - 1) x single spacing + 2 x end distance;
// any other rows value (n - 1) x double spacing / 2 (integer division) + 2 x end distance.
// A diameter outside the spacing table counts with zero spacings.
int CalLsGroupLen(int diameter, int n, int rows);

// The live bolt row of that diameter whose valid length is the given length rounded half away
// from zero; null when none. Valid until the bolt table is next replaced.
LsGuiGeRow* FindLsGuiGe(int diameter, double validLen);

// Weight of one bolt of that diameter and valid length: kind 1 with spring washer, kind 2 with
// double nut, any other kind the plain bolt; 0 when no row fits.
double QueryLsWeight(int diameter, int validLen, int kind);

// Head size of the first bolt row of the diameter: 1, or 0 with both outputs untouched.
int GetLsHeadSize(int diameter, double* acrossCorners, double* height);
inline int GetLsHeadSize(int diameter, double& acrossCorners, double& height)
{
    return GetLsHeadSize(diameter, &acrossCorners, &height);
}

// Steel weight (kg) of a volume in cubic millimetres.
double CalSteelWeight(double volume);

// Weight (kg) of one pad or washer of thickness t under a bolt of diameter d.
double CalLsPadWeight(int thick, int diameter);

// The even number 2k with 2k - 1 <= x < 2k + 1, never below 2: 4.5 gives 4, 5 gives 6.
int NearestEvenInt(double x);
// The name the model classes use for the same rounding.
inline int RoundUpEven(double x) { return NearestEvenInt(x); }

// One value of the anchor-bolt row chosen for a base-plate width: the first row whose
// 2 x (S + L) reaches the width, else the last row. The letter (any case) picks column
// A, B, C, D, E, L, S or T; any other letter gives the diameter (the number after "M").
// A nonzero welded flag picks the table of shoe plates welded to the main angle.
int QueryAnchorLsPara(int baseWidth, char column, int welded);
