// The picking feedback on the host window: the hover highlight with its cursors, the rubber bands
// of the pick shapes and the test line, all XOR figures over the last frame.
#include "display/draw_solid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kHighlightXor = 0x720BFF; // the pen colour is XOR-ed with it so the highlight shows
constexpr int32_t kMaxCoord = 1 << 28; // figures reaching further out are clipped before this

// Rounded half away from zero, kept to a range the rasteriser's arithmetic never overflows.
int32_t Pixel(double v)
{
    v = std::clamp(v, double(-kMaxCoord), double(kMaxCoord));
    return static_cast<int32_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// Cuts the segment to the rectangle 0..w × 0..h; false when nothing of it lies inside. An end
// outside is moved along the segment onto the rectangle.
bool ClipToClient(double& x1, double& y1, double& x2, double& y2, double w, double h)
{
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { x1, w - x1, y1, h - y1 };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

} // namespace

bool CDrawSolid::HighlightShape(const fAtom* entity, int32_t typeCode, XorShape* shape)
{
    if (!entity)
        return false;
    XorShape s;
    s.colour = entity->pen.crColor ^ kHighlightXor;
    s.width = std::clamp(entity->pen.width + 1, 1, 64);
    s.style = entity->pen.style;
    const double w = m_clientRight - m_clientLeft, h = m_clientBottom - m_clientTop;
    switch (typeCode) {
    case ATOM_POINT: {
        f2dPoint p;
        PointToScreen(static_cast<const f3dPoint*>(entity), &p);
        if (p.x < 0 || p.y < 0 || p.x > w || p.y > h)
            return false;
        const int32_t x = Pixel(p.x), y = Pixel(p.y), half = m_pointMarkerHalf;
        s.kind = XorShape::Rect;
        s.x1 = x - half;
        s.y1 = y - half;
        s.x2 = x + half;
        s.y2 = y + half;
        break;
    }
    case ATOM_LINE: {
        f2dLine l;
        LineToScreen(static_cast<const f3dLine*>(entity), &l);
        double x1 = l.startPt.x, y1 = l.startPt.y, x2 = l.endPt.x, y2 = l.endPt.y;
        if (!ClipToClient(x1, y1, x2, y2, w, h))
            return false;
        s.kind = XorShape::Line;
        s.x1 = Pixel(x1);
        s.y1 = Pixel(y1);
        s.x2 = Pixel(x2);
        s.y2 = Pixel(y2);
        break;
    }
    case ATOM_CIRCLE: {
        f2dCircle c;
        CircleToScreen(static_cast<const f3dCircle*>(entity), &c);
        const double r = c.radius / m_scale;
        s.kind = XorShape::Ellipse;
        s.x1 = Pixel(c.centre.x - r);
        s.y1 = Pixel(c.centre.y - r);
        s.x2 = Pixel(c.centre.x + r);
        s.y2 = Pixel(c.centre.y + r);
        break;
    }
    case ATOM_RECT: {
        const auto* r = static_cast<const f3dRect*>(entity);
        f2dPoint a, b;
        PointToScreen(&r->startPt, &a);
        PointToScreen(&r->endPt, &b);
        s.kind = XorShape::Rect;
        s.x1 = Pixel(a.x);
        s.y1 = Pixel(a.y);
        s.x2 = Pixel(b.x);
        s.y2 = Pixel(b.y);
        break;
    }
    default:
        return false;
    }
    *shape = s;
    return true;
}

void CDrawSolid::ToggleHighlight(fAtom* entity, int32_t typeCode)
{
    if (entity) {
        if (m_hoverDrawn) // one highlight at a time
            m_overlay.Erase(m_hoverShape);
        m_hoverEntity = entity;
        m_hoverType = typeCode;
        m_hoverDrawn = HighlightShape(entity, typeCode, &m_hoverShape);
        if (m_hoverDrawn)
            m_overlay.Draw(m_hoverShape, XorLayer::Transient);
        return;
    }
    if (!m_hoverEntity)
        return;
    // The figure drawn is erased, whatever the view did since: the same pixels are XOR-ed again.
    if (m_hoverDrawn)
        m_overlay.Erase(m_hoverShape);
    m_hoverDrawn = false;
    m_hoverEntity = nullptr;
}

void CDrawSolid::ClearHover()
{
    ToggleHighlight(nullptr, 0);
    m_hover = 0;
}

void CDrawSolid::UpdateHover(int32_t x, int32_t y)
{
    if (m_hover) {
        if (!EntityCheck(x, y, m_hoverEntity, m_hoverType)) {
            ClearHover();
            ShowCursor(m_savedCursor);
        }
        return;
    }
    int32_t type = 0;
    fAtom* e = HitTest(x, y, &type);
    if (!e)
        return;
    ToggleHighlight(e, type);
    m_hover = 1;
    m_savedCursor = m_currentCursor;
    switch (type) {
    case ATOM_POINT:
        ShowCursor(DRAW_CURSOR_HOVER_POINT);
        break;
    case ATOM_LINE:
        ShowCursor(DRAW_CURSOR_HOVER_LINE);
        break;
    case ATOM_CIRCLE:
        ShowCursor(DRAW_CURSOR_HOVER_CIRCLE);
        break;
    default:
        ShowCursor(DRAW_CURSOR_HOVER_RECT);
        break;
    }
}

void CDrawSolid::UpdateRubberBand()
{
    if (m_clickCount != 1 || m_clickPoints.empty())
        return;
    const WindowPoint a = m_clickPoints[0];
    XorShape before, now;
    switch (m_pickShape) {
    case DRAW_SHAPE_LINE:
    case DRAW_SHAPE_POINT_ENTITY:
        before = BandLine(a.x, a.y, m_prevMouse.x, m_prevMouse.y);
        now = BandLine(a.x, a.y, m_mouse.x, m_mouse.y);
        break;
    case DRAW_SHAPE_CIRCLE:
        before = BandCircle(a.x, a.y, m_prevMouse.x, m_prevMouse.y);
        now = BandCircle(a.x, a.y, m_mouse.x, m_mouse.y);
        break;
    case DRAW_SHAPE_RECT:
        before = BandRect(a.x, a.y, m_prevMouse.x, m_prevMouse.y);
        now = BandRect(a.x, a.y, m_mouse.x, m_mouse.y);
        break;
    default:
        return;
    }
    // Erased first, so that a band that did not move stays on the window.
    m_overlay.Replace(before, now, XorLayer::Band);
}

void CDrawSolid::ResetClicks()
{
    m_clickPoints.clear();
    m_clickCount = 0;
    m_overlay.ClearBands();
}

HRESULT CDrawSolid::DrawTestLine(int32_t, int32_t, int32_t, int32_t)
{
    // Solid, two pixels wide, RGB(255, 11, 114) XOR-ed into the picture: a second call erases it.
    XorShape line;
    line.kind = XorShape::Line;
    line.x1 = 100;
    line.y1 = 100;
    line.x2 = 500;
    line.y2 = 500;
    line.colour = 0x720BFF;
    line.width = 2;
    line.style = 0;
    m_overlay.Toggle(line, XorLayer::Transient);
    return S_OK;
}
