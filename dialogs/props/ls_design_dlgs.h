// The bolt's two design dialogs that "螺栓属性" opens, "螺栓位置设计" and "螺栓法线设计", and the
// conditions of the angle bolt check "螺栓合法条件".
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>

// "螺栓位置设计" (resource 199): filled from the bolt's position design record by "螺栓属性".
class CDesLsPosDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesLsPosDlg";
    CDesLsPosDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iPosType = 0; // "定位方式" 0 to 6
    CString m_sDatumJg1; // "基准角钢1", hexadecimal handle
    CString m_sDatumJg2; // "基准角钢2"
    CString m_sDatumNodeOrLs; // the node (modes 0 to 3) or the bolt (4 to 6)
    CString m_sNodeOrLsLabel = "基准节点";
    double m_fLenOffset = 0; // "纵向距离"
    double m_fWingOffset = 0; // "横向距离"
    int32_t m_iLenDirect = 0; // "角钢纵向偏移方向": 0 "始->终", 1 "终->始"
    int32_t m_iOffsetWing = 0; // "偏移肢": 0 "X肢", 1 "Y肢"
    double m_fNormOffset = 0; // "法向偏移"
    double m_fG1 = 0; // "基准心距1"
    double m_fG2 = 0; // "基准心距2"
};

class CDesLsPosDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesLsPosDlg;
    explicit CDesLsPosDlgBehaviour(CDesLsPosDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    // A node or bolt handle above 0x20 must name one of the tower's.
    bool OnOK(IDialogControls& c) override;

private:
    void SetLabel();
    CDesLsPosDlg& m_r;
};

// "螺栓法线设计" (resource 201).
class CDesBoltNormDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesBoltNormDlg";
    CDesBoltNormDlg() : CDialogRecord(kDialogName) {}
    CString m_sDatumJg; // "基准法线角钢", hexadecimal handle
    int32_t m_iDatumLeg = 0; // "基准肢": 0 "X肢法线", 1 "Y肢法线"
    int32_t m_iDirection = 0; // "朝向": 0 "朝外", 1 "朝内"
    int32_t m_bSpecNorm = 0; // "指定法线"
};

class CDesBoltNormDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesBoltNormDlg;
    explicit CDesBoltNormDlgBehaviour(CDesBoltNormDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    void Enable(IDialogControls& c);
    CDesBoltNormDlg& m_r;
};

// "螺栓合法条件" (resource 191): one instance for the program run, so the conditions keep their
// last values; only an OK button.
class CLsValidCondDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CLsValidCondDlg";
    CLsValidCondDlg() : CDialogRecord(kDialogName) {}
    int32_t m_bCutAngleDist = 1; // "切角边距"
    int32_t m_bEndDist = 1; // "螺栓端距"
    int32_t m_bRollingDist = 1; // "轧制边距"
    double m_fTolerance = 0.5; // "误差范围:" 0 to 100

    // The program's one instance.
    static CLsValidCondDlg& Instance();
};

class CLsValidCondDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CLsValidCondDlg;
    explicit CLsValidCondDlgBehaviour(CLsValidCondDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    CLsValidCondDlg& m_r;
};
