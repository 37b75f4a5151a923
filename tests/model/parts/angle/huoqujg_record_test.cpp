// Bent angle model-file record: the current layout byte for byte, older layouts read by their gates, damaged records.
#include "huoqujg_fixture.h"

#include "model/base/version.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using huoqutest::BentFixture;
using huoqutest::Bytes;

// The literal is split because a hex escape takes every hex digit that follows; unsplit, the 1
// would become part of \xD6.
const std::string kPartNoCp936 = "\xBD\xC7\xB8\xD6" "1"; // "角钢1"

// The record values, each in the form its layout stores it.
struct Stored {
    // The defaults differ from what the tests preset on the bent angle or its segments, so each
    // check shows where a value came from.
    uint32_t cfgWord = 0x6;
    uint32_t handle = 0x1234;
    uint32_t permission = 0x4;
    double wingWide = 80;
    double wingThick = 7;
    uint16_t classFlags = 32;
    char material = 'H';
    std::vector<uint32_t> segs;
};

bool AtLeast(const std::string& v, const char* gate)
{
    return CompareVersion(v.c_str(), gate) >= 0;
}

std::vector<uint8_t> BentBytes(const std::string& v, const Stored& s)
{
    Bytes b;
    if (AtLeast(v, "1.40.00.10"))
        b.U32(s.cfgWord);
    if (AtLeast(v, "1.00.00.06"))
        b.U32(s.handle);
    if (AtLeast(v, "2.52.2.3"))
        b.U32(s.permission);
    if (AtLeast(v, "1.00.00.08"))
        b.F64(s.wingWide).F64(s.wingThick).Fixed(kPartNoCp936, 16).U16(s.classFlags).U8(uint8_t(s.material));
    b.U16(uint16_t(s.segs.size()));
    for (uint32_t h : s.segs)
        b.U32(h);
    return b.b;
}

// If Serialize throws, left keeps the caller's value, because it is set only after a complete
// read.
void Load(CHuoQuJgPart& bent, const std::vector<uint8_t>& bytes, uint64_t* left = nullptr)
{
    CArchive ar(std::span<const uint8_t>(bytes.data(), bytes.size()));
    bent.Serialize(ar);
    if (left)
        *left = ar.GetRemaining();
}

TEST(HuoQuJgRecord, StoresTheCurrentLayout)
{
    BentFixture f;
    f.SetVersion("2.60.0.0");
    CJgPart* a = f.NewSeg({ 0, 0, 0 }, { 1000, 0, 0 }, nullptr, nullptr);
    CJgPart* b = f.NewSeg({ 1000, 0, 0 }, { 1000, 500, 0 }, nullptr, nullptr);
    CHuoQuJgPart* bent = f.NewBent({ a, b });
    Stored s;
    // The handles come from the fixture's parts, so they are copied into the table; everything
    // else goes from the table to the bent angle. classFlags is not set on it, so its own class
    // has to store as 32.
    s.handle = bent->handle;
    s.segs = { a->handle, b->handle };
    bent->cfgWord = s.cfgWord;
    bent->permission = s.permission;
    bent->wingWide = s.wingWide;
    bent->wingThick = s.wingThick;
    // Memory holds the text as in this source, while the record must hold the code page 936 bytes
    // of kPartNoCp936, so storing has to convert it.
    std::strcpy(bent->partNo, "角钢1");
    bent->material = s.material;

    CArchive ar(CArchive::store);
    bent->Serialize(ar);
    EXPECT_EQ(ar.Bytes(), BentBytes("2.60.0.0", s));
    EXPECT_EQ(ar.Bytes().size(), 57u);
}

TEST(HuoQuJgRecord, ReadsEveryLayoutByItsGates)
{
    // Segment handles that name no angle: the stored fields stay as read.
    const char* versions[] = { "1.00.00.05", "1.00.00.06", "1.00.00.08", "1.40.00.10", "2.52.2.2", "2.52.2.3", "2.60.0.0" };
    for (const char* v : versions) {
        SCOPED_TRACE(v);
        BentFixture f;
        f.SetVersion(v);
        CHuoQuJgPart* bent = f.NewBent({});
        const uint32_t oldHandle = bent->handle;
        // Values no record here carries: where a layout lacks the field, they must still be there
        // after reading.
        bent->cfgWord = 0x1;
        bent->permission = 0x80000000u;
        bent->statMatNo = 9;
        Stored s;
        s.segs = { 0x7000, 0x7001 };
        uint64_t left = 99;
        Load(*bent, BentBytes(v, s), &left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(bent->cfgWord, AtLeast(v, "1.40.00.10") ? s.cfgWord : 0x1u);
        const uint32_t h = AtLeast(v, "1.00.00.06") ? s.handle : oldHandle;
        EXPECT_EQ(bent->handle, h);
        EXPECT_EQ(f.tower.HuoQuJg.FromHandle(h), bent);
        EXPECT_EQ(bent->permission, AtLeast(v, "2.52.2.3") ? s.permission : 0x80000000u);
        const bool sized = AtLeast(v, "1.00.00.08");
        EXPECT_EQ(bent->wingWide, sized ? s.wingWide : 100);
        EXPECT_EQ(bent->wingThick, sized ? s.wingThick : 10);
        EXPECT_STREQ(bent->partNo, sized ? "角钢1" : "");
        EXPECT_EQ(bent->material, sized ? 'H' : CHuoQuJgPart().material);
        EXPECT_EQ(bent->classFlags, JG_CLASS_BENT);
        EXPECT_EQ(bent->segList.GetNodeNum(), 0);
        // No layout stores statMatNo and no segment is found to supply it, yet the 9 set above has
        // to be cleared.
        EXPECT_EQ(bent->statMatNo, 0);
    }
}

// Where segments are found, the first one overrides the record: 63 x 5 from a wins over the stored
// 80 x 7, and the 70 x 6 of b is ignored. statMatCoef and statMatNo are not in the record and can
// come only from the segment.
TEST(HuoQuJgRecord, SegmentsGiveSizeNumberAndMaterial)
{
    BentFixture f;
    f.SetVersion("2.60.0.0");
    CJgPart* a = f.NewSeg({ 0, 0, 0 }, { 1000, 0, 0 }, nullptr, nullptr);
    CJgPart* b = f.NewSeg({ 1000, 0, 0 }, { 1000, 500, 0 }, nullptr, nullptr);
    a->wingWide = 63;
    a->wingThick = 5;
    std::strcpy(a->partNo, "A1");
    a->cfgWord = 0x30;
    a->material = 'S';
    a->statMatCoef = 3;
    a->statMatNo = 12;
    b->wingWide = 70;
    b->wingThick = 6;
    CHuoQuJgPart* bent = f.NewBent({});
    Stored s;
    s.segs = { a->handle, b->handle };
    Load(*bent, BentBytes("2.60.0.0", s));
    ASSERT_EQ(bent->segList.GetNodeNum(), 2);
    // GetFirst must come before GetNext, which continues from it; together they check that the
    // stored order is kept.
    EXPECT_EQ(*bent->segList.GetFirst(), a);
    EXPECT_EQ(*bent->segList.GetNext(), b);
    EXPECT_EQ(bent->wingWide, 63);
    EXPECT_EQ(bent->wingThick, 5);
    EXPECT_STREQ(bent->partNo, "A1");
    EXPECT_EQ(bent->cfgWord, 0x30u);
    EXPECT_EQ(bent->material, 'S');
    EXPECT_EQ(bent->statMatCoef, 3);
    EXPECT_EQ(bent->statMatNo, 12);
}

TEST(HuoQuJgRecord, MissingSegmentHandlesAreSkipped)
{
    BentFixture f;
    f.SetVersion("2.60.0.0");
    CJgPart* a = f.NewSeg({ 0, 0, 0 }, { 1000, 0, 0 }, nullptr, nullptr);
    CJgPart* b = f.NewSeg({ 1000, 0, 0 }, { 1000, 500, 0 }, nullptr, nullptr);
    std::strcpy(b->partNo, "B2");
    const struct {
        std::vector<uint32_t> handles;
        std::vector<CJgPart*> expected;
    } cases[] = {
        { { a->handle, 0x7777 }, { a } }, // the second segment is gone
        { { 0x7777, b->handle }, { b } },
        { { 0x10, a->handle, b->handle }, { a, b } }, // a handle below 0x20 names nothing
    };
    for (const auto& c : cases) {
        CHuoQuJgPart* bent = f.NewBent({});
        Stored s;
        // The bent angles of earlier cases stay in the tower, so the growing count gives each case
        // a handle of its own.
        s.handle = 0x5000 + f.tower.HuoQuJg.GetNodeNum();
        s.segs = c.handles;
        Load(*bent, BentBytes("2.60.0.0", s));
        std::vector<CJgPart*> got;
        for (CJgPart* seg : bent->segList)
            got.push_back(seg);
        EXPECT_EQ(got, c.expected);
        // The number comes from the first segment that was found, not the first one stored: with
        // 0x7777 in front, b supplies "B2".
        EXPECT_STREQ(bent->partNo, c.expected.front()->partNo);
        EXPECT_EQ(bent->IsSegCountInvalid(), c.expected.size() < 2 ? -1 : 0);
    }
}

TEST(HuoQuJgRecord, RoundTripKeepsTheSegments)
{
    BentFixture f;
    f.SetVersion("2.60.0.0");
    CJgPart* a = f.NewSeg({ 0, 0, 0 }, { 1000, 0, 0 }, nullptr, nullptr);
    CJgPart* b = f.NewSeg({ 1000, 0, 0 }, { 1000, 500, 0 }, nullptr, nullptr);
    CJgPart* c = f.NewSeg({ 1000, 500, 0 }, { 1000, 500, 300 }, nullptr, nullptr);
    // The order c, a, b differs from both the creation order and the run of the ridge, so a reader
    // that sorted the segments would fail.
    CHuoQuJgPart* bent = f.NewBent({ c, a, b });
    // SetPartNo also writes the number into the segments. That matters because reading takes it
    // from the first segment, here c.
    bent->SetPartNo("火曲7");
    CArchive out(CArchive::store);
    bent->Serialize(out);
    CHuoQuJgPart* copy = f.NewBent({});
    Load(*copy, out.Bytes());
    std::vector<CJgPart*> got;
    for (CJgPart* seg : copy->segList)
        got.push_back(seg);
    EXPECT_EQ(got, (std::vector<CJgPart*> { c, a, b }));
    EXPECT_STREQ(copy->partNo, "火曲7");
    EXPECT_EQ(copy->handle, bent->handle);
}

// Every record cut short, and a count larger than the data, throw and leave the bent angle as it was.
TEST(HuoQuJgRecord, DamagedRecordChangesNothing)
{
    BentFixture f;
    f.SetVersion("2.60.0.0");
    CJgPart* a = f.NewSeg({ 0, 0, 0 }, { 1000, 0, 0 }, nullptr, nullptr);
    CJgPart* b = f.NewSeg({ 1000, 0, 0 }, { 1000, 500, 0 }, nullptr, nullptr);
    // The first stored segment gets its own size, so a read that applied it before failing would
    // turn the bent angle's width from 100 into 63.
    a->wingWide = 63;
    a->wingThick = 5;
    CHuoQuJgPart* bent = f.NewBent({ b });
    std::strcpy(bent->partNo, "OLD");
    bent->cfgWord = 0x1;
    const uint32_t h = bent->handle;
    Stored s;
    s.segs = { a->handle, b->handle };
    const std::vector<uint8_t> full = BentBytes("2.60.0.0", s);
    std::vector<std::vector<uint8_t>> damaged;
    // The cuts run from an empty record to one lacking only its last byte, 57 in all.
    for (size_t n = 0; n < full.size(); ++n)
        damaged.emplace_back(full.begin(), full.begin() + n);
    std::vector<uint8_t> bigCount = full;
    // 47 is the sum of the fields ahead of the count: 4 + 4 + 4 + 8 + 8 + 16 + 2 + 1. A field
    // added before the count moves it.
    bigCount[47] = 0xFF; // the count's low byte: 0x00FF segments for 8 bytes
    damaged.push_back(bigCount);
    for (const auto& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        EXPECT_THROW(Load(*bent, bytes), CArchiveException);
        EXPECT_EQ(bent->handle, h);
        EXPECT_EQ(f.tower.HuoQuJg.FromHandle(h), bent);
        EXPECT_EQ(bent->cfgWord, 0x1u);
        EXPECT_EQ(bent->permission, 0x80000000u);
        EXPECT_EQ(bent->wingWide, 100);
        EXPECT_STREQ(bent->partNo, "OLD");
        // ASSERT stops here if the list is empty, since the next line dereferences its first
        // entry.
        ASSERT_EQ(bent->segList.GetNodeNum(), 1);
        EXPECT_EQ(*bent->segList.GetFirst(), b);
    }
}

} // namespace
