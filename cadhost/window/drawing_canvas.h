// The drawing on screen: model space on black, panned with the middle button, zoomed with the
// wheel about the cursor; the selection highlighted, a dragged group and a selection window drawn
// over it. Clicks and cursor moves go to the host window as drawing coordinates.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "cadhost/view/drawing_scene.h"
#include "cadhost/view/frame_cache.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>

namespace cad {

class DrawingCanvas : public QWidget {
public:
    explicit DrawingCanvas(std::function<const Database&()> drawing, QWidget* parent = nullptr);

    // ---- the view: scale is pixels per drawing unit, centre the drawing point in the middle
    double Scale() const { return m_scale; }
    QPointF Centre() const { return m_centre; }
    void SetView(QPointF centre, double scale);
    // Shows the box whole with a small margin (nothing happens for an empty box).
    void ShowWindow(const Extents& box);
    void ZoomExtents();
    void ZoomAt(QPoint pixel, double factor);
    void Pan(QPoint pixels);
    QTransform WorldTransform() const;
    Point3 ToDrawing(QPointF pixel) const;
    QPointF ToPixel(Point3 p) const;
    // The visible part of the drawing.
    Extents VisibleWindow() const;

    // ---- what is drawn over the drawing
    void SetHighlight(const std::vector<Handle>& entities, bool on);
    void ClearHighlight();
    const std::set<Handle>& Highlighted() const { return m_highlight; }
    void SetDrag(const std::vector<Handle>& entities, const Matrix4& moved);
    const std::vector<Handle>& Dragged() const { return m_dragged; }
    // The rubber shape from a point to the cursor: a line, a rectangle, or a selection window
    // (window solid blue, crossing dashed green).
    void SetRubber(Rubber kind, Point3 from = {});
    Rubber RubberKind() const { return m_rubber; }
    Point3 RubberBase() const { return m_rubberFrom; }
    // The drawing changed: rebuilt at the next paint.
    void Regenerate();

    // Renders the drawing whole at this size, as the window shows it.
    QImage Render(QSize size);
    DrawingScene& Scene() { return m_scene; }
    const FrameCache& Frame() const { return m_frame; }

    // Where clicks, cursor moves and keys go (the host window).
    std::function<void(Point3 point, Qt::MouseButton button)> onClicked;
    std::function<void(Point3 point)> onMoved;
    std::function<void(QKeyEvent* event)> onKey;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PaintRubber(QPainter& painter) const;

    std::function<const Database&()> m_drawing;
    DrawingScene m_scene;
    QPointF m_centre;
    double m_scale = 1.0;
    bool m_viewSet = false;
    // The picture of the drawing last shown; a pan shifts it.
    FrameCache m_frame;
    std::set<Handle> m_highlight;
    // The frame with the highlighted entities drawn over it, kept while neither changes: the
    // cursor moves without drawing a large selection again.
    QImage m_lit;
    std::uint64_t m_litSerial = 0;
    bool m_litValid = false;
    std::vector<Handle> m_dragged;
    Matrix4 m_dragTransform;
    Rubber m_rubber = Rubber::None;
    Point3 m_rubberFrom;
    QPoint m_cursor { -1, -1 };
    std::optional<QPoint> m_panFrom;
};

} // namespace cad
