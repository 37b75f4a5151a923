// Plane lines, segments and rays: result codes, exact end points, direction angles, distances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "geometry/algorithms/intersect.h"
#include "geometry/entities/line2d.h"

namespace {

f2dLine L(double x1, double y1, double x2, double y2)
{
    return f2dLine(f2dPoint(x1, y1), f2dPoint(x2, y2));
}

// The direction is stored as given, not scaled to length 1, so a ray parameter counts multiples of
// that vector. R(10, -3, 0, 7) reaches y = 0 at 3 / 7.
f2dRay R(double x, double y, double dx, double dy)
{
    f2dRay r;
    r.basePt.Set(x, y);
    r.vec.Set(dx, dy);
    return r;
}

// A NAN in x alone marks a case whose outputs must not be written; CheckOutputs does not look at y
// for that.
struct LineCase {
    const char* name;
    f2dLine a, b;
    int code;
    double x, y; // expected output; NAN when the outputs must stay untouched
};

// Both outputs are preset to this before a call. It lies far from the coordinates expected in
// these cases, so finding it afterwards shows that nothing was written.
constexpr double kUntouched = 12345.0;

// The NAN test has to come first, since NAN compares unequal to everything and would fail either
// comparison below. Exact equality is asked for where an end point is handed back, a tolerance
// where the point is calculated.
void CheckOutputs(const LineCase& c, double x, double y, bool exact)
{
    if (std::isnan(c.x)) {
        EXPECT_EQ(x, kUntouched);
        EXPECT_EQ(y, kUntouched);
    } else if (exact) {
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    } else {
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
    }
}

// The codes: 1 for a crossing inside both segments, 2 for one at an end of either, -2 for a
// crossing of the lines outside a segment, 0 for parallel or collinear lines, -1 for a segment
// without length. With -2 the point is still written: the crossing at x = 20 lies at parameter 2
// of a first segment 10 long.
TEST(Int2dll, SegmentCodesAndExactEnds)
{
    const LineCase cases[] = {
        { "crossing inside", L(0, 0, 10, 0), L(5, -5, 5, 5), 1, 5, 0 },
        { "at the first's end", L(0, 0, 10, 0), L(10, -5, 10, 5), 2, 10, 0 },
        { "beyond the first", L(0, 0, 10, 0), L(20, -5, 20, 5), -2, 20, 0 },
        { "parallel", L(0, 0, 10, 0), L(0, 1, 10, 1), 0, NAN, NAN },
        { "collinear", L(0, 0, 10, 0), L(2, 0, 30, 0), 0, NAN, NAN },
        { "first degenerate", L(1, 1, 1, 1 + 1e-10), L(0, 0, 5, 5), -1, NAN, NAN },
        { "second degenerate", L(0, 0, 5, 5), L(3, 3, 3, 3), -1, NAN, NAN },
        { "T-junction at b.start", L(0, 0, 10, 0), L(4, 0, 4, 8), 2, 4, 0 },
        { "shared end, first wins", L(0, 0, 3, 3), L(6, 0, 3, 3), 2, 3, 3 },
        { "first start", L(2, 0, 2, 9), L(-1, 0, 5, 0), 2, 2, 0 },
        { "second end", L(0, 0, 10, 0), L(7, 5, 7, 0), 2, 7, 0 },
        { "vertical first uses y", L(0, 0, 0, 10), L(-5, 12, 5, 12), -2, 0, 12 },
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        double x = kUntouched, y = kUntouched;
        EXPECT_EQ(Int2dll(c.a, c.b, x, y), c.code);
        // Code 2 promises a copy of an end point, so only those cases are compared without
        // tolerance.
        CheckOutputs(c, x, y, c.code == 2);
    }
}

TEST(Int2dll, EndPointReturnedExactlyDespiteRounding)
{
    // Both segments end at (1/3, 1/3) as computed by division; the meeting point found by the
    // line equations is off by rounding, the reported one is the first segment's end exactly.
    f2dPoint end(1.0 / 3.0, 1.0 / 3.0);
    f2dLine a(f2dPoint(0, 0), end);
    f2dLine b(f2dPoint(0.7, -0.1), end);
    double x = 0, y = 0;
    ASSERT_EQ(Int2dll(a, b, x, y), 2);
    // Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(&x, &end.x, sizeof x), 0);
    EXPECT_EQ(std::memcmp(&y, &end.y, sizeof y), 0);
}

TEST(Int2dll, ParameterWindowAtTheEnd)
{
    // The second segment crosses y = 0 at x = 10.000000005 (t = 1.0000000005 on the first): inside
    // and snapped to the first's end. At 10.00000002 (t = 1.000000002) it is outside.
    double x = 0, y = 0;
    EXPECT_EQ(Int2dll(L(0, 0, 10, 0), L(10.000000005, -1, 10.000000005, 1), x, y), 2);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(Int2dll(L(0, 0, 10, 0), L(10.00000002, -1, 10.00000002, 1), x, y), -2);
    // Outside the window the point is left as calculated and not pulled to the end at x = 10.
    EXPECT_NEAR(x, 10.00000002, 1e-12);
}

// Both pairs differ in slope by the same 1e-10, but the cross product of the directions grows with
// their lengths: 1 * 1e-10 counts as parallel, 1e6 * 1e-4 = 100 does not.
TEST(Int2dpl, ParallelTestIsAbsolute)
{
    double x = kUntouched, y = kUntouched;
    EXPECT_EQ(Int2dpl(L(0, 0, 1, 0), L(0, 1, 1, 1 + 1e-10), x, y), 0);
    EXPECT_EQ(x, kUntouched);
    EXPECT_EQ(Int2dpl(L(0, 0, 1e6, 0), L(0, 1, 1e6, 1 + 1e-4), x, y), 1);
    // The second line falls from y = 1 with slope 1e-10, so it meets y = 0 at -1 / 1e-10. Storing
    // 1 + 1e-4 rounds in about the 16th digit, which moves that x by up to about 0.01, hence the
    // wide tolerance.
    EXPECT_NEAR(x, -1e10, 1);
    EXPECT_NEAR(y, 0, 1e-6);
    // Infinite lines: a crossing far outside both segments is still 1.
    EXPECT_EQ(Int2dpl(L(0, 0, 1, 0), L(50, 3, 50, 4), x, y), 1);
    EXPECT_NEAR(x, 50, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
}

// A ray is bounded at its base only, with a band of 1e-9 on the parameter. With direction (0, 1),
// a base at y = 5e-10 puts the crossing at -5e-10, which counts as the base point; a base at 2e-9
// puts it at -2e-9, which is outside.
TEST(Int2dlr, RayHasNoUpperBound)
{
    struct Case {
        const char* name;
        f2dLine a;
        f2dRay r;
        int code;
        double x, y;
    } cases[] = {
        { "ahead of the base", L(0, 0, 10, 0), R(5, -100, 0, 3), 1, 5, 0 },
        { "5e-10 behind the base", L(0, 0, 10, 0), R(5, 5e-10, 0, 1), 2, 5, 5e-10 },
        { "2e-9 behind the base", L(0, 0, 10, 0), R(5, 2e-9, 0, 1), -2, 5, 0 },
        { "at the segment end", L(0, 0, 10, 0), R(10, -3, 0, 7), 2, 10, 0 },
        { "outside the segment", L(0, 0, 10, 0), R(11, -3, 0, 7), -2, 11, 0 },
        { "parallel", L(0, 0, 10, 0), R(0, 1, 1, 0), 0, NAN, NAN },
        { "zero direction", L(0, 0, 10, 0), R(0, 1, 0, 0), -1, NAN, NAN },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double x = kUntouched, y = kUntouched;
        EXPECT_EQ(Int2dlr(c.a, c.r, x, y), c.code);
        if (std::isnan(c.x)) {
            EXPECT_EQ(x, kUntouched);
        } else {
            EXPECT_NEAR(x, c.x, 1e-12);
            EXPECT_NEAR(y, c.y, 1e-12);
        }
    }
    double x = 0, y = 0;
    ASSERT_EQ(Int2dlr(L(0, 0, 10, 0), R(5, 5e-10, 0, 1), x, y), 2);
    EXPECT_EQ(y, 5e-10) << "the base point exactly";
}

// Angles run counter-clockwise from the x axis, from 0 up to a full turn and never negative, so
// -1.0 is free to report a direction too short to measure.
TEST(Cal2dLineAng, DirectionInFullTurn)
{
    struct Case {
        double x2, y2, expected;
    } cases[] = {
        { 1, 0, 0 },
        { 0, 1, 1.5707963267948966 },
        { -1, 0, 3.141592653589793 },
        { 0, -1, 4.71238898038469 },
        { 1, -1, 5.497787143782138 },
        { 1e-10, 0, -1.0 },
        { 0, 0, -1.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x2 << "," << c.y2);
        EXPECT_NEAR(Cal2dLineAng(0, 0, c.x2, c.y2), c.expected, 1e-14);
    }
    EXPECT_NEAR(Cal2dLineAng(L(1, 1, 1, 0)), 4.71238898038469, 1e-14);
    EXPECT_NEAR(Cal2dLineAng(f2dPoint(1, 1), f2dPoint(0, 1)), 3.141592653589793, 1e-14);
}

TEST(DistOf2dPtLine, SignedLeftPositive)
{
    EXPECT_NEAR(DistOf2dPtLine(f2dPoint(0, 1), f2dPoint(0, 0), f2dPoint(1, 0)), 1, 1e-15);
    EXPECT_NEAR(DistOf2dPtLine(f2dPoint(0, -1), f2dPoint(0, 0), f2dPoint(1, 0)), -1, 1e-15);
    // The line runs from x = 10 back to 0, so its left side is below it and a point at y = 3 gets
    // -3. The z of 9 has no part in the result.
    EXPECT_NEAR(DistOf2dPtLine(f3dPoint(5, 3, 9), f3dPoint(10, 0, 0), f3dPoint(0, 0, 0)), -3, 1e-14);
    // The plane form answers -1.0 for coincident points; the space form throws the text.
    EXPECT_EQ(DistOf2dPtLine(f2dPoint(7, 7), f2dPoint(2, 2), f2dPoint(2, 2)), -1.0);
    try {
        // The ends differ in z by 5 but coincide in the plane, and that is enough for the throw.
        DistOf2dPtLine(f3dPoint(7, 7, 0), f3dPoint(2, 2, 0), f3dPoint(2, 2, 5));
        FAIL() << "no throw";
    } catch (const char* text) {
        EXPECT_STREQ(text, "直线端点重合,定义有误");
    }
}

} // namespace
