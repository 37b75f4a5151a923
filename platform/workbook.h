// The spreadsheet workbook: the automation members the table writers call (sheets, ranges, values,
// formulas, formats, merges, borders, widths), recorded in memory and saved as an .xlsx file.
// Saved workbooks were checked by reading them back with openpyxl.
#pragma once

#include "platform/text.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The automation's constants, by value.
namespace xl {
inline constexpr int HAlignGeneral = 1;
inline constexpr int HAlignLeft = 2;
inline constexpr int HAlignCenter = 3;
inline constexpr int HAlignRight = 4;
inline constexpr int VAlignTop = 1;
inline constexpr int VAlignCenter = 2;
inline constexpr int VAlignBottom = 3;
inline constexpr int LineContinuous = 1;
inline constexpr int LineDouble = -4119;
inline constexpr int LineNone = -4142;
inline constexpr int WeightHairline = 1;
inline constexpr int WeightThin = 2;
inline constexpr int WeightMedium = -4138;
inline constexpr int WeightThick = 4;
inline constexpr int EdgeLeft = 7;
inline constexpr int EdgeTop = 8;
inline constexpr int EdgeBottom = 9;
inline constexpr int EdgeRight = 10;
} // namespace xl

// A cell position, rows and columns from 0.
struct CellRef {
    int row = 0;
    int col = 0;
    friend auto operator<=>(const CellRef&, const CellRef&) = default;
};

// A cell name ("A1", "AB12", letters in any case) as a position; nullopt for anything else or a
// cell beyond the sheet's 1,048,576 rows and 16,384 columns.
std::optional<CellRef> ParseCellName(std::string_view name);
// The name of a position ("A1").
CString CellName(CellRef cell);
// The letters of a column from 0 ("A", "Z", "AA").
CString ColumnLetters(int col);

// The decimals a number format shows of a number ("0.0": 1, "#,##0.00": 2, "0%": 2, "0.0%": 3);
// nullopt for a format that does not show a fixed number of decimals (empty, "General", dates,
// times, scientific, text).
std::optional<int> ShownDecimals(const CString& numberFormat);
// The number as its cell's format shows it: rounded half away from zero to the decimals the
// format shows, taken from the number's 15 significant digits as a spreadsheet shows them
// (2.675 with "0.00" is 2.68); unchanged for a format without fixed decimals. A workbook stores
// every number so: a sum in the spreadsheet is the sum of what is printed.
double RoundedAsShown(double value, const CString& numberFormat);

// One edge of a cell's border.
struct CellBorder {
    int16_t lineStyle = 0; // 0 none, else xl::Line*
    int16_t weight = 0;
    friend bool operator==(const CellBorder&, const CellBorder&) = default;
};

// What a cell holds and how it looks; a sheet holds many, so the members are small and packed.
struct CellData {
    enum class Kind : uint8_t { empty, text, number, formula };
    CString text; // text, or the formula with its leading '='
    CString numberFormat;
    double number = 0; // number, or the formula's value when known
    double fontSize = 0; // 0 not set
    CellBorder border[4]; // left, top, bottom, right
    int16_t hAlign = 0; // 0 not set, else xl::HAlign*
    int16_t vAlign = 0;
    Kind kind = Kind::empty;
    bool hasValue = false; // a formula's value is known
    bool integer = false; // written as a whole number
    bool bold = false;
};

class CWorksheet;

// The cells a sheet holds, row by row and in each row by column: iterated as (position, cell)
// pairs, first row first.
class CCellStore {
public:
    using Row = std::vector<std::pair<int, CellData>>; // (column, cell), columns ascending

    class iterator {
    public:
        using value_type = std::pair<CellRef, const CellData&>;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const std::vector<Row>* rows, size_t row, size_t index) : m_rows(rows), m_row(row), m_index(index) { Settle(); }
        value_type operator*() const
        {
            const auto& [col, data] = (*m_rows)[m_row][m_index];
            return { CellRef { static_cast<int>(m_row), col }, data };
        }
        iterator& operator++()
        {
            ++m_index;
            Settle();
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.m_row == b.m_row && a.m_index == b.m_index; }

    private:
        // Moves past the ends of rows to the next cell, or to the end.
        void Settle()
        {
            while (m_row < m_rows->size() && m_index >= (*m_rows)[m_row].size()) {
                ++m_row;
                m_index = 0;
            }
        }
        const std::vector<Row>* m_rows = nullptr;
        size_t m_row = 0;
        size_t m_index = 0;
    };

    iterator begin() const { return iterator(&m_rows, 0, 0); }
    iterator end() const { return iterator(&m_rows, m_rows.size(), 0); }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // The cell, null when nothing was written to it.
    const CellData* Find(CellRef cell) const;
    // The row's cells, made (empty) when the sheet has none there yet.
    Row& RowAt(int row);
    // The cell at a column of a row, made when missing; index is where the search starts (a
    // column at or after it), and is left on the cell.
    CellData& At(Row& row, int col, size_t& index);
    const std::vector<Row>& Rows() const { return m_rows; }
    // The cells of the widest row so far, up to 64: what a new row makes room for.
    size_t WidestRow() const { return m_widest; }

private:
    static constexpr size_t kWidestKept = 64;
    std::vector<Row> m_rows; // by row index
    size_t m_count = 0;
    size_t m_widest = 0;
};

// A cell or rectangle of a sheet; setters apply to every cell of it (a value written to a merged
// rectangle shows in its first cell).
class CRange {
public:
    CRange(CWorksheet& sheet, CellRef first, CellRef last) : m_sheet(&sheet), m_first(first), m_last(last) {}

    void SetValue(const CString& text);
    void SetValue(const char* text) { SetValue(CString(text)); }
    void SetValue(int32_t n);
    void SetValue(double x);
    // A formula ("=F8*P3") with its value when the program knows it.
    void SetFormula(const CString& formula, std::optional<double> value = std::nullopt);
    void SetNumberFormat(const CString& format);
    void SetHorizontalAlignment(int align);
    void SetVerticalAlignment(int align);
    // The width of the columns (in characters) and the height of the rows (in points) of the range.
    void SetColumnWidth(double width);
    void SetRowHeight(double height);
    // across: every row of the rectangle merged on its own; else the whole rectangle.
    void Merge(bool across);
    void SetFontBold(bool bold);
    void SetFontSize(double size);
    // One edge of the rectangle (xl::Edge*), or every edge of every cell.
    void SetBorder(int edge, int lineStyle, int weight);
    void SetBorders(int lineStyle, int weight);

    CellRef First() const { return m_first; }
    CellRef Last() const { return m_last; }

private:
    template <class F>
    void ForEach(F f);

    CWorksheet* m_sheet;
    CellRef m_first;
    CellRef m_last;
};

class CWorksheet {
public:
    explicit CWorksheet(CString name) : m_name(std::move(name)) {}

    void Select() { m_selected = true; }
    void SetName(const CString& name) { m_name = name; }
    const CString& Name() const { return m_name; }
    bool IsSelected() const { return m_selected; }

    // A cell by name, or the rectangle between two cell names. A name that is not a cell throws
    // std::invalid_argument with the name.
    CRange Range(const char* cell);
    CRange Range(const char* first, const char* last);
    CRange Range(CellRef first, CellRef last) { return CRange(*this, first, last); }

    // What was written; the cell is empty when nothing was.
    const CellData& Cell(const char* name) const;
    const CellData& Cell(CellRef cell) const;
    const CCellStore& Cells() const { return m_cells; }
    // Merged rectangles, in order of merging.
    const std::vector<std::pair<CellRef, CellRef>>& Merges() const { return m_merges; }
    const std::map<int, double>& ColumnWidths() const { return m_colWidths; }
    const std::map<int, double>& RowHeights() const { return m_rowHeights; }
    // The last row and column that hold anything, -1 when none.
    CellRef LastUsed() const;

    // How the sheet prints (the spreadsheet's page setup): fitted to so many pages across and as
    // many down as it takes (0: at its own size, cut into pages where its width falls), on the
    // page standing or lying.
    void SetFitToPagesWide(int pages) { m_fitPagesWide = pages; }
    int FitToPagesWide() const { return m_fitPagesWide; }
    void SetLandscape(bool landscape) { m_landscape = landscape; }
    bool IsLandscape() const { return m_landscape; }

private:
    friend class CRange;
    void AddMerge(CellRef first, CellRef last);
    void IndexMerge(size_t i);

    static constexpr int kTallMerge = 64; // rows from which a merge is checked on its own

    CString m_name;
    bool m_selected = false;
    CCellStore m_cells;
    std::vector<std::pair<CellRef, CellRef>> m_merges;
    std::vector<std::vector<size_t>> m_mergeRows; // by row: the merges over it
    std::vector<size_t> m_tallMerges;
    std::map<int, double> m_colWidths;
    std::map<int, double> m_rowHeights;
    int m_fitPagesWide = 0;
    bool m_landscape = false;
};

class CWorkbook {
public:
    // A new workbook of that many sheets ("Sheet1", ...); at least one.
    explicit CWorkbook(int sheets = 1);

    int GetSheetCount() const { return static_cast<int>(m_sheets.size()); }
    // Sheets by index from 1; throws std::out_of_range for another index.
    CWorksheet& Worksheet(int index);

    // Writes the .xlsx whole or not at all (temporary file, then rename). False with the reason in
    // *error when it cannot be written, or when two sheets share a name or a name is not allowed
    // (empty, longer than 31 characters, or holding one of []:*?/\).
    bool SaveAs(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    std::vector<std::unique_ptr<CWorksheet>> m_sheets;
};
