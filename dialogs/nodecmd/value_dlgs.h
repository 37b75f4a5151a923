// Small value dialogs of the member commands: "火曲线设计" (where a bend line lies and its
// radius), "输入" (one integer under a title the opener gives) and "确定角钢空间摆放" (how a new
// angle lies).
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "model/parts/angle/placement_dialog.h"

#include <cstdint>

// "火曲线设计" (dialog 295).
class CDesBendLineDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesBendLineDlg";
    CDesBendLineDlg() : CDialogRecord(kDialogName) {}
    double m_fOffset = 0; // "偏移量"
    int32_t m_iOffsetDatum = 0; // "偏移基准方向": 0 "始端角钢", 1 "终端角钢"
    double m_fBendRadius = 0; // "火曲半径"
    int32_t m_iBendDatumLeg = 2; // "火曲基准方向": 0 "X肢", 1 "Y肢", 2 "双肢"
};

class CDesBendLineDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesBendLineDlg;
    explicit CDesBendLineDlgBehaviour(CDesBendLineDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    CDesBendLineDlg& m_r;
};

// "输入" (dialog 186): the caption is "输入" followed by the value title, which also stands beside
// the edit. Only an OK button; Esc leaves without it.
class CInputDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CInputDlg";
    CInputDlg() : CDialogRecord(kDialogName) {}
    int32_t m_nValue = 0;
    CString m_sValueTitle;
};

class CInputDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CInputDlg;
    explicit CInputDlgBehaviour(CInputDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CInputDlg& m_r;
};

// "确定角钢空间摆放" (dialog 189): the four placements as one radio group, only an OK button.
class CJgPlaceDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CJgPlaceDlg;
    explicit CJgPlaceDlgBehaviour(CJgPlaceDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    CJgPlaceDlg& m_r;
};
