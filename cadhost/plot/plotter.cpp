// Plots with QPainter into a QPdfWriter (an A3 landscape sheet) or a QImage saved as PNG.
#include "cadhost/plot/plotter.h"

#include "cadhost/view/drawing_scene.h"

#include "platform/files.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>

namespace cad {

namespace {

// Qt draws text only with an application; the host without a window makes an offscreen one.
void EnsureApplication()
{
    if (QGuiApplication::instance())
        return;
    // Qt reads the platform name when the application is constructed, so it has to be set before
    // that.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for as long as it lives, hence the
    // statics.
    static int argc = 1;
    static char name[] = "cadhost";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
}

void Draw(QPainter& painter, const Database& db, const Extents& window, double scale, double height)
{
    DrawingScene scene;
    scene.Update(db);
    // Drawing y grows upwards and device y downwards, so y is flipped; height is in device units.
    // With min.y 10, max.y 60, scale 2 and height 100, y = 10 lands at 100 + 20 - 20 = 100 (the
    // bottom) and y = 60 at 100 + 20 - 120 = 0 (the top).
    const QTransform world(scale, 0, 0, -scale, -window.min.x * scale, height + window.min.y * scale);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.Paint(painter, world, true);
}

} // namespace

bool PlotToFile(const Database& db, const Extents& window, const std::filesystem::path& file, std::string* error)
{
    EnsureApplication();
    // A window without width or height would otherwise divide by zero in the scales below.
    const double width = std::max(window.max.x - window.min.x, 1e-6);
    const double height = std::max(window.max.y - window.min.y, 1e-6);
    QByteArray bytes;
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".png") {
        // The longer side gets 2000 pixels: a 100 x 50 window has scale 20 and an image of 2001 x
        // 1001. The extra pixel holds what lies right on the far edge and keeps a very thin window
        // at least one pixel wide.
        const double scale = 2000.0 / std::max(width, height);
        QImage image(static_cast<int>(width * scale) + 1, static_cast<int>(height * scale) + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        Draw(painter, db, window, scale, height * scale);
        painter.end();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    } else if (extension == ".pdf") {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            // The inner block ends the painter and then the writer, which completes the PDF in
            // bytes before it is written out below.
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QPageSize::A3));
            writer.setPageOrientation(width >= height ? QPageLayout::Landscape : QPageLayout::Portrait);
            writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
            writer.setResolution(300);
            writer.setCreator("cadhost");
            QPainter painter(&writer);
            const QRect page = painter.viewport();
            // The smaller ratio lets the whole window fit: 100 x 100 units on a 4000 x 2000 page
            // give min(40, 20) = 20, a plot of 2000 x 2000 at the top left.
            const double scale = std::min(page.width() / width, page.height() / height);
            // Only the window is plotted: the rest of the page stays blank, never showing what
            // lies beside the window in the drawing.
            painter.setClipRect(QRectF(0, 0, width * scale, height * scale));
            Draw(painter, db, window, scale, height * scale);
        }
    } else {
        if (error)
            *error = "a plot is written as .pdf or .png, not " + file.filename().string();
        return false;
    }
    // The plot is complete in memory before the file is touched, so a refused extension leaves an
    // existing file as it was.
    return WriteFileAtomically(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}

} // namespace cad
