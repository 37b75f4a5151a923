// The main view, its display server, document and frame as the host of the property operations.
#include "app/props/props_vekview.h"

#include "app/mainfrm.h"
#include "app/vekview.h"
#include "app/vekview_viewsets.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"

// Carries the requests of the property operations over to the view. Selection and view type go
// through a CVekViewSetHost built for the single call, the rest to the view, its display server or
// the main frame. The two functions at the end put such a host on the stack and do nothing without
// a current tower.
void CVekViewPropHost::SetEntitySelected(uint32_t id, int32_t state)
{
    CVekViewSetHost(m_view).SetEntitySelected(id, state);
}

void CVekViewPropHost::SetDocModified() { m_view.SetDocModified(); }

void CVekViewPropHost::Invalidate() { m_view.update(); }

int32_t CVekViewPropHost::GetViewType() const { return CVekViewSetHost(m_view).GetViewType(); }

void CVekViewPropHost::SendToPartEditor(CPart* part)
{
    if (CTower* tower = CTower::GetCurTower())
        tower->m_pEditPart = part;
    // The test reads the mode that SetPartEditMode(1) sets below, so the push has to come first.
    // With the mode already on, nothing more is pushed.
    if (!m_view.m_bPartEditMode && m_view.Operate())
        m_view.Operate()->PushView();
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(m_view.window()))
        frame->EnterPartEditor();
    m_view.SetPartEditMode(1);
    if (part && part->partType == PART_TYPE_PLATE && m_view.Operate())
        m_view.Operate()->ZoomAll(0.95);
}

void CVekViewPropHost::RefreshDisplay() { m_view.RefreshDisplay(); }

void ShowPartPropertyInView(CVekView& view, CPart* part)
{
    CVekViewPropHost host(view);
    if (CTower* tower = CTower::GetCurTower())
        ShowPartProperty(host, *tower, part);
}

void ShowNodeLinkPropertyInView(CVekView& view, CPart* picked)
{
    CVekViewPropHost host(view);
    if (CTower* tower = CTower::GetCurTower())
        ShowNodeLinkProperty(host, *tower, sys, picked);
}
