// The workbook recorded in memory: cell names, sheets and what the range setters leave in the cells.
#include "platform/workbook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <stdexcept>

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

// Both rectangles include their corner cells: A1:B2 and B2:C3 overlap in B2, while A1:B2 and C1:D2
// only lie side by side and do not.
bool Overlap(const std::pair<CellRef, CellRef>& a, CellRef first, CellRef last)
{
    return a.first.row <= last.row && first.row <= a.second.row && a.first.col <= last.col && first.col <= a.second.col;
}

} // namespace

// Scans the format once and counts the digit placeholders after the point; nullopt means that the
// format fixes no number of decimals. "#,##0.00" gives 2 and "0.0%" gives 3.
std::optional<int> ShownDecimals(const CString& numberFormat)
{
    const std::string& f = numberFormat.Str();
    if (f.empty())
        return std::nullopt;
    CString lower = numberFormat;
    if (lower.MakeLower() == "general")
        return std::nullopt;
    // The first section only: the one positive numbers are shown with.
    int decimals = 0;
    bool placeholders = false;
    bool afterPoint = false;
    bool percent = false;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == ';')
            break;
        // Quoted text is skipped whole, so a 0 or a letter inside it is not taken for a
        // placeholder or a date code.
        if (c == '"') { // quoted text
            const size_t end = f.find('"', i + 1);
            if (end == std::string::npos)
                break;
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') { // an escaped character, a space or fill of its width
            // The character after one of these is literal or only gives a width, so it is skipped
            // too: "0.00_0" still has 2 decimals.
            ++i;
        } else if (c == '[') { // a colour or condition
            const size_t end = f.find(']', i + 1);
            if (end == std::string::npos)
                return std::nullopt;
            i = end;
        } else if (c == '0' || c == '#' || c == '?') {
            placeholders = true;
            if (afterPoint)
                ++decimals;
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == '%') {
            percent = true;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '@') {
            return std::nullopt; // dates, times, scientific, text
        }
    }
    if (!placeholders)
        return std::nullopt;
    // A percent format shows the value times 100, so one shown decimal is the third decimal of the
    // stored value.
    return decimals + (percent ? 2 : 0);
}

// Rounds the decimal digits as text instead of the binary value. For 1.005 with "0.00" the digits
// are 100500000000000 and the exponent is 0, so 3 digits are kept; the next is 5, 100 becomes 101,
// and 101e-2 reads back as 1.01, although the double nearest 1.005 lies slightly below it.
double RoundedAsShown(double value, const CString& numberFormat)
{
    const std::optional<int> decimals = ShownDecimals(numberFormat);
    if (!decimals || !std::isfinite(value) || value == 0)
        return value;
    // The 15 significant digits a spreadsheet shows: d.dddddddddddddde±x.
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    std::string digits;
    for (const char* p = text; *p && *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    // Digits kept: those down to the last decimal shown.
    const int keep = exponent + 1 + *decimals;
    // The format shows at least as many places as the 15 digits reach, so there is nothing to
    // round off.
    if (keep >= static_cast<int>(digits.size()))
        return value;
    // The first digit lies at least two places below the last one shown, so the value rounds to
    // zero, with its sign kept: 0.004 with one decimal has keep = -3 + 1 + 1 = -1.
    if (keep < 0)
        return std::copysign(0.0, value);
    // With keep at 0 there are no digits to convert, and std::stoull throws on an empty string.
    // The first digit can still round up: 0.05 with one decimal becomes 1e-1.
    unsigned long long kept = keep == 0 ? 0 : std::stoull(digits.substr(0, static_cast<size_t>(keep)));
    // The digits come from the absolute value, so halves round away from zero. A carry needs no
    // special care because kept is a plain integer: 9.99 with one decimal goes from 99 to 100, and
    // 100e-1 is 10.
    if (digits[static_cast<size_t>(keep)] >= '5')
        ++kept;
    std::snprintf(text, sizeof text, "%llue%d", kept, -*decimals);
    return std::copysign(std::strtod(text, nullptr), value);
}

// Column letters count in base 26 with digits 1 to 26 and no zero, and the result is zero-based.
// "AB12" gives column 1 * 26 + 2 = 28 and row 12, returned as 27 and 11. Lower-case letters are
// accepted.
std::optional<CellRef> ParseCellName(std::string_view name)
{
    size_t i = 0;
    long col = 0;
    while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) {
        col = col * 26 + (std::toupper(static_cast<unsigned char>(name[i])) - 'A' + 1);
        // Checked after each letter, so a long run of letters is refused before col can overflow;
        // the row loop does the same with its digits.
        if (col > kMaxCols)
            return std::nullopt;
        ++i;
    }
    // Refuses a name without letters, one without digits, and a row that starts with 0, so the row
    // below is at least 1.
    if (i == 0 || i == name.size() || name[i] == '0')
        return std::nullopt;
    long row = 0;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return std::nullopt;
        row = row * 10 + (name[i] - '0');
        if (row > kMaxRows)
            return std::nullopt;
    }
    return CellRef { static_cast<int>(row - 1), static_cast<int>(col - 1) };
}

CString ColumnLetters(int col)
{
    std::string letters;
    // The reverse of the letter loop in ParseCellName. Taking 1 off before each division makes up
    // for the missing zero digit: column 27 starts with n = 28, gives B, then n = 1 gives A, so
    // "AB".
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return CString(letters);
}

CString CellName(CellRef cell) { return ColumnLetters(cell.col) + FormatText("%d", cell.row + 1); }

// ---- CCellStore -----------------------------------------------------------------------------

const CellData* CCellStore::Find(CellRef cell) const
{
    // Reading never adds a row or cell; a position outside the stored rows gives null. The binary
    // search below relies on each row being sorted by column, which At maintains.
    if (cell.row < 0 || static_cast<size_t>(cell.row) >= m_rows.size())
        return nullptr;
    const Row& row = m_rows[static_cast<size_t>(cell.row)];
    auto it = std::lower_bound(row.begin(), row.end(), cell.col,
                               [](const std::pair<int, CellData>& c, int col) { return c.first < col; });
    return it != row.end() && it->first == cell.col ? &it->second : nullptr;
}

// Creates the row and any empty rows before it. Growing the vector can move the rows, so a
// reference from here must not be kept across a call for a later row.
CCellStore::Row& CCellStore::RowAt(int row)
{
    if (static_cast<size_t>(row) >= m_rows.size())
        m_rows.resize(static_cast<size_t>(row) + 1);
    return m_rows[static_cast<size_t>(row)];
}

// index is the caller's place in the row, carried from call to call. It must start at 0 and the
// columns must ascend, since cells before it are never looked at again.
CellData& CCellStore::At(Row& row, int col, size_t& index)
{
    // Tables are written left to right: the cell is most often the next one, or a new last one.
    if (index < row.size() && row[index].first < col)
        ++index;
    // One step was not enough, so the rest of the row is searched, starting from index.
    if (index < row.size() && row[index].first < col)
        index = static_cast<size_t>(std::lower_bound(row.begin() + static_cast<std::ptrdiff_t>(index), row.end(), col,
                                                     [](const std::pair<int, CellData>& c, int k) { return c.first < k; }) -
                                    row.begin());
    // index now stands at the first cell not left of col, so inserting there keeps the row sorted
    // and free of duplicate columns.
    if (index == row.size() || row[index].first != col) {
        row.emplace(row.begin() + static_cast<std::ptrdiff_t>(index), col, CellData {});
        ++m_count;
        // The width is capped at kWidestKept so that one very wide row does not make every later
        // new row reserve as much.
        m_widest = std::max(m_widest, std::min(row.size(), kWidestKept));
    }
    return row[index].second;
}

// ---- CRange ---------------------------------------------------------------------------------

template <class F>
void CRange::ForEach(F f)
{
    // Visits the range row by row and creates each cell that does not exist yet, so setting only a
    // format also makes cells. The reference given to f is good for that call only, as a later
    // insertion can move the row's cells.
    CCellStore& cells = m_sheet->m_cells;
    for (int r = m_first.row; r <= m_last.row; ++r) {
        CCellStore::Row& row = cells.RowAt(r);
        if (row.empty()) // room for as many cells as the widest row so far: rows of a table are alike
            row.reserve(std::max(static_cast<size_t>(m_last.col - m_first.col + 1), cells.WidestRow()));
        size_t index = 0;
        for (int c = m_first.col; c <= m_last.col; ++c)
            f(cells.At(row, c, index), r, c);
    }
}

// Each value setter replaces the kind and content but leaves number format, alignment, font and
// borders alone, so values and formats can be set in either order.
void CRange::SetValue(const CString& text)
{
    ForEach([&](CellData& d, int, int) {
        d.kind = CellData::Kind::text;
        d.text = text;
        d.hasValue = false;
    });
}

void CRange::SetValue(int32_t n)
{
    ForEach([&](CellData& d, int, int) {
        d.kind = CellData::Kind::number;
        d.number = n;
        d.integer = true;
        d.text.Empty();
    });
}

void CRange::SetValue(double x)
{
    ForEach([&](CellData& d, int, int) {
        d.kind = CellData::Kind::number;
        d.number = x;
        d.integer = false;
        d.text.Empty();
    });
}

void CRange::SetFormula(const CString& formula, std::optional<double> value)
{
    ForEach([&](CellData& d, int, int) {
        d.kind = CellData::Kind::formula;
        d.text = formula;
        // hasValue tells a formula without a known result from one whose result is 0, since number
        // is 0 in both cases.
        d.hasValue = value.has_value();
        d.number = value.value_or(0);
    });
}

void CRange::SetNumberFormat(const CString& format)
{
    ForEach([&](CellData& d, int, int) { d.numberFormat = format; });
}

void CRange::SetHorizontalAlignment(int align)
{
    ForEach([&](CellData& d, int, int) { d.hAlign = static_cast<int16_t>(align); });
}

void CRange::SetVerticalAlignment(int align)
{
    ForEach([&](CellData& d, int, int) { d.vAlign = static_cast<int16_t>(align); });
}

// Widths are kept on the sheet by column, and heights by row, so neither setter creates cells.
void CRange::SetColumnWidth(double width)
{
    for (int c = m_first.col; c <= m_last.col; ++c)
        m_sheet->m_colWidths[c] = width;
}

void CRange::SetRowHeight(double height)
{
    for (int r = m_first.row; r <= m_last.row; ++r)
        m_sheet->m_rowHeights[r] = height;
}

void CRange::Merge(bool across)
{
    // Across merges each row by itself: B2:D4 becomes B2:D2, B3:D3 and B4:D4 instead of one block.
    if (across) {
        for (int r = m_first.row; r <= m_last.row; ++r)
            m_sheet->AddMerge({ r, m_first.col }, { r, m_last.col });
    } else {
        m_sheet->AddMerge(m_first, m_last);
    }
}

void CRange::SetFontBold(bool bold)
{
    ForEach([&](CellData& d, int, int) { d.bold = bold; });
}

void CRange::SetFontSize(double size)
{
    ForEach([&](CellData& d, int, int) { d.fontSize = size; });
}

// Sets one outer edge of the range as a whole, so only the cells along that edge change, though
// the others are still visited and created. The border slots are left, top, bottom and right, in
// that order.
void CRange::SetBorder(int edge, int lineStyle, int weight)
{
    const CellBorder b { static_cast<int16_t>(lineStyle == xl::LineNone ? 0 : lineStyle), static_cast<int16_t>(weight) };
    ForEach([&](CellData& d, int r, int c) {
        if (edge == xl::EdgeLeft && c == m_first.col)
            d.border[0] = b;
        else if (edge == xl::EdgeTop && r == m_first.row)
            d.border[1] = b;
        else if (edge == xl::EdgeBottom && r == m_last.row)
            d.border[2] = b;
        else if (edge == xl::EdgeRight && c == m_last.col)
            d.border[3] = b;
    });
}

void CRange::SetBorders(int lineStyle, int weight)
{
    const CellBorder b { static_cast<int16_t>(lineStyle == xl::LineNone ? 0 : lineStyle), static_cast<int16_t>(weight) };
    ForEach([&](CellData& d, int, int) {
        for (CellBorder& edge : d.border)
            edge = b;
    });
}

// ---- CWorksheet -----------------------------------------------------------------------------

CRange CWorksheet::Range(const char* cell) { return Range(cell, cell); }

CRange CWorksheet::Range(const char* first, const char* last)
{
    std::optional<CellRef> a = ParseCellName(first ? first : "");
    std::optional<CellRef> b = ParseCellName(last ? last : "");
    if (!a || !b)
        throw std::invalid_argument(std::string("not a cell: ") + (a ? last : first));
    // The corners may be given in any order: "C1" and "A3" make the range A1:C3. ForEach and the
    // merges count on first being the top left.
    return CRange(*this, { std::min(a->row, b->row), std::min(a->col, b->col) },
                  { std::max(a->row, b->row), std::max(a->col, b->col) });
}

const CellData& CWorksheet::Cell(const char* name) const
{
    std::optional<CellRef> cell = ParseCellName(name ? name : "");
    if (!cell)
        throw std::invalid_argument(std::string("not a cell: ") + (name ? name : ""));
    return Cell(*cell);
}

const CellData& CWorksheet::Cell(CellRef cell) const
{
    // One shared empty cell stands in for positions that hold nothing, so the returned reference
    // is valid and reading leaves the sheet unchanged.
    static const CellData none;
    const CellData* data = m_cells.Find(cell);
    return data ? *data : none;
}

void CWorksheet::AddMerge(CellRef first, CellRef last)
{
    if (first == last)
        return; // a single cell is merged already
    // A new merge takes in the merged rectangles it touches, as the spreadsheet does. Merges are
    // found through the rows they cover (tall ones are few and checked one by one), so a sheet
    // of many merged rows is merged in linear time.
    auto touches = [&](size_t i) { return Overlap(m_merges[i], first, last); };
    // Tall merges are not listed in m_mergeRows, so they are checked first whatever the height of
    // the new one.
    bool overlap = std::any_of(m_tallMerges.begin(), m_tallMerges.end(), touches);
    if (!overlap && last.row - first.row < kTallMerge) {
        // Merges are listed under each row they cover, so one that overlaps must appear in a row
        // of the new range. Rows past the end of m_mergeRows have none.
        for (int r = first.row; r <= last.row && r < static_cast<int>(m_mergeRows.size()) && !overlap; ++r) {
            const std::vector<size_t>& row = m_mergeRows[static_cast<size_t>(r)];
            overlap = std::any_of(row.begin(), row.end(), touches);
        }
    } else if (!overlap) {
        // A tall new merge goes through every listed row instead of only its own.
        overlap = std::any_of(m_mergeRows.begin(), m_mergeRows.end(),
                              [&](const std::vector<size_t>& row) { return std::any_of(row.begin(), row.end(), touches); });
    }
    if (overlap) {
        // The overlapped rectangles are dropped and the new one keeps its own corners: adding
        // B2:C3 after A1:B2 leaves only B2:C3. The stored merges thus never overlap each other.
        m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(),
                                      [&](const auto& m) { return Overlap(m, first, last); }),
                       m_merges.end());
        // Erasing shifts the positions in m_merges that both indexes hold, so they are rebuilt
        // from the start.
        m_mergeRows.clear();
        m_tallMerges.clear();
        for (size_t i = 0; i < m_merges.size(); ++i)
            IndexMerge(i);
    }
    m_merges.emplace_back(first, last);
    IndexMerge(m_merges.size() - 1);
}

// Enters merge i in exactly one of the two indexes: the tall list, or the list of each row it
// covers. The height test must match the one in AddMerge, or overlaps would be missed.
void CWorksheet::IndexMerge(size_t i)
{
    const auto& [first, last] = m_merges[i];
    if (last.row - first.row >= kTallMerge) {
        m_tallMerges.push_back(i);
        return;
    }
    if (static_cast<size_t>(last.row) >= m_mergeRows.size())
        m_mergeRows.resize(static_cast<size_t>(last.row) + 1);
    for (int r = first.row; r <= last.row; ++r)
        m_mergeRows[static_cast<size_t>(r)].push_back(i);
}

// The corner of the used area, { -1, -1 } for a sheet without cells. Row and column may come from
// different cells: with only D1 and A5 present it is D5. Cells that hold nothing but a format
// count too.
CellRef CWorksheet::LastUsed() const
{
    CellRef last { -1, -1 };
    const std::vector<CCellStore::Row>& rows = m_cells.Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        // RowAt can leave empty rows behind, which do not count as used.
        if (rows[r].empty())
            continue;
        last.row = static_cast<int>(r);
        // Rows are sorted by column, so the last cell is the rightmost.
        last.col = std::max(last.col, rows[r].back().first);
    }
    return last;
}

// ---- CWorkbook ------------------------------------------------------------------------------

CWorkbook::CWorkbook(int sheets)
{
    // A workbook has at least one sheet, even when 0 or a negative count is asked for.
    for (int i = 1; i <= std::max(sheets, 1); ++i)
        m_sheets.push_back(std::make_unique<CWorksheet>(FormatText("Sheet%d", i)));
}

CWorksheet& CWorkbook::Worksheet(int index)
{
    // Sheets are numbered from 1, as in their default names, so index 1 is the first element of
    // m_sheets.
    if (index < 1 || index > GetSheetCount())
        throw std::out_of_range(FormatText("worksheet %d of %d", index, GetSheetCount()).Str());
    return *m_sheets[static_cast<size_t>(index - 1)];
}
