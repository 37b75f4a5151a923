// The behaviour of the coordinate system, point, vector, spread-face normal and operation centre
// dialogs and of the two intersection calculators on their named controls.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/geom/intersect_dialogs.h"
#include "dialogs/geom/ucs_dialogs.h"

// Ties each geometry record to its form through control names alone, without Qt. Each behaviour
// lists its control and field pairs in DoDataExchange, which UpdateData runs in either direction,
// and OnControl answers the buttons by calling the record's own methods. The coordinate system
// dialog checks its record in OnOK and the two calculators accept at once, while the other four
// inherit OnOK.
class CRelativeUcsDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CRelativeUcsDlgRecord;
    explicit CRelativeUcsDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    // A reference, not a copy: edits land in the caller's record, which must outlive the
    // behaviour.
    Record& m_r;
};

// The edit flag is read only in OnInitDialog, so changing it while the dialog is open has no
// effect on the edits.
class C3dPointDlgBehaviour : public CDialogBehaviour {
public:
    using Record = C3dPointDlg;
    explicit C3dPointDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    Record& m_r;
};

// The edits are bound to the record's three numbers; its m_vector only supplies their opening
// values.
class CVectorDirDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CVectorDirDlg;
    explicit CVectorDirDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    Record& m_r;
};

class CSpreadFaceNormDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CSpreadFaceNormDlgRecord;
    explicit CSpreadFaceNormDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    Record& m_r;
};

// The centre and the zoom choice share one exchange, so every read or refresh covers both.
class COperCenterDlgBehaviour : public CDialogBehaviour {
public:
    using Record = COperCenterDlg;
    explicit COperCenterDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    Record& m_r;
};

// The calculators: "确定(&O)" (IDOK) and the close box end the window; the record keeps its values.
class CLinePlaneIntersDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CLinePlaneIntersDlg;
    explicit CLinePlaneIntersDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    // Nothing is read here, so a half-typed number cannot keep the window open.
    bool OnOK(IDialogControls&) override { return true; }

private:
    Record& m_r;
};

// Both segments share one set of handlers, with the line index 0 or 1 passed to the record.
class CLineLineIntersDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CLineLineIntersDlg;
    explicit CLineLineIntersDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls&) override { return true; }

private:
    Record& m_r;
};
