// The main view's hooks into subsystems built elsewhere, with their defaults.
#include "app/vekview_hooks.h"

#include "app/vekview.h"
#include "app/viewcmd/view_commands.h"
#include "model/tower/tower.h"
#include "model/tower/undo.h"

ViewSetBuilder g_pfnViewSetBuilder = nullptr;
void (*g_pfnClearUndoHistory)() = &ClearUndoHistory;
DeleteEntityCallback g_pfnDeleteEntityCallback = &DeleteNodeCallback;
void (*g_pfnRedrawEditPart)(CVekView& view) = nullptr;
void (*g_pfnSetUpEditPart)(CVekView& view) = nullptr;
void (*g_pfnAfterUserAction)() = nullptr;

std::function<void(CVekView&)> g_onPickWait;

void AfterUserAction()
{
    if (g_pfnAfterUserAction)
        g_pfnAfterUserAction();
}

namespace {
// On as the application's switch is at start: every part is shown until the user hides others'.
bool g_bShowAllParts = true;
} // namespace

bool GetShowAllParts()
{
    return g_bShowAllParts;
}
void SetShowAllParts(bool on)
{
    g_bShowAllParts = on;
}

void ClearUndoHistory()
{
    UndoBuffers().OnViewUpdate();
}

CViewProfileSettings& ViewProfileSettings()
{
    static CViewProfileSettings settings;
    return settings;
}

double RotateStepOfHeight(double heightMm)
{
    double h = heightMm < 0 ? 0 : heightMm;
    double step = h * 0.001;
    return step <= 5 ? 5 : step;
}

void BuildViewSets(CVekView& view, int32_t viewKind)
{
    if (g_pfnViewSetBuilder)
        g_pfnViewSetBuilder(view, viewKind);
    else
        DefaultViewSetBuilder(view, viewKind);
}
