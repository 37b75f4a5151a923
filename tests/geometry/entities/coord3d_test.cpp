// Tests of the header-less space point f3dCoord: its size and its conversions to and from f3dPoint.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "geometry/entities/coord3d.h"

TEST(Coord3d, HoldsOnlyTheCoordinates)
{
    EXPECT_EQ(sizeof(f3dCoord), 3 * sizeof(double));
    f3dCoord c;
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.z, 0);
    c.Set(1, -2, 3);
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(c.y, -2);
    EXPECT_EQ(c.z, 3);
    c.Set();
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.z, 0);
}

// From a point only the coordinates come over, -0.0 included; a point made from the coordinates
// carries the header a new point has, never the one of the point they came from.
TEST(Coord3d, ConvertsBothWaysWithAFreshHeader)
{
    f3dPoint marked(4, -0.0, 6);
    marked.id = 0x2A;
    marked.feature = 3;
    marked.pen = PEN_STRU { 0xFF, 2, 1 };
    std::strcpy(marked.label, "mark");
    f3dCoord c = marked;
    EXPECT_EQ(c.x, 4);
    EXPECT_TRUE(std::signbit(c.y));
    EXPECT_EQ(c.z, 6);

    const f3dPoint back = c;
    const f3dPoint fresh(4, -0.0, 6);
    EXPECT_EQ(std::memcmp(&back, &fresh, sizeof(f3dPoint)), 0);
    EXPECT_EQ(back.id, 0);
    EXPECT_EQ(back.feature, 0);
    EXPECT_EQ(back.atom_type, ATOM_POINT);

    f3dPoint target(9, 9, 9);
    target = c;
    EXPECT_EQ(target, f3dPoint(4, 0, 6));
    c = f3dPoint(7, 8, 9);
    EXPECT_EQ(c.x, 7);
    EXPECT_EQ(c.y, 8);
    EXPECT_EQ(c.z, 9);
}

// Arithmetic mixed with f3dPoint gives what the same points as f3dPoint give; a scalar on either
// side scales (on the right it would otherwise become the point (k, 0, 0) of a dot product).
TEST(Coord3d, ComputesAsAnF3dPoint)
{
    const f3dCoord c(1, 2, 2);
    const f3dPoint p(0, 3, -1);
    EXPECT_EQ(c.mod(), 3);
    EXPECT_EQ(c * 2.5, f3dPoint(2.5, 5, 5));
    EXPECT_EQ(c * 2, f3dPoint(2, 4, 4));
    EXPECT_EQ(2.5 * c, f3dPoint(2.5, 5, 5));
    EXPECT_EQ(c * p, 4);
    EXPECT_EQ(p * c, 4);
    EXPECT_EQ(c + p, f3dPoint(1, 5, 1));
    EXPECT_EQ(p - c, f3dPoint(-1, 1, -3));
    EXPECT_EQ(-c, f3dPoint(-1, -2, -2));
    EXPECT_EQ(c ^ p, f3dPoint(-8, 1, 3));
    EXPECT_EQ(c / 2.0, f3dPoint(0.5, 1, 1));

    // Equality is f3dPoint's: every coordinate within 1e-9, from either side.
    EXPECT_TRUE(c == f3dPoint(1 + 1e-10, 2, 2));
    EXPECT_TRUE(f3dPoint(1 + 1e-10, 2, 2) == c);
    EXPECT_FALSE(c == f3dPoint(1 + 2e-9, 2, 2));
    EXPECT_TRUE(c != f3dPoint(1 + 2e-9, 2, 2));
    EXPECT_TRUE(f3dPoint(1 + 2e-9, 2, 2) != c);
}
