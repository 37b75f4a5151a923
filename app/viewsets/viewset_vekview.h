// The main view as host of the view-set commands, and the view-set builder it calls on updates.
#pragma once

#include "app/viewsets/viewsets.h"

class CVekView;

// IViewSetHost over CVekView and its display server interfaces.
class CVekViewSetHost : public IViewSetHost {
public:
    explicit CVekViewSetHost(CVekView& view) : m_view(view) {}

    int32_t GetViewType() const override;
    void SetViewType(int32_t type) override;
    bool IsSolidDisplay() const override;
    int32_t GetDisplayMode() override;
    void RebuildSolids() override;
    void SetViewUcs(const UCS_STRU& ucs) override;
    UCS_STRU GetViewUcs() const override;
    void ZoomAll(double fill) override;
    void ResetView() override;
    void Repaint() override;
    void RefreshDisplay() override;
    std::vector<uint32_t> GetSelectedIds() override;
    void SetEntitySelected(uint32_t id, int32_t state) override;
    void ClearSelection() override;
    bool BeginFuncCommand() override;
    void EndFuncCommand() override;
    void ArmPickOperation(int32_t code) override;
    std::optional<uint32_t> PickPoint() override;

private:
    CVekView& m_view;
};

// Installs the builder the main view runs on its updates (g_pfnViewSetBuilder): the standard views
// fill their sets from the settings' layer filters; any other face keeps its sets and system.
void InstallViewSetBuilder();
