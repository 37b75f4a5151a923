// The in-memory table: sizes, grid line ends for each base corner, merged rectangles, the cell
// grid's index checks.
#include "cadplugin/settings/sys_set_para.h"
#include "cadplugin/tables/format_table.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A plain aggregate, so that expected points can be written as brace lists in the case tables and
// calls below.
struct Pt {
    double x, y;
};

// A mismatch is reported at the lines of this helper, so callers that loop over cases add a trace
// naming the case.
void ExpectPoint(const f2dPoint& p, Pt want)
{
    EXPECT_DOUBLE_EQ(p.x, want.x);
    EXPECT_DOUBLE_EQ(p.y, want.y);
}

} // namespace

// The text height is set before Create because the cells take it from the global settings there.
// Those settings are shared by the whole program, so they are put back at the end for the tests
// that follow.
TEST(FormatTable, ANewTableHasTheDefaultSizesAndCellsNumbered)
{
    g_sysSetPara.SetDefaults();
    g_sysSetPara.TblContentTextSize = 2.75;
    CFormatTable table;
    ASSERT_EQ(table.Create(3, 2), 1);
    EXPECT_EQ(table.Create(1, 1), 0); // cells exist already
    // Default rows are 6 high and default columns 16 wide: 3 x 6 = 18 and 2 x 16 = 32.
    EXPECT_DOUBLE_EQ(table.GetTableHeight(), 18.0);
    EXPECT_DOUBLE_EQ(table.GetTableWide(), 32.0);
    const TBL_CELL_STRU* cell = table.GetGridAt(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Row, 2);
    EXPECT_EQ(cell->Column, 1);
    EXPECT_DOUBLE_EQ(cell->TextHigh, 2.75);
    EXPECT_EQ(cell->Content.type, CellValue::kText);
    g_sysSetPara.SetDefaults();
}

// Row and column indices of a 2 x 2 table run from 0 to 1, so 2 is the first one refused.
TEST(FormatTable, RefusedCallsReturnZeroAndChangeNothing)
{
    CFormatTable table;
    EXPECT_EQ(table.Create(0, 2), 0);
    EXPECT_EQ(table.Create(2, -1), 0);
    ASSERT_EQ(table.Create(2, 2), 1);
    // A value no row can have, to show that a refused getter leaves its output argument untouched.
    double v = -1;
    EXPECT_EQ(table.SetRowHigh(2, 9), 0);
    EXPECT_EQ(table.SetColumnWide(-1, 9), 0);
    EXPECT_EQ(table.GetRowHigh(2, v), 0);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(table.SetGridString(0, 2, "x"), 0);
    EXPECT_EQ(table.SetGridString(0, 0, nullptr), 0);
    EXPECT_EQ(table.SetGridString(1, 1, "甲"), 1);
    EXPECT_STREQ(table.GetGridAt(1, 1)->Content.GetString(), "甲");
    f2dPoint p;
    // Corner styles run from 0 to 3; with any other, the line getters refuse even a valid index.
    table.SetLocateStyle(4);
    EXPECT_EQ(table.GetRowLineStart(0, p), 0);
    table.SetLocateStyle(0);
    // Two rows have three row lines, 0 to 2, so index 2 would still be accepted here.
    EXPECT_EQ(table.GetRowLineStart(3, p), 0);
    EXPECT_EQ(table.GetColumnLineEnd(-1, p), 0);
}

// Index 2 is valid in the long direction and out of range in the short one, so a getter that
// checked against the wrong count would refuse it.
TEST(FormatTable, TheRowGetterWorksOnOneColumnAndTheColumnGetterOnOneRow)
{
    CFormatTable tall, wide;
    tall.Create(3, 1);
    wide.Create(1, 3);
    tall.SetRowHigh(2, 9.5);
    wide.SetColumnWide(2, 21);
    double v = 0;
    EXPECT_EQ(tall.GetRowHigh(2, v), 1);
    EXPECT_DOUBLE_EQ(v, 9.5);
    EXPECT_EQ(wide.GetColumnWide(2, v), 1);
    EXPECT_DOUBLE_EQ(v, 21);
}

// With rows of 15, 6 and 6, true sums the rows before the index (index 2: 15+6=21) and false sums
// from the index to the end (index 1: 6+6=12). The sum is 0 at the end where no rows remain.
TEST(FormatTable, SumsCountFromEitherEnd)
{
    CFormatTable table;
    table.Create(3, 2);
    table.SetRowHigh(0, 15);
    EXPECT_DOUBLE_EQ(table.SumRowHigh(true, 0), 0);
    EXPECT_DOUBLE_EQ(table.SumRowHigh(true, 2), 21);
    EXPECT_DOUBLE_EQ(table.SumRowHigh(false, 3), 0);
    EXPECT_DOUBLE_EQ(table.SumRowHigh(false, 1), 12);
    EXPECT_DOUBLE_EQ(table.SumColumnWide(false, 0), 32);
}

TEST(FormatTable, GridLineEndsForEachBaseCorner)
{
    struct Case {
        int style;
        bool row;
        int index;
        Pt start, end;
    };
    // 3 rows x 2 columns of 6 x 16, base (100, 50).
    const Case cases[] = {
        { 0, true, 1, { 100, 44 }, { 132, 44 } },
        { 0, false, 2, { 132, 50 }, { 132, 32 } },
        { 1, true, 3, { 68, 32 }, { 100, 32 } },
        { 1, false, 1, { 84, 50 }, { 84, 32 } },
        { 2, true, 1, { 100, 62 }, { 132, 62 } },
        { 2, false, 0, { 100, 68 }, { 100, 50 } },
        { 3, true, 0, { 68, 68 }, { 100, 68 } },
        { 3, false, 2, { 100, 68 }, { 100, 50 } },
    };
    CFormatTable table;
    table.Create(3, 2);
    table.SetBasePos(f2dPoint(100, 50));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << (c.row ? " row " : " column ") << c.index);
        // Only the style changes between cases, so the line ends must follow the style set at the
        // time of the call.
        table.SetLocateStyle(c.style);
        f2dPoint s, e;
        ASSERT_EQ(c.row ? table.GetRowLineStart(c.index, s) : table.GetColumnLineStart(c.index, s), 1);
        ASSERT_EQ(c.row ? table.GetRowLineEnd(c.index, e) : table.GetColumnLineEnd(c.index, e), 1);
        ExpectPoint(s, c.start);
        ExpectPoint(e, c.end);
    }
}

// Neither a base point nor a style is set at first: a new table hangs from its top left corner at
// (0,0), and rows go down into negative y.
TEST(FormatTable, TheExampleTableAtTheOrigin)
{
    CFormatTable table;
    table.Create(3, 2);
    f2dPoint s, e;
    table.GetRowLineStart(1, s);
    table.GetRowLineEnd(1, e);
    ExpectPoint(s, { 0, -6 });
    ExpectPoint(e, { 32, -6 });
    table.GetColumnLineStart(2, s);
    table.GetColumnLineEnd(2, e);
    ExpectPoint(s, { 32, 0 });
    ExpectPoint(e, { 32, -18 });
    table.SetLocateStyle(3);
    table.GetRowLineStart(0, s);
    table.GetRowLineEnd(0, e);
    ExpectPoint(s, { -32, 18 });
    ExpectPoint(e, { 0, 18 });
}

// A merged cell is asked for by its top left cell; the covered ones return 0, just like an index
// outside the table. Cell (0,0) takes two columns and two rows, 2 x 16 = 32 wide and 2 x 6 = 12
// high. The rectangle runs from its top left to its bottom right corner.
TEST(FormatTable, AMergedCellCoversTheCellsMarkedLeftAndAbove)
{
    CFormatTable table;
    table.Create(3, 3);
    table.CoverLeft(0, 1);
    table.CoverUp(1, 0);
    f2dRect rect;
    ASSERT_EQ(table.GetGridRect(0, 0, rect), 1);
    ExpectPoint(rect.startPt, { 0, 0 });
    ExpectPoint(rect.endPt, { 32, -12 });
    EXPECT_EQ(table.GetGridRect(0, 1, rect), 0);
    EXPECT_EQ(table.GetGridRect(1, 0, rect), 0);
    EXPECT_EQ(table.GetGridRect(3, 0, rect), 0);
    ASSERT_EQ(table.GetGridRect(2, 2, rect), 1);
    ExpectPoint(rect.startPt, { 32, -12 });
    ExpectPoint(rect.endPt, { 48, -18 });
}

// A column one past the last used to reach the first cell of the next row through the
// combined index; each coordinate is checked on its own now.
TEST(TableCellGrid, EachCoordinateIsCheckedNotOnlyTheCombinedIndex)
{
    CTableCellGrid grid;
    ASSERT_EQ(grid.Create(2, 3), 1);
    EXPECT_EQ(grid.Create(2, 3), 0);
    EXPECT_EQ(grid.GetCell(0, 3), nullptr);
    EXPECT_EQ(grid.GetCell(2, 0), nullptr);
    // Row -1, column 4 combines to -1 x 3 + 4 = 1, an index inside the grid, so only a check of
    // the row itself refuses it.
    EXPECT_EQ(grid.GetCell(-1, 4), nullptr);
    ASSERT_NE(grid.GetCell(1, 2), nullptr);
    EXPECT_EQ(grid.GetCell(1, 2)->Row, 1);
    grid.Empty();
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
}

// Destroy also puts the corner style back to 0, and it makes Create possible again, which a table
// that still has cells refuses.
TEST(FormatTable, DestroyEmptiesTheTableButKeepsTheBasePoint)
{
    CFormatTable table;
    table.Create(2, 2);
    table.SetLocateStyle(3);
    table.SetBasePos(f2dPoint(5, 6));
    table.Destroy();
    EXPECT_EQ(table.GetRowsNum(), 0);
    EXPECT_EQ(table.GetTableWide(), 0);
    EXPECT_EQ(table.GetLocateStyle(), 0);
    EXPECT_EQ(table.GetBasePos().x, 5);
    EXPECT_EQ(table.Create(1, 1), 1);
}

// Tables are handed over as unique_ptr, so the caller keeps no ownership. GetAt gives a plain
// pointer, null from index GetSize() on.
TEST(FormatTableList, OwnsItsTables)
{
    CFormatTableList list;
    list.Add(std::make_unique<CFormatTable>());
    list.Add(std::make_unique<CFormatTable>());
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_NE(list.GetAt(1), nullptr);
    EXPECT_EQ(list.GetAt(2), nullptr);
}
