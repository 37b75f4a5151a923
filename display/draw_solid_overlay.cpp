// XOR figures over the last frame: rasterising lines, rectangles, ellipses and focus rectangles
// the way GDI draws them with an XOR pen, and presenting the picture to the host window.
#include "display/draw_solid_overlay.h"

#include "display/host_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Dash patterns of the styled one-pixel pens (on, off, on, off, … pixels), GDI's codes 1 to 4.
const std::vector<int>& Pattern(int32_t style)
{
    static const std::vector<int> solid;
    static const std::vector<int> dash { 18, 6 };
    static const std::vector<int> dot { 3, 3 };
    static const std::vector<int> dashDot { 9, 6, 3, 6 };
    static const std::vector<int> dashDotDot { 9, 3, 3, 3, 3, 3 };
    switch (style) {
    case 1:
        return dash;
    case 2:
        return dot;
    case 3:
        return dashDot;
    case 4:
        return dashDotDot;
    default:
        return solid;
    }
}

// Collects the pixels of one figure: a pen of the shape's width stamped on each point of its path,
// only points inside the window kept.
class Plotter {
public:
    Plotter(const XorShape& s, int w, int h, std::vector<size_t>& out)
        : m_w(w)
        , m_h(h)
        , m_out(out)
        , m_pattern(s.width > 1 ? Pattern(0) : Pattern(s.style))
        , m_width(std::max(1, s.width))
    {
        for (int v : m_pattern)
            m_period += v;
    }

    // Whether the pen is down at a step along the path.
    bool On(int64_t step) const
    {
        if (m_period == 0)
            return true;
        int64_t k = step % m_period;
        for (size_t i = 0; i < m_pattern.size(); ++i) {
            if (k < m_pattern[i])
                return i % 2 == 0;
            k -= m_pattern[i];
        }
        return true;
    }

    void Stamp(int64_t x, int64_t y)
    {
        const int64_t lo = -(m_width - 1) / 2;
        for (int64_t dy = lo; dy < lo + m_width; ++dy)
            for (int64_t dx = lo; dx < lo + m_width; ++dx) {
                const int64_t px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < m_w && py < m_h)
                    m_out.push_back(static_cast<size_t>(py) * m_w + static_cast<size_t>(px));
            }
    }

    // A segment without its last pixel, as LineTo draws it; the pattern runs on from `step`.
    void Segment(double x1, double y1, double x2, double y2, int64_t& step)
    {
        // Clipped to the window and a pen's width around it (Liang-Barsky), so that a segment
        // running far outside costs no more than its visible part.
        const double margin = m_width + 1;
        const double xmin = -margin, ymin = -margin, xmax = m_w - 1 + margin, ymax = m_h - 1 + margin;
        double t0 = 0, t1 = 1;
        const double dx = x2 - x1, dy = y2 - y1;
        const double p[4] = { -dx, dx, -dy, dy };
        const double q[4] = { x1 - xmin, xmax - x1, y1 - ymin, ymax - y1 };
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0)
                    return;
                continue;
            }
            const double r = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            if (t0 > t1)
                return;
        }
        const bool endClipped = t1 < 1;
        int64_t ax = std::llround(x1 + t0 * dx), ay = std::llround(y1 + t0 * dy);
        const int64_t bx = std::llround(x1 + t1 * dx), by = std::llround(y1 + t1 * dy);
        // Bresenham from a to b; b itself only when the end was cut off (it is not the real end).
        const int64_t adx = std::llabs(bx - ax), ady = std::llabs(by - ay);
        const int64_t sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
        int64_t err = adx - ady;
        for (;;) {
            const bool last = ax == bx && ay == by;
            if (last && !endClipped)
                break;
            if (On(step))
                Stamp(ax, ay);
            ++step;
            if (last)
                break;
            const int64_t e2 = 2 * err;
            if (e2 > -ady) {
                err -= ady;
                ax += sx;
            }
            if (e2 < adx) {
                err += adx;
                ay += sy;
            }
        }
    }

    // Outline of the inclusive box l..r × t..b, clockwise from the top left corner.
    void Box(int64_t l, int64_t t, int64_t r, int64_t b)
    {
        int64_t step = 0;
        if (l == r || t == b) { // a box one pixel thin is a line with both ends
            Segment(double(l), double(t), double(r), double(b), step);
            if (On(step))
                Stamp(r, b);
            return;
        }
        Segment(double(l), double(t), double(r), double(t), step);
        Segment(double(r), double(t), double(r), double(b), step);
        Segment(double(r), double(b), double(l), double(b), step);
        Segment(double(l), double(b), double(l), double(t), step);
    }

    // Outline of the ellipse inscribed in the inclusive box l..r × t..b: one pixel a column where
    // the outline is flat and one a row where it is steep, so it stays closed; halves round
    // towards the centre, so the outline is symmetric. Styled pens run by the arc length from the
    // rightmost point.
    void Ellipse(int64_t l, int64_t t, int64_t r, int64_t b)
    {
        const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
        if (rx <= 0 || ry <= 0) {
            Box(l, t, r, b);
            return;
        }
        const double margin = m_width + 1;
        auto plot = [&](double x, double y) {
            double a = std::atan2((y - cy) / ry, (x - cx) / rx);
            if (a < 0)
                a += 2 * kPi;
            if (On(static_cast<int64_t>(a * (rx + ry) / 2)))
                Stamp(static_cast<int64_t>(x), static_cast<int64_t>(y));
        };
        const int64_t x0 = std::max<int64_t>(l, static_cast<int64_t>(-margin));
        const int64_t x1 = std::min<int64_t>(r, static_cast<int64_t>(m_w + margin));
        for (int64_t x = x0; x <= x1; ++x) {
            const double u = (x - cx) / rx, s = 1 - u * u;
            if (s < 0)
                continue;
            const double d = ry * std::sqrt(s);
            plot(double(x), std::floor(cy - d + 0.5));
            plot(double(x), std::ceil(cy + d - 0.5));
        }
        const int64_t y0 = std::max<int64_t>(t, static_cast<int64_t>(-margin));
        const int64_t y1 = std::min<int64_t>(b, static_cast<int64_t>(m_h + margin));
        for (int64_t y = y0; y <= y1; ++y) {
            const double v = (y - cy) / ry, s = 1 - v * v;
            if (s < 0)
                continue;
            const double d = rx * std::sqrt(s);
            plot(std::floor(cx - d + 0.5), double(y));
            plot(std::ceil(cx + d - 0.5), double(y));
        }
    }

private:
    int m_w;
    int m_h;
    std::vector<size_t>& m_out;
    const std::vector<int>& m_pattern;
    int64_t m_period = 0;
    int64_t m_width;
};

} // namespace

void CXorOverlay::Rasterise(const XorShape& s, int width, int height, std::vector<size_t>& pixels)
{
    pixels.clear();
    if (width <= 0 || height <= 0 || s.style == 5) // 5: the null pen draws nothing
        return;
    // The box of a rectangle or an ellipse, normalised, right and bottom exclusive as GDI has them.
    const int64_t l = std::min(s.x1, s.x2), r = int64_t(std::max(s.x1, s.x2)) - 1;
    const int64_t t = std::min(s.y1, s.y2), b = int64_t(std::max(s.y1, s.y2)) - 1;
    switch (s.kind) {
    case XorShape::Line: {
        Plotter p(s, width, height, pixels);
        int64_t step = 0;
        p.Segment(s.x1, s.y1, s.x2, s.y2, step);
        break;
    }
    case XorShape::Rect:
        if (r >= l && b >= t)
            Plotter(s, width, height, pixels).Box(l, t, r, b);
        break;
    case XorShape::Ellipse:
        if (r >= l && b >= t)
            Plotter(s, width, height, pixels).Ellipse(l, t, r, b);
        break;
    case XorShape::FocusRect: {
        if (r < l || b < t)
            break;
        XorShape solid = s;
        solid.width = 1;
        solid.style = 0;
        Plotter(solid, width, height, pixels).Box(l, t, r, b);
        // The focus rectangle's pen is a checkerboard: every other pixel of the outline.
        pixels.erase(std::remove_if(pixels.begin(), pixels.end(),
                         [width](size_t i) { return (i % width + i / width) % 2 != 0; }),
            pixels.end());
        break;
    }
    default:
        break;
    }
    // XOR covers each pixel once, however many times the pen passed over it.
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
}

bool CXorOverlay::IsShown(const XorShape& shape) const
{
    return std::any_of(m_shown.begin(), m_shown.end(), [&](const Shown& s) { return s.shape == shape; });
}

bool CXorOverlay::Prepare()
{
    if (!m_stale)
        return !m_picture.empty();
    const uint8_t* rgba = nullptr;
    int w = 0, h = 0;
    if (!m_source || !m_source(&rgba, &w, &h) || !rgba || w <= 0 || h <= 0) {
        m_picture.clear();
        return false;
    }
    m_picture.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
    m_width = w;
    m_height = h;
    m_stale = false;
    for (const Shown& s : m_shown)
        Xor(s.shape);
    return true;
}

void CXorOverlay::Xor(const XorShape& shape)
{
    Rasterise(shape, m_width, m_height, m_scratch);
    const uint8_t r = shape.colour & 0xFF, g = (shape.colour >> 8) & 0xFF, b = (shape.colour >> 16) & 0xFF;
    for (size_t i : m_scratch) {
        uint8_t* p = &m_picture[i * 4];
        p[0] ^= r;
        p[1] ^= g;
        p[2] ^= b;
    }
}

void CXorOverlay::Present()
{
    if (m_host && !m_picture.empty())
        m_host->PresentFrame(m_picture.data(), m_width, m_height);
}

void CXorOverlay::Drop()
{
    // Out of memory for the picture: the window keeps the frame as the renderer presented it, and
    // the next figure copies it afresh.
    m_picture.clear();
    m_picture.shrink_to_fit();
    m_stale = true;
}

void CXorOverlay::OnFrame()
{
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(),
                      [](const Shown& s) { return s.layer == XorLayer::Transient; }),
        m_shown.end());
    m_stale = true;
    // Without bands the host already shows the new frame as it is; the copy waits for a figure.
    try {
        if (!m_shown.empty() && Prepare())
            Present();
    } catch (const std::bad_alloc&) {
        Drop();
    }
}

bool CXorOverlay::Add(const XorShape& shape, XorLayer layer)
{
    if (IsShown(shape))
        return false;
    const bool ready = Prepare(); // before the figure joins the list: Prepare draws the list
    m_shown.push_back({ shape, layer });
    if (ready)
        Xor(shape);
    return ready;
}

bool CXorOverlay::Remove(const XorShape& shape)
{
    auto it = std::find_if(m_shown.begin(), m_shown.end(), [&](const Shown& s) { return s.shape == shape; });
    if (it == m_shown.end())
        return false;
    m_shown.erase(it);
    // A fresh copy of the frame is made without the figure; a picture that shows it has it XOR-ed
    // away.
    const bool fresh = m_stale;
    if (!Prepare())
        return false;
    if (!fresh)
        Xor(shape);
    return true;
}

void CXorOverlay::Draw(const XorShape& shape, XorLayer layer)
{
    try {
        if (Add(shape, layer))
            Present();
    } catch (const std::bad_alloc&) {
        Drop();
    }
}

void CXorOverlay::Erase(const XorShape& shape)
{
    try {
        if (Remove(shape))
            Present();
    } catch (const std::bad_alloc&) {
        Drop();
    }
}

void CXorOverlay::Replace(const XorShape& before, const XorShape& now, XorLayer layer)
{
    try {
        const bool erased = Remove(before);
        const bool drawn = Add(now, layer);
        if (erased || drawn)
            Present();
    } catch (const std::bad_alloc&) {
        Drop();
    }
}

void CXorOverlay::Toggle(const XorShape& shape, XorLayer layer)
{
    if (IsShown(shape))
        Erase(shape);
    else
        Draw(shape, layer);
}

void CXorOverlay::ClearBands()
{
    std::vector<XorShape> bands;
    for (const Shown& s : m_shown)
        if (s.layer == XorLayer::Band)
            bands.push_back(s.shape);
    if (bands.empty())
        return;
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(),
                      [](const Shown& s) { return s.layer == XorLayer::Band; }),
        m_shown.end());
    try {
        const bool fresh = m_stale; // a fresh copy is made without the bands
        if (Prepare()) {
            if (!fresh)
                for (const XorShape& b : bands)
                    Xor(b);
            Present();
        }
    } catch (const std::bad_alloc&) {
        Drop();
    }
}

namespace {

// The pen of the rubber bands: dotted, one pixel, XOR with white (every colour shows inverted).
XorShape DottedPen(XorShape::Kind kind, int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    XorShape s;
    s.kind = kind;
    s.x1 = ax;
    s.y1 = ay;
    s.x2 = bx;
    s.y2 = by;
    s.colour = 0xFFFFFF;
    s.width = 1;
    s.style = 2;
    return s;
}

} // namespace

XorShape BandLine(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return DottedPen(XorShape::Line, ax, ay, bx, by);
}

XorShape BandCircle(int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    const double d = std::hypot(double(x) - cx, double(y) - cy);
    const int32_t r = static_cast<int32_t>(std::min(d, 1e9));
    return DottedPen(XorShape::Ellipse, cx - r, cy - r, cx + r, cy + r);
}

XorShape BandRect(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return DottedPen(XorShape::Rect, ax, ay, bx, by);
}

XorShape FocusRectShape(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    XorShape s = DottedPen(
        XorShape::FocusRect, std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by));
    s.style = 0;
    return s;
}
