// The drawing canvas: the picture of the drawing kept between frames (shifted for a pan), with
// the overlays drawn fresh on every paint.
#include "cadhost/window/drawing_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace cad {

namespace {

// Keeps a view of the drawing as a centre in drawing units and a scale in pixels per unit, and
// paints the drawing through it. Panning, wheel zoom and fitting all end in SetView, which asks
// for a repaint. On a paint the scene is brought up to date first, then the kept frame is fetched,
// and highlight, dragged entities, rubber shape and cursor cross go over it without altering that
// frame. Clicks, moves and keys leave through callbacks, with positions already in drawing
// coordinates.
const QColor kRubberLine(255, 255, 255);
const QColor kWindowEdge(80, 140, 255);
const QColor kWindowFill(40, 60, 120, 60);
const QColor kCrossingEdge(80, 200, 80);
const QColor kCrossingFill(0, 60, 0, 60);

} // namespace

DrawingCanvas::DrawingCanvas(std::function<const Database&()> drawing, QWidget* parent)
    : QWidget(parent)
    , m_drawing(std::move(drawing))
{
    // Moves must arrive with no button held, or the cross and the rubber shape would not follow
    // the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then skips erasing the background, which holds because the frame covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setMinimumSize(200, 150);
}

void DrawingCanvas::SetView(QPointF centre, double scale)
{
    // Written as a negated comparison so that NaN is refused too; the previous view stays.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    m_centre = centre;
    m_scale = std::clamp(scale, 1e-9, 1e9);
    m_viewSet = true;
    update();
}

void DrawingCanvas::ShowWindow(const Extents& box)
{
    if (box.IsEmpty())
        return;
    // The floor keeps a point or a straight line from dividing by zero. A 200 by 100 box in an 800
    // by 600 widget gives min(4, 6) * 0.95 = 3.8.
    const double w = std::max(box.max.x - box.min.x, 1e-9), h = std::max(box.max.y - box.min.y, 1e-9);
    const double scale = std::min(width() / w, height() / h) * 0.95;
    SetView(QPointF((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2), scale);
}

void DrawingCanvas::ZoomExtents()
{
    m_scene.Update(m_drawing());
    if (m_scene.Bounds().IsEmpty())
        SetView(QPointF(0, 0), 1.0);
    else
        ShowWindow(m_scene.Bounds());
}

void DrawingCanvas::ZoomAt(QPoint pixel, double factor)
{
    // The drawing point under the cursor stays under it.
    const Point3 at = ToDrawing(pixel);
    const double scale = m_scale * factor;
    // Offset from the widget's middle, y upwards. At 800 by 600, centre (0, 0) and scale 1,
    // doubling at pixel (600, 300) holds drawing point (200, 0): the new centre is 200 - 200 / 2 =
    // 100.
    const QPointF offset(pixel.x() - width() / 2.0, height() / 2.0 - pixel.y());
    SetView(QPointF(at.x - offset.x() / scale, at.y - offset.y() / scale), scale);
}

void DrawingCanvas::Pan(QPoint pixels)
{
    SetView(m_centre - QPointF(pixels.x() / m_scale, -pixels.y() / m_scale), m_scale);
}

QTransform DrawingCanvas::WorldTransform() const
{
    // Drawing y runs up and pixel y down, hence the negative scale. ToDrawing is the inverse
    // written out, so the two must change together.
    return QTransform(m_scale, 0, 0, -m_scale, width() / 2.0 - m_centre.x() * m_scale,
        height() / 2.0 + m_centre.y() * m_scale);
}

Point3 DrawingCanvas::ToDrawing(QPointF pixel) const
{
    return { m_centre.x() + (pixel.x() - width() / 2.0) / m_scale, m_centre.y() + (height() / 2.0 - pixel.y()) / m_scale, 0 };
}

QPointF DrawingCanvas::ToPixel(Point3 p) const { return WorldTransform().map(QPointF(p.x, p.y)); }

Extents DrawingCanvas::VisibleWindow() const
{
    Extents box;
    box.Add(ToDrawing(QPointF(0, height())));
    box.Add(ToDrawing(QPointF(width(), 0)));
    return box;
}

void DrawingCanvas::SetHighlight(const std::vector<Handle>& entities, bool on)
{
    for (Handle h : entities)
        on ? (void)m_highlight.insert(h) : (void)m_highlight.erase(h);
    // A change of highlight does not move the frame's serial, so the lit copy has to be dropped
    // here.
    m_litValid = false;
    update();
}

void DrawingCanvas::ClearHighlight()
{
    m_highlight.clear();
    m_litValid = false;
    update();
}

void DrawingCanvas::SetDrag(const std::vector<Handle>& entities, const Matrix4& moved)
{
    // An identity transform means nothing is moved, so the list is emptied and no second copy is
    // painted.
    m_dragged = moved == Matrix4() ? std::vector<Handle>() : entities;
    m_dragTransform = moved;
    update();
}

void DrawingCanvas::SetRubber(Rubber kind, Point3 from)
{
    m_rubber = kind;
    m_rubberFrom = from;
    update();
}

void DrawingCanvas::Regenerate()
{
    // Both are needed: under an unchanged revision the scene would keep its old build and the
    // frame its old picture. The new frame's serial then outdates the lit copy.
    m_scene.Invalidate();
    m_frame.Invalidate();
    update();
}

QImage DrawingCanvas::Render(QSize size)
{
    const Database& db = m_drawing();
    m_scene.Update(db);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    m_scene.Paint(painter, WorldTransform());
    return image;
}

void DrawingCanvas::paintEvent(QPaintEvent*)
{
    if (!m_viewSet)
        ZoomExtents();
    const Database& db = m_drawing();
    m_scene.Update(db);
    const QTransform world = WorldTransform();
    QPainter painter(this);
    const QImage& frame = m_frame.Frame(m_scene, size(), world, db.Revision());
    if (m_highlight.empty()) {
        painter.drawImage(0, 0, frame);
    } else {
        // While view and revision stay the same the serial stands still, so mere cursor moves
        // reuse the lit copy.
        if (!m_litValid || m_litSerial != m_frame.Serial()) {
            // Highlighted entities are drawn dashed: wiped from the picture first, so that the
            // gaps show on a white line too.
            m_lit = frame.copy();
            QPainter lit(&m_lit);
            const std::vector<Handle> handles(m_highlight.begin(), m_highlight.end());
            m_scene.PaintEntities(lit, world, handles, QColor(0, 0, 0), false);
            m_scene.PaintEntities(lit, world, handles, QColor(255, 255, 255), true);
            m_litSerial = m_frame.Serial();
            m_litValid = true;
        }
        painter.drawImage(0, 0, m_lit);
    }
    if (!m_dragged.empty())
        m_scene.PaintEntities(painter, world, m_dragged, QColor(), false, m_dragTransform);
    if (m_rubber != Rubber::None && m_cursor.x() >= 0)
        PaintRubber(painter);
    if (m_cursor.x() >= 0 && rect().contains(m_cursor)) {
        painter.setPen(QPen(QColor(200, 200, 200), 1));
        painter.drawLine(m_cursor.x() - 12, m_cursor.y(), m_cursor.x() + 12, m_cursor.y());
        painter.drawLine(m_cursor.x(), m_cursor.y() - 12, m_cursor.x(), m_cursor.y() + 12);
        painter.drawRect(m_cursor.x() - 3, m_cursor.y() - 3, 6, 6);
    }
}

void DrawingCanvas::PaintRubber(QPainter& painter) const
{
    const QPointF from = ToPixel(m_rubberFrom);
    const QPointF to(m_cursor);
    if (m_rubber == Rubber::Line) {
        painter.setPen(QPen(kRubberLine, 1));
        painter.drawLine(from, to);
        return;
    }
    if (m_rubber == Rubber::Rectangle) {
        painter.setPen(QPen(kRubberLine, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(from, to).normalized());
        return;
    }
    // A selection dragged leftwards, say from x 300 to 200, shows as crossing; rightwards or
    // straight down it shows as a window.
    const bool crossing = m_rubber == Rubber::Crossing || (m_rubber == Rubber::Selection && to.x() < from.x());
    painter.setPen(QPen(crossing ? kCrossingEdge : kWindowEdge, 1, crossing ? Qt::DashLine : Qt::SolidLine));
    painter.setBrush(crossing ? kCrossingFill : kWindowFill);
    painter.drawRect(QRectF(from, to).normalized());
    // The cursor's small square is drawn next with this painter and would otherwise be filled.
    painter.setBrush(Qt::NoBrush);
}

void DrawingCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void DrawingCanvas::mousePressEvent(QMouseEvent* event)
{
    // A click on the drawing gives the window the keyboard (also where no window manager does).
    if (!isActiveWindow())
        activateWindow();
    setFocus();
    if (event->button() == Qt::MiddleButton) {
        m_panFrom = event->position().toPoint();
        return;
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        if (onClicked)
            onClicked(ToDrawing(event->position()), event->button());
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_panFrom) {
        Pan(at - *m_panFrom);
        // Restarting from here makes each move pan only by its own step, in whole pixels, which
        // lets the frame be shifted instead of repainted.
        m_panFrom = at;
    }
    m_cursor = at;
    update();
    if (onMoved)
        onMoved(ToDrawing(event->position()));
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton)
        m_panFrom.reset();
}

void DrawingCanvas::wheelEvent(QWheelEvent* event)
{
    // One ordinary wheel notch is 120: a notch forward zooms by 1.25, one back by 0.8, and finer
    // wheels give fractions.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0.0)
        ZoomAt(event->position().toPoint(), std::pow(1.25, steps));
}

void DrawingCanvas::keyPressEvent(QKeyEvent* event)
{
    if (onKey)
        onKey(event);
}

} // namespace cad
