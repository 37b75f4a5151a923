// Reusing the last picture of the drawing for a pan.
#include "cadhost/view/frame_cache.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace cad {

namespace {

// The whole-pixel offset from one view to the other when they differ by a translation alone:
// a pan of 20 pixels leftwards gives (-20, 0). Nothing for a zoom, a rotation or a part pixel.
std::optional<QPoint> PixelOffset(const QTransform& from, const QTransform& to)
{
    if (from.m11() != to.m11() || from.m12() != to.m12() || from.m21() != to.m21() || from.m22() != to.m22()
        || from.type() > QTransform::TxScale || to.type() > QTransform::TxScale)
        return std::nullopt;
    const double dx = to.dx() - from.dx(), dy = to.dy() - from.dy();
    const double rx = std::round(dx), ry = std::round(dy);
    // The centre is kept in drawing units: a pixel step comes back a hair off a whole pixel.
    if (std::fabs(dx - rx) > 1e-6 || std::fabs(dy - ry) > 1e-6 || std::fabs(rx) > 1e6 || std::fabs(ry) > 1e6)
        return std::nullopt;
    return QPoint(static_cast<int>(rx), static_cast<int>(ry));
}

} // namespace

const QImage& FrameCache::Frame(const DrawingScene& scene, QSize size, const QTransform& world, std::uint64_t revision)
{
    std::optional<QPoint> offset;
    if (m_valid && m_image.size() == size && revision == m_revision)
        offset = PixelOffset(m_world, world);
    m_shifted = offset && std::abs(offset->x()) < size.width() && std::abs(offset->y()) < size.height();
    if (m_shifted && offset->isNull())
        return m_image; // the same view
    if (m_image.size() != size)
        m_image = QImage(size, QImage::Format_RGB32);
    if (m_shifted)
        Shift(offset->x(), offset->y());
    else
        m_image.fill(Qt::black);
    QPainter painter(&m_image);
    if (m_shifted) {
        // The band of rows uncovered, then the band of columns beside it (each pixel painted
        // once: a text's soft edges drawn twice would come out heavier).
        const int dx = offset->x(), dy = offset->y(), w = size.width(), h = size.height();
        const QRect rows = dy > 0 ? QRect(0, 0, w, dy) : QRect(0, h + dy, w, -dy);
        const int top = std::max(dy, 0), bottom = h + std::min(dy, 0);
        const QRect columns = dx > 0 ? QRect(0, top, dx, bottom - top) : QRect(w + dx, top, -dx, bottom - top);
        for (const QRect& strip : { rows, columns })
            if (!strip.isEmpty())
                scene.PaintArea(painter, world, strip);
    } else {
        scene.Paint(painter, world);
    }
    m_world = world;
    m_revision = revision;
    m_valid = true;
    ++m_serial;
    return m_image;
}

void FrameCache::Shift(int dx, int dy)
{
    const int w = m_image.width(), h = m_image.height();
    const int kept = w - std::abs(dx);
    const std::size_t pixel = sizeof(QRgb);
    // Rows are walked against the direction they move, so none is overwritten before it is read.
    for (int i = 0; i < h; ++i) {
        const int y = dy > 0 ? h - 1 - i : i;
        auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        const int source = y - dy;
        if (source < 0 || source >= h) {
            std::fill(row, row + w, qRgb(0, 0, 0));
            continue;
        }
        const auto* from = reinterpret_cast<const QRgb*>(m_image.constScanLine(source));
        std::memmove(row + std::max(dx, 0), from + std::max(-dx, 0), static_cast<std::size_t>(kept) * pixel);
        std::fill(row + (dx > 0 ? 0 : kept), row + (dx > 0 ? dx : w), qRgb(0, 0, 0));
    }
}

} // namespace cad
