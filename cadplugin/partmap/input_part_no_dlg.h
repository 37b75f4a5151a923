// The part-number dialog "输入构件编号" of the one-part drawing command: one edit, kept from one
// command to the next.
#pragma once

#include "dialogs/dialog_behaviour.h"

class CInputPartNoDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CInputPartNoDlg";
    CInputPartNoDlgRecord() : CDialogRecord(kDialogName) {}
    CString partNo;
    CString label = "构件编号";
};

class CInputPartNoDlg : public CDialogBehaviour {
public:
    using Record = CInputPartNoDlgRecord;
    explicit CInputPartNoDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};
