// The behaviour of "火曲角钢" and "组合构件" on their named controls; the records fill themselves
// from their part (dialogs/props/part_dialogs.h).
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/props/part_dialogs.h"

// "火曲角钢": size and material shown disabled, the current bend stepped through by "首火曲点" and
// "下一火曲点", its radius stored at once while it is typed.
class CHuoQuJgDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CHuoQuJgDlg;
    explicit CHuoQuJgDlgBehaviour(CHuoQuJgDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    void ShowBend(IDialogControls& c);
    CHuoQuJgDlg& m_r;
};

// "组合构件": the member parts in a table; "分段属性" names the selected one and closes with OK.
class CGroupPartDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CGroupPartDlg;
    explicit CGroupPartDlgBehaviour(CGroupPartDlg& record) : m_r(record) {}
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    CGroupPartDlg& m_r;
};
