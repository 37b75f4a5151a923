// The NC menu's handlers: the settings dialog and the two NC data commands over the view's
// selection and the document's title.
#include "app/nccmd/nc_cmd_vekview.h"

#include "app/mainfrm.h"
#include "app/vekview.h"
#include "app/vekview_hooks.h"
#include "app/viewcmd/view_cmd_vekview.h"
#include "dialogs/output/set_nc_drv_dlg.h"
#include "model/tower/tower.h"
#include "output/nc/nc_commands.h"
#include "platform/document.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace {

// The number prefix lasts for the run and is never stored.
CString& NumberPrefix()
{
    static CString prefix;
    return prefix;
}

CNcSettings CurrentSettings()
{
    const CViewProfileSettings& s = ViewProfileSettings();
    return { s.jgNcDrvFile, s.workDirectory, NumberPrefix() };
}

CString DocTitle(CVekView& view)
{
    CDocument* doc = view.GetDocument();
    return doc ? doc->GetTitle() : CString();
}

void OnSetNcDriver()
{
    CViewProfileSettings& s = ViewProfileSettings();
    CSetNcDrvDlg dlg;
    dlg.m_sJgNcDrvFile = s.jgNcDrvFile;
    dlg.m_sWorkDirectory = s.workDirectory;
    dlg.m_sPartNoPrefix = NumberPrefix();
    if (RunDialog(dlg) != IDOK)
        return;
    s.jgNcDrvFile = dlg.m_sJgNcDrvFile;
    s.workDirectory = dlg.m_sWorkDirectory;
    NumberPrefix() = dlg.m_sPartNoPrefix;
    WriteProfileString("Settings", "JgNcDrvFile", s.jgNcDrvFile);
    WriteProfileString("Settings", "WorkDirectory", s.workDirectory);
}

} // namespace

void InstallNcCommands(CMainFrame& frame, CVekView& view)
{
    // The number prefix starts empty with every run of the program.
    NumberPrefix().Empty();
    frame.SetCommandHandler(32845, { [] { RunShowingErrors(OnSetNcDriver); } });
    frame.SetCommandHandler(32846, { [&view] {
        RunShowingErrors([&view] {
            if (CTower* tower = CTower::GetCurTower())
                GenJgNcData(*tower, CVekViewCmdHost(view).GetSelectedIds(), DocTitle(view), CurrentSettings());
        });
    } });
    frame.SetCommandHandler(32875, { [&view] {
        RunShowingErrors([&view] {
            if (CTower* tower = CTower::GetCurTower())
                GenPlankNcData(*tower, CVekViewCmdHost(view).GetSelectedIds(), DocTitle(view), CurrentSettings());
        });
    } });
}
