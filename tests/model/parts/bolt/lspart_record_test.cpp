// The bolt's model-file record: the current layout byte for byte, and every older layout read back.
#include "records_bytes.h"
#include "lspart_bytes.h"

#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <sstream>
#include <string>

namespace {

using lstest::Bytes;

// The test's own version order: four dot-separated numbers compared field by field.
bool Ge(const std::string& v, const std::string& gate)
{
    std::istringstream a(v), b(gate);
    for (int i = 0; i < 4; ++i) {
        std::string fa, fb;
        std::getline(a, fa, '.');
        std::getline(b, fb, '.');
        long na = std::atol(fa.c_str()), nb = std::atol(fb.c_str());
        if (na != nb)
            return na > nb;
    }
    // Equal versions count as reached: a file of exactly the gate's version already has the newer
    // layout.
    return true;
}

// The values every layout below stores (each in the form its layout has).
struct Stored {
    uint32_t handle = 0x123;
    uint32_t permission = 0x4;
    int32_t diameter = 24;
    double headDiameter = 41.6, headHeight = 15, holeInc = 1.5;
    // Bit n of the word stands for ray n + 1, so 6 has bits 1 and 2 set.
    uint32_t rayWord = 6;  // rays 2 and 3
    int32_t rayCode = 12;  // the same rays in the code of files before 2.00.00.00
    uint16_t footNail = 1, springWasher = 1, nonStat = 1, doubleNut = 1, antiTheft = 1;
    double validLen = 80, orgLen = 70, through = 45.5;
    int32_t refCount = 3;
    int16_t thick = 4, count = 2;
    double offset = 7.5;
    // The gauges are integers because the record keeps them whole in each layout, while the
    // lengths below carry fractions so that layouts which cut them can be told apart.
    int32_t posStyle = 2, direction = 1, gauge1 = 40, gauge2 = 50;
    uint32_t jg1 = 0x30, jg2 = 0x31, ls = 0x32, node = 0x33;
    double lenOffset = 120.5, wingOffset = 30.25, normOffset = -6.5;
    int32_t offsetWing = 1, normWing = 1, normDirection = 1, manual = 1;
    uint32_t datumPart = 0x34;
    double base[3] = { 1, 2, 3 };
    double axis[3] = { 0, 0, 1 };
};

Bytes BuildRecord(const std::string& v, const Stored& x)
{
    Bytes b;
    b.U32(x.handle);
    if (Ge(v, "2.52.2.0"))
        b.U32(x.permission);
    b.I32(x.diameter).F64(x.headDiameter).F64(x.headHeight).F64(x.holeInc);
    if (Ge(v, "2.00.00.00"))
        b.U32(x.rayWord);
    else
        b.I32(x.rayCode);
    b.U16(x.footNail).U16(x.springWasher);
    if (Ge(v, "2.50.00.00")) {
        b.U16(x.nonStat).U16(x.doubleNut);
        if (Ge(v, "2.71.0.1"))
            b.U16(x.antiTheft);
    } else {
        // Older files have no hole flag here, and their double-nut flag takes four bytes, the same
        // room as the two 16-bit flags that replaced it.
        b.U32(x.doubleNut);
    }
    b.F64(x.validLen).F64(x.orgLen).F64(x.through).I32(x.refCount);
    if (!Ge(v, "2.50.00.00"))
        b.F64(-x.normOffset);
    b.Point(x.base[0], x.base[1], x.base[2]).Point(x.axis[0], x.axis[1], x.axis[2]);
    if (Ge(v, "1.40.00.06")) {
        b.U16(0);  // washers
        if (!Ge(v, "2.52.3.0"))
            b.U16(0xABCD);
        b.I16(x.thick).I16(x.count);
        if (Ge(v, "2.52.3.0"))
            b.F64(x.offset);
    } else {
        // The oldest gasket has no type and no offset, and its two extra bytes come after the
        // count rather than before the thickness.
        b.I16(x.thick).I16(x.count).U16(0xEEEE);
    }
    b.Fixed("8.8", 4);
    // The first layouts stop at the grade, so a reader that went on to the design would run into
    // whatever comes next in the file.
    if (!Ge(v, "1.00.00.15"))
        return b;
    // This early design uses 16-bit words, so the length 120.5 is stored as 120. It has no normal
    // direction or manual flag, and the datum-bolt handle is present only from 1.00.00.18.
    if (!Ge(v, "1.00.00.19")) {
        b.U16(uint16_t(x.posStyle)).U16(uint16_t(x.direction)).U16(uint16_t(x.gauge1)).U16(uint16_t(x.gauge2));
        b.U32(x.jg1).U32(x.jg2);
        if (Ge(v, "1.00.00.18"))
            b.U32(x.ls);
        b.U32(x.node);
        b.U16(uint16_t(x.lenOffset)).U16(uint16_t(x.offsetWing)).U16(uint16_t(x.wingOffset));
        b.U16(uint16_t(x.normWing)).U32(x.datumPart);
        return b;
    }
    b.U32(uint32_t(x.posStyle)).U32(uint32_t(x.direction)).I32(x.gauge1).I32(x.gauge2);
    b.U32(x.jg1).U32(x.jg2).U32(x.ls).U32(x.node);
    if (Ge(v, "1.00.00.26"))
        b.F64(x.lenOffset);
    else
        b.I32(int32_t(x.lenOffset));
    b.U32(uint32_t(x.offsetWing));
    if (Ge(v, "1.00.00.26"))
        b.F64(x.wingOffset);
    else
        b.I32(int32_t(x.wingOffset));
    if (Ge(v, "2.50.00.00"))
        b.F64(x.normOffset);
    b.U32(uint32_t(x.normWing));
    if (Ge(v, "1.00.00.20"))
        b.U32(uint32_t(x.normDirection));
    if (Ge(v, "1.60.00.01"))
        b.U16(uint16_t(x.manual));
    b.U32(x.datumPart);
    return b;
}

using recordtest::SetVersion;

// A bolt holding the values of Stored as a current file carries them.
void Fill(CLsPart& ls, const Stored& x)
{
    // The numbers must match Stored field by field, since the writing test compares this bolt's
    // output with BuildRecord on the same values. The old ray code has no place here because only
    // older files carry it.
    ls.handle = x.handle;
    ls.permission = x.permission;
    ls.diameter = x.diameter;
    ls.headDiameter = x.headDiameter;
    ls.headHeight = x.headHeight;
    ls.holeDIncrement = x.holeInc;
    ls.rayNoWord = x.rayWord;
    ls.footNail = x.footNail;
    ls.springWasher = x.springWasher;
    ls.nonStatHole = x.nonStat;
    ls.doubleNut = x.doubleNut;
    ls.antiTheft = x.antiTheft;
    ls.validLen = x.validLen;
    ls.orgLen = x.orgLen;
    ls.throughThick = x.through;
    ls.refCount = x.refCount;
    ls.basePos.Set(x.base[0], x.base[1], x.base[2]);
    ls.workNorm.Set(x.axis[0], x.axis[1], x.axis[2]);
    ls.gasket.thick = x.thick;
    ls.gasket.count = x.count;
    ls.gasket.offset = x.offset;
    std::strcpy(ls.grade, "8.8");
    ls.EditPosDesign().posStyle = x.posStyle;
    ls.EditPosDesign().direction = x.direction;
    ls.EditPosDesign().gauge1 = x.gauge1;
    ls.EditPosDesign().gauge2 = x.gauge2;
    ls.EditPosDesign().datumJg1Handle = x.jg1;
    ls.EditPosDesign().datumJg2Handle = x.jg2;
    ls.EditPosDesign().datumLsHandle = x.ls;
    ls.EditPosDesign().datumNodeHandle = x.node;
    ls.EditPosDesign().lenOffset = x.lenOffset;
    ls.EditPosDesign().offsetWing = x.offsetWing;
    ls.EditPosDesign().wingOffset = x.wingOffset;
    ls.EditPosDesign().normOffset = x.normOffset;
    ls.EditNormDesign().norm_wing = x.normWing;
    ls.EditNormDesign().direction = x.normDirection;
    ls.EditNormDesign().bManual = x.manual;
    ls.EditNormDesign().hDatumPart = int32_t(x.datumPart);
}

TEST(LsRecord, WritesCurrentLayout)
{
    CTower tower;
    SetVersion(tower, "1.00.00.01");  // writing ignores the version: always the current layout
    Stored x;
    CLsPart ls;
    Fill(ls, x);
    // BuildRecord still has 40 for this gauge, so the bytes agree only if the fraction is cut;
    // rounding would store 41.
    ls.EditPosDesign().gauge1 = 40.9;  // stored as a whole number
    CArchive ar(CArchive::store);
    ls.Serialize(ar);
    EXPECT_EQ(ar.Bytes(), BuildRecord("9.0.0.0", x).data);
}

TEST(LsRecord, WritesPadPlateMode)
{
    CTower tower;
    CLsPart ls;
    ls.handle = 0x50;
    ls.gasket.gasketType = 1;
    ls.gasket.padMaster = 1;
    ls.gasket.padHandle = 0x77;
    ls.gasket.offset = 2.5;
    CArchive ar(CArchive::store);
    ls.Serialize(ar);
    // The low 16 bits of the double 2.5 are 0, and those are all that pad mode stores of the
    // offset.
    uint64_t bits;
    std::memcpy(&bits, &ls.gasket.offset, 8);
    Bytes pad;
    pad.U16(1).U16(1).U32(0x77).U16(uint16_t(bits & 0xFFFF));
    // The gasket starts after handle..refCount and the two points: 4+4+4+24+4+10+24+4+48 bytes.
    const size_t at = 4 + 4 + 4 + 24 + 4 + 10 + 24 + 4 + 48;
    ASSERT_GE(ar.Bytes().size(), at + pad.data.size());
    EXPECT_TRUE(std::equal(pad.data.begin(), pad.data.end(), ar.Bytes().begin() + at));
    // Pad mode is 4 bytes shorter than washer mode (10 against 14 bytes).
    EXPECT_EQ(ar.Bytes().size() + 4, BuildRecord("9.0.0.0", Stored{}).data.size());
}

class LsRecordVersions : public testing::TestWithParam<const char*> {};

TEST_P(LsRecordVersions, ReadsEveryGatedLayout)
{
    const std::string v = GetParam();
    CTower tower;
    // The layout read is chosen by the tower's version, so it has to be set before Serialize runs
    // and must match the version the bytes were built for.
    SetVersion(tower, v.c_str());
    Stored x;
    Bytes bytes = BuildRecord(v, x);
    bytes.Str("尾");  // the record must end exactly where it says
    // The bolt belongs to the tower's list, so reading a new handle must also make it findable
    // there under 0x123.
    CLsPart* ls = tower.Ls.Add(true);
    CArchive ar(std::span<const uint8_t>(bytes.data));
    ls->Serialize(ar);
    EXPECT_EQ(ar.ReadString(), CString("尾"));
    EXPECT_TRUE(ar.IsAtEnd());

    EXPECT_EQ(ls->handle, x.handle);
    EXPECT_EQ(tower.Ls.FromHandle(x.handle), ls);
    // Files without the permission field leave the bolt with 0x80000000.
    EXPECT_EQ(ls->permission, Ge(v, "2.52.2.0") ? x.permission : 0x80000000u);
    EXPECT_EQ(ls->diameter, 24);
    EXPECT_DOUBLE_EQ(ls->headDiameter, 41.6);
    EXPECT_EQ(ls->rayNoWord, 6u);
    EXPECT_EQ(ls->footNail, 1);
    EXPECT_EQ(ls->springWasher, 1);
    EXPECT_EQ(ls->nonStatHole, Ge(v, "2.50.00.03") ? 1 : 0);
    EXPECT_EQ(ls->doubleNut, 1);
    EXPECT_EQ(ls->antiTheft, Ge(v, "2.71.0.1") ? 1 : 0);
    EXPECT_DOUBLE_EQ(ls->validLen, 80);
    EXPECT_DOUBLE_EQ(ls->orgLen, 70);
    EXPECT_DOUBLE_EQ(ls->throughThick, 45.5);
    EXPECT_EQ(ls->refCount, 3);
    EXPECT_EQ(ls->basePos, f3dPoint(1, 2, 3));
    EXPECT_EQ(ls->workNorm, f3dPoint(0, 0, 1));
    EXPECT_EQ(ls->gasket.gasketType, 0);
    EXPECT_EQ(ls->gasket.thick, 4);
    EXPECT_EQ(ls->gasket.count, 2);
    EXPECT_DOUBLE_EQ(ls->gasket.offset, Ge(v, "2.52.3.0") ? 7.5 : 0);
    EXPECT_STREQ(ls->grade, "8.8");
    // Before 2.50.00.00 the offset comes from item 16a (stored negated), later from item 33.
    EXPECT_DOUBLE_EQ(ls->PosDesign().normOffset, -6.5);

    const CLsPosPara& pos = ls->PosDesign();
    // Such a record ends before the design, so the position and normal settings must read as none
    // at all.
    if (!Ge(v, "1.00.00.15")) {
        EXPECT_EQ(pos.posStyle, 0);
        EXPECT_EQ(pos.datumJg1Handle, 0u);
        EXPECT_EQ(ls->NormDesign().hDatumPart, 0);
        return;
    }
    const bool shortLayout = !Ge(v, "1.00.00.19");
    EXPECT_EQ(pos.posStyle, 2);
    EXPECT_EQ(pos.direction, 1);
    EXPECT_DOUBLE_EQ(pos.gauge1, 40);
    EXPECT_DOUBLE_EQ(pos.gauge2, 50);
    EXPECT_EQ(pos.datumJg1Handle, 0x30u);
    EXPECT_EQ(pos.datumJg2Handle, 0x31u);
    EXPECT_EQ(pos.datumLsHandle, shortLayout && !Ge(v, "1.00.00.18") ? 0u : 0x32u);
    EXPECT_EQ(pos.datumNodeHandle, 0x33u);
    EXPECT_DOUBLE_EQ(pos.lenOffset, Ge(v, "1.00.00.26") ? 120.5 : 120);
    EXPECT_EQ(pos.offsetWing, 1);
    EXPECT_DOUBLE_EQ(pos.wingOffset, Ge(v, "1.00.00.26") ? 30.25 : 30);
    EXPECT_EQ(ls->NormDesign().norm_wing, 1);
    EXPECT_EQ(ls->NormDesign().direction, Ge(v, "1.00.00.20") ? 1 : 0);
    EXPECT_EQ(ls->NormDesign().bManual, Ge(v, "1.60.00.01") ? 1 : 0);
    EXPECT_EQ(ls->NormDesign().hDatumPart, 0x34);
}

INSTANTIATE_TEST_SUITE_P(Gates, LsRecordVersions,
                         testing::Values("1.00.00.10", "1.00.00.15", "1.00.00.17", "1.00.00.18", "1.00.00.19",
                                         "1.00.00.20", "1.00.00.25", "1.00.00.26", "1.40.00.05", "1.40.00.06",
                                         "1.60.00.00", "1.60.00.01", "1.99.99.99", "2.00.00.00", "2.49.99.99",
                                         "2.50.00.00", "2.50.00.02", "2.50.00.03", "2.52.2.0", "2.52.2.99",
                                         "2.52.3.0", "2.71.0.0", "2.71.0.1", "2.80.1.0"));

TEST(LsRecord, OldRayCodes)
{
    struct Case {
        int32_t code;
        uint32_t word;
    };
    // Each digit of the code names a bit: 12 sets bits 1 and 2, giving 6, and 30 sets bits 3 and
    // 0, giving 9. A single digit has no hidden leading zero, so 9 gives 0x200 alone; a repeated
    // digit as in 55 sets one bit; -1 means no ray; and the 4 of 400 adds nothing.
    const Case cases[] = {{12, 6}, {0, 1}, {-1, 0}, {9, 0x200}, {30, 0x9}, {55, 0x20}, {400, 0x1}};
    for (const Case& c : cases) {
        CTower tower;
        SetVersion(tower, "1.99.0.0");
        Stored x;
        x.rayCode = c.code;
        Bytes bytes = BuildRecord("1.99.0.0", x);
        CLsPart ls;
        CArchive ar(std::span<const uint8_t>(bytes.data));
        ls.Serialize(ar);
        EXPECT_EQ(ls.rayNoWord, c.word) << c.code;
    }
}

TEST(LsRecord, RoundTripTruncatesGaugesAndMapsStyles)
{
    CTower tower;
    SetVersion(tower, "2.80.0.0");
    CLsPart ls;
    Fill(ls, Stored{});
    // Whole-number storage cuts towards zero, so 12.6 comes back as 12 and -3.7 as -3, not -4. The
    // length offset is a double and returns unchanged.
    ls.EditPosDesign().gauge1 = 12.6;
    ls.EditPosDesign().gauge2 = -3.7;
    CArchive out(CArchive::store);
    ls.Serialize(out);
    CLsPart back;
    CArchive in(std::span<const uint8_t>(out.Bytes()));
    back.Serialize(in);
    EXPECT_DOUBLE_EQ(back.PosDesign().gauge1, 12);
    EXPECT_DOUBLE_EQ(back.PosDesign().gauge2, -3);
    EXPECT_EQ(back.PosDesign().lenOffset, ls.PosDesign().lenOffset);

    // 7 and 9 lie above the known styles and -2 below them. They read as 0 and the rest of the
    // record is still accepted.
    for (int style : {0, 7, 9, -2}) {
        Stored x;
        x.posStyle = style;
        Bytes bytes = BuildRecord("2.80.0.0", x);
        CLsPart bad;
        CArchive ar(std::span<const uint8_t>(bytes.data));
        bad.Serialize(ar);
        EXPECT_EQ(bad.PosDesign().posStyle, 0) << style;
    }
}

// A record without a design makes no design records on the bolt; a record with any makes them.
// Either way the bolt writes back the bytes it read, -0.0 included.
TEST(LsRecord, DesignRecordsAreMadeOnlyForADesign)
{
    CTower tower;
    SetVersion(tower, "2.80.0.0");
    Stored none;
    none.posStyle = none.direction = none.gauge1 = none.gauge2 = 0;
    none.jg1 = none.jg2 = none.ls = none.node = 0;
    none.lenOffset = none.wingOffset = none.normOffset = 0;
    none.offsetWing = none.normWing = none.normDirection = none.manual = 0;
    none.datumPart = 0;
    Stored negativeZero = none;
    // -0.0 compares equal to 0.0 but has its sign bit set. A test for an empty design by plain
    // comparison would drop the record, and the bolt would then write back +0.0 and differ in one
    // byte.
    negativeZero.normOffset = -0.0;
    Stored styled = none;
    styled.posStyle = LS_POS_NODE;
    Stored manual = none;
    manual.manual = 1;
    const struct {
        const char* what;
        Stored x;
        bool made;
    } cases[] = {
        { "no design", none, false },
        { "negative zero offset", negativeZero, true },
        { "position style", styled, true },
        { "manual normal", manual, true },
    };
    for (const auto& c : cases) {
        Bytes bytes = BuildRecord("2.80.0.0", c.x);
        CLsPart ls;
        CArchive in(std::span<const uint8_t>(bytes.data));
        ls.Serialize(in);
        // Whether or not records were made, the write below must give the same bytes: a bolt
        // without them writes zeros for the design fields.
        EXPECT_EQ(ls.HasDesignRecords(), c.made) << c.what;
        CArchive out(CArchive::store);
        ls.Serialize(out);
        EXPECT_EQ(out.Bytes(), BuildRecord("9.0.0.0", c.x).data) << c.what;
    }
}

// The base point and the axis are written back as they were read, whatever the doubles hold:
// -0.0, a NaN with its payload, infinities, a subnormal, a not quite unit axis.
TEST(LsRecord, BasePointAndAxisAreWrittenBackBitForBit)
{
    CTower tower;
    SetVersion(tower, "2.80.0.0");
    // The low bits 0x12345 are a payload that has to survive. Any arithmetic on the way, such as
    // normalising the axis, could change it.
    const double nan = std::bit_cast<double>(uint64_t(0x7FF8000000012345));
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const struct {
        double base[3];
        double axis[3];
    } cases[] = {
        { { -0.0, 0.0, -0.0 }, { -0.0, -0.0, 1 } },
        { { nan, -inf, inf }, { tiny, -tiny, nan } },
        { { 1e300, -1e-300, 123456.789 }, { 0.6, 0.8000000000000002, 0 } },
    };
    for (const auto& c : cases) {
        Stored x;
        // Copying the raw bytes into Stored keeps the exact bit patterns that the later comparison
        // depends on.
        std::memcpy(x.base, c.base, sizeof x.base);
        std::memcpy(x.axis, c.axis, sizeof x.axis);
        Bytes bytes = BuildRecord("2.80.0.0", x);
        CLsPart ls;
        CArchive in(std::span<const uint8_t>(bytes.data));
        ls.Serialize(in);
        // The bits are compared because a NaN is unequal even to itself, and -0.0 would pass as
        // 0.0.
        EXPECT_EQ(std::bit_cast<uint64_t>(ls.basePos.x), std::bit_cast<uint64_t>(c.base[0]));
        EXPECT_EQ(std::bit_cast<uint64_t>(ls.workNorm.z), std::bit_cast<uint64_t>(c.axis[2]));
        CArchive out(CArchive::store);
        ls.Serialize(out);
        EXPECT_EQ(out.Bytes(), BuildRecord("9.0.0.0", x).data) << c.base[0] << " " << c.axis[0];
    }
}

TEST(LsRecord, PadPlateModeReadsIntoOffsetLowWord)
{
    CTower tower;
    SetVersion(tower, "2.80.0.0");
    Bytes b = BuildRecord("2.80.0.0", Stored{});
    // Replace the washer part by the pad-plate part.
    const size_t at = 4 + 4 + 4 + 24 + 4 + 10 + 24 + 4 + 48;
    Bytes pad;
    pad.U16(1).U16(1).U32(0x77).U16(0x1234);
    // Keeps the 126 bytes before the gasket, puts in the 10-byte pad part and resumes after the 14
    // bytes of the washer part, so the grade and the design follow unchanged.
    std::vector<uint8_t> bytes(b.data.begin(), b.data.begin() + at);
    bytes.insert(bytes.end(), pad.data.begin(), pad.data.end());
    bytes.insert(bytes.end(), b.data.begin() + at + 14, b.data.end());
    CLsPart ls;
    // With the offset cleared, the two bytes read from the file stand out in its low end: 0x1234
    // gives 0x34 then 0x12 in little-endian order.
    ls.gasket.offset = 0;
    CArchive ar(std::span<const uint8_t>(bytes.data(), bytes.size()));
    ls.Serialize(ar);
    EXPECT_TRUE(ar.IsAtEnd());
    EXPECT_EQ(ls.gasket.gasketType, 1);
    EXPECT_EQ(ls.gasket.padMaster, 1);
    EXPECT_EQ(ls.gasket.padHandle, 0x77u);
    uint8_t raw[8];
    std::memcpy(raw, &ls.gasket.offset, 8);
    EXPECT_EQ(raw[0], 0x34);
    EXPECT_EQ(raw[1], 0x12);
    // A correct grade shows that exactly ten bytes were taken for the gasket.
    EXPECT_STREQ(ls.grade, "8.8");
}

TEST(LsRecord, GradeFieldWithoutTerminatorIsCut)
{
    CTower tower;
    SetVersion(tower, "2.80.0.0");
    Bytes b = BuildRecord("1.00.00.10", Stored{});  // ends with the grade
    SetVersion(tower, "1.00.00.10");
    // In this oldest layout the grade is the last thing in the record, so cutting four bytes
    // removes just that field and "10.9" can take its place without a terminator.
    b.data.erase(b.data.end() - 4, b.data.end());
    b.Raw("10.9", 4);
    CLsPart ls;
    CArchive ar(std::span<const uint8_t>(b.data));
    ls.Serialize(ar);
    EXPECT_STREQ(ls.grade, "10.");
    EXPECT_EQ(ls.grade[3], '\0');
}

TEST(LsRecord, ShortRecordThrowsAndChangesNothing)
{
    CTower tower;
    SetVersion(tower, "2.80.0.0");
    Bytes b = BuildRecord("2.80.0.0", Stored{});
    // The cuts leave nothing, a partial handle, a stop inside orgLen (bytes 58 to 65), and a
    // record lacking only its last byte. Even that last one must throw.
    for (size_t cut : {size_t(0), size_t(3), size_t(60), b.data.size() - 1}) {
        CLsPart ls;
        ls.handle = 0x40;
        std::vector<uint8_t> part(b.data.begin(), b.data.begin() + cut);
        CArchive ar(std::span<const uint8_t>(part.data(), part.size()));
        EXPECT_THROW(ls.Serialize(ar), CArchiveException) << cut;
        // The handle set above and a new bolt's diameter, grade and style must all survive, so no
        // field may reach the bolt until the whole record has been read.
        EXPECT_EQ(ls.handle, 0x40u);
        EXPECT_EQ(ls.diameter, 20);
        EXPECT_STREQ(ls.grade, "6.8");
        EXPECT_EQ(ls.PosDesign().posStyle, 0);
    }
}

} // namespace
