// The main view, its display server and the main frame as the host of the view commands.
#pragma once

#include "app/viewcmd/view_commands.h"

// Connects the view commands, which know just the IViewCmdHost interface, to the concrete main
// view. Its one piece of state is a reference to that view, so commands reach the window, display
// server and part editor through a single object.
class CVekView;

class CVekViewCmdHost final : public IViewCmdHost {
public:
    explicit CVekViewCmdHost(CVekView& view) : m_view(view) {}
    std::vector<uint32_t> GetSelectedIds() override;
    void SetEntitySelected(uint32_t id, int32_t state) override;
    void SetAllSelected(int32_t state) override;
    void DelEntity(uint32_t id) override;
    void RefreshDisplay() override;
    bool IsSolidDisplay() const override;
    void Invalidate() override;
    void ResetViewUcs() override;
    bool HasPermission(uint32_t ownerMask) const override;
    void ShowPartProperty(CPart* part) override;
    void ArmPickOperation(int32_t code) override;
    void EnterPartEditor() override;
    void ExitPartEditor() override;
    void PushEditHistory(uint32_t h) override;
    void ShowImportedEditPart() override;

private:
    // Not owned: the view must outlive this host.
    CVekView& m_view;
};
