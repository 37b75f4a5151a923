// Small shared utilities: number lists, folder making, mirror and quadrant numbers, bolt diameters and angle
// size texts.
#pragma once

#include "geometry/entities/point3d.h"

// The numbers of a list text such as "1,3-5" (pieces separated by ',' or a line feed; "a-b" is
// the range a, a + 1, ..., b, empty when a > b; any other piece is read as one integer as atoi
// reads it). With a text: rebuilds the one list of the program and returns its first number, 0
// when it is empty. With null: returns the next number of that list, 0 after the last. One
// caller at a time walks the list: a nested call with a text ends the outer walk.
//   ParseNumList("1,3-5") == 1, then ParseNumList(nullptr) gives 3, 4, 5, 0.
// A range whose upper end cannot be read ("5-", "-3") gives its lower end alone. The list holds
// at most kNumListMaxCount numbers; a range that would pass that is cut there.
inline constexpr int kNumListMaxCount = 65536;
int ParseNumList(const char* text);

// Creates every folder of a path that does not exist yet. The path is split at '/' and '\'; a
// path that starts with one of them starts at the root, any other is taken from the current
// folder. A leading drive ("D:") names no folder on this platform and means the root. The
// current folder is left as it was. Returns 1 when the last folder exists afterwards, else 0
// (a null or empty path, or a piece that cannot be created or is a file).
int MakeDirPath(const char* path);

// True when |a| is the largest of |a|, |b|, |c|, |d| within 1e-9: |a| - |x| >= -1e-9 for each
// of x = b, c, d.
bool IsMaxAbsValue(double a, double b, double c, double d);

void SwapInt(int& a, int& b);

// The quadrant (1 to 4) of the mirror image of quadrant q. Mirror type 0 (about the X axis):
// 5 - q; type 1 (about the Y axis): 3 - q for q < 3, else 7 - q; type 2 (about the Z axis):
// 4 - q for odd q, else 6 - q; any other type: q. MirQuadNo(4, 2) == 2, MirQuadNo(3, 1) == 4.
int MirQuadNo(int q, int mirType);

// The point (or vector) mirrored by type: 1 negates x, 2 negates y, 3 negates both; z stays.
// Returns 1; any other type returns 0 and leaves out untouched. out may be point itself.
int MirPosPara(f3dPoint& out, const f3dPoint& point, int mirType);

// The point (or vector) turned a quarter turn about the Z axis by view type: types 1 and 2 give
// (y, -x, z), types 3 and 4 give (-y, x, z). Returns 1; any other type returns 0 and leaves out
// untouched. out may be point itself. CalQuadPoint(out, (1, 2, 3), 1) gives (2, -1, 3).
int CalQuadPoint(f3dPoint& out, const f3dPoint& point, int viewType);

// The default bolt diameter for an angle's leg width in mm: 16 below 63, 20 from 63 and below
// 140, 24 from 140.
int SelLsDByWingWide(double wingWide);

// Reads an angle size text as a number, one character, a number and one character: "100X10H"
// gives width 100, thickness 10 and returns 'H'. The letter is returned in upper case; 0 when
// the text has no character after the thickness ("100X10"). Each number read is stored; a number
// that cannot be read leaves its output as it was (a null text reads nothing).
char ParseGuiGeText(const char* text, double& wingWide, double& wingThick);

// The leg width and thickness of an angle size text ("90X7"): ParseGuiGeText on at most its
// first 99 characters.
char ParseJgGuiGe(const char* sizeText, double& wingWide, double& wingThick);
