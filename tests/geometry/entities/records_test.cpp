// Tests of the edge record, the curve record and the marker symbol.
#include <gtest/gtest.h>
#include <vector>

#include "geometry/entities/atomline.h"
#include "geometry/entities/curve.h"
#include "geometry/entities/mark.h"

namespace {

// A plain aggregate, so expected segments can be written as braced lists, start point first.
struct Seg {
    double x1, y1, x2, y2;
};

// Compares exactly and in order, so a segment running the other way fails.
void ExpectLine(const f2dLine& l, const Seg& s)
{
    EXPECT_EQ(l.startPt.x, s.x1);
    EXPECT_EQ(l.startPt.y, s.y1);
    EXPECT_EQ(l.endPt.x, s.x2);
    EXPECT_EQ(l.endPt.y, s.y2);
}

} // namespace

TEST(AtomLine, ConversionToLine)
{
    f3dPoint a(1, 2, 3), b(4, 5, 6);
    a.id = 17;
    f3dAtomLine e;
    EXPECT_EQ(e.GetId(), 0);
    EXPECT_EQ(e.next, nullptr);
    e.id = 9;
    // The edge refers to the points through pointers, so a and b must outlive its use here.
    e.pStart = &a;
    e.pEnd = &b;
    e.feature = 4;
    EXPECT_EQ(e.GetId(), 9);
    // The line takes the edge's feature but not its id: 9 stays behind and l.id is 0. The end
    // points are copied with their headers, which is why startPt keeps id 17.
    f3dLine l = e;
    EXPECT_EQ(l.atom_type, 1);
    EXPECT_EQ(l.feature, 4);
    EXPECT_EQ(l.id, 0);
    EXPECT_EQ(l.pen.width, 1);
    EXPECT_TRUE(l.startPt == a);
    EXPECT_EQ(l.startPt.id, 17);
    EXPECT_TRUE(l.endPt == b);
}

TEST(AtomLine, MissingPointsGiveZeroPoints)
{
    f3dAtomLine e;
    // With pStart and pEnd never set, the conversion gives zero points instead of reading through
    // them.
    f3dLine l = e;
    EXPECT_TRUE(l.startPt.IsZero());
    EXPECT_TRUE(l.endPt.IsZero());
}

TEST(Curve, Construction)
{
    f3dCurve c;
    EXPECT_EQ(c.atom_type, 1);
    EXPECT_EQ(c.circle.atom_type, 3);
    EXPECT_EQ(c.arc.atom_type, 8);
    for (int v : c.para)
        EXPECT_EQ(v, 0);
    // The nested DATA record sets up its own circle, arc and para, with the same starting values
    // as the curve.
    f3dCurve::DATA d;
    EXPECT_EQ(d.circle.atom_type, 3);
    EXPECT_EQ(d.arc.atom_type, 8);
    EXPECT_EQ(d.para[4], 0);
    // The curve list copies the record whole.
    c.para[2] = 5;
    c.circle.radius = 2;
    f3dCurve e;
    e = c;
    EXPECT_EQ(e.para[2], 5);
    EXPECT_EQ(e.circle.radius, 2);
}

TEST(Mark, Defaults)
{
    CMark m;
    // Kind 2 is the cross, so a mark whose kind is never set still gets two lines from CreateMark.
    EXPECT_EQ(m.kind, 2);
    EXPECT_EQ(m.flag, 1);
    EXPECT_EQ(m.GetLineN(), 0);
    EXPECT_EQ(m.size, 0);
    EXPECT_EQ(m.id, 0);
    EXPECT_TRUE(m.pos.IsZero());
    EXPECT_EQ(m.line[0].atom_type, 1);
    // Slot 15 is the last of 16. Its pen width is 0, not the 1 of a fresh header.
    EXPECT_EQ(m.line[15].pen.width, 0);
}

TEST(Mark, CreateMarkByKind)
{
    // The sides run clockwise from the lower left corner, each starting where the one before
    // ended. The size is half a side: 5 gives -5 to 5.
    const Seg square[] = { { -5, -5, -5, 5 }, { -5, 5, 5, 5 }, { 5, 5, 5, -5 }, { 5, -5, -5, -5 } };
    const Seg cross[] = { { -5, -5, 5, 5 }, { -5, 5, 5, -5 } };
    struct Case {
        int kind;
        std::vector<Seg> lines;
    } cases[] = {
        { 1, { square[0], square[1], square[2], square[3] } },
        { 2, { cross[0], cross[1] } },
        { 3, { square[0], square[1], square[2], square[3], cross[0], cross[1] } },
    };
    for (const Case& c : cases) {
        CMark m;
        m.kind = c.kind;
        m.CreateMark(5, f2dPoint(0, 0));
        // A wrong count ends the test here, since comparing the lines one by one would then mean
        // nothing.
        ASSERT_EQ(m.GetLineN(), static_cast<int>(c.lines.size())) << c.kind;
        for (size_t i = 0; i < c.lines.size(); i++) {
            f2dLine out;
            m.GetLine(&out, static_cast<int>(i));
            ExpectLine(out, c.lines[i]);
        }
    }
}

TEST(Mark, CreateMarkAroundCentreAndUnknownKind)
{
    CMark m;
    // The default cross of size 2 around (10, 20) spans 8 to 12 and 18 to 22.
    m.CreateMark(2, f2dPoint(10, 20));
    f2dLine out;
    m.GetLine(&out, 0);
    ExpectLine(out, { 8, 18, 12, 22 });

    m.kind = 7;
    // An unknown kind leaves the mark as it was: the two lines around (10, 20) remain, with
    // nothing drawn at size 9.
    m.CreateMark(9, f2dPoint(0, 0));
    EXPECT_EQ(m.GetLineN(), 2);
    m.GetLine(&out, 0);
    ExpectLine(out, { 8, 18, 12, 22 });
}

TEST(Mark, GetLineIgnoresBadIndex)
{
    CMark m;
    m.CreateMark(5, f2dPoint(0, 0));
    f2dLine out;
    out.startPt.Set(42, 42);
    // The cross has two lines, so 2 is the first index past the count and 16 the first past the
    // slots. For these out stays untouched, shown by the 42 put in before.
    for (int i : { -1, 2, 16, 1000 }) {
        m.GetLine(&out, i);
        EXPECT_EQ(out.startPt.x, 42) << i;
    }
    // A null target is ignored too; getting past this call is the check.
    m.GetLine(nullptr, 0);
}

TEST(Mark, AssignmentCopiesOnlyValidLines)
{
    CMark src;
    src.kind = 2;
    src.CreateMark(5, f2dPoint(0, 0));
    src.id = 0x40;
    src.size = 5;
    src.pos.Set(1, 2, 3);
    CMark dst;
    dst.kind = 3;
    // Kind 3 fills six slots around (100, 100), more than the two that src brings, so leftovers
    // can be told apart.
    dst.CreateMark(1, f2dPoint(100, 100));
    dst = src;
    EXPECT_EQ(dst.GetLineN(), 2);
    EXPECT_EQ(dst.id, 0x40);
    EXPECT_EQ(dst.size, 5);
    EXPECT_EQ(dst.kind, 2);
    EXPECT_TRUE(dst.pos == f3dPoint(1, 2, 3));
    ExpectLine(dst.line[0], { -5, -5, 5, 5 });
    // Slots past the source's count keep the old square's sides.
    ExpectLine(dst.line[2], { 101, 101, 101, 99 });

    // A damaged count copies no more than the 16 slots hold.
    CMark bad;
    bad.line_count = 1000;
    CMark copy;
    copy = bad;
    // The count itself is taken over unchanged; the limit applies to the copied lines.
    EXPECT_EQ(copy.line_count, 1000);
}
