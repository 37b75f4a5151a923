// "节点属性": the node property sheet's data ("常规" and "依附关系" pages), filled from a node and
// written back into it.
#pragma once

#include "geometry/entities/point3d.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <vector>

class IPartPropHost;
struct CNode;
struct CNodeLinkRec;

// The sheet's record: the values of both pages as plain members. The pages' buttons (attach
// handles, leg numbers, position design, member groups) act on the node themselves; what reaches
// the node through OK is written by ApplyNode.
class CNodePropSheet : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CNodePropSheet";
    // The host marks the node selected and not selected in the display; may be null.
    explicit CNodePropSheet(IPartPropHost* host = nullptr) : CDialogRecord(kDialogName), m_pHost(host) {}

    // Fills both pages from the node and marks it selected in the display.
    void InitNode(CNode* node);
    // Writes the pages back into the node; afterwards m_bModified tells whether its position,
    // attach type, proportion or offset distance (or datum plane) changed.
    void ApplyNode();

    int32_t m_bModified = 0;
    CNode* m_pNode = nullptr;

    // ---- "常规" ----
    CNodeLinkRec* m_pCurModuleRec = nullptr; // the member group shown by the group controls
    CString m_sHandle; // "句柄:" "0X%X"
    int32_t m_nNodeNo = 0; // "编  号:"
    int32_t m_nSegNo = 0; // "分段号:" of the current member group
    CString m_sLayer; // "图层:", at most 3 characters
    double m_fPosX = 0; // "准线坐标:"
    double m_fPosY = 0;
    double m_fPosZ = 0;
    CString m_sFatherOrSon; // "子节点" / "父节点"
    CString m_sJoint; // "接头:0X%X"
    CString m_sFoot; // "塔脚:0X%X"
    CString m_sCfgNo; // "总配材号" numbers
    CString m_sGroupCfgNo; // "组配材号" numbers
    uint32_t m_nStatMatCoef = 1; // "统材系数:"
    std::vector<CString> m_arrShortJg; // "附加短角钢:" entries "0X%X"
    int32_t m_iShortJg = 0;

    // ---- "依附关系" ----
    CString m_sAttachJg2; // "角钢2："
    CString m_sAttachJg1; // "角钢1："
    CString m_sAttachNode2; // "节点2："
    CString m_sAttachNode1; // "节点1："
    CString m_sFatherJg; // "父角钢句柄:"
    int32_t m_iAttachType = 0; // "坐标依附类型:" 0 to 11; 12 when none is selected
    double m_fAttachOffset = 0; // "偏移点偏移距离"
    double m_fAttachScale = 0; // "比例点所占比例"
    CString m_sMirZ; // "Z轴对称:"
    CString m_sFatherNode; // "父节点句柄:"
    CString m_sMirX; // "X对称:"
    CString m_sMirY; // "Y对称:"
    CString m_sDatumPlane; // "基准面:     0X", hexadecimal without prefix; empty for none

    // The host marks the node in the display and opens the properties of its short angles.
    IPartPropHost* m_pHost;
};
