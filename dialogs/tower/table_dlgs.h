// The behaviour of the quadrilateral placement and the cutting plane on their named controls.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/tower/tower_tables.h"

// Pairs two dialog records with the code that moves their data to and from named controls. Each
// behaviour keeps a reference to its record, so the record must outlive it and exchanged values
// land directly there.
class CQuadPlaceDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CQuadPlaceDlg;
    explicit CQuadPlaceDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override { DDX_Radio(dx, "m_iMode", m_r.m_iMode); }
    void OnInitDialog(IDialogControls& c) override;

private:
    Record& m_r;
};

// OnOK does more than store the edits: it also applies the offset to the record.
class CCutPlaneDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CCutPlaneDlg;
    explicit CCutPlaneDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    Record& m_r;
};
