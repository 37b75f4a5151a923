// The tool programs' arithmetic: angles, points along a direction, systems and transformations.
#include "tools/tool_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectPoint(const f3dPoint& actual, const f3dPoint& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

} // namespace

TEST(VectorAngle, TableOfVectors)
{
    struct Case {
        f3dPoint a, b;
        double degrees;
    };
    const Case cases[] = {
        { { 1, 0, 0 }, { 1, 0, 0 }, 0 },
        { { 1, 0, 0 }, { 0, 1, 0 }, 90 },
        { { 1, 0, 0 }, { 1, 1, 0 }, 45 },
        { { 1, 0, 0 }, { -1, 0, 0 }, 180 },
        { { 0, 0, 2 }, { 0, 3, 3 }, 45 },
        { { 1, 1, 1 }, { 1, 0, 0 }, std::acos(1 / std::sqrt(3.0)) * 180 / M_PI },
        { { 1000, 0, 0 }, { 0.001, 0.001, 0 }, 45 }, // lengths do not matter
    };
    for (const Case& c : cases) {
        std::optional<double> angle = VectorAngleDegrees(c.a, c.b);
        ASSERT_TRUE(angle.has_value());
        EXPECT_NEAR(*angle, c.degrees, 1e-9);
    }
}

TEST(VectorAngle, AZeroVectorHasNoAngle)
{
    EXPECT_FALSE(VectorAngleDegrees({ 0, 0, 0 }, { 1, 0, 0 }));
    EXPECT_FALSE(VectorAngleDegrees({ 1, 0, 0 }, { 1e-12, 0, 0 }));
}

TEST(VectorAngle, LinesAreDirectedFromTheirFirstPoint)
{
    // Two lines through (100,100,0): one along X, one at 60° to it.
    const f3dPoint o(100, 100, 0);
    const f3dPoint along(200, 100, 0);
    const f3dPoint slanted(100 + 50, 100 + 50 * std::sqrt(3.0), 0);
    EXPECT_NEAR(*LineAngleDegrees(o, along, o, slanted), 60, 1e-9);
    EXPECT_NEAR(*LineAngleDegrees(along, o, o, slanted), 120, 1e-9);
    EXPECT_FALSE(LineAngleDegrees(o, o, o, slanted));
}

TEST(PointAlong, TableOfPoints)
{
    struct Case {
        f3dPoint base, direction;
        double dist;
        f3dPoint expected;
    };
    const Case cases[] = {
        { { 100, 0, 0 }, { 0, 3, 4 }, 10, { 100, 6, 8 } },
        { { 0, 0, 0 }, { 2, 0, 0 }, -5, { -5, 0, 0 } },
        { { 1, 2, 3 }, { 0, 0, 1 }, 0, { 1, 2, 3 } },
    };
    for (const Case& c : cases)
        ExpectPoint(*PointAlong(c.base, c.direction, c.dist), c.expected);
    EXPECT_FALSE(PointAlong({ 1, 2, 3 }, { 0, 0, 0 }, 10));
}

TEST(CoordinateSystem, AxesAreMadeRightHandedAndUnit)
{
    // A Y axis leaning towards X is straightened; the lengths are dropped.
    std::optional<UCS_STRU> ucs = MakeSystem({ 5, 5, 5 }, { 2, 0, 0 }, { 1, 3, 0 });
    ASSERT_TRUE(ucs);
    ExpectPoint(ucs->origin, { 5, 5, 5 });
    ExpectPoint(ucs->axis_x, { 1, 0, 0 });
    ExpectPoint(ucs->axis_y, { 0, 1, 0 });
    ExpectPoint(ucs->axis_z, { 0, 0, 1 });
    EXPECT_FALSE(MakeSystem({}, { 1, 0, 0 }, { -2, 0, 0 }));
    EXPECT_FALSE(MakeSystem({}, { 0, 0, 0 }, { 0, 1, 0 }));
}

TEST(CoordinateSystem, PointsAreCarriedBetweenSystems)
{
    const UCS_STRU world = *MakeSystem({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 });
    // Origin (10,0,0), turned 90° about Z: its X is world Y, its Y is world -X.
    const UCS_STRU turned = *MakeSystem({ 10, 0, 0 }, { 0, 1, 0 }, { -1, 0, 0 });
    ExpectPoint(TransformPoint({ 10, 10, 0 }, world, turned), { 10, 0, 0 });
    ExpectPoint(TransformPoint({ 10, 0, 0 }, turned, world), { 10, 10, 0 });
    ExpectPoint(TransformPoint({ 3, 4, 5 }, turned, turned), { 3, 4, 5 });
    // A leg face system: origin at a node, X along a slanted leg, Y across the tower.
    const UCS_STRU face = *MakeSystem({ 1000, 1000, 0 }, { 0, 0.1, -1 }, { 1, 0, 0 });
    f3dPoint there = TransformPoint({ 0, 0, -1000 }, world, face);
    f3dPoint back = TransformPoint(there, face, world);
    ExpectPoint(back, { 0, 0, -1000 });
}
