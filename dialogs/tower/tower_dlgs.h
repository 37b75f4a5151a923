// The behaviour of the tower and model dialogs and of the tower-body tables on their named
// controls.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/tower/tower_dialogs.h"

// Binds the tower and model dialogs to named controls, one behaviour class per record. Each class
// keeps a reference to the record handed to its constructor, and the exchanges written out here
// work on the record's fields directly. Simple dialogs override DoDataExchange alone, while those
// that react to the user add OnInitDialog, OnControl or OnOK. The controls are not stored: they
// arrive as an argument of each call, and the private helpers take them on from there.
class CTowerBodyInputDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CTowerBodyInputDlg;
    // The non-const reference refuses a temporary, so the caller needs a named record that
    // outlives this object.
    explicit CTowerBodyInputDlgBehaviour(Record& r) : m_r(r) {}
    // The whole radio group maps to one integer field, so a single exchange covers all its
    // buttons.
    void DoDataExchange(CDataExchange& dx) override { DDX_Radio(dx, "m_iInputMethod", m_r.m_iInputMethod); }

private:
    Record& m_r;
};

class CNewTowerDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CNewTowerDlg;
    explicit CNewTowerDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // Takes the controls from its caller because the class keeps no reference to them.
    void ShowBodyType(IDialogControls& c);
    Record& m_r;
};

// "定义塔身主材": the table "m_listBody" with the entry edits and "btnAdd"; F3, a double click or Del
// on a row.
class CTowerBodyMainJgDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CTowerBodyMainJgDlg;
    explicit CTowerBodyMainJgDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    // Accepts without reading the entry edits, so text left there that was never added as a row is
    // not examined at this point.
    bool OnOK(IDialogControls&) override { return true; }

private:
    void ShowRow(IDialogControls& c, int row);
    // "btnAdd": the entries taken over with their ranges (openings 1 to 100000).
    bool CheckEntries(IDialogControls& c);
    Record& m_r;
    // The entry edits, checked only when a row is added.
    double m_fZ = 0;
    // Starts at 0, which lies outside the range of 1 to 100000 for openings, so the initial value
    // is not a usable entry.
    double m_fFrontOpening = 0;
    double m_fSideOpening = 0;
};

// Exchange only: control events and OK keep the handling of the base class.
class COpenSizeDlgBehaviour : public CDialogBehaviour {
public:
    using Record = COpenSizeDlg;
    explicit COpenSizeDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};

class CTowerPropDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CTowerPropDlg;
    explicit CTowerPropDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};

class CModelPropDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CModelPropDlg;
    explicit CModelPropDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    Record& m_r;
};

// Has no DoDataExchange of its own, so whatever passes between record and controls in this class
// goes through OnInitDialog and OnOK.
class CActiveLegDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CActiveLegDlg;
    explicit CActiveLegDlgBehaviour(Record& r) : m_r(r) {}
    void OnInitDialog(IDialogControls& c) override;
    bool OnOK(IDialogControls& c) override;

private:
    Record& m_r;
};

class CLayerNameDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CLayerNameDlg;
    explicit CLayerNameDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    void EnableCombos(IDialogControls& c);
    Record& m_r;
};

class CPartNoRuleDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CPartNoRuleDlg;
    explicit CPartNoRuleDlgBehaviour(Record& r) : m_r(r) {}
    // Only the check box is exchanged here; the table rows travel separately through ReadRows and
    // ShowRows.
    void DoDataExchange(CDataExchange& dx) override { DDX_Check(dx, "m_bAnglesFirst", m_r.m_bAnglesFirst); }
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    // Returns the rows as a separate vector, so a caller can examine or rearrange them before
    // anything is stored. The const does not protect the record, since m_r is a reference.
    std::vector<CPartNoRuleDlg::Row> ReadRows(IDialogControls& c) const;
    // The rows come in as an argument rather than from the record, so a list that has not been
    // stored yet can be shown too.
    void ShowRows(IDialogControls& c, const std::vector<CPartNoRuleDlg::Row>& rows, int sel);
    Record& m_r;
};

class CBmpSizeDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CBmpSizeRecord;
    explicit CBmpSizeDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override
    {
        DDX_Text(dx, "m_nHeight", m_r.m_nHeight);
        DDX_Text(dx, "m_nWidth", m_r.m_nWidth);
    }

private:
    Record& m_r;
};

class CSolidCollideDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CSolidCollideDlg;
    explicit CSolidCollideDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};
