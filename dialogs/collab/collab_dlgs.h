// The behaviour of the collaboration dialogs on their named controls.
#pragma once

#include "dialogs/collab/collab_dialogs.h"
#include "dialogs/dialog_behaviour.h"

// These classes join the collaboration dialogs' records to the named controls of their forms,
// overriding the CDialogBehaviour hooks they need. The record is held by reference and changed in
// place, so it must outlive the behaviour. Where a class has m_rows, OnInitDialog fills it and
// OnOK reads it, so OnInitDialog has to run first.
class CLoginServerDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CLoginServerDlg;
    explicit CLoginServerDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};

class CUpdateUserDataDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CUpdateUserDataDlg;
    explicit CUpdateUserDataDlgBehaviour(Record& r) : m_r(r) {}
    void OnInitDialog(IDialogControls& c) override;
    bool OnOK(IDialogControls& c) override;

private:
    Record& m_r;
    // Row text and index into m_r.users, in list order. It must stay in step with the list's
    // entries, because OnOK matches checks to users by position.
    std::vector<std::pair<CString, int>> m_rows;
};

class CPartAuthDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CPartAuthDlg;
    explicit CPartAuthDlgBehaviour(Record& r) : m_r(r) {}
    void OnInitDialog(IDialogControls& c) override;
    bool OnOK(IDialogControls& c) override;

private:
    Record& m_r;
    std::vector<std::pair<CString, int>> m_rows;
};

class CJgAuthDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CJgAuthDlg;
    explicit CJgAuthDlgBehaviour(Record& r) : m_r(r) {}
    void OnInitDialog(IDialogControls& c) override;
    bool OnOK(IDialogControls& c) override;

private:
    Record& m_r;
    // One set of rows serves the three lists, so a row number means the same user in each.
    std::vector<std::pair<CString, int>> m_rows;
};

class CSendMsgDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CSendMsgDlg;
    explicit CSendMsgDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    bool OnOK(IDialogControls& c) override;

private:
    Record& m_r;
};

class CMsgPacketDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CMsgPacketDlg;
    explicit CMsgPacketDlgBehaviour(Record& r) : m_r(r) {}
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // Both helpers ask their callback for the current count, so they can be called again after an
    // action.
    void ShowUsers(IDialogControls& c);
    void ShowMessages(IDialogControls& c);
    Record& m_r;
};

class CMsgListDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CMsgListDlg;
    explicit CMsgListDlgBehaviour(Record& r) : m_r(r) {}
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    Record& m_r;
};
