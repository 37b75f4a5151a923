// "连接塔材": what member linking needs for a new angle between two picked nodes: end bolts, size and
// material, position and kind (the layer letters), symmetry, the side-face counterpart, the part
// numbers of the member and its mirrors, special gauges and the flat-push and ridge-line options.
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>

class CLinkJgDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CLinkJgDlg";
    CLinkJgDlg() : CDialogRecord(kDialogName) {}
    int32_t m_gX[4] = { 50, 37, 74, 0 }; // X-leg gauges g, g1, g2, g3
    int32_t m_gY[4] = { 50, 37, 74, 0 }; // Y-leg gauges
    int32_t m_iViewType = 1; // written by the link command before each showing; 5 any face
    int32_t m_bEnableSymmetry = 1;
    int32_t m_iSymmetry = 0; // "对称信息:"
    int32_t m_iMaterial = 0; // "角钢材质:" 0 Q235, 1 Q345; 0 at every showing
    int32_t m_iPosition = 0; // "塔材位置": 0 "头部", 1 "塔身", 2 "腿部"
    int32_t m_iJgType = 0; // "塔材类型": 0 "主材", 1 "斜材", 2 "补材", 3 "横材"
    int32_t m_nStartLsCount = 2;
    int32_t m_nEndLsCount = 2;
    CString m_sEndLsGuiGe = "20"; // bolt diameters without the "M"
    CString m_sStartLsGuiGe = "20";
    int32_t m_bMirSide = 0; // "镜像侧面"
    CString m_sPartNo; // "编号"
    CString m_sMirXPartNo; // "X对称"
    CString m_sMirYPartNo; // "Y对称"
    CString m_sMirZPartNo; // "Z轴对称"
    CString m_sJgGuiGe = "100X10"; // "角钢规格:"
    double m_fNominalSize = 0; // "名义尺寸:", 0 at every opening
    int32_t m_bSpecZhunJu = 0; // "启用特殊准距"
    int32_t m_bStartFlatPush = 0; // "始端平推"
    int32_t m_bEndFlatPush = 0; // "终端平推"
    int32_t m_bStartToBer = 0; // "始端交于楞线"
    int32_t m_bEndToBer = 0; // "终端交于楞线"
};

// The one instance of the program: the values typed last are the defaults of the next link.
CLinkJgDlg& LinkJgDlg();

// The bolt diameter a leg width calls for: below 63 mm "16", below 140 mm "20", else "24".
const char* LinkBoltSizeForWidth(double wingWide);
// The mirror numbers following an edited part number: Z takes the number; X and Y take it whole
// when X differs in length, and each digit of the number then replaces the character at its
// place in X, which Y copies. Lengths and places count characters. (Z12A with X Z10B: X and Y
// Z12B.)
void FollowPartNumber(const CString& number, CString& mirX, CString& mirY, CString& mirZ);

class CLinkJgDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CLinkJgDlg;
    explicit CLinkJgDlgBehaviour(CLinkJgDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // The three mirror number edits by the symmetry: only those of the chosen mirrors.
    void EnableMirNumbers(IDialogControls& c);
    void OnSizeChosen(IDialogControls& c);
    CLinkJgDlg& m_r;
};
