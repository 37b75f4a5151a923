// The bolt's size lookup by grip (double nuts included) and its washer design.
#include "model/library/library_bolt.h"
#include "model/library/library_tables.h"
#include "model/parts/bolt/ls_washers.h"
#include "model/parts/bolt/lspart.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class LsSizeTest : public testing::Test {
protected:
    void SetUp() override { ResetLibraryTables(); }
    void TearDown() override { ResetLibraryTables(); }
};

TEST_F(LsSizeTest, CalGuiGeByGrip)
{
    struct Case {
        int diameter;
        const char* grade;
        double grip;
        int doubleNut, footNail;
        int result;
        double wantLen;
        const char* wantGrade;
    };
    const Case cases[] = {
        {20, "6.8", 30, 0, 0, 1, 60, "6.8"},
        {20, "6.8", 30, 1, 0, 1, 75, "6.8"},  // M20 head height 13: one more nut of 15 mm
        {20, "6.8", 30, 1, 1, 1, 60, "6.8"},  // a double-nut step bolt gets nothing added
        {24, "8.8", 45, 0, 0, 1, 80, "8.8"},  // the row of the bolt's own grade
        {24, "8.8", 45, 1, 0, 1, 95, "8.8"},  // M24 head height 15: 5 x round(3) = 15
        {16, "6.8", 14, 0, 0, 1, 45, "4.8"},  // no M16 of grade 6.8: the first row that fits
        {16, "", 14, 1, 0, 1, 55, "4.8"},     // M16 head height 10: 10 mm more
        {20, "6.8", 500, 0, 0, 0, 60, "6.8"}, // no row fits: unchanged
        {30, "6.8", 30, 0, 0, 0, 60, "6.8"},
    };
    for (const Case& c : cases) {
        CLsPart ls;
        ls.diameter = c.diameter;
        std::strcpy(ls.grade, c.grade);
        ls.throughThick = c.grip;
        ls.doubleNut = c.doubleNut;
        ls.footNail = c.footNail;
        EXPECT_EQ(ls.CalGuiGe(), c.result) << c.diameter << " " << c.grip;
        EXPECT_DOUBLE_EQ(ls.validLen, c.wantLen) << c.diameter << " " << c.grip << " nut " << c.doubleNut;
        if (c.result) {
            EXPECT_STREQ(ls.grade, c.wantGrade);
        }
        EXPECT_EQ(ls.diameter, c.diameter);
    }
}

TEST_F(LsSizeTest, ParseSizeTextThroughBoltSetters)
{
    CLsPart ls;
    ls.solidDirty = 0;
    EXPECT_EQ(ParseLsGuiGe(CString("8.8M24X70"), &ls), 1);
    EXPECT_EQ(ls.diameter, 24);
    EXPECT_DOUBLE_EQ(ls.validLen, 70);
    EXPECT_STREQ(ls.grade, "8.8");
    EXPECT_EQ(ls.solidDirty, 1);
}

TEST(LsWasher, DesignWasherTable)
{
    struct Case {
        int diameter;
        double gap;
        int result;
        int thick, count;
    };
    // Start values thick 99, count 99 show what a case leaves alone. Washers designed stand where the
    // gap begins, 6 mm along the bolt; none stand nowhere.
    const Case cases[] = {
        {20, 5, 1, 3, 2},     {20, 0, 1, 3, 0},   {20, 6.9, 1, 3, 2},   {20, 7, 1, 8, 1},
        {20, 16, 1, 16, 1},   {20, -1, 1, 99, 0}, {24, 9, 1, 10, 1},    {24, 8.9, 1, 4, 2},
        {24, 6, 1, 4, 2},     {24, 5.9, 1, 4, 1}, {16, 4.5, 1, 3, 2},   {16, 7.5, 1, 8, 1},
        {12, 3, 1, 2, 2},     {12, 6, 1, 2, 3},   {12, 7, 1, 8, 1},     {12, -1, 1, 99, 0},
        {12, 20, 1, 20, 1},   {30, 5, 0, 99, 99}, {10, 5, 0, 99, 99},
    };
    for (const Case& c : cases) {
        CLsPart ls;
        ls.diameter = c.diameter;
        ls.gasket.thick = 99;
        ls.gasket.count = 99;
        ls.gasket.offset = 99;
        EXPECT_EQ(DesignWashersInGap(ls, c.gap, 6), c.result) << "M" << c.diameter << " gap " << c.gap;
        EXPECT_EQ(ls.gasket.thick, c.thick) << "M" << c.diameter << " gap " << c.gap;
        EXPECT_EQ(ls.gasket.count, c.count) << "M" << c.diameter << " gap " << c.gap;
        EXPECT_EQ(ls.gasket.offset, c.result == 0 ? 99 : c.count > 0 ? 6 : 0) << "M" << c.diameter << " gap " << c.gap;
    }
}

} // namespace
