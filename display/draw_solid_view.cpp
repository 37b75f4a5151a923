// IDrawOperate, the view box: size changes, reset, fitting, window and factor zooms, and the
// saved-view stack.
#include "display/draw_solid.h"

#include <cmath>

namespace {

// Both extents clamp to 0, so an inverted box measures as nothing instead of giving a negative
// size.
double Width(const SCOPE_STRU& b)
{
    return b.fMaxX - b.fMinX > 0 ? b.fMaxX - b.fMinX : 0;
}
double Height(const SCOPE_STRU& b)
{
    return b.fMaxY - b.fMinY > 0 ? b.fMaxY - b.fMinY : 0;
}
// Empty means inverted on x or y. A box whose minimum equals its maximum is not empty.
bool IsEmpty(const SCOPE_STRU& b)
{
    return b.fMinX > b.fMaxX || b.fMinY > b.fMaxY;
}

// Rounds half away from zero.
int32_t RoundAway(double v)
{
    return static_cast<int32_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

} // namespace

// The box that Zoom measures its factor from. It stays put while modes other than 0 change
// m_viewBox, so their factors do not accumulate.
SCOPE_STRU& CDrawSolid::ZoomBaseBox()
{
    static SCOPE_STRU box;
    return box;
}

double& CDrawSolid::LastZoomFactor()
{
    static double factor = 1.0;
    return factor;
}

// m_scale is world units per pixel: at 0.5, a window 800 pixels wide shows 400 units. Without a
// host the client size is 0 by 0.
HRESULT CDrawSolid::OnSize()
{
    int w = 0, h = 0;
    if (m_host)
        m_host->GetClientSize(&w, &h);
    m_clientLeft = 0;
    m_clientTop = 0;
    m_clientRight = w;
    m_clientBottom = h;
    m_renderer.SetSizeHint(w, h);
    // The view box keeps its corner and its scale; an empty box stays empty.
    if (!IsEmpty(m_viewBox)) {
        m_viewBox.fMaxX = m_viewBox.fMinX + w * m_scale;
        m_viewBox.fMaxY = m_viewBox.fMinY + h * m_scale;
    }
    ZoomBaseBox() = m_viewBox;
    Invalidate();
    return S_OK;
}

// The arcballs and the model-view matrix are reset together so that they agree; the view box and
// scale stay as they are.
int32_t CDrawSolid::ResetView()
{
    m_rotation.SetRotation(0, 0, 1, 0);
    m_axisIcon.SetRotation(0, 0, 1, 0);
    mat4::Identity(m_matrices.modelView);
    return Invalidate();
}

// A fill of 1 leaves no margin. With 0.9, an extent of 100 gains 10 on each side and becomes 120.
// Only wireframe mode recomputes the entity scope here; other modes use the one already stored.
int32_t CDrawSolid::ZoomAll(double fill)
{
    if (m_displayMode == DRAW_MODE_WIREFRAME)
        m_store.ComputeScope(m_entityScope);
    const double W = ClientWidth(), H = ClientHeight();
    const double m = 1 - fill;
    const double wx = Width(m_entityScope), wy = Height(m_entityScope);
    SCOPE_STRU box;
    box.fMinX = m_entityScope.fMinX - wx * m;
    box.fMaxX = m_entityScope.fMaxX + wx * m;
    box.fMinY = m_entityScope.fMinY - wy * m;
    box.fMaxY = m_entityScope.fMaxY + wy * m;
    box.fMinZ = -100000;
    box.fMaxZ = 100000;
    double bw = box.fMaxX - box.fMinX, bh = box.fMaxY - box.fMinY;
    // Bring the box to the window's shape about its centre.
    if (bh <= 0 || bw / bh > W / H) { // a box without height is infinitely wide
        double cy = (box.fMinY + box.fMaxY) / 2, nh = bw * H / W;
        box.fMinY = cy - nh / 2;
        box.fMaxY = cy + nh / 2;
    } else if (bw / bh < W / H) {
        // For example, a 100 by 100 box in an 800 by 400 window widens to 200, giving a scale of
        // 0.25.
        double cx = (box.fMinX + box.fMaxX) / 2, nw = bh * W / H;
        box.fMinX = cx - nw / 2;
        box.fMaxX = cx + nw / 2;
    }
    bw = box.fMaxX - box.fMinX;
    bh = box.fMaxY - box.fMinY;
    m_viewBox = box;
    ZoomBaseBox() = box;
    m_scale = (bw / W <= bh / H) ? bh / H : bw / W;
    return Invalidate();
}

HRESULT CDrawSolid::ZoomWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const double dx = std::abs(x2 - x1), dy = std::abs(y1 - y2);
    // A rectangle without width or height, such as a click without a drag, leaves the view alone.
    if (dx < 1e-9 || dy < 1e-9)
        return S_OK;
    const double W = ClientWidth(), H = ClientHeight();
    // Measured in the rotated view's own axes: the corners are unprojected without the rotation.
    double saved[16];
    mat4::Copy(saved, m_matrices.modelView);
    mat4::Identity(m_matrices.modelView);
    f3dPoint a, b;
    ScreenToWorld(&a.x, &a.y, &a.z, x1, y1, 0.5);
    ScreenToWorld(&b.x, &b.y, &b.z, x2, y2, 0.5);
    // The rotation must be back before anything else uses the matrix, so no return may come
    // between the swap and this line.
    mat4::Copy(m_matrices.modelView, saved);

    SCOPE_STRU box;
    double scale;
    // The side filling the larger share of the window sets the scale, and the other is extended
    // about its centre. In an 800 by 400 window, a 200 by 200 pixel rectangle 20 units high gives
    // 20 / 400 = 0.05 and a box 40 units wide.
    if (dy / H >= dx / W) {
        scale = std::abs(a.y - b.y) / H;
        box.fMinY = std::min(a.y, b.y);
        box.fMaxY = std::max(a.y, b.y);
        double cx = (a.x + b.x) / 2;
        box.fMinX = cx - scale * W / 2;
        box.fMaxX = cx + scale * W / 2;
    } else {
        scale = std::abs(a.x - b.x) / W;
        box.fMinX = std::min(a.x, b.x);
        box.fMaxX = std::max(a.x, b.x);
        double cy = (a.y + b.y) / 2;
        box.fMinY = cy - scale * H / 2;
        box.fMaxY = cy + scale * H / 2;
    }
    box.fMinZ = -100000;
    box.fMaxZ = 100000;
    // Zoom limit: at 0.0005 world units per pixel or closer the view only zooms out.
    if (m_scale > 0.0005 || scale > m_scale) {
        m_viewBox = box;
        ZoomBaseBox() = box;
        m_scale = scale;
    }
    Invalidate();
    return S_OK;
}

// Mode 0 goes through ZoomWindow, which also updates the scale and base box. The other modes
// change only m_viewBox and leave both to RescaleToBox. A factor near 0 is ignored, as the sizes
// are divided by it.
HRESULT CDrawSolid::Zoom(double factor)
{
    if (std::abs(factor) < 1e-9)
        return S_OK;
    const SCOPE_STRU base = ZoomBaseBox();
    const double bw = Width(base), bh = Height(base);
    const double nw = bw / factor, nh = bh / factor;
    if (m_zoomCentreMode == 0) {
        const double W = m_clientRight - m_clientLeft, H = m_clientBottom - m_clientTop;
        const double mx = m_mouse.x, my = m_mouse.y;
        // Keeps the point under the mouse in place. With W = 800, mouse x = 200 and factor 2, the
        // rectangle runs from 100 to 500, and the mouse is still a quarter of the way across.
        // Factors between 0 and 1 give a rectangle larger than the window.
        ZoomWindow(RoundAway(mx * (1 - 1 / factor)), RoundAway(my * (1 - 1 / factor)),
            RoundAway(mx + (W - mx) / factor), RoundAway(my + (H - my) / factor));
    } else if (m_zoomCentreMode == 1) {
        double cx = (base.fMinX + base.fMaxX) / 2, cy = (base.fMinY + base.fMaxY) / 2;
        m_viewBox.fMinX = cx - nw / 2;
        m_viewBox.fMaxX = cx + nw / 2;
        m_viewBox.fMinY = cy - nh / 2;
        m_viewBox.fMaxY = cy + nh / 2;
        m_viewBox.fMinZ = base.fMinZ;
        m_viewBox.fMaxZ = base.fMaxZ;
    } else if (bw > 0 && bh > 0) {
        const f3dPoint& c = m_rotation.Centre();
        // The rotation centre keeps its relative place: a base of 0 to 100 with the centre at 20
        // and factor 2 becomes 10 to 60, still 20% across.
        m_viewBox.fMinX = c.x - (c.x - base.fMinX) * nw / bw;
        m_viewBox.fMaxX = c.x + (base.fMaxX - c.x) * nw / bw;
        m_viewBox.fMinY = c.y - (c.y - base.fMinY) * nh / bh;
        m_viewBox.fMaxY = c.y + (base.fMaxY - c.y) * nh / bh;
        m_viewBox.fMinZ = base.fMinZ;
        m_viewBox.fMaxZ = base.fMaxZ;
    }
    LastZoomFactor() = factor;
    Invalidate();
    return S_OK;
}

// Settles the scale after Zoom has changed only the box: a base 100 wide and a view 50 wide halve
// m_scale. The view then becomes the base, so a second call changes nothing.
HRESULT CDrawSolid::RescaleToBox()
{
    const double baseWidth = Width(ZoomBaseBox());
    if (baseWidth > 0) // a base box without width leaves the scale as it is instead of dividing by 0
        m_scale *= Width(m_viewBox) / baseWidth;
    ZoomBaseBox() = m_viewBox;
    return S_OK;
}

// m_viewTop counts the live records; m_views may hold more after pops. After three pushes and one
// pop it is 2, and the next push overwrites index 2.
HRESULT CDrawSolid::PushView()
{
    SavedView v;
    v.rotation = m_rotation;
    mat4::Copy(v.projection, m_matrices.projection);
    mat4::Copy(v.modelView, m_matrices.modelView);
    v.viewBox = m_viewBox;
    v.zoomBaseBox = ZoomBaseBox();
    v.scale = m_scale;
    if (m_viewTop < m_views.size()) {
        // Views were popped: the next record is overwritten.
        m_views[m_viewTop++] = v;
    } else if (m_views.size() < kSavedViewCapacity) {
        m_views.push_back(v);
        ++m_viewTop;
    } else {
        // Full: the oldest view is dropped.
        m_views.erase(m_views.begin());
        // m_viewTop already equals the capacity and stays there, since one record left and one
        // came.
        m_views.push_back(v);
    }
    return S_OK;
}

// The record stays in m_views and only the count drops. Box, base box and scale are restored
// together, because RescaleToBox relies on their matching. An empty stack changes nothing.
HRESULT CDrawSolid::PopView()
{
    if (m_viewTop == 0)
        return S_OK;
    const SavedView& v = m_views[--m_viewTop];
    m_rotation = v.rotation;
    mat4::Copy(m_matrices.projection, v.projection);
    mat4::Copy(m_matrices.modelView, v.modelView);
    m_viewBox = v.viewBox;
    ZoomBaseBox() = v.zoomBaseBox;
    m_scale = v.scale;
    Invalidate();
    return S_OK;
}
