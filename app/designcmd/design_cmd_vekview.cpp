// The connection design commands' pick rows and menu handlers, over the main view.
#include "app/designcmd/design_cmd_vekview.h"

#include "app/cmdlock_dispatch.h"
#include "app/mainfrm.h"
#include "app/vekview.h"
#include "app/designcmd/foot_cmd_vekview.h"
#include "app/designcmd/plate_share_cmd_vekview.h"
#include "design/plate/clear_design.h"
#include "design/plate/cross_node_ls.h"
#include "design/plate/filler_plates.h"
#include "design/plate/folded_plank.h"
#include "design/joint/joint_cmd.h"
#include "design/plate/jg_end_ls.h"
#include "design/plate/node_plate_cmd.h"
#include "design/plate/single_ls_end.h"
#include "design/plate/step_bolts.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

// Read from the view on each call and kept nowhere here, so a design command that asks again after
// the view has changed gets the new kind.
int32_t CVekViewDesignView::GetViewType() const
{
    return m_view.m_nViewKind;
}

// Returned by value: a caller that keeps the axis does not follow later changes of the view's
// coordinate system.
f3dPoint CVekViewDesignView::GetViewAxisZ() const
{
    return m_view.m_viewUcs.axis_z;
}

// Gives the id of the picked line, or nullopt when the view has no pick interface or the pick
// fails. The line argument may be null, and it is written only on success, so a caller's line
// keeps its old content after a failed pick.
std::optional<uint32_t> CVekViewDesignView::PickLine(int32_t allowSelected, f3dLine* line)
{
    IDrawPick* pick = m_view.Pick();
    f3dLine found;
    if (!pick || !pick->PickLine(&found, allowSelected))
        return std::nullopt;
    if (line)
        *line = found;
    return static_cast<uint32_t>(found.id);
}

std::optional<uint32_t> CVekViewDesignView::PickPoint(int32_t allowSelected)
{
    IDrawPick* pick = m_view.Pick();
    fAtom* atom = nullptr;
    // A pick that reports success but leaves the atom null counts as no pick as well, since the id
    // is read through that pointer.
    if (!pick || !pick->PickPoint(&atom, allowSelected) || !atom)
        return std::nullopt;
    return static_cast<uint32_t>(atom->id);
}

// Does nothing when the view has no entity interface, so callers need not test for one; they also
// get no sign that the state was not set.
void CVekViewDesignView::SetEntitySelected(uint32_t id, int32_t state)
{
    if (IDrawEntities* entities = m_view.Entities())
        entities->SetEntitySelected(static_cast<int32_t>(id), state);
}

void CVekViewDesignView::ClearSelection()
{
    if (IDrawEntities* entities = m_view.Entities())
        entities->ClearSelection();
}

// The view's integer answer becomes a bool, and false means the command did not begin.
// EndFuncCommand is the counterpart that closes it.
bool CVekViewDesignView::BeginFuncCommand()
{
    return m_view.BeginFuncCommand(1) != 0;
}

void CVekViewDesignView::EndFuncCommand()
{
    m_view.EndFuncCommand();
}

void CVekViewDesignView::SetDocModified()
{
    m_view.SetDocModified();
}

namespace {

// Builds the arming from a command's row. Without the prompt the filter is still set and the
// prompt keeps its default, which is the form used to arm the same command again after a run.
PickArming Arming(const DesignPickCommand& command, bool withPrompt)
{
    PickArming arming;
    arming.operType = DRAW_OPER_PICK_PROPERTIES;
    arming.filter = command.filter;
    if (withPrompt)
        arming.prompt = command.prompt;
    return arming;
}

// The joint commands: code 3 a node and its two base angles, code 41 a node; both stay armed for
// the next node until Esc.
void InstallJointCommands(CMainFrame& frame, CVekView& view)
{
    const JointPickCommand& design = kDesignJointCommand;
    PickOperation op;
    op.code = design.pickCode;
    op.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    op.arming.filter = -1;
    op.arming.prompt = design.prompt;
    op.picks = 3;
    // Copied into a string of its own and captured by value, because the registered operation is
    // used long after this function's locals are gone.
    const CString next = design.nextPrompt;
    // After the node the two base angles: lines only.
    op.progress = [next](CVekView& v, int32_t n) {
        // n is the number of picks made so far. With n = 1 the prompt changes to the one for the
        // angles and the filter to lines; with n = 2 the prompt stays, the filter is set again and
        // the wait goes on; with n = 3 the step runs.
        if (n >= 3)
            return PickProgress::run;
        if (n == 1)
            ShowPrompt(next);
        if (IDrawPick* pick = v.Pick())
            pick->SetPickFilter(2);
        return PickProgress::wait;
    };
    op.step = [](CVekView& v) {
        CTower* tower = CTower::GetCurTower();
        // Three entries are required because indices 0 to 2 are read below without further checks.
        // The order of picking is the order of the arguments: the node first, then the two angles.
        if (!tower || v.m_arrPickPart.size() < 3)
            return 0;
        CVekViewDesignView designView(v);
        CDesignContext ctx(*tower, designView);
        return DesignJoint(ctx, v.m_arrPickPart[0], v.m_arrPickPart[1], v.m_arrPickPart[2]);
    };
    op.after = PICK_AFTER_CLEAR | PICK_AFTER_CLOSE_PROMPT;
    // The progress handler leaves the filter on lines, so the next round has to be armed with
    // points again; otherwise the next node could not be picked.
    PickArming again;
    again.operType = DRAW_OPER_PICK_PROPERTIES;
    again.filter = 1;
    again.prompt = design.prompt;
    op.afterArming = again;
    const int32_t designCode = design.pickCode;
    // Puts the pick code back after the run, so that the next pick still belongs to this command
    // even if a modal pick inside the design has reset it.
    op.afterHook = [designCode](CVekView& v) { v.m_nPickOperCode = designCode; };
    RegisterPickOperation(op);
    // The handler holds a reference to the view, so the view must live as long as the frame can
    // call it. The code is captured by value, being a local of this function.
    frame.SetCommandHandler(design.menuId, { [&view, designCode] { view.ArmPickOperation(designCode); } });

    const JointPickCommand& del = kDeleteJointCommand;
    PickOperation delOp;
    delOp.code = del.pickCode;
    delOp.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    delOp.arming.filter = 1;
    delOp.arming.prompt = del.prompt;
    delOp.picks = 1;
    // Without a current tower the result is 0. Otherwise it is 1 whatever DeleteJoint did, and an
    // empty pick list is handed on as a null part instead of being stopped here.
    delOp.step = [](CVekView& v) {
        CTower* tower = CTower::GetCurTower();
        if (!tower)
            return 0;
        CVekViewDesignView designView(v);
        CDesignContext ctx(*tower, designView);
        DeleteJoint(ctx, v.m_arrPickPart.empty() ? nullptr : v.m_arrPickPart[0]);
        return 1;
    };
    // Unlike the design command, this one neither asks for the prompt to be closed nor gives an
    // arming for the next round; only the hook below puts the pick code back.
    delOp.after = PICK_AFTER_CLEAR;
    const int32_t delCode = del.pickCode;
    delOp.afterHook = [delCode](CVekView& v) { v.m_nPickOperCode = delCode; };
    RegisterPickOperation(delOp);
    frame.SetCommandHandler(del.menuId, { [&view, delCode] { view.ArmPickOperation(delCode); } });
}

// Step bolts (modal picks inside the command), filler plates (code 56: an angle, or a node, the
// angle and the other node) and the deletion of one connection (code 38: a node).
void InstallStepBoltAndFillerCommands(CMainFrame& frame, CVekView& view)
{
    frame.SetCommandHandler(kLayFootNailCommand, { [&view] {
        // Looked up when the command is chosen, not when the handler is installed, because the
        // current tower can be another one by then, or none.
        CTower* tower = CTower::GetCurTower();
        if (!tower)
            return;
        DesignThenRefresh(view, *tower, [](CDesignContext& ctx) { return LayFootNails(ctx); }, true);
    } });

    PickOperation fill;
    fill.code = kPickLayFillPlank;
    fill.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    fill.arming.filter = -1;
    fill.arming.prompt = kLayFillPlankPrompt;
    // The first pick decides how many are needed, so no fixed number is set. An angle picked first
    // runs at n = 1. A node picked first asks for the angle at n = 1 and for the other node at n =
    // 2, and runs at n = 3.
    fill.progress = [](CVekView& v, int32_t n) {
        const CPart* firstPick = v.m_arrPickPart.empty() ? nullptr : v.m_arrPickPart[0];
        const bool byNodes = firstPick && firstPick->partType == PART_TYPE_NODE;
        if (!byNodes || n >= 3)
            return PickProgress::run;
        // After the node the combined angle (lines), then the interval's other node (points).
        ShowPrompt(n == 1 ? kLayFillPlankAnglePrompt : kLayFillPlankNodePrompt);
        if (IDrawPick* pick = v.Pick())
            pick->SetPickFilter(n == 1 ? 2 : 1);
        return PickProgress::wait;
    };
    fill.step = [](CVekView& v) {
        CTower* tower = CTower::GetCurTower();
        if (!tower || v.m_arrPickPart.empty())
            return 0;
        const std::vector<CPart*>& picks = v.m_arrPickPart;
        // Three picks can only come from the path that starts with a node, as an angle runs the
        // step at once; the single pick then goes in with two nulls. The list is held by
        // reference, so it must stay filled until the design has run.
        return DesignThenRefresh(v, *tower, [&picks](CDesignContext& ctx) {
            return picks.size() >= 3 ? LayFillPlank(ctx, picks[0], picks[1], picks[2])
                                     : LayFillPlank(ctx, picks[0], nullptr, nullptr);
        });
    };
    fill.after = PICK_AFTER_CLEAR | PICK_AFTER_CLOSE_PROMPT;
    // The path by nodes leaves the filter on points. Going back to the starting filter lets the
    // next round begin with an angle again. No prompt is set for it.
    PickArming again;
    again.operType = DRAW_OPER_PICK_PROPERTIES;
    again.filter = -1;
    fill.afterArming = again;
    RegisterPickOperation(fill);
    frame.SetCommandHandler(kLayFillPlankCommand, { [&view] { view.ArmPickOperation(kPickLayFillPlank); } });

    PickOperation del;
    del.code = kPickDeleteLink;
    del.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    del.arming.filter = 1;
    del.arming.prompt = kDeleteLinkPrompt;
    del.picks = 1;
    del.step = [](CVekView& v) {
        CTower* tower = CTower::GetCurTower();
        if (!tower || v.m_arrPickPart.empty())
            return 0;
        // The pick is read only when the lambda runs, so the list may not be emptied before that;
        // the clearing is left to the after flags.
        return DesignThenRefresh(v, *tower, [&v](CDesignContext& ctx) { return DeleteLink(ctx, v.m_arrPickPart[0]); });
    };
    del.after = PICK_AFTER_CLEAR | PICK_AFTER_CLOSE_PROMPT;
    // A copy taken here, so the fields of arming must all be set above this line. It carries the
    // prompt along, unlike the filler plates' second arming.
    del.afterArming = del.arming;
    RegisterPickOperation(del);
    frame.SetCommandHandler(kDeleteLinkCommand, { [&view] { view.ArmPickOperation(kPickDeleteLink); } });
}

} // namespace

void InstallDesignCommands(CMainFrame& frame, CVekView& view)
{
    // Code 2: one node; afterwards the picks are emptied and the prompt closed, and the command
    // stays armed for the next node until Esc.
    const DesignPickCommand& plank = kDesignNodePlankCommand;
    PickOperation op;
    op.code = plank.pickCode;
    op.arming = Arming(plank, true);
    op.picks = 1;
    // Only a missing tower stops the step here. An empty pick list reaches DesignNodePlank as a
    // null node, and its result is returned unchanged.
    op.step = [](CVekView& v) {
        CTower* tower = CTower::GetCurTower();
        if (!tower)
            return 0;
        CVekViewDesignView designView(v);
        CDesignContext ctx(*tower, designView);
        return DesignNodePlank(ctx, v.m_arrPickPart.empty() ? nullptr : v.m_arrPickPart[0]);
    };
    op.after = PICK_AFTER_CLEAR | PICK_AFTER_CLOSE_PROMPT;
    op.afterArming = Arming(plank, false);
    // A right click or Esc that ended one of the design's modal picks reset the view's pick mode;
    // the command still goes on with the next node.
    const int32_t code = plank.pickCode;
    op.afterHook = [code](CVekView& v) { v.m_nPickOperCode = code; };
    RegisterPickOperation(op);
    frame.SetCommandHandler(plank.menuId, { [&view, code] { view.ArmPickOperation(code); } });

    // 32966: the whole tower's design results, after the question.
    frame.SetCommandHandler(kClearDesignCommand, { [&view] {
        CTower* tower = CTower::GetCurTower();
        if (!tower)
            return;
        DesignThenRefresh(view, *tower, [](CDesignContext& ctx) { return ClearDesignResults(ctx); });
    } });
    // 32830: the folded plate with its own modal picks of the angles and nodes.
    frame.SetCommandHandler(kDesignFoldPlankCommand, { [&view] {
        CTower* tower = CTower::GetCurTower();
        if (!tower)
            return;
        CVekViewDesignView designView(view);
        CDesignContext ctx(*tower, designView);
        // Refused while another command picks: the prompt stays with that command.
        const bool refused = view.IsCommandPicking();
        // The refusal is read before this call because the command makes picks of its own, and the
        // answer afterwards could differ. The display is refreshed only when the result is not
        // zero.
        const int designed = DesignFoldPlankCommand(ctx);
        if (!refused)
            ClosePrompt();
        if (designed)
            view.RefreshDisplay();
    } });
    InstallJointCommands(frame, view);
    InstallFootCommands(frame, view);
    InstallSharePlankCommands(frame, view);
    InstallStepBoltAndFillerCommands(frame, view);

    // Code 51: the main angle, then the ray angle; the command stays armed until Esc.
    PickOperation endLs;
    // Both picks are angles, so the filter stays on lines throughout and no progress handler is
    // needed to change it between them.
    endLs.code = kPickLayJgEndLs;
    endLs.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    endLs.arming.filter = 2;
    endLs.arming.prompt = kLayJgEndLsPrompt;
    endLs.picks = 2;
    endLs.step = [](CVekView& v) {
        CTower* tower = CTower::GetCurTower();
        if (!tower || v.m_arrPickPart.size() < 2)
            return 0;
        CVekViewDesignView designView(v);
        CDesignContext ctx(*tower, designView);
        return LayJgEndLs(ctx, v.m_arrPickPart[0], v.m_arrPickPart[1]);
    };
    endLs.after = PICK_AFTER_CLEAR | PICK_AFTER_CLOSE_PROMPT;
    endLs.afterArming = endLs.arming;
    RegisterPickOperation(endLs);
    frame.SetCommandHandler(kLayJgEndLsCommand, { [&view] { view.ArmPickOperation(kPickLayJgEndLs); } });

    // Code 27: the end node, then the member; the command stays armed until Esc.
    PickOperation lsEnd;
    lsEnd.code = kPickDesignSingleLsEnd;
    lsEnd.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    lsEnd.arming.filter = 1;
    lsEnd.arming.prompt = kDesignSingleLsEndPrompt;
    lsEnd.picks = 2;
    // Listed in the order of picking: the first pick is to be a node, the second a rod. The step
    // relies on the same order when it passes entries 0 and 1.
    lsEnd.kinds = { PART_TYPE_NODE, PART_TYPE_ROD };
    lsEnd.kindMessage = "选中了不适宜的塔构件,请重新选择";
    // After the node the member: lines only.
    lsEnd.progress = [](CVekView& v, int32_t n) {
        // With n = 1 the node is in and the filter changes to lines for the member; with n = 2
        // both are there and the step runs.
        if (n >= 2)
            return PickProgress::run;
        if (IDrawPick* pick = v.Pick())
            pick->SetPickFilter(2);
        return PickProgress::wait;
    };
    lsEnd.step = [](CVekView& v) {
        CTower* tower = CTower::GetCurTower();
        if (!tower || v.m_arrPickPart.size() < 2)
            return 0;
        CVekViewDesignView designView(v);
        CDesignContext ctx(*tower, designView);
        return DesignSingleLsEnd(ctx, v.m_arrPickPart[0], v.m_arrPickPart[1]);
    };
    lsEnd.after = PICK_AFTER_CLEAR | PICK_AFTER_CLOSE_PROMPT;
    // Besides the prompt this brings back the points filter, which the progress handler has
    // changed to lines, so the next round can start with a node.
    lsEnd.afterArming = lsEnd.arming;
    RegisterPickOperation(lsEnd);
    frame.SetCommandHandler(kDesignSingleLsEndCommand, { [&view] { view.ArmPickOperation(kPickDesignSingleLsEnd); } });
    // Works on the whole tower without picks, so it has no pick operation to arm and the design
    // runs straight from the menu handler.
    frame.SetCommandHandler(kDesignAllSingleLsEndsCommand, { [&view] {
        CTower* tower = CTower::GetCurTower();
        if (!tower)
            return;
        DesignThenRefresh(view, *tower, [](CDesignContext& ctx) { return DesignAllSingleLsEnds(ctx); });
    } });

    // Code 26: one cross node, then its mirror nodes by the symmetry chosen.
    PickOperation crossNode;
    crossNode.code = kPickDesignCrossNode;
    crossNode.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    crossNode.arming.filter = 1;
    crossNode.arming.prompt = "请选择要设计的交叉节点";
    crossNode.picks = 1;
    // Takes exactly one node and returns the design's result to the pick operation. An empty list
    // ends with 0 before entry 0 is read.
    crossNode.step = [](CVekView& v) {
        CTower* tower = CTower::GetCurTower();
        if (!tower || v.m_arrPickPart.empty())
            return 0;
        CVekViewDesignView designView(v);
        CDesignContext ctx(*tower, designView);
        return DesignCrossNode(ctx, v.m_arrPickPart[0]);
    };
    crossNode.after = PICK_AFTER_CLEAR | PICK_AFTER_CLOSE_PROMPT;
    crossNode.afterArming = crossNode.arming;
    RegisterPickOperation(crossNode);
    frame.SetCommandHandler(kDesignCrossNodeCommand, { [&view] { view.ArmPickOperation(kPickDesignCrossNode); } });
    // The counterpart for all cross nodes needs no pick either; it goes through DesignThenRefresh,
    // whereas the single node's step calls its design directly.
    frame.SetCommandHandler(kDesignAllCrossNodesCommand, { [&view] {
        CTower* tower = CTower::GetCurTower();
        if (!tower)
            return;
        DesignThenRefresh(view, *tower, [](CDesignContext& ctx) { return DesignAllCrossNodes(ctx); });
    } });
}
