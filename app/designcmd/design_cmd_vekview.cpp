// The connection design commands' pick rows and menu handlers, over the main view.
#include "app/designcmd/design_cmd_vekview.h"

#include "app/cmdlock_dispatch.h"
#include "app/mainfrm.h"
#include "app/vekview.h"
#include "design/plate/clear_design.h"
#include "design/plate/node_plate_cmd.h"
#include "model/tower/tower.h"

int32_t CVekViewDesignView::GetViewType() const
{
    return m_view.m_nViewKind;
}

f3dPoint CVekViewDesignView::GetViewAxisZ() const
{
    return m_view.m_viewUcs.axis_z;
}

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
    if (!pick || !pick->PickPoint(&atom, allowSelected) || !atom)
        return std::nullopt;
    return static_cast<uint32_t>(atom->id);
}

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

PickArming Arming(const DesignPickCommand& command, bool withPrompt)
{
    PickArming arming;
    arming.operType = DRAW_OPER_PICK_PROPERTIES;
    arming.filter = command.filter;
    if (withPrompt)
        arming.prompt = command.prompt;
    return arming;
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
        CVekViewDesignView designView(view);
        CDesignContext ctx(*tower, designView);
        if (ClearDesignResults(ctx))
            view.RefreshDisplay();
    } });
}
