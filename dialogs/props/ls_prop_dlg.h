// The behaviour of "螺栓属性" on its named controls: size list and hole diameter, grip and
// double-nut length, the statistics and pad rules, and what OK stores into the bolt.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/props/part_props.h"

class CLsPropDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CLsPropDlg;
    explicit CLsPropDlgBehaviour(CLsPropDlg& record) : m_r(record) {}

    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    void OnPickSize(IDialogControls& c);
    void OnGripOrNut(IDialogControls& c);
    void EnablePad(IDialogControls& c, bool fill);
    // ls_prop_design.cpp: "位置设计" and "法线设计" through their dialogs, and the work normal that
    // follows a typed base point Y on an angle or a plate.
    void OnDesignPos(IDialogControls& c);
    void OnDesignNorm(IDialogControls& c);
    void OnPosYChanged(IDialogControls& c);
    CLsPropDlg& m_r;
};

// The hole diameter the dialog gives a bolt diameter: 12 13.5, 16 17.5, 20 21.5, 24 25.5, 27 35,
// 30 40, 36 45, 42 55, any other 60.
double LsHoleDiameter(int diameter);
