// Plots with QPainter into a QPdfWriter (an A3 landscape sheet) or a QImage saved as PNG.
#include "cadhost/plot/plotter.h"

#include "cadhost/editor/entity_paths.h"

#include "platform/files.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <cstdlib>

namespace cad {

namespace {

// Qt draws text only with an application; the host without a window makes an offscreen one.
void EnsureApplication()
{
    if (QGuiApplication::instance())
        return;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "cadhost";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
}

QColor ColourOf(int index)
{
    static const QColor table[] = { Qt::black, Qt::red, QColor(200, 160, 0), QColor(0, 150, 0), QColor(0, 150, 150),
        Qt::blue, Qt::magenta, Qt::black };
    return index >= 1 && index <= 7 ? table[index] : QColor(80, 80, 80);
}

void Draw(QPainter& painter, const Database& db, const Extents& window, double scale, double height)
{
    auto map = [&](Point3 p) { return QPointF((p.x - window.min.x) * scale, height - (p.y - window.min.y) * scale); };
    db.ForEachEntity(db.ModelSpace(), [&](const Entity& e) {
        const LayerRecord* layer = db.FindLayer(e.layer);
        if (layer && (layer->frozen || layer->off))
            return;
        const int colour = e.colour >= 1 && e.colour <= 255 ? e.colour : (layer ? layer->colour : 7);
        painter.setPen(QPen(ColourOf(colour), 0));
        if (auto* text = dynamic_cast<const Text*>(&e)) {
            const Point3 at = (text->horizontalMode || text->verticalMode) ? text->alignPoint : text->position;
            painter.save();
            painter.translate(map(at));
            painter.rotate(-text->rotation);
            QFont font("WenQuanYi Micro Hei");
            font.setPixelSize(std::max(1, static_cast<int>(text->height * scale)));
            painter.setFont(font);
            painter.drawText(QPointF(0, 0), QString::fromStdString(text->text));
            painter.restore();
            return;
        }
        if (auto* mtext = dynamic_cast<const MText*>(&e)) {
            painter.save();
            painter.translate(map(mtext->location));
            painter.rotate(-mtext->rotation);
            QFont font("WenQuanYi Micro Hei");
            font.setPixelSize(std::max(1, static_cast<int>(mtext->height * scale)));
            painter.setFont(font);
            painter.drawText(QPointF(0, font.pixelSize()), QString::fromStdString(mtext->contents));
            painter.restore();
            return;
        }
        for (const Path& path : EntityPaths(db, e)) {
            if (path.size() == 1) {
                painter.drawPoint(map(path[0]));
                continue;
            }
            QPainterPath line(map(path[0]));
            for (std::size_t i = 1; i < path.size(); ++i)
                line.lineTo(map(path[i]));
            painter.drawPath(line);
        }
    });
}

} // namespace

bool PlotToFile(const Database& db, const Extents& window, const std::filesystem::path& file, std::string* error)
{
    EnsureApplication();
    const double width = std::max(window.max.x - window.min.x, 1e-6);
    const double height = std::max(window.max.y - window.min.y, 1e-6);
    QByteArray bytes;
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".png") {
        const double scale = 2000.0 / std::max(width, height);
        QImage image(static_cast<int>(width * scale) + 1, static_cast<int>(height * scale) + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        Draw(painter, db, window, scale, height * scale);
        painter.end();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    } else if (extension == ".pdf") {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QPageSize::A3));
            writer.setPageOrientation(width >= height ? QPageLayout::Landscape : QPageLayout::Portrait);
            writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
            writer.setResolution(300);
            writer.setCreator("cadhost");
            QPainter painter(&writer);
            const QRect page = painter.viewport();
            const double scale = std::min(page.width() / width, page.height() / height);
            Draw(painter, db, window, scale, height * scale);
        }
    } else {
        if (error)
            *error = "a plot is written as .pdf or .png, not " + file.filename().string();
        return false;
    }
    return WriteFileAtomically(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}

} // namespace cad
