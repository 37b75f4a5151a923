// The point clipboard's list file: its text, a damaged file, and a whole write.
#include "tools/point_list.h"

#include "platform/files.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(PointList, TextHasFourteenDecimalsAndTheName)
{
    const std::vector<ClipListPoint> points = { { f3dPoint(1500, -0.25, 0), "塔脚 A" },
        { f3dPoint(1.0 / 3, 2e6, -7), "" } };
    // An empty name adds no space after the third number, so the second line ends right at its
    // last decimal.
    const std::string expected = "1500.00000000000000 -0.25000000000000 0.00000000000000 塔脚 A\n"
                                 "0.33333333333333 2000000.00000000000000 -7.00000000000000\n";
    EXPECT_EQ(FormatPointList(points), expected);
    std::vector<ClipListPoint> back = ParsePointList(expected);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "塔脚 A");
    EXPECT_DOUBLE_EQ(back[0].point.y, -0.25);
    EXPECT_EQ(back[1].name, "");
    // Fourteen decimals cut about 3e-15 off 1/3, so this value comes back near, not equal.
    EXPECT_NEAR(back[1].point.x, 1.0 / 3, 1e-14);
}

TEST(PointList, LinesThatAreNotPointsAreCountedAndLeftOut)
{
    int skipped = -1;
    // Skipped are "1 2" with too few numbers, "x 1 2 3" and "12abc 1 2" with a word where a number
    // belongs. Blank lines are not counted; leading spaces, tabs, a plus sign and exponents are
    // accepted.
    std::vector<ClipListPoint> points
        = ParsePointList("\r\n  1 2 3 first\r\n1 2\nx 1 2 3\n12abc 1 2\n+4\t-5 6e1\n\n", &skipped);
    EXPECT_EQ(skipped, 3);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].name, "first");
    EXPECT_DOUBLE_EQ(points[1].point.x, 4);
    EXPECT_DOUBLE_EQ(points[1].point.y, -5);
    EXPECT_DOUBLE_EQ(points[1].point.z, 60);
}

TEST(PointList, NamesNeverBreakALine)
{
    // Each line break in a name becomes a space. Written as it is, it would split the point's line
    // and lose the rest of the name.
    std::vector<ClipListPoint> back = ParsePointList(FormatPointList({ { f3dPoint(1, 2, 3), "a\nb\rc" } }));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "a b c");
}

TEST(PointList, CopyTextDropsTrailingZeros)
{
    // Values are rounded to six decimals, so -0.0000001 becomes 0, without a minus sign. Names are
    // not copied.
    EXPECT_EQ(FormatPointsForCopy({ { f3dPoint(1500, 0, -12.5), "a" }, { f3dPoint(-0.0000001, 1.0 / 3, 2), "" } }),
              "1500,0,-12.5\n0,0.333333,2\n");
}

TEST(PointList, FileIsSavedWholeAndAMissingFileIsAnEmptyList)
{
    const std::filesystem::path file = vektest::Home() / "SniporaPoints.txt";
    EXPECT_TRUE(LoadPointList(file).empty());
    ASSERT_TRUE(SavePointList(file, { { f3dPoint(1, 2, 3), "p" } }));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "1.00000000000000 2.00000000000000 3.00000000000000 p\n");
    EXPECT_EQ(LoadPointList(file).size(), 1u);
    // A folder where the file should be: nothing is written, and reading says why.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_FALSE(SavePointList(file, { { f3dPoint(1, 2, 3), "p" } }));
    // Only a missing file counts as an empty list; a path that exists but cannot be read must
    // throw.
    EXPECT_THROW(LoadPointList(file), std::runtime_error);
    EXPECT_EQ(PointListPath().filename(), "SniporaPoints.txt");
}
