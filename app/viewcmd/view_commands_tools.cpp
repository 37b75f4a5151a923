// Locating the CAD program, the supplementary parts table, the key point of an angle and the enabled
// states of the commands that need a selection or an undo step.
#include "app/viewcmd/view_cmd_dialogs.h"
#include "app/viewcmd/view_commands.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/tower/undo.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <filesystem>
#include <string>

namespace {

const CString kAcadSection = "ACAD";
const CString kAcadPathEntry = "ACAD_PATH";

} // namespace

bool ViewLocateAcad(CString& acadPath)
{
    acadPath = GetProfileString(kAcadSection, kAcadPathEntry, CString());
    CLocateAcadFileDlg dlg(acadPath);
    if (RunDialog(dlg) != IDOK || dlg.m_sFileName.IsEmpty())
        return false;
    // F8 starts what is stored here: a folder, a document or a file nobody may run would only
    // fail there, far from the choice.
    const std::filesystem::path chosen = ToPath(dlg.m_sFileName);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(chosen, ec);
    using std::filesystem::perms;
    if (ec || !std::filesystem::is_regular_file(status)
        || (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) == perms::none) {
        ShowMessage(FormatText("%s 不是可执行的程序,Acad路径未改变。\n请选择CAD程序,如vek旁的cadhost", dlg.m_sFileName.GetString()));
        acadPath = GetProfileString(kAcadSection, kAcadPathEntry, CString());
        return false;
    }
    acadPath = dlg.m_sFileName;
    // The drawing command reads the path from the profile: a path that did not reach it must
    // not pass for stored.
    std::string error;
    if (!WriteProfileString(kAcadSection, kAcadPathEntry, acadPath, &error))
        ShowMessage(CString("Acad路径未能保存: ") + CString(error));
    return true;
}

int ViewSupplementPartTable(CTower& tower)
{
    CAttachPartTblDlg dlg;
    dlg.m_pTower = &tower;
    return RunDialog(dlg);
}

int ViewJgKeyPoint(CJgPart* jg, CNode* node)
{
    if (!jg || !node)
        return IDCANCEL;
    CKeyPointDlg dlg;
    dlg.m_pJg = jg;
    dlg.m_pNode = node;
    dlg.CalKeyPoint(); // what the dialog shows when it opens
    return RunDialog(dlg);
}

bool ViewHasSelection(IViewCmdHost& host)
{
    return !host.GetSelectedIds().empty();
}

bool ViewCanUndo()
{
    return UndoBuffers().kinds.GetCount() > 0;
}
