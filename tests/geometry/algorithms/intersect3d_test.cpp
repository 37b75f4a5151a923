// Space lines, rays and planes: reduction to a common plane, coplanarity bands, plane meets and
// distances.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "geometry/algorithms/intersect.h"
#include "geometry/entities/atomline.h"
#include "geometry/entities/line3d.h"

namespace {

f3dLine L(f3dPoint a, f3dPoint b)
{
    return f3dLine(a, b);
}

void ExpectPoint(const f3dPoint& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

const f3dPoint kSentinel(123, 456, 789);

TEST(Int3dll, CodesInSpace)
{
    // A tilted plane: x along (1, 1, 0), the crossing segment along z.
    struct Case {
        const char* name;
        f3dPoint a1, a2, b1, b2;
        int code;
        f3dPoint p;
        bool written;
    } cases[] = {
        { "coplanar crossing", { 0, 0, 0 }, { 10, 10, 0 }, { 5, 5, -5 }, { 5, 5, 5 }, 1, { 5, 5, 0 }, true },
        { "at the first's end", { 0, 0, 0 }, { 10, 10, 0 }, { 10, 10, -5 }, { 10, 10, 5 }, 2, { 10, 10, 0 },
            true },
        { "outside the second", { 0, 0, 0 }, { 10, 10, 0 }, { 5, 5, 1 }, { 5, 5, 5 }, -2, { 5, 5, 0 }, true },
        { "skew by 1 mm: nearest point on the first", { 0, 0, 0 }, { 10, 0, 0 }, { 5, -5, 1 }, { 5, 5, 1 }, 0,
            { 5, 0, 0 }, true },
        { "parallel", { 0, 0, 0 }, { 10, 0, 0 }, { 0, 1, 0 }, { 10, 1, 0 }, 0, kSentinel, false },
        { "zero first", { 1, 1, 1 }, { 1, 1, 1 }, { 0, 0, 0 }, { 1, 0, 0 }, -1, kSentinel, false },
        { "zero second", { 0, 0, 0 }, { 1, 0, 0 }, { 2, 2, 2 }, { 2, 2, 2 + 1e-10 }, -1, kSentinel, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f3dPoint p = kSentinel;
        EXPECT_EQ(Int3dll(c.a1, c.a2, c.b1, c.b2, p), c.code);
        if (c.written) {
            ExpectPoint(p, c.p.x, c.p.y, c.p.z);
        } else {
            ExpectPoint(p, kSentinel.x, kSentinel.y, kSentinel.z, 0);
        }
    }
}

TEST(Int3dll, EndPointIsExactAndFormsAgree)
{
    f3dPoint a1(0.1, 0.2, 0.3), a2(1.7, -2.9, 3.3), b2(4, 4, 4);
    f3dPoint p;
    ASSERT_EQ(Int3dll(a1, a2, a2, b2, p), 2);
    EXPECT_EQ(p.x, a2.x);
    EXPECT_EQ(p.y, a2.y);
    EXPECT_EQ(p.z, a2.z);

    f3dPoint q;
    ASSERT_EQ(Int3dll(L(a1, a2), L(a2, b2), q), 2);
    EXPECT_EQ(q.x, a2.x);

    f3dPoint pts[4] = { a1, a2, a2, b2 };
    f3dAtomLine ea, eb;
    ea.pStart = &pts[0];
    ea.pEnd = &pts[1];
    eb.pStart = &pts[2];
    eb.pEnd = &pts[3];
    f3dPoint r;
    ASSERT_EQ(Int3dll(ea, eb, r), 2);
    EXPECT_EQ(r.z, a2.z);

    f3dAtomLine loose; // an edge without points is degenerate, not a crash
    EXPECT_EQ(Int3dll(ea, loose, r), -1);
}

TEST(Int3dll, SecondSegmentEnds)
{
    // A T-junction in a tilted plane: b starts on a, at 0.37 of its length. The reported point is
    // b's start exactly.
    f3dPoint a1(0.1, 0.2, 0.3), a2(1.7, -2.9, 3.3);
    f3dPoint b1 = a1 + (a2 - a1) * 0.37;
    f3dPoint b2 = b1 + ((a2 - a1) ^ f3dPoint(0, 0, 1));
    f3dPoint p;
    ASSERT_EQ(Int3dll(a1, a2, b1, b2, p), 2);
    EXPECT_EQ(p.x, b1.x);
    EXPECT_EQ(p.y, b1.y);
    EXPECT_EQ(p.z, b1.z);

    // Skew by 1 mm with b's start above a: the point is b's start moved into a's plane.
    p = kSentinel;
    EXPECT_EQ(Int3dll(f3dPoint(0, 0, 0), f3dPoint(10, 0, 0), f3dPoint(5, 0, 1), f3dPoint(5, 5, 1), p), 0);
    ExpectPoint(p, 5, 0, 0);
}

// Lines that reduce to a plane but are too short for its absolute parallel test: the plane step
// finds nothing, and p still becomes the world image of (p.x, p.y, 0) in the lines' system. Here
// that system has its origin at (100, 200, 300) and the world's axes, so (7, 8, 9) becomes
// (107, 208, 300).
TEST(Int3dll, FailedPlaneStepStillWritesTheOutput)
{
    const f3dPoint a1(100, 200, 300), a2(100.001, 200, 300);
    const f3dPoint b1(100, 201, 300), b2(100.001, 201 + 1e-10, 300);
    f3dRay ray;
    ray.basePt = b1;
    ray.vec.Set(1, 1e-7, 0);
    struct Case {
        const char* name;
        std::function<int(f3dPoint&)> run;
    } cases[] = {
        { "Int3dpl", [&](f3dPoint& p) { return Int3dpl(L(a1, a2), L(b1, b2), p); } },
        { "Int3dll", [&](f3dPoint& p) { return Int3dll(a1, a2, b1, b2, p); } },
        { "Int3dlr", [&](f3dPoint& p) { return Int3dlr(L(a1, a2), ray, p); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f3dPoint p(7, 8, 9);
        EXPECT_EQ(c.run(p), 0);
        ExpectPoint(p, 107, 208, 300, 1e-6);
    }
    // Segments of 1e-5 crossing at 90 degrees in space: their plane images are so short that the
    // plane step (det 1e-10) calls them parallel; the origin is (0, 0, 0), so p loses only its z.
    f3dPoint p(3, 4, 5);
    EXPECT_EQ(
        Int3dll(f3dPoint(0, 0, 0), f3dPoint(1e-5, 0, 0), f3dPoint(0, -5e-6, 0), f3dPoint(0, 5e-6, 0), p), 0);
    ExpectPoint(p, 3, 4, 0);
}

TEST(Int3dpl, CoplanarWithinOneNanometre)
{
    f3dPoint p = kSentinel;
    // Infinite lines: the x axis and a line along y at z = 0 crossing far from the segments.
    EXPECT_EQ(Int3dpl(L({ 0, 0, 0 }, { 1, 0, 0 }), L({ 50, 3, 0 }, { 50, 4, 0 }), p), 1);
    ExpectPoint(p, 50, 0, 0);
    // 5e-9 apart: skew for Int3dpl, p untouched.
    p = kSentinel;
    EXPECT_EQ(Int3dpl(L({ 0, 0, 0 }, { 10, 0, 0 }), L({ 5, -5, 5e-9 }, { 5, 5, 5e-9 }), p), 0);
    ExpectPoint(p, kSentinel.x, kSentinel.y, kSentinel.z, 0);
    // 5e-10 apart: coplanar.
    EXPECT_EQ(Int3dpl(L({ 0, 0, 0 }, { 10, 0, 0 }), L({ 5, -5, 5e-10 }, { 5, 5, 5e-10 }), p), 1);
    ExpectPoint(p, 5, 0, 0);
    EXPECT_EQ(Int3dpl(L({ 0, 0, 0 }, { 10, 0, 0 }), L({ 0, 0, 1 }, { 10, 0, 1 }), p), 0);
    EXPECT_EQ(Int3dpl(L({ 0, 0, 0 }, { 0, 0, 0 }), L({ 0, 0, 1 }, { 10, 0, 1 }), p), -1);
}

TEST(Int3dlr, CoplanarWithinTenNanometres)
{
    f3dRay ray;
    ray.basePt.Set(5, -5, 5e-9);
    ray.vec.Set(0, 2, 0);
    f3dPoint p = kSentinel;
    EXPECT_EQ(Int3dlr(L({ 0, 0, 0 }, { 10, 0, 0 }), ray, p), 1) << "5e-9 off counts as coplanar here";
    ExpectPoint(p, 5, 0, 0);

    ray.basePt.Set(5, -5, 2e-8);
    p = kSentinel;
    EXPECT_EQ(Int3dlr(L({ 0, 0, 0 }, { 10, 0, 0 }), ray, p), 0);
    ExpectPoint(p, kSentinel.x, kSentinel.y, kSentinel.z, 0);

    ray.basePt.Set(5, 5, 0); // pointing away from the segment
    EXPECT_EQ(Int3dlr(L({ 0, 0, 0 }, { 10, 0, 0 }), ray, p), -2);
    ray.basePt.Set(5, 0, 0); // base on the segment
    EXPECT_EQ(Int3dlr(L({ 0, 0, 0 }, { 10, 0, 0 }), ray, p), 2);
    EXPECT_EQ(p.x, 5);
    ray.vec.Set(0, 0, 0);
    EXPECT_EQ(Int3dlr(L({ 0, 0, 0 }, { 10, 0, 0 }), ray, p), -1);
}

TEST(Int3dlf, LineAndPlane)
{
    struct Case {
        const char* name;
        f3dPoint linePt, dir, planePt, normal;
        int code;
        f3dPoint p;
    } cases[] = {
        { "vertical line", { 0, 0, 5 }, { 0, 0, -2 }, { 7, 7, 1 }, { 0, 0, 3 }, 1, { 0, 0, 1 } },
        { "oblique", { 0, 0, 0 }, { 1, 1, 1 }, { 2, 0, 0 }, { 1, 0, 0 }, 1, { 2, 2, 2 } },
        { "in the plane", { 0, 0, 1 }, { 1, 0, 0 }, { 0, 0, 1 }, { 0, 0, 1 }, 0, kSentinel },
        { "parallel above", { 0, 0, 2 }, { 1, 1, 0 }, { 0, 0, 1 }, { 0, 0, 1 }, 0, kSentinel },
        { "zero direction", { 0, 0, 2 }, { 0, 0, 0 }, { 0, 0, 1 }, { 0, 0, 1 }, -1, kSentinel },
        { "zero normal", { 0, 0, 2 }, { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 0 }, -1, kSentinel },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f3dPoint out = kSentinel;
        EXPECT_EQ(Int3dlf(&out, c.linePt, c.dir, c.planePt, c.normal), c.code);
        ExpectPoint(out, c.p.x, c.p.y, c.p.z);
    }
    EXPECT_EQ(Int3dlf(nullptr, f3dPoint(0, 0, 5), f3dPoint(0, 0, 1), f3dPoint(), f3dPoint(0, 0, 1)), 1);

    f3dPoint out;
    EXPECT_EQ(Int3dlf(&out, L({ 1, 1, 4 }, { 1, 1, 3 }), f3dPoint(0, 0, -2), f3dPoint(0, 0, 1)), 1);
    ExpectPoint(out, 1, 1, -2);
    EXPECT_EQ(Int3dlf(&out, L({ 1, 1, 4 }, { 1, 1, 4 + 1e-10 }), f3dPoint(), f3dPoint(0, 0, 1)), -1);
}

TEST(Int3d3f, ThreePlanes)
{
    f3dPoint out = kSentinel;
    f3dPoint at(1, 2, 3);
    EXPECT_EQ(Int3d3f(&out, at, { 5, 0, 0 }, at, { 0, 1, 0 }, at, { 0, 0, 2 }), 1);
    ExpectPoint(out, 1, 2, 3);
    // Planes x + y = 2, z = 4, x = -1.
    EXPECT_EQ(
        Int3d3f(&out, { 2, 0, 0 }, { 1, 1, 0 }, { 0, 0, 4 }, { 0, 0, 1 }, { -1, 9, 9 }, { 1, 0, 0 }), 1);
    ExpectPoint(out, -1, 3, 4);

    out = kSentinel;
    EXPECT_EQ(Int3d3f(&out, { 0, 0, 0 }, { 0, 0, 1 }, { 0, 0, 5 }, { 0, 0, 2 }, at, { 1, 0, 0 }), -1)
        << "parallel 1 and 2";
    EXPECT_EQ(Int3d3f(&out, { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 0 }, { 0, 1, 0 }, at, { 1, 1, 0 }), 0)
        << "common line in 3";
    EXPECT_EQ(Int3d3f(&out, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 1, 0 }, at, { 1, 1, 0 }), -1)
        << "zero normal";
    ExpectPoint(out, kSentinel.x, kSentinel.y, kSentinel.z, 0);
}

TEST(Int3d2f, TwoPlanes)
{
    f3dPoint point = kSentinel, dir = kSentinel;
    EXPECT_EQ(Int3d2f(&point, &dir, { 0, 0, 0 }, { 0, 0, 1 }, { 2, 5, 5 }, { 1, 0, 0 }), 1);
    ExpectPoint(point, 2, 0, 0);
    ExpectPoint(dir, 0, 1, 0);

    point = kSentinel;
    EXPECT_EQ(Int3d2f(&point, &dir, { 0, 0, 0 }, { 0, 0, 1 }, { 0, 0, 3 }, { 0, 0, -2 }), -1);
    ExpectPoint(dir, 0, 0, 0, 0);
    ExpectPoint(point, kSentinel.x, kSentinel.y, kSentinel.z, 0);
    EXPECT_EQ(Int3d2f(&point, nullptr, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 3 }, { 0, 0, 1 }), -1);
}

TEST(IsPerpToLine, PerpendicularAndMeeting)
{
    f3dPoint p;
    EXPECT_EQ(IsPerpToLine(L({ 0, 0, 0 }, { 10, 0, 0 }), L({ 4, -1, 0 }, { 4, 1, 0 }), p, 1e-6), 1);
    ExpectPoint(p, 4, 0, 0);
    EXPECT_EQ(IsPerpToLine(L({ 0, 0, 0 }, { 10, 0, 0 }), L({ 40, -1, 0 }, { 40, 1, 0 }), p, 1e-6), 1)
        << "outside counts";
    ExpectPoint(p, 40, 0, 0);
    EXPECT_EQ(IsPerpToLine(L({ 0, 0, 0 }, { 10, 0, 0 }), L({ 4, -1, 1 }, { 4, 1, 1 }), p, 1e-6), 0) << "skew";
    EXPECT_EQ(IsPerpToLine(L({ 0, 0, 0 }, { 10, 0, 0 }), L({ 4, -1, 0 }, { 5, 1, 0 }), p, 1e-6), 0)
        << "oblique";
    EXPECT_EQ(IsPerpToLine(L({ 0, 0, 0 }, { 0, 0, 0 }), L({ 4, -1, 0 }, { 4, 1, 0 }), p, 1e-6), 0)
        << "degenerate";
}

TEST(DistOf3dll, CrossingParallelCoincidentDegenerate)
{
    struct Case {
        const char* name;
        f3dPoint a1, a2, b1, b2;
        double expected;
    } cases[] = {
        { "parallel 3 apart", { 0, 0, 0 }, { 1, 0, 0 }, { 5, 3, 0 }, { 9, 3, 0 }, 3.0 },
        { "parallel opposite", { 0, 0, 0 }, { 1, 0, 0 }, { 9, 0, 4 }, { 5, 0, 4 }, 4.0 },
        { "skew 2 apart", { 0, 0, 0 }, { 1, 0, 0 }, { 7, -1, 2 }, { 7, 1, 2 }, 2.0 },
        { "skew oblique", { 0, 0, 0 }, { 1, 1, 0 }, { 0, 5, -3 }, { 1, 4, -3 }, 3.0 },
        { "crossing", { 0, 0, 0 }, { 1, 0, 0 }, { 3, -1, 0 }, { 3, 1, 0 }, 0.0 },
        { "same line twice", { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 0 }, { 1, 0, 0 }, -2.0 },
        { "coincident, shifted", { 0, 0, 0 }, { 1, 0, 0 }, { 5, 0, 0 }, { 7, 0, 0 }, -2.0 },
        { "first without direction", { 1, 1, 1 }, { 1, 1, 1 }, { 0, 0, 0 }, { 1, 0, 0 }, -1.0 },
        { "second without direction", { 0, 0, 0 }, { 1, 0, 0 }, { 2, 2, 2 }, { 2, 2, 2 }, -1.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(DistOf3dll(c.a1, c.a2, c.b1, c.b2), c.expected, 1e-12);
        EXPECT_NEAR(DistOf3dll(L(c.a1, c.a2), L(c.b1, c.b2)), c.expected, 1e-12);
    }
}

// A first line of length 1e-9 has a direction but no length in the plane step: the distance
// throws the text of a line whose end points coincide instead of answering a distance of 0.
TEST(DistOf3dll, AFirstLineTooShortForThePlaneThrows)
{
    try {
        double d = DistOf3dll(f3dPoint(0, 0, 0), f3dPoint(1e-9, 0, 0), f3dPoint(0, 5, 1), f3dPoint(1, 5, 1));
        FAIL() << "no throw, " << d;
    } catch (const char* text) {
        EXPECT_STREQ(text, "直线端点重合,定义有误");
    }
    EXPECT_THROW(DistOf3dll(L({ 0, 0, 0 }, { 0, 0, 1e-9 }), L({ 0, 3, 0 }, { 1, 3, 0 })), const char*);
}

TEST(DistOf3dPtLine, UnsignedWithNearLineTolerance)
{
    struct Case {
        const char* name;
        f3dPoint pt, a, b;
        double tol, expected;
    } cases[] = {
        { "off the middle", { 5, 3, 4 }, { 0, 0, 0 }, { 10, 0, 0 }, 1e-9, 5 },
        { "beyond the end", { 20, 0, 2 }, { 0, 0, 0 }, { 10, 0, 0 }, 1e-9, 2 },
        { "1e-6 off at 1000, tol 1e-5", { 1000, 1e-6, 0 }, { 0, 0, 0 }, { 1000, 0, 0 }, 1e-5, 0.0 },
        { "1e-6 off at 1000, tol 1e-9", { 1000, 1e-6, 0 }, { 0, 0, 0 }, { 1000, 0, 0 }, 1e-9, 1e-6 },
        { "behind the start, near", { -1000, 1e-6, 0 }, { 0, 0, 0 }, { 1000, 0, 0 }, 1e-9, 1e-6 },
        { "on the start", { 0, 0, 0 }, { 0, 0, 0 }, { 1000, 0, 0 }, 1e-9, 0.0 },
        { "line without length", { 3, 3, 3 }, { 1, 1, 1 }, { 1, 1, 1 }, 1e-9, 0.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(DistOf3dPtLine(c.pt, c.a, c.b, c.tol), c.expected, 1e-12);
    }
}

} // namespace
