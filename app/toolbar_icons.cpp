// Rendering the tool bar drawings into button pictures.
#include "app/toolbar_icons.h"

#include "app/mainfrm_menu_table.h"

#include <QFile>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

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

// The drawing over the whole of a transparent picture (a QPixmap, or a QImage away from the main
// thread).
template <class Picture> Picture Painted(QSvgRenderer& renderer, Picture picture)
{
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    return picture;
}

QPixmap Render(QSvgRenderer& renderer, QSize size)
{
    return Painted(renderer, QPixmap(size));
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

// A drawing rendered away from the main thread: into an image (pixmaps belong to the main
// thread), as a transparent pixmap of the size would be painted.
QImage RenderImage(uint32_t id, QSize size)
{
    if (!QFile::exists(DrawingPath(id)))
        return QImage();
    QSvgRenderer renderer(DrawingPath(id));
    if (!renderer.isValid())
        return QImage();
    return Painted(renderer, QImage(size, QImage::Format_ARGB32_Premultiplied));
}

// The pictures rendered ahead, found by the icon engines.
std::mutex g_aheadMutex;
ToolBarDrawingsAhead::State* g_ahead = nullptr;

bool TakeRenderedAhead(uint32_t id, QImage& image);

} // namespace

struct ToolBarDrawingsAhead::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<uint32_t> queue;
    std::map<uint32_t, QImage> rendered;
    uint32_t rendering = 0;
    bool running = false;
    bool closed = false;
    bool stop = false;
    std::thread thread;

    // Renders the queue's pictures as they come, until it is closed and empty (or stopped).
    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stop || closed || !queue.empty(); });
            if (stop || queue.empty())
                break;
            rendering = queue.front();
            queue.pop_front();
            lock.unlock();
            QImage image = RenderImage(rendering, kSmall);
            lock.lock();
            if (!image.isNull())
                rendered[rendering] = std::move(image);
            rendering = 0;
            changed.notify_all();
        }
        running = false;
        changed.notify_all();
    }

    // With the mutex held.
    void Start()
    {
        try {
            thread = std::thread([this] { Run(); });
            running = true;
        } catch (const std::system_error&) {
            // No thread to spare: every picture is rendered when it is first asked for.
        }
    }
};

namespace {

// The small picture of id if it was rendered ahead (waiting while it is being rendered); else
// false, and the picture is no longer queued: the caller renders it.
bool TakeRenderedAhead(uint32_t id, QImage& image)
{
    std::lock_guard<std::mutex> registered(g_aheadMutex);
    if (!g_ahead)
        return false;
    ToolBarDrawingsAhead::State& ahead = *g_ahead;
    std::unique_lock<std::mutex> lock(ahead.mutex);
    ahead.changed.wait(lock, [&] { return ahead.rendering != id; });
    auto it = ahead.rendered.find(id);
    if (it != ahead.rendered.end()) {
        image = std::move(it->second);
        ahead.rendered.erase(it);
        return true;
    }
    for (auto queued = ahead.queue.begin(); queued != ahead.queue.end(); ++queued) {
        if (*queued == id) {
            ahead.queue.erase(queued);
            break;
        }
    }
    return false;
}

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
        // The smaller first, as the two-size picture holds them.
        if (!m_hasSmall) {
            QImage ahead;
            if (TakeRenderedAhead(m_id, ahead)) {
                m_icon.addPixmap(QPixmap::fromImage(std::move(ahead), Qt::NoOpaqueDetection));
                m_hasSmall = true;
                if (small)
                    return m_icon;
            }
        }
        EnsureDrawings();
        QSvgRenderer renderer(DrawingPath(m_id));
        if (!renderer.isValid()) {
            m_placeholder = true;
            m_icon = QIcon(Placeholder(m_id));
            return m_icon;
        }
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

ToolBarDrawingsAhead::ToolBarDrawingsAhead()
    : m_state(std::make_unique<State>())
{
    // The drawings' resource is registered here, before the thread reads it.
    EnsureDrawings();
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->Start();
    }
    std::lock_guard<std::mutex> registered(g_aheadMutex);
    g_ahead = m_state.get();
}

ToolBarDrawingsAhead::~ToolBarDrawingsAhead()
{
    {
        std::lock_guard<std::mutex> registered(g_aheadMutex);
        if (g_ahead == m_state.get())
            g_ahead = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stop = true;
        m_state->changed.notify_all();
    }
    if (m_state->thread.joinable())
        m_state->thread.join();
}

void ToolBarDrawingsAhead::Add(const std::vector<uint32_t>& ids)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    if (m_state->stop)
        return;
    for (uint32_t id : ids)
        if (id)
            m_state->queue.push_back(id);
    if (!m_state->running) {
        // Closed and run out of work before: its thread has ended, a new one takes the queue.
        if (m_state->thread.joinable()) {
            lock.unlock();
            m_state->thread.join();
            lock.lock();
        }
        m_state->closed = false;
        m_state->Start();
        if (!m_state->running)
            m_state->queue.clear();
    }
    m_state->changed.notify_all();
}

void ToolBarDrawingsAhead::Close()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->closed = true;
    m_state->changed.notify_all();
}

void ToolBarDrawingsAhead::Finish()
{
    Close();
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->changed.wait(lock, [this] { return !m_state->running; });
    lock.unlock();
    if (m_state->thread.joinable())
        m_state->thread.join();
}
