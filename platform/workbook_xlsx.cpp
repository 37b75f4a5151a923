// Saving the recorded workbook as an .xlsx file through libxlsxwriter, loaded with the first workbook
// saved.
#include "platform/files.h"
#include "platform/workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

#define VEK_XLSXWRITER_FUNCTIONS(X)                                                                           \
    X(workbook_new_opt) X(workbook_add_format) X(workbook_add_worksheet) X(workbook_close)                        \
    X(format_set_num_format) X(format_set_align) X(format_set_bold) X(format_set_font_size)                  \
    X(format_set_left) X(format_set_top) X(format_set_bottom) X(format_set_right) X(worksheet_activate)     \
    X(worksheet_set_column) X(worksheet_set_row) X(worksheet_merge_range) X(worksheet_write_blank)           \
    X(worksheet_write_string) X(worksheet_write_number) X(worksheet_write_formula_num)                       \
    X(worksheet_write_formula) X(worksheet_fit_to_pages) X(worksheet_set_landscape) X(lxw_strerror)

// The functions of libxlsxwriter this file uses. The library is loaded by name when the first
// workbook is saved rather than with the program: it brings libcrypto and minizip, whose loading
// every start of the program would pay for.
struct XlsxWriter {
#define VEK_XLSXWRITER_MEMBER(name) decltype(&::name) name = nullptr;
    VEK_XLSXWRITER_FUNCTIONS(VEK_XLSXWRITER_MEMBER)
#undef VEK_XLSXWRITER_MEMBER
    std::string error; // why it could not be loaded; empty when it was
};

const XlsxWriter& TheXlsxWriter()
{
    static const XlsxWriter writer = [] {
        XlsxWriter w;
        void* library = dlopen(VEK_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            w.error = std::string("cannot load " VEK_XLSXWRITER_SONAME ": ") + (why ? why : "not found");
            return w;
        }
#define VEK_XLSXWRITER_LOOKUP(name)                                                                          \
    w.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                                      \
    if (!w.name && w.error.empty())                                                                           \
        w.error = "cannot find " #name " in " VEK_XLSXWRITER_SONAME;
        VEK_XLSXWRITER_FUNCTIONS(VEK_XLSXWRITER_LOOKUP)
#undef VEK_XLSXWRITER_LOOKUP
        return w;
    }();
    return writer;
}

uint8_t HAlign(int align)
{
    switch (align) {
    case xl::HAlignLeft: case -4131: return LXW_ALIGN_LEFT;
    case xl::HAlignCenter: case -4108: return LXW_ALIGN_CENTER;
    case xl::HAlignRight: case -4152: return LXW_ALIGN_RIGHT;
    case 5: return LXW_ALIGN_FILL;
    case 6: case -4130: return LXW_ALIGN_JUSTIFY;
    case 7: return LXW_ALIGN_CENTER_ACROSS;
    default: return LXW_ALIGN_NONE;
    }
}

uint8_t VAlign(int align)
{
    switch (align) {
    case xl::VAlignTop: case -4160: return LXW_ALIGN_VERTICAL_TOP;
    case xl::VAlignCenter: case -4108: return LXW_ALIGN_VERTICAL_CENTER;
    case xl::VAlignBottom: case -4107: return LXW_ALIGN_VERTICAL_BOTTOM;
    default: return LXW_ALIGN_NONE;
    }
}

uint8_t BorderStyle(const CellBorder& b)
{
    if (b.lineStyle == 0)
        return LXW_BORDER_NONE;
    if (b.lineStyle == xl::LineDouble)
        return LXW_BORDER_DOUBLE;
    switch (b.weight) {
    case xl::WeightHairline: return LXW_BORDER_HAIR;
    case xl::WeightMedium: return LXW_BORDER_MEDIUM;
    case xl::WeightThick: return LXW_BORDER_THICK;
    default: return LXW_BORDER_THIN;
    }
}

// The cell formats of one workbook, one libxlsxwriter format for each different look.
class FormatCache {
public:
    FormatCache(const XlsxWriter& xl, lxw_workbook* wb) : m_xl(xl), m_wb(wb) {}

    lxw_format* Of(const CellData& d)
    {
        const Look look { d.numberFormat.Str(), d.hAlign, d.vAlign, d.bold, d.fontSize,
                          { BorderStyle(d.border[0]), BorderStyle(d.border[1]), BorderStyle(d.border[2]),
                            BorderStyle(d.border[3]) } };
        if (look == Look {})
            return nullptr;
        auto it = m_formats.find(look);
        if (it != m_formats.end())
            return it->second;
        lxw_format* f = m_xl.workbook_add_format(m_wb);
        if (!d.numberFormat.IsEmpty())
            m_xl.format_set_num_format(f, d.numberFormat.GetString());
        if (uint8_t h = HAlign(d.hAlign))
            m_xl.format_set_align(f, h);
        if (uint8_t v = VAlign(d.vAlign))
            m_xl.format_set_align(f, v);
        if (d.bold)
            m_xl.format_set_bold(f);
        if (d.fontSize > 0)
            m_xl.format_set_font_size(f, d.fontSize);
        m_xl.format_set_left(f, look.border[0]);
        m_xl.format_set_top(f, look.border[1]);
        m_xl.format_set_bottom(f, look.border[2]);
        m_xl.format_set_right(f, look.border[3]);
        m_formats.emplace(look, f);
        return f;
    }

private:
    struct Look {
        std::string numberFormat;
        int hAlign = 0;
        int vAlign = 0;
        bool bold = false;
        double fontSize = 0;
        std::array<uint8_t, 4> border {};
        friend auto operator<=>(const Look&, const Look&) = default;
    };

    const XlsxWriter& m_xl;
    lxw_workbook* m_wb;
    std::map<Look, lxw_format*> m_formats;
};

bool ValidSheetName(const CString& name, std::string* why)
{
    if (name.IsEmpty() || name.FindOneOf("[]:*?/\\") >= 0) {
        *why = "工作表名称不合法: " + name.Str();
        return false;
    }
    // Counted in characters: a Chinese character is one.
    size_t chars = 0;
    for (unsigned char c : name.Str())
        chars += (c & 0xC0) != 0x80;
    if (chars > 31) {
        *why = "工作表名称过长: " + name.Str();
        return false;
    }
    return true;
}

// A merged rectangle, its corners in order.
struct Merge {
    CellRef first;
    CellRef last;
    bool Covers(int col) const { return col >= first.col && col <= last.col; }
};

// Writes the sheet row by row, first row first, each row whole before the next: the writer keeps
// one row in memory and writes it out when the next begins (a row it has written out cannot be
// written again). A merged rectangle is declared at its first row without writing any cell; its
// cells are written with the rows they stand in: what the sheet recorded of a cell, else a blank
// with the look of the rectangle's first cell (the cells under the first keep their look but no
// value).
bool WriteSheet(const XlsxWriter& xl, lxw_workbook* wb, FormatCache& formats, const CWorksheet& sheet,
                std::string* why)
{
    lxw_worksheet* ws = xl.workbook_add_worksheet(wb, sheet.Name().GetString());
    if (!ws) {
        *why = "工作表不能加入: " + sheet.Name().Str();
        return false;
    }
    if (sheet.IsSelected())
        xl.worksheet_activate(ws);
    if (sheet.FitToPagesWide() > 0)
        xl.worksheet_fit_to_pages(ws, static_cast<uint16_t>(std::min(sheet.FitToPagesWide(), 0xFFFF)), 0);
    if (sheet.IsLandscape())
        xl.worksheet_set_landscape(ws);
    for (const auto& [col, width] : sheet.ColumnWidths())
        xl.worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width, nullptr);

    std::vector<Merge> merges;
    merges.reserve(sheet.Merges().size());
    for (const auto& [a, b] : sheet.Merges())
        merges.push_back({ { std::min(a.row, b.row), std::min(a.col, b.col) }, { std::max(a.row, b.row), std::max(a.col, b.col) } });
    std::stable_sort(merges.begin(), merges.end(), [](const Merge& a, const Merge& b) { return a.first.row < b.first.row; });

    const std::vector<CCellStore::Row>& rows = sheet.Cells().Rows();
    const std::map<int, double>& heights = sheet.RowHeights();
    int lastRow = static_cast<int>(rows.size()) - 1;
    for (const Merge& m : merges)
        lastRow = std::max(lastRow, m.last.row);
    if (!heights.empty())
        lastRow = std::max(lastRow, heights.rbegin()->first);

    auto fail = [&](lxw_error e, CellRef cell) {
        *why = FormatText("%s: %s", CellName(cell), xl.lxw_strerror(e)).Str();
        return false;
    };
    static const CCellStore::Row kNoCells;
    std::vector<const Merge*> active; // the merges over the current row
    size_t nextMerge = 0;
    auto nextHeight = heights.begin();
    for (int r = 0; r <= lastRow; ++r) {
        const auto row = static_cast<lxw_row_t>(r);
        if (nextHeight != heights.end() && nextHeight->first == r) {
            xl.worksheet_set_row(ws, row, nextHeight->second, nullptr);
            ++nextHeight;
        }
        active.erase(std::remove_if(active.begin(), active.end(), [r](const Merge* m) { return m->last.row < r; }),
                     active.end());
        for (; nextMerge < merges.size() && merges[nextMerge].first.row == r; ++nextMerge) {
            const Merge& m = merges[nextMerge];
            // Without a look the rectangle's cells are not written: only the rectangle is declared.
            lxw_error e = xl.worksheet_merge_range(ws, row, static_cast<lxw_col_t>(m.first.col),
                                                   static_cast<lxw_row_t>(m.last.row), static_cast<lxw_col_t>(m.last.col),
                                                   "", nullptr);
            if (e != LXW_NO_ERROR)
                return fail(e, m.first);
            active.push_back(&m);
        }
        const CCellStore::Row& cells = static_cast<size_t>(r) < rows.size() ? rows[static_cast<size_t>(r)] : kNoCells;
        // The cells of merged rectangles the sheet holds nothing for.
        for (const Merge* m : active) {
            lxw_format* f = formats.Of(sheet.Cell(m->first));
            if (!f)
                continue;
            auto it = std::lower_bound(cells.begin(), cells.end(), m->first.col,
                                       [](const std::pair<int, CellData>& c, int col) { return c.first < col; });
            for (int c = m->first.col; c <= m->last.col; ++c) {
                while (it != cells.end() && it->first < c)
                    ++it;
                if (it != cells.end() && it->first == c)
                    continue;
                lxw_error e = xl.worksheet_write_blank(ws, row, static_cast<lxw_col_t>(c), f);
                if (e != LXW_NO_ERROR)
                    return fail(e, { r, c });
            }
        }
        for (const auto& [c, d] : cells) {
            const auto col = static_cast<lxw_col_t>(c);
            lxw_format* f = formats.Of(d);
            const bool hidden = std::any_of(active.begin(), active.end(), [&, c = c](const Merge* m) {
                return m->Covers(c) && !(m->first.row == r && m->first.col == c);
            });
            lxw_error e = LXW_NO_ERROR;
            if (hidden || d.kind == CellData::Kind::empty)
                e = f ? xl.worksheet_write_blank(ws, row, col, f) : LXW_NO_ERROR;
            else if (d.kind == CellData::Kind::text)
                e = xl.worksheet_write_string(ws, row, col, d.text.GetString(), f);
            else if (d.kind == CellData::Kind::number) // stored as its format shows it
                e = xl.worksheet_write_number(ws, row, col, RoundedAsShown(d.number, d.numberFormat), f);
            else if (d.hasValue)
                e = xl.worksheet_write_formula_num(ws, row, col, d.text.GetString(), f, d.number);
            else
                e = xl.worksheet_write_formula(ws, row, col, d.text.GetString(), f);
            if (e != LXW_NO_ERROR)
                return fail(e, { r, c });
        }
    }
    return true;
}

} // namespace

bool CWorkbook::SaveAs(const std::filesystem::path& path, std::string* error) const
{
    std::string why;
    std::set<std::string> names;
    for (const auto& sheet : m_sheets) {
        if (!ValidSheetName(sheet->Name(), &why)) {
            if (error)
                *error = why;
            return false;
        }
        CString upper = sheet->Name();
        if (!names.insert(upper.MakeUpper().Str()).second) {
            if (error)
                *error = "工作表重名: " + sheet->Name().Str();
            return false;
        }
    }
    // libxlsxwriter writes to a file of its own; the result goes into place in one rename.
    static std::atomic<int> counter { 0 };
    const std::filesystem::path temp = std::filesystem::temp_directory_path() /
        FormatText("vek-%d-%d.xlsx", static_cast<int>(getpid()), counter++).Str();
    const XlsxWriter& xl = TheXlsxWriter();
    if (!xl.error.empty()) {
        if (error)
            *error = xl.error;
        return false;
    }
    // Constant memory: the writer keeps one row of a sheet in memory at a time and writes the rest
    // out to temporary files of its own, in the same folder as ours.
    std::string tempFolder = std::filesystem::temp_directory_path().string();
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tempFolder.data();
    lxw_workbook* wb = xl.workbook_new_opt(temp.string().c_str(), &options);
    bool ok = wb != nullptr;
    if (ok) {
        FormatCache formats(xl, wb);
        for (const auto& sheet : m_sheets) {
            if (!(ok = WriteSheet(xl, wb, formats, *sheet, &why)))
                break;
        }
        const lxw_error closed = xl.workbook_close(wb);
        if (ok && closed != LXW_NO_ERROR) {
            why = xl.lxw_strerror(closed);
            ok = false;
        }
    } else {
        why = "cannot create the workbook";
    }
    std::string bytes;
    if (ok)
        ok = ReadWholeFile(temp, bytes, &why) && WriteFileAtomically(path, bytes, &why);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    if (!ok && error)
        *error = why;
    return ok;
}
