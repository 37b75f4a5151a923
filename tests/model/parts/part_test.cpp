// CPart defaults and layer codes, the bit-word functions and the client-mode permission bit.
#include "model/base/bitword.h"
#include "model/base/client_mode.h"
#include "model/parts/part.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Stands in for a client session: the bit given at construction comes back unchanged from
// GetCurUserPerm, so a test picks the user by picking the bit.
class UserSession : public IHandleSession {
public:
    explicit UserSession(uint32_t bit)
        : m_bit(bit)
    {
    }
    uint32_t GetNewHandle() override { return 0x100; }
    uint32_t GetCurUserPerm() const override { return m_bit; }

private:
    uint32_t m_bit;
};

TEST(Part, FreshRecordDefaults)
{
    CPart part;
    // The fresh word is the bit that GetCurUserPerm returns without a session, so a standalone
    // user has permission on a new part.
    EXPECT_EQ(part.permission, 0x80000000u);
    EXPECT_EQ(part.statMatCoef, 1);
    EXPECT_EQ(part.partType, PART_TYPE_UNSET);
    EXPECT_EQ(part.handle, 0u);
    EXPECT_EQ(part.modifiedFlag, nullptr);
    EXPECT_EQ(part.cfgWord, 1u); // no tower: body 1
    EXPECT_EQ(part.reserved2, 1);
    EXPECT_STREQ(part.layer, "");
    // The parts placed in a system of their own begin with empty notes and the world axes.
    CPlacedPart placed;
    EXPECT_EQ(placed.permission, 0x80000000u);
    EXPECT_EQ(placed.partType, PART_TYPE_UNSET);
    EXPECT_STREQ(placed.Notes(), "");
    EXPECT_EQ(placed.ucs.axis_x, f3dPoint(1, 0, 0));
    EXPECT_EQ(placed.ucs.axis_y, f3dPoint(0, 1, 0));
    EXPECT_EQ(placed.ucs.axis_z, f3dPoint(0, 0, 1));
    EXPECT_EQ(placed.ucs.origin, f3dPoint(0, 0, 0));
}

TEST(Part, SetLayerRefusesMoreThanThreeLetters)
{
    CPart part;
    ASSERT_EQ(part.SetLayer("SZ1"), 1);
    // A fourth letter would leave no room for the closing NUL in the four-byte field. The call
    // returns 0 and the old code stays whole, with no shortened form stored.
    EXPECT_EQ(part.SetLayer("SZ12"), 0);
    EXPECT_STREQ(part.layer, "SZ1");
    EXPECT_EQ(part.SetLayer(nullptr), 0);
    EXPECT_STREQ(part.layer, "SZ1");
    EXPECT_EQ(part.SetLayer("L"), 1);
    // All four bytes are compared because a string comparison stops at the first NUL and would
    // miss a leftover 'Z' or '1' behind it.
    EXPECT_EQ(std::memcmp(part.layer, "L\0\0\0", 4), 0); // the old letters do not survive
    EXPECT_EQ(part.SetLayer(""), 1);
    EXPECT_STREQ(part.layer, "");
}

TEST(Part, LayerLettersAreUpperCasedWhenRead)
{
    CPart part;
    part.SetLayer("sza");
    // Index 5 is past the last letter and lands on index 2, while -1 below lands on index 0. Only
    // the letter asked for is changed, in the part itself, so "sza" becomes "szA", then "SzA", and
    // is all upper case once index 1 has been read.
    char* third = part.GetLayerChar(5);
    EXPECT_EQ(third, &part.layer[2]);
    EXPECT_EQ(*third, 'A');
    EXPECT_STREQ(part.layer, "szA");
    char* whole = part.GetLayerChar(-1);
    EXPECT_EQ(whole, part.layer);
    EXPECT_STREQ(whole, "SzA");
    EXPECT_EQ(*part.GetLayerChar(1), 'Z');
    EXPECT_STREQ(part.GetLayer(), "SZA");
}

TEST(Part, ValidBoltPositionTypes)
{
    // Values up to 6 in the table come back as they are; 7 and above, like the negative ones, fall
    // back to 0.
    const struct {
        int in;
        int out;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 3, 3 }, { 6, 6 }, { 7, 0 }, { -1, 0 }, { -100, 0 }, { 1000, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(GetValidLsPosType(c.in), c.out) << c.in;
}

TEST(Part, MarkModifiedWritesThroughTheLink)
{
    CPart part;
    part.MarkModified(); // unlinked: nothing to write
    int32_t flag = 0;
    // The part holds only the address of the flag, so the variable belongs to the caller and must
    // outlive its use through the part.
    part.modifiedFlag = &flag;
    part.MarkModified();
    EXPECT_EQ(flag, 1);
}

TEST(BitWord, NumToBit)
{
    // Numbers 1 to 32 give the bit n - 1 places up, so 5 gives 1 << 4 = 0x10. Zero and numbers
    // above 32 give no bit, while negative numbers give the lowest bit.
    const struct {
        int32_t n;
        uint32_t bit;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 5, 0x10 }, { 32, 0x80000000u }, { 33, 0 }, { 40, 0 },
        { -1, 1 }, { -7, 1 }, { INT32_MAX, 0 }, { INT32_MIN, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ(NumToBit(c.n), c.bit) << c.n;
}

TEST(BitWord, PermWordAndNumberText)
{
    // Number 0 takes the top bit here, where NumToBit gives 0 for it; 3 gives 1 << 2 = 4.
    EXPECT_EQ(GetPermWord(0), 0x80000000u);
    EXPECT_EQ(GetPermWord(3), 4u);
    // 0x13 is binary 10011, with bits 0, 1 and 4 set; the text counts from one, hence 1, 2 and 5.
    EXPECT_STREQ(BitWordToNoText(0x13), "1,2,5");
    EXPECT_STREQ(BitWordToNoText(0), "");
    EXPECT_STREQ(BitWordToNoText(0x80000001u), "1,32");
}

TEST(ClientMode, StandaloneUserIsUserZero)
{
    ASSERT_FALSE(IsClientMode());
    EXPECT_EQ(GetCurUserPerm(), 0x80000000u);
    EXPECT_EQ(HasPermission(0x80000000u), 1);
    EXPECT_EQ(HasPermission(0x1), 0);
}

// Notes are held at their length, none at all when empty, cut between characters to the
// in-memory field of the records (150 bytes).
TEST(PartNotes, HeldAtTheirLengthAndCutToTheField)
{
    EXPECT_EQ(sizeof(CPartNotes), sizeof(void*));
    const std::string ascii150(150, 'a');
    const std::string chinese50 = [] {
        std::string s;
        for (int i = 0; i < 50; ++i)
            s += "备"; // 3 UTF-8 bytes
        return s;
    }();
    // The NUL case passes its length of 10 bytes, as a plain literal would already end at the NUL.
    // In the case across the end, 149 + 3 = 152 bytes; a cut at 150 would keep one byte of the
    // character, so all of it is dropped and 149 remain.
    const struct {
        const char* what;
        std::string text, held;
    } cases[] = {
        { "empty", "", "" },
        { "short", "备注", "备注" },
        { "up to a NUL", std::string("主材\0尾", 10), "主材" },
        { "full", ascii150, ascii150 },
        { "too long", ascii150 + "b", ascii150 },
        { "a character across the end", std::string(149, 'a') + "备", std::string(149, 'a') },
        { "fifty characters", chinese50 + "备", chinese50 },
    };
    for (const auto& c : cases) {
        CPartNotes notes;
        // Earlier text is set first so that the empty case shows Set clearing it.
        notes.Set("old");
        notes.Set(c.text);
        EXPECT_EQ(std::string(notes.Text()), c.held) << c.what;
        EXPECT_EQ(notes.IsEmpty(), c.held.empty()) << c.what;
    }
}

TEST(PartNotes, CopiesAreDeep)
{
    CPlacedPart a;
    a.SetNotes("主材");
    CPlacedPart b = a;
    a.SetNotes("");
    EXPECT_STREQ(b.Notes(), "主材");
    EXPECT_STREQ(a.Notes(), "");
    // Assigning empty notes must clear the text b already held; the next assignment goes the other
    // way, from text into empty notes.
    b = a;
    EXPECT_STREQ(b.Notes(), "");
    a.SetNotes("补");
    b = a;
    a.SetNotes("x");
    EXPECT_STREQ(b.Notes(), "补");
}

TEST(ClientMode, SessionGivesTheUserBitAndIsRestored)
{
    UserSession session(0x4);
    {
        CClientSessionScope scope(&session);
        EXPECT_TRUE(IsClientMode());
        EXPECT_EQ(GetCurUserPerm(), 0x4u);
        // 0x5 holds bits 0x4 and 0x1; sharing one bit with the user is enough.
        EXPECT_EQ(HasPermission(0x5), 1);
        EXPECT_EQ(HasPermission(0x80000000u), 0);
    }
    EXPECT_FALSE(IsClientMode());
}

} // namespace
