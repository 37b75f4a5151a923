// The system settings command of the main view.
#include "app/settings/sysset_vekview.h"

#include "app/vekview.h"
#include "app/vekview_hooks.h"
#include "model/tower/tower.h"

// Connects the settings command to the main view: the host methods pass each requested effect on
// to CVekView or its draw setup, and RunSysSettingCommand() surrounds OnSysSetting() with loading
// and saving. Profile values and view flags are copied into a CSysSettingState, the command works
// on that copy, and only IDOK copies it back.
bool CVekViewSettingHost::IsPartEditorMode() const { return m_view.m_bPartEditMode != 0; }

void CVekViewSettingHost::OnAutoSaveIntervalChanged(int32_t milliseconds)
{
    // Calling an empty std::function throws, and the callback is optional, so it is tested first.
    if (onAutoSaveChanged)
        onAutoSaveChanged(milliseconds);
}

void CVekViewSettingHost::SetWireOverSolid(int32_t on)
{
    // The view may have no draw setup; the request is then dropped.
    if (IDrawSetup* setup = m_view.Setup())
        setup->SetWireOverSolid(on);
}

void CVekViewSettingHost::SetRebuildFlag() { m_view.m_bRebuildPending = 1; }

void CVekViewSettingHost::InvalidateView() { m_view.update(); }

void CVekViewSettingHost::SetRotateStep(double divisor)
{
    if (IDrawSetup* setup = m_view.Setup())
        setup->SetRotateStep(&divisor);
}

void CVekViewSettingHost::SetBackColor(uint32_t color)
{
    if (IDrawSetup* setup = m_view.Setup())
        setup->SetBackColor(&color);
}

void CVekViewSettingHost::RefreshDisplay() { m_view.RefreshWholeDisplay(); }

int RunSysSettingCommand(CVekView& view, const std::function<void(int32_t)>& onAutoSaveChanged)
{
    CViewProfileSettings& profile = ViewProfileSettings();
    CSysSettingState state;
    state.userName = profile.userName;
    state.shortUserName = profile.shortUserName;
    state.zhunJuFile = profile.zhunJuFile;
    state.jgGuiGeFile = profile.jgGuiGeFile;
    state.lsGuiGeFile = profile.lsGuiGeFile;
    state.configFilePath = profile.configFilePath;
    // The flag comes from the view, not from the profile; on OK it is written to both.
    state.loadConfigFile = view.m_bLoadConfigFile;
    state.settingsArchive = view.m_cfgPath;
    CVekViewSettingHost host(view);
    host.onAutoSaveChanged = onAutoSaveChanged;
    int result = OnSysSetting(CTower::GetCurTower(), state, host);
    // On any other result the profile and the view's flag keep their values, since the edits were
    // made in state.
    if (result == IDOK) {
        profile.userName = state.userName;
        profile.shortUserName = state.shortUserName;
        profile.zhunJuFile = state.zhunJuFile;
        profile.jgGuiGeFile = state.jgGuiGeFile;
        profile.lsGuiGeFile = state.lsGuiGeFile;
        profile.configFilePath = state.configFilePath;
        profile.loadConfigFile = state.loadConfigFile;
        view.m_bLoadConfigFile = state.loadConfigFile;
    }
    return result;
}
