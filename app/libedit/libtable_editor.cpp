// The library table editors: filling the grid, reading it back with the checks of each table, export and import.
#include "app/libedit/libtable_editor.h"

#include "model/base/client_mode.h"
#include "model/library/library_files.h"
#include "model/library/library_tables.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace {

const char kJgGuiGeCaption[] = "角钢规格表";
const char kJgZhunJuCaption[] = "角钢准距表";
const char kLsGuiGeCaption[] = "螺栓规格表";
const char kLsSpaceCaption[] = "螺栓间距边距表";

// The order here is the column order of the grid. FillGrid walks these arrays with fixed bounds of
// 4, 7 and 6, the constructor sizes the grid with the same counts, and the Read functions address
// cells by the same positions, so a new column must be added in all of them.
const char* const kJgGuiGeTitles[] = {"肢宽", "肢厚", "内圆半径", "理论重量"};
const char* const kLsGuiGeTitles[] = {"级别", "直径", "有效长", "无扣长", "通厚下限", "通厚上限", "理论重量"};
const char* const kLsSpaceTitles[] = {"螺栓直径", "单排间距", "双排间距", "端距", "轧制边距≥", "切角边距≥"};

// A cell text as a decimal number, as the C library's atoi and atof read it: leading blanks
// skipped, 0 when the text does not begin with a number. Integers beyond 32 bits are clamped.
int32_t CellInt(const CString& text)
{
    errno = 0;
    // strtoll stops at the first character that is not part of the number, so "12abc" gives 12. It
    // saturates on overflow, so even a text too long for 64 bits reaches the clamps below with the
    // right sign.
    long long v = std::strtoll(text.GetString(), nullptr, 10);
    // The clamp comes before the narrowing cast: "3000000000" becomes 2147483647 instead of
    // wrapping to a negative number.
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// strtod takes its decimal sign from the C locale. main sets LC_NUMERIC to "C" after Qt has
// started, so "6.5" is read whole whatever the user's language.
double CellReal(const CString& text) { return std::strtod(text.GetString(), nullptr); }

bool HasTenths(double v) { return static_cast<long long>(v * 10) % 10 > 0; }

// Both numbers share one format, so a tenth in either shows on both: 63 and 6.5 give L63.0X6.5,
// while 63 and 6 give L63X6.
CString JgSizeRefusal(double width, double thick)
{
    if (HasTenths(width) || HasTenths(thick))
        return FormatText("角钢规格L%.1fX%.1f的数据不合法,请检查准距表中的准距数值,否则程序可能会出现异常", width, thick);
    return FormatText("角钢规格L%.0fX%.0f的数据不合法,请检查准距表中的准距数值,否则程序可能会出现异常", width, thick);
}

// Data rows only, without the title row. Three of the counts are read from the live tables and can
// differ after an import; the spacing table has a constant number of rows.
int RowCountOf(LibTableKind kind)
{
    switch (kind) {
    case LibTableKind::JgGuiGe:
        return JgGuiGeTbl.rowCount;
    case LibTableKind::JgZhunJu:
        return JgZhunJuTbl.rowCount;
    case LibTableKind::LsGuiGe:
        return LsGuiGeTbl.rowCount;
    case LibTableKind::LsSpace:
        return kLsSpaceRows;
    }
    return 0;
}

// The grid rows into a copy of the live table; the copy replaces the live table only when every
// cell passed. Each returns an empty refusal on success, else the message and the refused cell.
CLibCellRefusal ReadJgZhunJu(const CLibGrid& grid, JgZhunJuTable* table)
{
    // Grid row r belongs to table row r - 1, because grid row 0 holds the titles. The second
    // condition stops at the table's own count, so surplus grid rows are not read.
    for (int r = 1; r < grid.rowCount && r - 1 < table->rowCount; ++r) {
        JgZhunJuRow& row = table->rows[r - 1];
        // Grid columns 1 to 4 in order. The leg width in column 0 is not read back; it stays as
        // copied from the live table and serves as the upper limit for the row.
        uint16_t* gauges[4] = {&row.g, &row.g1, &row.g2, &row.g3};
        for (int c = 1; c <= 4; ++c) {
            int32_t v = CellInt(grid.Cell(r, c));
            // Zero and the full leg width are both accepted: for a leg of 63, the values 0 and 63
            // pass, while -1 and 64 are refused.
            if (v < 0 || v > row.wingWide) {
                if (c == 1)
                    return {FormatText("角钢%d的准距g=%d不合法,请检查准距表中的准距数值,否则程序可能会出现异常",
                                       row.wingWide, v),
                            r, c};
                // The gauge number is one less than the column, so column 3 is reported as g2;
                // column 1 is plain g and has its own message above.
                return {FormatText("角钢%d的准距g%d=%d不合法,请检查准距表中的准距数值,否则程序可能会出现异常",
                                   row.wingWide, c - 1, v),
                        r, c};
            }
            *gauges[c - 1] = static_cast<uint16_t>(v);
        }
    }
    return {};
}

// Values go into the copy cell by cell, so a refusal message names the row's size as read so far:
// a thickness that has passed already appears in the message for a bad radius.
CLibCellRefusal ReadJgGuiGe(const CLibGrid& grid, JgGuiGeTable* table, bool forExport)
{
    for (int r = 1; r < grid.rowCount && r - 1 < table->rowCount; ++r) {
        JgGuiGeRow& row = table->rows[r - 1];
        double* values[4] = {&row.wingWide, &row.wingThick, &row.innerR, &row.unitWeight};
        // OK reads thickness, radius and weight and bounds them by the leg width; the export
        // reads the width too and refuses only negative values.
        for (int c = forExport ? 0 : 1; c <= 3; ++c) {
            double v = CellReal(grid.Cell(r, c));
            // With a leg of 63, a radius of 70 is refused by OK but accepted by the export; -1 is
            // refused by both.
            if (v < 0 || (!forExport && v > row.wingWide))
                return {JgSizeRefusal(row.wingWide, row.wingThick), r, c};
            *values[c] = v;
        }
    }
    return {};
}

// Reads all seven columns, the three fixed ones included, so those come back from their displayed
// text. It has no refusal, so the bolt size grid is stored on each read.
CLibCellRefusal ReadLsGuiGe(const CLibGrid& grid, LsGuiGeTable* table)
{
    for (int r = 1; r < grid.rowCount && r - 1 < table->rowCount; ++r) {
        LsGuiGeRow& row = table->rows[r - 1];
        row.grade = CellReal(grid.Cell(r, 0));
        row.diameter = CellInt(grid.Cell(r, 1));
        row.validLen = CellInt(grid.Cell(r, 2));
        row.noThreadLen = CellInt(grid.Cell(r, 3));
        row.gripMin = CellInt(grid.Cell(r, 4));
        row.gripMax = CellInt(grid.Cell(r, 5));
        row.weight = CellReal(grid.Cell(r, 6));
    }
    return {};
}

// The diameter in column 0 is not read and keeps its live value. No value is refused here, so
// ReadAllOrNothing commits each time.
CLibCellRefusal ReadLsSpace(const CLibGrid& grid, LsSpaceTable* table)
{
    for (int r = 1; r < grid.rowCount && r - 1 < kLsSpaceRows; ++r) {
        LsSpaceRow& row = table->rows[r - 1];
        int32_t* values[5] = {&row.singleRowSpace, &row.doubleRowSpace, &row.endSpace, &row.rollingEdgeSpace,
                              &row.cutEdgeSpace};
        for (int c = 1; c <= 5; ++c)
            *values[c - 1] = CellInt(grid.Cell(r, c));
    }
    return {};
}

// Reads into a heap copy (the tables are large fixed arrays) and commits only a clean read; a
// refusal is shown and kept in *refused.
template <class Table, class Reader>
int ReadAllOrNothing(Table* live, CLibCellRefusal* refused, Reader read)
{
    // Starting from a copy of the live table, rather than an empty one, keeps the row count and
    // the fields that a reader skips, such as the leg width.
    auto scratch = std::make_unique<Table>(*live);
    *refused = read(scratch.get());
    // *refused has just been overwritten by this read, so a clean read also clears the refusal
    // left by an earlier one. The message text is the only sign of failure: row and column are 0
    // on success.
    if (!refused->message.IsEmpty()) {
        ShowMessage(refused->message, MB_OK);
        return 0;
    }
    *live = *scratch;
    return 1;
}

} // namespace

// Drops all texts and read-only marks, so the caller has to fill the grid again; the fixed row and
// column counts stay. Negative sizes become 0.
void CLibGrid::Resize(int rows, int cols)
{
    rowCount = rows > 0 ? rows : 0;
    colCount = cols > 0 ? cols : 0;
    cells.assign(static_cast<size_t>(rowCount * colCount), CString());
    readOnly.assign(static_cast<size_t>(rowCount * colCount), 0);
}

bool CLibGrid::IsEditable(int row, int col) const
{
    // The bounds must be tested before IsReadOnly, which indexes its vector unchecked. Negative
    // positions fall under the fixed counts, which are 1 and 0 by default.
    if (row < fixedRowCount || col < fixedColCount || row >= rowCount || col >= colCount)
        return false;
    return !IsReadOnly(row, col);
}

// The edit stays in the grid as raw text; numbers are checked only when ExchangeGrid reads the
// grid back.
bool CLibGrid::SetCellText(int row, int col, const CString& text)
{
    if (!IsEditable(row, col))
        return false;
    Cell(row, col) = text;
    return true;
}

const char* LibTableDialogName(LibTableKind kind)
{
    switch (kind) {
    case LibTableKind::JgGuiGe:
        return "CJgGuiGeTblDlg";
    case LibTableKind::JgZhunJu:
        return "CJgZhunJuTblDlg";
    case LibTableKind::LsGuiGe:
        return "CLsGuiGeTblDlg";
    case LibTableKind::LsSpace:
        return "CLsSpaceTblDlg";
    }
    return "";
}

CString JgSizeText(double value) { return HasTenths(value) ? FormatText("%.1f", value) : FormatText("%.0f", value); }

CLibTableEditor::CLibTableEditor(LibTableKind kind) : CDialogRecord(LibTableDialogName(kind)), m_kind(kind)
{
    // Both arrays are indexed by the value of LibTableKind, as is the one in GetGridItem, so their
    // order must follow the enum: LsGuiGe is 2 and gets 7 columns, 3 of them fixed.
    static const int columns[] = {4, 5, 7, 6};
    static const int fixedColumns[] = {2, 1, 3, 1};
    int k = static_cast<int>(kind);
    // One row more than the table has, for the titles. The cells stay empty until OnInitDialog
    // fills them.
    m_grid.Resize(TableRowCount() + 1, columns[k]);
    m_grid.fixedColCount = fixedColumns[k];
}

int CLibTableEditor::TableRowCount() const { return RowCountOf(m_kind); }

CString CLibTableEditor::GetCaption() const
{
    switch (m_kind) {
    case LibTableKind::JgGuiGe:
        return kJgGuiGeCaption;
    case LibTableKind::JgZhunJu:
        return kJgZhunJuCaption;
    case LibTableKind::LsGuiGe:
        return kLsGuiGeCaption;
    case LibTableKind::LsSpace:
        return kLsSpaceCaption;
    }
    return CString();
}

int CLibTableEditor::GetGridItem() const
{
    static const int items[] = {1220, 1138, 1220, 1291};
    return items[static_cast<int>(m_kind)];
}

bool CLibTableEditor::IsOkEnabled() const
{
    // The permission is asked for only in the gauge editor and only in client mode; in the other
    // cases OK is enabled without it.
    if (m_kind != LibTableKind::JgZhunJu || !IsClientMode())
        return true;
    return HasPermission(0x80000000u) != 0;
}

void CLibTableEditor::OnInitDialog() { ExchangeGrid(false); }

// Writes into the grid at its present size and reads one table row for each grid row below the
// titles. After the live table's row count changes, Resize must therefore run first, as OnImport
// does.
void CLibTableEditor::FillGrid()
{
    CLibGrid& g = m_grid;
    int rows = g.rowCount;
    switch (m_kind) {
    case LibTableKind::JgGuiGe:
        for (int c = 0; c < 4; ++c)
            g.Cell(0, c) = kJgGuiGeTitles[c];
        for (int r = 1; r < rows; ++r) {
            const JgGuiGeRow& row = JgGuiGeTbl.rows[r - 1];
            g.Cell(r, 0) = JgSizeText(row.wingWide);
            g.Cell(r, 1) = JgSizeText(row.wingThick);
            // %lf prints six decimals, and ReadJgGuiGe later reads this text, so six decimals is
            // the precision that radius and weight keep through the grid.
            g.Cell(r, 2) = FormatText("%lf", row.innerR);
            g.Cell(r, 3) = FormatText("%lf", row.unitWeight);
        }
        break;
    case LibTableKind::JgZhunJu:
        g.Cell(0, 0) = "肢宽\\准距";
        g.Cell(0, 1) = "g";
        // Column 2 is titled g1 and column 4 g3, the same numbering as in the refusal messages of
        // ReadJgZhunJu.
        for (int c = 2; c < 5; ++c)
            g.Cell(0, c) = FormatText("g%d", c - 1);
        for (int r = 1; r < rows; ++r) {
            const JgZhunJuRow& row = JgZhunJuTbl.rows[r - 1];
            const int values[5] = {row.wingWide, row.g, row.g1, row.g2, row.g3};
            for (int c = 0; c < 5; ++c)
                g.Cell(r, c) = FormatText("%d", values[c]);
        }
        break;
    case LibTableKind::LsGuiGe:
        for (int c = 0; c < 7; ++c)
            g.Cell(0, c) = kLsGuiGeTitles[c];
        for (int r = 1; r < rows; ++r) {
            const LsGuiGeRow& row = LsGuiGeTbl.rows[r - 1];
            g.Cell(r, 0) = FormatText("%.1f", row.grade);
            g.Cell(r, 1) = FormatText("%d", row.diameter);
            g.Cell(r, 2) = FormatText("%d", row.validLen);
            g.Cell(r, 3) = FormatText("%d", row.noThreadLen);
            g.Cell(r, 4) = FormatText("%d", row.gripMin);
            g.Cell(r, 5) = FormatText("%d", row.gripMax);
            g.Cell(r, 6) = FormatText("%lf", row.weight);
        }
        break;
    case LibTableKind::LsSpace:
        for (int c = 0; c < 6; ++c)
            g.Cell(0, c) = kLsSpaceTitles[c];
        for (int r = 1; r < rows; ++r) {
            const LsSpaceRow& row = LsSpaceTbl.rows[r - 1];
            const int values[6] = {row.diameter,         row.singleRowSpace,  row.doubleRowSpace,
                                   row.endSpace,         row.rollingEdgeSpace, row.cutEdgeSpace};
            for (int c = 0; c < 6; ++c)
                g.Cell(r, c) = FormatText("%d", values[c]);
        }
        break;
    }
    // Column 0 is read-only in every editor but the bolt size one (where it is fixed anyway).
    if (m_kind != LibTableKind::LsGuiGe) {
        // Resize clears these marks, so they are set on each fill and hold again after an import.
        for (int r = 1; r < rows; ++r)
            g.SetReadOnly(r, 0, true);
    }
}

// Filling cannot fail and returns 1. Saving picks the table and its reader by kind; the lambdas
// bring the different reader signatures to the single form that ReadAllOrNothing calls.
int CLibTableEditor::ExchangeGrid(bool save, bool forExport)
{
    if (!save) {
        FillGrid();
        return 1;
    }
    switch (m_kind) {
    case LibTableKind::JgZhunJu:
        return ReadAllOrNothing(&JgZhunJuTbl, &m_refused,
                                [this](JgZhunJuTable* t) { return ReadJgZhunJu(m_grid, t); });
    case LibTableKind::JgGuiGe:
        return ReadAllOrNothing(&JgGuiGeTbl, &m_refused,
                                [this, forExport](JgGuiGeTable* t) { return ReadJgGuiGe(m_grid, t, forExport); });
    case LibTableKind::LsGuiGe:
        return ReadAllOrNothing(&LsGuiGeTbl, &m_refused,
                                [this](LsGuiGeTable* t) { return ReadLsGuiGe(m_grid, t); });
    case LibTableKind::LsSpace:
        return ReadAllOrNothing(&LsSpaceTbl, &m_refused,
                                [this](LsSpaceTable* t) { return ReadLsSpace(m_grid, t); });
    }
    return 0;
}

bool CLibTableEditor::OnOK() { return ExchangeGrid(true) != 0; }

CString CLibTableEditor::GetFileFilter() const
{
    switch (m_kind) {
    case LibTableKind::JgGuiGe:
        return "角钢规格文件(*.jgt)|*.jgt||";
    case LibTableKind::JgZhunJu:
        return "角钢准距文件(*.jgg)|*.jgg||";
    case LibTableKind::LsGuiGe:
        return "角钢规格文件(*.lst)|*.lst||";
    case LibTableKind::LsSpace:
        break;
    }
    return CString();
}

CString CLibTableEditor::GetFileExt() const
{
    switch (m_kind) {
    case LibTableKind::JgGuiGe:
        return "jgt";
    case LibTableKind::JgZhunJu:
        return "jgg";
    case LibTableKind::LsGuiGe:
        return "lst";
    case LibTableKind::LsSpace:
        break;
    }
    return CString();
}

namespace {

// A write of 1 saves the live table to the file and 0 loads the file into it. The grid takes no
// part, so callers must bring grid and table into line before or after.
void ReadWriteLibrary(LibTableKind kind, const CString& path, int write)
{
    switch (kind) {
    case LibTableKind::JgGuiGe:
        ReadWriteJgGuiGeFile(path, write);
        break;
    case LibTableKind::JgZhunJu:
        ReadWriteZhunJuFile(path, write);
        break;
    case LibTableKind::LsGuiGe:
        ReadWriteLsGuiGeFile(path, write);
        break;
    case LibTableKind::LsSpace:
        break;
    }
}

} // namespace

bool CLibTableEditor::OnExport()
{
    // The order matters: the spacing editor leaves before anything is read. For the others the
    // grid is stored before the file dialog opens, so cancelling that dialog still leaves the
    // edits in the live table.
    if (!HasFileButtons() || !ExchangeGrid(true, true))
        return false;
    // A library file keeps the library's name; it is offered in the folder of the model.
    CFileDialogRecord dlg(false, GetFileFilter(), GetFileExt(), "Tower");
    dlg.m_initialFolder = ModelFolder(GetModelFile());
    std::optional<std::filesystem::path> path = ChooseFile(dlg);
    if (!path)
        return false;
    ReadWriteLibrary(m_kind, FromPath(*path), 1);
    return true;
}

bool CLibTableEditor::OnImport()
{
    if (!HasFileButtons())
        return false;
    CFileDialogRecord dlg(true, GetFileFilter(), GetFileExt(), "Tower");
    std::optional<std::filesystem::path> path = ChooseFile(dlg);
    if (!path)
        return false;
    // The file goes straight into the live table without the cell checks of ExchangeGrid. Edits in
    // the grid that were not yet stored are lost when it is filled again below.
    ReadWriteLibrary(m_kind, FromPath(*path), 0);
    int cols = m_grid.colCount;
    int fixedCols = m_grid.fixedColCount;
    // The file may hold a different number of rows, so the grid is sized anew from the live table
    // before FillGrid indexes it.
    m_grid.Resize(TableRowCount() + 1, cols);
    m_grid.fixedColCount = fixedCols;
    FillGrid();
    if (m_kind == LibTableKind::JgGuiGe) {
        for (int r = 1; r < m_grid.rowCount; ++r)
            m_grid.SetReadOnly(r, 1, true);
    }
    return true;
}
