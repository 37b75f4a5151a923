// The main view as the host of the view-set commands, and the pick-operation row of the angle spread face.
#pragma once

#include "app/viewsets/viewsets.h"

#include <map>

class CVekView;
struct PickOperation;

// Answers the view-set commands with the view and its display server.
class CVekViewSetHost final : public IViewSetHost {
public:
    explicit CVekViewSetHost(CVekView& view)
        : m_view(view)
    {
    }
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
    // The solids were asked for: made once the view's coordinate system, in which they are drawn, is
    // set (a standard view sets it right after asking), else by the next paint.
    bool m_solidsAsked = false;
};

// Adds the rows whose steps are the view sets' (22, the angle spread face) to the table.
void AddViewSetPickRows(std::map<int32_t, PickOperation>& rows);
