// The bent-angle dialog "火曲角钢", the joint dialog "接头" and the composite-part dialog "组合构件":
// records that fill themselves from their part and apply their own changes.
#pragma once

#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <functional>
#include <vector>

struct CHuoQuJgPart;
struct CJgPart;
struct CJoint;
struct CPart;

// "火曲角钢" (template 196). Size and material are shown disabled; the bend radius of the current
// bend (stored in the segment before it) is edited at once, whatever the dialog's end.
class CHuoQuJgDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CHuoQuJgDlg";
    CHuoQuJgDlg() : CDialogRecord(kDialogName) {}

    // Fills the values from m_pHuoQuJg and selects the first bend.
    void OnInitDialog();
    // "首火曲点" / "下一火曲点": the current bend, its two statics and its radius.
    void OnFirstBend();
    void OnNextBend();
    // "火曲半径:" typed: stored at once as the radius of the current bend.
    void OnBendRadiusChanged();
    // OK: the bent angle takes size, number, material and material numbers; every segment takes
    // the segment number and the bent angle's size, material, material numbers and leg word.
    void OnOK();
    // Fills, runs and, on OK, applies; IDOK or IDCANCEL.
    int DoModal();

    CHuoQuJgPart* m_pHuoQuJg = nullptr;
    int32_t m_iCurBend = 0; // the current bend lies after segment m_iCurBend (0-based)
    CString m_sJgGuiGe; // "角钢规格:" "%.0fX%.0f"
    int32_t m_iMaterial = 0; // "角钢材质:" 0 "Q235", 1 "Q345"
    CString m_sHandle; // "句柄:" "0X%X"
    CString m_sPartNo; // "编号:"
    int32_t m_nStatMatNo = 0; // "统材号:"
    uint32_t m_nStatMatCoef = 1; // "统材系数:"
    int32_t m_nSegNo = 0; // "分段号:" of the first segment
    CString m_sCfgNo; // "配材号" numbers
    double m_fLength = 0; // "实际长度:"
    CString m_sStartJg; // "始端角钢:0X%X"
    CString m_sEndJg; // "终端角钢:0X%X"
    double m_fHuoQuR = 0; // "火曲半径:"
    CString m_sNotes; // "备注:"
    int32_t m_bNextBendEnabled = 0; // "下一火曲点" enabled

private:
    CJgPart* Segment(int i) const;
    void ShowBend();
};

// One entry of the joint dialog's "附属构件:" list.
struct JointPartEntry {
    CString text; // the part number
    uint32_t handle = 0;
    char key = 0; // the key letter stored with the part in the joint
    bool plate = false;
};

// "接头" (template 329). Edits of numbers and materials change the model at once; OK gives every
// part of the joint its leg-membership word and the typed segment number.
class CJointDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CJointDlg";
    CJointDlg() : CDialogRecord(kDialogName) {}

    void OnInitDialog();
    // The attached-part step: labels, enabling and the values of the picked part.
    void OnSelectPart();
    // Typed number or picked material of the picked part, applied to the model at once.
    void OnJgPartNoChanged();
    void OnPlankPartNoChanged();
    void OnJgMaterialChanged();
    void OnPlankMaterialChanged();
    void OnOK();
    int DoModal();

    CJoint* m_pJoint = nullptr;
    CString m_sHandle; // "接头句柄:0X%X"
    int32_t m_iJointStyle = 0; // "接头形式:" (disabled)
    CString m_sCfgNo; // "配材号" numbers of the joint's leg word
    int32_t m_nSegNo = 0; // "分段号:"
    std::vector<JointPartEntry> m_arrPart; // "附属构件:": angles, then plates
    int32_t m_iCurPart = 0;
    CString m_sKey = "标识符:'A'"; // "标识符:%C"
    CString m_sCurPartHandle; // "当前附属构件句柄:0X%X"
    CString m_sJgPartNo; // beside "角钢:"
    CString m_sJgGuiGe = "L100X10"; // "L%.0fX%.0f"
    int32_t m_iJgMaterial = 0; // "0.Q235", "1.Q345"
    CString m_sPlankPartNo; // beside "钢板:"
    int32_t m_nPlankThick = 0;
    int32_t m_iPlankMaterial = 0;
    int32_t m_bJgEditable = 1; // angle number and material enabled (else the plate's)
    // "属性": the opener shows the part's own property dialog; "构件编辑器" leaves the part to
    // open in the part editor after the dialog.
    std::function<void(CPart*)> showPartProperty;
    uint32_t m_hEditPart = 0;

private:
    CPart* CurPart() const;
};

// One row of the composite-part list.
struct GroupPartRow {
    CString handle; // "分段句柄" "0X%X"
    CString partNo; // "编号"
    CString kind; // "类别"
};

// "组合构件" (template 175): the segments of a composite part; "分段属性" names the selected one.
class CGroupPartDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CGroupPartDlg";
    CGroupPartDlg() : CDialogRecord(kDialogName) {}

    // One row per member part: segments of a bent angle, angles then plates of a joint, plates
    // of a foot plate; no rows for any other part or none.
    void OnInitDialog();
    // "分段属性": the selected row's handle becomes the result with the open flag; true when the
    // dialog ends with OK. Without a selected row the button does nothing.
    bool OnSegProp();
    int DoModal();

    CPart* m_pPart = nullptr;
    std::vector<GroupPartRow> m_arrRow;
    int32_t m_iSelRow = -1;
    uint32_t m_hSelPart = 0; // the chosen part (0 none)
    int32_t m_bOpenPart = 0; // the opener is asked to open it
};
