// Undo, search, hide, select, property and part-editor commands of the main view.
#include "app/viewcmd/view_commands.h"

#include "app/checks/data_checks.h"
#include "model/tower/tower.h"
#include "model/tower/undo.h"

namespace {

// Asks for a handle with the search dialog; nullopt when cancelled or no number was typed.
std::optional<uint32_t> AskHandle(bool* showProperties = nullptr)
{
    CSearchPartDlgRecord dlg;
    if (RunDialog(dlg) != IDOK)
        return std::nullopt;
    if (showProperties)
        *showProperties = dlg.showProperties != 0;
    return dlg.GetHandle();
}

} // namespace

int32_t ViewEditUndo(IViewCmdHost& host)
{
    int32_t kind = UndoLastStep();
    if (kind < 0)
        return kind;
    if (kind == 3)
        host.ResetViewUcs();
    // A design taken back changes plates and bolts, which the display shows as solids. The solid
    // display shows the solids it made last: any step taken back (angles made, split or merged)
    // leaves them behind the model until the changed ones are made again.
    if (kind == UNDO_DESIGN || host.IsSolidDisplay())
        host.RefreshDisplay();
    host.Invalidate();
    return kind;
}

void ViewSearchPart(IViewCmdHost& host, CTower& tower)
{
    bool showProperties = false;
    std::optional<uint32_t> h = AskHandle(&showProperties);
    if (!h)
        return;
    CPart* part = tower.FromHandle(*h);
    if (!part) {
        ShowMessage("未发现你所指定句柄的构件");
        return;
    }
    if (showProperties)
        host.ShowPartProperty(part);
    host.SetEntitySelected(*h, 1);
}

void ViewHidePart(IViewCmdHost& host, CTower& tower)
{
    for (uint32_t id : host.GetSelectedIds()) {
        if (CPart* part = tower.FromHandle(id))
            part->reserved2 = 0; // the show flag: the display skips the part
        host.DelEntity(id);
    }
}

void ViewSelectAll(IViewCmdHost& host) { host.SetAllSelected(1); }

void ViewShowPartProperty(IViewCmdHost& host, CTower& tower)
{
    std::vector<uint32_t> ids = host.GetSelectedIds();
    if (ids.empty())
        return;
    if (CPart* part = tower.FromHandle(ids.front()))
        host.ShowPartProperty(part);
}

void ViewSendToPartEditor(IViewCmdHost& host, CTower& tower)
{
    std::vector<uint32_t> ids = host.GetSelectedIds();
    if (ids.empty())
        return;
    CPart* part = tower.FromHandle(ids.front());
    if (!part)
        return;
    tower.m_pEditPart = part;
    host.EnterPartEditor();
}

void ViewImportPart(IViewCmdHost& host, CTower& tower)
{
    std::optional<uint32_t> h = AskHandle();
    if (!h)
        return;
    CPart* part = tower.FromHandle(*h);
    if (!part) {
        ShowMessage("未发现你所指定句柄的构件");
        return;
    }
    if (tower.m_pEditPart && tower.m_pEditPart != part)
        host.PushEditHistory(tower.m_pEditPart->handle);
    tower.m_pEditPart = part;
    host.ShowImportedEditPart();
}

void ViewExitPartEditor(IViewCmdHost& host, CTower& tower)
{
    (void)tower;
    host.ExitPartEditor();
}
