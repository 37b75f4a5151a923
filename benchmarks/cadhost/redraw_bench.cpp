// The host window's drawing of a 100,000-entity drawing at 1920×1080: a full redraw from the
// built scene, a pan step painted whole and one that shifts the last frame, a zoom step, and
// building the scene after a change.
#include "cadhost/view/drawing_scene.h"
#include "cadhost/view/frame_cache.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace cad;

// Creates the one application object Qt allows, unless one exists already. It is a function-level
// static, so it lives until the program ends.
void EnsureApplication()
{
    if (QGuiApplication::instance())
        return;
    // Qt reads this variable while the application is constructed, so it must be set first; the
    // offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these are
    // static too.
    static int argc = 1;
    static char name[] = "bench_cadhost";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
}

// A sheet of tower members: 80,000 lines on four layers (one dashed), 15,000 bolt circles and
// 5,000 labels, spread over 10,000 × 6,000 drawing units.
void FillTowerSheet(Database& db)
{
    const char* layers[] = { "OUTLINE", "AXISLINE", "DASHLINE", "LSLINE" };
    const int colours[] = { 7, 3, 1, 3 };
    auto hidden = std::make_unique<LinetypeRecord>();
    hidden->name = "HIDDEN";
    hidden->pattern = { 0.25, -0.12 };
    db.AddRecord(TableKind::Linetype, std::move(hidden));
    for (int i = 0; i < 4; ++i) {
        auto layer = std::make_unique<LayerRecord>();
        layer->name = layers[i];
        layer->colour = colours[i];
        layer->linetype = i == 2 ? "HIDDEN" : "Continuous";
        db.AddRecord(TableKind::Layer, std::move(layer));
    }
    db.HeaderForWrite().ltscale = 20;
    unsigned seed = 7;
    // A linear congruential generator with a fixed seed, so every run draws the same sheet.
    // Unsigned overflow just wraps; the shift drops the low bits, which repeat soonest. Results
    // lie in [0, range) in steps of range / 100000.
    auto next = [&seed](double range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 100000 / 100000.0 * range;
    };
    for (int i = 0; i < 80000; ++i) {
        auto line = std::make_unique<Line>();
        // Braced initialisers are evaluated left to right, so x takes its number before y and the
        // sheet doesn't depend on the compiler.
        line->start = { next(10000), next(6000), 0 };
        line->end = line->start + Point3 { next(200) - 100, next(200) - 100, 0 };
        line->layer = layers[i % 3];
        db.AppendEntity(std::move(line));
    }
    for (int i = 0; i < 15000; ++i) {
        auto circle = std::make_unique<Circle>();
        circle->centre = { next(10000), next(6000), 0 };
        circle->radius = 2.0;
        circle->layer = "LSLINE";
        db.AppendEntity(std::move(circle));
    }
    for (int i = 0; i < 5000; ++i) {
        auto text = std::make_unique<Text>();
        text->position = { next(10000), next(6000), 0 };
        text->height = 3.0;
        text->text = "Q345 L63X5";
        db.AppendEntity(std::move(text));
    }
}

struct Fixture {
    Fixture()
    {
        EnsureApplication();
        FillTowerSheet(db);
        scene.Update(db);
    }
    QTransform View(double cx, double cy, double scale) const
    {
        // Puts drawing point (cx, cy) at pixel (960, 540), the middle of the image, with y flipped
        // because drawing y points up. For (5000, 3000) at 0.17, x 0 to 10000 lands on pixels 110
        // to 1810 and y 0 to 6000 on 1050 to 30, so the whole sheet fits.
        return QTransform(scale, 0, 0, -scale, 960 - cx * scale, 540 + cy * scale);
    }
    Database db;
    DrawingScene scene;
    QImage image { 1920, 1080, QImage::Format_RGB32 };
};

// Built on the first call, which each benchmark makes before its timing loop, so filling the
// drawing isn't timed.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void Paint(Fixture& f, const QTransform& view)
{
    f.image.fill(Qt::black);
    QPainter painter(&f.image);
    f.scene.Paint(painter, view);
}

void BM_RedrawWholeDrawing(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        Paint(f, f.View(5000, 3000, 0.17));
    state.counters["lines"] = static_cast<double>(f.scene.LineCount());
}
BENCHMARK(BM_RedrawWholeDrawing)->Unit(benchmark::kMillisecond);

void BM_PanStep(benchmark::State& state)
{
    Fixture& f = Shared();
    double cx = 5000;
    for (auto _ : state) {
        cx += 20;
        // 20 drawing units at 0.17 are 3.4 pixels, not a whole number.
        Paint(f, f.View(cx, 3000, 0.17));
    }
}
BENCHMARK(BM_PanStep)->Unit(benchmark::kMillisecond);

// As the window pans: the last frame shifted by the step (pixels) and the strips it uncovers
// painted.
void BM_PanStepReusingTheLastFrame(benchmark::State& state)
{
    Fixture& f = Shared();
    const double scale = 0.17, step = static_cast<double>(state.range(0));
    double cx = 5000;
    FrameCache frames;
    // Gives the first timed step a previous frame to shift.
    frames.Frame(f.scene, f.image.size(), f.View(cx, 3000, scale), 1);
    int shifted = 0, steps = 0;
    // Steps 0 to 39 go one way, 40 to 79 back. Dividing by scale turns pixels into drawing units:
    // 20 pixels are about 117.6 units, which View multiplies back to 20.
    for (auto _ : state) {
        // Back and forth over the sheet, a step of whole pixels each time.
        cx += (steps++ / 40 % 2 ? -step : step) / scale;
        benchmark::DoNotOptimize(frames.Frame(f.scene, f.image.size(), f.View(cx, 3000, scale), 1).bits());
        shifted += frames.LastWasShifted();
    }
    // The share of steps served by shifting: 1 means every one, 0 none.
    state.counters["shifted"] = steps ? static_cast<double>(shifted) / steps : 0.0;
}
BENCHMARK(BM_PanStepReusingTheLastFrame)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ZoomStep(benchmark::State& state)
{
    Fixture& f = Shared();
    double scale = 0.17;
    for (auto _ : state) {
        // Grows from 0.17 by a quarter each step; the thirteenth gives about 3.09, above 3, so the
        // next returns to 0.17.
        scale = scale > 3.0 ? 0.17 : scale * 1.25;
        Paint(f, f.View(5000, 3000, scale));
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

void BM_BuildSceneAfterAChange(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        // A new scene each time, so nothing from the previous build can be reused.
        DrawingScene scene;
        scene.Update(f.db);
        benchmark::DoNotOptimize(scene.LineCount());
    }
}
BENCHMARK(BM_BuildSceneAfterAChange)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
