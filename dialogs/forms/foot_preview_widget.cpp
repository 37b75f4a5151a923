/*
 * Draws the open foot dialog inside a Qt widget and passes the mouse to it. The widget and the
 * dialog meet in the shared host returned by CurrentFootPreview(), which holds the dialog pointer
 * and the callbacks between form and preview. Showing or resizing gives the dialog its pixel
 * frame, and painting lets it draw through a small QPainter adapter. The mouse handlers do nothing
 * while the host has no dialog; otherwise they forward the widget position and then set the cursor
 * the dialog has chosen.
 */
#include "dialogs/forms/foot_preview_widget.h"

#include "dialogs/foot/foot_plank_dlg.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

class CQtFootPainter : public IFootPreviewPainter {
public:
    explicit CQtFootPainter(QPainter& painter) : m_painter(painter) { }
    void Line(int x1, int y1, int x2, int y2, int pen) override
    {
        m_painter.setPen(Pen(pen));
        m_painter.drawLine(x1, y1, x2, y2);
    }
    void Ellipse(int left, int top, int right, int bottom, int pen) override
    {
        m_painter.setPen(Pen(pen));
        m_painter.setBrush(Qt::NoBrush);
        // A QRect made from two points counts both corners in, so left 0 and right 10 give a width
        // of 11.
        m_painter.drawEllipse(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
    void Text(int x, int y, const CString& text) override
    {
        m_painter.setPen(Qt::black);
        // drawText takes the baseline, while the caller gives the top of the text: y 20 with an
        // ascent of 12 draws at 32.
        m_painter.drawText(x, y + m_painter.fontMetrics().ascent(), QString::fromStdString(text.Str()));
    }

private:
    static QPen Pen(int pen)
    {
        switch (pen) {
        case 1:
            return QPen(Qt::black, 1, Qt::DashLine);
        case 2:
            return QPen(Qt::green, 1, Qt::DashLine);
        case 3:
            return QPen(Qt::red, 1, Qt::DashDotLine);
        default:
            return QPen(QColor(0, 0, 200), 1, Qt::SolidLine);
        }
    }
    QPainter& m_painter;
};

} // namespace

CFootPreviewWidget::CFootPreviewWidget(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt reports moves just while a button is held, and OnMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    setMinimumSize(300, 300);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    CurrentFootPreview().repaint = [this] { update(); };
}

CFootPreviewWidget::~CFootPreviewWidget()
{
    // The callback captures this, so it must not outlive the widget.
    CurrentFootPreview().repaint = nullptr;
}

void CFootPreviewWidget::TakeFrame()
{
    // The frame holds the last pixel, not the size: a width of 300 gives a right edge of 299.
    if (CFootPlankDlg* dlg = CurrentFootPreview().dlg)
        dlg->SetPreviewFrame({ 0, 0, width() - 1, height() - 1 });
}

void CFootPreviewWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    TakeFrame();
}

void CFootPreviewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    TakeFrame();
}

void CFootPreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (CFootPlankDlg* dlg = CurrentFootPreview().dlg) {
        CQtFootPainter p(painter);
        dlg->Paint(p);
    }
}

void CFootPreviewWidget::UpdateCursor()
{
    CFootPlankDlg* dlg = CurrentFootPreview().dlg;
    if (!dlg)
        return;
    switch (dlg->m_nCursor) {
    case 1003:
        setCursor(Qt::OpenHandCursor);
        break;
    case 1001:
        setCursor(Qt::SizeVerCursor);
        break;
    case 140:
        setCursor(Qt::CrossCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
    }
}

void CFootPreviewWidget::mousePressEvent(QMouseEvent* event)
{
    FootPreviewHost& host = CurrentFootPreview();
    if (!host.dlg)
        return;
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        host.dlg->OnRButtonDown();
        if (host.refreshControls)
            host.refreshControls();
    } else if (event->button() == Qt::LeftButton) {
        // The values in the form's controls are read before the click, so that the dialog acts on
        // what is typed there now.
        if (host.readControls)
            host.readControls();
        host.dlg->OnLButtonDown(p.x(), p.y());
    }
    UpdateCursor();
}

void CFootPreviewWidget::mouseMoveEvent(QMouseEvent* event)
{
    FootPreviewHost& host = CurrentFootPreview();
    if (!host.dlg)
        return;
    const QPoint p = event->position().toPoint();
    if (host.dlg->OnMouseMove(p.x(), p.y()))
        update();
    UpdateCursor();
}

void CFootPreviewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    FootPreviewHost& host = CurrentFootPreview();
    if (!host.dlg || event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (host.dlg->OnLButtonUp(p.x(), p.y()))
        update();
    if (host.refreshControls)
        host.refreshControls();
    UpdateCursor();
}
