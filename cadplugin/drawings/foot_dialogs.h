// The dialogs of the foot-plate planform ("绘制底脚板") and of the drawing frames ("插入图框"):
// records and data exchange on named controls.
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>

class CDrawFootPlankDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDrawFootPlankDlg";
    CDrawFootPlankDlgRecord() : CDialogRecord(kDialogName) {}
    int32_t view = 0; // 0 "前面", 1 "右面", 2 "后面", 3 "左面", 4 "俯视"
    CString handle; // hexadecimal, after "底脚板句柄:0X"
    int32_t scale = 5; // the denominator of "绘图比例1:"
};

class CDrawFootPlankDlg : public CDialogBehaviour {
public:
    using Record = CDrawFootPlankDlgRecord;
    explicit CDrawFootPlankDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};

class CInsertMapFrmDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CInsertMapFrmDlg";
    CInsertMapFrmDlgRecord() : CDialogRecord(kDialogName) {}
    int32_t frame = 0; // 0 "A0横向", 1 "A1横向", 2 "A4横向", 3 "A4纵向"
};

class CInsertMapFrmDlg : public CDialogBehaviour {
public:
    using Record = CInsertMapFrmDlgRecord;
    explicit CInsertMapFrmDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};
