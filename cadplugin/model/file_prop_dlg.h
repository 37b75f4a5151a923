// The tower properties dialog "塔属性" of FileProp: the imported file's version and counts, and the
// tower's project texts, count and tabulator, which OK copies back into the tower.
#pragma once

#include "dialogs/dialog_behaviour.h"

class CDrawTowerPropDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDrawTowerPropDlg";
    CDrawTowerPropDlgRecord() : CDialogRecord(kDialogName) {}
    CString m_sVersion;     // "版本号:"
    int32_t m_nJgNum = 0;   // "角钢数:"
    int32_t m_nNodeNum = 0; // "节点数:"
    int32_t m_nModuleNum = 0; // "模型数:": the leg numbers in use
    int32_t m_nLegNum = 0;  // "接腿数:": the file's value after the used-leg word
    CString m_sPrjName;     // "工程名称:"
    CString m_sTaType;      // "塔型："
    int32_t m_nTaNum = 1;   // "基数："
    CString m_sTaAlias;     // "代号："
    CString m_sTaStampNo;   // "钢印号："
    CString m_sTabulator;   // "制表人："
};

class CDrawTowerPropDlg : public CDialogBehaviour {
public:
    using Record = CDrawTowerPropDlgRecord;
    explicit CDrawTowerPropDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& controls) override;

private:
    Record& m_r;
};
