// GUIDs: text form both ways, malformed texts refused.
#include "platform/com/guid.h"

#include <gtest/gtest.h>

namespace {

// Checks that GUID text is parsed, formatted and refused as expected, both at run time through
// ParseGuid and at compile time through GuidLiteral. Braces may be left out and hex digits may be
// in either case on input, while the formatted text has braces and capitals.
TEST(ComponentGuid, ParsesAndFormatsBothWays)
{
    struct Case {
        const char* text;
        const char* formatted;
    } cases[] = {
        {"{673F28AB-A302-4E24-B136-54049705B823}", "{673F28AB-A302-4E24-B136-54049705B823}"},
        {"673f28ab-a302-4e24-b136-54049705b823", "{673F28AB-A302-4E24-B136-54049705B823}"},
        {"{00000000-0000-0000-0000-000000000000}", "{00000000-0000-0000-0000-000000000000}"},
        {"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
    };
    for (const Case& c : cases) {
        std::optional<GUID> g = ParseGuid(c.text);
        ASSERT_TRUE(g) << c.text;
        EXPECT_EQ(GuidToString(*g), c.formatted);
        // Compares optionals, so a formatted text that no longer parses fails here too.
        EXPECT_EQ(ParseGuid(GuidToString(*g)), g);
    }
}

TEST(ComponentGuid, FieldsInTheirPlaces)
{
    // Being constexpr, this makes the compiler itself evaluate the literal.
    constexpr GUID g = GuidLiteral("{E248BE33-86A6-47FC-95F8-6F55D6020D0C}");
    EXPECT_EQ(g.Data1, 0xE248BE33u);
    EXPECT_EQ(g.Data2, 0x86A6u);
    EXPECT_EQ(g.Data3, 0x47FCu);
    // The last two groups are stored byte by byte in text order, so 95F8 becomes 0x95, 0xF8, while
    // the first three groups are compared as whole numbers.
    const uint8_t tail[8] = {0x95, 0xF8, 0x6F, 0x55, 0xD6, 0x02, 0x0D, 0x0C};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g.Data4[i], tail[i]) << i;
    EXPECT_NE(g, GUID_NULL);
}

TEST(ComponentGuid, RefusesMalformedText)
{
    const char* bad[] = {
        "",
        "{}",
        "{673F28AB-A302-4E24-B136-54049705B823",  // missing brace
        "673F28AB-A302-4E24-B136-54049705B823}",  // missing brace
        "{673F28AB-A302-4E24-B136-54049705B82}",  // short
        "{673F28AB-A302-4E24-B136-54049705B8233}", // long
        "{673F28AB+A302-4E24-B136-54049705B823}", // wrong separator
        "{673F28AG-A302-4E24-B136-54049705B823}", // not hex
        "{673F28AB-A302-4E24-B13654049705B823-}",  // separator moved
        " {673F28AB-A302-4E24-B136-54049705B823}", // blanks are the caller's to trim
    };
    // The text with the moved separator still has the full 38 characters, so a check of the length
    // alone would let it through.
    for (const char* text : bad)
        EXPECT_FALSE(ParseGuid(text)) << text;
}

} // namespace
