// "设计(&N)/清除设计结果(&C)": takes every connection design out of the tower.
#include "design/plate/clear_design.h"

#include "model/parts/angle/huoqujg.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "platform/ui.h"

#include <algorithm>
#include <set>
#include <vector>

// Strips the tower back to its undesigned state after the user confirms, and separately removes
// the one connection of a picked node. ClearDesignResults first detaches doomed objects from the
// editor and the display set, then empties the lists, resets the surviving angles and nodes, and
// last deletes the wrap and short angles and rewinds the handle counter. That order keeps pointers
// from outliving their objects. Both functions return 0 when nothing was done.
int ClearDesignResults(CDesignContext& ctx)
{
    IDesignView& view = ctx.view;
    if (!view.BeginFuncCommand())
        return 0;
    if (!CDesignContext::AskYesNo("真的要清除所有的设计结果吗?")) {
        view.EndFuncCommand();
        return 0;
    }
    CTower& tower = ctx.tower;
    // The emptied lists' objects leave the view set and the part editor before they are freed.
    std::set<const CPart*> gone;
    for (const CPlankPart& p : tower.Plank)
        gone.insert(&p);
    for (const CHuoQuJgPart& b : tower.HuoQuJg)
        gone.insert(&b);
    for (const CLsPart& b : tower.Ls)
        gone.insert(&b);
    for (const CFootPlank& f : tower.Foot)
        gone.insert(&f);
    for (const CJoint& j : tower.Joint)
        gone.insert(&j);
    if (gone.count(tower.m_pEditPart))
        tower.m_pEditPart = nullptr;
    // Walks a copy, because DeleteByHandle changes the set during the loop.
    for (CPart* const& shown : std::vector<CPart*>(tower.DispPartSet.begin(), tower.DispPartSet.end())) {
        if (gone.count(shown))
            tower.DispPartSet.DeleteByHandle(shown->handle);
    }
    // Combined angles keep bolt references of their own.
    for (CGroupJgPart& group : tower.GroupJg)
        group.lsRefList->Empty();
    tower.Plank.Empty();
    // Each bent angle drops its segment design while it still exists; emptying the list comes
    // after.
    for (CHuoQuJgPart& bent : tower.HuoQuJg)
        bent.ClearSegDesign();
    tower.HuoQuJg.Empty();
    tower.Ls.Empty();
    tower.Foot.Empty();
    tower.Joint.Empty();

    int32_t largest = 0;
    std::vector<uint32_t> deadJgs;
    for (CJgPart& jg : tower.Jg) {
        jg.lsRefList->Empty();
        jg.SetStartOddment(0);
        jg.SetEndOddment(0);
        jg.DeleteAttachPlanks();
        jg.cutWing[0] = CJgCutWing();
        jg.cutWing[1] = CJgCutWing();
        jg.cutWingSide[0] = jg.cutWingSide[1] = 0;
        std::fill(std::begin(jg.cutAngle), std::end(jg.cutAngle), 0.0);
        // Only handles are noted here, since removing an angle now would change the list being
        // walked.
        if (jg.classFlags & (JG_CLASS_WRAP | JG_CLASS_SHORT))
            deadJgs.push_back(jg.handle);
        jg.startLocked = jg.endLocked = 0;
        largest = std::max(largest, static_cast<int32_t>(jg.handle));
        jg.SetModified();
    }
    for (CNode& node : tower.Node) {
        largest = std::max(largest, static_cast<int32_t>(node.handle));
        node.ClearDesignResults();
    }
    for (uint32_t h : deadJgs) {
        // An angle without permission stays in the tower, though its design values have already
        // been reset above.
        CJgPart* jg = tower.Jg.FromHandle(h);
        if (jg && ctx.HasPermission(jg->permission))
            vek::towerdel::RemoveJg(tower, h);
    }
    // The counter starts again after the largest handle seen, yet above every handle still held.
    tower.m_dwHandleCounter = static_cast<uint32_t>(std::max<int32_t>(largest, 0x20));
    tower.RecalHandleCounter();
    tower.SetModified();
    view.SetDocModified();
    view.EndFuncCommand();
    return 1;
}

int DeleteLink(CDesignContext& ctx, CPart* picked)
{
    CTower& tower = ctx.tower;
    // The node is looked up again by handle in the tower's own list, so a null pick, another part
    // type or an unknown handle ends here without a message.
    CNode* node = picked && picked->partType == PART_TYPE_NODE ? tower.Node.FromHandle(picked->handle) : nullptr;
    if (!node)
        return 0;
    if (!ctx.HasPermission(node->permission)) {
        ShowMessage("没有此节点的修改权限！");
        return 0;
    }
    const int32_t viewType = ctx.view.GetViewType();
    // Each node record holds one plate per view group: views 1 and 2 use slot 0, views 3 and 4
    // slot 1, and every other view slot 2.
    const int slot = viewType == 1 || viewType == 2 ? 0 : viewType == 3 || viewType == 4 ? 1 : 2;
    CNodeLinkRec* rec = node->GetCurModuleRec();
    if (!rec || rec->plankHandle[slot] < 32) {
        ShowMessage("无连接可删除!");
        return 0;
    }
    tower.DelPart(rec->plankHandle[slot]);
    // Zeroing the slot makes a repeated call stop at the check above instead of deleting by a
    // stale handle.
    rec->plankHandle[slot] = 0;
    tower.SetModified();
    ctx.view.SetDocModified();
    ShowMessage("成功删除此连接!");
    return 1;
}
