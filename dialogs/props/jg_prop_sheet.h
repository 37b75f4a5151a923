// "角钢属性": the angle property sheet's data ("常规" and "连接" pages), filled from an angle and
// written back into it.
#pragma once

#include "geometry/entities/point3d.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>

class IPartPropHost;
struct CJgPart;

// The sheet's record: the values of both pages as plain members. The pages' buttons (locks,
// position and normal design, cuts, gauges, end nodes, leg numbers) act on the angle themselves;
// what reaches the angle through OK is written by ApplyJg.
class CJgPropSheet : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CJgPropSheet";
    // The host marks the angle selected and not selected in the display; may be null.
    explicit CJgPropSheet(IPartPropHost* host = nullptr) : CDialogRecord(kDialogName), m_pHost(host) {}

    // Marks the angle selected and fills every value of both pages from it.
    void InitJg(CJgPart* jg);
    // Writes the values back in the sheet's order and recomputes the end positions. A text thrown
    // by the model on the way is shown, followed by "数据更新失败"; the steps before it stay
    // applied and the later ones are skipped. Returns false in that case.
    bool ApplyJg();

    CJgPart* m_pJg = nullptr;

    // ---- "常规" ----
    CString m_sJgGuiGe; // "角钢规格:" "%.0fX%.0f"
    int32_t m_iMaterial = -1; // "角钢材质:" 0 "Q235", 1 "Q345"
    CString m_sHandle; // "句柄:"
    CString m_sLayer; // "图层:"
    CString m_sFatherJgHandle; // "父角钢句柄:"
    CString m_sFatherOrSon; // "子角钢" / "父角钢"
    CString m_sMirYHandle; // "Y轴对称:" (x to -x)
    CString m_sMirXHandle; // "X轴对称:" (y to -y)
    CString m_sMirZHandle; // "Z轴对称:"
    f3dPoint m_startPos; // "楞线起点坐标:"
    f3dPoint m_endPos; // "楞线终点坐标:"
    double m_fStartOddment = 0; // "正负头" "始端:"
    double m_fEndOddment = 0; // "终端:"
    CString m_sStartWingOddment; // leg oddments "%+.0f/%+.0f", empty when both are below 1
    CString m_sEndWingOddment;
    CString m_sPartNo; // "编号:", at most 8 characters
    int32_t m_nStatMatNo = 0; // "统材号:"
    int32_t m_bShowHoles = 0; // "显示孔"
    int32_t m_bVirtual = 0; // "隐含角钢"
    CString m_sCfgNo; // "配材号" numbers
    uint32_t m_nStatMatCoef = 0; // "统材系数:"
    double m_fLength = 0; // "实际长度:"
    int32_t m_bGroupJg = 0; // "组合间隙:" shown (combined angles only)
    double m_fGroupJgSpace = 0; // "组合间隙:" 0 to 2000, read by the caller
    CString m_sNotes; // "备注:", at most 49 characters
    int32_t m_nSegNo = 0; // "分段号:"

    // ---- "连接" ----
    CString m_sStartLsGuiGe = "20"; // "螺栓规格(始): M"
    int32_t m_nStartLsCount = 0; // "螺栓数量(始):"
    int32_t m_nStartLsRows = 0; // "螺栓排数(始):"
    CString m_sEndLsGuiGe = "20";
    int32_t m_nEndLsCount = 0;
    int32_t m_nEndLsRows = 0;
    CString m_sStartNode; // "起点句柄:", "0X0" without a node
    CString m_sEndNode; // "终点句柄:"
    f3dPoint m_wingNormX; // "X肢法线方向(xyz)"
    f3dPoint m_wingNormY; // "Y肢法线方向(xyz):"
    CString m_sWingAngle; // "两肢夹角(°):" "%.1f"
    CString m_sWingAngleTreatment; // "开角处理" / "无特殊处理" / "合角处理"
    int32_t m_iOpenWing = 2; // "开合肢": 0 X, 1 Y, 2 "自动"
    int32_t m_bUseOwnGauge = 0; // "启用特殊准距"
    int32_t m_iFlatPos = 0; // "压扁处理": 0 "无", 1 "始端", 2 "终端"
    int32_t m_iFlatWing = 0; // "压扁肢": 0 X, 1 Y
    double m_fFlatLength = 0; // "压扁长度:" 0 to 100000

    // The user chose to send the angle to the part editor.
    int32_t m_bSendToPartEditor = 0;

    IPartPropHost* Host() const { return m_pHost; }

private:
    void Write();
    IPartPropHost* m_pHost;
};

// The treatment of the leg angle in degrees: above 92 "开角处理", below 88 "合角处理", else
// "无特殊处理".
const char* WingAngleTreatment(double degrees);
