// Small utilities: number lists, folder making, mirror numbers and points, bolt diameters, size texts,
// checked pointers.
#include "model/base/checked_ptr.h"
#include "model/base/utilities.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The parser keeps its place between calls: a text starts a walk, null continues it and 0 ends it.
// Two walks therefore cannot be interleaved, and 0 cannot be a list member.
std::vector<int> WalkNumList(const char* text)
{
    std::vector<int> numbers;
    int first = ParseNumList(text);
    if (first == 0)
        return numbers;
    numbers.push_back(first);
    for (int n = ParseNumList(nullptr); n != 0; n = ParseNumList(nullptr))
        numbers.push_back(n);
    return numbers;
}

struct NumListCase {
    const char* text;
    std::vector<int> numbers;
};

TEST(ParseNumList, PiecesAndRanges)
{
    // Empty pieces are skipped, while a falling range such as "5-3" gives nothing. A missing end
    // leaves the start alone, and a missing start leaves the end alone. Numbers too large for int
    // are held at 2147483647, and a range ending there must stop without counting past it.
    const NumListCase cases[] = {
        { "1,3-5", { 1, 3, 4, 5 } },
        { "7", { 7 } },
        { "5-3", {} },
        { "", {} },
        { "2\n4-6,8", { 2, 4, 5, 6, 8 } },
        { "1,,2,", { 1, 2 } },
        { " 3 - 4 ,\r\n9\r\n", { 3, 4, 9 } },
        { "12abc,x,13", { 12 } }, // "x" reads as 0 and ends the walk, as atoi would give
        { "1,\r\n2, ,3", { 1, 2, 3 } },
        { "5-", { 5 } },
        { "-3", { 3 } },
        { "-", {} },
        { "4-4", { 4 } },
        { "99999999999", { 2147483647 } },
        { "2147483646-99999999999", { 2147483646, 2147483647 } },
    };
    for (const NumListCase& c : cases)
        EXPECT_EQ(WalkNumList(c.text), c.numbers) << c.text;
}

TEST(ParseNumList, NullWalksTheLastListAndStaysAtZero)
{
    EXPECT_EQ(ParseNumList("7"), 7);
    EXPECT_EQ(ParseNumList(nullptr), 0);
    // A finished walk stays finished; asking again does not start the list over.
    EXPECT_EQ(ParseNumList(nullptr), 0);
    EXPECT_EQ(ParseNumList("10-12"), 10);
    // The 12 of this range is left unread on purpose, so that the next text has an unfinished walk
    // to replace.
    EXPECT_EQ(ParseNumList(nullptr), 11);
    // A new text ends the walk of the previous one.
    EXPECT_EQ(ParseNumList("1,2"), 1);
    EXPECT_EQ(ParseNumList(nullptr), 2);
    EXPECT_EQ(ParseNumList(nullptr), 0);
}

TEST(ParseNumList, HugeRangesStayBounded)
{
    int count = 0;
    int last = 0;
    // The guard lets one number more than the limit through, so a missing limit shows as a wrong
    // count instead of two billion turns.
    for (int n = ParseNumList("1-2000000000,7"); n != 0 && count <= kNumListMaxCount;
         n = ParseNumList(nullptr)) {
        ++count;
        last = n;
    }
    EXPECT_EQ(count, kNumListMaxCount);
    // The range starts at 1, so its last number equals the count. The 7 behind it is not reached.
    EXPECT_EQ(last, kNumListMaxCount);
}

TEST(MakeDirPath, CreatesEveryFolderWithoutChangingTheCurrentFolder)
{
    fs::path home = vektest::Home();
    // The current folder belongs to the whole process, so it is kept for comparison and for
    // restoring at the end.
    fs::path before = fs::current_path();
    std::string absolute = (home / "a" / "b" / "c").string();
    EXPECT_EQ(MakeDirPath(absolute.c_str()), 1);
    EXPECT_TRUE(fs::is_directory(home / "a" / "b" / "c"));
    EXPECT_EQ(fs::current_path(), before);

    // Backslashes, doubled and trailing separators; existing folders are no error.
    std::string mixed = home.string() + "\\a\\\\b\\d\\e\\";
    EXPECT_EQ(MakeDirPath(mixed.c_str()), 1);
    EXPECT_TRUE(fs::is_directory(home / "a" / "b" / "d" / "e"));

    // A relative path is taken from the current folder.
    fs::current_path(home);
    EXPECT_EQ(MakeDirPath("rel\\x/y"), 1);
    EXPECT_TRUE(fs::is_directory(home / "rel" / "x" / "y"));
    EXPECT_EQ(fs::current_path(), home);
    // Reached even after a failed EXPECT, which does not leave the test; otherwise later tests
    // would run from the wrong folder.
    fs::current_path(before);
}

TEST(MakeDirPath, RefusesFilesInTheWayAndEmptyPaths)
{
    fs::path home = vektest::Home();
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // path is led through it.
    std::ofstream(home / "file") << "x";
    std::string through = (home / "file" / "sub").string();
    EXPECT_EQ(MakeDirPath(through.c_str()), 0);
    EXPECT_TRUE(fs::is_regular_file(home / "file"));
    EXPECT_EQ(MakeDirPath(nullptr), 0);
    EXPECT_EQ(MakeDirPath(""), 0);
    // A bare root has no folder to create and counts as success, unlike a null or empty path.
    EXPECT_EQ(MakeDirPath("/"), 1);
    EXPECT_EQ(MakeDirPath("C:\\"), 1);
    // The drive prefix is dropped: the folder appears under home, not in one named "D:".
    std::string withDrive = "D:" + (home / "drive" / "x").string();
    EXPECT_EQ(MakeDirPath(withDrive.c_str()), 1);
    EXPECT_TRUE(fs::is_directory(home / "drive" / "x"));
}

TEST(SmallNumbers, MirQuadNoTable)
{
    // expected[type][q - 1] for types 0, 1, 2 and one other.
    const int expected[4][4] = { { 4, 3, 2, 1 }, { 2, 1, 4, 3 }, { 3, 4, 1, 2 }, { 1, 2, 3, 4 } };
    // Type 0 maps q to 5 - q, type 1 swaps 1 with 2 and 3 with 4, and type 2 swaps 1 with 3 and 2
    // with 4. The 5 stands for the types that leave q unchanged.
    const int types[4] = { 0, 1, 2, 5 };
    for (int t = 0; t < 4; ++t)
        for (int q = 1; q <= 4; ++q)
            EXPECT_EQ(MirQuadNo(q, types[t]), expected[t][q - 1]) << "q " << q << " type " << types[t];
    EXPECT_EQ(MirQuadNo(4, 2), 2);
    EXPECT_EQ(MirQuadNo(3, 1), 4);
    EXPECT_EQ(MirQuadNo(2, 5), 2);
    EXPECT_EQ(MirQuadNo(1, -1), 1);
}

TEST(SmallNumbers, IsMaxAbsValueWithTolerance)
{
    // The first value is compared by magnitude with the other three, and a tie counts as largest:
    // |-3| equals 3. The next two lines put the tolerance between 1e-10 and 1e-8.
    EXPECT_TRUE(IsMaxAbsValue(-3, 1, 2, 3));
    EXPECT_TRUE(IsMaxAbsValue(1, 1 + 1e-10, 0, -1));
    EXPECT_FALSE(IsMaxAbsValue(1, 1 + 1e-8, 0, 0));
    EXPECT_FALSE(IsMaxAbsValue(0.5, 0, -0.7, 0));
    EXPECT_FALSE(IsMaxAbsValue(0.5, 0, 0, 0.6));
    EXPECT_TRUE(IsMaxAbsValue(0, 0, 0, 0));
}

TEST(SmallNumbers, SwapIntAndBoltDiameter)
{
    int a = 3, b = -8;
    SwapInt(a, b);
    EXPECT_EQ(a, -8);
    EXPECT_EQ(b, 3);
    // The limits belong to the upper class: 63 already gives 20, and 140 already gives 24.
    const std::pair<double, int> widths[]
        = { { 40, 16 }, { 62.9, 16 }, { 63, 20 }, { 139.99, 20 }, { 140, 24 }, { 200, 24 } };
    for (auto [width, diameter] : widths)
        EXPECT_EQ(SelLsDByWingWide(width), diameter) << width;
}

// A result of 0 means an unknown type; the coordinates then repeat the 9, 9, 9 put in beforehand,
// which shows that the output was not touched.
struct PointCase {
    int type;
    int result;
    double x, y, z;
};

TEST(SmallNumbers, MirPosParaAndCalQuadPoint)
{
    const f3dPoint p(1, 2, 3);
    // Type 1 negates x, type 2 negates y and type 3 both; z stays the same.
    const PointCase mirrors[] = { { 1, 1, -1, 2, 3 }, { 2, 1, 1, -2, 3 }, { 3, 1, -1, -2, 3 },
        { 0, 0, 9, 9, 9 }, { 4, 0, 9, 9, 9 }, { -1, 0, 9, 9, 9 } };
    for (const PointCase& c : mirrors) {
        f3dPoint out(9, 9, 9);
        EXPECT_EQ(MirPosPara(out, p, c.type), c.result) << c.type;
        EXPECT_TRUE(out.x == c.x && out.y == c.y && out.z == c.z) << c.type;
    }
    // Types 1 and 2 both give (y, -x), types 3 and 4 both give (-y, x): quarter turns about z in
    // opposite directions.
    const PointCase turns[] = { { 1, 1, 2, -1, 3 }, { 2, 1, 2, -1, 3 }, { 3, 1, -2, 1, 3 },
        { 4, 1, -2, 1, 3 }, { 0, 0, 9, 9, 9 }, { 5, 0, 9, 9, 9 } };
    for (const PointCase& c : turns) {
        f3dPoint out(9, 9, 9);
        EXPECT_EQ(CalQuadPoint(out, p, c.type), c.result) << c.type;
        EXPECT_TRUE(out.x == c.x && out.y == c.y && out.z == c.z) << c.type;
    }
    // In place: the output may be the input.
    f3dPoint q(1, 2, 3);
    // The old x must be kept until y is set. Writing straight into the point would make x = -2
    // first and then copy that into y, instead of 1.
    EXPECT_EQ(CalQuadPoint(q, q, 3), 1);
    EXPECT_TRUE(q.x == -2 && q.y == 1 && q.z == 3);
    EXPECT_EQ(MirPosPara(q, q, 3), 1);
    EXPECT_TRUE(q.x == 2 && q.y == -1 && q.z == 3);
}

struct SizeCase {
    const char* text;
    char mark;
    double width, thick; // -1: left as it was
};

TEST(SizeText, ParseGuiGeText)
{
    // The result is the character after the second number, raised to upper case, or 0 if there is
    // none. "X", "x" and "*" separate the numbers. Without a leading number, as in "L90X7",
    // nothing is set; without a second one only the width is, and in "90XY" the Y is not taken as
    // a mark.
    const SizeCase cases[] = {
        { "100X10H", 'H', 100, 10 },
        { "100x10s", 'S', 100, 10 },
        { "63X5.5", 0, 63, 5.5 },
        { "90X7", 0, 90, 7 },
        { "L90X7", 0, -1, -1 },
        { "90", 0, 90, -1 },
        { "90X", 0, 90, -1 },
        { "90XY", 0, 90, -1 },
        { "", 0, -1, -1 },
        { "45*4 ", ' ', 45, 4 },
        { "1e2X1e1h", 'H', 100, 10 },
    };
    for (const SizeCase& c : cases) {
        // Set anew for each case, so that -1 can only mean that the parser left the value alone.
        double width = -1, thick = -1;
        EXPECT_EQ(ParseGuiGeText(c.text, width, thick), c.mark) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(thick, c.thick) << c.text;
    }
    double width = -1, thick = -1;
    EXPECT_EQ(ParseGuiGeText(nullptr, width, thick), 0);
    EXPECT_EQ(width, -1);
}

TEST(SizeText, ParseJgGuiGeReadsAtMost99Characters)
{
    double width = 0, thick = 0;
    EXPECT_EQ(ParseJgGuiGe("90X7", width, thick), 0);
    EXPECT_EQ(width, 90);
    EXPECT_EQ(thick, 7);
    // 101 characters: the cut leaves "100X" + 94 zeros + "1".
    std::string text = "100X" + std::string(94, '0') + "10H";
    // The full text ends in "10H" and gives 10. This also leaves thick at 10, so the 1 expected
    // below must come from the cut read.
    EXPECT_EQ(ParseGuiGeText(text.c_str(), width, thick), 'H');
    EXPECT_EQ(thick, 10);
    EXPECT_EQ(ParseJgGuiGe(text.c_str(), width, thick), 0);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(thick, 1);
}

struct Item {
    int value = 5;
};

TEST(CheckedPtr, NullDereferenceThrowsPtrException)
{
    CCheckedPtr<Item> ptr;
    EXPECT_TRUE(ptr.IsNULL());
    EXPECT_EQ(ptr.Get(), nullptr);
    // Caught by hand because the text carried by the exception is checked too; EXPECT_THROW
    // further down looks only at the type.
    try {
        (void)ptr->value;
        ADD_FAILURE() << "no exception";
    } catch (const CPtrException& e) {
        EXPECT_EQ(e.m_sError, CString("指针遭遇失败"));
    }
    Item item;
    ptr = &item;
    EXPECT_FALSE(ptr.IsNULL());
    EXPECT_TRUE(ptr.IsEqual(&item));
    EXPECT_EQ(ptr->value, 5);
    // The copy shares the item but not the pointer: writing through it changes item, and setting
    // ptr to null later leaves the copy pointing there.
    CCheckedPtr<Item> copy = ptr;
    copy->value = 6;
    EXPECT_EQ(item.value, 6);
    ptr = nullptr;
    EXPECT_THROW((void)ptr->value, CPtrException);
    EXPECT_EQ(copy.Get(), &item);
}

} // namespace
