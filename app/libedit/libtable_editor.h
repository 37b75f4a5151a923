// The library table editors: the angle size, angle gauge, bolt size and bolt spacing tables in a grid,
// with their fill, read-back, export and import, without widgets.
#pragma once

#include "platform/text.h"
#include "platform/ui.h"

#include <vector>

// The four editors.
enum class LibTableKind {
    JgGuiGe,   // CJgGuiGeTblDlg, template 270 "角钢规格表"
    JgZhunJu,  // CJgZhunJuTblDlg, template 209 "角钢准距表"
    LsGuiGe,   // CLsGuiGeTblDlg, template 272 "螺栓规格表"
    LsSpace,   // CLsSpaceTblDlg, template 325 "螺栓间距边距表"
};

// A grid of texts: row 0 holds the column titles, the first columns are fixed (never edited).
struct CLibGrid {
    int rowCount = 0;
    int colCount = 0;
    int fixedRowCount = 1;
    int fixedColCount = 0;
    std::vector<CString> cells;     // row by row
    std::vector<char> readOnly;     // per cell

    void Resize(int rows, int cols);
    CString& Cell(int row, int col) { return cells[static_cast<size_t>(row * colCount + col)]; }
    const CString& Cell(int row, int col) const { return cells[static_cast<size_t>(row * colCount + col)]; }
    bool IsReadOnly(int row, int col) const { return readOnly[static_cast<size_t>(row * colCount + col)] != 0; }
    void SetReadOnly(int row, int col, bool on) { readOnly[static_cast<size_t>(row * colCount + col)] = on; }
    // Fixed cells and read-only cells cannot be edited.
    bool IsEditable(int row, int col) const;
    // Sets the text of an editable cell; false (nothing changed) for any other cell.
    bool SetCellText(int row, int col, const CString& text);
};

// A grid value that a table refused: its message and its cell (grid row and column); an empty
// message when nothing was refused.
struct CLibCellRefusal {
    CString message;
    int row = 0;
    int col = 0;
};

// One editor: its grid and its live table. Every editor lives for one command.
class CLibTableEditor : public CDialogRecord {
public:
    explicit CLibTableEditor(LibTableKind kind);

    LibTableKind GetKind() const { return m_kind; }
    CLibGrid& Grid() { return m_grid; }
    const CLibGrid& Grid() const { return m_grid; }

    // The dialog's caption, the grid's control id and whether it has "导出" and "导入".
    CString GetCaption() const;
    int GetGridItem() const;
    bool HasFileButtons() const { return m_kind != LibTableKind::LsSpace; }
    // The gauge editor's OK is disabled in client mode unless the user holds 0x80000000.
    bool IsOkEnabled() const;

    // Initialisation: the grid from the live table.
    void OnInitDialog();
    // With save set: the grid into the live table; otherwise the live table into the grid.
    // 1 on success, 0 when a value was refused: its message is shown, the cell is kept for
    // Refused, and the live table is left whole as it was (every cell is checked before anything
    // is stored). forExport selects the checks of the export button where they differ from OK's
    // (the angle size table).
    int ExchangeGrid(bool save, bool forExport = false);
    // OK: the grid is read into the live table. True when it was stored and the dialog may close;
    // false when a value was refused: the message is shown, nothing is stored, and the dialog stays
    // open with the user's edits so that the refused cell (Refused) can be put right.
    bool OnOK();
    // The value refused by the last read of the grid (empty message: none).
    const CLibCellRefusal& Refused() const { return m_refused; }
    // "导出": the grid into the live table; when that succeeds a save dialog names the file, which
    // the library writer writes. False when refused, cancelled or not available.
    bool OnExport();
    // "导入": an open dialog names a file that the library reader reads into the live table; the
    // grid then shows the table as it is (unchanged after a failed read). False when cancelled.
    bool OnImport();

    // The file dialog filter and extension of the export and import ("" for the spacing editor).
    CString GetFileFilter() const;
    CString GetFileExt() const;

private:
    void FillGrid();
    int TableRowCount() const;

    LibTableKind m_kind;
    CLibGrid m_grid;
    CLibCellRefusal m_refused;
};

// The dialog class name of each editor, as the dialog runner knows it.
const char* LibTableDialogName(LibTableKind kind);

// The cell text of an angle width or thickness: "%.0f" without tenths, else "%.1f".
CString JgSizeText(double value);
