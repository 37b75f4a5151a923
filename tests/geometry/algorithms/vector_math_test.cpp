// Rounding, normalisation, vector tests, angles, rotations and the small conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"

namespace {

// Checks the scalar and vector helpers with small tables of inputs and hand-worked results.
// Several helpers change their argument in place and return 1, or return 0 and leave it untouched
// when a direction is too short, so the tests look at both the return value and the argument.
// Exact comparison is used where a helper promises a clean value or no change, and a tolerance
// where ordinary rounding error is expected.
constexpr double kPi = 3.141592653589793;

void ExpectPoint(const f3dPoint& p, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// The negative halves matter most: adding 0.5 and rounding down would turn -2.5 into -2, while the
// rule here gives -3.
TEST(Rounding, HalvesAwayFromZero)
{
    struct Case {
        double x;
        int expected;
    } cases[] = { { 2.5, 3 }, { -2.5, -3 }, { 0, 0 }, { -0.4, 0 }, { 0.5, 1 }, { -1.5, -2 }, { 2.49, 2 },
        { -0.5, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(ftoi(c.x), c.expected);
        EXPECT_EQ(ftol(c.x), c.expected);
    }
}

// Converting a double that does not fit into an integer is undefined in C++, so the limits have to
// be applied before the cast. NaN compares false with any limit and needs its own answer, 0.
TEST(Rounding, OutOfRangeIsClampedNotUndefined)
{
    EXPECT_EQ(ftoi(1e20), INT32_MAX);
    EXPECT_EQ(ftoi(-1e20), INT32_MIN);
    EXPECT_EQ(ftol(NAN), 0);
}

// (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0). A vector of length 1e-10 is refused and keeps
// its exact value, so callers must check the return before treating the vector as a unit.
TEST(Normalize, UnitOrRefused)
{
    f3dPoint v(3, 4, 0);
    v.id = 7;
    EXPECT_EQ(normalize(v), 1);
    ExpectPoint(v, 0.6, 0.8, 0);
    EXPECT_EQ(v.id, 7) << "the header is untouched";

    f3dPoint tiny(1e-10, 0, 0);
    EXPECT_EQ(normalize(tiny), 0);
    EXPECT_EQ(tiny.x, 1e-10);

    f2dPoint p(0, -5);
    EXPECT_EQ(normalize(p), 1);
    EXPECT_EQ(p.y, -1);
    f2dPoint zero(0, 0);
    EXPECT_EQ(normalize(zero), 0);
}

// The two vectors have lengths of about 5.2e-10 and 6.9e-10, both below 1e-9, but their component
// sums, 9e-10 and 1.2e-9, lie on either side of it. A plain length test against 1e-9 would
// therefore get the second one wrong.
TEST(VectorTests, ZeroVectorAndCollinearity)
{
    EXPECT_EQ(is_zero_vector(f3dPoint(3e-10, 3e-10, 3e-10)), 1);
    EXPECT_EQ(is_zero_vector(f3dPoint(4e-10, 4e-10, 4e-10)), 0);
    EXPECT_EQ(is_points_are_collinear(f3dPoint(5, 0, 0), f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), 1e-9), 1);
    // The first point lies 1e-3 off the line through the other two, so the answer depends on the
    // tolerance passed in.
    EXPECT_EQ(is_points_are_collinear(f3dPoint(5, 1e-3, 0), f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), 1e-9), 0);
    EXPECT_EQ(is_points_are_collinear(f3dPoint(5, 1e-3, 0), f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), 1e-2), 1);
}

// Angles within a hair of 0, pi / 2 and pi must come back as exactly those constants, so that
// callers can compare with ==. For example, (5, 1e-12) is really about 2e-13 off the axis but must
// give 0. A zero vector has no angle and also gives 0.
TEST(AngleOf2Vec, ExactAnswersNearTheSpecialAngles)
{
    struct Case {
        f3dPoint a, b;
        double expected;
    } cases[] = {
        { { 1, 0, 0 }, { 0, 2, 0 }, kPi / 2 },
        { { 1, 0, 0 }, { -1, 1e-12, 0 }, kPi },
        { { 1, 0, 0 }, { 5, 1e-12, 0 }, 0 },
        { { 0, 0, 0 }, { 1, 0, 0 }, 0 },
        { { 1, 0, 0 }, { 0, 0, 0 }, 0 },
        { { 1, 0, 0 }, { 1, 1, 0 }, kPi / 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.x << "," << c.b.y);
        if (c.expected == 0 || c.expected == kPi / 2 || c.expected == kPi) {
            EXPECT_EQ(cal_angle_of_2vec(c.a, c.b), c.expected);
        } else {
            EXPECT_NEAR(cal_angle_of_2vec(c.a, c.b), c.expected, 1e-12);
        }
    }
}

// Each non-zero result equals the unit vector of v + (1, 1, 0): (1, 0, 0) leads to (2, 1, 0) /
// sqrt(5).
TEST(IntersVec, NeverParallelAndNormalisesItsArgument)
{
    struct Case {
        f3dPoint v;
        f3dPoint expected;
    } cases[] = {
        { { 1, 0, 0 }, { 2 / std::sqrt(5.0), 1 / std::sqrt(5.0), 0 } },
        { { 0, 0, 1 }, { 1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0) } },
        { { 0, 1, 0 }, { 1 / std::sqrt(5.0), 2 / std::sqrt(5.0), 0 } },
        { { 0, 0, 0 }, { 0, 0, 0 } },
    };
    // The loop copies each case because inters_vec writes the normalised vector back into its
    // argument.
    for (Case c : cases) {
        f3dPoint w = inters_vec(c.v);
        ExpectPoint(w, c.expected.x, c.expected.y, c.expected.z);
    }
    f3dPoint v(0, 0, 7);
    inters_vec(v);
    ExpectPoint(v, 0, 0, 1);
}

// The rotated point keeps its feature but its id falls back to 0, unlike normalize, which
// preserves the id. Code that needs the id must save it first.
TEST(Rotation, RightHandAboutDirectedAxisKeepsOnlyFeature)
{
    f3dPoint p(1, 0, 0);
    p.feature = 3;
    p.id = 99;
    EXPECT_EQ(rotate_point_around_axis(p, kPi / 2, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1)), 1);
    ExpectPoint(p, 0, 1, 0);
    EXPECT_EQ(p.feature, 3);
    EXPECT_EQ(p.id, 0);

    // Off-origin axis given as a line: (2, 0, 0) about the vertical through (1, 0, 0) by pi.
    f3dPoint q(2, 0, 5);
    EXPECT_EQ(rotate_point_around_axis(q, kPi, f3dLine(f3dPoint(1, 0, 0), f3dPoint(1, 0, 1))), 1);
    ExpectPoint(q, 0, 0, 5);

    f3dPoint v(0, 1, 0);
    EXPECT_EQ(RotateVectorAroundVector(v, kPi / 2, f3dPoint(1, 0, 0)), 1);
    ExpectPoint(v, 0, 0, 1);
}

// An axis 1e-10 long has no direction. The refusal must come before the point is rebuilt, or the
// id of 5 would be lost.
TEST(Rotation, ZeroAxisIsRefusedAndPointUnchanged)
{
    f3dPoint p(1, 2, 3);
    p.id = 5;
    EXPECT_EQ(rotate_point_around_axis(p, 1.0, f3dPoint(4, 4, 4), f3dPoint(4, 4, 4 + 1e-10)), 0);
    ExpectPoint(p, 1, 2, 3, 0);
    EXPECT_EQ(p.id, 5);
    EXPECT_EQ(RotateVectorAroundVector(p, 1.0, f3dPoint(0, 0, 0)), 0);
}

// GetPtInPolar works in the xy plane and drops the z of 5 to 0. get_pt_by_vec adds unit steps, and
// a zero vector contributes none. OffsetBy2Vec instead finds the offset whose measure along each
// unit vector equals the given distance: (1, sqrt(2) - 1) measures 1 along (1, 0) and sqrt(2) /
// sqrt(2) = 1 along the diagonal.
TEST(Offsets, PolarByVectorsAndOffsetBy2Vec)
{
    ExpectPoint(GetPtInPolar(f3dPoint(1, 1, 5), kPi / 2, 2), 1, 3, 0);
    ExpectPoint(get_pt_by_vec(f3dPoint(1, 0, 0), f3dPoint(1, 1, 0), f3dPoint(0, 0, 0), 1, 1),
        1 + std::sqrt(0.5), std::sqrt(0.5), 0);
    ExpectPoint(OffsetBy2Vec(f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), f3dPoint(1, 1, 0), 1, 1), 1,
        std::sqrt(2.0) - 1, 0, 1e-9);
    // Orthogonal vectors: the same point as get_pt_by_vec.
    ExpectPoint(OffsetBy2Vec(f3dPoint(1, 1, 1), f3dPoint(0, 3, 0), f3dPoint(0, 0, 2), 4, 5), 1, 5, 6, 1e-9);
    // Parallel or zero vectors give the origin.
    ExpectPoint(OffsetBy2Vec(f3dPoint(1, 1, 1), f3dPoint(1, 0, 0), f3dPoint(2, 0, 0), 4, 5), 0, 0, 0, 0);
    ExpectPoint(OffsetBy2Vec(f3dPoint(1, 1, 1), f3dPoint(0, 0, 0), f3dPoint(2, 0, 0), 4, 5), 0, 0, 0, 0);
}

TEST(Conversions, DegreesAndTriangleArea)
{
    EXPECT_DOUBLE_EQ(RadToDegree(kPi), 180);
    EXPECT_DOUBLE_EQ(DegreeToRad(90), kPi / 2);
    EXPECT_DOUBLE_EQ(CalTriArea(0, 0, 4, 0, 0, 3), 6);
    EXPECT_EQ(CalTriArea(0, 0, 1, 1, 2, 2), 0);
    EXPECT_EQ(CalTriArea(1, 1, 1, 1, 1, 1), 0);
}

} // namespace
