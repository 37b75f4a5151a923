// Quaternions and the arcball: key turns, drags, commits and the centre.
#include "display/arcball.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDeg = 0.01745329251994;

void ExpectMatrixNear(const double* a, const double* b, double eps = 1e-12)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], eps) << "index " << i;
}

TEST(RotationQuaternion, AngleAxisProductAndMatrix)
{
    Quaternion q = Quaternion::FromAngleAxis(M_PI / 2, f3dPoint(0, 0, 7)); // the axis is normalised
    EXPECT_NEAR(q.w, std::cos(M_PI / 4), 1e-15);
    EXPECT_NEAR(q.v.z, std::sin(M_PI / 4), 1e-15);
    double m[16];
    q.ToMatrix(m);
    // 90 degrees about z takes x to y: column 0 is (0, 1, 0).
    EXPECT_NEAR(m[0], 0, 1e-15);
    EXPECT_NEAR(m[1], 1, 1e-15);
    EXPECT_NEAR(m[4], -1, 1e-15);
    EXPECT_EQ(m[15], 1);
    // Two quarter turns make a half turn.
    Quaternion half = q * q;
    EXPECT_NEAR(half.w, 0, 1e-15);
    EXPECT_NEAR(half.v.z, 1, 1e-15);
    EXPECT_NEAR(half.Norm2(), 1, 1e-15);
    Quaternion scaled(2, 0, 0, 0);
    EXPECT_NEAR(scaled.Normalize(), 2, 1e-15);
    EXPECT_EQ(scaled.w, 1);
    // The identity.
    Quaternion id;
    id.ToMatrix(m);
    double identity[16];
    mat4::Identity(identity);
    ExpectMatrixNear(m, identity);
}

TEST(RotationArcBall, PageUpTurnsFiveDegreesAboutZ)
{
    ArcBall ball(1000.0);
    ball.KeyRotate(0x21);
    double m[16];
    ball.KeyRotation().ToMatrix(m);
    EXPECT_NEAR(m[0], std::cos(5 * kDeg), 1e-12);
    EXPECT_NEAR(m[5], std::cos(5 * kDeg), 1e-12);
    EXPECT_NEAR(m[1], std::sin(5 * kDeg), 1e-12);
    ExpectMatrixNear(ball.KeyMatrix(), m); // centre at the origin: the key matrix is the rotation
}

TEST(RotationArcBall, OppositeKeysCancel)
{
    struct {
        int a, b;
    } pairs[] = {{0x26, 0x28}, {0x25, 0x27}, {0x21, 0x22}, {0x68, 0x62}, {0x64, 0x66}, {0x69, 0x63}};
    for (auto p : pairs) {
        ArcBall ball;
        ball.SetCentre(f3dPoint(3, 4, 5));
        ball.KeyRotate(p.a);
        ball.KeyRotate(p.b);
        EXPECT_NEAR(ball.KeyRotation().w, 1, 1e-12) << p.a;
        EXPECT_NEAR(ball.KeyRotation().v.mod(), 0, 1e-12) << p.a;
    }
    // The number-pad twins turn like the arrows.
    ArcBall arrow, pad;
    arrow.KeyRotate(0x26);
    pad.KeyRotate(0x68);
    EXPECT_NEAR(arrow.KeyRotation().v.x, pad.KeyRotation().v.x, 1e-15);
    EXPECT_LT(arrow.KeyRotation().v.x, 0); // Up turns by minus the step about x
    // Any other key only commits.
    ArcBall other;
    other.KeyRotate('A');
    EXPECT_EQ(other.KeyRotation().w, 1);
}

TEST(RotationArcBall, ADragOfTheDivisorsLengthTurnsOneRadian)
{
    struct {
        double scale;
        double pixels;
        double divisor;
        double angle;
    } cases[] = {{1.0, 1000, 1000, 1.0}, {0.5, 500, 1000, 0.5}, {2.0, 300, 150, 2.0}};
    for (auto c : cases) {
        ArcBall ball(c.divisor);
        ball.BeginDrag(f3dPoint(0, 0, 0));
        ball.Drag(f3dPoint(c.pixels * c.scale, 0, 0), c.scale);
        // View axis z × drag x = y.
        EXPECT_NEAR(ball.DragRotation().w, std::cos(c.angle / 2), 1e-12);
        EXPECT_NEAR(ball.DragRotation().v.y, std::sin(c.angle / 2), 1e-12);
    }
}

TEST(RotationArcBall, ADragBackToItsStartLeavesNoRotation)
{
    ArcBall ball;
    ball.BeginDrag(f3dPoint(1, 2, 0));
    ball.Drag(f3dPoint(40, -7, 0), 1.0);
    ball.Drag(f3dPoint(1, 2, 0), 1.0);
    ball.EndDrag(f3dPoint(1, 2, 0));
    double m[16], identity[16];
    ball.GetTransform(m);
    mat4::Identity(identity);
    ExpectMatrixNear(m, identity);
    // Without a drag under way nothing turns.
    ball.Drag(f3dPoint(500, 0, 0), 1.0);
    EXPECT_EQ(ball.DragRotation().w, 1);
}

TEST(RotationArcBall, TheTransformTurnsAboutTheCentre)
{
    ArcBall ball(1000.0);
    ball.SetCentre(f3dPoint(10, 0, 0));
    ball.BeginDrag(f3dPoint(0, 0, 0));
    ball.Drag(f3dPoint(0, 1000 * M_PI / 2, 0), 1.0); // view z × drag y = -x: a quarter turn about -x
    double m[16];
    ball.GetTransform(m);
    // The centre stays in place.
    const double cx = m[0] * 10 + m[12], cy = m[1] * 10 + m[13], cz = m[2] * 10 + m[14];
    EXPECT_NEAR(cx, 10, 1e-9);
    EXPECT_NEAR(cy, 0, 1e-9);
    EXPECT_NEAR(cz, 0, 1e-9);
    // (10, 1, 0) turns about the line through the centre along -x: y goes to -z.
    const double py = m[1] * 10 + m[5] + m[13], pz = m[2] * 10 + m[6] + m[14];
    EXPECT_NEAR(py, 0, 1e-9);
    EXPECT_NEAR(pz, -1, 1e-9);
}

TEST(RotationArcBall, SettingTheCentreKeepsOnlyTheKeyRotation)
{
    ArcBall ball;
    ball.BeginDrag(f3dPoint());
    ball.Drag(f3dPoint(300, 0, 0), 1.0);
    ball.EndDrag(f3dPoint());
    ball.KeyRotate(0x21);
    ASSERT_GT(std::abs(ball.Accumulated()[2]), 0.1);
    ball.SetCentre(f3dPoint(1, 1, 1));
    double identity[16];
    mat4::Identity(identity);
    ExpectMatrixNear(ball.Accumulated(), identity);
    EXPECT_NEAR(ball.KeyRotation().v.z, std::sin(2.5 * kDeg), 1e-12);
    // SetRotation drops everything and starts from the given drag rotation.
    ball.SetRotation(0, 0, 1, 0);
    EXPECT_EQ(ball.KeyRotation().w, 1);
    EXPECT_EQ(ball.DragRotation().w, 1);
    // A view axis too short is taken as z.
    ball.SetViewAxis(f3dPoint(1e-5, 0, 0));
    EXPECT_EQ(ball.ViewAxis(), f3dPoint(0, 0, 1));
    ball.SetViewAxis(f3dPoint(0, 2, 0));
    EXPECT_EQ(ball.ViewAxis(), f3dPoint(0, 2, 0));
    // A copy carries every field.
    ArcBall copy = ball;
    EXPECT_EQ(copy.Centre(), f3dPoint(1, 1, 1));
    EXPECT_EQ(copy.ViewAxis(), f3dPoint(0, 2, 0));
}

} // namespace
