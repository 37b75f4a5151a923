// The pictures of the dialogs, drawn: the tower body previews of File New and the four placements
// of the main-member quadrilateral.
#include "dialogs/forms/form_binder.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap BodyPreview(bool sloped)
{
    QPixmap pixmap(150, 150);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    if (sloped) {
        const QPointF points[] = { { 60, 10 }, { 90, 10 }, { 92, 60 }, { 130, 140 }, { 20, 140 }, { 58, 60 } };
        painter.drawPolygon(points, 6);
        painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        painter.drawLine(QPointF(58, 60), QPointF(92, 60));
    } else {
        const QPointF points[] = { { 60, 10 }, { 90, 10 }, { 130, 140 }, { 20, 140 } };
        painter.drawPolygon(points, 4);
    }
    return pixmap;
}

// The quadrilateral of the four main members seen from above, the first corner of the placement
// marked.
QPixmap QuadPlacement(int mode)
{
    QPixmap pixmap(110, 110);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(25, 25, 60, 60);
    const QPointF corners[4] = { { 85, 85 }, { 25, 85 }, { 25, 25 }, { 85, 25 } };
    painter.setBrush(Qt::red);
    painter.drawEllipse(corners[mode], 5, 5);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 110, 20), Qt::AlignCenter, QString::number(mode + 1));
    return pixmap;
}

} // namespace

QPixmap ProgramPicture(int bitmap)
{
    switch (bitmap) {
    case 169:
        return BodyPreview(true);
    case 170:
        return BodyPreview(false);
    case 289:
    case 290:
    case 291:
    case 292:
        return QuadPlacement(bitmap - 289);
    default:
        return QPixmap();
    }
}
