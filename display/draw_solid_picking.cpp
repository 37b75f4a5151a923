// Picking: the entity under the cursor, clicks of the pick operations and shapes, the line,
// rectangle and polygon fences, the end of an operation and the notices posted to the host.
#include "display/draw_solid.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/plane2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

f2dPoint Pt(const WindowPoint& p)
{
    return f2dPoint(p.x, p.y);
}

// The filter bit of an entity kind.
int32_t KindBit(int32_t typeCode)
{
    switch (typeCode) {
    case ATOM_POINT:
        return 1;
    case ATOM_LINE:
        return 2;
    case ATOM_CIRCLE:
        return 4;
    case ATOM_RECT:
        return 8;
    default:
        return 0;
    }
}

// A shape completed in shape mode gets the record state of a new geometry entity: identifier 0,
// not selected, pen colour 0, width 1, style 0.
template <class T> T& Fresh(T& e, int32_t typeCode)
{
    e.atom_type = typeCode;
    e.state = 0;
    e.id = 0;
    e.pen = PEN_STRU { 0, 1, 0 };
    return e;
}

// Nonzero winding rule of a closed polygon of window points.
bool InsideWinding(const std::vector<WindowPoint>& poly, double x, double y)
{
    int winding = 0;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const WindowPoint& a = poly[i];
        const WindowPoint& b = poly[(i + 1) % n];
        const double cross = double(b.x - a.x) * (y - a.y) - (x - a.x) * double(b.y - a.y);
        if (a.y <= y) {
            if (b.y > y && cross > 0)
                ++winding;
        } else if (b.y <= y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

// The pick tests at a window point: points within twice the aperture, the others within the
// aperture (circles on their outline). depth: larger is nearer the viewer.
bool ProbeLine(CDrawSolid& s, int32_t x, int32_t y, const f2dLine& l, double* dist)
{
    return Snap2dLine(f2dPoint(x, y), l, s.PickAperture(), *dist) != 0;
}

// The depth of a line on the window at the point on it nearest (x, y), between the depths of its
// two ends: window depth runs evenly along a projected line. Two lines drawn over each other from a
// shared end are told apart where they are clicked, not at the end they share.
double DepthAlong(const f2dLine& l, double startDepth, double endDepth, int32_t x, int32_t y)
{
    const double dx = l.endPt.x - l.startPt.x, dy = l.endPt.y - l.startPt.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0)
        return std::max(startDepth, endDepth);
    const double t = std::clamp(((x - l.startPt.x) * dx + (y - l.startPt.y) * dy) / len2, 0.0, 1.0);
    return startDepth + t * (endDepth - startDepth);
}
bool ProbePoint(CDrawSolid& s, int32_t x, int32_t y, const f2dPoint& p, double* dist)
{
    return Snap2dPnt(f2dPoint(x, y), p, 2 * s.PickAperture(), *dist) != 0;
}

// The test of one whole entity of a kind.
bool Probe(CDrawSolid& s, int32_t x, int32_t y, const fAtom* e, int32_t kind, double* depth, double* dist)
{
    const f2dPoint at(x, y);
    const double aperture = s.PickAperture();
    *dist = std::numeric_limits<double>::max();
    switch (kind) {
    case ATOM_POINT: {
        f2dPoint p;
        *depth = s.PointToScreen(static_cast<const f3dPoint*>(e), &p);
        return ProbePoint(s, x, y, p, dist);
    }
    case ATOM_LINE: {
        const auto* line = static_cast<const f3dLine*>(e);
        f2dLine l;
        const double d1 = s.PointToScreen(&line->startPt, &l.startPt);
        const double d2 = s.PointToScreen(&line->endPt, &l.endPt);
        *depth = DepthAlong(l, d1, d2, x, y);
        return ProbeLine(s, x, y, l, dist);
    }
    case ATOM_CIRCLE: {
        f2dCircle c;
        *depth = s.CircleToScreen(static_cast<const f3dCircle*>(e), &c);
        c.radius /= s.Scale(); // pixels
        return Snap2dCircle(at, c, aperture, *dist) != 0;
    }
    case ATOM_RECT: {
        const auto* r = static_cast<const f3dRect*>(e);
        f2dRect rect;
        const double d1 = s.PointToScreen(&r->startPt, &rect.startPt);
        const double d2 = s.PointToScreen(&r->endPt, &rect.endPt);
        *depth = std::max(d1, d2);
        return Snap2dRect(at, rect, aperture, *dist) != 0;
    }
    default:
        return false;
    }
}
bool Probe(CDrawSolid& s, int32_t x, int32_t y, const fAtom& e, int32_t kind, double* depth, double* dist)
{
    return Probe(s, x, y, &e, kind, depth, dist);
}
bool Probe(CDrawSolid& s, int32_t x, int32_t y, const CWirePoint& e, int32_t, double* depth, double* dist)
{
    *dist = std::numeric_limits<double>::max();
    f2dPoint p;
    *depth = s.PointToScreen(e.Pos(), &p);
    return ProbePoint(s, x, y, p, dist);
}
bool Probe(CDrawSolid& s, int32_t x, int32_t y, const CWireLine& e, int32_t, double* depth, double* dist)
{
    *dist = std::numeric_limits<double>::max();
    f2dLine l;
    const double d1 = s.PointToScreen(e.Start(), &l.startPt);
    const double d2 = s.PointToScreen(e.End(), &l.endPt);
    *depth = DepthAlong(l, d1, d2, x, y);
    return ProbeLine(s, x, y, l, dist);
}

} // namespace

CDrawSolid::PickEventFlags& CDrawSolid::PickEvents()
{
    static PickEventFlags events;
    return events;
}

bool CDrawSolid::EntityCheck(int32_t x, int32_t y, const fAtom* entity, int32_t typeCode)
{
    double depth = 0, dist = 0;
    return entity && Probe(*this, x, y, entity, typeCode, &depth, &dist);
}

fAtom* CDrawSolid::HitTest(int32_t x, int32_t y, int32_t* typeCode)
{
    // The entity highlighted under the cursor is the answer at once, as long as the filter and
    // the selection rule would let the search find it (the filter may have changed since, and a
    // click may have selected it): a modal point pick must never be handed a line.
    if (m_hover && m_hoverEntity && (m_pickFilter & KindBit(m_hoverType))
        && (!m_hoverEntity->state || m_pickSelectedToo)) {
        if (typeCode)
            *typeCode = m_hoverType;
        return m_hoverEntity;
    }
    double bestDepth = 0, bestDist = m_aperture + 1;
    fAtom* found = nullptr;
    int32_t foundType = 0;
    auto search = [&](auto& list, int32_t kind, int32_t bit) {
        if (found || !(m_pickFilter & bit))
            return;
        decltype(list.GetFirst()) best = nullptr;
        for (auto* e = list.GetFirst(); e; e = list.GetNext()) {
            if (StateOf(*e) && !m_pickSelectedToo)
                continue;
            double depth = 0, dist = 0;
            if (!Probe(*this, x, y, *e, kind, &depth, &dist))
                continue;
            // The first hit is a candidate even at the middle depth and beyond the aperture (a
            // point is picked up to twice the aperture away); later ones win by depth, then by
            // distance on the window. Lines drawn over each other (within a pixel of the same
            // distance) are told apart by depth alone, whichever was drawn first: the one nearer the
            // viewer where clicked is picked, and once it is selected a click there passes to the
            // one behind it.
            const bool overlaid = best && kind == ATOM_LINE && std::abs(dist - bestDist) <= 1;
            if (!best || depth > bestDepth || (!overlaid && dist < bestDist)) {
                best = e;
                bestDepth = depth;
                bestDist = dist;
            }
        }
        if (best) {
            found = AtomOf(*best); // what the pick hands out lasts as long as the record
            foundType = kind;
        }
    };
    CDrawBuffer& b = m_store.buffer;
    search(b.ptList, ATOM_POINT, 1);
    search(b.lineList, ATOM_LINE, 2);
    search(b.circleList, ATOM_CIRCLE, 4);
    search(b.rectList, ATOM_RECT, 8);
    if (typeCode)
        *typeCode = foundType;
    return found;
}

void CDrawSolid::PostPick(int32_t id, int32_t typeCode)
{
    m_buttonDown = 0;
    if (m_host)
        m_host->PostMessage(WM_DRAW_PICKED, static_cast<uintptr_t>(static_cast<uint32_t>(id)), typeCode);
}

void CDrawSolid::FirstClick(int32_t x, int32_t y)
{
    m_clickPoints.assign(1, { x, y });
    ++m_clickCount;
    if (m_operType == DRAW_OPER_PICK_PROPERTIES || m_operType == DRAW_OPER_DEFAULT) {
        int32_t type = 0;
        if (fAtom* e = HitTest(x, y, &type)) {
            m_currentCursor = m_hover ? m_savedCursor : DRAW_CURSOR_SELECT;
            e->state = 1;
            m_lastPicked = e;
            m_lastPickedType = type;
            int32_t id = e->id;
            if (type == ATOM_LINE && m_operType == DRAW_OPER_PICK_PROPERTIES)
                id = FireResolvePickedId(id);
            PostPick(id, type);
            Invalidate();
        }
        ResetClicks();
    } else if (m_operType == DRAW_OPER_PICK_SHAPE && m_pickShape == DRAW_SHAPE_POINT) {
        CompleteShape();
        ResetClicks();
    } else if (m_operType == DRAW_OPER_PICK_SHAPE && m_pickShape == DRAW_SHAPE_POINT_ENTITY) {
        int32_t type = 0;
        fAtom* e = HitTest(x, y, &type);
        m_lastPicked = e;
        if (!e || type != ATOM_POINT) {
            PostPick(0, 100);
        } else {
            e->state = 1;
            PostPick(e->id, ATOM_POINT);
        }
    } else if (m_operType == DRAW_OPER_PICK_SHAPE && m_pickShape == DRAW_SHAPE_POLYGON) {
        m_store.fencePts.Empty();
        m_store.fencePts.append(WorldAt(x, y, 0.5));
    }
}

void CDrawSolid::NextClick(int32_t x, int32_t y)
{
    m_clickPoints.resize(static_cast<size_t>(m_clickCount) + 1);
    m_clickPoints[m_clickCount++] = { x, y };
    const WindowPoint first = m_clickPoints[0];
    auto done = [&] { ResetClicks(); };
    if (m_operType == DRAW_OPER_ZOOM_WINDOW) {
        ZoomWindow(first.x, first.y, x, y);
        done();
    } else if (m_operType == DRAW_OPER_PICK_SHAPE
        && (m_pickShape == DRAW_SHAPE_LINE || m_pickShape == DRAW_SHAPE_POINT_ENTITY)) {
        int32_t type = 0;
        fAtom* e = HitTest(x, y, &type);
        if (e && type == ATOM_POINT)
            PostPick(e->id, 0);
        else
            PostPick(0, 0);
        CompleteShape();
        m_lastPicked = e;
        m_lastPickedType = type;
        done();
    } else if (m_operType == DRAW_OPER_PICK_SHAPE
        && (m_pickShape == DRAW_SHAPE_CIRCLE || m_pickShape == DRAW_SHAPE_RECT)) {
        CompleteShape();
        m_lastPicked = nullptr;
        done();
    } else if (m_operType == DRAW_OPER_PICK_SHAPE && m_pickShape == DRAW_SHAPE_POLYGON) {
        m_store.fencePts.append(WorldAt(x, y, 0.5));
        Invalidate();
    } else if (m_operType == DRAW_OPER_BITMAP_WINDOW) {
        done();
        FireOnExportWindow(
            std::min(first.x, x), std::min(first.y, y), std::max(first.x, x), std::max(first.y, y));
    }
}

void CDrawSolid::CompleteShape()
{
    if (m_clickPoints.empty())
        return;
    const WindowPoint first = m_clickPoints[0];
    CDrawBuffer& b = m_store.buffer;
    switch (m_pickShape) {
    case DRAW_SHAPE_POINT:
        if (m_shapeMode) {
            f3dPoint p = WorldAt(first.x, first.y, 0.5);
            b.ptList.Append(CWirePoint(Fresh(p, ATOM_POINT)));
        }
        break;
    case DRAW_SHAPE_LINE:
        m_overlay.Erase(BandLine(first.x, first.y, m_mouse.x, m_mouse.y));
        if (m_shapeMode) {
            f3dLine line;
            line.startPt = WorldAt(first.x, first.y, 0.5);
            line.endPt = WorldAt(m_mouse.x, m_mouse.y, 0.5);
            b.lineList.Append(CWireLine(Fresh(line, ATOM_LINE)));
        } else {
            const int32_t n = LineFence(first, m_mouse);
            if (m_host)
                m_host->PostMessage(WM_DRAW_FENCED, static_cast<uintptr_t>(n), 0);
        }
        break;
    case DRAW_SHAPE_CIRCLE:
        m_overlay.Erase(BandCircle(first.x, first.y, m_mouse.x, m_mouse.y));
        if (m_shapeMode) {
            f3dCircle circle;
            circle.centre = WorldAt(first.x, first.y, 0.5);
            circle.radius = std::hypot(m_mouse.x - first.x, m_mouse.y - first.y) * m_scale;
            circle.norm.Set(0, 0, 0); // a circle drawn on the window has no normal of its own
            b.circleList.Append(Fresh(circle, ATOM_CIRCLE));
        }
        break;
    case DRAW_SHAPE_RECT:
        m_overlay.Erase(BandRect(first.x, first.y, m_mouse.x, m_mouse.y));
        if (m_shapeMode) {
            f3dRect rect;
            rect.startPt = WorldAt(first.x, first.y, 0.5);
            rect.endPt = WorldAt(m_mouse.x, m_mouse.y, 0.5);
            b.rectList.Append(Fresh(rect, ATOM_RECT));
        } else {
            const int32_t n = RectFence(first, m_mouse);
            if (m_host)
                m_host->PostMessage(WM_DRAW_FENCED, static_cast<uintptr_t>(n), 0);
        }
        break;
    case DRAW_SHAPE_POINT_ENTITY:
        m_overlay.Erase(BandLine(first.x, first.y, m_mouse.x, m_mouse.y));
        if (m_store.ClearSelection() > 0)
            Invalidate();
        m_lastPicked = nullptr;
        break;
    default:
        break;
    }
    ShowCursor(m_savedCursor);
    Invalidate();
}

int32_t CDrawSolid::LineFence(const WindowPoint& a, const WindowPoint& b)
{
    m_fenceIds.clear();
    f2dLine fence;
    fence.startPt = Pt(a);
    fence.endPt = Pt(b);
    CDrawBuffer& buf = m_store.buffer;
    // The fences compare the whole filter: all kinds, or exactly one.
    if (m_pickFilter == -1 || m_pickFilter == 2)
        for (CWireLine* l = buf.lineList.GetFirst(); l; l = buf.lineList.GetNext()) {
            f2dLine projected;
            LineToScreen(*l, &projected);
            double x = 0, y = 0;
            if (Int2dll(fence, projected, x, y) > 0) {
                l->SetState(1);
                m_fenceIds.push_back(l->Id());
            }
        }
    if (m_pickFilter == -1 || m_pickFilter == 4)
        for (f3dCircle* c = buf.circleList.GetFirst(); c; c = buf.circleList.GetNext()) {
            f2dCircle projected;
            CircleToScreen(c, &projected);
            projected.radius /= m_scale;
            double x1, y1, x2, y2;
            if (Int2dlc(fence, projected, x1, y1, x2, y2) > 0) {
                c->state = 1;
                m_fenceIds.push_back(c->id);
            }
        }
    return static_cast<int32_t>(m_fenceIds.size());
}

int32_t CDrawSolid::RectFence(const WindowPoint& c1, const WindowPoint& c2)
{
    m_fenceIds.clear();
    f2dRect rect;
    rect.SetRect(Pt(c1), Pt(c2));
    rect.NormalizeRect();
    CDrawBuffer& buf = m_store.buffer;
    auto catchIt = [&](auto* e) {
        SetStateOf(*e, 1);
        m_fenceIds.push_back(IdOf(*e));
    };
    if (m_pickFilter == -1 || m_pickFilter == 1)
        for (CWirePoint* p = buf.ptList.GetFirst(); p; p = buf.ptList.GetNext()) {
            f2dPoint q;
            PointToScreen(p->Pos(), &q);
            if (rect.PtInRect(q))
                catchIt(p);
        }
    if (m_pickFilter == -1 || m_pickFilter == 2)
        for (CWireLine* l = buf.lineList.GetFirst(); l; l = buf.lineList.GetNext()) {
            f2dLine q;
            LineToScreen(*l, &q);
            const bool inside = rect.PtInRect(q.startPt) && rect.PtInRect(q.endPt);
            // Dragged to the right: wholly inside; to the left: crossing the outline as well.
            if ((c1.x < c2.x && inside) || (c1.x > c2.x && (rect.IntersWithLine(q) || inside)))
                catchIt(l);
        }
    if (m_pickFilter == -1 || m_pickFilter == 4)
        for (f3dCircle* c = buf.circleList.GetFirst(); c; c = buf.circleList.GetNext()) {
            if (c->state)
                continue;
            f2dCircle q;
            CircleToScreen(c, &q);
            if (rect.PtInRect(q.centre))
                catchIt(c);
        }
    if (m_pickFilter == -1 || m_pickFilter == 8)
        for (f3dRect* r = buf.rectList.GetFirst(); r; r = buf.rectList.GetNext()) {
            if (r->state)
                continue;
            f2dPoint q;
            PointToScreen(&r->startPt, &q);
            if (rect.PtInRect(q))
                catchIt(r);
        }
    return static_cast<int32_t>(m_fenceIds.size());
}

int32_t CDrawSolid::PolygonFence()
{
    if (m_clickPoints.size() < 3)
        return 0;
    m_fenceIds.clear();
    CDrawBuffer& buf = m_store.buffer;
    if (m_pickFilter == -1 || m_pickFilter == 1)
        for (CWirePoint* p = buf.ptList.GetFirst(); p; p = buf.ptList.GetNext()) {
            f2dPoint q;
            PointToScreen(p->Pos(), &q);
            if (InsideWinding(m_clickPoints, std::trunc(q.x), std::trunc(q.y))) {
                p->SetState(1);
                m_fenceIds.push_back(p->Id());
            }
        }
    if (m_pickFilter == -1 || m_pickFilter == 2)
        for (CWireLine* l = buf.lineList.GetFirst(); l; l = buf.lineList.GetNext()) {
            f2dLine q;
            LineToScreen(*l, &q);
            if (InsideWinding(m_clickPoints, q.startPt.x, q.startPt.y)
                && InsideWinding(m_clickPoints, q.endPt.x, q.endPt.y)) {
                l->SetState(1);
                m_fenceIds.push_back(l->Id());
            }
        }
    return static_cast<int32_t>(m_fenceIds.size());
}

void CDrawSolid::EndOperation()
{
    if (m_hover)
        m_savedCursor = DRAW_CURSOR_SELECT;
    ShowCursor(DRAW_CURSOR_SELECT);
    const WindowPoint first = m_clickPoints.empty() ? m_mouse : m_clickPoints[0];
    if (m_operType == DRAW_OPER_PICK_SHAPE) {
        if (m_pickShape == DRAW_SHAPE_LINE && m_clickCount == 1)
            m_overlay.Erase(BandLine(first.x, first.y, m_mouse.x, m_mouse.y));
        else if (m_pickShape == DRAW_SHAPE_CIRCLE && m_clickCount == 1)
            m_overlay.Erase(BandCircle(first.x, first.y, m_prevMouse.x, m_prevMouse.y));
        if (m_pickShape == DRAW_SHAPE_POLYGON && !m_shapeMode) {
            const int32_t n = PolygonFence();
            if (n > 0 && m_host)
                m_host->PostMessage(WM_DRAW_FENCED, static_cast<uintptr_t>(n), 0);
            m_store.fencePts.Empty();
        }
    } else if ((m_operType == DRAW_OPER_ZOOM_WINDOW || m_operType == DRAW_OPER_BITMAP_WINDOW)
        && m_clickCount >= 1) {
        m_overlay.Erase(FocusRectShape(first.x, first.y, m_mouse.x, m_mouse.y));
    }
    // Bands of other shapes (a rectangle, a point-entity line) and bands left by a caller that
    // cleared the clicks first go with the clicks, rather than stay on the window.
    ResetClicks();
    m_pickShape = DRAW_SHAPE_NONE;
    m_operType = DRAW_OPER_DEFAULT;
    m_pickFilter = -1;
}

bool CDrawSolid::WaitForClick()
{
    PickEventFlags& ev = PickEvents();
    for (;;) {
        if (ev.click)
            return true;
        if (ev.cancel || ev.escape || !m_host)
            return false;
        try {
            m_host->ProcessEvents();
        } catch (...) {
            return false; // the host's loop failed: the pick is abandoned and its flags cleared
        }
    }
}
