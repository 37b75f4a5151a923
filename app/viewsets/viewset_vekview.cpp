// The main view as host of the view-set commands.
#include "app/viewsets/viewset_vekview.h"

#include "app/vekview.h"
#include "app/vekview_hooks.h"
#include "model/syspara.h"
#include "model/tower.h"

// Lets the view-set commands work on a CVekView by passing their requests to the view or to one of
// its display interfaces. Those interfaces can be null; a request then does nothing or returns a
// neutral result such as 0, an empty list or nullopt. The host keeps only a reference to the view,
// so the view must outlive it. The builder at the end makes a short-lived host of its own to
// refill or reapply the view sets.
int32_t CVekViewSetHost::GetViewType() const { return m_view.m_nViewKind; }

void CVekViewSetHost::SetViewType(int32_t type) { m_view.m_nViewKind = type; }

bool CVekViewSetHost::IsSolidDisplay() const { return m_view.m_bSolidDisplay != 0; }

// Without a setup interface the mode is 0, for which DisplayStandardView skips the solid rebuild.
int32_t CVekViewSetHost::GetDisplayMode()
{
    int32_t mode = 0;
    if (IDrawSetup* setup = m_view.Setup())
        setup->GetDisplayMode(&mode);
    return mode;
}

void CVekViewSetHost::RebuildSolids()
{
    if (IDrawEntities* entities = m_view.Entities())
        entities->RebuildSolids();
}

// The sets handed over are those of the current tower, so a command has to fill that tower's sets
// before calling this.
void CVekViewSetHost::SetViewUcs(const UCS_STRU& ucs)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    m_view.SetViewUcs(&tower->DispNodeSet, &tower->DispPartSet, &ucs);
}

UCS_STRU CVekViewSetHost::GetViewUcs() const { return m_view.m_viewUcs; }

void CVekViewSetHost::ZoomAll(double fill)
{
    if (IDrawOperate* operate = m_view.Operate())
        operate->ZoomAll(fill);
}

void CVekViewSetHost::ResetView()
{
    if (IDrawOperate* operate = m_view.Operate())
        operate->ResetView();
}

void CVekViewSetHost::Repaint() { m_view.update(); }

void CVekViewSetHost::RefreshDisplay() { m_view.RefreshDisplay(); }

std::vector<uint32_t> CVekViewSetHost::GetSelectedIds()
{
    std::vector<uint32_t> ids;
    IDrawPick* pick = m_view.Pick();
    if (!pick)
        return ids;
    int32_t* array = nullptr;
    int32_t count = pick->GetSelectedIds(&array);
    // The count is not used unless the array was really given.
    for (int32_t i = 0; array && i < count; ++i)
        ids.push_back(static_cast<uint32_t>(array[i]));
    return ids;
}

void CVekViewSetHost::SetEntitySelected(uint32_t id, int32_t state)
{
    if (IDrawEntities* entities = m_view.Entities())
        entities->SetEntitySelected(static_cast<int32_t>(id), state);
}

void CVekViewSetHost::ClearSelection()
{
    if (IDrawEntities* entities = m_view.Entities())
        entities->ClearSelection();
}

bool CVekViewSetHost::BeginFuncCommand() { return m_view.BeginFuncCommand(1) != 0; }

void CVekViewSetHost::EndFuncCommand() { m_view.EndFuncCommand(); }

void CVekViewSetHost::ArmPickOperation(int32_t code) { m_view.ArmPickOperation(code); }

// A missing pick interface looks the same to the caller as a cancelled pick.
std::optional<uint32_t> CVekViewSetHost::PickPoint()
{
    IDrawPick* pick = m_view.Pick();
    if (!pick)
        return std::nullopt;
    fAtom* atom = nullptr;
    if (!pick->PickPoint(&atom, 0) || !atom)
        return std::nullopt;
    return static_cast<uint32_t>(atom->id);
}

namespace {

void BuildStandardViewSets(CVekView& view, int32_t viewKind)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    CVekViewSetHost host(view);
    // The test relies on the standard view types being consecutive, 0 to 4.
    if (viewKind >= VIEW_TYPE_PERSPECTIVE && viewKind <= VIEW_TYPE_RIGHT) {
        FillStandardViewSets(*tower, sys, viewKind);
        host.SetViewUcs(StandardViewUcs(viewKind));
    } else {
        // Setting the system already in force hands the unchanged sets to the view again.
        host.SetViewUcs(host.GetViewUcs());
    }
}

} // namespace

void InstallViewSetBuilder() { g_pfnViewSetBuilder = &BuildStandardViewSets; }
