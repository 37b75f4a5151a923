// "配材号设定" / "螺栓射线号设定": a 32-bit mask of numbers 1 to 32 edited as two lists, the members
// and the rest, with entries moved by "<-", "->" or a double-click.
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>

class CCfgNoDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CCfgNoDlg";
    CCfgNoDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iMode = 0;      // 0 leg numbers, 1 bolt ray numbers
    uint32_t m_dwCfgNo = 0;   // bit n-1 for number n
};

class CCfgNoDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CCfgNoDlg;
    explicit CCfgNoDlgBehaviour(CCfgNoDlg& record) : m_r(record) {}
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls&) override { return true; }

private:
    void FillLists(IDialogControls& c);
    // Moves the chosen entry of one list to the other, setting or clearing its bit.
    void Move(IDialogControls& c, const char* from, bool toMember);
    CCfgNoDlg& m_r;
};

// Opens the dialog on a mask; true with the new mask on OK.
bool EditNumberMask(uint32_t& mask, int32_t mode = 0);
