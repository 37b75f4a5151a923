// The bolt's buffer image for copy and paste: its bytes, the round trip, and pastes that run short.
#include "lspart_bytes.h"

#include "model/parts/bolt/lspart.h"
#include "model/base/membuffer.h"
#include "model/tower/tower.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using lstest::Bytes;

// Besides the fields the image carries, this sets permission, antiTheft and nonStatHole, which it
// does not; the round-trip test relies on those three differing from the target's. A value changed
// here must be changed in ExpectedImage too.
void FillBolt(CLsPart& ls)
{
    ls.handle = 0x321;
    ls.permission = 0x8;
    ls.diameter = 16;
    ls.headDiameter = 27.7;
    ls.headHeight = 10;
    ls.holeDIncrement = 2;
    ls.rayNoWord = 0x5;
    ls.footNail = 1;
    ls.springWasher = 0;
    ls.doubleNut = 1;
    ls.antiTheft = 1;
    ls.nonStatHole = 1;
    ls.validLen = 45;
    ls.orgLen = 40;
    ls.throughThick = 18.5;
    ls.refCount = 2;
    ls.basePos.Set(10, 20, 30);
    ls.workNorm.Set(0, 1, 0);
    ls.gasket.thick = 3;
    ls.gasket.count = 2;
    ls.gasket.offset = -4.5;
    std::strcpy(ls.grade, "4.8");
    CLsPosPara& pos = ls.EditPosDesign();
    pos.posStyle = 6;
    pos.direction = 1;
    pos.gauge1 = 12.5;
    pos.gauge2 = -7.25;
    pos.datumJg1Handle = 0x40;
    pos.datumJg2Handle = 0x41;
    pos.datumLsHandle = 0x42;
    pos.datumNodeHandle = 0x43;
    pos.lenOffset = 55.5;
    pos.offsetWing = 1;
    pos.wingOffset = 33;
    pos.normOffset = -2;
    CDesignVector& norm = ls.EditNormDesign();
    norm.norm_wing = 1;
    norm.direction = 1;
    norm.bManual = 0;
    norm.hDatumPart = 0x44;
}

// The image written out by hand, 228 bytes with a washer gasket, in the order the bolt must use.
// Flags take four bytes each here, and the double-nut flag follows the spring-washer flag directly
// because the hole and anti-theft flags are left out.
Bytes ExpectedImage()
{
    Bytes b;
    b.U32(0x321).I32(16).F64(27.7).F64(10).F64(2).U32(0x5).I32(1).I32(0).I32(1);
    b.F64(45).F64(40).F64(18.5).I32(2).Point(10, 20, 30).Point(0, 1, 0);
    // The leading 0 is the gasket type FillBolt leaves alone. Washer mode then takes two 16-bit
    // numbers and the whole eight-byte offset, 16 bytes with the type.
    b.I32(0).I16(3).I16(2).F64(-4.5);
    b.Fixed("4.8", 4);
    b.I32(6).I32(1).F64(12.5).F64(-7.25).U32(0x40).U32(0x41).U32(0x42).U32(0x43);
    b.F64(55.5).I32(1).F64(33).F64(-2);
    b.I32(1).I32(1).I32(0).I32(0x44);
    return b;
}

TEST(LsBuffer, ImageBytes)
{
    CLsPart ls;
    FillBolt(ls);
    CMemBuffer buf;
    ls.ToBuffer(buf);
    const Bytes want = ExpectedImage();
    // The length must be settled first: memcmp reads as many bytes as the expected image has, and
    // a shorter buffer would be overrun.
    ASSERT_EQ(buf.GetLength(), int32_t(want.data.size()));
    EXPECT_EQ(std::memcmp(buf.GetBufferPtr(), want.data.data(), want.data.size()), 0);
}

TEST(LsBuffer, PadPlateImage)
{
    CLsPart ls;
    ls.handle = 0x50;
    ls.gasket.gasketType = 1;
    ls.gasket.padMaster = 1;
    ls.gasket.padHandle = 0x66;
    ls.gasket.offset = 2.5;
    CMemBuffer buf;
    ls.ToBuffer(buf);
    // Pad mode carries just the lowest 16 bits of the offset's double. For 2.5 the bits are
    // 0x4004000000000000, so the expected word is 0.
    uint64_t bits;
    std::memcpy(&bits, &ls.gasket.offset, 8);
    Bytes pad;
    pad.I32(1).I32(1).U32(0x66).U16(uint16_t(bits & 0xFFFF));
    // Handle, diameter, three head and hole sizes, ray word, three flags, three lengths, reference
    // count and two points add up to 124 bytes.
    const size_t at = 4 + 4 + 24 + 4 + 12 + 24 + 4 + 48;  // the gasket type
    ASSERT_GT(size_t(buf.GetLength()), at + pad.data.size());
    EXPECT_EQ(std::memcmp(buf.GetBufferPtr() + at, pad.data.data(), pad.data.size()), 0);

    CLsPart back;
    buf.SeekToBegin();
    ASSERT_TRUE(back.FromBuffer(buf));
    EXPECT_EQ(back.gasket.gasketType, 1);
    EXPECT_EQ(back.gasket.padMaster, 1);
    EXPECT_EQ(back.gasket.padHandle, 0x66u);
    // Nothing left over shows that the reader followed the 14-byte pad form; taking the 16-byte
    // washer form would shift the grade and the design fields after it.
    EXPECT_EQ(buf.GetRemnantSize(), 0);
}

TEST(LsBuffer, RoundTripKeepsWhatTheImageLacks)
{
    CLsPart src;
    FillBolt(src);
    CMemBuffer buf;
    src.ToBuffer(buf);

    CLsPart dst;
    // These presets differ from the source (0x2 against 0x8, 0 against 1), so a paste that touched
    // them would show. solidDirty starts at 0 so that the 1 checked below can come only from the
    // paste.
    dst.permission = 0x2;
    dst.antiTheft = 0;
    dst.nonStatHole = 0;
    dst.solidDirty = 0;
    buf.SeekToBegin();
    ASSERT_TRUE(dst.FromBuffer(buf));
    EXPECT_EQ(buf.GetRemnantSize(), 0);
    EXPECT_EQ(dst.handle, 0x321u);
    EXPECT_EQ(dst.diameter, 16);
    EXPECT_STREQ(dst.grade, "4.8");
    EXPECT_DOUBLE_EQ(dst.gasket.offset, -4.5);
    EXPECT_EQ(dst.PosDesign().posStyle, 6);
    EXPECT_DOUBLE_EQ(dst.PosDesign().gauge1, 12.5);  // the image keeps fractions
    EXPECT_DOUBLE_EQ(dst.PosDesign().lenOffset, 55.5);
    EXPECT_EQ(dst.NormDesign().norm_wing, 1);
    EXPECT_EQ(dst.NormDesign().direction, 1);
    EXPECT_EQ(dst.NormDesign().bManual, 0);
    EXPECT_EQ(dst.NormDesign().hDatumPart, 0x44);
    EXPECT_EQ(dst.basePos, f3dPoint(10, 20, 30));
    // not in the image
    EXPECT_EQ(dst.permission, 0x2u);
    EXPECT_EQ(dst.antiTheft, 0);
    EXPECT_EQ(dst.nonStatHole, 0);
    EXPECT_EQ(dst.solidDirty, 1);  // a pasted bolt gets a new solid
}

TEST(LsBuffer, GradeWithoutTerminatorIsCut)
{
    CLsPart src;
    FillBolt(src);
    CMemBuffer buf;
    src.ToBuffer(buf);
    // 124 bytes up to the gasket, then type 4, thickness 2, count 2 and offset 8 put the grade at
    // byte 140.
    const size_t gradeAt = 4 + 4 + 24 + 4 + 12 + 24 + 4 + 48 + 4 + 2 + 2 + 8;
    // "10.9" fills all four bytes and leaves no room for a terminator, so the reader has to give
    // up the last character.
    std::memcpy(buf.GetBufferPtr() + gradeAt, "10.9", 4);
    CLsPart dst;
    buf.SeekToBegin();
    ASSERT_TRUE(dst.FromBuffer(buf));
    EXPECT_STREQ(dst.grade, "10.");
    EXPECT_EQ(dst.PosDesign().posStyle, 6);  // the fields after the grade are in place
}

TEST(LsBuffer, UnknownPositionStyleReadsAsNone)
{
    CLsPart src;
    FillBolt(src);
    // Known styles run from 0 to 6. The writer passes 11 through, and the reader turns it into 0
    // without failing the paste.
    src.EditPosDesign().posStyle = 11;
    CMemBuffer buf;
    src.ToBuffer(buf);
    CLsPart dst;
    buf.SeekToBegin();
    ASSERT_TRUE(dst.FromBuffer(&buf));
    EXPECT_EQ(dst.PosDesign().posStyle, 0);
}

TEST(LsBuffer, ShortPasteFailsAndChangesNothing)
{
    CLsPart src;
    FillBolt(src);
    CMemBuffer full;
    src.ToBuffer(full);
    const int32_t n = full.GetLength();
    // The cuts fall in an empty image, inside the handle, right after it, inside orgLen (bytes 56
    // to 63), inside the last axis coordinate (116 to 123), before the last two integers, and one
    // byte short of the end.
    for (int32_t cut : {0, 1, 4, 60, 120, n - 8, n - 1}) {
        CMemBuffer buf;
        // With two bytes in front, a failed paste that went back to 0 instead of to its own
        // starting point 2 would be noticed.
        buf.Write("AB", 2);  // something before the image
        buf.Write(full.GetBufferPtr(), cut);
        buf.SeekPosition(2);
        CLsPart dst;
        dst.handle = 0x77;
        dst.solidDirty = 0;
        EXPECT_FALSE(dst.FromBuffer(buf)) << cut;
        EXPECT_EQ(buf.GetCursorPosition(), 2) << cut;
        EXPECT_EQ(dst.handle, 0x77u);
        // Diameter 20, grade "6.8" and style 0 are what a new bolt holds, so a field stored before
        // the shortage was found would show up here.
        EXPECT_EQ(dst.diameter, 20);
        EXPECT_STREQ(dst.grade, "6.8");
        EXPECT_EQ(dst.basePos, f3dPoint(0, 0, 0));
        EXPECT_EQ(dst.PosDesign().posStyle, 0);
        EXPECT_EQ(dst.solidDirty, 0);
    }
    CLsPart dst;
    EXPECT_FALSE(dst.FromBuffer(static_cast<CMemBuffer*>(nullptr)));
}

TEST(LsBuffer, PasteRenamesThroughTheBoltList)
{
    CTower tower;
    CLsPart* a = tower.Ls.Add(true);
    CLsPart* b = tower.Ls.Add(true);
    ASSERT_EQ(tower.Ls.FromHandle(b->handle), b);  // b is indexed under its old handle
    CLsPart src;
    FillBolt(src);
    CMemBuffer buf;
    src.ToBuffer(buf);
    buf.SeekToBegin();
    const uint32_t old = b->handle;
    // The paste changes the handle of a bolt already in the list, so the lookup must find b under
    // 0x321, drop the old handle and still find a.
    ASSERT_TRUE(b->FromBuffer(buf));
    EXPECT_EQ(tower.Ls.FromHandle(0x321), b);
    EXPECT_EQ(tower.Ls.FromHandle(old), nullptr);
    EXPECT_EQ(tower.Ls.FromHandle(a->handle), a);
}

} // namespace
