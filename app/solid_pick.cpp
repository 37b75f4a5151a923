// Plates picked in the solid display: the ray under the cursor against the plates' bodies.
#include "app/solid_pick.h"

#include "app/props/props_picks.h"
#include "app/vekview.h"
#include "app/vekview_host.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/containers/body.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

std::vector<uint32_t>& SolidPlatesShown()
{
    static std::vector<uint32_t> shown;
    return shown;
}

namespace {

// Whether the point lies inside the polygon, both projected onto the plane of the two axes other
// than `drop` (the axis the polygon's normal is largest along).
bool InsideOutline(const std::vector<f3dPoint>& outline, const f3dPoint& p, int drop)
{
    auto u = [drop](const f3dPoint& q) { return drop == 0 ? q.y : q.x; };
    auto v = [drop](const f3dPoint& q) { return drop == 2 ? q.y : q.z; };
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const f3dPoint& a = outline[i];
        const f3dPoint& b = outline[j];
        if ((v(a) > v(p)) != (v(b) > v(p))) {
            const double cross = u(a) + (v(p) - v(a)) * (u(b) - u(a)) / (v(b) - v(a));
            if (u(p) < cross)
                inside = !inside;
        }
    }
    return inside;
}

// The face colours of the plates painted as selected, by handle, to paint them back with.
std::map<uint32_t, std::vector<uint32_t>>& PaintedPlates()
{
    static std::map<uint32_t, std::vector<uint32_t>> painted;
    return painted;
}

} // namespace

void PaintSolidPlate(CPlankPart& plank, bool selected)
{
    fBody* body = plank.body;
    std::map<uint32_t, std::vector<uint32_t>>& painted = PaintedPlates();
    if (!body) {
        painted.erase(plank.handle);
        return;
    }
    std::vector<uint32_t> own;
    bool green = true;
    for (f3dPolyFace* face = body->faces.GetFirst(); face; face = body->faces.GetNext()) {
        own.push_back(face->color);
        green = green && face->color == kSelectedSolidColour;
    }
    if (selected) {
        if (own.empty() || green)
            return; // painted already
        painted[plank.handle] = own;
        for (f3dPolyFace* face = body->faces.GetFirst(); face; face = body->faces.GetNext())
            face->color = kSelectedSolidColour;
        body->Touch();
        return;
    }
    auto it = painted.find(plank.handle);
    if (it == painted.end())
        return;
    // A body made again since it was painted has its own colours already.
    if (green && it->second.size() == own.size()) {
        size_t i = 0;
        for (f3dPolyFace* face = body->faces.GetFirst(); face; face = body->faces.GetNext())
            face->color = it->second[i++];
        body->Touch();
    }
    painted.erase(it);
}

double RayHitsBody(fBody& body, const f3dPoint& a, const f3dPoint& b)
{
    const f3dPoint dir = b - a;
    double best = -1;
    for (f3dPolyFace* face = body.faces.GetFirst(); face; face = body.faces.GetNext()) {
        std::vector<f3dPoint> outline;
        for (f3dAtomLine* e = face->outerEdges.GetFirst(); e; e = face->outerEdges.GetNext())
            if (e->pStart)
                outline.push_back(*e->pStart);
        if (outline.size() < 3)
            continue;
        // The face's normal by Newell's sums, which also serve a face that is not quite flat.
        f3dPoint n(0, 0, 0);
        for (size_t i = 0; i < outline.size(); ++i) {
            const f3dPoint& p = outline[i];
            const f3dPoint& q = outline[(i + 1) % outline.size()];
            n.x += (p.y - q.y) * (p.z + q.z);
            n.y += (p.z - q.z) * (p.x + q.x);
            n.z += (p.x - q.x) * (p.y + q.y);
        }
        const double along = n * dir;
        if (std::fabs(along) < 1e-12 * std::sqrt(n * n) * std::sqrt(dir * dir))
            continue; // the ray runs in the face's plane
        const double t = (n * (outline[0] - a)) / along;
        if (t < 0 || t > 1 || (best >= 0 && t >= best))
            continue;
        const f3dPoint hit = a + dir * t;
        const int drop = std::fabs(n.x) >= std::fabs(n.y) && std::fabs(n.x) >= std::fabs(n.z) ? 0
            : std::fabs(n.y) >= std::fabs(n.z)                                               ? 1
                                                                                             : 2;
        if (InsideOutline(outline, hit, drop))
            best = t;
    }
    return best;
}

uint32_t SolidPlateAt(CVekView& view, int x, int y)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower || !view.Operate())
        return 0;
    // The ray from the near to the far end of the view, in model coordinates.
    f3dPoint nearEnd, farEnd;
    view.Operate()->ScreenToWorld(&nearEnd.x, &nearEnd.y, &nearEnd.z, x, y, 0.0);
    view.Operate()->ScreenToWorld(&farEnd.x, &farEnd.y, &farEnd.z, x, y, 1.0);
    coord_trans(nearEnd, view.m_serverUcs, 0);
    coord_trans(farEnd, view.m_serverUcs, 0);
    uint32_t found = 0;
    double nearest = 2;
    for (uint32_t h : SolidPlatesShown()) {
        CPlankPart* plank = tower->Plank.FromHandle(h);
        if (!plank || !plank->body)
            continue;
        const double t = RayHitsBody(*plank->body, nearEnd, farEnd);
        if (t >= 0 && t < nearest) {
            nearest = t;
            found = h;
        }
    }
    return found;
}

void PickSolidPlate(CVekView& view, CViewHostWindow& host, int x, int y)
{
    if (!view.m_bSolidDisplay || view.m_bPartEditMode != 0 || host.IsWaitingForPick() || !view.Setup())
        return;
    if (view.m_nPickOperCode != kPickOperNone && view.m_nPickOperCode != kPickPartProp)
        return;
    const int32_t operation = view.Setup()->GetOperType();
    if (operation != DRAW_OPER_DEFAULT && operation != DRAW_OPER_PICK_PROPERTIES)
        return;
    const uint32_t plate = SolidPlateAt(view, x, y);
    if (!plate)
        return;
    host.SelectSolid(plate);
    host.PostMessage(WM_DRAW_PICKED, plate, 0);
}
