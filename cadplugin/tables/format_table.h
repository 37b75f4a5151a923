// The in-memory table every drawn table of the plug-in is built in first: a grid of cells with
// row heights, column widths, merges and alignment, and a base point with the corner it stands for.
// Rows are numbered from the top, columns from the left; lengths are drawing units.
#pragma once

#include "geometry/entities/point2d.h"
#include "geometry/entities/rect.h"
#include "model/base/tagged_value.h"

#include <cstdint>
#include <memory>
#include <vector>

// Content kinds of a cell: a block to insert, anything else a text.
inline constexpr int kCellBlock = 2;

// One cell. TextAlign: units digit the placement (0 middle right, 1 middle centre, 2 bottom
// right, 3 top left), tens digit the flow (0 left to right, else top to bottom).
struct TBL_CELL_STRU {
    TBL_CELL_STRU(); // TextHigh from the settings' table content size at this moment
    int MergedUp = 0; // covered by the cell above
    int MergedLeft = 0; // covered by the cell to the left
    int Row = 0;
    int Column = 0;
    double TextHigh = 0.0;
    int ContentKind = 0;
    CellValue Content; // starts as an empty text
    int TextAlign = 0;
};

class CTableCellGrid {
public:
    CTableCellGrid() = default;
    CTableCellGrid(const CTableCellGrid&) = delete;
    CTableCellGrid& operator=(const CTableCellGrid&) = delete;
    // 0 when cells exist already; otherwise rows x columns numbered cells and 1.
    int Create(int rows, int columns);
    // The cell of row and column; null unless both lie inside the grid.
    TBL_CELL_STRU* GetCell(int row, int column);
    const TBL_CELL_STRU* GetCell(int row, int column) const;
    void Empty();
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }

private:
    std::unique_ptr<TBL_CELL_STRU[]> m_cells;
    int m_rows = 0;
    int m_columns = 0;
};

class CFormatTable {
public:
    CFormatTable() = default;
    virtual ~CFormatTable() = default;
    CFormatTable(const CFormatTable&) = delete;
    CFormatTable& operator=(const CFormatTable&) = delete;

    // Every call that is refused returns 0 and changes nothing.
    int Create(int rows, int columns); // heights 6.0, widths 16.0
    int SetGridString(int row, int column, const char* text, int convert = 0);
    int SetRowHigh(int row, double height);
    int SetColumnWide(int column, double width);
    void SetBasePos(const f2dPoint& point) { m_basePos = f2dPoint(point.x, point.y); }
    void SetLocateStyle(int style) { m_locateStyle = style; }
    int GetLocateStyle() const { return m_locateStyle; }
    f2dPoint GetBasePos() const { return f2dPoint(m_basePos.x, m_basePos.y); }

    // fromStart: heights of rows 0 .. n-1; else of rows n .. last.
    double SumRowHigh(bool fromStart, int n) const;
    double SumColumnWide(bool fromStart, int n) const;
    // Ends of horizontal grid line i (0 .. rows, i the top edge of row i) and vertical line j.
    int GetRowLineStart(int i, f2dPoint& point) const;
    int GetRowLineEnd(int i, f2dPoint& point) const;
    int GetColumnLineStart(int j, f2dPoint& point) const;
    int GetColumnLineEnd(int j, f2dPoint& point) const;
    int GetRowHigh(int row, double& height) const;
    int GetColumnWide(int column, double& width) const;
    // The rectangle of the cell with the cells merged into it: top-left, bottom-right.
    int GetGridRect(int row, int column, f2dRect& rect) const;
    TBL_CELL_STRU* GetGridAt(int row, int column) { return m_grid.GetCell(row, column); }
    const TBL_CELL_STRU* GetGridAt(int row, int column) const { return m_grid.GetCell(row, column); }
    int IsValidGrid(int row, int column) const;
    int GetRowsNum() const { return m_grid.Rows(); }
    int GetColumnsNum() const { return m_grid.Columns(); }
    double GetTableWide() const { return SumColumnWide(true, GetColumnsNum()); }
    double GetTableHeight() const { return SumRowHigh(true, GetRowsNum()); }
    void Destroy();

    // Shorthands of the table builders: text, alignment code and the covering flags.
    void SetText(int row, int column, const char* text, int align = -1);
    void CoverLeft(int row, int column);
    void CoverUp(int row, int column);
    void SetTextHigh(int row, int column, double height);

private:
    bool LineEnds(bool horizontal, int index, f2dPoint& start, f2dPoint& end) const;

    int m_locateStyle = 0; // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
    f2dPoint m_basePos;
    std::vector<double> m_rowHigh;
    std::vector<double> m_columnWide;
    CTableCellGrid m_grid;
};

// The tables of one part drawing; owns them.
class CFormatTableList {
public:
    void Add(std::unique_ptr<CFormatTable> table) { m_tables.push_back(std::move(table)); }
    int GetSize() const { return static_cast<int>(m_tables.size()); }
    CFormatTable* GetAt(int i) { return i >= 0 && i < GetSize() ? m_tables[size_t(i)].get() : nullptr; }

private:
    std::vector<std::unique_ptr<CFormatTable>> m_tables;
};
