// Clipboard files: exact text, round trips, damaged files, open-file use and atomic replacement.
#include "model/base/clipboard_files.h"

#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The expected bytes, built with the C library in the "C" locale, independently of the writer.
std::string Values(std::initializer_list<double> values)
{
    std::string text;
    for (double v : values) {
        // The longest finite double needs 309 digits before the point. With sign, point, 14
        // decimals and blank that makes 326 characters, so 512 is enough.
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.14f ", v);
        text += buffer;
    }
    return text;
}

fs::path SystemFile(const char* name)
{
    return vektest::Home() / "system" / name;
}

// Binary mode keeps CR LF as two bytes, which the exact comparisons rely on. A missing file gives
// an empty string.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutBytes(const char* name, const std::string& bytes)
{
    // A test may place a file before any writer has made the folder, so it is created here. The
    // stream is a temporary and closes the file at the end of its statement, before a reader opens
    // it.
    fs::create_directories(vektest::Home() / "system");
    std::ofstream(SystemFile(name), std::ios::binary) << bytes;
}

// The two axes in the plane are at right angles (-0.48 + 0.48 = 0) and have length 1. Their
// components print exactly in 14 decimals, so tests can compare them with ==.
UCS_STRU MakeUcs(double base)
{
    UCS_STRU ucs;
    ucs.origin.Set(base + 0.1, base + 0.2, base + 0.3);
    ucs.axis_x.Set(0.6, 0.8, 0);
    ucs.axis_y.Set(-0.8, 0.6, 0);
    ucs.axis_z.Set(0, 0, 1);
    return ucs;
}

// Values whose digits test rounding: a tie below the 14th decimal (2^-15), negative zero, large
// and tiny magnitudes and a long fraction.
const double kA = 1234.567890123456789;
const double kB = -0.000030517578125;
const double kC = -0.0;

TEST(ClipboardFiles, PointFileTextIsExactAndHasNoLineEnd)
{
    CScriptedUI ui;
    f3dPoint point(kA, kB, kC);
    ASSERT_EQ(WriteClipPoint(point), 1);
    std::string bytes = ReadBytes(SystemFile("TowerClip.tmp"));
    EXPECT_EQ(bytes, Values({ kA, kB, kC }));
    // Spelled out to check Values as well. The tie ...578125 goes to the even digit and gives
    // ...57812, and negative zero keeps its sign.
    EXPECT_EQ(bytes, "1234.56789012345689 -0.00003051757812 -0.00000000000000 ");
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(ClipboardFiles, UcsFileIsOneLineEndingInBlankCrLf)
{
    CScriptedUI ui;
    // At 1e20 neighbouring doubles lie thousands apart, so the added tenths vanish. The expected
    // text therefore takes the origin from the struct.
    UCS_STRU ucs = MakeUcs(1e20);
    // 1e-20 is below the last decimal and must print as plain zeros, not with an exponent.
    ucs.axis_z.Set(1e-20, 1e15 + 0.5, -7);
    ASSERT_EQ(WriteClipUcs(ucs), 1);
    std::string expected = Values({ ucs.origin.x, ucs.origin.y, ucs.origin.z, 0.6, 0.8, 0, -0.8, 0.6, 0,
                               1e-20, 1e15 + 0.5, -7 })
        + "\r\n";
    EXPECT_EQ(ReadBytes(SystemFile("TowerUcs.tmp")), expected);
    // The first line feed is also the last character, so all twelve values stand on one line.
    EXPECT_EQ(expected.find('\n'), expected.size() - 1);
}

TEST(ClipboardFiles, PlaneFileIsSixValuesThenCrLf)
{
    CScriptedUI ui;
    // The base point is written first and the normal second. Both are three plain numbers, so only
    // their order tells them apart.
    ASSERT_EQ(WriteClipPlane(f3dPoint(1, -2.5, 3), f3dPoint(0, 0, -1)), 1);
    EXPECT_EQ(ReadBytes(SystemFile("TowerPlane.tmp")),
        "1.00000000000000 -2.50000000000000 3.00000000000000 "
        "0.00000000000000 0.00000000000000 -1.00000000000000 \r\n");
}

TEST(ClipboardFiles, RoundTripsKeepFourteenDecimals)
{
    CScriptedUI ui;
    const double values[] = { kA, kB, 1.0 / 3, -98765.43210987654, 2.0 / 7, 0 };
    f3dPoint point(values[0], values[1], values[2]);
    ASSERT_EQ(WriteClipPoint(point), 1);
    // Starts with values that are not in the file, so a reader that returned 1 without storing
    // anything would be caught.
    f3dPoint pasted(9, 9, 9);
    ASSERT_EQ(ReadClipPoint(pasted), 1);
    // Rounding to 14 decimals costs at most 5e-15, but doubles near 1234 are about 2.3e-13 apart,
    // so x needs a wider tolerance than y and z.
    EXPECT_NEAR(pasted.x, point.x, 6e-15 * 1e4);
    EXPECT_NEAR(pasted.y, point.y, 6e-15);
    EXPECT_NEAR(pasted.z, point.z, 6e-15);

    UCS_STRU ucs = MakeUcs(values[3]);
    ASSERT_EQ(WriteClipUcs(ucs), 1);
    UCS_STRU readUcs;
    ASSERT_EQ(ReadClipUcs(readUcs), 1);
    // Near 98765 neighbouring doubles are about 1.5e-11 apart, hence the still wider tolerance.
    EXPECT_NEAR(readUcs.origin.x, ucs.origin.x, 1e-10);
    EXPECT_EQ(readUcs.axis_x.y, 0.8);
    EXPECT_EQ(readUcs.axis_y.x, -0.8);
    EXPECT_EQ(readUcs.axis_z.z, 1.0);

    f3dPoint base(values[4], values[5], values[0]);
    f3dPoint normal(0, -1, 0);
    ASSERT_EQ(WriteClipPlane(base, normal), 1);
    f3dPoint b, n;
    ASSERT_EQ(ReadClipPlane(b, n), 1);
    EXPECT_NEAR(b.x, base.x, 6e-15);
    EXPECT_EQ(b.y, 0.0);
    EXPECT_EQ(n.y, -1.0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(ClipboardFiles, ReadsFilesOfOtherSpacingAndLineEnds)
{
    CScriptedUI ui;
    // Any run of blanks or line ends separates values, also before the first. A leading plus, an
    // exponent and a missing zero before the point are accepted, and text after the third value is
    // ignored.
    PutBytes("TowerClip.tmp", "\r\n  1.5\n+2e2\t-.25 trailing words");
    f3dPoint point;
    ASSERT_EQ(ReadClipPoint(point), 1);
    EXPECT_EQ(point.x, 1.5);
    EXPECT_EQ(point.y, 200.0);
    EXPECT_EQ(point.z, -0.25);

    // The plug-in and older versions wrote the same numbers one axis per line.
    PutBytes("TowerUcs.tmp", "0 0 0\n1 0 0\n0 1 0\n0 0 1\n");
    UCS_STRU ucs = MakeUcs(5);
    ASSERT_EQ(ReadClipUcs(ucs), 1);
    EXPECT_EQ(ucs.origin.x, 0.0);
    EXPECT_EQ(ucs.axis_x.x, 1.0);
    EXPECT_EQ(ucs.axis_y.y, 1.0);
    EXPECT_EQ(ucs.axis_z.z, 1.0);
}

// The same bytes are put in all three files, and each of the three readers must answer with the
// same message.
struct DamagedCase {
    const char* name;
    const char* bytes; // null: no file at all
    const char* message;
};

// Each reader with files that are missing, empty, short or not numbers: result 0, the message,
// and the caller's values untouched.
TEST(ClipboardFiles, DamagedFilesFailWithoutChangingTheTarget)
{
    const std::string longDigits(5000, '7');
    // One value less than each reader needs: 2 of 3 for the point, 11 of 12 for the axes, 5 of 6
    // for the plane.
    const std::string twoValues = Values({ 1, 2 });
    const std::string elevenValues = Values({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
    const std::string fiveValues = Values({ 1, 2, 3, 4, 5 });
    // Where a row holds a bad item, it stands among the first three, so the point reader, which
    // stops after three values, meets it too.
    const DamagedCase common[] = {
        { "missing", nullptr, "无数据可粘贴!" },
        { "empty", "", "粘贴数据不完整" },
        { "blanks", " \r\n\t ", "粘贴数据不完整" },
        { "letters", "abc def ghi jkl mno pqr stu vwx yza bcd efg hij", "粘贴数据不完整" },
        { "garbled middle", "1 2 x 4 5 6 7 8 9 10 11 12", "粘贴数据不完整" },
        { "not a number", "nan inf nan 1 2 3 4 5 6 7 8 9", "粘贴数据不完整" },
        { "out of range", "1e999 1 1 1 1 1 1 1 1 1 1 1", "粘贴数据不完整" },
        { "bare exponent", "1e 2 3 4 5 6 7 8 9 10 11 12", "粘贴数据不完整" },
        { "lone sign", "- 2 3 4 5 6 7 8 9 10 11 12", "粘贴数据不完整" },
        { "endless digits", longDigits.c_str(), "粘贴数据不完整" },
        { "binary", "\x01\x02\xff\xfe", "粘贴数据不完整" },
    };
    for (const DamagedCase& c : common) {
        SCOPED_TRACE(c.name);
        for (const char* file : { "TowerClip.tmp", "TowerUcs.tmp", "TowerPlane.tmp" }) {
            SCOPED_TRACE(file);
            std::error_code ec;
            // Clears the file of the previous case, or the missing case would read old data. The
            // error code keeps an absent file from throwing.
            fs::remove(SystemFile(file), ec);
            if (c.bytes)
                PutBytes(file, c.bytes);
        }
        CScriptedUI ui;
        f3dPoint point(7, 8, 9);
        EXPECT_EQ(ReadClipPoint(point), 0);
        EXPECT_TRUE(point.x == 7 && point.y == 8 && point.z == 9);
        UCS_STRU ucs = MakeUcs(3);
        EXPECT_EQ(ReadClipUcs(ucs), 0);
        // The origin was 3 + 0.1 and must still be so: a reader has to collect all its values
        // before it stores the first.
        EXPECT_TRUE(ucs.origin.x == 3.1 && ucs.axis_x.x == 0.6 && ucs.axis_z.z == 1);
        f3dPoint base(1, 1, 1), normal(0, 0, 1);
        EXPECT_EQ(ReadClipPlane(base, normal), 0);
        EXPECT_TRUE(base.x == 1 && base.y == 1 && base.z == 1 && normal.z == 1);
        // Compares the whole list, so a second message from one reader would fail as surely as a
        // missing one.
        EXPECT_EQ(ui.Messages(), std::vector<CString>(3, CString(c.message)));
        for (const UIEvent& e : ui.EventsOf(UIEvent::message))
            EXPECT_EQ(e.flags & MB_TYPEMASK, MB_OK);
    }

    // A file one value short of what each reader needs.
    CScriptedUI ui;
    PutBytes("TowerClip.tmp", twoValues);
    PutBytes("TowerUcs.tmp", elevenValues);
    PutBytes("TowerPlane.tmp", fiveValues);
    f3dPoint point(7, 8, 9);
    EXPECT_EQ(ReadClipPoint(point), 0);
    EXPECT_TRUE(point.x == 7 && point.y == 8 && point.z == 9);
    UCS_STRU ucs = MakeUcs(3);
    EXPECT_EQ(ReadClipUcs(ucs), 0);
    EXPECT_EQ(ucs.axis_z.z, 1.0);
    EXPECT_EQ(ucs.origin.x, 3.1);
    f3dPoint base(0, 0, 0), normal(0, 0, 1);
    EXPECT_EQ(ReadClipPlane(base, normal), 0);
    EXPECT_TRUE(base.IsZero() && normal.z == 1);
    EXPECT_EQ(ui.Messages(), std::vector<CString>(3, CString("粘贴数据不完整")));
}

TEST(ClipboardFiles, OpenFileIsWrittenAndReadInPlaceAndLeftOpen)
{
    CScriptedUI ui;
    std::FILE* fp = std::tmpfile();
    ASSERT_NE(fp, nullptr);
    UCS_STRU ucs = MakeUcs(-12.5);
    // Text ahead of the blocks shows that the writers start at the current position and neither
    // rewind nor truncate.
    std::fputs("head\n", fp);
    ASSERT_EQ(WriteClipUcs(ucs, fp), 1);
    ASSERT_EQ(WriteClipPlane(f3dPoint(1, 2, 3), f3dPoint(0, 1, 0), fp), 1);
    std::fputs("  0X20\r\n", fp);
    // With an open file given, nothing may go to the files on disk.
    EXPECT_FALSE(fs::exists(SystemFile("TowerUcs.tmp")));
    EXPECT_FALSE(fs::exists(SystemFile("TowerPlane.tmp")));

    // The C library requires a reposition between writing and reading the same stream.
    std::rewind(fp);
    std::string all;
    for (int ch = std::fgetc(fp); ch != EOF; ch = std::fgetc(fp))
        all.push_back(static_cast<char>(ch));
    EXPECT_EQ(all,
        "head\n" + Values({ -12.4, -12.3, -12.2, 0.6, 0.8, 0, -0.8, 0.6, 0, 0, 0, 1 }) + "\r\n"
            + Values({ 1, 2, 3, 0, 1, 0 }) + "\r\n  0X20\r\n");

    // Skips the five bytes of "head\n", so the reader starts at the first value.
    std::fseek(fp, 5, SEEK_SET);
    UCS_STRU readUcs;
    ASSERT_EQ(ReadClipUcs(readUcs, fp), 1);
    EXPECT_NEAR(readUcs.origin.x, -12.4, 1e-12);
    f3dPoint base, normal;
    ASSERT_EQ(ReadClipPlane(base, normal, fp), 1);
    EXPECT_EQ(base.z, 3.0);
    EXPECT_EQ(normal.y, 1.0);
    // The blanks after the last value are consumed; the next item is where the caller reads.
    unsigned handle = 0;
    EXPECT_EQ(std::fscanf(fp, "%X", &handle), 1);
    EXPECT_EQ(handle, 0x20u);
    // At the end of the open file the reader reports a short read and leaves the file open.
    EXPECT_EQ(ReadClipUcs(readUcs, fp), 0);
    EXPECT_EQ(ui.LastMessage(), CString("粘贴数据不完整"));
    // The caller owns the open file throughout. The readers and writers must leave it open even
    // after a failure, because it is closed here.
    EXPECT_EQ(std::fclose(fp), 0);
}

TEST(ClipboardFiles, ReplacementIsWholeAndLeavesNoTemporaryFiles)
{
    CScriptedUI ui;
    // From the second round on each write meets an existing file, so replacing is tested and not
    // only creating.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(WriteClipPoint(f3dPoint(i, i * 2, i * 3)), 1);
        ASSERT_EQ(WriteClipUcs(MakeUcs(i)), 1);
        ASSERT_EQ(WriteClipPlane(f3dPoint(i, 0, 0), f3dPoint(0, 0, 1)), 1);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(vektest::Home() / "system"))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no set order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "TowerClip.tmp", "TowerPlane.tmp", "TowerUcs.tmp" }));
    // The last round has i = 19, which gives 19, 38 and 57 with nothing left over from earlier
    // rounds.
    EXPECT_EQ(ReadBytes(SystemFile("TowerClip.tmp")), Values({ 19, 38, 57 }));
}

TEST(ClipboardFiles, WriteFailureShowsMessageAndLeavesNoTemporaryFile)
{
    CScriptedUI ui;
    // A folder where the point file should be: the rename cannot replace it.
    fs::create_directories(SystemFile("TowerClip.tmp"));
    EXPECT_EQ(WriteClipPoint(f3dPoint(1, 2, 3)), 0);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { CString("临时文件读写失败,粘贴失败!") });
    EXPECT_TRUE(fs::is_directory(SystemFile("TowerClip.tmp")));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(vektest::Home() / "system"))
        ++entries;
    // The one entry is the blocking folder itself, so the temporary file of the failed write has
    // been removed.
    EXPECT_EQ(entries, 1u);

    // A system folder that cannot be made (a file is in its place) fails every writer the same way.
    fs::remove_all(vektest::Home() / "system");
    std::ofstream(vektest::Home() / "system") << "not a folder";
    // Drops the message of the first failure, so the list checked below holds just the three that
    // follow.
    ui.ClearEvents();
    EXPECT_EQ(WriteClipUcs(MakeUcs(0)), 0);
    EXPECT_EQ(WriteClipPlane(f3dPoint(), f3dPoint(0, 0, 1)), 0);
    f3dPoint point(4, 5, 6);
    // Reading reports missing data here and not a write failure, and it leaves the point as it
    // was.
    EXPECT_EQ(ReadClipPoint(point), 0);
    EXPECT_EQ(point.x, 4.0);
    EXPECT_EQ(ui.Messages(),
        (std::vector<CString> {
            "临时文件读写失败,粘贴失败!", "临时文件读写失败,粘贴失败!", "无数据可粘贴!" }));
    EXPECT_EQ(ReadBytes(vektest::Home() / "system"), "not a folder");
}

TEST(ClipboardFiles, TextIgnoresTheProcessLocale)
{
    const char* german = nullptr;
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8" }) {
        // setlocale returns null for a locale that is not installed, and the first one found is
        // used. The names are string literals, so the pointer stays valid after the loop.
        if (std::setlocale(LC_NUMERIC, name)) {
            german = name;
            break;
        }
    }
    if (!german)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    CScriptedUI ui;
    // The text and the file are made and read back while the decimal comma is in force, so both
    // directions are tested.
    std::string text = FormatClipPoint(f3dPoint(1.5, -2.25, 0));
    ASSERT_EQ(WriteClipPoint(f3dPoint(1.5, -2.25, 0)), 1);
    f3dPoint point;
    int read = ReadClipPoint(point);
    // The locale belongs to the whole process, and Values formats with the C library, so the
    // decimal point has to come back.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, "1.50000000000000 -2.25000000000000 0.00000000000000 ");
    EXPECT_EQ(read, 1);
    EXPECT_EQ(point.y, -2.25);
}

} // namespace
