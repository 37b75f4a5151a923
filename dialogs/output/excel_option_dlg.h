// CExcelOptionDlg: which sheets the spreadsheet material table makes, and in which layouts.
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>

class CExcelOptionDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CExcelOptionDlg";
    CExcelOptionDlg() : CDialogRecord(kDialogName) {}

    int32_t m_bDataSheet = 1; // "数据接口"
    int32_t m_bRawMatTable = 1; // "原始材料表"
    int32_t m_bPartDetailTable = 1; // "部件明细表"
    int32_t m_iMatTableStyle = 0; // both material tables: 0 "一般样式", 1 "Brelmor铁塔厂"
    int32_t m_bLsTable = 1; // "螺栓汇总表"
    int32_t m_iLsTableStyle = 0; // 0 "一般样式", 1 "Tassik铁塔厂"
    int32_t m_bWeldTable = 1; // "焊接组合明细表"
    int32_t m_iWeldTableStyle = 0; // "一般样式"; kept, no sheet depends on it

    // How many sheets are chosen.
    int SheetCount() const { return m_bDataSheet + m_bRawMatTable + m_bPartDetailTable + m_bLsTable + m_bWeldTable; }

    // The program's one instance: the last choices are the next defaults.
    static CExcelOptionDlg& Instance();
};

class CExcelOptionDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CExcelOptionDlg;
    explicit CExcelOptionDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    Record& m_r;
};
