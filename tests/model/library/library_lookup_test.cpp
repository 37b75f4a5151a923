// Lookups on the built-in standard libraries.
#include "model/library/library_bolt.h"
#include "model/library/library_combo.h"
#include "model/library/library_lookup.h"
#include "model/library/library_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs each lookup test on freshly reset tables. The tables are shared by all tests and ComboFills
// overwrites a bolt row, so the reset after a test keeps such a change from reaching later ones,
// and the reset before it covers changes made elsewhere.
class LibraryLookupTest : public testing::Test {
protected:
    void SetUp() override { ResetLibraryTables(); }
    void TearDown() override { ResetLibraryTables(); }
};

// The bolt setters of the model: a diameter or length is taken only when positive.
struct FakeBolt {
    // Room for three characters and the terminator, so a grade copied in may be no longer than
    // "6.8".
    char grade[4] = "6.8";
    int diameter = 20;
    double length = 60;
    int setDiameterCalls = 0;
    int setLengthCalls = 0;
    // Returns the diameter held after the call: a refused 0 gives back the old value, not the
    // argument.
    int SetDiameter(int d)
    {
        ++setDiameterCalls;
        if (d > 1e-9)
            diameter = d;
        return diameter;
    }
    double SetLength(double len)
    {
        ++setLengthCalls;
        // A refused length leaves the old one in place; the "M8X20" parse case depends on this to
        // keep 99.
        if (len > 1e-9)
            length = len;
        return length;
    }
};

// A combo list with the framework's search rules: FindString is a case-insensitive prefix search.
struct FakeCombo {
    std::vector<std::string> items;
    static std::string Upper(std::string s)
    {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values, which non-ASCII text can hold.
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    // The start index is ignored and the search begins at the first item. Being a prefix search,
    // it finds "40X30" when asked for "40X3", and an empty text matches the first item.
    int FindString(int, const char* text) const
    {
        std::string t = Upper(text);
        for (size_t i = 0; i < items.size(); ++i)
            if (Upper(items[i]).compare(0, t.size(), t) == 0)
                return static_cast<int>(i);
        return -1;
    }
    // Compares whole texts, still without regard to case, so "40X3" does not match "40X30" here.
    int FindStringExact(int, const char* text) const
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (Upper(items[i]) == Upper(text))
                return static_cast<int>(i);
        return -1;
    }
    // Appends without looking for duplicates, so a fill that must not repeat a name has to search
    // before it adds.
    int AddString(const char* text)
    {
        items.emplace_back(text);
        return static_cast<int>(items.size()) - 1;
    }
    void ResetContent() { items.clear(); }
};

TEST_F(LibraryLookupTest, BuiltInTablesHaveTheirRowCounts)
{
    EXPECT_EQ(JgZhunJuTbl.rowCount, 16);
    EXPECT_EQ(JgGuiGeTbl.rowCount, 73);
    EXPECT_EQ(LsGuiGeTbl.rowCount, 29);
    EXPECT_EQ(LsSpaceTbl.rows[0].diameter, 12);
    EXPECT_EQ(LsSpaceTbl.rows[3].diameter, 24);
    // Angle sizes ascend by width, then thickness.
    for (int i = 1; i < JgGuiGeTbl.rowCount; ++i) {
        const JgGuiGeRow& a = JgGuiGeTbl.rows[i - 1];
        const JgGuiGeRow& b = JgGuiGeTbl.rows[i];
        // Strict on both levels, so a repeated size fails just as one out of order does.
        EXPECT_TRUE(a.wingWide < b.wingWide || (a.wingWide == b.wingWide && a.wingThick < b.wingThick)) << i;
    }
    EXPECT_STREQ(LsGuiGeTbl.rows[28].name, "6.8M24X240");
    EXPECT_DOUBLE_EQ(LsGuiGeTbl.rows[28].grade, 8.8);
}

TEST_F(LibraryLookupTest, GetJgZhunJuMatchesWithinHalfMillimetre)
{
    struct Case {
        double width;
        int found;
        JgZhunJu expected;
    };
    // The half millimetre itself is outside the match: 89.6 and 90.49 find the 90 row, while 89.5,
    // exactly 0.5 away, finds nothing. Narrow angles have fewer gauge lines, and the unused ones
    // are 0.
    const Case cases[] = {
        {89.6, 1, {50, 33, 64, 0}},  {90, 1, {50, 33, 64, 0}},   {90.49, 1, {50, 33, 64, 0}},
        {89.5, 0, {-1, -1, -1, -1}}, {40, 1, {20, 0, 0, 0}},      {200, 1, {100, 80, 120, 160}},
        {140, 1, {70, 55, 80, 105}}, {215, 0, {-1, -1, -1, -1}}, {0, 0, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        // Filled with -1 because 0 is a valid entry for an unused gauge line; a miss must leave
        // all four fields at -1.
        JgZhunJu z{-1, -1, -1, -1};
        EXPECT_EQ(GetJgZhunJu(&z, c.width), c.found) << c.width;
        EXPECT_EQ(z.g, c.expected.g) << c.width;
        EXPECT_EQ(z.g1, c.expected.g1) << c.width;
        EXPECT_EQ(z.g2, c.expected.g2) << c.width;
        EXPECT_EQ(z.g3, c.expected.g3) << c.width;
    }
}

TEST_F(LibraryLookupTest, QueryJgInnerRAndUnitWeight)
{
    EXPECT_DOUBLE_EQ(QueryJgInnerR(50), 5.5);
    // The radius lookup accepts a width 0.4 off the table value, unlike the unit weight below,
    // which returns 0 for 100.1.
    EXPECT_DOUBLE_EQ(QueryJgInnerR(100.4), 12);
    EXPECT_DOUBLE_EQ(QueryJgInnerR(200), 18);
    // Caught by hand instead of with EXPECT_THROW, because the message text is checked as well as
    // the type.
    try {
        QueryJgInnerR(215);
        ADD_FAILURE() << "no throw";
    } catch (const CString& text) {
        EXPECT_EQ(text, "输入的角钢肢宽超出数据库范围");
    }

    EXPECT_DOUBLE_EQ(QueryJgUnitWeight(100, 16), 23.257);
    EXPECT_DOUBLE_EQ(QueryJgUnitWeight(40, 3), 1.852);
    EXPECT_DOUBLE_EQ(QueryJgUnitWeight(200, 24), 71.168);
    // A thickness not listed for the width gives 0, not an exception as the radius lookup does.
    EXPECT_EQ(QueryJgUnitWeight(100, 9), 0);
    EXPECT_EQ(QueryJgUnitWeight(100.1, 16), 0);  // width and thickness must match within 1e-9
}

TEST_F(LibraryLookupTest, GetLsSpaceAndGroupLength)
{
    LsSpace s{};
    ASSERT_EQ(GetLsSpace(&s, 20), 1);
    EXPECT_EQ(s.diameter, 20);
    EXPECT_DOUBLE_EQ(s.holeD, 21.5);
    EXPECT_EQ(s.singleRowSpace, 60);
    EXPECT_EQ(s.doubleRowSpace, 100);
    EXPECT_EQ(s.endSpace, 30);
    EXPECT_EQ(s.rollingEdgeSpace, 26);
    EXPECT_EQ(s.cutEdgeSpace, 28);
    ASSERT_EQ(GetLsSpace(&s, 12), 1);
    EXPECT_DOUBLE_EQ(s.holeD, 13.5);
    EXPECT_EQ(s.cutEdgeSpace, 18);
    ASSERT_EQ(GetLsSpace(&s, 24), 1);
    EXPECT_EQ(s.singleRowSpace, 80);

    // The marker 77 shows that a miss returns 0 without writing to the caller's struct.
    LsSpace untouched{};
    untouched.diameter = 77;
    EXPECT_EQ(GetLsSpace(&untouched, 30), 0);
    EXPECT_EQ(untouched.diameter, 77);

    // One row: the gaps between bolts plus an end distance at both ends, 2 x 60 + 2 x 30 = 180.
    EXPECT_EQ(CalLsGroupLen(20, 3, 1), 180);
    // Two staggered rows: each step is half the double-row spacing, 3 x 100 / 2 + 2 x 30 = 210.
    EXPECT_EQ(CalLsGroupLen(20, 4, 2), 210);
    EXPECT_EQ(CalLsGroupLen(16, 4, 2), 170);  // 3 x 80 / 2 + 50
    EXPECT_EQ(CalLsGroupLen(12, 2, 3), 70);   // any other rows value counts as two rows
}

TEST_F(LibraryLookupTest, BoltRowsByDiameterAndLength)
{
    // Here the lower edge of the half millimetre does match: 59.5 finds the 60 mm bolt and 59.49
    // does not.
    const LsGuiGeRow* row = FindLsGuiGe(20, 59.5);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->name, "6.8M20X60");
    EXPECT_EQ(FindLsGuiGe(20, 59.49), nullptr);
    // Far beyond the range of int, so the lookup must cope with lengths that cannot be converted
    // to a whole number.
    EXPECT_EQ(FindLsGuiGe(20, 1e30), nullptr);
    EXPECT_EQ(FindLsGuiGe(30, 60), nullptr);
    // The live row is returned: the first of equal keys.
    EXPECT_EQ(FindLsGuiGe(24, 50), &LsGuiGeTbl.rows[14]);

    EXPECT_DOUBLE_EQ(QueryLsWeight(12, 30, 0), 0.0594);
    EXPECT_DOUBLE_EQ(QueryLsWeight(12, 30, 1), 0.064);
    EXPECT_DOUBLE_EQ(QueryLsWeight(12, 30, 2), 0.0853);
    // A selector other than 1 or 2 falls back to the first weight, the same as 0.
    EXPECT_DOUBLE_EQ(QueryLsWeight(12, 30, 7), 0.0594);
    EXPECT_EQ(QueryLsWeight(12, 31, 0), 0);

    double across = -1, height = -1;
    struct Head {
        int d;
        double across, height;
    };
    for (Head h : {Head{12, 21.9, 8}, Head{16, 27.7, 10}, Head{20, 34.6, 13}, Head{24, 41.6, 15}}) {
        ASSERT_EQ(GetLsHeadSize(h.d, &across, &height), 1) << h.d;
        EXPECT_DOUBLE_EQ(across, h.across);
        EXPECT_DOUBLE_EQ(height, h.height);
    }
    // The loop left the M24 sizes in both variables; they are set back to -1 so that a miss can be
    // seen to write nothing.
    across = height = -1;
    EXPECT_EQ(GetLsHeadSize(30, &across, &height), 0);
    EXPECT_EQ(across, -1);
    EXPECT_EQ(height, -1);
}

TEST_F(LibraryLookupTest, HeadSizeRuleByDiameter)
{
    struct Case {
        int d;
        double across, height;
    };
    // Unlike GetLsHeadSize, this rule gives a size for diameters without a table row, such as 30.
    // Each step includes its upper limit: 12 still gives 21.9 and 13 already gives 27.7. Below the
    // first step and above the last, the end values apply.
    const Case cases[] = {{6, 21.9, 8},   {12, 21.9, 8},   {13, 27.7, 10}, {16, 27.7, 10},
                          {20, 34.6, 13}, {24, 41.6, 15},  {27, 53.1, 19}, {30, 53.1, 19},
                          {31, 63.5, 23}, {64, 63.5, 23}};
    for (const Case& c : cases) {
        double a = 0, h = 0;
        LsHeadSizeByDiameter(c.d, &a, &h);
        EXPECT_DOUBLE_EQ(a, c.across) << c.d;
        EXPECT_DOUBLE_EQ(h, c.height) << c.d;
    }
}

TEST_F(LibraryLookupTest, WeightsAndEvenRounding)
{
    // The argument is a volume in cubic millimetres and the result is in kilograms: 1e6 x 7.85e-6
    // = 7.85.
    EXPECT_DOUBLE_EQ(CalSteelWeight(1e6), 7.85);
    // These pairs of thickness and diameter give fixed weights, not the volume formula: for 3 and
    // 16 the formula would give 7500 x 7.85e-6 = 0.0589, not 0.01065.
    EXPECT_DOUBLE_EQ(CalLsPadWeight(2, 12), 0.004685);
    EXPECT_DOUBLE_EQ(CalLsPadWeight(3, 16), 0.01065);
    EXPECT_DOUBLE_EQ(CalLsPadWeight(3, 20), 0.01637);
    EXPECT_DOUBLE_EQ(CalLsPadWeight(4, 20), 0.02183);
    EXPECT_DOUBLE_EQ(CalLsPadWeight(4, 24), 0.03108);
    // Thickness 6 is worked out from a volume whose side length depends on the diameter: 4 x 20 x
    // 20 x 6 = 9600, or 0.07536 kg.
    EXPECT_DOUBLE_EQ(CalLsPadWeight(6, 12), CalSteelWeight(4 * 20 * 20 * 6));
    EXPECT_DOUBLE_EQ(CalLsPadWeight(6, 16), CalSteelWeight(4 * 25 * 25 * 6));
    EXPECT_DOUBLE_EQ(CalLsPadWeight(6, 20), CalSteelWeight(4 * 30 * 30 * 6));
    EXPECT_DOUBLE_EQ(CalLsPadWeight(6, 30), CalSteelWeight(4 * 40 * 40 * 6));

    struct Case {
        double x;
        int even;
    };
    // The fraction is dropped first, then an odd number goes up by one, and the result is at least
    // 2. So 4.5 becomes 4 and 14.9 becomes 14, though 15 becomes 16. Both functions must agree on
    // every case.
    const Case cases[] = {{-5, 2}, {0, 2},   {2.9, 2},   {3, 4},   {4.5, 4},   {5, 6},   {9, 10},
                          {13, 14}, {14.9, 14}, {15, 16}, {16.9, 16}, {17, 18}, {100.2, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(NearestEvenInt(c.x), c.even) << c.x;
        EXPECT_EQ(RoundUpEven(c.x), c.even) << c.x;
    }
}

TEST_F(LibraryLookupTest, AnchorBoltParameters)
{
    // Keys 2 x (S + L): bolted 240, 250, 310, ...; welded 230, 240, 290, ...
    EXPECT_EQ(QueryAnchorLsPara(300, 'S', 0), 100);  // M27, key 310
    // The parameter letter is accepted in lower case too.
    EXPECT_EQ(QueryAnchorLsPara(300, 's', 0), 100);
    EXPECT_EQ(QueryAnchorLsPara(300, 'G', 0), 27);
    // A key equal to the width is enough: the welded key 300 serves width 300, while the bolted
    // table has to go on from 250 to 310.
    EXPECT_EQ(QueryAnchorLsPara(300, 'S', 1), 90);   // M30, key 300
    EXPECT_EQ(QueryAnchorLsPara(300, 'X', 1), 30);
    EXPECT_EQ(QueryAnchorLsPara(600, 'X', 0), 64);   // no key reaches 600: the last row
    EXPECT_EQ(QueryAnchorLsPara(600, 'S', 0), 170);
    EXPECT_EQ(QueryAnchorLsPara(600, 'S', 1), 150);
    EXPECT_EQ(QueryAnchorLsPara(0, 'D', 0), 25);
    EXPECT_EQ(QueryAnchorLsPara(460, 'X', 0), 45);   // equal keys: M45 wins over M48
    EXPECT_EQ(QueryAnchorLsPara(440, 'X', 1), 45);
    EXPECT_EQ(QueryAnchorLsPara(300, 'T', 0), 20);
    // Together with the S value of 100 this gives the key of the chosen row, 2 x (100 + 55) = 310.
    EXPECT_EQ(QueryAnchorLsPara(300, 'L', 0), 55);
    EXPECT_EQ(QueryAnchorLsPara(300, 'A', 0), 30);
    EXPECT_EQ(QueryAnchorLsPara(300, 'B', 0), 30);
    EXPECT_EQ(QueryAnchorLsPara(600, 'C', 0), 30);
    EXPECT_EQ(QueryAnchorLsPara(300, 'E', 0), 10);
    // The M48 row is never chosen by either table.
    for (int welded = 0; welded < 2; ++welded)
        for (int width = 0; width <= 700; ++width)
            EXPECT_NE(QueryAnchorLsPara(width, 'X', welded), 48) << width;
}

TEST_F(LibraryLookupTest, ParseLsGuiGeTakesTheFixedPositionsApart)
{
    struct Case {
        const char* text;
        const char* gradeBefore;
        int result;
        const char* grade;
        int diameter;
        double length;
    };
    // The diameter is read from the two characters after M, one character is skipped, and the rest
    // is the length. "M8X20" therefore reads "8X" as 8, skips the 2 and is left with length 0. A
    // text without a grade gets 4.8 for M12 and M16 and 6.8 for M20 and M24, even over an earlier
    // 8.8, while M8 and M30 keep the grade the bolt had. Texts too short to parse return 0 and
    // change nothing.
    const Case cases[] = {
        {"6.8M20X60", "", 1, "6.8", 20, 60},
        {"8.8m24x100", "", 1, "8.8", 24, 100},
        {"M16X45", "", 1, "4.8", 16, 45},
        {"M12X30", "8.8", 1, "4.8", 12, 30},
        {"M24X50", "", 1, "6.8", 24, 50},
        {"M30X90", "8.8", 1, "8.8", 30, 90},
        {"M8X20", "6.8", 1, "6.8", 8, 99},   // length 0 is not taken by the bolt
        {"M2X3", "6.8", 0, "6.8", 7, 99},
        {"", "6.8", 0, "6.8", 7, 99},
        {"M20X12345678901", "", 1, "6.8", 20, 1234567},  // at most seven length characters
    };
    for (const Case& c : cases) {
        FakeBolt bolt;
        std::strcpy(bolt.grade, c.gradeBefore);
        // 7 and 99 are not the diameter or length of any case, so a value the parser left alone
        // can be told from one it set.
        bolt.diameter = 7;
        bolt.length = 99;
        EXPECT_EQ(ParseLsGuiGe(CString(c.text), &bolt), c.result) << c.text;
        EXPECT_STREQ(bolt.grade, c.grade) << c.text;
        EXPECT_EQ(bolt.diameter, c.diameter) << c.text;
        EXPECT_DOUBLE_EQ(bolt.length, c.length) << c.text;
    }
    FakeBolt bolt;
    EXPECT_EQ(ParseLsGuiGeStr("4.8M16X180", &bolt), 1);
    EXPECT_STREQ(bolt.grade, "4.8");
    EXPECT_EQ(bolt.diameter, 16);
    EXPECT_DOUBLE_EQ(bolt.length, 180);
}

TEST_F(LibraryLookupTest, SelLsGuiGeByL0ChoosesByGripWithGradeFallback)
{
    struct Case {
        const char* grade;
        int diameter;
        double grip;
        int result;
        const char* gradeAfter;
        double length;
    };
    // An empty grade accepts any row, and the bolt then takes the grade of the row found. A grade
    // with no fitting row is replaced in the same way, so a caller must not assume that its grade
    // survives. When nothing fits, grade, diameter and length all stay as they were.
    const Case cases[] = {
        {"", 20, 26, 1, "6.8", 60},
        {"8.8", 24, 35, 1, "8.8", 70},
        {"4.8", 24, 35, 1, "6.8", 70},   // no 4.8 M24: falls back to the first M24 that fits
        {"6.8", 12, 12, 1, "4.8", 30},
        {"4.8", 12, 12.5, 0, "4.8", 1},  // between two grip ranges
        {"", 30, 20, 0, "", 1},
        {"4.8", 16, 42, 1, "4.8", 65},
    };
    for (const Case& c : cases) {
        FakeBolt bolt;
        std::strcpy(bolt.grade, c.grade);
        bolt.diameter = 1;
        bolt.length = 1;
        EXPECT_EQ(SelLsGuiGeByL0(&bolt, c.diameter, c.grip), c.result) << c.grade << " M" << c.diameter;
        EXPECT_STREQ(bolt.grade, c.gradeAfter);
        EXPECT_DOUBLE_EQ(bolt.length, c.length);
        // The diameter is written only on success; after a miss it is still the 1 set above.
        EXPECT_EQ(bolt.diameter, c.result ? c.diameter : 1);
    }
}

TEST_F(LibraryLookupTest, ComboFills)
{
    FakeCombo combo;
    FillJgGuiGeCombo(&combo);
    // Asserted, not expected, because the fixed indexes below would run past the end of a shorter
    // list.
    ASSERT_EQ(combo.items.size(), 73u);
    EXPECT_EQ(combo.items[0], "40X3");
    EXPECT_EQ(combo.items[3], "45X3");
    EXPECT_EQ(combo.items[72], "200X24");
    FillJgGuiGeCombo(&combo);  // not emptied first, and nothing is added twice
    EXPECT_EQ(combo.items.size(), 73u);

    // If either number needs a decimal, both are written with one, so 4 becomes "4.0". A deviation
    // of 0.05 still counts as whole, as 50.05 shows below.
    EXPECT_EQ(JgGuiGeComboText(50.5, 4), CString("50.5X4.0"));
    EXPECT_EQ(JgGuiGeComboText(50, 4.5), CString("50.0X4.5"));
    EXPECT_EQ(JgGuiGeComboText(50.05, 4), CString("50X4"));

    FakeCombo bolts;
    // The bolt fill empties the list first, unlike the angle fill, so this item must be gone and
    // the count exactly 29.
    bolts.items = {"left over"};
    FillLsGuiGeCombo(&bolts);
    ASSERT_EQ(bolts.items.size(), 29u);
    EXPECT_EQ(bolts.items[0], "4.8M12X30");
    EXPECT_EQ(bolts.items[28], "6.8M24X240");
    // Names are added once.
    LsGuiGeTbl.rows[1] = LsGuiGeTbl.rows[0];
    // Rows 0 and 1 now carry the same name, so 29 rows yield 28 items. The list is rebuilt, so the
    // earlier 29 do not remain.
    FillLsGuiGeCombo(&bolts);
    EXPECT_EQ(bolts.items.size(), 28u);
}

} // namespace
