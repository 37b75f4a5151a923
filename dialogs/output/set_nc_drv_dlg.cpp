// The NC settings dialog on its named controls.
#include "dialogs/output/set_nc_drv_dlg.h"

#include "platform/file_dialog.h"
#include "platform/paths.h"

void CSetNcDrvDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sJgNcDrvFile", m_r.m_sJgNcDrvFile);
    DDX_Text(dx, "m_sWorkDirectory", m_r.m_sWorkDirectory);
    DDX_Text(dx, "m_sPartNoPrefix", m_r.m_sPartNoPrefix);
    DDV_MaxBytes(dx, "m_sPartNoPrefix", m_r.m_sPartNoPrefix, 5);
}

void CSetNcDrvDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name != "btnBrowseDrvFile")
        return;
    CFileDialogRecord file(true, "角钢NC驱动(*.drv)|*.drv||", "*");
    if (std::optional<std::filesystem::path> path = ChooseFile(file)) {
        // The other fields keep what was typed in them.
        UpdateData(c, true);
        m_r.m_sJgNcDrvFile = FromPath(*path);
        UpdateData(c, false);
    }
}
