// Datum point, line and plane records: bytes built independently, round trips, damaged data, design vectors.
#include "model/parts/datum/datumitems.h"
#include "model/parts/datum/design_vector.h"
#include "model/tower/tower.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Little-endian record bytes, as the archive lays them out.
struct Bytes {
    std::vector<uint8_t> b;
    // Shifts put the low byte first whatever the machine's own byte order, so 0x123 becomes 23 01
    // 00 00. The builders return the object itself, so a chained call reads like the record from
    // front to back.
    Bytes& u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    Bytes& u16(uint16_t v)
    {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
        return *this;
    }
    // The bit pattern is copied out with memcpy, as reading a double through an integer pointer is
    // undefined. 1.5 is 0x3FF8000000000000 and ends in the bytes F8 3F.
    Bytes& f64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            b.push_back(uint8_t(bits >> (8 * i)));
        return *this;
    }
    Bytes& pt(double x, double y, double z) { return f64(x).f64(y).f64(z); }
    // A fixed field of raw (code page 936) bytes, zero-padded.
    Bytes& text(const std::string& raw, size_t width)
    {
        std::string field = raw;
        // resize pads a short text but would silently cut a longer one, so callers must keep the
        // raw text below the width.
        field.resize(width, '\0');
        b.insert(b.end(), field.begin(), field.end());
        return *this;
    }
};

// Each call writes into a new archive, so the result is one record and nothing else. Comparing it
// with Bytes checks the order, width and value of the stored fields at once.
std::vector<uint8_t> Stored(CDatumPoint& p)
{
    CArchive ar(CArchive::store);
    p.Serialize(ar);
    return ar.Bytes();
}

const std::string kJiaoGang = "\xBD\xC7\xB8\xD6"; // "角钢" in code page 936

// One point goes through the styles with its fields kept from step to step, so parameters left
// over from an earlier style must stay out of the record. The common part takes 4 + 4 + 4 + 50 +
// 24 = 86 bytes; style 2 adds 2 + 4 + 4 + 2 + 24 for 122, and style 4 adds 4 + 2 for 92.
TEST(DatumRecords, PointRecordsByStyle)
{
    CTower tower;
    CDatumPoint* p = tower.DatumPoint.Add(true);
    tower.DatumPoint.SetHandle(p, 0x31);
    p->number = 7;
    p->SetDescription("角钢");
    p->pos.Set(1.5, -2, 3);

    p->datum_pos_style = 0;
    p->hDatumRod = 0x77; // not stored for style 0
    Bytes manual;
    manual.u32(0x31).u32(0).u32(7).text(kJiaoGang, 50).pt(1.5, -2, 3);
    EXPECT_EQ(Stored(*p), manual.b);
    EXPECT_EQ(manual.b.size(), 86u);

    p->datum_pos_style = 1;
    p->direction = 1;
    p->offset_wing = 1;
    p->len_offset = 100;
    p->wing_offset = -10;
    p->normal_offset = 2.5;
    Bytes ber;
    ber.u32(0x31).u32(1).u32(7).text(kJiaoGang, 50).pt(1.5, -2, 3);
    ber.u16(1).u32(0x77).u16(1).f64(100).f64(-10).f64(2.5);
    EXPECT_EQ(Stored(*p), ber.b);

    p->datum_pos_style = 2;
    p->hDatumNode = 0x88;
    Bytes node;
    node.u32(0x31).u32(2).u32(7).text(kJiaoGang, 50).pt(1.5, -2, 3);
    node.u16(1).u32(0x77).u32(0x88).u16(1).f64(100).f64(-10).f64(2.5);
    EXPECT_EQ(Stored(*p), node.b);
    EXPECT_EQ(node.b.size(), 122u);

    p->datum_pos_style = 3;
    p->hDatumLine1 = 0x41;
    p->hDatumLine2 = 0x42;
    Bytes cross;
    cross.u32(0x31).u32(3).u32(7).text(kJiaoGang, 50).pt(1.5, -2, 3).u32(0x41).u32(0x42);
    EXPECT_EQ(Stored(*p), cross.b);

    p->datum_pos_style = 4;
    p->hDatumLine = 0x43;
    p->axis = 2;
    Bytes onLine;
    onLine.u32(0x31).u32(4).u32(7).text(kJiaoGang, 50).pt(1.5, -2, 3).u32(0x43).u16(2);
    EXPECT_EQ(Stored(*p), onLine.b);
    EXPECT_EQ(onLine.b.size(), 92u);

    p->datum_pos_style = 5;
    p->hDatumPlane = 0x44;
    Bytes onPlane;
    // Styles 4 and 5 share the axis field, so the 2 set for the line is what follows the plane's
    // handle here.
    onPlane.u32(0x31).u32(5).u32(7).text(kJiaoGang, 50).pt(1.5, -2, 3).u32(0x44).u16(2);
    EXPECT_EQ(Stored(*p), onPlane.b);

    p->datum_pos_style = 9; // unknown styles store no parameters
    Bytes unknown;
    unknown.u32(0x31).u32(9).u32(7).text(kJiaoGang, 50).pt(1.5, -2, 3);
    EXPECT_EQ(Stored(*p), unknown.b);
}

TEST(DatumRecords, PointIsReadWithItsHandleIndexed)
{
    CTower tower;
    Bytes rec;
    // The A is added as a string of its own: written straight after \xD6 it would be taken for a
    // further hex digit of that escape.
    rec.u32(0x123).u32(2).u32(-5).text(kJiaoGang + "A", 50).pt(4, 5, 6);
    rec.u16(0xFFFF).u32(0x77).u32(0x88).u16(0).f64(1).f64(2).f64(3);
    CDatumPoint* p = tower.DatumPoint.Add(true);
    EXPECT_EQ(tower.DatumPoint.FromHandle(p->handle), p); // looked up before reading
    CArchive ar { std::span<const uint8_t>(rec.b) };
    p->Serialize(ar);
    EXPECT_TRUE(ar.IsAtEnd());
    EXPECT_EQ(p->handle, 0x123u);
    // The handle changed from the one given by Add to the one in the record, so the lookups,
    // already used once, have to follow.
    EXPECT_EQ(tower.DatumPoint.FromHandle(0x123), p);
    EXPECT_EQ(tower.FromHandle(0x123), p);
    EXPECT_EQ(p->datum_pos_style, 2);
    EXPECT_EQ(p->number, -5);
    EXPECT_EQ(p->description.Str(), "角钢A");
    EXPECT_EQ(p->pos, f3dPoint(4, 5, 6));
    EXPECT_EQ(p->direction, -1);
    EXPECT_EQ(p->hDatumRod, 0x77u);
    EXPECT_EQ(p->hDatumNode, 0x88u);
    EXPECT_EQ(p->offset_wing, 0);
    EXPECT_EQ(p->len_offset, 1);
    EXPECT_EQ(p->wing_offset, 2);
    EXPECT_EQ(p->normal_offset, 3);
    EXPECT_EQ(Stored(*p), rec.b);
}

// The cut leaves 6 of the 32 parameter bytes of style 1, so handle, text and position were
// readable in full. They still must not reach the object: a read has to gather its values before
// it assigns one, or a failure would leave a mix of old and new.
TEST(DatumRecords, TruncatedPointLeavesTheObject)
{
    CTower tower;
    CDatumPoint* p = tower.DatumPoint.Add(true);
    const uint32_t h = p->handle;
    p->pos.Set(1, 2, 3);
    p->SetDescription("keep");
    Bytes rec;
    rec.u32(0x500).u32(1).u32(0).text("new", 50).pt(4, 5, 6).u16(1).u32(0x77); // parameters cut off
    CArchive ar { std::span<const uint8_t>(rec.b) };
    EXPECT_THROW(p->Serialize(ar), CArchiveException);
    EXPECT_EQ(p->handle, h);
    EXPECT_EQ(p->datum_pos_style, 0);
    EXPECT_EQ(p->pos, f3dPoint(1, 2, 3));
    EXPECT_EQ(p->description.Str(), "keep");
    EXPECT_EQ(tower.DatumPoint.FromHandle(h), p);
}

// The two records differ in order: a line stores its point handles before its computed ends, a
// plane stores base and normal before its handles. The sizes are 4 + 4 + 50 + 8 + 48 = 114 and 4 +
// 4 + 50 + 48 + 12 = 118.
TEST(DatumRecords, LineAndPlaneRecords)
{
    CTower tower;
    CDatumLine* line = tower.DatumLine.Add(true);
    tower.DatumLine.SetHandle(line, 0x40);
    line->number = 3;
    line->SetDescription("L1");
    line->hPointArr[0] = 0x21;
    line->hPointArr[1] = 0x22;
    line->startPt.Set(1, 2, 3);
    line->endPt.Set(4, 5, 6);
    Bytes lineBytes;
    lineBytes.u32(0x40).u32(3).text("L1", 50).u32(0x21).u32(0x22).pt(1, 2, 3).pt(4, 5, 6);
    CArchive out(CArchive::store);
    line->Serialize(out);
    EXPECT_EQ(out.Bytes(), lineBytes.b);
    EXPECT_EQ(lineBytes.b.size(), 114u);

    CDatumPlane* plane = tower.DatumPlane.Add(true);
    tower.DatumPlane.SetHandle(plane, 0x50);
    plane->number = 4;
    plane->SetDescription("角钢");
    plane->base_pos.Set(1, 1, 1);
    plane->work_norm.Set(0, 0, 1);
    plane->hPointArr[0] = 0x21;
    plane->hPointArr[1] = 0x22;
    plane->hPointArr[2] = 0x23;
    Bytes planeBytes;
    planeBytes.u32(0x50).u32(4).text(kJiaoGang, 50).pt(1, 1, 1).pt(0, 0, 1).u32(0x21).u32(0x22).u32(0x23);
    CArchive out2(CArchive::store);
    plane->Serialize(out2);
    EXPECT_EQ(out2.Bytes(), planeBytes.b);
    EXPECT_EQ(planeBytes.b.size(), 118u);

    // Read back into fresh items of another tower.
    CTower other;
    CDatumLine* line2 = other.DatumLine.Add(true);
    CArchive in { std::span<const uint8_t>(lineBytes.b) };
    line2->Serialize(in);
    EXPECT_EQ(line2->handle, 0x40u);
    EXPECT_EQ(other.DatumLine.FromHandle(0x40), line2);
    EXPECT_EQ(line2->number, 3);
    EXPECT_EQ(line2->description.Str(), "L1");
    EXPECT_EQ(line2->hPointArr[1], 0x22u);
    EXPECT_EQ(line2->endPt, f3dPoint(4, 5, 6));
    CDatumPlane* plane2 = other.DatumPlane.Add(true);
    CArchive in2 { std::span<const uint8_t>(planeBytes.b) };
    plane2->Serialize(in2);
    EXPECT_EQ(other.DatumPlane.FromHandle(0x50), plane2);
    EXPECT_EQ(plane2->description.Str(), "角钢");
    EXPECT_EQ(plane2->GetNorm(), f3dPoint(0, 0, 1));
    EXPECT_EQ(plane2->hPointArr[2], 0x23u);

    // A plane record cut short changes nothing.
    std::vector<uint8_t> cut(planeBytes.b.begin(), planeBytes.b.end() - 3);
    CDatumPlane* plane3 = other.DatumPlane.Add(true);
    const uint32_t h3 = plane3->handle;
    CArchive in3 { std::span<const uint8_t>(cut) };
    // The missing 3 bytes belong to the last point handle, so the fields before it were complete
    // when the read failed.
    EXPECT_THROW(plane3->Serialize(in3), CArchiveException);
    EXPECT_EQ(plane3->handle, h3);
    EXPECT_EQ(plane3->GetNorm(), f3dPoint(0, 0, 0));
}

TEST(DesignVector, FollowsTheLegNormalOfItsAngle)
{
    CTower tower;
    CJgPart* jg = tower.Jg.Add(true);
    jg->startPos.Set(0, 0, 0);
    jg->endPos.Set(0, 0, 1000);
    jg->normX.Set(1, 0, 0);
    jg->normY.Set(0, 1, 0);
    struct Case {
        int32_t wing, direction, manual;
        f3dPoint expected;
    };
    // Wing 0 takes normX and wing 1 normY, and direction 1 turns the sign: wing 1 with direction 1
    // gives (0, -1, 0). The result is 1 even where the vector is left alone, so it doesn't tell
    // whether anything was written.
    const Case cases[] = {
        { 0, 0, 0, { 1, 0, 0 } }, { 0, 1, 0, { -1, 0, 0 } }, { 1, 0, 0, { 0, 1, 0 } },
        { 1, 1, 0, { 0, -1, 0 } }, { 2, 0, 0, { 7, 7, 7 } }, // out of range: unchanged
        { 0, 2, 0, { 7, 7, 7 } }, { 0, 0, 1, { 7, 7, 7 } }, // typed in
    };
    for (const Case& c : cases) {
        CDesignVector v;
        v.vector.Set(7, 7, 7);
        v.hDatumPart = int32_t(jg->handle);
        v.norm_wing = c.wing;
        v.direction = c.direction;
        v.bManual = c.manual;
        EXPECT_EQ(v.UpdateVector(), 1);
        EXPECT_EQ(v.vector, c.expected);
    }
    // Without its angle even a typed-in vector reports 0 and stays.
    CDesignVector manual;
    manual.vector.Set(7, 7, 7);
    manual.bManual = 1;
    manual.hDatumPart = 0x999;
    EXPECT_EQ(manual.UpdateVector(), 0);
    EXPECT_EQ(manual.vector, f3dPoint(7, 7, 7));
}

} // namespace
