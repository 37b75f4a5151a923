// The splash window: a picture for 750 ms, or until the first key press or click.
#include "app/splash.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {

// Keeps at most one splash window alive and decides when it goes. ShowSplashScreen creates it,
// records it in g_current and puts the shared filter on the application; its timer, or a press
// seen by that filter, then leads to HideSplashScreen. Hiding clears g_current and takes the
// filter off before the window closes, and the destructor does the same for a window destroyed by
// another route.
bool g_enabled = true;
CSplashWnd* g_current = nullptr;

// Gives every event of the program to the splash's filter first while a splash is shown.
class SplashFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override { return CSplashWnd::PreTranslateAppMessage(event); }
};

SplashFilter* Filter()
{
    // Made on first use and kept until the process ends, so installing and removing the filter
    // name the same object.
    static SplashFilter* filter = new SplashFilter;
    return filter;
}

} // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { g_enabled = enable; }
bool CSplashWnd::IsSplashEnabled() { return g_enabled; }
CSplashWnd* CSplashWnd::Current() { return g_current; }

QPixmap CSplashWnd::SplashPicture()
{
    QPixmap picture(400, 240);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(28, 62, 112));
    sky.setColorAt(1, QColor(120, 160, 210));
    painter.fillRect(picture.rect(), sky);
    // A lattice tower outline: two legs, cross bracing and a cross arm.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(230, 235, 240), 2));
    const QPointF top(300, 30), left(260, 220), right(340, 220);
    painter.drawLine(QPointF(290, 30), left);
    painter.drawLine(QPointF(310, 30), right);
    // Five bays, with t the fraction of the way down a leg. For i = 1 the first brace runs from
    // the left leg at t = 0.2, (284, 68), to the right leg at t = 0.4, (322, 106).
    for (int i = 0; i < 5; ++i) {
        double t0 = i / 5.0, t1 = (i + 1) / 5.0;
        auto at = [&](double t, bool leftSide) {
            QPointF a = leftSide ? QPointF(290, 30) : QPointF(310, 30);
            QPointF b = leftSide ? left : right;
            return a + (b - a) * t;
        };
        painter.drawLine(at(t0, true), at(t1, false));
        painter.drawLine(at(t0, false), at(t1, true));
    }
    painter.drawLine(QPointF(250, 60), QPointF(350, 60));
    (void)top;
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("WenQuanYi Micro Hei"), 30, QFont::Bold);
    painter.setFont(title);
    painter.drawText(QRect(24, 60, 220, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vekora"));
    QFont sub(QStringLiteral("WenQuanYi Micro Hei"), 11);
    painter.setFont(sub);
    painter.drawText(QRect(26, 120, 230, 60), Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("铁塔放样与设计"));
    painter.end();
    return picture;
}

void CSplashWnd::ShowSplashScreen(QWidget* parent)
{
    if (!g_enabled || g_current)
        return;
    g_current = new CSplashWnd(parent);
    qApp->installEventFilter(Filter());
    g_current->show();
    // Paints at once instead of waiting for the event loop, which may not run yet during start-up.
    g_current->repaint();
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_bitmap(SplashPicture())
{
    setObjectName(QStringLiteral("Splash"));
    // Closing the window also disposes of it, so it must come from new and no caller may delete it
    // after a hide.
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_bitmap.size());
    // Centred over the owner, or the screen when it has none.
    QRect area = parent && parent->isVisible() ? parent->frameGeometry()
                                               : (screen() ? screen()->geometry() : QRect(0, 0, 800, 600));
    move(area.center() - rect().center());
    // A QObject timer repeats until it is killed; HideSplashScreen does that.
    m_timer = startTimer(750);
}

CSplashWnd::~CSplashWnd()
{
    // False after HideSplashScreen, which has already cleared g_current; true when, for instance,
    // the parent deletes its children.
    if (g_current == this) {
        g_current = nullptr;
        qApp->removeEventFilter(Filter());
    }
}

void CSplashWnd::HideSplashScreen()
{
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
    QWidget* owner = parentWidget();
    // Done before close(), so that events sent while closing cannot come back here through the
    // filter.
    if (g_current == this) {
        g_current = nullptr;
        qApp->removeEventFilter(Filter());
    }
    close(); // deletes the window and the object
    if (owner)
        owner->repaint();
}

bool CSplashWnd::PreTranslateAppMessage(QEvent* event)
{
    if (!g_current || !event)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Keeps a shortcut from firing; the key press that follows hides the splash.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        g_current->HideSplashScreen();
        return true;
    default:
        return false;
    }
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    // After a hide m_timer is 0, which no running timer has as its id.
    if (event->timerId() == m_timer)
        HideSplashScreen();
}
