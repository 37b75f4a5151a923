// The view's pick rows 21, 53, 60 and 61 and the Del command.
#include "app/viewcmd/view_cmd_picks.h"

#include "app/cmdlock_dispatch.h"
#include "app/vekview.h"
#include "app/viewcmd/main_jg_quad.h"
#include "app/viewcmd/view_cmd_vekview.h"
#include "app/viewcmd/view_commands.h"
#include "dialogs/tools/angle_tool_dlgs.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <vector>

namespace {

// Builds four pick-operation records and hands them to the dispatcher, which calls back into them
// as the user picks. A record joins the arming (prompt, filter, fence) with the step to run and
// the clean-up flags for afterwards. The callbacks capture nothing: they fetch the current tower
// when they run and read the picks from the view, or take the fence's ids as an argument. The work
// itself is done by DefineMainJgQuad, CorrectJgLs, ViewJgKeyPoint and the intersection dialog.
constexpr int kVkDelete = 46;
constexpr int32_t kFilterPoints = 1;
constexpr int32_t kFilterLines = 2;

const char* const kKeyPointPrompt = "请依次选择待查看关键点所在的角钢及对应节点";
const char* const kAxisIntersPrompt = "请首先选择两根待计算心线交点的角钢，先选的为基准角钢!";

// The angle (or combined angle) behind a pick, found again by handle.
CJgPart* PickedJg(CTower& tower, const CPart* part)
{
    if (!part)
        return nullptr;
    // Plain angles are tried first, then combined ones; a part found in neither set gives null.
    if (CJgPart* jg = tower.Jg.FromHandle(part->handle))
        return jg;
    return tower.GroupJg.FromHandle(part->handle);
}

PickOperation MainJgQuadRow()
{
    PickOperation op;
    op.code = kPickOperMainJgQuad;
    op.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    op.arming.fence = true;
    op.arming.pickMode = DRAW_SHAPE_LINE;
    op.fenceStep = [](CVekView&, const std::vector<int32_t>& ids) {
        CTower* tower = CTower::GetCurTower();
        if (!tower)
            return;
        // The fence delivers signed ids while the tower looks parts up by unsigned handles, hence
        // the converted copy. The step's result is not needed here, since a wrong number of main
        // angles is already reported inside it.
        std::vector<uint32_t> handles(ids.begin(), ids.end());
        DefineMainJgQuad(*tower, handles.data(), static_cast<int>(handles.size()));
    };
    // Whatever the quadrilateral step made of the fence (even when it threw).
    op.afterFence = PICK_AFTER_CLEAR_SELECTION | PICK_AFTER_MARK_MODIFIED;
    return op;
}

PickOperation CorrectJgLsRow()
{
    PickOperation op;
    op.code = kPickOperCorrectJgLs;
    op.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    op.arming.filter = kFilterLines;
    op.arming.prompt = "请选择要修正螺栓位置的角钢!";
    op.picks = 1;
    op.step = [](CVekView& view) {
        CTower* tower = CTower::GetCurTower();
        if (!tower || view.m_arrPickPart.empty())
            return 0;
        CVekViewCmdHost host(view);
        return CorrectJgLs(host, *tower, view.m_arrPickPart.front());
    };
    // Of the four rows only this one sets result messages; a 0 from the step in the others comes
    // without a text of its own.
    op.successMessage = "螺栓修正顺利完成!";
    op.failureMessage = "指定角钢螺栓位置修正失败!";
    op.after = PICK_AFTER_DESELECT | PICK_AFTER_CLEAR;
    return op;
}

PickOperation ViewJgKeyPointRow()
{
    PickOperation op;
    op.code = kPickOperViewJgKeyPoint;
    op.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    op.arming.filter = kFilterLines;
    op.arming.prompt = kKeyPointPrompt;
    op.picks = 2;
    op.progress = [](CVekView& view, int32_t n) {
        // With n = 1 the prompt and the filter change over to the node and the operation waits;
        // with n = 2 the step runs.
        if (n >= 2)
            return PickProgress::run;
        // The angle is picked: now its node.
        ShowPrompt("请选择关键点所对应的节点");
        if (IDrawPick* pick = view.Pick())
            pick->SetPickFilter(kFilterPoints);
        return PickProgress::wait;
    };
    op.step = [](CVekView& view) {
        CTower* tower = CTower::GetCurTower();
        if (!tower || view.m_arrPickPart.size() < 2)
            return 0;
        // The picks are read by position: the angle first, the node second.
        CJgPart* jg = PickedJg(*tower, view.m_arrPickPart[0]);
        CNode* node = tower->Node.FromHandle(view.m_arrPickPart[1]->handle);
        // Picks of other kinds show nothing; the operation goes on with the next angle.
        if (!jg || !node)
            return 0;
        ViewJgKeyPoint(jg, node);
        return 1;
    };
    op.after = PICK_AFTER_CLEAR_SELECTION | PICK_AFTER_CLEAR;
    // The progress callback left the filter on points. Arming again with the line filter and the
    // first prompt lets the next round start with an angle.
    PickArming next;
    next.operType = -1;
    next.filter = kFilterLines;
    next.prompt = kKeyPointPrompt;
    op.afterArming = next;
    return op;
}

// Two angles, the datum first: the intersection dialog computes and shows where their centre lines
// cross. The operation stays armed for the next pair.
PickOperation CalJgAxisIntersRow()
{
    PickOperation op;
    op.code = kPickOperCalJgAxisInters;
    op.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    op.arming.filter = kFilterLines;
    op.arming.prompt = kAxisIntersPrompt;
    op.picks = 2;
    op.step = [](CVekView& view) {
        CTower* tower = CTower::GetCurTower();
        if (!tower || view.m_arrPickPart.size() < 2)
            return 0;
        CJgAxisIntersDlg dlg;
        // The order of the picks matters: the first one becomes the datum.
        dlg.m_pDatumJg = PickedJg(*tower, view.m_arrPickPart[0]);
        dlg.m_pOtherJg = PickedJg(*tower, view.m_arrPickPart[1]);
        // The dialog's answer is not looked at, so closing it in whatever way ends the step with
        // 1.
        RunDialog(dlg);
        return 1;
    };
    op.after = PICK_AFTER_DESELECT | PICK_AFTER_CLEAR;
    return op;
}

} // namespace

void RegisterViewCommandPickOperations()
{
    RegisterPickOperation(MainJgQuadRow());
    RegisterPickOperation(CorrectJgLsRow());
    RegisterPickOperation(ViewJgKeyPointRow());
    RegisterPickOperation(CalJgAxisIntersRow());
}

void ViewDeletePart(CVekView& view)
{
    // Passing the key code on, instead of deleting here, keeps the menu command and the Del key on
    // one path.
    view.OnKeyDown(kVkDelete);
}
