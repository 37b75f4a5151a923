// The system settings command: filling the sheet and committing its values.
#include "app/settings/sysset_command.h"

#include "model/base/client_mode.h"
#include "model/library/library_files.h"
#include "model/settings/settings_archive.h"
#include "model/tower/tower.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <string>

namespace {

// Runs the settings command as fill, dialog and commit. FillSysSetSheet copies the tower's length
// limit, the remembered profile values and the settings record into the sheet's pages, the dialog
// runner lets the user edit them, and CommitSysSetSheet copies them back on OK. The commit also
// writes the profile and the configuration files and tells the host what to redraw. Its order
// matters: some steps compare with old values before replacing them, and the files are written
// from the finished settings record.
const char kSection[] = "Settings";

// Profile writes go on after a failure; the first failure is shown once at the end.
struct ProfileWriter {
    std::string firstError;
    void String(const char* entry, const CString& value)
    {
        // Each write gets its own text, so a later failure cannot replace the one kept in
        // firstError.
        std::string error;
        if (!WriteProfileString(kSection, entry, value, &error) && firstError.empty())
            firstError = error;
    }
    void Int(const char* entry, int32_t value)
    {
        std::string error;
        if (!WriteProfileInt(kSection, entry, value, &error) && firstError.empty())
            firstError = error;
    }
    void Report() const
    {
        if (!firstError.empty())
            ShowMessage(FormatText("设置无法写入注册表:%s", firstError), MB_OK | MB_ICONWARNING);
    }
};

} // namespace

// The leading colons select the global function; without them the member would call itself without
// end.
bool ISysSettingHost::IsClientMode() const { return ::IsClientMode(); }

void CSysSettingState::ReadFromProfile()
{
    userName = GetProfileString(kSection, "USER_NAME");
    shortUserName = GetProfileString(kSection, "SHORTUSER_NAME");
    zhunJuFile = GetProfileString(kSection, "ZhunJuFile");
    jgGuiGeFile = GetProfileString(kSection, "JgGuiGeFile");
    lsGuiGeFile = GetProfileString(kSection, "LsGuiGeFile");
    configFilePath = GetProfileString(kSection, "ConfigFilePath");
    // A missing entry gives 0, the value with which the commit writes no configuration file of the
    // user's choice.
    loadConfigFile = GetProfileInt(kSection, "LoadConfigFile", 0);
    settingsArchive = GetConfigFilePath(kCfgFileName);
}

void FillSysSetSheet(CSysSetSheetRecord& sheet, const CTower* tower, const CSysPara& para,
                     const CSysSettingState& state, bool clientMode)
{
    sheet.hasStartUpPage = !clientMode;

    CGeneralPage& general = sheet.general;
    // Without a tower the page keeps its initial value, and the commit skips the limit in the same
    // way.
    if (tower)
        general.maxJgLength = tower->m_fMaxJgLength;
    general.userName = state.userName;
    general.shortUserName = state.shortUserName;
    general.zhunJuFile = state.zhunJuFile;
    general.jgGuiGeFile = state.jgGuiGeFile;
    general.lsGuiGeFile = state.lsGuiGeFile;
    // Milliseconds become whole minutes: 300000 gives 5. Zero or a negative interval gives 0.
    general.autoSaveMinutes = para.autoSaveInterval > 0 ? static_cast<uint32_t>(para.autoSaveInterval / 60000) : 0;

    CStartUpPage& startUp = sheet.startUp;
    // These two switches are not part of the remembered state, so they are read from the profile
    // at each fill.
    startUp.startLoadData = GetProfileInt(kSection, "StartLoadData", 0);
    startUp.startCreateTa = GetProfileInt(kSection, "StartCreateTa", 0);
    // Filled in client mode too, although the page is then absent: the commit still reads the
    // choice from here to decide whether to write the configuration file.
    startUp.cfgChoice = state.loadConfigFile;
    startUp.cfgFilePath = state.configFilePath;

    CDisplayPage& display = sheet.display;
    display.rotateValue = static_cast<int32_t>(para.rotateTowerHeight);
    for (int i = 0; i < kPartColorItems; ++i)
        display.colors[i] = para.partColor[i];
    // Starts clear, so that a set flag at commit time comes from an action in this sheet.
    display.colorsChanged = 0;
    display.showLineNode = para.dispLineNode;
    display.showLineJg = para.dispLineJg;
    display.showSolidJg = para.dispSolidJg;
    display.showSolidPlank = para.dispSolidPlank;
    display.showSolidJoint = para.dispSolidJoint;
    display.showSolidLs = para.dispSolidLs;
    display.showLineInSolid = para.dispLineInSolid;

    CDesignPage& design = sheet.design;
    design.huoQuGap = para.huoQuGap;
    design.jgGap = para.jgGap;
    design.vertexGap = para.vertexGap;
    design.jointPlankGap = para.jointPlankGap;
    design.footNailSpace = para.footNailSpace;
    design.footNailHoleRange = para.footNailHoleRange;
    design.minPlankEdgeAngle = para.minPlankEdgeAngle;
    design.promptPlankDesignFace = para.promptPlankDesignFace;
    design.promptSingleLsDesign = para.promptSingleLsDesign;
}

void CommitSysSetSheet(const CSysSetSheetRecord& sheet, CTower* tower, CSysPara& para, CSysSettingState& state,
                       ISysSettingHost& host)
{
    const CGeneralPage& general = sheet.general;
    const CStartUpPage& startUp = sheet.startUp;
    const CDisplayPage& display = sheet.display;
    const CDesignPage& design = sheet.design;
    ProfileWriter profile;

    // 1, 2: the tower's length limit, the remembered names, the profile and the two libraries.
    if (tower)
        tower->m_fMaxJgLength = general.maxJgLength;
    // The state is updated together with the profile, because the next fill takes these values
    // from the state and does not read the profile again.
    state.userName = general.userName;
    state.shortUserName = general.shortUserName;
    state.jgGuiGeFile = general.jgGuiGeFile;
    state.lsGuiGeFile = general.lsGuiGeFile;
    state.zhunJuFile = general.zhunJuFile;
    profile.String("USER_NAME", general.userName);
    profile.String("SHORTUSER_NAME", general.shortUserName);
    profile.String("ZhunJuFile", general.zhunJuFile);
    profile.String("JgGuiGeFile", general.jgGuiGeFile);
    // An empty name is stored in the profile like any other, but no library file is processed for
    // it.
    if (!general.jgGuiGeFile.IsEmpty())
        ReadWriteJgGuiGeFile(general.jgGuiGeFile, 0);
    profile.String("LsGuiGeFile", general.lsGuiGeFile);
    if (!general.lsGuiGeFile.IsEmpty())
        ReadWriteLsGuiGeFile(general.lsGuiGeFile, 0);

    // 3: the auto-save interval (the box is read-only, so this normally gives the old value).
    int32_t interval = static_cast<int32_t>(general.autoSaveMinutes * 60000u);
    // The page's 5 minutes give 300000 again. The host is told only when the result differs from
    // the stored interval.
    if (interval != para.autoSaveInterval) {
        para.autoSaveInterval = interval;
        host.OnAutoSaveIntervalChanged(interval);
    }

    // 4: the start-up page does not exist in client mode; its profile values then stay.
    if (sheet.hasStartUpPage) {
        // The path must reach the state before step 8, which takes it from there.
        state.loadConfigFile = startUp.cfgChoice;
        state.configFilePath = startUp.cfgFilePath;
        profile.Int("StartLoadData", startUp.startLoadData);
        profile.Int("StartCreateTa", startUp.startCreateTa);
        profile.Int("LoadConfigFile", startUp.cfgChoice);
        profile.String("ConfigFilePath", startUp.cfgFilePath);
    }
    // Placed after the last profile write, so failures from both groups lead to a single message.
    // A failure does not stop the steps below.
    profile.Report();

    // 5: the display switches.
    para.dispLineNode = display.showLineNode;
    para.dispLineJg = display.showLineJg;
    para.dispSolidJg = display.showSolidJg;
    para.dispSolidPlank = display.showSolidPlank;
    para.dispSolidJoint = display.showSolidJoint;
    para.dispSolidLs = display.showSolidLs;
    para.dispLineInSolid = display.showLineInSolid;
    // In the part editor the switch is still stored in the settings record; only the call to the
    // drawing side is left out.
    if (!host.IsPartEditorMode())
        host.SetWireOverSolid(display.showLineInSolid);

    // 6: rotation and colours. Items 2 to 12 colour part solids, so they are taken only with the
    // changed flag; the angle solids carry items 2 and 3 and are rebuilt when those changed.
    para.rotateTowerHeight = display.rotateValue;
    // These four are copied without looking at the flag, because StoreColor does not set it when
    // one of them changes.
    for (int item : {kColorNode, kColorJg, kColorBackground, kColorBackground2})
        para.partColor[item] = display.colors[item];
    if (display.colorsChanged) {
        // Has to be worked out before the loop below copies the new colours; afterwards both sides
        // would be equal and no angle would be marked.
        bool jgColorChanged = display.colors[kColorJgLine] != para.partColor[kColorJgLine] ||
                              display.colors[kColorJgEdge] != para.partColor[kColorJgEdge];
        if (jgColorChanged && tower) {
            for (CJgPart* jg = tower->Jg.GetFirst(); jg; jg = tower->Jg.GetNext())
                jg->SetModified(1);
        }
        for (int item = kColorJgLine; item <= kColorHuoQu; ++item)
            para.partColor[item] = display.colors[item];
        // Follows the flag alone, so the solids are also rebuilt when the default scheme was
        // applied but equals the old colours.
        host.SetRebuildFlag();
    }

    // 7: the design values.
    host.InvalidateView();
    para.huoQuGap = design.huoQuGap;
    para.jgGap = design.jgGap;
    para.vertexGap = design.vertexGap;
    para.jointPlankGap = design.jointPlankGap;
    para.footNailSpace = design.footNailSpace;
    para.footNailHoleRange = design.footNailHoleRange;
    para.minPlankEdgeAngle = design.minPlankEdgeAngle;
    para.promptPlankDesignFace = design.promptPlankDesignFace;
    para.promptSingleLsDesign = design.promptSingleLsDesign;

    // 8: the positioning-system configuration file, when chosen; and the settings archive, so
    // that the confirmed settings survive even when the program does not end normally.
    CString reason;
    // Runs after all copying into the settings record, so the file receives the confirmed values.
    // In client mode the choice and the path are those remembered in the state.
    if (startUp.cfgChoice != 0 && !para.WriteCfgFile(state.configFilePath, &reason))
        ShowMessage(FormatText("配置文件%s写入失败:%s", state.configFilePath, reason), MB_OK | MB_ICONWARNING);
    // Independent of the file above: a failure there is reported and the archive is still written.
    // An empty archive path, as before ReadFromProfile has run, skips this step.
    if (!state.settingsArchive.empty() && !para.WriteCfgFile(state.settingsArchive.string().c_str(), &reason))
        ShowMessage(FormatText("配置文件%s写入失败:%s", state.settingsArchive.string(), reason),
                    MB_OK | MB_ICONWARNING);

    // 9: the display server.
    host.SetRotateStep(display.rotateValue * 30.0);
    // Step 6 has already stored both backgrounds, so the record holds the new ones; the part
    // editor has a background of its own.
    host.SetBackColor(static_cast<uint32_t>(
        host.IsPartEditorMode() ? para.partColor[kColorBackground2] : para.partColor[kColorBackground]));
    host.RefreshDisplay();
}

int OnSysSetting(CTower* tower, CSysSettingState& state, ISysSettingHost& host, CSysPara& para)
{
    CSysSetSheetRecord sheet;
    // The pages hold copies, but this pointer leads to the live settings record. What is changed
    // through it takes effect at once and is not undone by cancelling the sheet.
    sheet.filterTarget = &para;
    FillSysSetSheet(sheet, tower, para, state, host.IsClientMode());
    // Any result other than IDOK counts as a cancel, and the commit is skipped.
    if (RunDialog(sheet) != IDOK)
        return IDCANCEL;
    CommitSysSetSheet(sheet, tower, para, state, host);
    return IDOK;
}
