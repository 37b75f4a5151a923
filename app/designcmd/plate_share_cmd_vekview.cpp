#include "app/designcmd/plate_share_cmd_vekview.h"

#include "app/cmdlock_dispatch.h"
#include "app/designcmd/design_cmd_vekview.h"
#include "app/mainfrm.h"
#include "app/vekview.h"
#include "design/plate/merge_plank.h"
#include "design/plate/shared_plank.h"
#include "model/tower/tower.h"

void InstallSharePlankCommands(CMainFrame& frame, CVekView& view)
{
    // 32890: the design takes the command lock and picks the angles and nodes itself.
    frame.SetCommandHandler(kDesignSharePlankCommand, { [&view] {
        CTower* tower = CTower::GetCurTower();
        if (!tower)
            return;
        DesignThenRefresh(view, *tower, [](CDesignContext& ctx) { return DesignSharePlank(ctx); });
    } });

    // Code 37: two nodes picked as point entities; a failed merge is reported, and the command
    // stays armed for the next pair until Esc.
    PickOperation merge;
    merge.code = kPickMergePlanks;
    merge.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    merge.arming.pickMode = 6;
    merge.arming.prompt = kMergePlanksPrompt;
    merge.picks = 2;
    merge.kinds = { PART_TYPE_NODE, PART_TYPE_NODE };
    merge.kindMessage = "选中了不适宜的塔构件,请重新选择";
    merge.step = [](CVekView& v) {
        CTower* tower = CTower::GetCurTower();
        if (!tower || v.m_arrPickPart.size() < 2)
            return 0;
        return DesignThenRefresh(
            v, *tower, [&v](CDesignContext& ctx) { return MergePlanks(ctx, v.m_arrPickPart[0], v.m_arrPickPart[1]); });
    };
    merge.failureMessage = "合并连接板失败!";
    merge.after = PICK_AFTER_CLEAR;
    RegisterPickOperation(merge);
    frame.SetCommandHandler(kMergePlanksCommand, { [&view] { view.ArmPickOperation(kPickMergePlanks); } });
}
