// The connection design commands in the program: the main view as the designers' view, their pick
// rows and menu handlers.
#pragma once

#include "design/design_context.h"

class CMainFrame;
class CTower;
class CVekView;

// The main view and its display server as the view of a design: modal picks, highlights, the view
// kind and axis, the command lock and the document's modified flag.
class CVekViewDesignView final : public IDesignView {
public:
    explicit CVekViewDesignView(CVekView& view) : m_view(view) {}
    int32_t GetViewType() const override;
    f3dPoint GetViewAxisZ() const override;
    std::optional<uint32_t> PickLine(int32_t allowSelected, f3dLine* line) override;
    std::optional<uint32_t> PickPoint(int32_t allowSelected) override;
    void SetEntitySelected(uint32_t id, int32_t state) override;
    void ClearSelection() override;
    bool BeginFuncCommand() override;
    void EndFuncCommand() override;
    void SetDocModified() override;

private:
    CVekView& m_view;
};

// Runs `design(ctx)` in a design context of its own on the view and returns what it returns; when
// that is non-zero (or always, with refreshAlways) the display is refreshed once the context has
// ended: the design's undo step has compared the tower by then, and the refresh finds by that
// comparison which parts are as they were instead of writing every part's record again.
template <class Design> int DesignThenRefresh(CVekView& view, CTower& tower, Design&& design, bool refreshAlways = false);

// Registers the pick rows of the connection design commands with the view's dispatcher and their
// menu entries and tool bar buttons with the frame.
void InstallDesignCommands(CMainFrame& frame, CVekView& view);

// ---- inline ---------------------------------------------------------------------------------
#include "app/vekview.h"

template <class Design> int DesignThenRefresh(CVekView& view, CTower& tower, Design&& design, bool refreshAlways)
{
    int done = 0;
    {
        CVekViewDesignView designView(view);
        CDesignContext ctx(tower, designView);
        done = design(ctx);
    }
    if (done || refreshAlways)
        view.RefreshDisplay();
    return done;
}
