// The window's picture kept between frames: a pan by whole pixels shifts the last picture and
// paints the uncovered strips, and the result is the picture a whole paint gives; any other
// change paints it whole. (The process's Qt application comes from the window tests' environment.)
#include "cadhost/view/frame_cache.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace cad;

namespace {

// A sheet with every kind of mark a pan has to carry over the strip edges: long and short lines,
// circles large and small, texts big enough to be drawn; with dashes, a third of the lines on a
// dashed layer. (Qt's dashes take their phase from the lines drawn before them, so a dashed line
// begins its pattern elsewhere when other lines were drawn before it: a shifted picture and a
// whole paint differ there, and two whole paints of neighbouring views do too.)
void FillPanSheet(Database& db, bool dashes)
{
    auto hidden = std::make_unique<LinetypeRecord>();
    hidden->name = "HIDDEN";
    hidden->pattern = { 6.0, -3.0 };
    db.AddRecord(TableKind::Linetype, std::move(hidden));
    auto dashed = std::make_unique<LayerRecord>();
    dashed->name = "DASHED";
    dashed->colour = 1;
    dashed->linetype = "HIDDEN";
    db.AddRecord(TableKind::Layer, std::move(dashed));
    unsigned seed = 11;
    auto next = [&seed](double range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 100000 / 100000.0 * range;
    };
    for (int i = 0; i < 3000; ++i) {
        auto line = std::make_unique<Line>();
        line->start = { next(1000), next(600), 0 };
        const double reach = i % 10 ? 40 : 900;
        line->end = line->start + Point3 { next(reach) - reach / 2, next(reach) - reach / 2, 0 };
        line->layer = i % 3 || !dashes ? "0" : "DASHED";
        db.AppendEntity(std::move(line));
    }
    for (int i = 0; i < 300; ++i) {
        auto circle = std::make_unique<Circle>();
        circle->centre = { next(1000), next(600), 0 };
        circle->radius = i % 2 ? 0.5 : 25.0;
        db.AppendEntity(std::move(circle));
    }
    for (int i = 0; i < 60; ++i) {
        auto text = std::make_unique<Text>();
        text->position = { next(1000), next(600), 0 };
        text->height = 12.0;
        text->text = i % 2 ? "Q345 L63X5" : "塔身";
        db.AppendEntity(std::move(text));
    }
}

struct PanSheet {
    explicit PanSheet(bool dashes = false)
    {
        FillPanSheet(db, dashes);
        scene.Update(db);
    }
    // The sheet at 1.3 pixels a unit, shifted by whole pixels.
    QTransform View(QPoint shift = {}) const { return QTransform(1.3, 0, 0, -1.3, -120 + shift.x(), 700 + shift.y()); }
    QImage Whole(const QTransform& world) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        scene.Paint(painter, world);
        return image;
    }
    Database db;
    DrawingScene scene;
    QSize size { 640, 400 };
};

// The pixels of one picture that the other has nowhere within a pixel. Qt rasterises a line from
// where it enters the device, so a line cut off at another edge may step a pixel aside: two
// whole paints of neighbouring views differ so too, and no mark is lost by it. Where such a pixel
// lies under a text's soft edge the blend is a grey found nowhere near: a few of those remain.
int Unmatched(const QImage& a, const QImage& b)
{
    auto near = [](const QImage& in, int x, int y, QRgb colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (in.rect().contains(x + dx, y + dy) && in.pixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    };
    int unmatched = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                unmatched += !near(b, x, y, a.pixel(x, y)) || !near(a, x, y, b.pixel(x, y));
    return unmatched;
}

TEST(FrameCache, APanByWholePixelsShiftsTheLastFrameIntoTheWholePicture)
{
    const PanSheet sheet;
    const QPoint steps[] = { { 20, 0 }, { -37, 0 }, { 0, 15 }, { 0, -1 }, { 13, -9 }, { -300, 200 }, { 639, 0 } };
    for (const QPoint step : steps) {
        FrameCache frames;
        frames.Frame(sheet.scene, sheet.size, sheet.View(), 1);
        const QImage& shifted = frames.Frame(sheet.scene, sheet.size, sheet.View(step), 1);
        EXPECT_TRUE(frames.LastWasShifted()) << step.x() << "," << step.y();
        EXPECT_LE(Unmatched(shifted, sheet.Whole(sheet.View(step))), 4) << step.x() << "," << step.y();
    }
}

TEST(FrameCache, AnyOtherChangePaintsThePictureWhole)
{
    const PanSheet sheet(true);
    struct Case {
        const char* what;
        QTransform world;
        QSize size;
        std::uint64_t revision;
    };
    const Case cases[] = {
        { "zoom", QTransform(1.5, 0, 0, -1.5, -120, 700), sheet.size, 1 },
        { "part of a pixel", sheet.View() * QTransform::fromTranslate(0.5, 0), sheet.size, 1 },
        { "a step past the picture", sheet.View({ 640, 0 }), sheet.size, 1 },
        { "a resize", sheet.View({ 5, 0 }), QSize(600, 400), 1 },
        { "the drawing changed", sheet.View({ 5, 0 }), sheet.size, 2 },
    };
    for (const Case& c : cases) {
        FrameCache frames;
        frames.Frame(sheet.scene, sheet.size, sheet.View(), 1);
        const QImage& image = frames.Frame(sheet.scene, c.size, c.world, c.revision);
        EXPECT_FALSE(frames.LastWasShifted()) << c.what;
        EXPECT_EQ(image.size(), c.size) << c.what;
    }
    // Invalidated: the same step is painted whole.
    FrameCache frames;
    frames.Frame(sheet.scene, sheet.size, sheet.View(), 1);
    frames.Invalidate();
    frames.Frame(sheet.scene, sheet.size, sheet.View({ 5, 0 }), 1);
    EXPECT_FALSE(frames.LastWasShifted());
}

} // namespace
