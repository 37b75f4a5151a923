// The in-memory table: cells, sizes, grid line ends for the four base corners and merged cells.
#include "cadplugin/tables/format_table.h"

#include "cadplugin/settings/sys_set_para.h"

// Holds a table in memory and works out where its lines and cells lie. Creation sizes the cell
// grid and both size vectors together, so an index inside the grid also fits m_rowHigh and
// m_columnWide. Positions are not stored: each request computes them from the base point, the
// corner style and the sums of sizes, so changing any of these moves the lines asked for
// afterwards. The cell rectangle builds on those line positions and on the covering flags, which
// therefore have to be set before it is requested.
TBL_CELL_STRU::TBL_CELL_STRU() : TextHigh(g_sysSetPara.TblContentTextSize)
{
    Content.SetType(CellValue::kText);
}

int CTableCellGrid::Create(int rows, int columns)
{
    if (m_cells || rows <= 0 || columns <= 0)
        return 0;
    // Widened before multiplying, so the product is not formed in int. Cells lie row by row: in a
    // 3 x 2 grid, row 2, column 1 is element 5.
    m_cells = std::make_unique<TBL_CELL_STRU[]>(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            TBL_CELL_STRU& cell = m_cells[size_t(r) * size_t(columns) + size_t(k)];
            cell.Row = r;
            cell.Column = k;
        }
    m_rows = rows;
    m_columns = columns;
    return 1;
}

// Each coordinate is checked on its own: a column one past the last must not reach into the
// next row.
const TBL_CELL_STRU* CTableCellGrid::GetCell(int row, int column) const
{
    if (!m_cells || row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return nullptr;
    return &m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
}

TBL_CELL_STRU* CTableCellGrid::GetCell(int row, int column)
{
    // Goes through the const overload so that the bounds check exists once; the cast only gives
    // back the write access this non-const object already had.
    return const_cast<TBL_CELL_STRU*>(static_cast<const CTableCellGrid&>(*this).GetCell(row, column));
}

void CTableCellGrid::Empty()
{
    m_cells.reset();
    // The counts must fall with the cells, since GetCell and the table's own range checks rely on
    // them.
    m_rows = m_columns = 0;
}

int CFormatTable::Create(int rows, int columns)
{
    // A table that already has cells is refused; Destroy has to come first.
    if (rows <= 0 || columns <= 0 || m_grid.Rows() > 0)
        return 0;
    if (!m_grid.Create(rows, columns))
        return 0;
    m_rowHigh.assign(size_t(rows), 6.0);
    m_columnWide.assign(size_t(columns), 16.0);
    return 1;
}

int CFormatTable::IsValidGrid(int row, int column) const
{
    return row >= 0 && row < GetRowsNum() && column >= 0 && column < GetColumnsNum() ? 1 : 0;
}

int CFormatTable::SetGridString(int row, int column, const char* text, int convert)
{
    TBL_CELL_STRU* cell = GetGridAt(row, column);
    if (!cell || !text)
        return 0;
    return cell->Content.SetString(text, convert) ? 1 : 0;
}

int CFormatTable::SetRowHigh(int row, double height)
{
    if (row < 0 || row >= GetRowsNum())
        return 0;
    m_rowHigh[size_t(row)] = height;
    return 1;
}

int CFormatTable::SetColumnWide(int column, double width)
{
    if (column < 0 || column >= GetColumnsNum())
        return 0;
    m_columnWide[size_t(column)] = width;
    return 1;
}

int CFormatTable::GetRowHigh(int row, double& height) const
{
    if (row < 0 || row >= GetRowsNum())
        return 0;
    height = m_rowHigh[size_t(row)];
    return 1;
}

int CFormatTable::GetColumnWide(int column, double& width) const
{
    if (column < 0 || column >= GetColumnsNum())
        return 0;
    width = m_columnWide[size_t(column)];
    return 1;
}

namespace {

// Adds the first n sizes, or those from n to the end. For 6, 6, 6 and n = 1 that is 6 or 12. An n
// past the end gives the full sum or 0, a negative n gives 0 or the full sum.
double SumRange(const std::vector<double>& sizes, bool fromStart, int n)
{
    const int count = static_cast<int>(sizes.size());
    double sum = 0.0;
    if (fromStart) {
        for (int i = 0; i < n && i < count; ++i)
            sum += sizes[size_t(i)];
    } else {
        for (int i = n < 0 ? 0 : n; i < count; ++i)
            sum += sizes[size_t(i)];
    }
    return sum;
}

} // namespace

double CFormatTable::SumRowHigh(bool fromStart, int n) const { return SumRange(m_rowHigh, fromStart, n); }
double CFormatTable::SumColumnWide(bool fromStart, int n) const { return SumRange(m_columnWide, fromStart, n); }

// A 3 x 2 table of the default sizes at (0, 0), style 0: row line 1 runs from (0, -6) to
// (32, -6), column line 2 from (32, 0) to (32, -18); style 3 puts row line 0 at (-32, 18)..(0, 18).
bool CFormatTable::LineEnds(bool horizontal, int index, f2dPoint& start, f2dPoint& end) const
{
    // SetLocateStyle stores any number, so an unknown style is turned away here, before the output
    // points are touched.
    if (m_locateStyle < 0 || m_locateStyle > 3)
        return false;
    const double w = GetTableWide(), h = GetTableHeight(), bx = m_basePos.x, by = m_basePos.y;
    const bool right = m_locateStyle == 1 || m_locateStyle == 3;
    const bool bottom = m_locateStyle >= 2;
    if (horizontal) {
        if (index < 0 || index > GetRowsNum())
            return false;
        const double y = bottom ? by + SumRowHigh(false, index) : by - SumRowHigh(true, index);
        const double x0 = right ? bx - w : bx;
        start = f2dPoint(x0, y);
        end = f2dPoint(x0 + w, y);
    } else {
        if (index < 0 || index > GetColumnsNum())
            return false;
        const double x = right ? bx - SumColumnWide(false, index) : bx + SumColumnWide(true, index);
        const double top = bottom ? by + h : by;
        // Vertical lines start at the top in every style; DrawGridLine depends on this when it
        // walks down by row heights.
        start = f2dPoint(x, top);
        end = f2dPoint(x, top - h);
    }
    return true;
}

int CFormatTable::GetRowLineStart(int i, f2dPoint& point) const
{
    f2dPoint end;
    return LineEnds(true, i, point, end) ? 1 : 0;
}

int CFormatTable::GetRowLineEnd(int i, f2dPoint& point) const
{
    f2dPoint start;
    return LineEnds(true, i, start, point) ? 1 : 0;
}

int CFormatTable::GetColumnLineStart(int j, f2dPoint& point) const
{
    f2dPoint end;
    return LineEnds(false, j, point, end) ? 1 : 0;
}

int CFormatTable::GetColumnLineEnd(int j, f2dPoint& point) const
{
    f2dPoint start;
    return LineEnds(false, j, start, point) ? 1 : 0;
}

int CFormatTable::GetGridRect(int row, int column, f2dRect& rect) const
{
    const TBL_CELL_STRU* cell = GetGridAt(row, column);
    // A covered cell has no rectangle of its own; its area belongs to the cell that covers it.
    if (!cell || cell->MergedUp || cell->MergedLeft)
        return 0;
    f2dPoint columnTop, rowLeft;
    if (!GetColumnLineStart(column, columnTop) || !GetRowLineStart(row, rowLeft))
        return 0;
    const double x1 = columnTop.x, y1 = rowLeft.y;
    double x2 = x1 + m_columnWide[size_t(column)];
    double y2 = y1 - m_rowHigh[size_t(row)];
    // Extends the bottom edge over directly following covered rows and stops at the first
    // uncovered one. Only this column is looked at, as only this row is for the width below, so a
    // merged block needs flags along both its first column and its first row.
    for (int r = row + 1; r < GetRowsNum() && GetGridAt(r, column)->MergedUp; ++r)
        y2 -= m_rowHigh[size_t(r)];
    for (int k = column + 1; k < GetColumnsNum() && GetGridAt(row, k)->MergedLeft; ++k)
        x2 += m_columnWide[size_t(k)];
    rect.startPt = f2dPoint(x1, y1);
    rect.endPt = f2dPoint(x2, y2);
    return 1;
}

void CFormatTable::Destroy()
{
    m_grid.Empty();
    m_rowHigh.clear();
    m_columnWide.clear();
    // The corner style returns to top-left, while the base point keeps its value.
    m_locateStyle = 0;
}

void CFormatTable::SetText(int row, int column, const char* text, int align)
{
    // Leaving here keeps the alignment unchanged when the text is refused; past this point the
    // cell is known to exist.
    if (!SetGridString(row, column, text))
        return;
    if (align >= 0)
        GetGridAt(row, column)->TextAlign = align;
}

void CFormatTable::CoverLeft(int row, int column)
{
    // Only the flag is set: the cell keeps its text, and a position outside the grid is ignored.
    if (TBL_CELL_STRU* cell = GetGridAt(row, column))
        cell->MergedLeft = 1;
}

void CFormatTable::CoverUp(int row, int column)
{
    if (TBL_CELL_STRU* cell = GetGridAt(row, column))
        cell->MergedUp = 1;
}

void CFormatTable::SetTextHigh(int row, int column, double height)
{
    if (TBL_CELL_STRU* cell = GetGridAt(row, column))
        cell->TextHigh = height;
}
