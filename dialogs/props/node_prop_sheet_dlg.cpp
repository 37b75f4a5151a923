// "节点属性" on its named controls.
#include "dialogs/props/node_prop_sheet_dlg.h"

#include "dialogs/angle/node_pos_dlgs.h"
#include "dialogs/props/part_props.h"
#include "dialogs/props/props_text.h"
#include "dialogs/tools/cfgno_dlg.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/bitword.h"
#include "model/base/clipboard_files.h"
#include "model/tower/tower.h"

#include <cmath>

// Joins the node sheet's record to its controls and runs its buttons. Position, numbers and attach
// values wait in the record, while leg numbers, the segment number of a group being left and the
// removal of a short angle reach the node at once. A new attach type is checked against the typed
// handles and falls back to the last accepted one when the check fails. The type list is built in
// the order of the type numbers, so a list index is itself the attach type.
std::vector<CString> NodeAttachTypeItems()
{
    std::vector<CString> items;
    for (int type = 0; type <= 11; ++type)
        items.emplace_back(NodeAttachTypeText(type));
    return items;
}

void CNodePropSheetBehaviour::DoDataExchange(CDataExchange& dx)
{
    // "常规"
    DDX_Text(dx, "m_sHandle", m_r.m_sHandle);
    DDX_Text(dx, "m_nNodeNo", m_r.m_nNodeNo);
    DDX_Text(dx, "m_nSegNo", m_r.m_nSegNo);
    DDX_Text(dx, "m_sLayer", m_r.m_sLayer);
    // Follows the exchange of the same field because it checks the value just read.
    DDV_MaxBytes(dx, "m_sLayer", m_r.m_sLayer, 3);
    DDX_Text(dx, "m_fPosX", m_r.m_fPosX);
    DDX_Text(dx, "m_fPosY", m_r.m_fPosY);
    DDX_Text(dx, "m_fPosZ", m_r.m_fPosZ);
    DDX_Text(dx, "m_sFatherOrSon", m_r.m_sFatherOrSon);
    DDX_Text(dx, "m_sJoint", m_r.m_sJoint);
    DDX_Text(dx, "m_sFoot", m_r.m_sFoot);
    DDX_Text(dx, "m_sCfgNo", m_r.m_sCfgNo);
    DDX_Text(dx, "m_sGroupCfgNo", m_r.m_sGroupCfgNo);
    DDX_Text(dx, "m_nStatMatCoef", m_r.m_nStatMatCoef);
    DDX_CBIndex(dx, "m_iShortJg", m_r.m_iShortJg);
    // "依附关系"
    DDX_Text(dx, "m_sAttachJg2", m_r.m_sAttachJg2);
    DDX_Text(dx, "m_sAttachJg1", m_r.m_sAttachJg1);
    DDX_Text(dx, "m_sAttachNode2", m_r.m_sAttachNode2);
    DDX_Text(dx, "m_sAttachNode1", m_r.m_sAttachNode1);
    DDX_Text(dx, "m_sFatherJg", m_r.m_sFatherJg);
    // The record holds 12 when no type is chosen, one past the last entry, 11.
    DDX_CBIndex(dx, "m_iAttachType", m_r.m_iAttachType);
    DDX_Text(dx, "m_fAttachOffset", m_r.m_fAttachOffset);
    DDX_Text(dx, "m_fAttachScale", m_r.m_fAttachScale);
    DDX_Text(dx, "m_sMirZ", m_r.m_sMirZ);
    DDX_Text(dx, "m_sFatherNode", m_r.m_sFatherNode);
    DDX_Text(dx, "m_sMirX", m_r.m_sMirX);
    DDX_Text(dx, "m_sMirY", m_r.m_sMirY);
    DDX_Text(dx, "m_sDatumPlane", m_r.m_sDatumPlane);
}

void CNodePropSheetBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetCaption("节点属性");
    // Both lists must be in place before UpdateData, which selects their entries by index.
    c.SetItems("m_iAttachType", NodeAttachTypeItems());
    c.SetItems("m_iShortJg", m_r.m_arrShortJg);
    CNode* node = m_r.m_pNode;
    const bool hasShort = !m_r.m_arrShortJg.empty();
    c.Enable("btnShortJgProp", hasShort);
    c.Enable("btnDelShortJg", hasShort);
    c.Enable("btnNextGroup", node && m_r.m_pCurModuleRec && m_r.m_pCurModuleRec->next);
    // The type the sheet opens with is the first one a failed check returns to.
    m_iPrevAttachType = m_r.m_iAttachType;
    c.SetText("lblAttachNode1", "节点1:");
    UpdateData(c, false);
}

// Leaves one member group and shows another. The typed segment number is read and stored in the
// old group before the pointer moves; otherwise it would be lost or land in the new group. If the
// controls cannot be read, the sheet stays on the old group.
void CNodePropSheetBehaviour::ShowModuleRec(IDialogControls& c, CNodeLinkRec* rec)
{
    if (!UpdateData(c, true))
        return;
    if (m_r.m_pCurModuleRec)
        m_r.m_pCurModuleRec->segNo = m_r.m_nSegNo;
    m_r.m_pCurModuleRec = rec;
    // The groups form a chain with forward links only, so the way back is through btnFirstGroup.
    c.Enable("btnNextGroup", rec && rec->next);
    if (rec) {
        m_r.m_nSegNo = rec->segNo;
        m_r.m_sJoint.Format("接头:0X%X", rec->jointHandle);
        m_r.m_sFoot.Format("塔脚:0X%X", rec->footHandle);
        m_r.m_sGroupCfgNo = BitWordToNoText(rec->cfgWord);
    }
    if (m_r.m_pNode)
        m_r.m_sCfgNo = BitWordToNoText(m_r.m_pNode->cfgWord);
    UpdateData(c, false);
}

// Tests in order that the named parts exist, that the type has all the handles it needs, and for
// type 4 that the two angles are not parallel; the first failure is returned. It reads the record
// and not the controls, so the caller must run UpdateData first.
CString CNodePropSheetBehaviour::CheckAttach(CTower& tower) const
{
    // Zero counts as no handle, which is what an unset entry must mean in the tests below.
    uint32_t nodes[2] = {}, jgs[2] = {}, plane = 0;
    ParseHandleText(m_r.m_sAttachNode1, nodes[0]);
    ParseHandleText(m_r.m_sAttachNode2, nodes[1]);
    ParseHandleText(m_r.m_sAttachJg1, jgs[0]);
    ParseHandleText(m_r.m_sAttachJg2, jgs[1]);
    ParseHandleText(m_r.m_sDatumPlane, plane);
    for (int i = 0; i < 2; ++i) {
        if (nodes[i] > kFirstHandle && !tower.Node.FromHandle(nodes[i]))
            return FormatText("找不到第%d个依附节点", i + 1);
        if (jgs[i] > kFirstHandle && !tower.FromRodHandle(jgs[i]))
            return FormatText("找不到第%d个依附角钢", i + 1);
    }
    // An unknown datum plane matters for types 9 to 11 only, whereas the nodes and angles above
    // are looked up whatever the type.
    const int type = m_r.m_iAttachType;
    if (type >= 9 && type <= 11 && plane > kFirstHandle && !tower.DatumPlane.FromHandle(plane))
        return "找不到依附基准面";
    // Tells only that a handle is given; whether its part exists was settled above.
    auto set = [](uint32_t h) { return h >= kFirstHandle; };
    bool ok = true;
    // Type 5, for example, fails with two nodes but no first angle. Types outside 1 to 11 need
    // nothing and pass.
    switch (type) {
    case 1: case 2: case 3: ok = set(nodes[0]) && set(nodes[1]); break;
    case 4: ok = set(jgs[0]) && set(jgs[1]); break;
    case 5: ok = set(nodes[0]) && set(nodes[1]) && set(jgs[0]); break;
    case 6: case 7: case 8: ok = set(nodes[0]) && set(jgs[0]); break;
    case 9: case 10: case 11: ok = set(plane); break;
    default: break;
    }
    if (!ok)
        return "依附条件不满足,依附类型回滚!";
    if (type == 4) {
        f3dPoint dir[2];
        for (int i = 0; i < 2; ++i) {
            CJgPart* jg = tower.Jg.FromHandle(jgs[i]);
            if (!jg)
                jg = tower.GroupJg.FromHandle(jgs[i]);
            // Without both end nodes there is no direction to compare, so the parallel test is
            // left out and the check passes.
            if (!jg || !jg->startNode || !jg->endNode)
                return CString();
            dir[i] = jg->startNode->pos - jg->endNode->pos;
            normalize(dir[i]);
        }
        // The absolute value makes the order of the end nodes irrelevant. The limit lies near 14
        // degrees: angles 10 degrees apart give 0.985 and are refused, 20 degrees give 0.940 and
        // pass.
        if (std::fabs(dot_prod(dir[0], dir[1])) > 0.97)
            return "依附角钢平行,依附类型回滚!";
    }
    return CString();
}

// Only the type is rolled back on a failure; the typed handles stay so that they can be corrected.
// Without a current tower the type is accepted unchecked.
void CNodePropSheetBehaviour::OnAttachTypeChanged(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return;
    c.SetText("lblAttachNode1", "节点1:");
    CTower* tower = CTower::GetCurTower();
    CString failure = tower ? CheckAttach(*tower) : CString();
    if (!failure.IsEmpty()) {
        ShowMessage(failure);
        m_r.m_iAttachType = m_iPrevAttachType;
        UpdateData(c, false);
    }
    // Reached after a rollback too, where both values are already equal.
    m_iPrevAttachType = m_r.m_iAttachType;
}

// The branches before the node test touch only the record and the controls; those after it use the
// node and rely on that test.
void CNodePropSheetBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    (void)event;
    CNode* node = m_r.m_pNode;
    if (name == "m_iAttachType") {
        OnAttachTypeChanged(c);
    } else if (name == "btnCopyPos") {
        if (UpdateData(c, true))
            WriteClipPoint(f3dPoint(m_r.m_fPosX, m_r.m_fPosY, m_r.m_fPosZ));
    } else if (name == "btnPastePos") {
        f3dPoint p;
        if (ReadClipPoint(p)) {
            m_r.m_fPosX = p.x;
            m_r.m_fPosY = p.y;
            m_r.m_fPosZ = p.z;
            UpdateData(c, false);
        }
    } else if (!node) {
        return;
    } else if (name == "m_sAttachNode1" || name == "m_sAttachNode2" || name == "m_sAttachJg1" || name == "m_sAttachJg2") {
        OnAttachButton(c, name);
    } else if (name == "m_sFatherJg") {
        OnFatherJgButton(c);
    } else if (name == "btnDesignPos") {
        // The gauges of the node's datum line go into the node at once.
        EditNodePosDesign(*node);
    } else if (name == "btnCfgNo") {
        // Changes the node at once, whatever the sheet's end.
        if (EditNumberMask(node->cfgWord)) {
            m_r.m_sCfgNo = BitWordToNoText(node->cfgWord);
            node->UpdateShortJgCfg();
            c.SetText("m_sCfgNo", m_r.m_sCfgNo);
        }
    } else if (name == "btnGroupCfgNo") {
        if (m_r.m_pCurModuleRec && EditNumberMask(m_r.m_pCurModuleRec->cfgWord)) {
            m_r.m_sGroupCfgNo = BitWordToNoText(m_r.m_pCurModuleRec->cfgWord);
            c.SetText("m_sGroupCfgNo", m_r.m_sGroupCfgNo);
        }
    } else if (name == "btnFirstGroup") {
        ShowModuleRec(c, &node->linkRec);
    } else if (name == "btnNextGroup") {
        if (m_r.m_pCurModuleRec && m_r.m_pCurModuleRec->next)
            ShowModuleRec(c, m_r.m_pCurModuleRec->next);
    } else if (name == "btnDelShortJg" || name == "btnShortJgProp") {
        // The list index is also the index into m_arrShortJg, so the two must be kept in the same
        // order.
        const int at = c.GetValue("m_iShortJg");
        if (at < 0 || at >= static_cast<int>(m_r.m_arrShortJg.size()))
            return;
        uint32_t h = 0;
        ParseHandleText(m_r.m_arrShortJg[static_cast<size_t>(at)], h);
        CTower* tower = CTower::GetCurTower();
        if (name == "btnShortJgProp") {
            // A part can be found only through a tower, so the test of part below covers the tower
            // as well.
            CPart* part = tower ? tower->FromHandle(h) : nullptr;
            if (part && m_r.m_pHost)
                ShowPartProperty(*m_r.m_pHost, *tower, part);
            return;
        }
        // The handle was parsed before this, since the erase destroys its text. The record, the
        // node and the shown list then lose the same entry together.
        m_r.m_arrShortJg.erase(m_r.m_arrShortJg.begin() + at);
        node->DeleteShortJg(h);
        c.SetItems("m_iShortJg", m_r.m_arrShortJg);
        const bool left = !m_r.m_arrShortJg.empty();
        c.Enable("btnShortJgProp", left);
        c.Enable("btnDelShortJg", left);
    }
}
