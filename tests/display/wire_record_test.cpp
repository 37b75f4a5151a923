// The entity store's compact points and lines: what they keep, the whole records they give back bit for
// bit, and the address a pick hands out.
#include "display/wire_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

template <class T> bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

f3dLine PlainLine()
{
    f3dLine line;
    line.id = 0x41;
    line.state = 0;
    line.pen = { 0x00FF8040, 2, PEN_STYLE_DASH };
    line.startPt.Set(1.5, -2, 3);
    line.endPt.Set(-0.0, 7, 1e300); // -0.0 stays -0.0
    return line;
}

} // namespace

TEST(WireRecord, CompactRecordsAreSmallerThanTheWholeOnes)
{
    EXPECT_LT(sizeof(CWireLine), sizeof(f3dLine) / 2);
    EXPECT_LT(sizeof(CWirePoint), sizeof(f3dPoint));
}

// Every way a record may differ from the one the server builds gives it back bit for bit; only the
// plain ones are held without the whole record.
TEST(WireRecord, LinesComeBackBitForBit)
{
    struct Case {
        const char* what;
        void (*change)(f3dLine&);
        bool keptWhole;
    } cases[] = {
        { "a line the server builds", [](f3dLine&) {}, false },
        { "selected, with a feature",
            [](f3dLine& l) {
                l.state = 3;
                l.feature = 9;
            },
            false },
        { "a line of two given points", [](f3dLine& l) { l.atom_type = ATOM_UNSET; }, false },
        { "a label", [](f3dLine& l) { std::strcpy(l.label, "腹板"); }, true },
        { "a flag", [](f3dLine& l) { l.flag = 0; }, true },
        { "an end point's identifier", [](f3dLine& l) { l.endPt.id = 5; }, true },
        { "an end point's pen", [](f3dLine& l) { l.startPt.pen.width = 0; }, true },
        { "a start point of another type", [](f3dLine& l) { l.startPt.atom_type = ATOM_UNSET; }, true },
    };
    for (const Case& c : cases) {
        f3dLine line = PlainLine();
        c.change(line);
        CWireLine kept(line);
        EXPECT_EQ(kept.AtomIfMade() != nullptr, c.keptWhole) << c.what;
        EXPECT_TRUE(SameBytes(kept.Copy(), line)) << c.what;
        EXPECT_EQ(kept.Id(), line.id) << c.what;
        EXPECT_EQ(kept.State(), line.state) << c.what;
        EXPECT_EQ(kept.AtomType(), line.atom_type) << c.what;
        EXPECT_EQ(kept.Pen().crColor, line.pen.crColor) << c.what;
        EXPECT_EQ(kept.Pen().style, line.pen.style) << c.what;
        EXPECT_TRUE(std::signbit(kept.End().x)) << c.what;
        EXPECT_EQ(kept.End().z, 1e300) << c.what;
        EXPECT_TRUE(SameBytes(*kept.Atom(), line)) << c.what;
    }
}

TEST(WireRecord, PointsComeBackBitForBit)
{
    f3dPoint point(4, 5, -6);
    point.id = 7;
    point.feature = 2; // a plate keeps a vertex's face number here
    point.pen = { 0x000000FF, 1, 0 };
    CWirePoint plain(point);
    EXPECT_EQ(plain.AtomIfMade(), nullptr);
    EXPECT_TRUE(SameBytes(plain.Copy(), point));
    EXPECT_EQ(plain.Pos().z, -6);

    point.label[23] = 'x';
    CWirePoint labelled(point);
    EXPECT_NE(labelled.AtomIfMade(), nullptr);
    EXPECT_TRUE(SameBytes(labelled.Copy(), point));

    EXPECT_TRUE(SameBytes(CWirePoint().Copy(), f3dPoint()));
    EXPECT_TRUE(SameBytes(CWireLine().Copy(), f3dLine()));
}

// The whole record handed out stays at one address, and it is the record from then on: the host's
// and the server's writes through it are what the store reads.
TEST(WireRecord, TheHandedOutRecordIsTheRecord)
{
    CWireLine line(PlainLine());
    f3dLine* whole = line.Atom();
    EXPECT_EQ(line.Atom(), whole);
    EXPECT_EQ(line.AtomIfMade(), whole);
    whole->state = 1;
    EXPECT_EQ(line.State(), 1);
    line.SetState(0);
    EXPECT_EQ(whole->state, 0);
    whole->startPt.x = 99;
    EXPECT_EQ(line.Start().x, 99);

    f3dLine other = PlainLine();
    other.id = 3;
    line.Set(other);
    EXPECT_EQ(line.Atom(), whole); // replaced in place
    EXPECT_EQ(whole->id, 3);

    CWireLine moved(std::move(line));
    EXPECT_EQ(moved.AtomIfMade(), whole);
}
