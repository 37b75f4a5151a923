// The angle NC driver reader: keywords, hole codes, template lines, directory blocks, the cuts
// and the lines left without a value.
#include "output/nc/jg_nc_driver.h"

#include "platform/files.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

CJgNcDriver Load(const std::string& text)
{
    CJgNcDriver driver;
    driver.LoadDriverText(text);
    return driver;
}

TEST(JgNcDriver, AnEmptyFileKeepsTheDefaults)
{
    const std::filesystem::path path = vektest::Home() / "empty.drv";
    ASSERT_TRUE(WriteFileAtomically(path, std::string()));
    CJgNcDriver driver;
    EXPECT_EQ(driver.LoadDriverFile(path), 1);
    EXPECT_EQ(driver.fileExtension, "dat");
    EXPECT_EQ(driver.q235Code, "A3F");
    EXPECT_EQ(driver.q345Code, "16Mn");
    EXPECT_EQ(driver.printMode, NcPrintMode::Text);
    EXPECT_TRUE(driver.recordLines.empty());
    EXPECT_TRUE(driver.dirBlocks.empty());
    EXPECT_TRUE(driver.holeCodes.empty());
}

TEST(JgNcDriver, AMissingOrUnnamedFileIsNotRead)
{
    CJgNcDriver driver;
    EXPECT_EQ(driver.LoadDriverFile(""), 0);
    EXPECT_EQ(driver.LoadDriverFile(vektest::Home() / "none.drv"), 0);
    EXPECT_EQ(driver.LoadDriverFile(vektest::Home()), 0) << "a folder is no driver";
}

TEST(JgNcDriver, TopLevelKeywordsTakeTheirValuesWithBlanksOrEquals)
{
    const CJgNcDriver d = Load("print_mode = binary\r\nFILE_EXTENSION=nc1x\nQ235 Q235B\nQ345==Q345BCDEFGHIJ\n");
    EXPECT_EQ(d.printMode, NcPrintMode::Binary);
    EXPECT_EQ(d.fileExtension, "nc1") << "cut to three characters";
    EXPECT_EQ(d.q235Code, "Q235B");
    EXPECT_EQ(d.q345Code, "Q345BCDEF") << "cut to nine characters";
    EXPECT_TRUE(d.recordLines.empty());
    EXPECT_EQ(Load("PRINT_MODE TEXT\n").printMode, NcPrintMode::Text);
    EXPECT_EQ(Load("PRINT_MODE BIN\n").printMode, NcPrintMode::Text) << "anything but BINARY is text";
    EXPECT_EQ(Load("FILE_EXTENSION\n").fileExtension, "") << "the extension alone empties it";
}

TEST(JgNcDriver, AKeywordWithoutAValueIsIgnored)
{
    const CJgNcDriver d = Load("PRINT_MODE BINARY\nPRINT_MODE\nQ235\nQ345 =\nD20\nd\n");
    EXPECT_EQ(d.printMode, NcPrintMode::Binary);
    EXPECT_EQ(d.q235Code, "A3F");
    EXPECT_EQ(d.q345Code, "16Mn");
    EXPECT_TRUE(d.holeCodes.empty());
    EXPECT_TRUE(d.recordLines.empty());
}

TEST(JgNcDriver, HoleCodesByTheirFirstLetter)
{
    struct Case {
        const char* line;
        int32_t diameter;
        const char* code;
    };
    const Case cases[] = {
        { "D22 H22", 22, "H22" },
        { "d14=K14", 14, "K14" },
        { "D T0", 0, "T0" },
        { "DATA <L>", 0, "<L>" }, // a template line must not begin with D
        { "D99999999999 X", 2147483647, "X" }, // held within 32 bits
        { "D20 ABCDEFGHIJKL", 20, "ABCDEFGHI" },
    };
    for (const Case& c : cases) {
        const CJgNcDriver d = Load(std::string(c.line) + "\n");
        ASSERT_EQ(d.holeCodes.size(), 1u) << c.line;
        EXPECT_EQ(d.holeCodes[0].diameter, c.diameter) << c.line;
        EXPECT_EQ(d.holeCodes[0].code, c.code) << c.line;
    }
    const CJgNcDriver two = Load("D20 A\nD20 B\n");
    ASSERT_EQ(two.holeCodes.size(), 2u) << "duplicates are kept";
    EXPECT_EQ(two.holeCodes[1].code, "B");
}

TEST(JgNcDriver, OtherLinesBecomeTemplateLinesUnchanged)
{
    const CJgNcDriver d = Load("<N>%PART_NO%#\n\n   \n\tPRINT_MODE BINARY\nNOTE = x\nlast");
    EXPECT_EQ(d.recordLines, (Lines{ "<N>%PART_NO%#", "", "   ", "\tPRINT_MODE BINARY", "NOTE = x", "last" }));
    EXPECT_EQ(d.printMode, NcPrintMode::Text) << "a tab is no separator";
    EXPECT_EQ(Load("   PRINT_MODE BINARY\n").printMode, NcPrintMode::Binary) << "indented by blanks";
}

TEST(JgNcDriver, LongLinesArriveInPiecesOf199Characters)
{
    const std::string longLine(250, 'x');
    EXPECT_EQ(Load(longLine + "\n").recordLines, (Lines{ std::string(199, 'x'), std::string(51, 'x') }));
    // 199 characters fill a piece; the newline then comes as an empty line of its own.
    EXPECT_EQ(Load(std::string(199, 'y') + "\n").recordLines, (Lines{ std::string(199, 'y'), "" }));
    EXPECT_EQ(Load(std::string(198, 'z') + "\n").recordLines, (Lines{ std::string(198, 'z') }));
}

TEST(JgNcDriver, DirectoryBlocks)
{
    const CJgNcDriver d = Load(
        "</DIRECTORY>\n"
        "DIR_FILE_NAME = LIST.TXT\n"
        "PRINT_MODE TEXT\n"
        "<%PART_NO%>\n"
        "D20 X\n"
        "  PRINT_MODE BINARY\n"
        "<DIRECTORY>\n"
        "<BODY>\n"
        "</directory>\n"
        "dir_file_name INDEX.BIN\n"
        "Q235 QQ\n"
        "</DIRECTORY>\n");
    ASSERT_EQ(d.dirBlocks.size(), 2u);
    EXPECT_EQ(d.dirBlocks[0].fileName, "LIST.TXT");
    EXPECT_EQ(d.dirBlocks[0].printMode, NcPrintMode::Text);
    EXPECT_EQ(d.dirBlocks[0].recordLines, (Lines{ "<%PART_NO%>", "D20 X", "  PRINT_MODE BINARY" }));
    // Without a closing line the block runs to the end of the file; without PRINT_MODE it is binary.
    EXPECT_EQ(d.dirBlocks[1].fileName, "INDEX.BIN");
    EXPECT_EQ(d.dirBlocks[1].printMode, NcPrintMode::Binary);
    EXPECT_EQ(d.dirBlocks[1].recordLines, (Lines{ "Q235 QQ", "</DIRECTORY>" }));
    EXPECT_EQ(d.recordLines, (Lines{ "<BODY>" }));
    EXPECT_EQ(d.q235Code, "A3F") << "codes are set only at the top level";
    EXPECT_TRUE(d.holeCodes.empty());
}

TEST(JgNcDriver, LoadingAgainReplacesTheListsButKeepsTheCodes)
{
    CJgNcDriver d;
    d.LoadDriverText("Q235 AAA\nPRINT_MODE BINARY\nD20 X\n<A>\n</DIRECTORY>\n");
    d.LoadDriverText("Q345 BBB\n<B>\n");
    EXPECT_EQ(d.q235Code, "AAA");
    EXPECT_EQ(d.q345Code, "BBB");
    EXPECT_EQ(d.printMode, NcPrintMode::Binary);
    EXPECT_EQ(d.recordLines, (Lines{ "<B>" }));
    EXPECT_TRUE(d.holeCodes.empty());
    EXPECT_TRUE(d.dirBlocks.empty());
}

TEST(JgNcDriver, DirectoryFileNamesAreBounded)
{
    const CJgNcDriver d = Load("</DIRECTORY>\nDIR_FILE_NAME " + std::string(300, 'n') + "\n");
    ASSERT_EQ(d.dirBlocks.size(), 1u);
    // The line itself arrives in pieces of 199 characters, so the name is at most that long.
    EXPECT_LE(d.dirBlocks[0].fileName.size(), CJgNcDriver::kDirFileNameMax);
}

} // namespace

// A driver that reads but would write empty or broken part files says what is wrong with it: the
// command refuses it before any file is written (nc_commands_test.cpp).
TEST(JgNcDriver, AFaultNamesTheLineOrTheMissingRecords)
{
    const struct {
        const char* text;
        std::string fault;
    } cases[] = {
        { "<N>%PART_NO%\n<S>%JG_GUIGE$S@6$%\n", "" },
        { "<N>%part_no%\n</DIRECTORY>\nDIR_FILE_NAME A.TXT\n<%LENGTH%>\n<DIRECTORY>\n", "" },
        // A block opened and never closed: a cut file, whose rest would be taken as directory lines.
        { "<N>%part_no%\n</DIRECTORY>\nDIR_FILE_NAME A.TXT\n<%LENGTH%>\n", "第2行开始的目录块(</DIRECTORY>)缺少结尾的<DIRECTORY>" },
        { "<N>%part_no%\n</DIRECTORY>\n<DIRECTORY>\n</DIRECTORY>\n", "第4行开始的目录块(</DIRECTORY>)缺少结尾的<DIRECTORY>" },
        { "</WING_X_HOLE>\n<X>%HOLE_LEN_POS$INTEGER$%\n", "" }, // a section without its closing line
        // A section's opening line written again inside it was copied as text before every hole
        // line of every part file.
        { "<N>%PART_NO%\n</WING_X_HOLE>\n</WING_X_HOLE>\n</WING_X_HOLE>\n<X>%HOLE_LEN_POS$INTEGER$%\n<WING_X_HOLE>\n",
          "第3行的</WING_X_HOLE>重复:第2行开始的孔段还没有以<WING_X_HOLE>结束" },
        { "<N>%PART_NO%\n</WING_Y_HOLE>\n<Y>%HOLE_LEN_POS%\n</wing_x_hole>\n<WING_Y_HOLE>\n",
          "第4行的</wing_x_hole>重复:第2行开始的孔段还没有以<WING_Y_HOLE>结束" },
        // Sections one after the other are sound.
        { "<N>%PART_NO%\n</WING_X_HOLE>\n<X>%HOLE_LEN_POS%\n<WING_X_HOLE>\n</WING_Y_HOLE>\n<Y>%HOLE_LEN_POS%\n"
          "<WING_Y_HOLE>\n</WING_X_HOLE>\n<X>\n<WING_X_HOLE>\n",
          "" },
        { "", "其中没有写出构件数据的NC记录(如%PART_NO%、%LENGTH%)" },
        { "PRINT_MODE TEXT\nD12 P13\n<N><END>\n", "其中没有写出构件数据的NC记录(如%PART_NO%、%LENGTH%)" },
        { "<N>%BYTE$13$%\n", "其中没有写出构件数据的NC记录(如%PART_NO%、%LENGTH%)" },
        { "<N>%PART_NO%\n<L>%LENGTH$INTEGER$\n", "第2行的字段缺少结尾的\"%\"" },
        { "<N>%PART_NO%\n\n<L>%LENGTH$INTEGER%\n", "第3行的类型缺少结尾的\"$\"" },
        { "<N>%PART_NO%\n<L\n", "第2行的\"<\"缺少对应的\">\"" },
        // Directory lines are rendered by the same rules.
        { "<N>%PART_NO%\n</DIRECTORY>\nDIR_FILE_NAME A.TXT\n<%PART_NO%,%LENGTH>\n<DIRECTORY>\n",
          "第4行的字段缺少结尾的\"%\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Load(c.text).Fault(), c.fault);
    }
    // Loading again starts afresh.
    CJgNcDriver d;
    d.LoadDriverText("<L>%LENGTH\n");
    d.LoadDriverText("<L>%LENGTH%\n");
    EXPECT_EQ(d.Fault(), "");
}
