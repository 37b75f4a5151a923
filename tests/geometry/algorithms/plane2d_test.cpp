// Plane pick tests and intersections with circles and arcs.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/algorithms/plane2d.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line2d.h"
#include "geometry/entities/rect.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Half the chord that y = 0 cuts from a circle of radius 2 centred at (0, 1): sqrt(2 * 2 - 1 * 1).
const double kR3 = std::sqrt(3.0);
// The x at which y = 0.5 or y = -0.5 meets the unit circle: sqrt(1 - 0.25).
const double kR075 = std::sqrt(0.75);
constexpr double kUntouched = 12345.0;

f2dLine L(double x1, double y1, double x2, double y2)
{
    return f2dLine(f2dPoint(x1, y1), f2dPoint(x2, y2));
}

// The radius is not passed; it follows from the distance between start and centre, so Arc(0, 0, 0,
// 0, ...) has radius zero. The angle is the sweep from the start, counter-clockwise when positive:
// a start of (1, 0) and kPi / 2 end at (0, 1).
f2dArc Arc(double sx, double sy, double cx, double cy, double angle)
{
    f2dArc a;
    a.startPt.Set(sx, sy);
    a.centre.Set(cx, cy);
    a.angle = angle;
    return a;
}

TEST(Snap2dPnt, BoundaryIsAHit)
{
    double dist = 0;
    EXPECT_EQ(Snap2dPnt(0, 0, 3, 4, 5, dist), 1);
    EXPECT_EQ(dist, 5);
    EXPECT_EQ(Snap2dPnt(f2dPoint(0, 0), f2dPoint(3, 4), 4.99, dist), 0);
    EXPECT_EQ(dist, 5) << "dist is written on a miss too";
}

// The distance counts only if the foot of the perpendicular falls on the segment, ends included.
// Then dist is written even when it exceeds the tolerance, as with 3 against 1. A foot beyond an
// end gives 0 and leaves dist alone, even for a point 0.5 off the line.
TEST(Snap2dLine, MeasuresOnlyWithinTheSegment)
{
    struct Case {
        const char* name;
        double px, py;
        int code;
        double dist; // kUntouched when not written
    } cases[] = {
        { "above the middle", 5, 3, 0, 3 },
        { "within tol", 5, 0.5, 1, 0.5 },
        { "foot exactly on the end", 10, 0.5, 1, 0.5 },
        { "foot exactly on the start", 0, -2, 0, 2 },
        { "foot 1e-6 beyond the end", 10 + 1e-6, 0.5, 0, kUntouched },
        { "before the start", -1, 0, 0, kUntouched },
        { "on the segment", 3, 0, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double dist = kUntouched;
        EXPECT_EQ(Snap2dLine(c.px, c.py, 0, 0, 10, 0, 1.0, dist), c.code);
        EXPECT_NEAR(dist, c.dist, 1e-12);
    }
    double dist = kUntouched;
    // The segment is too short to have a direction, so it is a miss although the point is about
    // 1.41 away and the tolerance is 100.
    EXPECT_EQ(Snap2dLine(f2dPoint(1, 1), L(2, 2, 2, 2 + 1e-10), 100, dist), 0);
    EXPECT_EQ(dist, kUntouched);
    // The distance equals the tolerance here, and that is a hit, as in Snap2dPnt.
    EXPECT_EQ(Snap2dLine(f2dPoint(1, 5), L(0, 0, 0, 10), 1, dist), 1);
    EXPECT_NEAR(dist, 1, 1e-12);
}

// The comparison is strict, unlike for points and segments: (3, 0) is 1 away from the outline of
// radius 2, and a tolerance of 1 misses it.
TEST(Snap2dCircle, BoundaryIsAMiss)
{
    f2dCircle c(2, 0, 0);
    double dist = 0;
    EXPECT_EQ(Snap2dCircle(f2dPoint(3, 0), c, 1, dist), 0);
    EXPECT_EQ(dist, 1);
    EXPECT_EQ(Snap2dCircle(f2dPoint(0, 2.5), c, 1, dist), 1);
    EXPECT_EQ(dist, 0.5);
    EXPECT_EQ(Snap2dCircle(f2dPoint(0, 0), c, 2.5, dist), 1) << "the centre is r away from the outline";
}

TEST(Snap2dRect, SidesInOrderDistOfTheLastWriter)
{
    f2dRect r;
    r.startPt.Set(0, 0);
    r.endPt.Set(10, 5);
    double dist = kUntouched;
    EXPECT_EQ(Snap2dRect(f2dPoint(5, 0.5), r, 1, dist), 1);
    EXPECT_NEAR(dist, 0.5, 1e-12);
    // The horizontal sides are 2.5 away and the vertical ones 5, so the value left in dist came
    // from a horizontal side.
    EXPECT_EQ(Snap2dRect(f2dPoint(5, 2.5), r, 1, dist), 0);
    EXPECT_NEAR(dist, 2.5, 1e-12) << "the fourth side wrote last";
    dist = kUntouched;
    // The foot of the perpendicular misses all four sides, so none of them writes dist. It was
    // reset just before so that the earlier 2.5 cannot hide this.
    EXPECT_EQ(Snap2dRect(f2dPoint(50, 50), r, 1, dist), 0);
    EXPECT_EQ(dist, kUntouched);
    // Corners given the other way round.
    r.startPt.Set(10, 5);
    r.endPt.Set(0, 0);
    EXPECT_EQ(Snap2dRect(f2dPoint(9.5, 3), r, 1, dist), 1);
    EXPECT_NEAR(dist, 0.5, 1e-12);
}

// Expected points are stated for misses too, with kUntouched standing for an output that is not
// written. A single meeting point is expected in both pairs.
struct CircleCase {
    const char* name;
    f2dLine l;
    f2dCircle c;
    int code;
    double x1, y1, x2, y2;
};

// Takes the function as a pointer so that the segment form and the infinite line form go through
// the same checks. The outputs are preset anew for each case, so a value from the case before
// cannot pass.
void RunCircleCases(
    int (*fn)(f2dLine, f2dCircle, double&, double&, double&, double&), const CircleCase* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const CircleCase& c = cases[i];
        SCOPED_TRACE(c.name);
        double x1 = kUntouched, y1 = kUntouched, x2 = kUntouched, y2 = kUntouched;
        EXPECT_EQ(fn(c.l, c.c, x1, y1, x2, y2), c.code);
        EXPECT_NEAR(x1, c.x1, 1e-9);
        EXPECT_NEAR(y1, c.y1, 1e-9);
        EXPECT_NEAR(x2, c.x2, 1e-9);
        EXPECT_NEAR(y2, c.y2, 1e-9);
    }
}

// When two points are found, the one further along the line's direction comes first. If just one
// lies on the segment, both outputs hold it. If neither does, the code is 0 but both crossings are
// still written, whereas a tangent point off the segment is not.
TEST(Int2dlc, SegmentAndCircle)
{
    const double U = kUntouched;
    const CircleCase cases[] = {
        { "two crossings", L(-2, 0, 2, 0), f2dCircle(2, 0, 1), 2, kR3, 0, -kR3, 0 },
        { "only the first inside", L(0, 0, 2, 0), f2dCircle(2, 0, 1), 1, kR3, 0, kR3, 0 },
        { "only the second inside", L(-2, 0, 0, 0), f2dCircle(2, 0, 1), 1, -kR3, 0, -kR3, 0 },
        { "tangent inside", L(-5, 2, 5, 2), f2dCircle(2, 0, 0), 1, 0, 2, 0, 2 },
        { "tangent within 1e-9", L(-5, 2 + 5e-10, 5, 2 + 5e-10), f2dCircle(2, 0, 0), 1, 0, 2, 0, 2 },
        { "tangent outside the segment", L(1, 2, 5, 2), f2dCircle(2, 0, 0), 0, U, U, U, U },
        { "miss", L(-5, 3, 5, 3), f2dCircle(2, 0, 0), 0, U, U, U, U },
        { "degenerate line", L(1, 1, 1, 1), f2dCircle(2, 0, 0), -1, U, U, U, U },
        { "zero radius", L(-5, 0, 5, 0), f2dCircle(1e-9, 0, 0), -1, U, U, U, U },
        { "both outside the segment", L(-1, 0, 1, 0), f2dCircle(2, 0, 1), 0, kR3, 0, -kR3, 0 },
    };
    RunCircleCases(Int2dlc, cases, std::size(cases));
}

// The same crossings outside the segment that give 0 in Int2dlc count here, because the line has
// no ends.
TEST(Int2dplc, InfiniteLineAndCircle)
{
    const double U = kUntouched;
    const CircleCase cases[] = {
        { "through the centre, direction first", L(0, 0, 1, 1), f2dCircle(2, 0, 0), 2, std::sqrt(2.0),
            std::sqrt(2.0), -std::sqrt(2.0), -std::sqrt(2.0) },
        { "crossings outside the segment", L(-1, 0, 1, 0), f2dCircle(2, 0, 1), 2, kR3, 0, -kR3, 0 },
        { "tangent far along", L(0, 2, 1, 2), f2dCircle(2, 10, 0), 1, 10, 2, 10, 2 },
        { "miss", L(0, 5, 1, 5), f2dCircle(2, 0, 0), 0, U, U, U, U },
    };
    RunCircleCases(Int2dplc, cases, std::size(cases));
}

TEST(Int2dplc, EndPointSnapsEachOutputByItsOwnParameter)
{
    // The line runs from (-3, 0) to (-2 + 1e-10, 0); the circle of radius 2 about the origin cuts
    // it at (2, 0), far along the line (first output, left as computed), and at (-2, 0), whose
    // parameter is 1 within 1e-9: the second output is the line's end point exactly.
    f2dLine l = L(-3, 0, -2 + 1e-10, 0);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The line is about 1 long, so (2, 0) has parameter 5 and (-2, 0) about 1 - 1e-10.
    ASSERT_EQ(Int2dplc(l, f2dCircle(2, 0, 0), x1, y1, x2, y2), 2);
    EXPECT_NEAR(x1, 2, 1e-12);
    EXPECT_NEAR(y1, 0, 1e-12);
    // Exact comparison is the point here: the calculated crossing would be -2, while the line's
    // end is -2 + 1e-10.
    EXPECT_EQ(x2, -2 + 1e-10);
    EXPECT_EQ(y2, 0);
}

// Points on the full circle are written even when the arc does not hold them, and the code counts
// those on the arc. For the three-quarter arc and y = -0.5, the crossing at 210 degrees is within
// the sweep and the one at 330 is not, so both outputs hold the former.
TEST(Int2dla, SegmentAndArc)
{
    const double U = kUntouched;
    struct Case {
        const char* name;
        f2dLine l;
        f2dArc a;
        int code;
        double x1, y1, x2, y2;
    } cases[] = {
        { "quarter arc, one of two", L(-2, 0.5, 2, 0.5), Arc(1, 0, 0, 0, kPi / 2), 1, kR075, 0.5, kR075,
            0.5 },
        { "half arc, both", L(-2, 0.5, 2, 0.5), Arc(1, 0, 0, 0, kPi), 2, kR075, 0.5, -kR075, 0.5 },
        { "quarter arc, none", L(-2, -0.5, 2, -0.5), Arc(1, 0, 0, 0, kPi / 2), 0, kR075, -0.5, -kR075, -0.5 },
        { "three-quarter arc, second only", L(-2, -0.5, 2, -0.5), Arc(1, 0, 0, 0, 1.5 * kPi), 1, -kR075, -0.5,
            -kR075, -0.5 },
        { "tangent on the arc", L(-2, 1, 2, 1), Arc(1, 0, 0, 0, kPi), 1, 0, 1, 0, 1 },
        { "tangent off the arc", L(-2, -1, 2, -1), Arc(1, 0, 0, 0, kPi), 0, 0, -1, 0, -1 },
        { "circle missed", L(-2, 3, 2, 3), Arc(1, 0, 0, 0, kPi), 0, U, U, U, U },
        { "zero radius", L(-2, 3, 2, 3), Arc(0, 0, 0, 0, kPi), -1, U, U, U, U },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double x1 = U, y1 = U, x2 = U, y2 = U;
        EXPECT_EQ(Int2dla(c.l, c.a, x1, y1, x2, y2), c.code);
        EXPECT_NEAR(x1, c.x1, 1e-9);
        EXPECT_NEAR(y1, c.y1, 1e-9);
        EXPECT_NEAR(x2, c.x2, 1e-9);
        EXPECT_NEAR(y2, c.y2, 1e-9);
    }
}

TEST(Int2dla, ResultsNearTheArcEndsBecomeTheEndsExactly)
{
    // Quarter arc from (1, 0) to (0, 1). A vertical segment at x = 1e-9 crosses the circle
    // 1e-9 (in x) from the end point, which is reported exactly.
    f2dArc a = Arc(1, 0, 0, 0, kPi / 2);
    // Taken from the arc rather than written as (0, 1), since the end is calculated from a rounded
    // angle and the comparisons below are exact.
    f2dPoint end = a.endPt();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(Int2dla(L(1e-9, -2, 1e-9, 2), a, x1, y1, x2, y2), 1);
    EXPECT_EQ(x1, end.x);
    EXPECT_EQ(y1, end.y);
    EXPECT_EQ(x2, end.x);
    EXPECT_EQ(y2, end.y);
    // The horizontal through the start point meets the circle at (1, 0): the start exactly.
    ASSERT_GE(Int2dla(L(-2, 1e-12, 2, 1e-12), a, x1, y1, x2, y2), 1);
    // The line meets the circle at y = 1e-12; an exact 0 shows that the start point replaced the
    // calculated one.
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y1, 0);
}

// Start and end coincide in both arcs, so the end points cannot tell them apart and the sweep has
// to decide.
TEST(Int2dla, ArcWhoseEndsCoincide)
{
    // A full turn holds the whole circle; a zero sweep only its start point.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_EQ(Int2dla(L(-2, 0.5, 2, 0.5), Arc(1, 0, 0, 0, 2 * kPi), x1, y1, x2, y2), 2);
    EXPECT_EQ(Int2dla(L(-2, 0.5, 2, 0.5), Arc(1, 0, 0, 0, 0), x1, y1, x2, y2), 0);
    // This line touches the circle at (1, 0), the one point that the zero sweep holds.
    EXPECT_EQ(Int2dla(L(1, -2, 1, 2), Arc(1, 0, 0, 0, 0), x1, y1, x2, y2), 1);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y1, 0);
}

} // namespace
