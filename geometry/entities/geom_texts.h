// The texts the geometry libraries throw, as plain character strings, for an invalid definition or a bad
// index.
#pragma once

// Every geometry failure is thrown as `const char*` (throw GEOM_TEXT_...); callers catch `const char*`.

// Division of a point or vector by a value whose magnitude is below 1e-9.
inline constexpr const char* GEOM_TEXT_DIVISOR_ZERO = "点坐标或矢量的除数为零!";
// A plane line whose two end points coincide (signed distance, polygon inside test).
inline constexpr const char* GEOM_TEXT_2DLINE_DEGENERATE = "直线端点重合,定义有误";
// A space line whose two end points coincide (perpendicular foot).
inline constexpr const char* GEOM_TEXT_3DLINE_DEGENERATE = "直线定义错误，首末点重合!";
// A list position outside 0 .. count - 1.
inline constexpr const char* GEOM_TEXT_INDEX_OUT_OF_RANGE = "索引号超界";
