// The attach and parent-angle buttons of the node property sheet: a handle typed into
// "修改节点父角钢", written into the node at once (it stays when the sheet is cancelled) and
// passed on to the mirror nodes by the chosen symmetry.
#include "dialogs/nodecmd/handle_dlgs.h"
#include "dialogs/props/node_prop_sheet_dlg.h"
#include "dialogs/props/props_text.h"
#include "geometry/entities/line3d.h"
#include "model/tower/tower.h"

#include <vector>

namespace {

// The mirror types a symmetry choice stands for: 1, 2 or 3 itself, 4 all three.
std::vector<int> MirrorTypes(int32_t symmetry)
{
    if (symmetry >= 1 && symmetry <= 3)
        return { symmetry };
    if (symmetry == 4)
        return { 1, 2, 3 };
    return {};
}

// The angle (single or combined) of a rod handle; bent angles have no mirror partners of their own.
CJgPart* AngleOf(CTower& tower, uint32_t h)
{
    if (CJgPart* jg = tower.Jg.FromHandle(h))
        return jg;
    return tower.GroupJg.FromHandle(h);
}

// The two end nodes of a rod: an angle's own, a bent angle's first and last segment's.
void RodEnds(CTower& tower, uint32_t h, CNode*& start, CNode*& end)
{
    start = end = nullptr;
    if (CJgPart* jg = AngleOf(tower, h)) {
        start = jg->startNode;
        end = jg->endNode;
    } else if (CHuoQuJgPart* bent = tower.HuoQuJg.FromHandle(h)) {
        const int n = bent->segList.GetNodeNum();
        CJgPart** first = bent->segList.GetByIndex(0);
        CJgPart** last = bent->segList.GetByIndex(n - 1);
        start = first && *first ? (*first)->startNode : nullptr;
        end = last && *last ? (*last)->endNode : nullptr;
    }
}

// The one dialog the four attach buttons share, so that its symmetry stays from the last use.
CModifyNodeFatherJgDlg& AttachDialog()
{
    static CModifyNodeFatherJgDlg dlg;
    return dlg;
}

} // namespace

void CNodePropSheetBehaviour::OnAttachButton(IDialogControls& c, const std::string& name)
{
    CNode* node = m_r.m_pNode;
    CTower* tower = CTower::GetCurTower();
    if (!node || !tower)
        return;
    const bool isNode = name.find("Node") != std::string::npos;
    const int slot = name.back() == '1' ? 0 : 1;
    CModifyNodeFatherJgDlg& dlg = AttachDialog();
    static const char* const kCaptions[2][2] = { { "修改第一依附角钢", "修改第二依附角钢" }, { "修改第一依附节点", "修改第二依附节点" } };
    dlg.m_sCaption = kCaptions[isNode ? 1 : 0][slot];
    dlg.m_sLabel = isNode ? "节点句柄(0X):" : "角钢句柄(0X):";
    dlg.m_iLookupKind = isNode ? HANDLE_LOOKUP_NODE : HANDLE_LOOKUP_ROD;
    dlg.m_sHandle = c.GetText(name.c_str());
    if (RunDialog(dlg) != IDOK)
        return;
    const uint32_t h = dlg.m_hHandle;
    const CString text = HandleText(h);
    c.SetText(name.c_str(), text);
    CString& field = isNode ? (slot == 0 ? m_r.m_sAttachNode1 : m_r.m_sAttachNode2) : (slot == 0 ? m_r.m_sAttachJg1 : m_r.m_sAttachJg2);
    field = text;
    (isNode ? node->attachNode : node->attachJg)[slot] = h;
    node->MarkModified();
    for (int type : MirrorTypes(dlg.m_iSymmetry)) {
        CNode* mirNode = node->GetMirNode(type);
        if (!mirNode || (!isNode && slot == 1 && mirNode == node))
            continue;
        uint32_t mirHandle = 0;
        if (isNode) {
            CNode* entered = tower->Node.FromHandle(h);
            CNode* mir = entered ? entered->GetMirNode(type) : nullptr;
            mirHandle = mir ? mir->handle : 0;
        } else {
            CJgPart* entered = tower->FromRodHandle(h) ? AngleOf(*tower, h) : nullptr;
            CJgPart* mir = entered ? entered->GetMirJg(type) : nullptr;
            mirHandle = mir ? mir->handle : 0;
        }
        if (mirHandle == 0)
            continue;
        (isNode ? mirNode->attachNode : mirNode->attachJg)[slot] = mirHandle;
        mirNode->MarkModified();
    }
}

void CNodePropSheetBehaviour::OnFatherJgButton(IDialogControls& c)
{
    CNode* node = m_r.m_pNode;
    CTower* tower = CTower::GetCurTower();
    if (!node || !tower)
        return;
    CModifyNodeFatherJgDlg dlg;
    dlg.m_sHandle = c.GetText("m_sFatherJg");
    if (RunDialog(dlg) != IDOK)
        return;
    const uint32_t h = dlg.m_hHandle;
    if (!tower->FromRodHandle(h)) {
        ShowMessage("指针遭遇失败");
        return;
    }
    CNode *start = nullptr, *end = nullptr;
    RodEnds(*tower, h, start, end);
    if (node != start && node != end) {
        const bool on = start && end && f3dLine(start->pos, end->pos).PtInLine(node->pos, 1e-9) != 0;
        if (!on) {
            ShowMessage("当前节点不在指定角钢上,指定角钢无效");
            return;
        }
    }
    m_r.m_sFatherJg = HandleText(h);
    c.SetText("m_sFatherJg", m_r.m_sFatherJg);
    node->fatherJgHandle = h;
    node->MarkModified();
    CJgPart* jg = AngleOf(*tower, h);
    for (int type : MirrorTypes(dlg.m_iSymmetry)) {
        CNode* mirNode = node->GetMirNode(type);
        CJgPart* mirJg = jg ? jg->GetMirJg(type) : nullptr;
        if (!mirNode || !mirJg)
            continue;
        mirNode->fatherJgHandle = mirJg->handle;
        mirNode->MarkModified();
    }
}
