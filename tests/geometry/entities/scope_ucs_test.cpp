// Tests of the axis-aligned box and the coordinate-system records.
#include <cfloat>
#include <gtest/gtest.h>

#include "geometry/entities/scope.h"
#include "geometry/entities/ucs.h"

namespace {

// Builds a cube from two opposite corners, through the same VerifyVertex that grows a box in use.
SCOPE_STRU Box(double lo, double hi)
{
    SCOPE_STRU s;
    s.VerifyVertex(f3dPoint(lo, lo, lo));
    s.VerifyVertex(f3dPoint(hi, hi, hi));
    return s;
}

} // namespace

TEST(Scope, EmptyBox)
{
    SCOPE_STRU s;
    // The bounds start reversed, minimum at the largest double and maximum at the smallest, so the
    // first vertex replaces both.
    EXPECT_EQ(s.fMinX, DBL_MAX);
    EXPECT_EQ(s.fMaxZ, -DBL_MAX);
    // Subtracting the reversed bounds would give a huge negative number; an empty box reports 0
    // instead.
    EXPECT_EQ(s.wide(), 0);
    EXPECT_EQ(s.high(), 0);
    EXPECT_EQ(s.depth(), 0);
    // Starting from 1 shows that centre really writes the zeros.
    double x = 1, y = 1, z = 1;
    s.centre(&x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);
    EXPECT_FALSE(s.IsIntersWith(Box(-1, 1)));
    EXPECT_FALSE(Box(-1, 1).IsIntersWith(s));
}

TEST(Scope, FirstVertexSetsBothBounds)
{
    SCOPE_STRU s;
    s.VerifyVertex(f3dPoint(1, 2, 3));
    EXPECT_EQ(s.fMinX, 1);
    EXPECT_EQ(s.fMaxX, 1);
    EXPECT_EQ(s.fMinY, 2);
    EXPECT_EQ(s.fMaxY, 2);
    EXPECT_EQ(s.fMinZ, 3);
    EXPECT_EQ(s.fMaxZ, 3);
    EXPECT_EQ(s.wide(), 0);
    // The box grows to x -1..1, y 2..6 and z 3..4, hence the extents 2, 4 and 1 and the centre (0,
    // 4, 3.5).
    s.VerifyVertex(f3dPoint(-1, 6, 4));
    EXPECT_EQ(s.wide(), 2);
    EXPECT_EQ(s.high(), 4);
    EXPECT_EQ(s.depth(), 1);
    double x, y, z;
    s.centre(&x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(z, 3.5);
    // Clearing brings back the reversed bounds, so the box can be filled anew.
    s.ClearScope();
    EXPECT_EQ(s.fMinY, DBL_MAX);
    EXPECT_EQ(s.fMaxY, -DBL_MAX);
}

TEST(Scope, IntersectionIsStrict)
{
    // Boxes that share just a face value, such as 0..1 and 1..2, don't meet, while one lying
    // inside the other does.
    struct Case {
        double lo, hi;
        bool meets;
    } cases[]
        = { { 1, 2, false }, { 0.5, 2, true }, { -3, 0, false }, { 0.25, 0.75, true }, { 2, 3, false } };
    SCOPE_STRU unit = Box(0, 1);
    for (const Case& c : cases) {
        EXPECT_EQ(unit.IsIntersWith(Box(c.lo, c.hi)), c.meets) << c.lo << ".." << c.hi;
        EXPECT_EQ(Box(c.lo, c.hi).IsIntersWith(unit), c.meets);
    }
    // Overlap on two axes but only touching on the third is no intersection.
    SCOPE_STRU slab = Box(0, 1);
    // x and y still match the unit box exactly; z now runs 1..2 and touches it at 1.
    slab.fMinZ = 1;
    slab.fMaxZ = 2;
    EXPECT_FALSE(unit.IsIntersWith(slab));
}

TEST(Ucs, ConstructionIsAllZeroNotWorld)
{
    // The axes start as zero vectors, not unit ones, so they must be set before the record
    // describes a usable system.
    UCS_STRU u;
    for (const f3dPoint* p : { &u.axis_x, &u.axis_y, &u.axis_z, &u.origin }) {
        EXPECT_TRUE(p->x == 0 && p->y == 0 && p->z == 0);
        EXPECT_EQ(p->atom_type, 0);
        EXPECT_EQ(p->flag, 1);
    }
    UCS_2dSTRU u2;
    for (const f2dPoint* p : { &u2.axis_x, &u2.axis_y, &u2.origin })
        EXPECT_TRUE(p->x == 0 && p->y == 0);
    // Origin last.
    EXPECT_LT(reinterpret_cast<const char*>(&u.axis_z), reinterpret_cast<const char*>(&u.origin));
    // Four points and nothing more: the record has no header of its own and no padding.
    EXPECT_EQ(sizeof(UCS_STRU), 4 * sizeof(f3dPoint));
}

TEST(Ucs, CopyIsWhole)
{
    UCS_STRU u;
    u.axis_x.Set(1, 0, 0);
    u.origin.Set(10, 0, 0);
    u.origin.id = 8;
    UCS_STRU v;
    v = u;
    EXPECT_TRUE(v.axis_x == f3dPoint(1, 0, 0));
    EXPECT_TRUE(v.origin == f3dPoint(10, 0, 0));
    EXPECT_EQ(v.origin.id, 8);
}
