// The spreadsheet material-table command: options, the summary, the chosen sheets in their fixed
// order, and the workbook saved where the user says and opened in the desktop's spreadsheet program.
#include "dialogs/output/excel_option_dlg.h"
#include "model/tower/tower.h"
#include "output/excel_tables.h"
#include "output/excel_template.h"
#include "output/mat_summary.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "platform/workbook.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Opens the saved workbook in the desktop's spreadsheet program when there is one: the program
// named by $VEK_SPREADSHEET (empty: none), else xdg-open.
void OpenWorkbook(const std::filesystem::path& path)
{
    // xdg-open is only the fallback. getenv returns null when the variable is unset and the
    // fallback stands. A variable set to an empty string still replaces it, and the test below
    // then returns before any program is looked up.
    std::string program = "xdg-open";
    if (const char* chosen = std::getenv("VEK_SPREADSHEET"))
        program = chosen;
    if (program.empty() || !FindProgram(program))
        return;
    StartProgram({ program, path.string() });
}

} // namespace

void OnExcelMatTable(CTower& tower, const std::filesystem::path& docPath)
{
    // The steps run from cheap to final: options, checks, sheets in memory, file name, save,
    // notes, opening. Leaving at any point before SaveAs writes no file, so cancelling the save
    // dialog only drops the workbook held in memory.
    RunShowingErrors([&] {
        CExcelOptionDlg& options = CExcelOptionDlg::Instance();
        if (RunDialog(options) != IDOK)
            return;
        // This count sizes the workbook, while the flags tested further down decide how many
        // worksheets are taken from it. The two must agree, so a new sheet option has to be added
        // to both.
        const int sheets = options.SheetCount();
        if (sheets == 0) {
            ShowMessage("没有选择要输出的表格,不输出文件!", MB_OK | MB_ICONWARNING);
            return;
        }
        CMatSummary summary(tower);
        summary.Build(false);
        // Every sheet but the bolt sheet lists or looks up parts by number.
        const bool partSheets = options.m_bDataSheet || options.m_bRawMatTable || options.m_bPartDetailTable ||
            options.m_bWeldTable;
        if (const CString refusal = PartTablesRefusal(summary); partSheets && !refusal.IsEmpty()) {
            ShowMessage(refusal, MB_OK | MB_ICONWARNING);
            return;
        }
        // The data sheet and the raw material table are both written in this order, so the sort
        // has to come before either of them.
        summary.SortPartRows(0, false);

        CWorkbook book(sheets);
        // Worksheets are numbered from 1 and the index moves on only when a sheet is written. With
        // just the data sheet and the bolt sheet chosen, they get 1 and 2, leaving no gap.
        int index = 1;
        if (options.m_bDataSheet)
            WriteExcelDataSheet(summary, book.Worksheet(index++));
        const std::filesystem::path templatePath = GetProgramFolder() / kExcelTemplateFileName;
        // The raw table (1) must come before the detail table (0). Writing the detail table sorts
        // the summary's own rows again, and a raw table written after it would come out in that
        // order.
        for (int raw : { 1, 0 }) {
            if (!(raw == 1 ? options.m_bRawMatTable : options.m_bPartDetailTable))
                continue;
            if (options.m_iMatTableStyle == 1)
                WriteExcelStyle2Tables(summary, book.Worksheet(index++), raw);
            else
                WriteExcelTemplateTables(summary, book.Worksheet(index++), raw, templatePath);
        }
        if (options.m_bLsTable)
            WriteExcelLsTables(summary, book.Worksheet(index++), options.m_iLsTableStyle);
        if (options.m_bWeldTable)
            WriteExcelWeldSheet(tower, book.Worksheet(index++));

        CFileDialogRecord dialog(false, "Excel工作簿(*.xlsx)|*.xlsx||", "xlsx");
        OfferBesideModel(dialog, docPath);
        std::optional<std::filesystem::path> path = ChooseFile(dialog);
        if (!path)
            return;
        std::string error;
        if (!book.SaveAs(*path, &error)) {
            ShowMessage(FormatText("打不开指定文件！\n%s", error.c_str()), MB_OK | MB_ICONWARNING);
            return;
        }
        // The notes wait until the save has succeeded, and each appears only when a sheet it
        // concerns was chosen: this one needs the bolt sheet, the two after it need a part sheet.
        if (const CString note = UnweighedBoltsText(summary); options.m_bLsTable && !note.IsEmpty())
            ShowMessage(note, MB_OK | MB_ICONWARNING);
        if (const CString note = summary.UnknownGrades().Text(); partSheets && !note.IsEmpty())
            ShowMessage(note, MB_OK | MB_ICONWARNING);
        if (const CString note = UnweighedPartsText(summary); partSheets && !note.IsEmpty())
            ShowMessage(note, MB_OK | MB_ICONWARNING);
        OpenWorkbook(*path);
    });
}
