// "设置NC驱动" (dialog 192): the angle NC driver file, the output folder of the NC files and the
// number prefix put in front of every part number.
#pragma once

#include "dialogs/dialog_behaviour.h"

class CSetNcDrvDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSetNcDrvDlg";
    CSetNcDrvDlg() : CDialogRecord(kDialogName) {}
    CString m_sJgNcDrvFile; // "角钢NC驱动:"
    CString m_sWorkDirectory; // "输出目录:"
    CString m_sPartNoPrefix; // "编号前缀:", at most 5 characters
};

class CSetNcDrvDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CSetNcDrvDlg;
    explicit CSetNcDrvDlgBehaviour(CSetNcDrvDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    // Button 1102 "...": a driver file chosen in the file dialog replaces the path.
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    CSetNcDrvDlg& m_r;
};
