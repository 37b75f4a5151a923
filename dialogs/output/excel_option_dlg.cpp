// The spreadsheet options dialog: its choices and the lists of layouts.
#include "dialogs/output/excel_option_dlg.h"

// Keeps one shared set of sheet and layout choices and exchanges it with check boxes and combos.
// The record is a function-local static, built on the first call and alive until exit, so edits
// read back into it are what the next opening shows.
CExcelOptionDlg& CExcelOptionDlg::Instance()
{
    static CExcelOptionDlg dlg;
    return dlg;
}

void CExcelOptionDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // Lists go in before the exchange, which selects entries by index.
    c.SetItems("m_iMatTableStyle", { "一般样式", "Brelmor铁塔厂" });
    c.SetItems("m_iLsTableStyle", { "一般样式", "Tassik铁塔厂" });
    c.SetItems("m_iWeldTableStyle", { "一般样式" });
    UpdateData(c, false);
}

void CExcelOptionDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, "m_bDataSheet", m_r.m_bDataSheet);
    DDX_Check(dx, "m_bRawMatTable", m_r.m_bRawMatTable);
    DDX_Check(dx, "m_bPartDetailTable", m_r.m_bPartDetailTable);
    DDX_CBIndex(dx, "m_iMatTableStyle", m_r.m_iMatTableStyle);
    DDX_Check(dx, "m_bLsTable", m_r.m_bLsTable);
    DDX_CBIndex(dx, "m_iLsTableStyle", m_r.m_iLsTableStyle);
    DDX_Check(dx, "m_bWeldTable", m_r.m_bWeldTable);
    DDX_CBIndex(dx, "m_iWeldTableStyle", m_r.m_iWeldTableStyle);
}
