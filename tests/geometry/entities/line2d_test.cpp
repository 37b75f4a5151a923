// Tests of the plane line: construction, direction, signed distance and segment intersection.
#include <cmath>
#include <gtest/gtest.h>

#include "geometry/entities/geom_texts.h"
#include "geometry/entities/line2d.h"
#include "thrown_text.h"

namespace {

// Checks plane lines built from four plain numbers against angles, distances and intersection
// codes worked out by hand. The intersection tests fix both the code and the outputs: a crossing
// point is written even when it lies outside a segment, while parallel or zero-length input leaves
// the outputs alone. Distances to a line without length throw a text, but its angle is reported as
// -1.
f2dLine Line(double x1, double y1, double x2, double y2)
{
    return f2dLine(f2dPoint(x1, y1), f2dPoint(x2, y2));
}

} // namespace

TEST(Line2d, Constructors)
{
    f2dLine zero;
    EXPECT_EQ(zero.atom_type, 1);
    EXPECT_EQ(zero.flag, 0);
    EXPECT_EQ(zero.pen.width, 0);
    EXPECT_EQ(zero.startPt.flag, 0);
    EXPECT_EQ(zero.endPt.pen.width, 0);
    EXPECT_EQ(zero.endPt.x, 0);

    f2dPoint a(1, 2);
    a.id = 11;
    f2dLine two(a, f2dPoint(3, 4));
    EXPECT_EQ(two.atom_type, 100);
    // The end points are taken over whole, with their id, and not just as coordinates.
    EXPECT_EQ(two.startPt.id, 11);
    EXPECT_EQ(two.pen.width, 1);

    f2dRay ray;
    EXPECT_EQ(ray.atom_type, 2);
    EXPECT_EQ(ray.vec.x, 0);
}

TEST(Line2d, Length)
{
    EXPECT_DOUBLE_EQ(Line(1, 1, 4, 5).Length(), 5);
}

TEST(Line2d, GetRadAng)
{
    struct Case {
        // Angles run counter-clockwise from +x, so straight down is 3π/2 and not -π/2. A length of
        // 1e-10 is too short to have a direction and gives -1, which no real angle can equal.
        double x2, y2, angle;
    } cases[] = {
        { 1, 0, 0 },
        { 0, 1, 1.5707963267948966 },
        { -1, 0, 3.141592653589793 },
        { 0, -1, 4.71238898038469 },
        { 1, -1, 5.497787143782138 },
        { 1e-10, 0, -1.0 },
        { 0, 0, -1.0 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Line(0, 0, c.x2, c.y2).GetRadAng(), c.angle, 1e-12) << c.x2 << "," << c.y2;
    // A direction a hair below the x axis stays inside [0, 2π).
    for (double dy : { -1e-300, -1e-20 }) {
        double a = Line(0, 0, 1, dy).GetRadAng();
        EXPECT_GE(a, 0);
        // Adding 2π to an angle of -1e-20 rounds to 2π itself, which is outside the half-open
        // range, so such a direction needs separate handling.
        EXPECT_LT(a, 6.283185307179586) << dy;
    }
}

TEST(Line2d, DistToPtIsSignedLeftPositive)
{
    // Left and right follow the direction from start to end, so swapping the ends in the next line
    // flips the sign for the same point.
    EXPECT_NEAR(Line(0, 0, 10, 0).DistToPt(5, 3), 3, 1e-12);
    EXPECT_NEAR(Line(10, 0, 0, 0).DistToPt(5, 3), -3, 1e-12);
    EXPECT_NEAR(Line(0, 0, 10, 10).DistToPt(0, 10), std::sqrt(50.0), 1e-12);
    // The distance is to the endless line: (20, 0) is 10 past the end and still gives 0.
    EXPECT_NEAR(Line(0, 0, 10, 0).DistToPt(20, 0), 0, 1e-12);
}

TEST(Line2d, DistToPtOfDegenerateLineThrows)
{
    EXPECT_EQ(ThrownText([] { (void)Line(1, 1, 1, 1).DistToPt(5, 3); }), "直线端点重合,定义有误");
    // Ends 5e-10 apart already count as coincident.
    EXPECT_EQ(ThrownText([] { (void)Line(1, 1, 1 + 5e-10, 1).DistToPt(5, 3); }), GEOM_TEXT_2DLINE_DEGENERATE);
}

TEST(Line2d, IntWith2dLine)
{
    struct Case {
        f2dLine other;
        int code;
        double x, y;
    } cases[] = {
        { Line(5, -5, 5, 5), 1, 5, 0 },
        { Line(10, -5, 10, 5), 2, 10, 0 },
        { Line(20, -5, 20, 5), -2, 20, 0 },
        { Line(0, 5, 0, -5), 2, 0, 0 },
        { Line(3, 0, 3, 7), 2, 3, 0 }, // the other's start touches this line
        { Line(3, 7, 3, 0), 2, 3, 0 }, // the other's end touches this line
        { Line(5, 1, 5, 9), -2, 5, 0 }, // outside the other segment
        { Line(-5, -5, -5, 5), -2, -5, 0 },
    };
    f2dLine base = Line(0, 0, 10, 0);
    for (const Case& c : cases) {
        // Start values that no case expects, so an output left unwritten would show.
        double x = 99, y = 99;
        EXPECT_EQ(base.IntWith2dLine(c.other, x, y), c.code) << c.other.startPt.x << "," << c.other.startPt.y;
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
}

TEST(Line2d, IntWith2dLineEndPointIsExact)
{
    // The end point is handed back as stored, not as the rounded crossing of the lines.
    f2dLine a = Line(0.1, 0.7, 10.3, 3.3);
    f2dLine b = Line(10.3, 3.3, -4.9, 12.1);
    double x = 0, y = 0;
    EXPECT_EQ(a.IntWith2dLine(b, x, y), 2);
    // Compared without tolerance: a point computed along the line, as 0.1 plus a fraction of 10.2,
    // could differ in the last bit.
    EXPECT_EQ(x, 10.3);
    EXPECT_EQ(y, 3.3);
}

TEST(Line2d, IntWith2dLineParallelAndDegenerateLeaveOutputs)
{
    struct Case {
        f2dLine a, b;
        int code;
    } cases[] = {
        { Line(0, 0, 10, 0), Line(0, 1, 10, 1), 0 },
        { Line(0, 0, 10, 0), Line(2, 0, 30, 0), 0 },
        { Line(0, 0, 0, 0), Line(0, 1, 10, 1), -1 },
        { Line(0, 0, 10, 0), Line(5, 5, 5, 5), -1 },
    };
    for (const Case& c : cases) {
        double x = 99, y = 98;
        EXPECT_EQ(c.a.IntWith2dLine(c.b, x, y), c.code);
        EXPECT_EQ(x, 99);
        EXPECT_EQ(y, 98);
    }
}

TEST(Line2d, IntWith2dLineVerticalUsesYParameter)
{
    double x = 0, y = 0;
    // The line has no extent in x, so a position along it can only be measured in y: 4 of 10 is
    // inside, and 14 of 10 below is past the end.
    EXPECT_EQ(Line(0, 0, 0, 10).IntWith2dLine(Line(-5, 4, 5, 4), x, y), 1);
    EXPECT_NEAR(y, 4, 1e-12);
    EXPECT_EQ(Line(0, 0, 0, 10).IntWith2dLine(Line(-5, 14, 5, 14), x, y), -2);
}
