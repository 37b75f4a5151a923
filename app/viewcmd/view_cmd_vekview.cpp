// The view commands' host over the main view, its display server and the main frame.
#include "app/viewcmd/view_cmd_vekview.h"

#include "app/mainfrm.h"
#include "app/vekapp.h"
#include "app/vekview.h"
#include "app/vekview_viewsets.h"
#include "app/parteditor/part_editor_vekview.h"
#include "app/props/props_vekview.h"
#include "display/drawsolid.h"
#include "model/base/client_mode.h"
#include "model/tower/tower.h"

namespace {

// Carries the view commands' requests to the main view, its display server and the frame window
// around it. The host keeps no copy of their state: the server's interfaces and the frame are
// fetched anew in each call and tested, since they may be absent. Selection and part-editor import
// go through short-lived hosts made over the same view.
CMainFrame* FrameOf(CVekView& view) { return dynamic_cast<CMainFrame*>(view.window()); }

} // namespace

std::vector<uint32_t> CVekViewCmdHost::GetSelectedIds() { return CVekViewSetHost(m_view).GetSelectedIds(); }

void CVekViewCmdHost::SetEntitySelected(uint32_t id, int32_t state)
{
    CVekViewSetHost(m_view).SetEntitySelected(id, state);
}

void CVekViewCmdHost::SetAllSelected(int32_t state)
{
    if (IDrawEntities* entities = m_view.Entities())
        entities->SetAllSelected(state);
}

void CVekViewCmdHost::DelEntity(uint32_t id)
{
    if (IDrawEntities* entities = m_view.Entities())
        entities->DelEntity(static_cast<int32_t>(id));
}

void CVekViewCmdHost::RefreshDisplay() { m_view.RefreshDisplay(); }

bool CVekViewCmdHost::IsSolidDisplay() const { return m_view.m_bSolidDisplay != 0; }

void CVekViewCmdHost::Invalidate() { m_view.update(); }

void CVekViewCmdHost::ResetViewUcs()
{
    // Without a tower the view keeps the coordinate system it has.
    CTower* tower = CTower::GetCurTower();
    if (tower)
        m_view.SetViewUcs(&tower->DispNodeSet, &tower->DispPartSet, nullptr);
}

bool CVekViewCmdHost::HasPermission(uint32_t ownerMask) const
{
    // Owner masks matter only in client mode: standalone every part may be changed and removed.
    if (!IsClientMode())
        return true;
    CVekApp* app = CVekApp::Get();
    // In client mode the application decides; with no application object the change is allowed.
    return !app || app->HasPermission(ownerMask);
}

void CVekViewCmdHost::ShowPartProperty(CPart* part)
{
    ShowPartPropertyInView(m_view, part);
}

void CVekViewCmdHost::ArmPickOperation(int32_t code) { m_view.ArmPickOperation(code); }

void CVekViewCmdHost::EnterPartEditor()
{
    // The view is pushed only on the way in from normal display. Entering again while already
    // editing would otherwise push the editor's own view, so this has to come before the mode is
    // set.
    if (!m_view.m_bPartEditMode && m_view.Operate())
        m_view.Operate()->PushView();
    if (CMainFrame* frame = FrameOf(m_view))
        frame->EnterPartEditor();
    m_view.SetPartEditMode(1);
    if (m_view.Operate())
        m_view.Operate()->ZoomAll(0.95);
}

void CVekViewCmdHost::ExitPartEditor()
{
    if (CMainFrame* frame = FrameOf(m_view))
        frame->ExitPartEditor();
    m_view.SetPartEditMode(0);
}

void CVekViewCmdHost::PushEditHistory(uint32_t h)
{
    // Without a main frame the handle is not recorded.
    if (CMainFrame* frame = FrameOf(m_view))
        CMainFrame::PushPartHistory(frame->m_partHistoryBack, h);
}

void CVekViewCmdHost::ShowImportedEditPart()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    // The call below needs its leading :: because the plain name would find this member function
    // first.
    CVekViewEditorHost host(m_view);
    ::ShowImportedEditPart(host, *tower);
}
