// The display rebuild: visibility tests, the line fill of the view sets, refresh, the solid toggle and the
// part-editor switch.
#include "app/display_rebuild.h"

#include "app/vekview.h"
#include "app/vekview_hooks.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/containers/body.h"
#include "model/base/bitword.h"
#include "model/base/client_mode.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "solids/jg_solid_maker.h"
#include "solids/plank_solid_maker.h"

#include <cctype>
#include <utility>

namespace {

void MakePlankSolid(CPlankPart* plank)
{
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plank);
}

void MakeHuoQuJgSolid(CHuoQuJgPart* huoqu)
{
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(huoqu);
}

} // namespace

void (*g_pfnCreatePlankSolid)(CPlankPart* plank) = &MakePlankSolid;
void (*g_pfnCreateHuoQuJgSolid)(CHuoQuJgPart* huoqu) = &MakeHuoQuJgSolid;

bool PlankSolidsMadeAhead()
{
    return g_pfnCreatePlankSolid == &MakePlankSolid;
}

bool PassesPermissionTest(const CPart& part)
{
    return GetShowAllParts() || (part.permission & GetCurUserPerm()) != 0;
}

int PointQuadrant(double x, double y)
{
    if (x >= 0 && y >= 0)
        return 1;
    if (x <= 0 && y >= 0)
        return 2;
    if (x >= 0 && y <= 0)
        return 3;
    return 4;
}

namespace {

// The end nodes that decide a rod's quadrant: an angle's own, a bent angle's outer ends.
bool RodEndPoints(const CRodPart& rod, f3dPoint& start, f3dPoint& end)
{
    if (rod.classFlags & JG_CLASS_BENT) {
        const auto& segs = static_cast<const CHuoQuJgPart&>(rod).segList;
        const CJgPart* first = nullptr;
        const CJgPart* last = nullptr;
        for (const CJgPart* seg : segs) {
            if (!seg)
                continue;
            if (!first)
                first = seg;
            last = seg;
        }
        if (!first || !first->startNode || !last->endNode)
            return false;
        start = first->startNode->pos;
        end = last->endNode->pos;
        return true;
    }
    const CJgPart& jg = static_cast<const CJgPart&>(rod);
    if (!jg.startNode || !jg.endNode)
        return false;
    start = jg.startNode->pos;
    end = jg.endNode->pos;
    return true;
}

} // namespace

char RodQuadrantChar(const CRodPart& rod)
{
    f3dPoint s, e;
    if (!RodEndPoints(rod, s, e))
        return '0';
    const double eps = 1e-9;
    if (s.x >= 0 && s.y >= 0 && e.x >= 0 && e.y >= 0)
        return '1';
    if (s.x <= eps && s.y >= -eps && e.x <= eps && e.y >= -eps)
        return '2';
    if (s.x >= -eps && s.y <= eps && e.x >= -eps && e.y <= eps)
        return '3';
    if (s.x <= eps && s.y <= eps && e.x <= eps && e.y <= eps)
        return '4';
    return '1';
}

bool PassesLegTest(CPart& part)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return true;
    if (std::toupper(static_cast<unsigned char>(part.layer[0])) == 'L'
        && (part.partType == PART_TYPE_NODE || part.partType == PART_TYPE_ROD)) {
        int quad;
        if (part.partType == PART_TYPE_NODE) {
            const CNode& node = static_cast<const CNode&>(part);
            quad = PointQuadrant(node.pos.x, node.pos.y);
        } else {
            char c = RodQuadrantChar(static_cast<const CRodPart&>(part));
            if (c < '1' || c > '4')
                return false;
            quad = c - '0';
        }
        return (NumToBit(tower->m_arrActiveQuadLegNo[quad - 1]) & part.cfgWord) != 0;
    }
    CTowerModule* module = tower->GetActiveModule();
    uint32_t bodyBit = module ? NumToBit(module->GetBodyNo()) : 1u;
    return (bodyBit & part.cfgWord) != 0;
}

namespace {

// Whether the line display shows an angle of the given set walk (the view's set, or the whole
// tower's angle list when wholeTower is set).
bool LineShowsAngle(CJgPart& jg, bool wholeTower)
{
    if (jg.partType != PART_TYPE_ROD)
        return false;
    if (!sys.showHiddenJg && (jg.isVirtual || jg.classFlags == JG_CLASS_HIDDEN))
        return false;
    if (wholeTower && (!(jg.classFlags & JG_CLASS_PLAIN) || !jg.startNode || !jg.endNode))
        return false;
    return PassesPermissionTest(jg);
}

void AddNodePoint(IDrawEntities* entities, CNode& node)
{
    if (!PassesPermissionTest(node) || !PassesLegTest(node))
        return;
    PartShowFlag(node) = 1;
    f3dPoint pt = node.pos;
    pt.id = static_cast<int32_t>(node.handle);
    entities->AddPoint(pt);
}

void AddAngleLine(IDrawEntities* entities, CJgPart& jg, bool wholeTower)
{
    if (!PassesLegTest(jg))
        return;
    PartShowFlag(jg) = 1;
    // An angle without both end nodes has no line to show.
    if (!LineShowsAngle(jg, wholeTower) || !jg.startNode || !jg.endNode)
        return;
    entities->AddLineByPts(jg.startNode->pos, jg.endNode->pos, static_cast<int32_t>(jg.handle));
}

} // namespace

int CVekView::SetViewUcs(CHandleList<CNode*>* nodeSet, CHandleList<CPart*>* partSet, const UCS_STRU* ucs)
{
    CTower* tower = CTower::GetCurTower();
    if (m_bBound)
        m_pEntities->ClearEntities();
    m_bRebuildPending = 1;
    if (ucs) {
        // The server's system is the world frame expressed in the view's system.
        m_viewUcs = *ucs;
        UCS_STRU world;
        LoadDefaultUCS(&world);
        world.origin = f3dPoint(0, 0, 0);
        vector_trans(world.axis_x, m_viewUcs, 0);
        vector_trans(world.axis_y, m_viewUcs, 0);
        vector_trans(world.axis_z, m_viewUcs, 0);
        coord_trans(world.origin, m_viewUcs, 0);
        m_serverUcs = world;
    } else {
        if (tower) {
            m_serverUcs.axis_x = tower->m_towerAxisX;
            m_serverUcs.axis_y = tower->m_towerAxisY;
            m_serverUcs.axis_z = tower->m_towerAxisZ;
            m_serverUcs.origin = tower->m_towerOrigin;
        } else {
            LoadDefaultUCS(&m_serverUcs);
        }
        m_viewUcs.axis_x = f3dPoint(1, 0, 0);
        m_viewUcs.axis_y = f3dPoint(0, 0, -1);
        m_viewUcs.axis_z = f3dPoint(0, 1, 0);
    }
    if (!m_bBound || !tower) {
        update();
        return 1;
    }
    m_pSetup->SetDisplayUcs(&m_serverUcs);

    if (sys.dispLineNode) {
        m_pSetup->SetPen(PEN_STRU { static_cast<uint32_t>(sys.partColor[kColorNode]), 1, 0 });
        if (nodeSet) {
            for (CNode** p = nodeSet->GetTail(); p; p = nodeSet->GetPrev())
                if (*p)
                    AddNodePoint(m_pEntities, **p);
        } else {
            for (CNode* n = tower->Node.GetTail(); n; n = tower->Node.GetPrev())
                AddNodePoint(m_pEntities, *n);
        }
    }
    if (sys.dispLineJg) {
        m_pSetup->SetPen(PEN_STRU { static_cast<uint32_t>(sys.partColor[kColorJgLine]), 1, 0 });
        if (partSet) {
            for (CPart** p = partSet->GetTail(); p; p = partSet->GetPrev()) {
                CPart* part = *p;
                // Bent angles stand in the sets by their segments; only angle records have a line.
                if (!part || part->partType != PART_TYPE_ROD
                    || (static_cast<CRodPart*>(part)->classFlags & JG_CLASS_BENT))
                    continue;
                AddAngleLine(m_pEntities, *static_cast<CJgPart*>(part), false);
            }
        } else {
            for (CJgPart* jg = tower->Jg.GetTail(); jg; jg = tower->Jg.GetPrev())
                AddAngleLine(m_pEntities, *jg, true);
        }
    }
    update();
    return 1;
}

void CVekView::RefreshDisplay()
{
    RefreshDisplay(false);
}

void CVekView::RefreshWholeDisplay()
{
    RefreshDisplay(true);
}

void CVekView::RebuildModelSolids()
{
    if (!m_bBound)
        return;
    // Asked again while the solids are made (a window that turned the events meanwhile): the making
    // under way is not started over inside itself; the view makes them again once it has ended.
    if (IsBusyDrawing()) {
        m_bRebuildPending = 1;
        return;
    }
    {
        CWorkScope making(m_bMakingSolids);
        MakeSolids();
    }
    DrawOwedFrame();
}

void CVekView::MakeSolids()
{
    // Cleared before the making: a paint the making lets through finds nothing left to make, and a
    // change asked for meanwhile asks for the making again.
    m_bRebuildPending = 0;
    const uint64_t since = fBody::NextGeneration();
    m_pEntities->RebuildSolids();
    if (CTower* tower = CTower::GetCurTower(); tower && !m_bPartEditMode)
        NoteSolidsMade(*tower, since);
}

void CVekView::ShowChangedSolids(uint64_t refreshesBefore)
{
    if (m_bBound && m_bSolidDisplay && !m_bPartEditMode && m_refreshCount == refreshesBefore)
        RefreshDisplay();
}

void CVekView::RefreshDisplay(bool all)
{
    if (!m_bBound)
        return;
    ++m_refreshCount;
    // A refresh asked for while the solids are made (a command reached through a window that turned
    // the events) waits for the making to end: its marks and lines would change what the making reads.
    if (IsBusyDrawing()) {
        m_bRefreshPending = true;
        m_bRefreshAllPending = m_bRefreshAllPending || all;
        return;
    }
    CTower* tower = CTower::GetCurTower();
    if (m_bSolidDisplay) {
        // Every solid whose part changed since it was made is made again; the others are kept, and
        // with them their compiled pieces: after a design the display makes only what it touched.
        // The lines over the solids are set first: setting them asks for a compile of the solids,
        // which the one here answers (the paint that follows draws without another). The windows
        // may paint while the solids are made (the progress window turns the events): the view
        // then shows the picture it had, and no paint makes the solids again inside this making.
        {
            CWorkScope making(m_bMakingSolids);
            if (sys.dispLineJg && tower)
                SetViewUcs(&tower->DispNodeSet, &tower->DispPartSet, &m_viewUcs);
            if (tower)
                MarkSolidsToRemake(*tower, all);
            m_pSetup->SetDisplayMode(DRAW_MODE_SOLID);
            MakeSolids();
        }
        // The picture is drawn by the paint this asks for: drawn here too, a big tower's solids
        // would be drawn twice for one refresh.
        update();
        RunPendingRefresh();
        return;
    } else if (m_bPartEditMode) {
        if (g_pfnRedrawEditPart)
            g_pfnRedrawEditPart(*this);
    } else if (tower) {
        SetViewUcs(&tower->DispNodeSet, &tower->DispPartSet, &m_viewUcs);
    }
    m_pEntities->Render();
}

void CVekView::RunPendingRefresh()
{
    if (!m_bRefreshPending || IsBusyDrawing())
        return;
    const bool all = std::exchange(m_bRefreshAllPending, false);
    m_bRefreshPending = false;
    RefreshDisplay(all);
}

void CVekView::OnSolidView()
{
    m_bSolidDisplay = !m_bSolidDisplay;
    if (m_bBound) {
        uint32_t back;
        if (m_bSolidDisplay) {
            m_pSetup->SetDisplayMode(DRAW_MODE_SOLID);
            back = static_cast<uint32_t>(sys.partColor[kColorBackground]);
            m_pSetup->SetBackColor(&back);
            // The solids are made and the first frame drawn here rather than in a paint, under one
            // progress window whose shares follow the time each part takes at twenty thousand angles,
            // so that no percent keeps the window waiting much longer than another: the bodies of the
            // parts a quarter of the bar, their meshes most of the rest, the notes of what was made and
            // the drawing of a big first frame the last fifth. The windows go on painting between the
            // steps; the view shows the lines it had until the frame is drawn.
            {
                CWorkScope making(m_bMakingSolids);
                CProgressRun run(CString {}, { 25, 82, 90, 100 });
                MakeSolids();
                const uint64_t presented = m_framesPresented;
                m_pEntities->Render();
                m_bFrameAhead = m_framesPresented != presented;
            }
            RunPendingRefresh();
        } else {
            // The line display of the model has the main background as well.
            back = static_cast<uint32_t>(
                sys.partColor[m_bPartEditMode ? kColorBackground2 : kColorBackground]);
            m_pSetup->SetBackColor(&back);
            m_pSetup->SetDisplayMode(DRAW_MODE_WIREFRAME);
        }
    } else if (m_bSolidDisplay) {
        m_bRebuildPending = 1;
    }
    update();
}

void CVekView::SetPartEditMode(int on)
{
    CTower* tower = CTower::GetCurTower();
    if (m_bBound) {
        if (on) {
            if (g_pfnSetUpEditPart)
                g_pfnSetUpEditPart(*this);
            UCS_STRU work;
            LoadDefaultUCS(&work);
            work.origin = f3dPoint(0, 0, 0);
            m_pSetup->SetWorkUcs(&work);
            m_pSetup->SetSolidDrawCallback(&EditorSolidDrawCallback);
            m_bPartEditMode = 1;
            if (g_pfnRedrawEditPart)
                g_pfnRedrawEditPart(*this);
            m_pOperate->ResetView();
            m_pSetup->SetShowWorkUcs(1);
            uint32_t back = static_cast<uint32_t>(sys.partColor[kColorBackground2]);
            m_pSetup->SetBackColor(&back);
            m_pSetup->SetWireOverSolid(0);
            m_pOperate->ZoomAll(0.95);
            m_bRebuildPending = 1;
        } else {
            if (m_bPartEditMode)
                m_pOperate->PopView();
            m_pSetup->SetSolidDrawCallback(&SolidDrawCallback);
            m_bPartEditMode = 0;
            if (tower)
                SetViewUcs(&tower->DispNodeSet, &tower->DispPartSet, &m_viewUcs);
            m_pSetup->SetShowWorkUcs(0);
            uint32_t back = static_cast<uint32_t>(sys.partColor[kColorBackground]);
            m_pSetup->SetBackColor(&back);
            m_pSetup->SetWireOverSolid(sys.dispLineInSolid);
        }
    } else {
        m_bPartEditMode = on ? 1 : 0;
    }
    ResetPickMode();
    update();
}
