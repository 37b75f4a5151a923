// The modelling commands in the program: the main view as their host, their pick rows and menu handlers.
#pragma once

#include "commands/command_host.h"

class CMainFrame;
class CVekView;

// The main view, its display server and its document as the host of the modelling commands.
class CVekViewCommandHost final : public ICommandHost {
public:
    explicit CVekViewCommandHost(CVekView& view) : m_view(view) {}
    void AddMark(const f3dPoint& point, int32_t size) override;
    void ClearMarks() override;
    void SetEntitySelected(uint32_t id, int32_t state) override;
    void Invalidate() override;
    void SetDocModified() override;
    void UpdateAllViews() override;
    bool TryLockCommand() override;
    void UnlockCommand() override;
    int32_t GetViewType() const override;
    f3dPoint GetViewNormal() const override;
    std::vector<uint32_t> GetSelectedIds() override;
    void SetPickFilter(int32_t filter) override;
    std::optional<uint32_t> PickPoint() override;
    std::optional<uint32_t> PickLine() override;
    std::optional<uint32_t> PickPointAllowingSelected() override;
    void RefreshDisplay() override;
    void ClearSelection() override;

private:
    CVekView& m_view;
};

// Registers every row of the modelling command table: a pick row of the view's dispatcher for
// each pick command and a handler of the frame for each menu entry and tool bar button.
void InstallModelCommands(CMainFrame& frame, CVekView& view);
