// The spreadsheet table template "parttbl.txt": first line, blocks, merges, title cells, data columns
// and the lines it refuses.
#include "output/excel_template.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "test_env.h"

#include <gtest/gtest.h>

namespace {

// Feeds template text to the reader and checks the fields it leaves behind: the numbers of the
// first line, then merges and title cells from the title block and columns from the data block. A
// read returns 1 when there was a template, even if its lines were refused, and 0 when there was
// nothing to read.
TEST(ExcelTemplate, BlocksOfAFullTemplate)
{
    CExcelTemplate t;
    // Lines outside a block are dropped, so neither the A1 line after <TITLE> nor the C line after
    // <DATA> may appear below. Dash, comma, equals sign and space all part tokens.
    ASSERT_EQ(t.ReadTemplateText("2 7\n"
                                 "</TITLE>\n"
                                 "MERGE A1-O1\n"
                                 "merge a2,a3\n"
                                 "A1 铁塔材料表 STRING\n"
                                 "B2=工程 keyword\n"
                                 "<TITLE>\n"
                                 "A1 ignored STRING\n"
                                 "</DATA>\n"
                                 "A PART_NO\n"
                                 "b,MAT_TYPE\n"
                                 "<DATA>\n"
                                 "C PART_NUM\n"),
              1);
    EXPECT_EQ(t.m_nFirstRowOffset, 2);
    EXPECT_EQ(t.m_nSecond, 7);
    ASSERT_EQ(t.m_merges.size(), 2u);
    EXPECT_EQ(t.m_merges[0].first, "A1");
    EXPECT_EQ(t.m_merges[0].last, "O1");
    // Merge corners keep the case of the file, whereas the column letter b below is stored as B.
    EXPECT_EQ(t.m_merges[1].last, "a3");
    ASSERT_EQ(t.m_titleCells.size(), 2u);
    EXPECT_EQ(t.m_titleCells[0].text, "铁塔材料表");
    EXPECT_EQ(t.m_titleCells[0].kind, TEMPLATE_CELL_STRING);
    EXPECT_EQ(t.m_titleCells[1].name, "B2");
    EXPECT_EQ(t.m_titleCells[1].kind, TEMPLATE_CELL_KEYWORD);
    ASSERT_EQ(t.m_columns.size(), 2u);
    EXPECT_EQ(t.m_columns[0].letter, 'A');
    EXPECT_EQ(t.m_columns[0].keyword, "PART_NO");
    EXPECT_EQ(t.m_columns[1].letter, 'B');
}

TEST(ExcelTemplate, RefusedLinesAreSkipped)
{
    CExcelTemplate t;
    // Bad lines are dropped singly and the read still succeeds. Rows start at 1, which rules out
    // A0, and XFE is one past XFD, the last column of an Excel sheet.
    ASSERT_EQ(t.ReadTemplateText("x\n"
                                 "</TITLE>\n"
                                 "MERGE A1\n"          // too few tokens
                                 "MERGE A0 B1\n"       // no such cell
                                 "MERGE A1 XFE1\n"     // beyond the sheet
                                 "1A text STRING\n"    // not a cell
                                 "A1 text HEADER\n"    // unknown kind
                                 "A1 text\n"           // too few tokens
                                 "\n"
                                 "<TITLE>\n"
                                 "</DATA>\n"
                                 "1 PART_NO\n"          // no column letter
                                 "中 PART_NO\n"
                                 "A\n"),
              1);
    EXPECT_EQ(t.m_nFirstRowOffset, 0); // a first line without numbers
    EXPECT_TRUE(t.m_merges.empty());
    EXPECT_TRUE(t.m_titleCells.empty());
    EXPECT_TRUE(t.m_columns.empty());
}

TEST(ExcelTemplate, FilesThatGiveNoTemplate)
{
    CExcelTemplate t;
    // No path, a missing file and a file of zero bytes give the same answer, 0, which lets a
    // caller fall back to a layout of its own.
    EXPECT_EQ(t.ReadTemplateFile({}), 0);
    EXPECT_EQ(t.ReadTemplateFile(vektest::Home() / "none.txt"), 0);
    const std::filesystem::path empty = vektest::Home() / "empty.txt";
    ASSERT_TRUE(WriteFileAtomically(empty, std::string()));
    EXPECT_EQ(t.ReadTemplateFile(empty), 0);
    // A template in code page 936 with CR LF line ends; a second read replaces the first.
    const std::filesystem::path file = vektest::Home() / "parttbl.txt";
    // The title cell comes through only if the text is converted from the code page and the
    // carriage return is removed from the end of STRING.
    ASSERT_TRUE(WriteFileAtomically(file, Utf8ToCp936("1 0\r\n</TITLE>\r\nA1 材料 STRING\r\n")));
    ASSERT_EQ(t.ReadTemplateFile(file), 1);
    ASSERT_EQ(t.m_titleCells.size(), 1u);
    EXPECT_EQ(t.m_titleCells[0].text, "材料");
    // One number alone is enough for a template. The same object is read into again, so the title
    // cell of the earlier file must be gone.
    ASSERT_TRUE(WriteFileAtomically(file, std::string("0\n")));
    ASSERT_EQ(t.ReadTemplateFile(file), 1);
    EXPECT_TRUE(t.m_titleCells.empty());
}

} // namespace
