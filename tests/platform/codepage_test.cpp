// Tests of the code page 936 and UTF-16 conversions: round trips, invalid bytes, lengths and cuts.
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the conversions between UTF-8, code page 936 and little-endian UTF-16 with byte
// sequences written out by hand, so that an error made alike in both directions cannot hide in a
// round trip. Bytes builds those sequences from numbers, after an optional prefix. Most tests walk
// a table of cases and print the text of a failing one. Refusals come in two forms: some functions
// throw CodePageError, while others return an empty or false result, in places with an error text.
std::string Bytes(std::string out, std::initializer_list<unsigned> values)
{
    for (unsigned v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

std::string Bytes(std::initializer_list<unsigned> values) { return Bytes(std::string(), values); }

} // namespace

TEST(CodePage, KnownChineseTextsBothWays)
{
    struct Case {
        const char* utf8;
        std::string cp936;
    } cases[] = {
        {"角钢", Bytes({0xBD, 0xC7, 0xB8, 0xD6})},
        {"中文", Bytes({0xD6, 0xD0, 0xCE, 0xC4})},
        {"L100X10节点板", "L100X10" + Bytes({0xBD, 0xDA, 0xB5, 0xE3, 0xB0, 0xE5})},
        {"€", Bytes({0x80})},
        {"", ""},
        {"plain ASCII", "plain ASCII"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp936(c.utf8), c.cp936) << c.utf8;
        EXPECT_EQ(Cp936ToUtf8(c.cp936), c.utf8) << c.utf8;
        // The length is counted in code page bytes, not characters: "€" gives 1, "角钢" gives 4 and
        // "L100X10节点板" gives 7 + 3 * 2 = 13.
        EXPECT_EQ(Cp936Length(c.utf8), c.cp936.size()) << c.utf8;
    }
}

TEST(CodePage, InvalidBytesAreReportedNotDropped)
{
    struct Case {
        std::string cp936;
        // The offset is that of the first byte of the character that fails. In the last case 角
        // fills bytes 0 and 1, and 0x81 at byte 2 is a lead byte that cannot take 0x20, so 2 is
        // expected and not 3.
        size_t offset;
    } cases[] = {
        {Bytes("ab", {0xBD}), 2},             // lead byte without its trail byte
        {Bytes("a", {0xFF}) + "b", 1},        // never a code page 936 byte
        {Bytes({0xBD, 0xC7, 0x81, 0x20}), 2},  // trail byte out of range
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TryCp936ToUtf8(c.cp936, &error).has_value());
        EXPECT_FALSE(error.empty());
        try {
            Cp936ToUtf8(c.cp936);
            // Reached only when the call returns. Without this line a conversion that accepts the
            // bytes would pass, since the check in the handler would never run.
            ADD_FAILURE() << "no error for invalid bytes";
        } catch (const CodePageError& e) {
            EXPECT_EQ(e.Offset(), c.offset);
        }
    }
}

TEST(CodePage, UnrepresentableUtf8IsReported)
{
    EXPECT_THROW(Utf8ToCp936("角😀"), CodePageError);           // outside code page 936
    EXPECT_THROW(Utf8ToCp936(Bytes({0xE8, 0xA7})), CodePageError); // cut UTF-8 sequence
    std::string error;
    // C0 80 is an overlong form of the zero character, which UTF-8 forbids, so the error already
    // lies at byte 0.
    EXPECT_FALSE(TryUtf8ToCp936(Bytes({0xC0, 0x80}), &error));
    EXPECT_NE(error.find("at byte 0"), std::string::npos);
}

TEST(CodePage, Utf16)
{
    EXPECT_EQ(Utf16LeToUtf8(Bytes({0xD2, 0x89, 0xA2, 0x94})), "角钢");
    // The units are D83D and DE00, low byte first: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, the
    // code point of the emoji.
    EXPECT_EQ(Utf16LeToUtf8(Bytes({0x3D, 0xD8, 0x00, 0xDE})), "😀");
    EXPECT_EQ(Utf8ToUtf16Le("角钢"), Bytes({0xD2, 0x89, 0xA2, 0x94}));
    EXPECT_THROW(Utf16LeToUtf8(Bytes({0x3D, 0xD8, 0x41, 0x00})), CodePageError); // lone surrogate
    EXPECT_THROW(Utf16LeToUtf8(Bytes({0x41})), CodePageError);                   // odd byte count
}

TEST(CodePage, CutAtCharacterBoundary)
{
    struct Case {
        const char* utf8;
        // The limit counts code page bytes. "角钢" is 6 bytes in UTF-8 yet fits into 4 here; with a
        // limit of 3 the second character would be halved, so only "角" is kept.
        size_t maxBytes;
        const char* kept;
    } cases[] = {
        {"角钢", 4, "角钢"}, {"角钢", 3, "角"}, {"角钢", 1, ""},  {"a角b", 2, "a"},
        {"a角b", 3, "a角"},  {"abc", 0, ""},    {"abc", 10, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutToCp936Bytes(c.utf8, c.maxBytes), c.kept) << c.utf8 << " " << c.maxBytes;

    // Characters start at 0, 1 and 3 and the text ends at 5. A limit of 4 falls inside 钢 and goes
    // back to 3, a limit of 2 falls inside 角 and goes back to 1, and a limit of 100 is brought
    // down to the length.
    std::string cp = Bytes("a", {0xBD, 0xC7, 0xB8, 0xD6});
    EXPECT_EQ(Cp936CharBoundary(cp, 5), 5u);
    EXPECT_EQ(Cp936CharBoundary(cp, 4), 3u);
    EXPECT_EQ(Cp936CharBoundary(cp, 2), 1u);
    EXPECT_EQ(Cp936CharBoundary(cp, 100), 5u);
    EXPECT_EQ(Cp936CharBoundary(Bytes("a", {0xBD}), 2), 1u); // incomplete final character
}

TEST(CodePage, LongTextRoundTrip)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "角钢L63X5节点";
    EXPECT_EQ(Cp936ToUtf8(Utf8ToCp936(text)), text);
    // Each repeat takes 4 bytes for 角钢, 5 for L63X5 and 4 for 节点, so 65000 in all.
    EXPECT_EQ(Cp936Length(text), 5000u * (4 + 5 + 4));
}

// Appending gives the bytes of the whole-text conversion after what the string held; a text that
// cannot be converted is refused.
TEST(CodePage, AppendsCp936ToWhatIsThere)
{
    struct Case {
        const char* utf8;
        std::string cp936;
    } cases[] = {
        {"", ""},
        {"0X20, 3", "0X20, 3"},
        {"角钢", Bytes({0xBD, 0xC7, 0xB8, 0xD6})},
        {"L100X10节点板\r", "L100X10" + Bytes({0xBD, 0xDA, 0xB5, 0xE3, 0xB0, 0xE5, '\r'})},
        {"€", Bytes({0x80})},
    };
    for (const Case& c : cases) {
        std::string out = "head,";
        EXPECT_TRUE(AppendUtf8ToCp936(c.utf8, out)) << c.utf8;
        EXPECT_EQ(out, "head," + c.cp936) << c.utf8;
        // The head is 5 bytes long, so the rest is exactly what was appended.
        EXPECT_EQ(out.substr(5), Utf8ToCp936(c.utf8)) << c.utf8;
    }
    std::string out = "head,";
    EXPECT_FALSE(AppendUtf8ToCp936("角😀", out));
    // Set afresh so that the check below concerns the second refusal alone. It asks only that the
    // old 5 bytes still stand, not what may follow them.
    out = "head,";
    EXPECT_FALSE(AppendUtf8ToCp936(Bytes({0xE8, 0xA7}), out));
    EXPECT_EQ(out.substr(0, 5), "head,");
}
