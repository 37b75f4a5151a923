// The numbering commands of the drawing menu and the part-number check of the check menu.
#include "app/outputcmd/numbering_cmds.h"

#include "app/cmdlock_dispatch.h"
#include "app/mainfrm.h"
#include "app/outputcmd/output_context.h"
#include "app/vekview.h"
#include "app/viewcmd/view_cmd_vekview.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "output/numbering/custom_part_no.h"
#include "output/numbering/seg_no.h"

namespace {

// Binds the numbering commands and the model checks to routines that work on the current tower.
// Each handler looks the tower up when its command runs and does nothing without one. Segment
// numbers are set by two routes that end in the same routine: parts already selected are numbered
// at once, otherwise the rectangle fence is armed and its step numbers the fenced parts. The
// checks are wrapped as view-only commands, while the commands that edit mark the document
// themselves.
PickOperation SetSegNoRow()
{
    PickOperation op;
    op.code = kPickOperSetSegNo;
    op.arming.operType = -1;
    op.arming.clearSelection = true;
    op.arming.fence = true;
    op.arming.pickMode = DRAW_SHAPE_RECT;
    op.fenceStep = [](CVekView& view, const std::vector<int32_t>& ids) {
        CTower* tower = CTower::GetCurTower();
        if (!tower)
            return;
        std::vector<uint32_t> handles(ids.begin(), ids.end());
        if (SetSelPartsSegI(*tower, handles))
            view.SetDocModified();
    };
    op.afterFence = PICK_AFTER_CLEAR_SELECTION | PICK_AFTER_REPAINT;
    return op;
}

} // namespace

void RegisterNumberingCommands(CMainFrame& frame)
{
    CVekView* view = frame.GetVekView();
    if (!view)
        return;
    // The fence row is registered together with the command that arms it by its code, so the two
    // must keep the same constant.
    RegisterPickOperation(SetSegNoRow());
    // The view pointer is copied into every handler, so the view has to live as long as the
    // handlers can be called. The tower is passed by reference for the one call only and is never
    // kept.
    auto withTower = [view](auto command) {
        return CommandHandler([view, command] {
            if (CTower* tower = CTower::GetCurTower())
                RunShowingErrors([&] { command(*view, *tower); });
        });
    };
    // This one is handed only the settings, not the tower, and leaves the document unmarked; a
    // current tower is still required for it to run.
    frame.SetCommandHandler(32956, withTower([](CVekView&, CTower&) { OnPartNoRule(sys); }));
    frame.SetCommandHandler(32842, withTower([](CVekView& v, CTower& t) {
        if (OnClearPartNo(t))
            v.SetDocModified();
    }));
    frame.SetCommandHandler(40010, withTower([](CVekView& v, CTower& t) {
        if (OnCodePartNo(t, sys, MakeCheckContext(v)))
            v.SetDocModified();
    }));
    frame.SetCommandHandler(33007, withTower([](CVekView& v, CTower& t) {
        if (OnCustomPartNo(t))
            v.SetDocModified();
    }));
    frame.SetCommandHandler(40079, withTower([](CVekView& v, CTower& t) {
        // Parts selected before the command take the number at once (a selection made in any view,
        // or 全选 of the perspective view, reaches parts a fence in one view cannot); with nothing
        // selected the fence is armed.
        const std::vector<uint32_t> selected = CVekViewCmdHost(v).GetSelectedIds();
        if (selected.empty()) {
            v.ArmPickOperation(kPickOperSetSegNo);
            return;
        }
        if (SetSelPartsSegI(t, selected))
            v.SetDocModified();
        if (v.Entities())
            v.Entities()->ClearSelection();
        v.update();
    }));
    // Unlike the other editing commands here, this one takes no result from its routine and marks
    // the document on each run.
    frame.SetCommandHandler(32969, withTower([](CVekView& v, CTower& t) {
        OnClearPartSegI(t);
        v.SetDocModified();
    }));
    frame.SetCommandHandler(
        40009, CheckOnly(withTower([](CVekView& v, CTower& t) { OnSegICheck(t, MakeCheckContext(v)); })));
    frame.SetCommandHandler(
        32787, CheckOnly(withTower([](CVekView& v, CTower& t) { OnPartNoCheck(t, MakeCheckContext(v)); })));
    frame.SetCommandHandler(32970, CheckOnly(withTower([](CVekView&, CTower& t) { OnLocatePart(t); })));
}
