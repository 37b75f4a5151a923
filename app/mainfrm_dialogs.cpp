// The main frame's commands that open the tower tables, the control centre and the two modeless
// intersection calculators.
#include "app/mainfrm.h"

#include "app/vekview.h"
#include "dialogs/forms/dialog_forms.h"
#include "dialogs/geom/ucs_dialogs.h"
#include "dialogs/tables/attach_part_dialogs.h"
#include "model/tower/tower.h"
#include "platform/document.h"
#include "platform/ui.h"

namespace {

// Runs a table that changes the tower record by record; what it changed marks the document too.
template <class Table> void RunTowerTable(CDocument* doc)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    const int32_t wasModified = tower->IsModified();
    tower->SetModified(0);
    Table dlg;
    dlg.m_pTower = tower;
    RunDialog(dlg);
    if (tower->IsModified() && doc)
        doc->SetModifiedFlag(true);
    tower->SetModified(wasModified || tower->IsModified() ? 1 : 0);
}

} // namespace

void CMainFrame::RegisterDialogCommands()
{
    SetCommandHandler(32972, { [this] { OnControlCentre(); } });
    SetCommandHandler(32819, { [this] { RunTowerTable<CAttachPartTblDlg>(m_doc); } });
    if (!m_bClient)
        SetCommandHandler(33030, { [this] { RunTowerTable<CWeldPartTableDlg>(m_doc); } });
    // A calculator's command makes its window when there is none; an open one stays as it is.
    SetCommandHandler(32877, { [this] {
        const FormEntry* form = FindBoundDialogForm(CLinePlaneIntersDlg::kDialogName);
        if (!m_linePlaneIntersWnd && form)
            m_linePlaneIntersWnd = ShowBoundWindow(*form, *m_pLinePlaneInters, this);
    } });
    SetCommandHandler(32902, { [this] {
        const FormEntry* form = FindBoundDialogForm(CLineLineIntersDlg::kDialogName);
        if (!m_lineLineIntersWnd && form)
            m_lineLineIntersWnd = ShowBoundWindow(*form, *m_pLineLineInters, this);
    } });
}

void CMainFrame::OnControlCentre()
{
    CVekView* view = GetVekView();
    IDrawSetup* setup = view ? view->Setup() : nullptr;
    if (!setup)
        return;
    COperCenterDlg dlg;
    f3dPoint centre;
    setup->GetRotateCentre(&centre);
    int32_t mode = 0;
    setup->GetZoomCentreMode(&mode);
    dlg.m_fX = centre.x;
    dlg.m_fY = centre.y;
    dlg.m_fZ = centre.z;
    dlg.m_iZoomCentre = mode;
    if (RunDialog(dlg) != IDOK)
        return;
    setup->SetRotateCentre(f3dPoint(dlg.m_fX, dlg.m_fY, dlg.m_fZ));
    setup->SetZoomCentreMode(dlg.m_iZoomCentre);
    update();
    view->update();
}
