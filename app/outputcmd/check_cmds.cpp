// The check menu's commands: bolts, plates, sizes, holes, layers, coincident nodes, lengths and the
// solid collision check, each on the current tower with the view's selection.
#include "app/outputcmd/check_cmds.h"

#include "app/mainfrm.h"
#include "app/outputcmd/output_context.h"
#include "app/vekview.h"
#include "dialogs/props/ls_design_dlgs.h"
#include "dialogs/tower/tower_dialogs.h"
#include "model/tower/tower.h"
#include "output/checks/model_checks.h"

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
    frame.SetCommandHandler(32844, withTower([](CVekView& v, CTower& t) {
        OnJgLsCheck(t, MakeCheckContext(v), CLsValidCondDlg::Instance());
    }));
    frame.SetCommandHandler(32981, withTower([](CVekView& v, CTower& t) { OnPlankLsEdgeCheck(t, MakeCheckContext(v)); }));
    frame.SetCommandHandler(32883, withTower([](CVekView& v, CTower& t) { OnLsNumCheck(t, MakeCheckContext(v)); }));
    frame.SetCommandHandler(32917, withTower([](CVekView& v, CTower& t) { OnOutputJgGuiGeList(t, MakeCheckContext(v)); }));
    frame.SetCommandHandler(32849, withTower([](CVekView& v, CTower& t) {
        SetAllHolesShown(t, true);
        v.RefreshDisplay();
    }));
    frame.SetCommandHandler(32850, withTower([](CVekView& v, CTower& t) {
        SetAllHolesShown(t, false);
        v.RefreshDisplay();
    }));
    frame.SetCommandHandler(32859, withTower([](CVekView& v, CTower& t) { OnLayerCheck(t, MakeCheckContext(v)); }));
    frame.SetCommandHandler(32977, withTower([](CVekView& v, CTower& t) {
        int merged = 0;
        OnMergeOverlapNodes(t, MakeCheckContext(v), &merged);
        if (merged > 0)
            v.SetDocModified();
    }));
    frame.SetCommandHandler(32926, withTower([](CVekView& v, CTower& t) { OnCheckJgLengthLimit(t, MakeCheckContext(v)); }));
    frame.SetCommandHandler(32976, withTower([](CVekView& v, CTower& t) {
        // The options keep their boxes from one use to the next.
        static CSolidCollideDlg options;
        OnSolidCollideCheck(t, MakeCheckContext(v), options);
    }));
}
