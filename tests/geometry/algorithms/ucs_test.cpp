// Coordinate systems: validity, transformations, construction, inversion, projections and feet.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line2d.h"
#include "geometry/entities/line3d.h"

namespace {

// Checks the coordinate-system functions on systems whose results can be worked out by hand. Most
// tests build a system with MakeUcs or Turned, pass points or vectors through it in place, and
// compare the outcome with ExpectPoint, where a tolerance of 0 demands exact equality. Direction 0
// takes world coordinates into the system and direction 1 takes them back out, so calling both in
// turn must restore the input. Refusal cases also check that a return of 0 leaves the caller's
// data as it was.
void ExpectPoint(const f3dPoint& p, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// Stores the axes exactly as given, neither scaled nor checked, so the tests can also build
// stretched, skewed and left-handed systems.
UCS_STRU MakeUcs(f3dPoint x, f3dPoint y, f3dPoint z, f3dPoint origin)
{
    UCS_STRU ucs;
    ucs.axis_x = x;
    ucs.axis_y = y;
    ucs.axis_z = z;
    ucs.origin = origin;
    return ucs;
}

// The system at (10, 0, 0) turned a quarter about z.
UCS_STRU Turned()
{
    return MakeUcs({ 0, 1, 0 }, { -1, 0, 0 }, { 0, 0, 1 }, { 10, 0, 0 });
}

// Going in subtracts the origin and then measures along each axis: (1, 2, 3) - (10, 0, 0) = (-9,
// 2, 3), which gives 2 along x (0, 1, 0), 9 along y (-1, 0, 0) and 3 along z. Coming out rebuilds
// (10, 0, 0) + 2x + 9y + 3z = (1, 2, 3).
TEST(CoordTrans, IntoAndOutOfATurnedSystem)
{
    f3dPoint p(1, 2, 3);
    p.id = 42;
    ASSERT_EQ(coord_trans(p, Turned(), 0), 1);
    ExpectPoint(p, 2, 9, 3);
    EXPECT_EQ(p.id, 42) << "only the coordinates change";
    ASSERT_EQ(coord_trans(p, Turned(), 1), 1);
    ExpectPoint(p, 1, 2, 3);
}

// This is Turned() with each axis five times as long. Without scaling to unit length the first
// coordinate would be 10 instead of 2.
TEST(CoordTrans, AxesOfAnyLengthAreUsedAsUnitAxes)
{
    UCS_STRU ucs = MakeUcs({ 0, 5, 0 }, { -5, 0, 0 }, { 0, 0, 5 }, { 10, 0, 0 });
    f3dPoint p(1, 2, 3);
    ASSERT_EQ(coord_trans(p, ucs, 0), 1);
    ExpectPoint(p, 2, 9, 3);
}

// The second case leans by just 1e-6, so the perpendicularity check must be stricter than that.
// Both directions are tried on the same point, and the zero tolerance proves that a refused call
// writes nothing.
TEST(CoordTrans, NonOrthogonalSystemIsRefusedAndPointUnchanged)
{
    struct Case {
        const char* name;
        UCS_STRU ucs;
    } cases[] = {
        { "x and y 45 degrees apart", MakeUcs({ 1, 0, 0 }, { 1, 1, 0 }, { 0, 0, 1 }, { 0, 0, 0 }) },
        { "z leaning", MakeUcs({ 1, 0, 0 }, { 0, 1, 0 }, { 0, 1e-6, 1 }, { 0, 0, 0 }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f3dPoint p(1, 2, 3);
        EXPECT_EQ(coord_trans(p, c.ucs, 0), 0);
        EXPECT_EQ(coord_trans(p, c.ucs, 1), 0);
        ExpectPoint(p, 1, 2, 3, 0);
        f3dPoint v(1, 2, 3);
        EXPECT_EQ(vector_trans(v, c.ucs, 1), 0);
        ExpectPoint(v, 1, 2, 3, 0);
        EXPECT_EQ(is_ucs_valid(c.ucs), 0);
    }
}

// A direction has no position, so the origin (10, 0, 0) must not enter: x becomes 2 where the same
// numbers as a point also give 2, but y becomes -1 instead of 9.
TEST(VectorTrans, RotatesWithoutTheOrigin)
{
    f3dPoint v(1, 2, 3);
    ASSERT_EQ(vector_trans(v, Turned(), 0), 1);
    ExpectPoint(v, 2, -1, 3);
    ASSERT_EQ(vector_trans(v, Turned(), 1), 1);
    ExpectPoint(v, 1, 2, 3);
}

// The plane overloads must agree with the spatial ones, so the numbers repeat those of the turned
// system, here with axes of length 2. The skewed pair at the end is refused and leaves q exactly
// as it was.
TEST(CoordTrans, PlaneForms)
{
    UCS_2dSTRU ucs;
    ucs.axis_x.Set(0, 2);
    ucs.axis_y.Set(-2, 0);
    ucs.origin.Set(10, 0);
    f2dPoint p(1, 2);
    ASSERT_EQ(coord_trans(p, ucs, 0), 1);
    EXPECT_NEAR(p.x, 2, 1e-12);
    EXPECT_NEAR(p.y, 9, 1e-12);
    ASSERT_EQ(coord_trans(p, ucs, 1), 1);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    f2dPoint v(1, 2);
    ASSERT_EQ(vector_trans(v, ucs, 0), 1);
    EXPECT_NEAR(v.x, 2, 1e-12);
    EXPECT_NEAR(v.y, -1, 1e-12);

    UCS_2dSTRU skew;
    skew.axis_x.Set(1, 0);
    skew.axis_y.Set(1, 1);
    f2dPoint q(3, 4);
    EXPECT_EQ(coord_trans(q, skew, 0), 0);
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 4);
}

// Validity concerns perpendicular axes, and zero axes pass because their dot products are 0.
// Handedness needs its own call: in the left system x ^ y is (0, 0, 1) while z is (0, 0, -1), so
// the system is valid but not right-handed.
TEST(UcsValidity, ZeroAxesPassHandednessIsSeparate)
{
    EXPECT_EQ(is_ucs_valid(UCS_STRU()), 1);
    EXPECT_EQ(is_ucs_valid(UCS_2dSTRU()), 1);
    UCS_STRU world;
    LoadDefaultUCS(&world);
    EXPECT_EQ(is_right_hand_ucs_valid(world), 1);
    UCS_STRU left = MakeUcs({ 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, -1 }, { 0, 0, 0 });
    EXPECT_EQ(is_ucs_valid(left), 1);
    EXPECT_EQ(is_right_hand_ucs_valid(left), 0);
}

// The starting axes are neither unit nor perpendicular, which shows that the old axes have no
// influence. The origin survives, so a caller wanting the world system itself must set the origin
// too.
TEST(LoadDefaultUcs, SetsWorldAxesKeepsOrigin)
{
    UCS_STRU ucs = MakeUcs({ 3, 3, 3 }, { 1, 2, 3 }, { 0, 0, 0 }, { 7, 8, 9 });
    LoadDefaultUCS(&ucs);
    ExpectPoint(ucs.axis_x, 1, 0, 0, 0);
    ExpectPoint(ucs.axis_y, 0, 1, 0, 0);
    ExpectPoint(ucs.axis_z, 0, 0, 1, 0);
    ExpectPoint(ucs.origin, 7, 8, 9, 0);
}

TEST(ReverseUcs, GivesTheInverseSystem)
{
    // With world-parallel axes the inverse is a plain shift the other way, since the world origin
    // seen from (10, 0, 0) lies at (-10, 0, 0).
    UCS_STRU ucs = MakeUcs({ 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 10, 0, 0 });
    ReverseUCS(&ucs);
    ExpectPoint(ucs.origin, -10, 0, 0);
    ExpectPoint(ucs.axis_x, 1, 0, 0);

    // Transforming into a system and then out of its inverse's inverse round-trips a point.
    UCS_STRU turned = Turned();
    // The quarter turn makes the order of shift and rotation matter. The inverse of Turned() has
    // origin (0, 10, 0), not (-10, 0, 0), because the world origin has to be expressed along the
    // turned axes. The point goes (1, 2, 3) to (2, 9, 3) and back.
    UCS_STRU inverse = turned;
    ReverseUCS(&inverse);
    f3dPoint p(1, 2, 3);
    coord_trans(p, turned, 0); // world -> turned
    coord_trans(p, inverse, 0); // turned coordinates seen as world -> back through the inverse
    ExpectPoint(p, 1, 2, 3, 1e-12);

    // A system that cannot be inverted is replaced by the world system, and here the origin is
    // cleared as well, unlike in LoadDefaultUCS.
    UCS_STRU bad = MakeUcs({ 1, 0, 0 }, { 1, 1, 0 }, { 0, 0, 1 }, { 5, 5, 5 });
    ReverseUCS(&bad);
    ExpectPoint(bad.axis_y, 0, 1, 0, 0);
    ExpectPoint(bad.origin, 0, 0, 0, 0);
}

// The index names the axis to keep: 0 for x, 1 for y, 2 for z. The order of the cross products
// matters. Keeping z must take x from y ^ z = (1, 0, 0), since z ^ x from the leaning x would give
// y as (-0.5, 0.5, 0). Keeping x must take z from x ^ y, since the given z leans too.
TEST(NormalizeUcs, KeepsTheChosenAxis)
{
    struct Case {
        int keep;
        f3dPoint x, y, z;
    } cases[] = {
        // Each starts from a system that leans off the world; the kept axis rebuilds the others.
        { 1, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
        { 2, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
        { 0, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        UCS_STRU ucs = MakeUcs({ 1, 0.2, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 0, 0, 0 });
        if (c.keep == 0) {
            ucs = MakeUcs({ 1, 0, 0 }, { 0.3, 1, 0 }, { 0, 0.1, 1 }, { 0, 0, 0 });
        } else if (c.keep == 2) {
            ucs = MakeUcs({ 0.5, 0.5, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 0, 0, 0 });
        }
        NormalizeUcs(&ucs, c.keep);
        ExpectPoint(ucs.axis_x, c.x.x, c.x.y, c.x.z);
        ExpectPoint(ucs.axis_y, c.y.x, c.y.y, c.y.z);
        ExpectPoint(ucs.axis_z, c.z.x, c.z.y, c.z.z);
    }
    // In the plane the other axis is the kept one turned a quarter, with its length unchanged: x
    // (0, 2) gives y (-2, 0), and y (0, 3) gives x (3, 0).
    UCS_2dSTRU plane;
    plane.axis_x.Set(0, 2);
    NormalizeUcs(&plane, 0);
    EXPECT_EQ(plane.axis_y.x, -2);
    EXPECT_EQ(plane.axis_y.y, 0);
    plane.axis_y.Set(0, 3);
    NormalizeUcs(&plane, 1);
    EXPECT_EQ(plane.axis_x.x, 3);
    EXPECT_EQ(plane.axis_x.y, 0);
}

TEST(CalCSBy2Pt, BuildsARightHandedSystemOnTheChosenAxis)
{
    UCS_STRU ucs;
    ASSERT_EQ(CalCSBy2Pt(f3dPoint(0, 0, 0), ucs, f3dPoint(0, 0, 10), 2), 1);
    ExpectPoint(ucs.axis_z, 0, 0, 1);
    // Two points fix one axis, so the turn about it is a convention that this line pins down. The
    // expected y is the unit vector of (0, 0, 1) ^ (1, 1, 1) = (-1, 1, 0).
    ExpectPoint(ucs.axis_y, -std::sqrt(0.5), std::sqrt(0.5), 0);
    f3dPoint x = ucs.axis_y ^ ucs.axis_z;
    ExpectPoint(ucs.axis_x, x.x, x.y, x.z);

    ASSERT_EQ(CalCSBy2Pt(f3dPoint(5, 6, 7), ucs, f3dPoint(9, 6, 7), 0), 1);
    ExpectPoint(ucs.axis_x, 1, 0, 0);
    ExpectPoint(ucs.axis_y, 0, 1, 0);
    ExpectPoint(ucs.axis_z, 0, 0, 1);
    ExpectPoint(ucs.origin, 5, 6, 7, 0);

    ASSERT_EQ(CalCSBy2Pt(f3dPoint(0, 0, 0), ucs, f3dPoint(0, 3, 0), 1), 1);
    ExpectPoint(ucs.axis_y, 0, 1, 0);
    EXPECT_EQ(is_right_hand_ucs_valid(ucs), 1);
}

// Points 1e-10 apart give no usable direction. The system is prefilled so that a partial write,
// such as moving the origin before the check, would show.
TEST(CalCSBy2Pt, CoincidentPointsAreRefused)
{
    UCS_STRU ucs = MakeUcs({ 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 1, 1 });
    EXPECT_EQ(CalCSBy2Pt(f3dPoint(2, 2, 2), ucs, f3dPoint(2, 2, 2 + 1e-10), 0), 0);
    ExpectPoint(ucs.origin, 1, 1, 1, 0);
    ExpectPoint(ucs.axis_x, 1, 0, 0, 0);
}

// Aiming x at (0, 2, 0) is a quarter turn about z, which carries y to (-1, 0, 0) and leaves z
// alone. The aimed axis takes the target's length of 2, so the result is not a unit system.
TEST(RotateUcsAxis, AimsTheAxisAndTurnsTheOthers)
{
    UCS_STRU ucs;
    LoadDefaultUCS(&ucs);
    rotate_ucs_axis(ucs, f3dPoint(0, 2, 0), 0);
    ExpectPoint(ucs.axis_x, 0, 2, 0);
    ExpectPoint(ucs.axis_y, -1, 0, 0);
    ExpectPoint(ucs.axis_z, 0, 0, 1);

    // Already aimed: the axis takes the (unnormalised) target vector, the others stay.
    LoadDefaultUCS(&ucs);
    rotate_ucs_axis(ucs, f3dPoint(0, 0, 5), 2);
    ExpectPoint(ucs.axis_z, 0, 0, 5);
    ExpectPoint(ucs.axis_x, 1, 0, 0);
}

TEST(Projection, VectorAndPointOntoAPlane)
{
    // Projection removes the part along the normal, whatever the normal's length. A vector
    // parallel to the normal leaves nothing, and a zero normal also yields the zero vector.
    f3dPoint v(1, 2, 3);
    EXPECT_EQ(project_vector(v, f3dPoint(0, 0, 7)), 1);
    ExpectPoint(v, 1, 2, 0);
    f3dPoint w(1, 1, 0);
    project_vector(w, f3dPoint(1, 1, 0));
    ExpectPoint(w, 0, 0, 0);
    f3dPoint zeroed(4, 5, 6);
    project_vector(zeroed, f3dPoint(0, 0, 0));
    ExpectPoint(zeroed, 0, 0, 0, 0);

    // The plane is given by a point on it and a normal whose sign does not matter. With a zero
    // normal the offset from the plane's point vanishes, so the result is that point itself.
    f3dPoint p(1, 2, 3);
    EXPECT_EQ(project_point(p, f3dPoint(0, 0, 10), f3dPoint(0, 0, -1)), 1);
    ExpectPoint(p, 1, 2, 10);
    f3dPoint q(1, 2, 3);
    project_point(q, f3dPoint(7, 8, 9), f3dPoint(0, 0, 0));
    ExpectPoint(q, 7, 8, 9);
}

// The foot lies on the unbounded line through both ends: a pick at x = 15 lands at x = 15 although
// the segment stops at 10.
TEST(SnapPerp, FootOfThePerpendicular)
{
    struct Case {
        f3dPoint pick;
        f3dPoint foot;
        double dist;
    } cases[] = {
        { { 5, 3, 0 }, { 5, 0, 0 }, 3 }, { { 15, 3, 0 }, { 15, 0, 0 }, 3 }, // beyond the segment
        { { 5, 0, 4 }, { 5, 0, 0 }, 4 }, { { 5, 0, 0 }, { 5, 0, 0 }, 0 }, // on the line
        { { 0, 0, 0 }, { 0, 0, 0 }, 0 }, // the start itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pick.x << "," << c.pick.y << "," << c.pick.z);
        f3dPoint out;
        // Starting from -1, which no case expects, exposes a distance that was left unwritten.
        double dist = -1;
        EXPECT_EQ(SnapPerp(&out, f3dPoint(0, 0, 0), f3dPoint(10, 0, 0), c.pick, &dist), 1);
        ExpectPoint(out, c.foot.x, c.foot.y, c.foot.z, 1e-9);
        EXPECT_NEAR(dist, c.dist, 1e-9);
    }
    // A line without length gives the pick itself; NULL dist is allowed.
    f3dPoint out;
    EXPECT_EQ(SnapPerp(&out, f3dLine(f3dPoint(1, 1, 1), f3dPoint(1, 1, 1)), f3dPoint(4, 5, 6), nullptr), 1);
    ExpectPoint(out, 4, 5, 6, 0);

    f2dPoint foot;
    double dist = 0;
    EXPECT_EQ(SnapPerp(&foot, f2dLine(f2dPoint(0, 0), f2dPoint(0, 10)), f2dPoint(-2, 4), &dist), 1);
    EXPECT_NEAR(foot.x, 0, 1e-12);
    EXPECT_NEAR(foot.y, 4, 1e-12);
    EXPECT_NEAR(dist, 2, 1e-12);
}

} // namespace
