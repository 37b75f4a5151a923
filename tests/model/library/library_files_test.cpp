// The library files of the angle gauge, angle size and bolt size tables: formats, round trips,
// refused files and the tables they leave unchanged.
#include "model/library/library_files.h"
#include "model/library/library_tables.h"

#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Gives each test the three shared tables in their built-in state, a scripted UI that records
// messages, and paths under the test home folder. The tests fill a table or write a text file,
// call one of the ReadWrite functions with 1 to write or 0 to read, then compare tables, file text
// and messages. The tables outlive a test, so they are reset on both sides of it. A failure
// reported by the UI becomes a test failure.
class LibraryFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetLibraryTables();
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    // The tables are shared state, so rows changed here would otherwise reach whichever test runs
    // next in the same process.
    void TearDown() override { ResetLibraryTables(); }

    std::string Path(const char* name) const { return (vektest::Home() / name).string(); }

    CScriptedUI ui;
};

// Binary mode keeps line ends as given: text mode on Windows would turn "\n" into "\r\n" and blur
// the cases that mix both. The stream closes on return, so the reader under test sees the whole
// text.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Binary mode again, so that "\r\n" stays visible to the layout checks and cut positions count
// real bytes.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares the bytes of the whole table, count and rows past the count included, so a refused read
// that touched a row outside the used range is noticed too.
bool SameZhunJu(const JgZhunJuTable& a, const JgZhunJuTable& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

bool SameJgGuiGe(const JgGuiGeTable& a, const JgGuiGeTable& b)
{
    if (a.rowCount != b.rowCount)
        return false;
    // Runs over the full capacity rather than rowCount, so changes in rows beyond the count are
    // caught. The numbers are compared exactly, without a tolerance.
    for (int i = 0; i < kLibraryMaxRows; ++i) {
        const JgGuiGeRow& x = a.rows[i];
        const JgGuiGeRow& y = b.rows[i];
        if (x.wingWide != y.wingWide || x.wingThick != y.wingThick || x.innerR != y.innerR ||
            x.unitWeight != y.unitWeight)
            return false;
    }
    return true;
}

bool SameLsGuiGe(const LsGuiGeTable& a, const LsGuiGeTable& b)
{
    if (a.rowCount != b.rowCount)
        return false;
    for (int i = 0; i < kLibraryMaxRows; ++i) {
        const LsGuiGeRow& x = a.rows[i];
        const LsGuiGeRow& y = b.rows[i];
        // The name is compared as a string, so bytes after its terminator do not matter.
        if (x.grade != y.grade || x.diameter != y.diameter || std::strcmp(x.name, y.name) != 0 ||
            x.validLen != y.validLen || x.noThreadLen != y.noThreadLen || x.gripMin != y.gripMin ||
            x.gripMax != y.gripMax || x.headDiameter != y.headDiameter || x.headHeight != y.headHeight ||
            x.weight != y.weight || x.weight2 != y.weight2 || x.weight3 != y.weight3)
            return false;
    }
    return true;
}

// Position of the first character of the file's last number: a cut after it leaves a shorter
// number that no reader can tell from a whole one.
size_t LastNumberStart(const std::string& text)
{
    // Trailing blanks and line ends are skipped first, then the blank before the number is sought.
    // For "1\r\n40 5 \r\n" end is 6, blank is 5 and the result is 6, the position of the 5. With
    // no blank before the number, npos + 1 wraps to 0, the start of the text.
    size_t end = text.find_last_not_of(" \r\n");
    size_t blank = text.find_last_of(" \r\n", end);
    return blank + 1;
}

// Compares the built-in gauge table with the file byte for byte: one blank after every number,
// also the last in a line, and "\r\n" after the count and each row.
TEST_F(LibraryFilesTest, GaugeFileHasTheTextModeLayout)
{
    std::string path = Path("Tower.jgg");
    ReadWriteZhunJuFile(path.c_str(), 1);
    EXPECT_TRUE(ui.Messages().empty());
    std::string text = ReadText(path);
    std::string expected = "16 \r\n";
    const int rows[16][5] = {{40, 20, 0, 0, 0},      {45, 24, 0, 0, 0},       {50, 28, 0, 0, 0},
                             {56, 32, 0, 0, 0},      {63, 36, 0, 0, 0},       {70, 40, 0, 0, 0},
                             {75, 40, 0, 0, 0},      {80, 40, 0, 0, 0},       {90, 50, 33, 64, 0},
                             {100, 50, 37, 74, 0},   {110, 60, 50, 90, 0},    {125, 60, 50, 90, 0},
                             {140, 70, 55, 80, 105}, {160, 80, 75, 100, 125}, {180, 90, 75, 110, 145},
                             {200, 100, 80, 120, 160}};
    for (const auto& r : rows) {
        for (int v : r)
            expected += std::to_string(v) + " ";
        expected += "\r\n";
    }
    EXPECT_EQ(text, expected);
}

// Checks samples instead of the whole text. Size rows carry six decimals and a trailing blank;
// bolt rows pad the whole numbers to five columns and end right after the weight.
TEST_F(LibraryFilesTest, SizeAndBoltFilesHaveTheirLineFormats)
{
    std::string jgt = Path("Tower.jgt");
    ReadWriteJgGuiGeFile(jgt.c_str(), 1);
    std::string text = ReadText(jgt);
    EXPECT_EQ(text.substr(0, 5), "73 \r\n");
    // The leading "\r\n" ties the match to the start of a line, so the tail of a longer row cannot
    // satisfy it.
    EXPECT_NE(text.find("\r\n40.000000 3.000000 5.000000 1.852000 \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n50.000000 6.000000 5.500000 4.465000 \r\n"), std::string::npos);
    const std::string lastRow = "200.000000 24.000000 18.000000 71.168000 \r\n";
    // The distance from the last match to the end of the text must equal the row's length, which
    // proves the row closes the file. If the row is absent, rfind gives npos and the difference
    // wraps to size + 1, which fails as well.
    EXPECT_EQ(text.size() - text.rfind(lastRow), lastRow.size());

    std::string lst = Path("Tower.lst");
    ReadWriteLsGuiGeFile(lst.c_str(), 1);
    text = ReadText(lst);
    EXPECT_EQ(text.substr(0, 5), "29 \r\n");
    EXPECT_NE(text.find("\r\n4.8   12   30    7    6   12 0.059400\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n8.8   24  240  120    0    0 1.180300\r\n"), std::string::npos);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LibraryFilesTest, TablesRoundTripThroughTheirFiles)
{
    // Change every table, write it, put the built-in rows back, read the file again.
    JgZhunJuTbl.rowCount = 3;
    // The gauges stay below the width of 199, as the reader demands: a gauge equal to the width is
    // refused.
    JgZhunJuTbl.rows[2] = {199, 198, 0, 1, 197};
    // 100 is the largest count the reader takes. The widths 40 to 139 all differ, so no size
    // occurs twice, and the thickness ends at 3.5 + 99 * 0.25 = 28.25, well below its width.
    JgGuiGeTbl.rowCount = 100;
    for (int i = 0; i < 100; ++i)
        JgGuiGeTbl.rows[i] = {40.0 + i, 3.5 + i * 0.25, 5.125, 1.0 / (i + 1)};
    // Six decimals are what the file keeps.
    for (int i = 0; i < 100; ++i)
        JgGuiGeTbl.rows[i].unitWeight = std::round(JgGuiGeTbl.rows[i].unitWeight * 1e6) / 1e6;
    LsGuiGeTbl.rowCount = 2;
    LsGuiGeTbl.rows[1] = {10.9, 30, "", 120, 40, 41, 80, 0, 0, 1.234567, 9, 9};
    // The file holds neither name nor head sizes; the reader forms them. The name and the 53.1 and
    // 19 below are therefore set to what it makes of grade 10.9, diameter 30 and length 120, or
    // the comparison at the end would fail.
    std::snprintf(LsGuiGeTbl.rows[1].name, kLsGuiGeNameSize, "10.9M30X120");
    LsGuiGeTbl.rows[1].headDiameter = 53.1;
    LsGuiGeTbl.rows[1].headHeight = 19;
    // Copies of the changed tables are taken now because the reset below overwrites the originals.
    const JgZhunJuTable zhunju = JgZhunJuTbl;
    const JgGuiGeTable guige = JgGuiGeTbl;
    const LsGuiGeTable bolts = LsGuiGeTbl;

    ReadWriteZhunJuFile(Path("a.jgg").c_str(), 1);
    ReadWriteJgGuiGeFile(Path("a.jgt").c_str(), 1);
    ReadWriteLsGuiGeFile(Path("a.lst").c_str(), 1);
    // Without this reset the comparisons would pass even if the reads did nothing.
    ResetLibraryTables();
    ReadWriteZhunJuFile(Path("a.jgg").c_str(), 0);
    ReadWriteJgGuiGeFile(Path("a.jgt").c_str(), 0);
    // The bolt rows not in the file keep their contents; row 1's second and third weights
    // come from the row the table held at that position before the read.
    LsGuiGeTbl.rows[1].weight2 = 9;
    LsGuiGeTbl.rows[1].weight3 = 9;
    ReadWriteLsGuiGeFile(Path("a.lst").c_str(), 0);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();

    // Gauge rows beyond the count are not stored; compare the rows that are.
    EXPECT_EQ(JgZhunJuTbl.rowCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(&JgZhunJuTbl.rows[i], &zhunju.rows[i], sizeof(JgZhunJuRow)), 0) << i;
    // Exact equality holds because the rounded weight is a whole number divided by 1e6, the double
    // nearest to the six-decimal text. For row 2, 1/3 became 333333 / 1e6, which is what reading
    // "0.333333" gives.
    EXPECT_TRUE(SameJgGuiGe(JgGuiGeTbl, guige));
    EXPECT_EQ(LsGuiGeTbl.rowCount, 2);
    // Expects the two rows from the file on top of the built-in table, since rows from index 2 on
    // are not touched by the read.
    EXPECT_TRUE(SameLsGuiGe(LsGuiGeTbl, [&] {
        LsGuiGeTable expected = BuiltInLsGuiGeTable();
        expected.rowCount = 2;
        expected.rows[0] = bolts.rows[0];
        expected.rows[1] = bolts.rows[1];
        return expected;
    }()));
}

// Shows how loose the input may be: words after the count or the weight are ignored, leading
// blanks are skipped, and "\n" works as well as "\r\n". Name and head sizes come from the numbers
// read, so 4.8, 12 and 30 give "4.8M12X30".
TEST_F(LibraryFilesTest, BoltFileFormsNamesAndHeadSizesAnew)
{
    WriteText(Path("b.lst"), "3   trailing words on the count line\r\n"
                             "4.8   12   30    7    6   12 0.5\r\n"
                             "  6.8 27 90 50 51 60 1.5 extra\n"
                             "8.8 36 100 60 61 70 2.5\r\n");
    // The file has a single weight per row. These marks in the second and third weights show that
    // a read leaves both alone while it replaces the first.
    LsGuiGeTbl.rows[0].weight2 = 0.111;
    LsGuiGeTbl.rows[2].weight3 = 0.333;
    ReadWriteLsGuiGeFile(Path("b.lst").c_str(), 0);
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_EQ(LsGuiGeTbl.rowCount, 3);
    EXPECT_STREQ(LsGuiGeTbl.rows[0].name, "4.8M12X30");
    EXPECT_DOUBLE_EQ(LsGuiGeTbl.rows[0].weight, 0.5);
    EXPECT_DOUBLE_EQ(LsGuiGeTbl.rows[0].weight2, 0.111);
    EXPECT_STREQ(LsGuiGeTbl.rows[1].name, "6.8M27X90");
    EXPECT_DOUBLE_EQ(LsGuiGeTbl.rows[1].headDiameter, 53.1);
    EXPECT_DOUBLE_EQ(LsGuiGeTbl.rows[1].headHeight, 19);
    EXPECT_STREQ(LsGuiGeTbl.rows[2].name, "8.8M36X100");
    EXPECT_DOUBLE_EQ(LsGuiGeTbl.rows[2].headDiameter, 63.5);
    EXPECT_DOUBLE_EQ(LsGuiGeTbl.rows[2].weight3, 0.333);
    EXPECT_EQ(LsGuiGeTbl.rows[2].gripMax, 70);
}

TEST_F(LibraryFilesTest, BoltNameIsCutToItsField)
{
    // The full name would start "123456789012.5M2000000000X". The field keeps 15 characters and
    // the terminator: 14 for the grade and one for the M.
    WriteText(Path("c.lst"), "1\n123456789012.5 2000000000 2000000000 1 0 0 1\n");
    ReadWriteLsGuiGeFile(Path("c.lst").c_str(), 0);
    ASSERT_EQ(LsGuiGeTbl.rowCount, 1);
    EXPECT_EQ(std::strlen(LsGuiGeTbl.rows[0].name), static_cast<size_t>(kLsGuiGeNameSize - 1));
    EXPECT_EQ(std::string(LsGuiGeTbl.rows[0].name), "123456789012.5M");
}

// One refused text with the single message it must cause. The extension in file also picks which
// reader the loop calls.
struct RefusedCase {
    const char* name;
    const char* file;  // ".jgg", ".jgt" or ".lst"
    std::string text;
    const char* message;
};

TEST_F(LibraryFilesTest, RefusedFilesShowTheirMessageAndChangeNothing)
{
    std::string hundredRows = "100\n";
    for (int i = 0; i < 101; ++i)
        hundredRows += "100 10 12 15.12\n";
    // The count is judged before the rows: "101" alone gives the limit message, not the
    // damaged-file one. Faults placed in a later row show that the good rows before them are not
    // stored either. A size counts as repeated by width and thickness, whatever its weight; a bolt
    // by diameter and length, so grades 6.8 and 8.8 of M20X50 clash.
    const RefusedCase cases[] = {
        {"gauge width 35 in row 2", ".jgg", "2\n40 20 0 0 0\n35 20 0 0 0\n", "此文件已被破坏"},
        {"gauge width 201", ".jgg", "1\n201 20 0 0 0\n", "此文件已被破坏"},
        {"gauge g equal to the width", ".jgg", "1\n40 40 0 0 0\n", "数据文件中的准距不合法,导入失败"},
        {"gauge g3 negative", ".jgg", "1\n40 20 0 0 -1\n", "数据文件中的准距不合法,导入失败"},
        {"gauge count 101", ".jgg", "101\n", "系统只能同时处理100种角钢规格的准距"},
        {"gauge count negative", ".jgg", "-1\n", "此文件已被破坏"},
        {"gauge text instead of a number", ".jgg", "1\n40 x 0 0 0\n", "此文件已被破坏"},
        {"gauge number beyond 32 bits", ".jgg", "1\n40 99999999999 0 0 0\n", "此文件已被破坏"},
        {"gauge empty file", ".jgg", "", "此文件已被破坏"},
        {"size count 101", ".jgt", "101\n", "系统只能同时处理100种角钢规格"},
        {"size count negative", ".jgt", "-5\n", "此文件已被破坏"},
        {"size width 39.9", ".jgt", "1\n39.9 3 5 1.8\n", "此文件已被破坏"},
        // An angle row that is no steel's is refused with the row named (it was refused as a bad
        // gauge, and a weight of 0 was taken: every table then gave the angle 0 kg).
        {"size thickness equal to width", ".jgt", "1\n40 40 5 1.8\n", "角钢规格库第1行L40X40的肢厚或内圆弧半径不合法,导入失败"},
        {"size thickness 0", ".jgt", "1\n40 0 5 1.8\n", "角钢规格库第1行L40X0的肢厚或内圆弧半径不合法,导入失败"},
        {"size weight negative", ".jgt", "1\n40 3 5 -1.8\n", "角钢规格库第1行L40X3的理论重量-1.8不合法(应大于0),导入失败"},
        {"size weight 0", ".jgt", "2\n40 3 5 1.8\n40 4 5 0\n", "角钢规格库第2行L40X4的理论重量0不合法(应大于0),导入失败"},
        {"size radius not a number", ".jgt", "1\n40 3 nan 1.8\n", "角钢规格库第1行L40X3的肢厚或内圆弧半径不合法,导入失败"},
        {"size twice", ".jgt", "3\n40 3 5 1.8\n40 4 5 2.4\n40 3 5 1.9\n", "角钢规格库中L40X3有两行(第1行和第3行),导入失败"},
        {"size fewer rows than counted", ".jgt", "2\n40 3 5 1.8\n", "此文件已被破坏"},
        {"bolt count 101", ".lst", "101\n", "系统只能同时处理100种角钢规格"},
        {"bolt count negative", ".lst", "-1\n", "此文件已被破坏"},
        {"bolt row without weight", ".lst", "1\n4.8 12 30 7 6 12\n", "此文件已被破坏"},
        {"bolt fewer rows than counted", ".lst", "2\n4.8 12 30 7 6 12 0.05\n", "此文件已被破坏"},
        {"bolt blank row", ".lst", "2\n4.8 12 30 7 6 12 0.05\n\n4.8 12 35 7 6 12 0.05\n", "此文件已被破坏"},
        // A bolt weight that is no bolt's gave "-24.0" kg in the bolt table.
        {"bolt weight negative", ".lst", "1\n6.8 20 50 7 6 12 -1.5\n", "螺栓规格库第1行M20X50的重量-1.5不合法(应大于0),导入失败"},
        {"bolt weight 0", ".lst", "2\n6.8 20 50 7 6 12 0.25\n6.8 20 55 7 6 12 0\n", "螺栓规格库第2行M20X55的重量0不合法(应大于0),导入失败"},
        {"bolt size twice", ".lst", "2\n6.8 20 50 7 6 12 0.25\n8.8 20 50 7 6 12 0.26\n", "螺栓规格库中M20X50有两行(第1行和第2行),导入失败"},
        // Written back, the grade of sixty digits would push the row past a line's 99 characters
        // and the file would read back as another table.
        {"bolt row longer than a line written back", ".lst",
            "1\n6333333333333333517079374970907944131364127608573211984768532480 33333 32 33 42 0.1694\n",
            "此文件已被破坏"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Path((std::string("refused") + c.file).c_str());
        WriteText(path, c.text);
        // Drops the previous case's message so that the count below belongs to this case alone.
        ui.ClearEvents();
        if (std::string(c.file) == ".jgg")
            ReadWriteZhunJuFile(path.c_str(), 0);
        else if (std::string(c.file) == ".jgt")
            ReadWriteJgGuiGeFile(path.c_str(), 0);
        else
            ReadWriteLsGuiGeFile(path.c_str(), 0);
        // Exactly one message means the reader stops at the first fault. The assertion also ends
        // the test before LastMessage is asked for a message that was never shown.
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.LastMessage(), c.message);
        // All three tables are checked after each case, and nothing resets them in between, so a
        // change made by one case would also show up in those that follow.
        EXPECT_TRUE(SameZhunJu(JgZhunJuTbl, BuiltInJgZhunJuTable()));
        EXPECT_TRUE(SameJgGuiGe(JgGuiGeTbl, BuiltInJgGuiGeTable()));
        EXPECT_TRUE(SameLsGuiGe(LsGuiGeTbl, BuiltInLsGuiGeTable()));
    }
}

TEST_F(LibraryFilesTest, AcceptsTheLimitsOfEachCheck)
{
    // Exactly 100 valid size rows; the least thickness above 0 and radius 0; gauges of 0; widths
    // 40 and 200.
    std::string sizes = "100 \n";
    // Row i has width 40 + i and weight (39 + i).9, so the last row reads "139 0.1 0 138.9".
    for (int i = 0; i < 100; ++i)
        sizes += std::to_string(40 + i) + " 0.1 0 " + std::to_string(39 + i) + ".9\n";
    WriteText(Path("h.jgt"), sizes);
    ReadWriteJgGuiGeFile(Path("h.jgt").c_str(), 0);
    EXPECT_EQ(JgGuiGeTbl.rowCount, 100);
    EXPECT_DOUBLE_EQ(JgGuiGeTbl.rows[99].unitWeight, 138.9);

    // The gauges 39 and 199 are each one below their width, the largest values accepted.
    WriteText(Path("h.jgg"), "2\r\n40 0 0 0 39\r\n200 199 0 0 0\r\n");
    ReadWriteZhunJuFile(Path("h.jgg").c_str(), 0);
    EXPECT_EQ(JgZhunJuTbl.rowCount, 2);
    EXPECT_EQ(JgZhunJuTbl.rows[1].g, 199);
    // Rows past the new count keep what the table held there.
    EXPECT_EQ(JgZhunJuTbl.rows[2].wingWide, 50);

    // A count of 0 is valid and empties the table, unlike a file with no text at all, which is
    // refused.
    WriteText(Path("empty.lst"), "0\n");
    ReadWriteLsGuiGeFile(Path("empty.lst").c_str(), 0);
    EXPECT_EQ(LsGuiGeTbl.rowCount, 0);
    // Messages are never cleared in this test, so this one check covers all three reads.
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LibraryFilesTest, TruncatedFilesAreRefusedWhereverTheyAreCut)
{
    struct Kind {
        const char* name;
        // The three functions share one signature, which lets a single loop drive them all.
        void (*readWrite)(const char*, int);
    };
    const Kind kinds[] = {
        {"cut.jgg", &ReadWriteZhunJuFile}, {"cut.jgt", &ReadWriteJgGuiGeFile}, {"cut.lst", &ReadWriteLsGuiGeFile}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        std::string path = Path(k.name);
        // Four rows keep the number of cuts small; every cut of them is tried.
        JgZhunJuTbl.rowCount = 4;
        JgGuiGeTbl.rowCount = 4;
        LsGuiGeTbl.rowCount = 4;
        // Writes only as many rows as the lowered counts say. The reset after it restores the
        // built-in tables, against which every refused cut is compared.
        k.readWrite(path.c_str(), 1);
        ResetLibraryTables();
        const std::string whole = ReadText(path);
        // A cut inside the last number leaves a shorter number, which reads as a whole one.
        const size_t lastStart = LastNumberStart(whole);
        // Starts with the empty file and ends just before the last number, so at least one number
        // is missing at each cut. Cutting an earlier number short also loses all those after it,
        // which the count in the first line gives away.
        for (size_t n = 0; n <= lastStart; ++n) {
            WriteText(path, whole.substr(0, n));
            ui.ClearEvents();
            k.readWrite(path.c_str(), 0);
            ASSERT_EQ(ui.Messages().size(), 1u) << "cut at " << n;
            EXPECT_EQ(ui.LastMessage(), "此文件已被破坏") << "cut at " << n;
            ASSERT_TRUE(SameZhunJu(JgZhunJuTbl, BuiltInJgZhunJuTable())) << n;
            ASSERT_TRUE(SameJgGuiGe(JgGuiGeTbl, BuiltInJgGuiGeTable())) << n;
            ASSERT_TRUE(SameLsGuiGe(LsGuiGeTbl, BuiltInLsGuiGeTable())) << n;
        }
    }
}

TEST_F(LibraryFilesTest, OversizedFileIsRefusedWithoutReadingIt)
{
    // The first two lines are a valid table by themselves; 2 << 20 adds 2097152 blanks, so the
    // size is what gets the file refused.
    std::string text = "1\n40 20 0 0 0\n" + std::string(2 << 20, ' ');
    WriteText(Path("big.jgg"), text);
    ReadWriteZhunJuFile(Path("big.jgg").c_str(), 0);
    EXPECT_EQ(ui.LastMessage(), "此文件已被破坏");
    EXPECT_TRUE(SameZhunJu(JgZhunJuTbl, BuiltInJgZhunJuTable()));
}

TEST_F(LibraryFilesTest, OpenFailuresAndEmptyNames)
{
    // The folder "missing" is never created, so opening fails for writing as well as for reading.
    const std::string missing = Path("missing/none");
    struct Case {
        void (*readWrite)(const char*, int);
        int write;
        const char* message;
    };
    const Case cases[] = {
        {&ReadWriteZhunJuFile, 0, "打不开角钢准距库,准距数据将缺省"},
        {&ReadWriteZhunJuFile, 1, "打不开角钢准距文件,准距数据库将保持不变"},
        {&ReadWriteJgGuiGeFile, 0, "打不开角钢规格库文件,角钢规格将缺省"},
        {&ReadWriteJgGuiGeFile, 1, "打不开角钢规格库文件,角钢规格库保持不变"},
        {&ReadWriteLsGuiGeFile, 0, "打不开螺栓规格库文件,螺栓规格将缺省"},
        {&ReadWriteLsGuiGeFile, 1, "打不开螺栓规格库文件,螺栓规格库保持不变"},
    };
    // Reading and writing have different messages for each kind of file, hence six cases instead
    // of three.
    for (const Case& c : cases) {
        ui.ClearEvents();
        c.readWrite(missing.c_str(), c.write);
        ASSERT_EQ(ui.Messages().size(), 1u) << c.message;
        EXPECT_EQ(ui.LastMessage(), c.message);
    }
    // A folder is no file to read.
    ui.ClearEvents();
    ReadWriteJgGuiGeFile(vektest::Home().string().c_str(), 0);
    EXPECT_EQ(ui.LastMessage(), "打不开角钢规格库文件,角钢规格将缺省");
    EXPECT_TRUE(SameZhunJu(JgZhunJuTbl, BuiltInJgZhunJuTable()));
    EXPECT_TRUE(SameJgGuiGe(JgGuiGeTbl, BuiltInJgGuiGeTable()));

    // The size and bolt files do nothing for an empty name; the gauge file reports it.
    ui.ClearEvents();
    // No event is cleared between these four calls, so the check after them proves that neither
    // direction reports an empty or null name.
    ReadWriteJgGuiGeFile("", 0);
    ReadWriteJgGuiGeFile("", 1);
    ReadWriteLsGuiGeFile("", 0);
    ReadWriteLsGuiGeFile(nullptr, 1);
    EXPECT_TRUE(ui.Messages().empty());
    ReadWriteZhunJuFile("", 0);
    EXPECT_EQ(ui.LastMessage(), "打不开角钢准距库,准距数据将缺省");
}

TEST_F(LibraryFilesTest, FailedWriteKeepsTheOldFile)
{
    // The target is a folder: the new file cannot replace it, and nothing is left behind.
    std::string folder = Path("taken.jgg");
    // A folder under the target name makes the final replacement fail on purpose.
    std::filesystem::create_directory(folder);
    ReadWriteZhunJuFile(folder.c_str(), 1);
    EXPECT_EQ(ui.LastMessage(), "打不开角钢准距文件,准距数据库将保持不变");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(vektest::Home())) {
        (void)e;
        ++entries;
    }
    // The one entry is the folder itself; a leftover temporary file beside it would make two. The
    // check relies on the home folder being empty when the test starts.
    EXPECT_EQ(entries, 1u);
}

} // namespace
