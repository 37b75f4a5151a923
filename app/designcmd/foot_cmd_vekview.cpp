/*
 * Builds three pick-driven foot plate commands from one table. Each row is registered as a pick
 * operation under its pick code, and its menu handler only arms that code. The design work happens
 * later, in the step, on the tower current at that moment.
 */
#include "app/designcmd/foot_cmd_vekview.h"

#include "app/cmdlock_dispatch.h"
#include "app/designcmd/design_cmd_vekview.h"
#include "app/mainfrm.h"
#include "app/vekview.h"
#include "design/foot/foot_plank_cmd.h"
#include "model/tower/tower.h"

// The picks a step takes, then the picks emptied and the prompt closed; the command stays armed
// for the next foot until Esc.
void InstallFootCommands(CMainFrame& frame, CVekView& view)
{
    struct Row {
        const DesignPickCommand* command;
        int32_t picks;
    };
    for (const Row& row : { Row { &kDesignFootPlankCommand, 2 }, Row { &kDesignHoofPlankCommand, 3 },
             Row { &kDeleteFootPlankCommand, 1 } }) {
        const DesignPickCommand& command = *row.command;
        PickOperation op;
        op.code = command.pickCode;
        op.arming.operType = DRAW_OPER_PICK_PROPERTIES;
        op.arming.filter = command.filter;
        op.arming.prompt = command.prompt;
        op.picks = row.picks;
        // The step and the menu handler outlive this loop pass, so both capture the code by value.
        const int32_t code = command.pickCode;
        op.step = [code](CVekView& v) {
            CTower* tower = CTower::GetCurTower();
            if (!tower)
                return 0;
            // A slot beyond the picks gives null instead of an out-of-range read: with two picks,
            // pick(2) is null.
            auto pick = [&v](size_t i) { return i < v.m_arrPickPart.size() ? v.m_arrPickPart[i] : nullptr; };
            return DesignThenRefresh(v, *tower, [&](CDesignContext& ctx) {
                if (code == kPickDesignFootPlank)
                    return DesignFootPlankStep(ctx, pick(0), pick(1));
                if (code == kPickDesignHoofPlank)
                    return DesignHoofPlankStep(ctx, pick(0), pick(1), pick(2));
                // Any code not matched above lands here, so a new table row needs its own branch
                // before this deletion.
                return DeleteFootPlankStep(ctx, pick(0));
            }, true);
        };
        op.after = PICK_AFTER_CLEAR | PICK_AFTER_CLOSE_PROMPT | PICK_AFTER_REARM;
        RegisterPickOperation(op);
        frame.SetCommandHandler(command.menuId, { [&view, code] { view.ArmPickOperation(code); } });
    }
}
