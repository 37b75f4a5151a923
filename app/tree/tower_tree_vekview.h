// The main view, its document and the application as the host of the model tree and of the view
// commands.
#pragma once

#include "app/tree/tower_tree.h"
#include "app/viewcmd/view_commands.h"

class CVekView;
class CTower;

// Answers the model tree with the main view: standard views through the view-set commands.
class CVekViewTreeHost final : public ITowerTreeHost {
public:
    CVekViewTreeHost(CVekView& view, CTower& tower) : m_view(view), m_tower(tower) {}
    void SetDocModified() override;
    int32_t GetViewType() const override;
    void ShowStandardView(int32_t viewType) override;
    void RefreshDisplay() override;
    bool HasPermission(uint32_t ownerMask) const override;

private:
    CVekView& m_view;
    CTower& m_tower;
};
