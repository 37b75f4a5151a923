// Rendering the tool bar drawings into button pictures.
#include "app/toolbar_icons.h"

#include "app/mainfrm_menu_table.h"

#include <QFile>
#include <QIconEngine>
#include <QPaintDevice>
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

constexpr QSize kSmall(16, 15);
constexpr QSize kLarge(32, 30);

// A drawing's button picture, rendered when a size of it is first asked for: the pictures of
// buttons never shown (the part editor's bar before the editor is entered, the large size on a
// normal screen) are never drawn, and none is drawn before the window is. It holds the same
// two renderings a picture made at once would, each added before a request that picks it, so
// every picture asked for is the one the two-size picture would give.
class DrawingIconEngine : public QIconEngine {
public:
    explicit DrawingIconEngine(uint32_t id)
        : m_id(id)
    {
    }

    QIconEngine* clone() const override { return new DrawingIconEngine(*this); }
    bool isNull() override { return false; }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Rendered(size).pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The size the two-size picture gives: the rendering it would pick, fitted into size.
        QSize actual = PicksSmall(size) ? kSmall : kLarge;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Rendered(kLarge).availableSizes(mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    // The smaller rendering serves every request of at most its area, the larger every other.
    static bool PicksSmall(const QSize& size)
    {
        return size.width() * size.height() <= kSmall.width() * kSmall.height();
    }

    const QIcon& Rendered(const QSize& size)
    {
        if (m_placeholder)
            return m_icon;
        const bool small = PicksSmall(size);
        if (small ? m_hasSmall : m_hasLarge)
            return m_icon;
        EnsureDrawings();
        QSvgRenderer renderer(DrawingPath(m_id));
        if (!renderer.isValid()) {
            m_placeholder = true;
            m_icon = QIcon(Placeholder(m_id));
            return m_icon;
        }
        // The smaller first, as the two-size picture holds them.
        if (!m_hasSmall) {
            m_icon.addPixmap(Render(renderer, kSmall));
            m_hasSmall = true;
        }
        if (!small) {
            m_icon.addPixmap(Render(renderer, kLarge));
            m_hasLarge = true;
        }
        return m_icon;
    }

    uint32_t m_id;
    QIcon m_icon;
    bool m_hasSmall = false;
    bool m_hasLarge = false;
    bool m_placeholder = false;
};

} // namespace

bool HasToolBarDrawing(uint32_t id)
{
    return QFile::exists(DrawingPath(id));
}

QIcon ToolBarIcon(uint32_t id)
{
    EnsureDrawings();
    if (!QFile::exists(DrawingPath(id)))
        return QIcon(Placeholder(id));
    return QIcon(new DrawingIconEngine(id));
}
