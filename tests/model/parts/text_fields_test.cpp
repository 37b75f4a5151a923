// Part numbers and notes: long Chinese texts keep every character that the fixed code page 936 field
// of the records holds, in memory and through write and read.
#include "plankpart_fixture.h"
#include "records_bytes.h"

#include "model/parts/angle/huoqujg.h"
#include "model/base/membuffer.h"
#include "model/parts/joint/supplementpart.h"
#include "model/tower/tower.h"
#include "model/parts/joint/weldpart.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using recordtest::Bytes;

// 7 Chinese characters and a letter: 15 code page 936 bytes, the most a 16-byte field holds with
// its NUL; 22 bytes in UTF-8.
const std::string kLongPartNo = "角钢一二三四五A";
// 8 Chinese characters: 16 bytes, one character too many for a written 16-byte field.
const std::string kEightChars = "一二三四五六七八";
const std::string kSevenChars = "一二三四五六七";
// 24 Chinese characters and a letter: 49 bytes, the most a 50-byte field holds; 73 in UTF-8.
const std::string kLongNotes = "塔脚板连接角钢螺栓规格一二三四五六七八九十甲乙丙B";
// 25 Chinese characters: 50 bytes, and the 24 that a written field keeps.
const std::string kNotes25 = "塔脚板连接角钢螺栓规格一二三四五六七八九十甲乙丙丁";
const std::string kNotes24 = "塔脚板连接角钢螺栓规格一二三四五六七八九十甲乙丙";

using recordtest::SetVersion;

template <size_t N> void Put(char (&field)[N], const std::string& text)
{
    ASSERT_LT(text.size(), N) << "the in-memory field is too small for " << text;
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size());
}

TEST(TextFields, InMemoryFieldsHoldTheUtf8FormOfAFullRecordField)
{
    // a full 16-byte field can be 8 Chinese characters (24 UTF-8 bytes), 50 bytes 25 (75)
    EXPECT_GT(sizeof(CRodPart::partNo), 24u);
    EXPECT_GT(sizeof(CPlankPart::partNo), 24u);
    EXPECT_GT(sizeof(CSupplementPart::sPartNo), 24u);
    EXPECT_GT(sizeof(CSupplementPart::sizeText), 24u);
    EXPECT_GT(sizeof(CWeldPartItem::partNo), 24u);
    EXPECT_GT(sizeof(CWeldPart::assemblyNo), 24u);
    EXPECT_GT(sizeof(CWeldPart::assemblyName), 24u);
    EXPECT_GT(kNotesRoom, 75u);
}

Bytes SupplementBytes(const std::string& partNo, const std::string& sizeText, const std::string& notes)
{
    Bytes b;
    b.U32(0x3).U8('H').Text(partNo, 16).Text(sizeText, 16).Text(notes, 50);
    b.F64(1500).F64(12.5).U16(4).U16(2).U32(0x90).U16(1).U16(0);
    return b;
}

void FillSupplement(CSupplementPart& s)
{
    s.cfgWord = 0x3;
    s.cMaterial = 'H';
    s.length = 1500;
    s.piece_weight = 12.5;
    s.count = 4;
    s.iSeg = 2;
    s.handle = 0x90;
    s.part_kind = 1;
    s.reserved = 0;
}

// Texts that fit are written whole; longer ones are cut at a character boundary to the field
// less its NUL; either way the field keeps its fixed width.
TEST(TextFields, SupplementRecordWritesTheFixedWidthsCutBetweenCharacters)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    SetVersion(tower, "2.71.1.6");
    const struct {
        std::string partNo, notes; // in memory
        std::string storedPartNo, storedNotes; // what the fields hold
    } cases[] = {
        { kLongPartNo, kLongNotes, kLongPartNo, kLongNotes },
        { kEightChars, kNotes25, kSevenChars, kNotes24 },
        { "A1", "", "A1", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partNo);
        CSupplementPart s;
        FillSupplement(s);
        Put(s.sPartNo, c.partNo);
        Put(s.sizeText, kLongPartNo);
        s.SetNotes(c.notes);
        CArchive out(CArchive::store);
        s.Serialize(out);
        EXPECT_EQ(out.Bytes(), SupplementBytes(c.storedPartNo, kLongPartNo, c.storedNotes).data);

        CSupplementPart back;
        CArchive in { std::span<const uint8_t>(out.Bytes()) };
        back.Serialize(in);
        EXPECT_STREQ(back.sPartNo, c.storedPartNo.c_str());
        EXPECT_STREQ(back.sizeText, kLongPartNo.c_str());
        EXPECT_STREQ(back.Notes(), c.storedNotes.c_str());
    }
}

// Another program may fill a field to its last byte without a NUL: every character is kept.
TEST(TextFields, AFullFieldWithoutNulIsReadWhole)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    SetVersion(tower, "2.71.1.6");
    Bytes b = SupplementBytes(kEightChars, kEightChars, kNotes25);
    ASSERT_EQ(Bytes::ToCp936(kEightChars).size(), 16u);
    ASSERT_EQ(Bytes::ToCp936(kNotes25).size(), 50u);
    CSupplementPart s;
    CArchive in { std::span<const uint8_t>(b.data) };
    s.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_STREQ(s.sPartNo, kEightChars.c_str());
    EXPECT_STREQ(s.sizeText, kEightChars.c_str());
    EXPECT_STREQ(s.Notes(), kNotes25.c_str());
}

TEST(TextFields, AngleKeepsLongPartNumberAndNotesThroughItsRecord)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    SetVersion(tower, "2.71.1.6");
    CJgPart* jg = tower.Jg.Add(true);
    Put(jg->partNo, kLongPartNo);
    jg->SetNotes(kLongNotes);
    CArchive out(CArchive::store);
    jg->Serialize(out);

    CJgPart* back = tower.Jg.Add(true);
    tower.Jg.SetHandle(jg, 0x7777); // the stored handle is free for the copy
    CArchive in { std::span<const uint8_t>(out.Bytes()) };
    back->Serialize(in);
    EXPECT_STREQ(back->partNo, kLongPartNo.c_str());
    EXPECT_STREQ(back->Notes(), kLongNotes.c_str());
}

TEST(TextFields, BentAngleAndWeldedAssemblyKeepLongPartNumbers)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    SetVersion(tower, "2.71.1.6");
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    Put(bent->partNo, kLongPartNo);
    CArchive out(CArchive::store);
    bent->Serialize(out);
    CHuoQuJgPart copy;
    CArchive in { std::span<const uint8_t>(out.Bytes()) };
    copy.Serialize(in);
    EXPECT_STREQ(copy.partNo, kLongPartNo.c_str()); // no segments: the stored number stays

    CWeldPart* weld = tower.WeldPart.Add(true);
    Put(weld->assemblyNo, kLongPartNo);
    Put(weld->assemblyName, kEightChars);
    CWeldPartItem* item = weld->itemList.AppendNode();
    Put(item->partNo, kLongPartNo);
    item->count = 2;
    CArchive wout(CArchive::store);
    weld->Serialize(wout);
    Bytes expect;
    expect.U32(weld->handle).Text(kLongPartNo, 16).Text(kSevenChars, 16).I32(1).Text(kLongPartNo, 16).I32(2);
    EXPECT_EQ(wout.Bytes(), expect.data);
    CWeldPart wback;
    CArchive win { std::span<const uint8_t>(wout.Bytes()) };
    wback.Serialize(win);
    EXPECT_STREQ(wback.assemblyNo, kLongPartNo.c_str());
    EXPECT_STREQ(wback.assemblyName, kSevenChars.c_str());
    ASSERT_EQ(wback.itemList.GetNodeNum(), 1);
    EXPECT_STREQ(wback.itemList.GetFirst()->partNo, kLongPartNo.c_str());
}

TEST(TextFields, PlateKeepsLongPartNumberAndNotesThroughRecordAndBufferImage)
{
    planktest::PlankTower t;
    SetVersion(t.tower, "2.71.1.6");
    Put(t.plate->partNo, kLongPartNo);
    t.plate->SetNotes(kLongNotes);
    CArchive out(CArchive::store);
    t.plate->Serialize(out);
    CPlankPart copy;
    CArchive in { std::span<const uint8_t>(out.Bytes()) };
    copy.Serialize(in);
    EXPECT_STREQ(copy.partNo, kLongPartNo.c_str());
    EXPECT_STREQ(copy.Notes(), kLongNotes.c_str());

    CMemBuffer image;
    t.plate->ToBuffer(image);
    image.SeekToBegin();
    CPlankPart pasted;
    ASSERT_TRUE(pasted.FromBuffer(image));
    EXPECT_STREQ(pasted.partNo, kLongPartNo.c_str());
    EXPECT_STREQ(pasted.Notes(), kLongNotes.c_str());
}

// The bent angle's own number setter still cuts at 15 UTF-8 bytes, as its callers expect.
TEST(TextFields, BentAngleSetPartNoKeepsItsCut)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    bent->SetPartNo(kLongPartNo.c_str());
    EXPECT_STREQ(bent->partNo, "角钢一二三"); // 15 bytes of UTF-8
}

} // namespace
