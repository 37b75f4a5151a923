// Tangents from a point to circles and arcs, and common tangents of two circles.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/algorithms/plane2d.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line2d.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Height of the tangent points from (2, 0) to the unit circle: they lie at x = 1 / 2, so y is
// sqrt(1 - 0.25) up or down.
const double kR075 = std::sqrt(0.75);
constexpr double kUntouched = 12345.0;

// The start point and centre fix the radius, and the angle is the counter-clockwise sweep from the
// start.
f2dArc Arc(double sx, double sy, double cx, double cy, double angle)
{
    f2dArc a;
    a.startPt.Set(sx, sy);
    a.centre.Set(cx, cy);
    a.angle = angle;
    return a;
}

// The hint is judged by its side of the line through the centre and the point; left is meant
// looking from the centre towards the point. For the shifted circle the distance is 10, so the
// touch point lies 5 * 5 / 10 = 2.5 from the centre towards the point, at x = 5.5, and the hint
// below selects the lower one. Without a tangent the output stays untouched.
TEST(Tang2dpc, HintChoosesTheSide)
{
    struct Case {
        const char* name;
        f2dPoint p;
        f2dCircle c;
        f2dPoint hint;
        int code;
        double x, y;
    } cases[] = {
        { "hint above", { 2, 0 }, f2dCircle(1, 0, 0), { 0, 5 }, 1, 0.5, kR075 },
        { "hint below", { 2, 0 }, f2dCircle(1, 0, 0), { 0, -5 }, 1, 0.5, -kR075 },
        { "hint on the line counts as left", { 2, 0 }, f2dCircle(1, 0, 0), { 7, 0 }, 1, 0.5, kR075 },
        { "shifted circle", { 13, 5 }, f2dCircle(5, 3, 5), { 0, 0 }, 1, 5.5, 5 - 5 * kR075 },
        { "point on the circle", { 1, 0 }, f2dCircle(1, 0, 0), { 0, 5 }, 0, kUntouched, kUntouched },
        { "point inside", { 0.2, 0 }, f2dCircle(1, 0, 0), { 0, 5 }, 0, kUntouched, kUntouched },
        { "zero radius", { 2, 0 }, f2dCircle(1e-9, 0, 0), { 0, 5 }, -1, kUntouched, kUntouched },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f2dPoint t(kUntouched, kUntouched);
        EXPECT_EQ(Tang2dpc(c.p, c.c, c.hint, t), c.code);
        EXPECT_NEAR(t.x, c.x, 1e-12);
        EXPECT_NEAR(t.y, c.y, 1e-12);
    }
}

TEST(Tang2dpa, OnlyTangentPointsOnTheArc)
{
    f2dArc upper = Arc(1, 0, 0, 0, kPi);
    f2dPoint t;
    EXPECT_EQ(Tang2dpa(f2dPoint(2, 0), upper, f2dPoint(0, 5), t), 1);
    EXPECT_NEAR(t.x, 0.5, 1e-12);
    EXPECT_NEAR(t.y, kR075, 1e-12);

    // Clears the result of the call before, so that the value checked next must come from this
    // call.
    t.Set(kUntouched, kUntouched);
    // The hint alone picks the tangent; the arc is tested afterwards. The lower point is off the
    // upper half, which gives 0, and the other tangent is not tried instead.
    EXPECT_EQ(Tang2dpa(f2dPoint(2, 0), upper, f2dPoint(0, -5), t), 0);
    EXPECT_NEAR(t.y, -kR075, 1e-12) << "the tangent point on the full circle is written all the same";

    EXPECT_EQ(Tang2dpa(f2dPoint(0.5, 0), upper, f2dPoint(0, 5), t), 0) << "point inside";

    // The tangent from (1, 1) to the quarter arc (1, 0) -> (0, 1) touches at the end (0, 1).
    f2dArc quarter = Arc(1, 0, 0, 0, kPi / 2);
    f2dPoint end = quarter.endPt();
    EXPECT_EQ(Tang2dpa(f2dPoint(1, 1), quarter, f2dPoint(-5, 5), t), 1);
    // Exact equality holds because a touch point close to an arc end is replaced by that end.
    EXPECT_EQ(t.x, end.x);
    EXPECT_EQ(t.y, end.y);
}

// Hints on the same side of the centre line ask for an outer tangent, hints on opposite sides for
// a crossing one. A crossing tangent needs centres further apart than the sum of the radii, so
// radii 1 and 1 at distance 1.5 have none. An outer one needs more than their difference, so radii
// 3 and 1 at distance 1 have none.
TEST(TangLine2dcc, OuterAndCrossingTangents)
{
    struct Case {
        const char* name;
        f2dCircle c1;
        f2dPoint h1;
        f2dCircle c2;
        f2dPoint h2;
        int code;
        // The first pair is the touch point on c1 and the second the one on c2. For the crossing
        // tangent of unit circles 4 apart, the cosine is (1 + 1) / 4 = 0.5, which gives x = 0.5
        // and 4 - 0.5 = 3.5.
        double x1, y1, x2, y2;
    } cases[] = {
        { "outer above", f2dCircle(1, 0, 0), { 0, 5 }, f2dCircle(1, 4, 0), { 4, 5 }, 1, 0, 1, 4, 1 },
        { "outer below", f2dCircle(1, 0, 0), { 0, -5 }, f2dCircle(1, 4, 0), { 4, -5 }, 1, 0, -1, 4, -1 },
        { "crossing, hint1 above", f2dCircle(1, 0, 0), { 0, 5 }, f2dCircle(1, 4, 0), { 4, -5 }, 1, 0.5, kR075,
            3.5, -kR075 },
        { "crossing, hint1 below", f2dCircle(1, 0, 0), { 0, -5 }, f2dCircle(1, 4, 0), { 4, 5 }, 1, 0.5,
            -kR075, 3.5, kR075 },
        // Radii 2 and 1, 4 apart: the outer tangent touches at angle acos(1 / 4) off the centre line.
        { "outer, bigger first", f2dCircle(2, 0, 0), { 0, 5 }, f2dCircle(1, 4, 0), { 4, 5 }, 1, 0.5,
            std::sqrt(3.75), 4.25, std::sqrt(3.75) / 2 },
        { "outer, bigger second", f2dCircle(1, 0, 0), { 0, 5 }, f2dCircle(2, 4, 0), { 4, 5 }, 1, -0.25,
            std::sqrt(3.75) / 2, 3.5, std::sqrt(3.75) },
        { "overlapping, opposite hints", f2dCircle(1, 0, 0), { 0, 5 }, f2dCircle(1, 1.5, 0), { 1, -5 }, 0,
            kUntouched, kUntouched, kUntouched, kUntouched },
        { "overlapping, outer still found", f2dCircle(1, 0, 0), { 0, 5 }, f2dCircle(1, 1.5, 0), { 1, 5 }, 1,
            0, 1, 1.5, 1 },
        { "one inside the other", f2dCircle(3, 0, 0), { 0, 5 }, f2dCircle(1, 1, 0), { 1, 5 }, 0, kUntouched,
            kUntouched, kUntouched, kUntouched },
        { "same circle twice", f2dCircle(1, 0, 0), { 0, 5 }, f2dCircle(1, 0, 0), { 1, 5 }, 0, kUntouched,
            kUntouched, kUntouched, kUntouched },
        { "zero radius", f2dCircle(0, 0, 0), { 0, 5 }, f2dCircle(1, 4, 0), { 1, 5 }, -1, kUntouched,
            kUntouched, kUntouched, kUntouched },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f2dLine t;
        t.startPt.Set(kUntouched, kUntouched);
        t.endPt.Set(kUntouched, kUntouched);
        EXPECT_EQ(TangLine2dcc(c.c1, c.h1, c.c2, c.h2, t), c.code);
        EXPECT_NEAR(t.startPt.x, c.x1, 1e-12);
        EXPECT_NEAR(t.startPt.y, c.y1, 1e-12);
        EXPECT_NEAR(t.endPt.x, c.x2, 1e-12);
        EXPECT_NEAR(t.endPt.y, c.y2, 1e-12);
    }
}

TEST(TangLine2dcc, TangentTouchesBothCircles)
{
    // Any tangent found is perpendicular to both radii at its ends.
    const f2dCircle c1(1.5, -2, 3), c2(0.7, 5, -1);
    // The centre line passes x = 0 at about y = 1.86, so 10 and -10 lie on opposite sides of it.
    // The first two pairs give the outer tangents, the last two the crossing ones.
    const f2dPoint hints[][2] = { { { 0, 10 }, { 0, 10 } }, { { 0, -10 }, { 0, -10 } },
        { { 0, 10 }, { 0, -10 } }, { { 0, -10 }, { 0, 10 } } };
    for (const auto& h : hints) {
        f2dLine t;
        ASSERT_EQ(TangLine2dcc(c1, h[0], c2, h[1], t), 1);
        double dx = t.endPt.x - t.startPt.x, dy = t.endPt.y - t.startPt.y;
        // A dot product of zero means that the tangent is perpendicular to the radius at that end.
        EXPECT_NEAR(dx * (t.startPt.x - c1.centre.x) + dy * (t.startPt.y - c1.centre.y), 0, 1e-9);
        EXPECT_NEAR(dx * (t.endPt.x - c2.centre.x) + dy * (t.endPt.y - c2.centre.y), 0, 1e-9);
        // Perpendicularity alone would also hold for a point elsewhere along the radius, even the
        // centre, so the distance to the centre is checked as well.
        EXPECT_NEAR(std::hypot(t.startPt.x - c1.centre.x, t.startPt.y - c1.centre.y), 1.5, 1e-12);
        EXPECT_NEAR(std::hypot(t.endPt.x - c2.centre.x, t.endPt.y - c2.centre.y), 0.7, 1e-12);
    }
}

} // namespace
