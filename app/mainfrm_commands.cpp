// CMainFrame command routing: the handler table, the frame's own commands (display operations,
// display switches, part-editor switch, sibling programs) and the commands passed on to the view
// and the document.
#include "app/mainfrm.h"

#include "app/mainfrm_menu_table.h"
#include "app/qt_ui_text.h"
#include "app/statusbar.h"
#include "app/vekapp.h"
#include "app/vekview.h"
#include "app/vekview_hooks.h"
#include "app/importcmd/import_cmd_vekview.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "model/tower/undo_design.h"
#include "model/document/vekdoc.h"
#include "platform/document.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui.h"

#include <QDockWidget>

#include <filesystem>
#include <optional>

namespace {

constexpr uint32_t kUndoCommand = 57643; // 撤消

} // namespace

void CMainFrame::PushPartHistory(std::deque<uint32_t>& history, uint32_t handle)
{
    history.push_back(handle);
    while (history.size() > kPartHistorySize)
        history.pop_front();
}

void CMainFrame::SetCommandHandler(uint32_t id, CommandHandler handler) { m_handlers[id] = std::move(handler); }

bool CMainFrame::HasCommandHandler(uint32_t id) const
{
    auto it = m_handlers.find(id);
    return it != m_handlers.end() && it->second.run;
}

CCmdUI CMainFrame::QueryCommandUI(uint32_t id) const
{
    CCmdUI ui;
    ui.id = id;
    auto it = m_handlers.find(id);
    if (it == m_handlers.end() || !it->second.run) {
        // A command whose subsystem is not part of this build stays visible and greyed.
        ui.enabled = false;
        return ui;
    }
    if (it->second.update)
        it->second.update(ui);
    return ui;
}

bool CMainFrame::OnCommand(uint32_t id)
{
    if (!QueryCommandUI(id).enabled)
        return false;
    // Copied: a handler may replace the table (the part-editor switch rebuilds menus).
    std::function<void()> run = m_handlers[id].run;
    const bool viewOnly = m_handlers[id].kind == CommandHandler::ViewOnly;
    {
        // What a command changes in the model is one undo step; undo itself takes one back.
        std::optional<CCommandUndoStep> step;
        if (id != kUndoCommand && !viewOnly)
            step.emplace(CTower::GetCurTower(), CVekDoc::kFileVersion);
        CVekView* view = GetVekView();
        const uint64_t refreshes = view ? view->RefreshCount() : 0;
        // Nothing a command throws may reach the event loop.
        RunShowingErrors(run);
        // Whatever a command changed in the parts is a change of the model, whether or not the
        // command itself said so (a check that repairs what it finds among them); the solid display
        // shows it at once.
        if (step) {
            step->Finish();
            if (step->Recorded() && m_doc)
                m_doc->SetModifiedFlag(true);
            if (step->StepTaken() && view)
                view->ShowChangedSolids(refreshes);
        }
    }
    UpdateCommandUI();
    AfterUserAction();
    return true;
}

void CMainFrame::RegisterFrameCommands()
{
    auto operate = [this] { return GetVekView() ? GetVekView()->Operate() : nullptr; };
    auto setup = [this] { return GetVekView() ? GetVekView()->Setup() : nullptr; };
    auto repaint = [this] {
        if (m_view)
            m_view->update();
    };

    SetCommandHandler(32771, {[operate] {
        if (IDrawOperate* op = operate())
            op->ZoomAll(0.95);
    }});
    // Zoom window, pan, zoom and rotate: the server's operation types 1, 0, 2 and 3, checked while on.
    const std::pair<uint32_t, int32_t> operTypes[] = {{32777, 1}, {32778, 0}, {32779, 2}, {32780, 3}};
    for (const auto& operType : operTypes) {
        const int32_t type = operType.second;
        SetCommandHandler(operType.first, {[setup, type] {
                                   if (IDrawSetup* s = setup())
                                       s->SetOperType(type);
                               },
                                  [setup, type](CCmdUI& ui) {
                                      IDrawSetup* s = setup();
                                      ui.enabled = s != nullptr;
                                      ui.check = s && s->GetOperType() == type ? 1 : 0;
                                  }});
    }
    SetCommandHandler(32958, {[operate] {
        if (IDrawOperate* op = operate())
            op->ResetView();
    }});
    SetCommandHandler(32990, {[this] { OnNodeCentre(); }});
    SetCommandHandler(32975, {[this, setup, repaint] {
                                  m_app.m_bShowAxes = !m_app.m_bShowAxes;
                                  if (IDrawSetup* s = setup())
                                      s->SetShowAxes(m_app.m_bShowAxes);
                                  repaint();
                              },
                                 [this](CCmdUI& ui) { ui.check = m_app.m_bShowAxes ? 1 : 0; }});
    SetCommandHandler(32988, {[this, setup, repaint] {
                                  m_app.m_bShowLineEnds = !m_app.m_bShowLineEnds;
                                  if (IDrawSetup* s = setup())
                                      s->SetShowLineEnds(m_app.m_bShowLineEnds);
                                  repaint();
                              },
                                 [this](CCmdUI& ui) { ui.check = m_app.m_bShowLineEnds ? 1 : 0; }});
    SetCommandHandler(32995, {[this] {
                                  m_app.m_bShowAllParts = !m_app.m_bShowAllParts;
                                  SetShowAllParts(m_app.m_bShowAllParts != 0);
                                  if (CVekView* view = GetVekView())
                                      view->RefreshDisplay();
                              },
                                 [this](CCmdUI& ui) { ui.check = m_app.m_bShowAllParts ? 1 : 0; }});
    SetCommandHandler(32962, {[this] { ToggleWorkspace(); },
                                 [this](CCmdUI& ui) { ui.check = m_app.m_bWorkspaceShown ? 1 : 0; }});
    SetCommandHandler(32982, {[setup] {
        if (IDrawSetup* s = setup()) {
            s->SetOperType(DRAW_OPER_BITMAP_WINDOW);
            ShowPrompt("请在视图中拖出要输出为BMP图片的矩形区域!");
        }
    }});
    SetCommandHandler(32916, {[this] { StartSiblingProgram("Quorvel.exe"); }});
    SetCommandHandler(32915, {[this] { StartSiblingProgram("Brisel.exe"); }});
    SetCommandHandler(33004, {[this] { StartSiblingProgram("Ostrin.exe"); }});
    if (!m_bClient)
        SetCommandHandler(33026, {[this] { StartSiblingProgram("Snipora.exe"); }});

    // Part editor on and off.
    SetCommandHandler(32983, {[this] {
        CVekView* view = GetVekView();
        if (view && !view->m_bPartEditMode && view->Operate())
            view->Operate()->PushView();
        EnterPartEditor();
        if (view)
            view->SetPartEditMode(1);
    }});
    SetCommandHandler(32806, {[this] {
        if (CVekView* view = GetVekView())
            view->SetPartEditMode(0);
        ExitPartEditor();
    }});

    SetCommandHandler(ID_APP_ABOUT, {[this] { m_app.OnAppAbout(); }});
    // The user's guide of the program folder, in the desktop's browser.
    for (uint32_t id : { ID_HELP_FINDER, ID_HELP, ID_CONTEXT_HELP, ID_DEFAULT_HELP })
        SetCommandHandler(id, {[this] { OpenUserGuide(); }});
    SetCommandHandler(ID_APP_EXIT, {[this] { close(); }});
}

void CMainFrame::RegisterViewCommands()
{
    CVekView* view = GetVekView();
    if (!view)
        return;
    // Commands that arm a pick operation of the view's dispatcher table.
    const std::pair<uint32_t, int32_t> armed[] = {{32950, 34}, {32938, 5}, {32781, 39}, {32887, 21}};
    for (const auto& arm : armed)
        SetCommandHandler(arm.first, {[view, code = arm.second] { view->ArmPickOperation(code); }});
    SetCommandHandler(32955, {[view] { view->ResetPickMode(); }});
    SetCommandHandler(32980, {[view] { view->RefreshWholeDisplay(); }});
    SetCommandHandler(32800, {[view] { view->OnSolidView(); },
                                 [view](CCmdUI& ui) { ui.check = view->m_bSolidDisplay ? 1 : 0; },
                                 CommandHandler::ViewOnly});
}

void CMainFrame::RegisterDocumentCommands()
{
    if (!m_doc)
        return;
    if (!m_bClient) {
        SetCommandHandler(ID_FILE_OPEN, {[this] { OnFileOpen(); }});
        SetCommandHandler(ID_FILE_SAVE_AS, {[this] {
            if (m_doc->DoSave({}, true))
                UpdateFrameTitle();
        }});
    } else {
        // The client's model lives on the server: a file is a copy of it, which leaves the
        // document the server's, its changes still marked as not stored there.
        SetCommandHandler(ID_FILE_SAVE_AS, {[this] {
            const bool modified = m_doc->IsModified();
            if (m_doc->DoSave({}, false))
                m_doc->SetModifiedFlag(modified);
        }});
    }
    auto* vekDoc = dynamic_cast<CVekDoc*>(m_doc);
    if (!vekDoc) {
        // A plain document: the framework's new and save.
        if (!m_bClient)
            SetCommandHandler(ID_FILE_NEW, {[this] { m_app.NewDocument(); }});
        SetCommandHandler(ID_FILE_SAVE, {[this] {
            if (m_doc->DoFileSave())
                UpdateFrameTitle();
        }});
        return;
    }
    auto after = [this] { UpdateFrameTitle(); };
    if (!m_bClient) {
        SetCommandHandler(ID_FILE_NEW, {[vekDoc, after] {
            vekDoc->OnFileNew();
            after();
        }});
        InstallImportCommands(*vekDoc);
        SetCommandHandler(32948, {[vekDoc, after] {
            vekDoc->OnImportPemraData();
            after();
        }});
        SetCommandHandler(32965, {[vekDoc, after] {
            vekDoc->OnImportRoxaData();
            after();
        }});
        // The XML bolt table has no defined form: the entry says so instead of doing nothing.
        SetCommandHandler(33029, {[] { ShowMessage("XML螺栓表数据没有规定的格式,不能输出!", MB_OK | MB_ICONINFORMATION); }});
    }
    SetCommandHandler(ID_FILE_SAVE, {[vekDoc, after] {
        vekDoc->OnFileSave();
        after();
    }});
    SetCommandHandler(32797, {[vekDoc] { vekDoc->OnTowerProperty(); }});
}

void CMainFrame::ToggleWorkspace()
{
    m_app.m_bWorkspaceShown = !m_app.m_bWorkspaceShown;
    m_workspaceBar->setVisible(m_app.m_bWorkspaceShown != 0);
}

void CMainFrame::OnNodeCentre()
{
    CVekView* view = GetVekView();
    if (!view || !view->Pick() || !view->Setup())
        return;
    fAtom* point = nullptr;
    if (!view->Pick()->PickPoint(&point, 1) || !point)
        return;
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    // The lookup by handle leaves the node list's cursor where it was.
    CNode* found = tower->Node.FromHandle(static_cast<uint32_t>(point->id));
    if (!found)
        return;
    view->Setup()->SetRotateCentre(found->pos);
    update();
    view->update();
}

void CMainFrame::StartSiblingProgram(const char* name)
{
    // The tool programs stand in the program folder; on this platform they may carry no ".exe".
    // One that is missing or cannot be started is reported, so the menu entry never does nothing.
    std::filesystem::path folder = ToPath(m_app.ProgramFolder());
    std::filesystem::path path = folder / name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        path = folder / std::filesystem::path(name).stem();
    if (!std::filesystem::exists(path, ec) || !StartProgram({path.string()}))
        ShowMessage(CString("未找到工具程序") + name + ",不能启动!", MB_OK | MB_ICONWARNING);
}

void CMainFrame::OpenUserGuide()
{
    const std::filesystem::path guide = ToPath(m_app.ProgramFolder()) / "help" / "index.html";
    std::error_code ec;
    if (!std::filesystem::exists(guide, ec)) {
        ShowMessage("没有安装帮助文件。", MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string error;
    if (!OpenInBrowser(guide, &error))
        ShowMessage(CString("无法打开帮助文件 " + guide.string() + ": " + error), MB_OK | MB_ICONWARNING);
}

void CMainFrame::OnFileOpen()
{
    CFileDialogRecord record(true, "Vek 文件 (*.vek)|*.vek|所有文件 (*.*)|*.*||", "vek");
    record.m_initialFolder = GetWorkingFolder();
    if (std::optional<std::filesystem::path> path = ChooseFile(record))
        m_app.OpenDocumentFile(FromPath(*path));
}

void CMainFrame::OnOpenRecentFile(int index)
{
    CRecentFileList& files = m_app.RecentFiles();
    if (index < 0 || index >= files.GetSize())
        return;
    CString path = files[index];
    std::error_code ec;
    if (!std::filesystem::exists(ToPath(path), ec)) {
        // As the framework: a recent file that is gone is reported and leaves the list.
        ShowMessage("无法打开文件 " + path + "。", MB_OK | MB_ICONWARNING);
        files.Remove(index);
        files.WriteList();
        RefreshRecentFileMenu();
        return;
    }
    m_app.OpenDocumentFile(path);
}
