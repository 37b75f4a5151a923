// Tests of the space line: point position codes and the perpendicular foot.
#include <gtest/gtest.h>

#include "geometry/entities/geom_texts.h"
#include "geometry/entities/line3d.h"
#include "thrown_text.h"

namespace {

// Checks where points lie relative to a space line and where their perpendicular foot falls,
// mostly on a segment of length 10 along the x axis, so that expected values can be read off the
// coordinates. PtInLine answers with a code and also copes with a line without length, whereas
// SnapPerp throws a text for one. The position codes depend on the segment's ends, but the foot is
// taken on the endless line.
f3dLine XAxis()
{
    return f3dLine(f3dPoint(0, 0, 0), f3dPoint(10, 0, 0));
}

} // namespace

TEST(Line3d, Constructors)
{
    f3dLine l;
    EXPECT_EQ(l.atom_type, 1);
    EXPECT_EQ(l.pen.width, 1);
    EXPECT_EQ(l.startPt.atom_type, 0);
    EXPECT_EQ(l.startPt.flag, 1);
    f3dPoint a(1, 2, 3);
    a.id = 4;
    f3dLine m(a, f3dPoint());
    EXPECT_EQ(m.atom_type, 100);
    // The point's id comes along with its coordinates.
    EXPECT_EQ(m.startPt.id, 4);
    f3dRay r;
    EXPECT_EQ(r.atom_type, 2);
}

TEST(Line3d, PtInLine)
{
    struct Case {
        f3dPoint pt;
        int code;
    } cases[] = {
        { f3dPoint(0, 0, 0), 1 },
        { f3dPoint(10, 0, 0), 1 },
        { f3dPoint(5e-10, 0, 0), 1 },
        { f3dPoint(5, 0, 0), 2 },
        { f3dPoint(-5, 0, 0), -2 },
        { f3dPoint(15, 0, 0), -1 },
        { f3dPoint(5, 1, 0), 0 },
        { f3dPoint(5, 0, 1), 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(XAxis().PtInLine(c.pt, 1e-9), c.code) << c.pt.x << "," << c.pt.y << "," << c.pt.z;
}

TEST(Line3d, PtInLineMeasuresOnTheLongestAxis)
{
    f3dLine steep(f3dPoint(0, 0, 0), f3dPoint(1, 2, 10));
    // The longest extent is z, so the position is 5 / 10 = 0.5, between the ends. The next two
    // points give 2 and -0.5, past the end and before the start.
    EXPECT_EQ(steep.PtInLine(f3dPoint(0.5, 1, 5)), 2);
    EXPECT_EQ(steep.PtInLine(f3dPoint(2, 4, 20)), -1);
    EXPECT_EQ(steep.PtInLine(f3dPoint(-0.5, -1, -5)), -2);
    // Here x and z have no extent to divide by; y gives 4 / 8 = 0.5.
    f3dLine yline(f3dPoint(3, 0, 0), f3dPoint(3, 8, 0));
    EXPECT_EQ(yline.PtInLine(f3dPoint(3, 4, 0)), 2);
}

TEST(Line3d, PtInLineOfDegenerateLine)
{
    // Coincident ends: only the end point itself is on it; no division by the zero extent.
    f3dLine dot(f3dPoint(1, 1, 1), f3dPoint(1, 1, 1));
    EXPECT_EQ(dot.PtInLine(f3dPoint(1, 1, 1)), 1);
    EXPECT_EQ(dot.PtInLine(f3dPoint(5, 1, 1)), 0);
    EXPECT_EQ(dot.PtInLine(f3dPoint(1, 1, 1 + 1e-3)), 0);
}

TEST(Line3d, SnapPerp)
{
    struct Case {
        f3dPoint pt, foot;
        double dist;
    } cases[] = {
        { f3dPoint(5, 3, 0), f3dPoint(5, 0, 0), 3 },
        { f3dPoint(15, 3, 0), f3dPoint(15, 0, 0), 3 },
        { f3dPoint(2, 0, -4), f3dPoint(2, 0, 0), 4 },
        { f3dPoint(7, 0, 0), f3dPoint(7, 0, 0), 0 },
        { f3dPoint(10, 0, 0), f3dPoint(10, 0, 0), 0 },
    };
    for (const Case& c : cases) {
        double d = -1;
        f3dPoint f = XAxis().SnapPerp(c.pt, &d);
        EXPECT_NEAR(f.x, c.foot.x, 1e-9) << c.pt.x << "," << c.pt.y << "," << c.pt.z;
        EXPECT_NEAR(f.y, c.foot.y, 1e-9);
        EXPECT_NEAR(f.z, c.foot.z, 1e-9);
        EXPECT_NEAR(d, c.dist, 1e-9);
        // The distance pointer is optional.
        EXPECT_NO_THROW(XAxis().SnapPerp(c.pt));
    }
}

TEST(Line3d, SnapPerpOfPointOnLineIsThePointItself)
{
    f3dPoint on(4, 0, 0);
    on.id = 21;
    double d = -1;
    f3dPoint f = XAxis().SnapPerp(on, &d);
    // The id shows that the given point itself comes back, not a new one computed at the same
    // place.
    EXPECT_EQ(f.id, 21);
    EXPECT_EQ(d, 0);
}

TEST(Line3d, SnapPerpFailures)
{
    double d = -1;
    EXPECT_EQ(ThrownText([&] { XAxis().SnapPerp(f3dPoint(0, 0, 0), &d); }), "点坐标或矢量的除数为零!");
    // The distance keeps its start value when the call throws, so callers must not read it after a
    // failure.
    EXPECT_EQ(d, -1);
    f3dLine dot(f3dPoint(1, 1, 1), f3dPoint(1, 1, 1));
    EXPECT_EQ(ThrownText([&] { dot.SnapPerp(f3dPoint(5, 3, 0), &d); }), "直线定义错误，首末点重合!");
    EXPECT_EQ(d, -1);
    // Ties the named constant to the literal text expected above.
    EXPECT_STREQ(GEOM_TEXT_3DLINE_DEGENERATE, "直线定义错误，首末点重合!");
}
