// The picture of the drawing the window shows, kept between frames: a pan by whole pixels shifts
// the last picture and paints only the strips it uncovers; any other change paints it whole.
#pragma once

#include "cadhost/view/drawing_scene.h"

#include <QImage>
#include <QSize>
#include <QTransform>

#include <cstdint>

namespace cad {

class FrameCache {
public:
    // The scene through world at this size, on black. revision: the drawing's; when it changed
    // since the last frame the picture is painted whole.
    const QImage& Frame(const DrawingScene& scene, QSize size, const QTransform& world, std::uint64_t revision);
    // The next frame is painted whole (the layers or the scene changed under the same revision).
    void Invalidate() { m_valid = false; }
    // Whether the last frame was the one before shifted (tests and benchmarks).
    bool LastWasShifted() const { return m_shifted; }
    // Counts the pictures made: a picture drawn over the frame is stale when this moved on.
    std::uint64_t Serial() const { return m_serial; }
    const QImage& Image() const { return m_image; }

private:
    // Moves the picture by whole pixels; what comes in at the edges is black.
    void Shift(int dx, int dy);

    QImage m_image;
    QTransform m_world;
    std::uint64_t m_revision = 0;
    bool m_valid = false;
    bool m_shifted = false;
    std::uint64_t m_serial = 0;
};

} // namespace cad
