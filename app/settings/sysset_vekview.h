// The system settings command of the main view (command 32783) over CVekView and its display server.
#pragma once

#include "app/settings/sysset_command.h"

#include <functional>

class CVekView;

// ISysSettingHost over the main view. The document's auto-save timer is told through
// onAutoSaveChanged (the document owns the timer).
class CVekViewSettingHost : public ISysSettingHost {
public:
    explicit CVekViewSettingHost(CVekView& view) : m_view(view) {}

    bool IsPartEditorMode() const override;
    void OnAutoSaveIntervalChanged(int32_t milliseconds) override;
    void SetWireOverSolid(int32_t on) override;
    void SetRebuildFlag() override;
    void InvalidateView() override;
    void SetRotateStep(double divisor) override;
    void SetBackColor(uint32_t color) override;
    void RefreshDisplay() override;

    std::function<void(int32_t)> onAutoSaveChanged;

private:
    CVekView& m_view;
};

// CVekView::OnSysSetting: the remembered profile values of the view (ViewProfileSettings) and its
// load-configuration flag in, the sheet run, the values written back on OK. IDOK or IDCANCEL.
int RunSysSettingCommand(CVekView& view, const std::function<void(int32_t)>& onAutoSaveChanged = {});
