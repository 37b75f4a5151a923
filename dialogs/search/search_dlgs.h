// The behaviour of the part search, the display filter and the node plate design option dialogs
// on their named controls.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/search/search_dialogs.h"

// Binds four dialog records to their named controls. Each behaviour class here holds a reference
// to a record created elsewhere, so the record must outlive the behaviour, and values left in it
// are what the opener reads later. The part search and the display filter add their own step at
// OK; the node plate and step bolt dialogs leave OK to the base class and work through control
// events instead.
class CSearchPartDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CSearchPartDlgRecord;
    explicit CSearchPartDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    Record& m_r;
};

// Has no OnControl override, so the class adds nothing between opening and OK.
class CDisplayFilterDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDisplayFilterRecord;
    explicit CDisplayFilterDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    bool OnOK(IDialogControls& c) override;

private:
    Record& m_r;
};

class CSharePlateJgDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CSharePlateJgDlg;
    explicit CSharePlateJgDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    Record& m_r;
};

class CStepBoltSpaceDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CStepBoltSpaceDlg;
    explicit CStepBoltSpaceDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // Private helper, reachable only from this class's own handlers.
    void UpdateGauge(IDialogControls& c);
    Record& m_r;
};
