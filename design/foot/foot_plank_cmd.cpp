/*
 * Turns the parts picked for a foot command into a foot record and runs the design on it, or
 * removes the foot of a picked node. Both design steps check the picks, add the foot, link it to
 * its node, open their dialog on it and pass that dialog to DesignFootPlank. The record has to
 * exist before the dialog opens, because the dialog reaches it through m_pFoot. A cancel or a
 * failed design deletes the foot again by its handle, so the node is free for another attempt.
 */
#include "design/foot/foot_plank_cmd.h"

#include "design/foot/foot_design.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/footplank.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

namespace {

constexpr const char* kWrongPick = "选择了错误的塔构件,请选择一个节点!";
constexpr const char* kNotMatching = "所选主材角钢与节点不匹配";

// Compares handles at both ends, so either end of the angle may sit at the node, and a missing end
// node does not match. A null part or a node (partType 0) is refused before the cast, which takes
// whatever is left for an angle.
bool EndsAt(CPart* part, CNode* node)
{
    if (!part || part->partType == 0)
        return false;
    auto* jg = static_cast<CJgPart*>(part);
    return (jg->startNode && jg->startNode->handle == node->handle) || (jg->endNode && jg->endNode->handle == node->handle);
}

// A new foot of the tower at the node with its base angles, named in the node's module record.
CFootPlank* NewFoot(CDesignContext& ctx, CNode* node, uint32_t base, uint32_t second)
{
    CFootPlank* foot = ctx.tower.Foot.Add(true);
    node->GetCurModuleRec()->footHandle = foot->handle;
    foot->baseJgHandle = base;
    foot->secondJgHandle = second;
    foot->baseNodeHandle = node->handle;
    return foot;
}

} // namespace

CFootPlankDlg& FootPlankStepDlg()
{
    static CFootPlankDlg dlg;
    return dlg;
}

CFootPlankDlg& HoofPlankStepDlg()
{
    static CFootPlankDlg dlg;
    return dlg;
}

int DesignFootPlankStep(CDesignContext& ctx, CPart* first, CPart* second)
{
    if (!first || !second)
        return 0;
    // The picks may come in either order: with the angle first and the node second, nodePart
    // becomes second and jgPart first.
    CPart* nodePart = first->partType == 0 ? first : second;
    CPart* jgPart = nodePart == first ? second : first;
    if (first->partType == 0 && second->partType == 0) {
        ShowMessage(kWrongPick);
        return 0;
    }
    // Two angles: the second stands in the node's place and cannot match.
    if (nodePart->partType != 0 || !EndsAt(jgPart, static_cast<CNode*>(nodePart))) {
        ShowMessage(kNotMatching);
        return 0;
    }
    auto* node = static_cast<CNode*>(nodePart);
    // A link of 0x20 or below counts as no foot, including the 0 that DeleteFootPlankStep writes
    // back.
    if (node->GetCurModuleRec()->footHandle > 0x20) {
        ShowMessage("此节点已设计塔脚板！不能重复设计！");
        ctx.view.ClearSelection();
        return 0;
    }
    CFootPlank* foot = NewFoot(ctx, node, jgPart->handle, 0);
    const uint32_t h = foot->handle;
    CFootPlankDlg& dlg = FootPlankStepDlg();
    dlg.m_pFoot = foot;
    dlg.PrepareOpening();
    if (RunDialog(dlg) != IDOK) {
        DelFootPlankWithBolts(ctx.tower, h);
        // The dialog outlives the foot, so its pointer is cleared on this way out as well as after
        // the design.
        dlg.m_pFoot = nullptr;
        ctx.view.ClearSelection();
        ShowMessage("设计中断！");
        return 0;
    }
    ctx.view.ClearSelection();
    ctx.view.SetDocModified();
    const int done = DesignFootPlank(ctx, dlg);
    if (!done)
        DelFootPlankWithBolts(ctx.tower, h);
    dlg.m_pFoot = nullptr;
    return done;
}

int DesignHoofPlankStep(CDesignContext& ctx, CPart* first, CPart* second, CPart* third)
{
    CPart* picks[3] = { first, second, third };
    CNode* node = nullptr;
    CPart* jgs[2] = {};
    int jgCount = 0;
    for (CPart* p : picks) {
        if (!p)
            return 0;
        if (p->partType == 0) {
            if (node) {
                ShowMessage(kWrongPick);
                return 0;
            }
            node = static_cast<CNode*>(p);
        } else if (jgCount < 2) {
            // A third angle is not stored; node then stays null and the check after the loop
            // refuses the picks.
            jgs[jgCount++] = p;
        }
    }
    if (!node || jgCount < 2) {
        ShowMessage(kWrongPick);
        return 0;
    }
    if (!EndsAt(jgs[0], node) || !EndsAt(jgs[1], node)) {
        ShowMessage(kNotMatching);
        return 0;
    }
    // A node carries one foot: a second would leave the first without its node's link.
    if (node->GetCurModuleRec()->footHandle > 0x20) {
        ShowMessage("此节点已设计塔脚板！不能重复设计！");
        ctx.view.ClearSelection();
        return 0;
    }
    CFootPlank* foot = NewFoot(ctx, node, jgs[0]->handle, jgs[1]->handle);
    const uint32_t h = foot->handle;
    CFootPlankDlg& dlg = HoofPlankStepDlg();
    dlg.m_pFoot = foot;
    dlg.PrepareOpening();
    if (RunDialog(dlg) != IDOK) {
        ctx.view.ClearSelection();
        DelFootPlankWithBolts(ctx.tower, h);
        dlg.m_pFoot = nullptr;
        return 0;
    }
    const int done = DesignFootPlank(ctx, dlg);
    ctx.view.ClearSelection();
    ctx.view.SetDocModified();
    if (!done)
        DelFootPlankWithBolts(ctx.tower, h);
    dlg.m_pFoot = nullptr;
    return done;
}

int DeleteFootPlankStep(CDesignContext& ctx, CPart* picked)
{
    if (!picked || picked->partType != 0)
        return 0;
    CNodeLinkRec* rec = static_cast<CNode*>(picked)->GetCurModuleRec();
    // Zero means there was no such foot, so the link and the document's modified state stay as
    // they were.
    if (DelFootPlankWithBolts(ctx.tower, rec->footHandle)) {
        rec->footHandle = 0;
        ctx.view.SetDocModified();
        ShowMessageCaptioned("成功删除此处底脚板", GetAppCaption());
    }
    return 0;
}
