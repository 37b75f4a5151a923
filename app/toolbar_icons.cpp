// Rendering the tool bar drawings into button pictures.
#include "app/toolbar_icons.h"

#include "app/mainfrm_menu_table.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The drawings live in this static library: their resource is registered before the first use.
static void InitToolBarDrawings()
{
    Q_INIT_RESOURCE(toolbar_icons);
}

namespace {

void EnsureDrawings()
{
    static const bool registered = (InitToolBarDrawings(), true);
    (void)registered;
}

QString DrawingPath(uint32_t id)
{
    return QStringLiteral(":/toolbar/%1.svg").arg(id);
}

QPixmap Render(QSvgRenderer& renderer, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

// The stand-in of a command without a drawing.
QPixmap Placeholder(uint32_t id)
{
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(85, 87, 83));
    painter.setPen(QColor(46, 52, 54));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 14), 3, 3);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const char* tip = CommandToolTip(id);
    painter.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter,
        tip ? QString::fromUtf8(tip).left(1) : QString::number(id % 100));
    return pixmap;
}

} // namespace

bool HasToolBarDrawing(uint32_t id)
{
    return QFile::exists(DrawingPath(id));
}

QIcon ToolBarIcon(uint32_t id)
{
    EnsureDrawings();
    QSvgRenderer renderer(DrawingPath(id));
    if (!renderer.isValid())
        return QIcon(Placeholder(id));
    QIcon icon;
    icon.addPixmap(Render(renderer, QSize(16, 15)));
    icon.addPixmap(Render(renderer, QSize(32, 30)));
    return icon;
}
