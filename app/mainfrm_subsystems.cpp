// The main frame's commands that open the settings sheet, the library tables, the data checks, the
// view commands on the selection, and the workspace's model tree.
#include "app/checks/data_checks.h"
#include "app/collab/collab_app.h"
#include "app/libedit/libtable_dlg.h"
#include "app/mainfrm.h"
#include "app/vekapp.h"
#include "app/designcmd/design_cmd_vekview.h"
#include "app/modelcmd/model_cmd_vekview.h"
#include "app/nccmd/nc_cmd_vekview.h"
#include "app/parteditor/part_editor_vekview.h"
#include "app/props/props_picks.h"
#include "app/settings/dialog_forms.h"
#include "app/settings/sysset_vekview.h"
#include "app/qt_ui.h"
#include "app/tree/tower_tree_vekview.h"
#include "app/vekview.h"
#include "app/viewcmd/view_cmd_picks.h"
#include "app/viewcmd/view_cmd_vekview.h"
#include "app/viewcmd/view_commands.h"
#include "model/tower/tower.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <filesystem>

void CMainFrame::RegisterSubsystemCommands()
{
    RegisterSettingsDialogForms([](const CString& name, DialogFormFn form) { RegisterDialogForm(name, form); });
    RegisterLibTableDialogForms();
    RegisterAboutDialogForm();

    RegisterCollabCommands(*this, m_app);

    CVekView* view = GetVekView();
    auto tower = [] { return CTower::GetCurTower(); };
    auto select = [view](uint32_t handle) {
        if (view && view->Entities())
            view->Entities()->SetEntitySelected(handle, 1);
    };

    // The library tables; the dialogs' results change nothing here.
    const std::pair<uint32_t, LibTableKind> tables[] = {
        { 33002, LibTableKind::LsSpace },
        { 32911, LibTableKind::JgZhunJu },
        { 32933, LibTableKind::JgGuiGe },
        { 32934, LibTableKind::LsGuiGe },
    };
    for (const auto& table : tables)
        SetCommandHandler(table.first, { [kind = table.second] { RunLibTableEditor(kind); } });

    // The data checks. Their reports go under the configuration root: the program folder (the
    // current folder) may not be writable.
    auto reports = [] { return GetConfigFilePath("reports") ; };
    SetCommandHandler(33008, { [tower, select, reports] {
        if (CTower* t = tower()) {
            std::error_code ec;
            std::filesystem::create_directories(reports(), ec);
            DataValidCheck(*t, select, reports());
        }
    } });
    SetCommandHandler(33021, { [tower, reports] {
        if (CTower* t = tower()) {
            std::error_code ec;
            std::filesystem::create_directories(reports(), ec);
            RedundantDataCheck(*t, reports());
        }
    } });
    SetCommandHandler(33005, { [tower, select] {
        if (CTower* t = tower())
            OnBoltReferenceQuery(*t, select);
    } });
    // Redesign of all: no lock, message, modified mark or display rebuild.
    SetCommandHandler(33009, { [tower] {
        if (CTower* t = tower())
            RedesignAllBoltsAndPlates(*t);
    } });

    if (!view)
        return;
    SetCommandHandler(32783, { [view] { RunSysSettingCommand(*view); } });

    // View commands on the selection and the tower, through the view's own host.
    auto withHost = [view, tower](auto command) {
        return [view, tower, command] {
            CVekViewCmdHost host(*view);
            if (CTower* t = tower())
                command(host, *t);
        };
    };
    SetCommandHandler(57643, { [view] {
        CVekViewCmdHost host(*view);
        ViewEditUndo(host);
    } });
    SetCommandHandler(57642, { [view] {
        CVekViewCmdHost host(*view);
        ViewSelectAll(host);
    } });
    SetCommandHandler(32868, { withHost([](IViewCmdHost& h, CTower& t) { ViewSearchPart(h, t); }) });
    SetCommandHandler(32957, { withHost([](IViewCmdHost& h, CTower& t) { ViewHidePart(h, t); }) });
    SetCommandHandler(32816, { withHost([](IViewCmdHost& h, CTower& t) { ViewShowPartProperty(h, t); }) });
    SetCommandHandler(32864, { withHost([](IViewCmdHost& h, CTower& t) { ViewDeleteSpecifiedPart(h, t); }) });
    SetCommandHandler(32888, { withHost([](IViewCmdHost& h, CTower& t) { ViewModifyLayerName(h, t); }) });
    SetCommandHandler(32833, { [tower, view] {
        if (CTower* t = tower()) {
            ViewClearFootNails(*t);
            view->RefreshDisplay();
        }
    } });
    SetCommandHandler(32856, { withHost([](IViewCmdHost& h, CTower& t) { ViewCorrectLs(h, t); }) });
    SetCommandHandler(32896, { withHost([](IViewCmdHost& h, CTower& t) { ViewCorrectJgLs(h, t); }) });
    SetCommandHandler(32839, { withHost([](IViewCmdHost& h, CTower& t) { ViewImportPartToView(h, t); }) });
    SetCommandHandler(32841, { withHost([](IViewCmdHost& h, CTower& t) { ViewRemovePartFromView(h, t); }) });
    SetCommandHandler(32815, { withHost([](IViewCmdHost& h, CTower& t) { ViewSendToPartEditor(h, t); }) });
    SetCommandHandler(32820, { withHost([](IViewCmdHost& h, CTower& t) { ViewImportPart(h, t); }) });
    SetCommandHandler(33003, { withHost([](IViewCmdHost& h, CTower& t) { ViewExitPartEditor(h, t); }) });
    SetCommandHandler(32906, { [view] { ViewLocateAcad(view->m_sAcadPath); } });
    SetCommandHandler(32773, { [view] { ViewAcadDraw(view->m_sAcadPath, AcadDrawReadWait()); } });
    SetCommandHandler(32866, { [view] { ViewDeletePart(*view); } });

    // The view's own pick operations and the commands that arm them.
    RegisterViewCommandPickOperations();
    RegisterPropPickOperations();
    SetCommandHandler(32887, { [view] { view->ArmPickOperation(kPickOperMainJgQuad); } });
    SetCommandHandler(32999, { [view] { view->ArmPickOperation(kPickOperViewJgKeyPoint); } });
    SetCommandHandler(32997, { [view] { view->ArmPickOperation(kPickOperCalJgAxisInters); } });
    SetCommandHandler(32938, { [view] { ArmPartPropPick(*view); } });
    SetCommandHandler(32781, { [view] { ArmLinkPropPick(*view); } });
    // The modelling commands of the input menu.
    InstallModelCommands(*this, *view);
    // The connection design commands.
    InstallDesignCommands(*this, *view);
    // The part editor's menus, picks and handle bar.
    InstallPartEditorCommands(*this, *view);
    // The NC menu.
    InstallNcCommands(*this, *view);

    // Enabled states: the commands on the selection need one, undo a recorded step. A command
    // whose run handler comes from elsewhere keeps it.
    auto needSelection = [view](CCmdUI& ui) {
        CVekViewCmdHost host(*view);
        ui.enabled = ViewHasSelection(host);
    };
    for (uint32_t id : { 32888u, 32957u, 32841u, 32861u })
        m_handlers[id].update = needSelection;
    m_handlers[57643].update = [](CCmdUI& ui) { ui.enabled = ViewCanUndo(); };
}

void CMainFrame::InstallTowerTree()
{
    // The workspace's model tree follows the document.
    CVekView* view = GetVekView();
    CTower* tower = CTower::GetCurTower();
    if (view && tower && m_workspaceTabs)
        SetTowerTreeView(new CVekTowerTreeView(*view, *tower));
}
