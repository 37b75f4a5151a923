// Tests of text files: code page 936 and UTF-8 on disk, CRLF line ends, detection and refusals.
#include "platform/textfile.h"

#include "platform/files.h"
#include "test_env.h"

#include <gtest/gtest.h>

namespace {

std::string Bytes(std::initializer_list<unsigned> values)
{
    std::string out;
    for (unsigned v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

std::string FileBytes(const std::filesystem::path& p)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(p, bytes));
    return bytes;
}

} // namespace

TEST(TextFile, WritesCodePage936WithCrlf)
{
    auto path = vektest::Home() / "datavalidcheck.txt";
    ASSERT_TRUE(WriteTextFile(path, "角钢\n0X20\n"));
    EXPECT_EQ(FileBytes(path), Bytes({0xBD, 0xC7, 0xB8, 0xD6, '\r', '\n'}) + "0X20\r\n");
    CString back;
    ASSERT_TRUE(ReadTextFile(path, back, nullptr, TextEncoding::cp936));
    EXPECT_EQ(back, "角钢\n0X20\n");
    ASSERT_TRUE(ReadTextFile(path, back)); // detected: not UTF-8
    EXPECT_EQ(back, "角钢\n0X20\n");
}

// Every bare line feed gets its carriage return, one already there is kept, and a last line without
// a line end stays without one.
TEST(TextFile, CrlfLineEndsAreWrittenOnceEach)
{
    auto path = vektest::Home() / "lines.txt";
    ASSERT_TRUE(WriteTextFile(path, "\na\r\nb\n\n\r\nc", nullptr, TextEncoding::utf8, true));
    EXPECT_EQ(FileBytes(path), "\r\na\r\nb\r\n\r\n\r\nc");
    ASSERT_TRUE(WriteTextFile(path, "", nullptr, TextEncoding::utf8, true));
    EXPECT_EQ(FileBytes(path), "");
    ASSERT_TRUE(WriteTextFile(path, "\r\r\n", nullptr, TextEncoding::utf8, true));
    EXPECT_EQ(FileBytes(path), "\r\r\n");
}

// Lines of Chinese and ASCII text, line ends with and without their carriage return, a last line
// without a line end: each line in code page 936 with CR LF. A character code page 936 lacks refuses
// the whole file, with its place counted in the text as written (line ends with their CR).
TEST(TextFile, CodePage936LinesWithCrlf)
{
    auto path = vektest::Home() / "part.clb";
    const std::string jg = Bytes({0xBD, 0xC7, 0xB8, 0xD6});
    ASSERT_TRUE(WriteTextFile(path, "段号\n  1, 角钢\r\n\n2-1, L40X4,角钢", nullptr, TextEncoding::cp936, true));
    EXPECT_EQ(FileBytes(path), Bytes({0xB6, 0xCE, 0xBA, 0xC5, '\r', '\n'}) + "  1, " + jg + "\r\n\r\n2-1, L40X4," + jg);
    std::string error;
    EXPECT_FALSE(WriteTextFile(path, "a\nb\n角😀\n", &error, TextEncoding::cp936, true));
    EXPECT_NE(error.find("at byte 9"), std::string::npos) << error;
    EXPECT_EQ(FileBytes(path), Bytes({0xB6, 0xCE, 0xBA, 0xC5, '\r', '\n'}) + "  1, " + jg + "\r\n\r\n2-1, L40X4," + jg);
    EXPECT_FALSE(WriteTextFile(path, "a\nb\n角😀\n", &error, TextEncoding::cp936, false));
    EXPECT_NE(error.find("at byte 7"), std::string::npos) << error;
}

TEST(TextFile, WritesUtf8WithLineFeeds)
{
    auto path = vektest::Home() / "Tower.sys";
    ASSERT_TRUE(WriteTextFile(path, "/opt/vek/\n/opt/vek/Sys/\n", nullptr, TextEncoding::utf8, false));
    EXPECT_EQ(FileBytes(path), "/opt/vek/\n/opt/vek/Sys/\n");
    ASSERT_TRUE(WriteFileAtomically(path, std::string("\xEF\xBB\xBF角钢\r\n")));
    CString back;
    ASSERT_TRUE(ReadTextFile(path, back));
    EXPECT_EQ(back, "角钢\n");
}

TEST(TextFile, RefusalsLeaveTheTextAlone)
{
    CString text = "kept";
    std::string error;
    EXPECT_FALSE(ReadTextFile(vektest::Home() / "none.txt", text, &error));
    auto bad = vektest::Home() / "bad.txt";
    ASSERT_TRUE(WriteFileAtomically(bad, Bytes({'a', 0xFF, 'b'})));
    EXPECT_FALSE(ReadTextFile(bad, text, &error));
    EXPECT_FALSE(ReadTextFile(bad, text, &error, TextEncoding::utf8));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(WriteTextFile(vektest::Home() / "x.txt", "😀", &error));
    EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "x.txt"));
}

TEST(TextFile, Utf8Validation)
{
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"abc", true},
        {"角钢", true},
        {"😀", true},
        {Bytes({0xBD, 0xC7}), false},             // code page 936 "角"
        {Bytes({0xC0, 0x80}), false},             // overlong NUL
        {Bytes({0xED, 0xA0, 0x80}), false},       // surrogate
        {Bytes({0xE8, 0xA7}), false},             // cut off
        {Bytes({0xF4, 0x90, 0x80, 0x80}), false}, // past U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(Utf8CharBoundary("a角", 3), 1u);
    EXPECT_EQ(Utf8CharBoundary("a角", 4), 4u);
    EXPECT_EQ(Utf8CharBoundary("a角", 99), 4u);
}

TEST(TextFile, SplitLines)
{
    EXPECT_EQ(SplitLines("a\r\nb\n\nc"), (std::vector<CString>{"a", "b", "", "c"}));
    EXPECT_EQ(SplitLines("a\n"), (std::vector<CString>{"a"}));
    EXPECT_TRUE(SplitLines("").empty());
}
