// Tests of the entity header, the plane and space points and their vector arithmetic.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "geometry/entities/geom_texts.h"
#include "geometry/entities/point3d.h"
#include "thrown_text.h"

namespace {

// A header that differs from a fresh one in every field.
void Dirty(fAtom& a)
{
    a.atom_type = 42;
    a.state = 3;
    a.flag = 7;
    a.feature = 5;
    a.id = 0x1234;
    // With its terminator the text takes 5 bytes of the 24 that label has, between offset 20 and
    // the pen at 44.
    std::strcpy(a.label, "mark");
    a.pen = PEN_STRU { 0xFF, 3, 1 };
}

// Takes the fAtom base by reference, so plane and space points can both be passed. It expects type
// 0, as points have, and so doesn't fit a bare fAtom, whose type starts at 100.
void ExpectFreshPointHeader(const fAtom& a)
{
    EXPECT_EQ(a.atom_type, 0);
    EXPECT_EQ(a.state, 0);
    EXPECT_EQ(a.flag, 1);
    EXPECT_EQ(a.feature, 0);
    EXPECT_EQ(a.id, 0);
    EXPECT_STREQ(a.label, "");
    EXPECT_EQ(a.pen.crColor, 0u);
    EXPECT_EQ(a.pen.width, 1);
    EXPECT_EQ(a.pen.style, 0);
}

} // namespace

TEST(Atom, ConstructorDefaults)
{
    fAtom a;
    EXPECT_EQ(a.atom_type, 100);
    EXPECT_EQ(a.state, 0);
    EXPECT_EQ(a.flag, 1);
    EXPECT_EQ(a.feature, 0);
    EXPECT_EQ(a.id, 0);
    EXPECT_STREQ(a.label, "");
    EXPECT_EQ(a.pen.width, 1);
}

// The header's fields and their order are part of the interface of the libraries.
TEST(Atom, LayoutIsFixed)
{
    fAtom a;
    // Byte distance of a member from the start of the header. Both pointers are seen as char
    // pointers, so the difference counts bytes and not elements.
    auto at = [&](const void* p) { return static_cast<const char*>(p) - reinterpret_cast<const char*>(&a); };
    EXPECT_EQ(at(&a.atom_type), 0);
    EXPECT_EQ(at(&a.state), 4);
    EXPECT_EQ(at(&a.flag), 8);
    EXPECT_EQ(at(&a.feature), 12);
    EXPECT_EQ(at(&a.id), 16);
    EXPECT_EQ(at(&a.label), 20);
    // The label fills bytes 20 to 43, and the 12-byte pen brings the header to 44 + 12 = 56.
    EXPECT_EQ(at(&a.pen), 44);
    EXPECT_EQ(sizeof(fAtom), 56u);
    EXPECT_EQ(sizeof(PEN_STRU), 12u);
    f3dPoint p(1, 2, 3);
    // A point converts to a pointer to its first coordinate. Reading c[1] and c[2] needs x, y and
    // z to lie side by side in that order, directly after the 56-byte header.
    const double* c = p;
    EXPECT_EQ(reinterpret_cast<const char*>(c) - reinterpret_cast<const char*>(&p), 56);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[2], 3);
}

TEST(Point2d, ConstructSetAndDot)
{
    f2dPoint p(3, 4);
    ExpectFreshPointHeader(p);
    p.id = 9;
    // Set replaces the coordinates but leaves the header alone, so the id given before it must
    // survive.
    p.Set(1, 2);
    EXPECT_EQ(p.id, 9);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    // Between two points * is the dot product: 1 * 3 + 2 * 4 = 11.
    EXPECT_EQ(p * f2dPoint(3, 4), 11);
}

TEST(Point2d, AssignFromSpacePointKeepsOwnHeader)
{
    f2dPoint p(7, 7);
    // p and q get different ids and pen widths, so the checks below show whose header survives the
    // assignment.
    Dirty(p);
    f3dPoint q(1, 2, 3);
    q.id = 99;
    q.pen.width = 8;
    // r is built from the result of the assignment. Its id 0x1234 shows that the result is p with
    // its kept header, not a fresh conversion of q, which would have id 0.
    f2dPoint r = (p = q);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    // The type is the exception to the kept header: it goes from 42 to 0. A fresh space point has
    // type 0 too, so this check can't tell a copy from a reset.
    EXPECT_EQ(p.atom_type, 0);
    EXPECT_EQ(p.id, 0x1234);
    EXPECT_EQ(p.pen.width, 3);
    EXPECT_EQ(p.feature, 5);
    EXPECT_EQ(r.id, 0x1234);
}

TEST(Point2d, CopyIsWhole)
{
    f2dPoint p(1, 2);
    Dirty(p);
    f2dPoint q;
    // Between two plane points the header goes along, type included, unlike the assignment from a
    // space point above.
    q = p;
    EXPECT_EQ(q.atom_type, 42);
    EXPECT_EQ(q.id, 0x1234);
    EXPECT_STREQ(q.label, "mark");
}

TEST(Point3d, ConversionToPlanePointHasFreshHeader)
{
    f3dPoint p(1, 2, 3);
    Dirty(p);
    // Building a new plane point takes x and y but drops the dirty header, while assigning to an
    // existing one keeps the target's own.
    f2dPoint q = p;
    ExpectFreshPointHeader(q);
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.y, 2);
}

TEST(Point3d, EqualityIsAbsoluteWithin1e9)
{
    // The cases move off the origin along one axis at a time. A difference of exactly 1e-9 still
    // counts as equal, in either direction, and 1.1e-9 doesn't.
    struct Case {
        f3dPoint b;
        bool equal;
    } cases[] = {
        { f3dPoint(1e-9, 0, 0), true },
        { f3dPoint(0, -1e-9, 0), true },
        { f3dPoint(0, 0, 1e-9), true },
        { f3dPoint(1.1e-9, 0, 0), false },
        { f3dPoint(0, 0, -2e-9), false },
    };
    for (const Case& c : cases) {
        // Measuring from the origin keeps the difference exact. Between larger coordinates
        // rounding could push a 1e-9 step over or under the limit.
        EXPECT_EQ(f3dPoint(0, 0, 0) == c.b, c.equal) << c.b.x << " " << c.b.y << " " << c.b.z;
        EXPECT_EQ(f3dPoint(0, 0, 0) != c.b, !c.equal);
    }
    // Absolute, not relative: large coordinates 1e-6 apart are different points.
    EXPECT_FALSE(f3dPoint(1e9, 0, 0) == f3dPoint(1e9 + 1e-6, 0, 0));
}

TEST(Point3d, IsZeroSumsAbsoluteValues)
{
    EXPECT_TRUE(f3dPoint(3e-10, 3e-10, 3e-10).IsZero());
    // Each component alone is below 1e-9, but their sum 1.2e-9 is not. The line above sums to
    // 9e-10 and passes.
    EXPECT_FALSE(f3dPoint(4e-10, 4e-10, 4e-10).IsZero());
    EXPECT_TRUE(f3dPoint(-3e-10, 3e-10, -3e-10).IsZero());
}

TEST(Point3d, LengthAndNormalized)
{
    f3dPoint v(3, 4, 12);
    // The length is the root of 9 + 16 + 144 = 169, which mod2 returns without taking the root.
    EXPECT_DOUBLE_EQ(v.mod(), 13);
    EXPECT_DOUBLE_EQ(v.mod2(), 169);

    f3dPoint w(0, 0, 5);
    w.id = 77;
    // normalized returns a new point with a fresh header and leaves w as it was, both id and
    // coordinates.
    f3dPoint u = w.normalized();
    EXPECT_EQ(u.x, 0);
    EXPECT_EQ(u.z, 1);
    EXPECT_EQ(u.id, 0);
    EXPECT_EQ(w.z, 5);

    f3dPoint tiny(1e-10, 0, 0);
    tiny.id = 3;
    // A length of 1e-10 counts as zero. The result is then the zero vector, with no exception, so
    // a caller can't rely on getting length 1.
    f3dPoint n = tiny.normalized();
    EXPECT_TRUE(n.x == 0 && n.y == 0 && n.z == 0);
    EXPECT_EQ(n.id, 0);
}

TEST(Point3d, NormalizeInPlace)
{
    f3dPoint v(3, 4, 0);
    v.id = 5;
    // The in-place form divides by the length 5, keeps the header and returns 1 for success.
    EXPECT_EQ(v.normalize(), 1);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);
    EXPECT_EQ(v.id, 5);
    f3dPoint tiny(1e-10, 0, 0);
    // For a vector that is too short it returns 0 and leaves the coordinates alone, where
    // normalized would have given zeros.
    EXPECT_EQ(tiny.normalize(), 0);
    EXPECT_EQ(tiny.x, 1e-10);
}

TEST(Point3d, NewValuesGetFreshHeaders)
{
    f3dPoint a(1, 2, 3), b(4, 5, 6);
    Dirty(a);
    Dirty(b);
    // Both operands are dirty, so a header leaking from either side would show. The factors cover
    // double, int and short on both sides of the vector.
    const f3dPoint results[]
        = { a + b, a - b, -a, a ^ b, a * 2.0, a * 2, a * short(2), 2.0 * a, 2 * a, short(2) * a, a / 2.0 };
    for (const f3dPoint& r : results)
        ExpectFreshPointHeader(r);
}

TEST(Point3d, ArithmeticValues)
{
    f3dPoint a(1, 2, 3), b(4, 5, 6);
    EXPECT_TRUE((a + b) == f3dPoint(5, 7, 9));
    EXPECT_TRUE((a - b) == f3dPoint(-3, -3, -3));
    EXPECT_TRUE(-a == f3dPoint(-1, -2, -3));
    // ^ is the cross product: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    EXPECT_TRUE((a ^ b) == f3dPoint(-3, 6, -3));
    EXPECT_TRUE((f3dPoint(1, 0, 0) ^ f3dPoint(0, 1, 0)) == f3dPoint(0, 0, 1));
    EXPECT_EQ(a * b, 32);
    EXPECT_TRUE(a * 2.5 == f3dPoint(2.5, 5, 7.5));
    EXPECT_TRUE(3 * a == f3dPoint(3, 6, 9));
    EXPECT_TRUE(a / 2.0 == f3dPoint(0.5, 1, 1.5));
}

TEST(Point3d, InPlaceOperatorsKeepHeader)
{
    f3dPoint a(1, 2, 3);
    Dirty(a);
    // The steps run (2, 3, 4), (2, 3, 2), (4, 6, 4) and end at (1, 1.5, 1), with the dirty header
    // carried through.
    a += f3dPoint(1, 1, 1);
    a -= f3dPoint(0, 0, 2);
    a *= 2;
    a /= 4;
    EXPECT_TRUE(a == f3dPoint(1, 1.5, 1));
    EXPECT_EQ(a.atom_type, 42);
    EXPECT_EQ(a.id, 0x1234);
    EXPECT_STREQ(a.label, "mark");
}

TEST(Point3d, DivisionByNearZeroThrowsAndChangesNothing)
{
    // Divisors smaller than 1e-9 in magnitude are refused whatever their sign, while exactly 1e-9
    // still divides.
    struct Case {
        double divisor;
        bool throws;
    } cases[] = { { 1e-10, true }, { -1e-10, true }, { 0, true }, { 1e-9, false }, { -1e-9, false } };
    for (const Case& c : cases) {
        f3dPoint v(1, 2, 3);
        // ThrownText gives an empty string when nothing is thrown, so one comparison covers both
        // outcomes and also checks the message.
        EXPECT_EQ(ThrownText([&] { v /= c.divisor; }), c.throws ? GEOM_TEXT_DIVISOR_ZERO : "") << c.divisor;
        if (c.throws) {
            // The divisor has to be tested before the first coordinate is divided, or a refused
            // division would leave v half changed.
            EXPECT_TRUE(v.x == 1 && v.y == 2 && v.z == 3);
        }
        f3dPoint w(1, 2, 3);
        EXPECT_EQ(ThrownText([&] { (void)(w / c.divisor); }), c.throws ? GEOM_TEXT_DIVISOR_ZERO : "");
    }
    EXPECT_STREQ(GEOM_TEXT_DIVISOR_ZERO, "点坐标或矢量的除数为零!");
}

TEST(Point3d, Bisect)
{
    struct Case {
        f3dPoint a, b, expected;
    } cases[] = {
        { f3dPoint(1, 0, 0), f3dPoint(-1, 0, 0), f3dPoint(0, 0, 1) },
        { f3dPoint(1, 0, 0), f3dPoint(0, 1, 0), f3dPoint(std::sqrt(0.5), std::sqrt(0.5), 0) },
        { f3dPoint(2, 0, 0), f3dPoint(0, 0, 5), f3dPoint(2, 0, 5).normalized() },
        // The zero test is on the squared length: a sum of length 3e-5 (squared 9e-10) is zero.
        { f3dPoint(1, 0, 0), f3dPoint(-1, 3e-5, 0), f3dPoint(0, 0, 1) },
        { f3dPoint(0, 0, 0), f3dPoint(0, 0, 0), f3dPoint(0, 0, 1) },
    };
    // Bisect adds the vectors as given and normalizes the sum, so a longer vector pulls the result
    // its way: (2,0,0) and (0,0,5) give the direction of (2,0,5). A sum that counts as zero gives
    // +Z.
    for (const Case& c : cases) {
        f3dPoint r = Bisect(c.a, c.b);
        EXPECT_NEAR(r.x, c.expected.x, 1e-12);
        EXPECT_NEAR(r.y, c.expected.y, 1e-12);
        EXPECT_NEAR(r.z, c.expected.z, 1e-12);
    }
}

TEST(Point3d, ArraysStartAsZeroPoints)
{
    f3dPoint pts[4];
    for (const f3dPoint& p : pts) {
        ExpectFreshPointHeader(p);
        EXPECT_TRUE(p.x == 0 && p.y == 0 && p.z == 0);
    }
}
