// The system settings command: fills the sheet from the profile, the settings record and the tower,
// runs it, and on OK writes everything back and applies it.
#pragma once

#include "app/settings/sysset_data.h"

#include <filesystem>

class CTower;

// What the main view remembers of the profile section "Settings" (read at its first update) and
// its load-configuration flag. The view owns one; the settings command reads and updates it.
struct CSysSettingState {
    CString userName;        // "USER_NAME"
    CString shortUserName;   // "SHORTUSER_NAME"
    CString zhunJuFile;      // "ZhunJuFile"
    CString jgGuiGeFile;     // "JgGuiGeFile"
    CString lsGuiGeFile;     // "LsGuiGeFile"
    CString configFilePath;  // "ConfigFilePath"
    int32_t loadConfigFile = 0;  // "LoadConfigFile"
    // The settings archive written when the sheet is confirmed: "vek.cfg" in the program folder.
    std::filesystem::path settingsArchive;

    // Reads the values above from the profile; the archive path becomes the program folder's "vek.cfg".
    void ReadFromProfile();
};

// The view and the document as the settings command needs them. The main view implements it
// (G2: CVekView); every member has a harmless default so tests override only what they watch.
class ISysSettingHost {
public:
    virtual ~ISysSettingHost() = default;
    virtual bool IsClientMode() const;
    // The view shows the single-part editor.
    virtual bool IsPartEditorMode() const { return false; }
    // The document's auto-save interval changed (0 stops its timer).
    virtual void OnAutoSaveIntervalChanged(int32_t milliseconds) { (void)milliseconds; }
    // IDrawSetup::SetWireOverSolid.
    virtual void SetWireOverSolid(int32_t on) { (void)on; }
    // The view's flag that rebuilds the solids at the next paint.
    virtual void SetRebuildFlag() {}
    virtual void InvalidateView() {}
    // IDrawSetup::SetRotateStep and IDrawSetup::SetBackColor.
    virtual void SetRotateStep(double divisor) { (void)divisor; }
    virtual void SetBackColor(uint32_t color) { (void)color; }
    // CVekView::RefreshDisplay.
    virtual void RefreshDisplay() {}
};

// Step 1 of the command: the sheet's pages from the tower, the remembered profile values, the
// profile's start-up switches and the settings record.
void FillSysSetSheet(CSysSetSheetRecord& sheet, const CTower* tower, const CSysPara& para,
                     const CSysSettingState& state, bool clientMode);
// Step 3: everything written back and applied, in the order the command does it.
void CommitSysSetSheet(const CSysSetSheetRecord& sheet, CTower* tower, CSysPara& para, CSysSettingState& state,
                       ISysSettingHost& host);
// CVekView::OnSysSetting (command 32783): fill, run the sheet through the dialog runner, commit on
// OK. Returns IDOK or IDCANCEL.
int OnSysSetting(CTower* tower, CSysSettingState& state, ISysSettingHost& host, CSysPara& para = sys);
