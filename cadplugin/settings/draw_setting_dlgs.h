// The drawing settings sheet "绘图设置" (four pages) and the scale dialog "设置绘图比例": their
// records and behaviour on named controls (the controls carry the settings' names), and the two
// commands that show them.
#pragma once

#include "cadplugin/settings/sys_set_para.h"
#include "dialogs/dialog_behaviour.h"

class CDrawSettingSheetRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDrawSettingSheet";
    CDrawSettingSheetRecord() : CDialogRecord(kDialogName) {}
    CSysSetPara set; // the pages' copies of the settings
};

class CDrawSettingSheet : public CDialogBehaviour {
public:
    using Record = CDrawSettingSheetRecord;
    explicit CDrawSettingSheet(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& controls) override;
    void OnControl(IDialogControls& controls, const std::string& name, ControlEvent event) override;
    // The caption of label 231 for the layout switch.
    static const char* RowsLabel(int32_t cardLayoutBaseRow);

private:
    void BrowseCard(IDialogControls& controls, bool angle);
    Record& m_r;
};

class CDrawScaleDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDrawScaleDlg";
    CDrawScaleDlgRecord() : CDialogRecord(kDialogName) {}
    int32_t SingleLineScale = 100;
    int32_t StruMapScale = 20;
    int32_t PartMapScale = 5;
};

class CDrawScaleDlg : public CDialogBehaviour {
public:
    using Record = CDrawScaleDlgRecord;
    explicit CDrawScaleDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};

// Commands: the sheet, then "map.set" written on OK; the scales (not saved).
void EnvGeneralSet();
void EnvScaleSet();
