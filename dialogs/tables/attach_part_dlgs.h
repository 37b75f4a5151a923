// The behaviour of the supplementary part and welded assembly dialogs and of their two tables on
// their named controls. The tables change the tower at once; their OK and Cancel only close.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/tables/attach_part_dialogs.h"

// Declares two entry dialogs, which exchange data through DoDataExchange, and two tables, which
// write their list cells themselves. Each class refers to a record it does not own, which must
// live at least as long. A table's OnControl calls a record method that opens an entry dialog, and
// shows the row again once that method reports success.
class CAttachPartDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CAttachPartDlg;
    explicit CAttachPartDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    Record& m_r;
};

class CAttachPartTblDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CAttachPartTblDlg;
    explicit CAttachPartTblDlgBehaviour(Record& r) : m_r(r) {}
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    // There is no DoDataExchange here and so no typed value to check; OK is always accepted.
    bool OnOK(IDialogControls&) override { return true; }

private:
    void ShowRow(IDialogControls& c, int row);
    void ShowRows(IDialogControls& c);
    Record& m_r;
};

class CWeldPartDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CWeldPartDlg;
    explicit CWeldPartDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // Call after m_items changes, since the list is not part of DoDataExchange.
    void ShowItems(IDialogControls& c);
    Record& m_r;
};

class CWeldPartTableDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CWeldPartTableDlg;
    explicit CWeldPartTableDlgBehaviour(Record& r) : m_r(r) {}
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls&) override { return true; }

private:
    void ShowRows(IDialogControls& c);
    // Takes an index into the record's m_rows; -1 clears the list.
    void ShowSubParts(IDialogControls& c, int row);
    Record& m_r;
};
