// The check menu's commands: bolts, plates, sizes, holes, layers, coincident nodes, lengths and the
// solid collision check, each on the current tower with the view's selection.
#include "app/outputcmd/check_cmds.h"

#include "app/mainfrm.h"
#include "app/outputcmd/output_context.h"
#include "app/vekview.h"
#include "dialogs/props/ls_design_dlgs.h"
#include "dialogs/tower/tower_dialogs.h"
#include "model/document/vekdoc.h"
#include "model/tower/tower.h"
#include "model/tower/undo_design.h"
#include "output/checks/model_checks.h"

namespace {

// A check that changes the model (the bolt-count repair, the node merge, the layer letters it
// upper-cases) is one undo step; when it changed anything the tower and the document count as
// modified, so that closing asks to save the repair.
template <class Check> void ChangingCheck(CVekView& view, CTower& tower, Check check)
{
    CDesignUndoStep step(tower, CVekDoc::kFileVersion);
    // What a check changed before a broken reference stopped it counts too.
    auto finish = [&] {
        step.Finish();
        if (step.Recorded()) {
            tower.SetModified();
            view.SetDocModified();
        }
    };
    try {
        check();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace

void RegisterCheckCommands(CMainFrame& frame)
{
    CVekView* view = frame.GetVekView();
    if (!view)
        return;
    auto withTower = [view](auto command) {
        return CommandHandler([view, command] {
            if (CTower* tower = CTower::GetCurTower())
                RunShowingErrors([&] { command(*view, *tower); });
        });
    };
    frame.SetCommandHandler(32844, CheckOnly(withTower([](CVekView& v, CTower& t) {
        OnJgLsCheck(t, MakeCheckContext(v), CLsValidCondDlg::Instance());
    })));
    frame.SetCommandHandler(32981,
        CheckOnly(withTower([](CVekView& v, CTower& t) { OnPlankLsEdgeCheck(t, MakeCheckContext(v)); })));
    frame.SetCommandHandler(32883, withTower([](CVekView& v, CTower& t) {
        ChangingCheck(v, t, [&] { OnLsNumCheck(t, MakeCheckContext(v)); });
    }));
    frame.SetCommandHandler(32917,
        CheckOnly(withTower([](CVekView& v, CTower& t) { OnOutputJgGuiGeList(t, MakeCheckContext(v)); })));
    frame.SetCommandHandler(32849, CheckOnly(withTower([](CVekView& v, CTower& t) {
        SetAllHolesShown(t, true);
        v.RefreshDisplay();
    })));
    frame.SetCommandHandler(32850, CheckOnly(withTower([](CVekView& v, CTower& t) {
        SetAllHolesShown(t, false);
        v.RefreshDisplay();
    })));
    frame.SetCommandHandler(32859, withTower([](CVekView& v, CTower& t) {
        ChangingCheck(v, t, [&] { OnLayerCheck(t, MakeCheckContext(v)); });
    }));
    frame.SetCommandHandler(32977, withTower([](CVekView& v, CTower& t) {
        ChangingCheck(v, t, [&] { OnMergeOverlapNodes(t, MakeCheckContext(v)); });
    }));
    frame.SetCommandHandler(32926,
        CheckOnly(withTower([](CVekView& v, CTower& t) { OnCheckJgLengthLimit(t, MakeCheckContext(v)); })));
    frame.SetCommandHandler(32976, CheckOnly(withTower([](CVekView& v, CTower& t) {
        OnSolidCollideCheck(t, MakeCheckContext(v), SolidCollideOptions());
    })));
}
