// The node property sheet's filling from a node and its write-back.
#include "dialogs/props/node_prop_sheet.h"

#include "dialogs/props/part_props.h"
#include "dialogs/props/props_text.h"
#include "model/base/bitword.h"
#include "model/tower/tower.h"

#include <cmath>

void CNodePropSheet::InitNode(CNode* node)
{
    m_pNode = node;
    if (!node)
        return;
    if (m_pHost)
        m_pHost->SetEntitySelected(node->handle, 1);

    // "常规"
    m_pCurModuleRec = &node->linkRec;
    m_nNodeNo = node->nodeNo;
    m_nSegNo = node->linkRec.segNo;
    m_sJoint.Format("接头:0X%X", node->linkRec.jointHandle);
    m_sFoot.Format("塔脚:0X%X", node->linkRec.footHandle);
    m_nStatMatCoef = static_cast<uint32_t>(node->statMatCoef);
    m_sFatherOrSon = node->fatherNodeHandle >= kFirstHandle ? "子节点" : "父节点";
    m_fPosX = node->pos.x;
    m_fPosY = node->pos.y;
    m_fPosZ = node->pos.z;
    m_sLayer = node->GetLayer();
    m_sHandle = HandleText(node->handle);
    m_sCfgNo = BitWordToNoText(node->cfgWord);
    m_sGroupCfgNo = BitWordToNoText(node->linkRec.cfgWord);
    m_arrShortJg.clear();
    if (node->shortJgList)
        for (uint32_t h : *node->shortJgList)
            m_arrShortJg.push_back(HandleText(h));
    m_iShortJg = 0;

    // "依附关系"
    m_sFatherNode = HandleText(node->fatherNodeHandle);
    m_sFatherJg = HandleText(node->fatherJgHandle);
    m_iAttachType = node->attachType >= 0 && node->attachType <= 11 ? node->attachType : 12;
    m_fAttachScale = node->attachScale;
    m_fAttachOffset = node->attachOffset;
    m_sAttachNode1 = HandleText(node->attachNode[0]);
    m_sAttachNode2 = HandleText(node->attachNode[1]);
    m_sAttachJg1 = HandleText(node->attachJg[0]);
    m_sAttachJg2 = HandleText(node->attachJg[1]);
    m_sMirY = HandleText(node->mirYHandle);
    m_sMirX = HandleText(node->mirXHandle);
    m_sMirZ = HandleText(node->mirZHandle);
    m_sDatumPlane = CString();
    if (node->datumPlaneHandle >= kFirstHandle)
        m_sDatumPlane.Format("%X", node->datumPlaneHandle);
}

namespace {

// A handle text read back: a text that is no hexadecimal number leaves the field as it was.
void ReadHandle(const CString& text, uint32_t& field)
{
    uint32_t h = 0;
    if (ParseHandleText(text, h))
        field = h;
}

} // namespace

void CNodePropSheet::ApplyNode()
{
    m_bModified = 0;
    CNode* node = m_pNode;
    if (!node)
        return;
    if (m_pHost)
        m_pHost->SetEntitySelected(node->handle, 0);

    const f3dPoint pos(m_fPosX, m_fPosY, m_fPosZ);
    if (std::fabs(pos.x - node->pos.x) > 1e-9 || std::fabs(pos.y - node->pos.y) > 1e-9
        || std::fabs(pos.z - node->pos.z) > 1e-9) {
        node->pos = pos;
        m_bModified = 1;
    }

    ReadHandle(m_sFatherJg, node->fatherJgHandle);
    ReadHandle(m_sAttachNode1, node->attachNode[0]);
    ReadHandle(m_sAttachNode2, node->attachNode[1]);
    ReadHandle(m_sAttachJg1, node->attachJg[0]);
    ReadHandle(m_sAttachJg2, node->attachJg[1]);

    // No type chosen (a stored type outside 0 to 11 opens with none) keeps the stored type.
    const int32_t type = m_iAttachType >= 0 && m_iAttachType <= 11 ? m_iAttachType : node->attachType;
    if (type != node->attachType || m_fAttachScale != node->attachScale || m_fAttachOffset != node->attachOffset)
        m_bModified = 1;
    node->attachType = static_cast<int16_t>(type);
    node->attachScale = m_fAttachScale;
    node->attachOffset = m_fAttachOffset;
    // The datum plane decides the position of types 9 to 11: a changed plane is a changed
    // position rule. An empty box names none; a text that is no handle keeps the plane.
    uint32_t plane = node->datumPlaneHandle;
    if (CString(m_sDatumPlane).Trim().IsEmpty())
        plane = 0;
    else
        ReadHandle(m_sDatumPlane, plane);
    const bool wasNone = node->datumPlaneHandle < kFirstHandle;
    if (plane != node->datumPlaneHandle && !(wasNone && plane < kFirstHandle)) {
        node->datumPlaneHandle = plane;
        m_bModified = 1;
    }

    if (m_pCurModuleRec)
        m_pCurModuleRec->segNo = m_nSegNo;
    node->statMatCoef = static_cast<int32_t>(m_nStatMatCoef);
    node->nodeNo = m_nNodeNo;
    // A code of more than three letters is refused and the old one kept.
    node->SetLayer(m_sLayer);
    node->MarkModified();
}
