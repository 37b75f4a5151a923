// The main view as the host of the view-set commands: standard views on every update, the spread face row.
#include "app/vekview_viewsets.h"

#include "app/cmdlock_dispatch.h"
#include "app/vekview.h"
#include "app/vekview_hooks.h"
#include "app/vekview_host.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <utility>

int32_t CVekViewSetHost::GetViewType() const
{
    return m_view.m_nViewKind;
}
void CVekViewSetHost::SetViewType(int32_t type)
{
    m_view.m_nViewKind = type;
}
bool CVekViewSetHost::IsSolidDisplay() const
{
    return m_view.m_bSolidDisplay != 0;
}

int32_t CVekViewSetHost::GetDisplayMode()
{
    int32_t mode = 0;
    if (m_view.Setup())
        m_view.Setup()->GetDisplayMode(&mode);
    return mode;
}

void CVekViewSetHost::RebuildSolids()
{
    // The solids are drawn in the view's coordinate system, which a standard view sets right after
    // this: made here, they were made again for it at the next paint. They are made once, when it
    // is set (or by the next paint, should nothing set it).
    m_solidsAsked = true;
    m_view.m_bRebuildPending = 1;
    m_view.update();
}

void CVekViewSetHost::SetViewUcs(const UCS_STRU& ucs)
{
    if (CTower* tower = CTower::GetCurTower())
        m_view.SetViewUcs(&tower->DispNodeSet, &tower->DispPartSet, &ucs);
    else
        m_view.SetViewUcs(nullptr, nullptr, &ucs);
    if (std::exchange(m_solidsAsked, false))
        m_view.RebuildModelSolids();
}

UCS_STRU CVekViewSetHost::GetViewUcs() const
{
    return m_view.m_viewUcs;
}

void CVekViewSetHost::ZoomAll(double fill)
{
    if (m_view.Operate())
        m_view.Operate()->ZoomAll(fill);
}

void CVekViewSetHost::ResetView()
{
    if (m_view.Operate())
        m_view.Operate()->ResetView();
}

void CVekViewSetHost::Repaint()
{
    m_view.update();
}
void CVekViewSetHost::RefreshDisplay()
{
    m_view.RefreshDisplay();
}

std::vector<uint32_t> CVekViewSetHost::GetSelectedIds()
{
    std::vector<uint32_t> out;
    if (!m_view.Pick())
        return out;
    int32_t* ids = nullptr;
    int32_t n = m_view.Pick()->GetSelectedIds(&ids);
    for (int32_t i = 0; ids && i < n; ++i)
        out.push_back(static_cast<uint32_t>(ids[i]));
    if (auto* host = dynamic_cast<CViewHostWindow*>(m_view.HostWindow()))
        for (uint32_t plate : host->SolidSelection())
            if (std::find(out.begin(), out.end(), plate) == out.end())
                out.push_back(plate);
    return out;
}

void CVekViewSetHost::SetEntitySelected(uint32_t id, int32_t state)
{
    if (m_view.Entities())
        m_view.Entities()->SetEntitySelected(static_cast<int32_t>(id), state);
    if (auto* host = dynamic_cast<CViewHostWindow*>(m_view.HostWindow()); host && state == 0)
        host->UnselectSolid(id);
}

void CVekViewSetHost::ClearSelection()
{
    if (m_view.Entities())
        m_view.Entities()->ClearSelection();
    if (auto* host = dynamic_cast<CViewHostWindow*>(m_view.HostWindow()))
        host->ClearSolidSelection();
}

bool CVekViewSetHost::BeginFuncCommand()
{
    return m_view.BeginFuncCommand(1) != 0;
}
void CVekViewSetHost::EndFuncCommand()
{
    m_view.EndFuncCommand();
}
void CVekViewSetHost::ArmPickOperation(int32_t code)
{
    m_view.ArmPickOperation(code);
}

std::optional<uint32_t> CVekViewSetHost::PickPoint()
{
    fAtom* atom = nullptr;
    if (!m_view.Pick() || !m_view.Pick()->PickPoint(&atom, 0) || !atom)
        return std::nullopt;
    return static_cast<uint32_t>(atom->id);
}

void DefaultViewSetBuilder(CVekView& view, int32_t viewKind)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower) {
        view.SetViewUcs(nullptr, nullptr, nullptr);
        return;
    }
    // Front, back, left and right have their own sets; every other kind shows the perspective.
    int32_t type
        = viewKind >= VIEW_TYPE_FRONT && viewKind <= VIEW_TYPE_RIGHT ? viewKind : VIEW_TYPE_PERSPECTIVE;
    CVekViewSetHost host(view);
    DisplayStandardView(host, *tower, sys, type);
}

void AddViewSetPickRows(std::map<int32_t, PickOperation>& rows)
{
    // 22 "展开角钢面": the angle picked (a line) becomes the spread face; any other entity only
    // clears the server's selection. Either way the operation ends.
    PickOperation spread;
    spread.code = kPickOperSpreadJgFace;
    spread.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    spread.arming.prompt = "请选择要展开角钢面的角钢!";
    spread.picks = 1;
    spread.step = [](CVekView& view) {
        CTower* tower = CTower::GetCurTower();
        CPart* part = view.m_arrPickPart.empty() ? nullptr : view.m_arrPickPart.back();
        CRodPart* rod = part && part->partType == PART_TYPE_ROD ? static_cast<CRodPart*>(part) : nullptr;
        if (view.m_nLastPickEntityType == ATOM_LINE && tower && rod && !(rod->classFlags & JG_CLASS_BENT)) {
            CVekViewSetHost host(view);
            return SpreadJgFace(host, *tower, static_cast<CJgPart*>(rod));
        }
        if (view.Entities())
            view.Entities()->ClearSelection();
        return 1;
    };
    spread.after = PICK_AFTER_RESET_PICK_MODE | PICK_AFTER_CLEAR;
    rows[spread.code] = spread;
}
