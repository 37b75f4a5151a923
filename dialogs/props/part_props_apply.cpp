// What follows OK in the node sheet and the angle sheet: mirror partners, recalculated positions,
// combined sub-angles and the part editor; and the bent-angle dialog.
#include "dialogs/props/jg_prop_sheet.h"
#include "dialogs/props/node_prop_sheet.h"
#include "dialogs/props/part_dialogs.h"
#include "dialogs/props/part_props.h"
#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <vector>

namespace {

// Runs one recalculation step; a failure is remembered (once per text) and the others go on, so
// one broken attach chain does not leave the rest of the tower stale.
template <class F>
void Recalc(std::vector<CString>& errors, F&& f)
{
    try {
        f();
    } catch (...) {
        CString text = CurrentExceptionText();
        if (std::find(errors.begin(), errors.end(), text) == errors.end())
            errors.push_back(text);
    }
}

void UpdateSonJgs(CGroupJgPart& group)
{
    group.UpdateSonJgBasicInfo();
    group.UpdateSonJgPos();
    group.UpdateSonJgWingNorm();
}

void RecalcJg(CJgPart& jg)
{
    jg.ClearCalFlags();
    jg.CalPosition();
    jg.DesignWingNormX();
    jg.DesignWingNormY();
    jg.SyncMirProp(1);
}

} // namespace

void RecalcAfterNodeChange(CTower& tower, CNode* node)
{
    std::vector<CString> errors;
    for (CNode& n : tower.Node)
        n.reserved0 = 0;
    for (CNode& n : tower.Node)
        Recalc(errors, [&] { n.CalPosition(); });
    for (CJgPart& jg : tower.Jg)
        if (jg.startNode == node || jg.endNode == node)
            Recalc(errors, [&] { RecalcJg(jg); });
    for (CGroupJgPart& group : tower.GroupJg) {
        if (group.startNode == node || group.endNode == node) {
            Recalc(errors, [&] {
                RecalcJg(group);
                UpdateSonJgs(group);
            });
        }
    }
    for (const CString& text : errors)
        ShowMessage(text);
}

void ShowNodeProperty(IPartPropHost& host, CTower& tower, CNode* node)
{
    if (!node)
        return;
    CNodePropSheet sheet(&host);
    sheet.InitNode(node);
    sheet.m_bViewOnly = PartPropsReadOnly(*node);
    const double oldOffset = node->attachOffset;
    if (RunDialog(sheet) != IDOK || RefusedReadOnly(sheet)) {
        host.SetEntitySelected(node->handle, 0);
        return;
    }
    sheet.ApplyNode();
    // A changed sign must reach the mirror nodes before they copy the node's data, which keeps
    // each mirror's own sign relation to it.
    if (oldOffset * node->attachOffset < 0)
        node->SyncMirProp(2);
    node->SyncMirProp(1);
    host.SetEntitySelected(node->handle, 0);
    if (sheet.m_bModified) {
        RecalcAfterNodeChange(tower, node);
        host.RefreshDisplay();
    } else {
        host.Invalidate();
    }
    // Layer, numbers and member-group values changed too: the document must be saved in every
    // case, not only when the positions moved.
    host.SetDocModified();
}

void ShowRodProperty(IPartPropHost& host, CTower& tower, CRodPart* rod)
{
    if (!rod)
        return;
    if (rod->classFlags & JG_CLASS_BENT) {
        CHuoQuJgDlg dlg;
        dlg.m_pHuoQuJg = tower.HuoQuJg.FromHandle(rod->handle);
        if (dlg.m_pHuoQuJg) {
            // Its OK writes the bent angle and the bodies of its segments.
            dlg.m_bViewOnly = PartPropsReadOnly(*dlg.m_pHuoQuJg);
            for (CJgPart* seg : dlg.m_pHuoQuJg->segList)
                if (seg && IsClientMode() && !HasPermission(seg->permission))
                    dlg.m_bViewOnly = true;
            if (dlg.DoModal() == IDOK)
                RefusedReadOnly(dlg);
        }
        host.SetEntitySelected(rod->handle, 0);
        host.Invalidate();
        return;
    }
    CJgPart* jg = static_cast<CJgPart*>(rod);
    CGroupJgPart* group = tower.GroupJg.FromHandle(jg->handle);
    if (group != jg)
        group = nullptr;
    CJgPropSheet sheet(&host);
    sheet.InitJg(jg);
    sheet.m_bViewOnly = PartPropsReadOnly(*jg);
    if (RunDialog(sheet) == IDOK && !RefusedReadOnly(sheet)) {
        sheet.ApplyJg();
        if (group) {
            // The page refuses gaps outside 0 to 2000; a record that carries one keeps the gap.
            if (sheet.m_fGroupJgSpace >= 0 && sheet.m_fGroupJgSpace <= 2000)
                group->jgSpace = sheet.m_fGroupJgSpace;
            UpdateSonJgs(*group);
        }
        jg->SyncMirProp(1);
        host.SetDocModified();
        if (sheet.m_bSendToPartEditor)
            host.SendToPartEditor(jg);
    }
    // A sub-angle is shown as its combined angle: that one carries the selection mark.
    uint32_t selected = jg->handle;
    if ((jg->classFlags & JG_CLASS_SON) && jg->groupJgHandle >= kFirstHandle
        && tower.GroupJg.FromHandle(jg->groupJgHandle))
        selected = jg->groupJgHandle;
    host.SetEntitySelected(selected, 0);
    host.Invalidate();
}
