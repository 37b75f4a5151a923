// The behaviour of the datum point, datum line and datum plane dialogs on their named controls;
// their OK checks look in the current tower.
#pragma once

#include "dialogs/datum/datum_dialogs.h"
#include "dialogs/dialog_behaviour.h"

class CDatumPointDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDatumPointDlg;
    explicit CDatumPointDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    // The labels, handle texts and enabled states of the type; at opening only type 0 disables
    // the direction buttons.
    void ShowPosType(IDialogControls& c, bool opening);
    Record& m_r;
};

class CDatumLineDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDatumLineDlg;
    explicit CDatumLineDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    bool OnOK(IDialogControls& c) override;

private:
    Record& m_r;
};

class CDatumPlaneDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDatumPlaneDlg;
    explicit CDatumPlaneDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    Record& m_r;
};
