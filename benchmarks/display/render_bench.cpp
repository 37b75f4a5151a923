// Frame times of the off-screen renderer at 1920 × 1080: 10,000 lit boxes compiled into the solid display
// list and 100,000 wireframe lines, each frame read back and presented.
#include "display/entity_store.h"
#include "benchmarks/display/bench_host.h"
#include "display/renderer.h"
#include "geometry/containers/body.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace benchdisplay;

constexpr int kBoxes = 10000;
constexpr int kLines = 100000;

void AddBox(fBody& body, double cx, double cy, double cz, double s, uint32_t colour)
{
    for (int i = 0; i < 8; ++i) {
        double x = (i == 1 || i == 2 || i == 5 || i == 6) ? s : -s;
        double y = (i == 2 || i == 3 || i == 6 || i == 7) ? s : -s;
        body.vertices.append(f3dPoint(cx + x, cy + y, cz + (i >= 4 ? s : -s)));
    }
    const int faces[6][4]
        = { { 0, 3, 2, 1 }, { 4, 5, 6, 7 }, { 0, 1, 5, 4 }, { 2, 3, 7, 6 }, { 0, 4, 7, 3 }, { 1, 2, 6, 5 } };
    for (const auto& f : faces) {
        f3dPolyFace* face = body.faces.append();
        face->color = colour;
        body.NewEdgeLine(face, f[1], f[0]);
        body.NewEdgeLine(face, f[2]);
        body.NewEdgeLine(face, f[3]);
        body.NewEdgeLine(face, f[0]);
    }
}

// The scene: a 100 × 100 grid of boxes in the z = 0 plane and random lines over the same area,
// seen turned so that three faces of every box show.
struct Scene {
    BenchHost host;
    CRenderer renderer;
    CEntityStore store;
    CFrameView view;
    SCOPE_STRU scope;
    CFrameMatrices matrices;
    std::vector<std::unique_ptr<fBody>> bodies;

    Scene()
    {
        renderer.Init(&host);
        renderer.InitDisplayState();
        for (int i = 0; i < kBoxes; ++i) {
            auto body = std::make_unique<fBody>();
            AddBox(*body, (i % 100) * 100.0 - 5000, (i / 100) * 100.0 - 5000, 0, 30, 0x00A0B0C0);
            bodies.push_back(std::move(body));
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<double> coord(-5000, 5000);
        std::uniform_real_distribution<double> offset(-300, 300);
        for (int i = 0; i < kLines; ++i) {
            // Members of a model seen whole are short: up to 300 units, about 25 pixels.
            f3dLine line;
            line.startPt.Set(coord(random), coord(random), 40);
            line.endPt.Set(line.startPt.x + offset(random), line.startPt.y + offset(random), 40);
            line.pen = { 0x00FFFFFF, 1, (i % 7 == 0) ? 1 : 0 };
            line.state = (i % 50 == 0) ? 1 : 0;
            store.buffer.lineList.Append(CWireLine(line));
        }
        const double aspect = static_cast<double>(kWidth) / kHeight;
        view.viewBox.fMinX = -7000 * aspect;
        view.viewBox.fMaxX = 7000 * aspect;
        view.viewBox.fMinY = -7000;
        view.viewBox.fMaxY = 7000;
        view.viewBox.fMinZ = -10000;
        view.viewBox.fMaxZ = 10000;
        view.clientRight = kWidth;
        view.clientBottom = kHeight;
        view.scale = 14000.0 / kHeight;
        // Turned 50° about x, then 30° about y.
        const double a = 50 * M_PI / 180, b = 30 * M_PI / 180;
        const double m[16] = { std::cos(b), std::sin(a) * std::sin(b), -std::cos(a) * std::sin(b), 0, 0,
            std::cos(a), std::sin(a), 0, std::sin(b), -std::sin(a) * std::cos(b), std::cos(a) * std::cos(b),
            0, 0, 0, 0, 1 };
        std::copy(m, m + 16, view.rotation);
    }

    void Compile()
    {
        renderer.CompileSolids(
            [this] {
                for (auto& body : bodies)
                    renderer.DrawBody(body.get(), view.displayUcs, scope);
            },
            scope);
    }
};

// The processor time of the whole process (the renderer's threads with the frame's), in ms.
double ProcessMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A frame's processor time over all threads, beside its wall time: what other work on the
// machine competes with.
void CountProcessTime(benchmark::State& state, double startMs)
{
    if (state.iterations() > 0)
        state.counters["process_ms"] = (ProcessMs() - startMs) / static_cast<double>(state.iterations());
}

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// A compile of boxes the renderer has not seen: every box is changed (touched) before each
// repetition, outside the timing, so that no repetition finds the pieces of the one before.
void BM_CompileBoxes(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& body : scene.bodies)
            body->Touch();
        state.ResumeTiming();
        scene.Compile();
    }
    state.counters["faces"] = kBoxes * 6;
}

// Frames of the scene in the mode; `change`, where given, is what the user changes before each frame.
void Frames(benchmark::State& state, int32_t mode, int32_t wireOverSolid, const std::function<void()>& change = {})
{
    Scene& scene = TheScene();
    if (scene.renderer.solidList.name == 0)
        scene.Compile();
    scene.view.displayMode = mode;
    scene.view.wireOverSolid = wireOverSolid;
    const double start = ProcessMs();
    for (auto _ : state) {
        if (change)
            change();
        if (!scene.renderer.RenderFrame(scene.view, scene.store, scene.scope, scene.matrices))
            state.SkipWithError("no OpenGL context");
    }
    CountProcessTime(state, start);
}

// Nothing but the clear and the read-back of the 1920 × 1080 frame.
void BM_FrameEmpty(benchmark::State& state)
{
    Scene& scene = TheScene();
    CEntityStore empty;
    scene.view.displayMode = 0;
    scene.view.wireOverSolid = 0;
    const double start = ProcessMs();
    for (auto _ : state)
        scene.renderer.RenderFrame(scene.view, empty, scene.scope, scene.matrices);
    CountProcessTime(state, start);
}
// Solid mode: the compiled list of 10,000 boxes, lit.
void BM_FrameSolids(benchmark::State& state)
{
    Frames(state, 2, 0);
}
// Wireframe mode: 100,000 lines with their start markers, every 50th selected, every 7th dashed.
void BM_FrameLines(benchmark::State& state)
{
    Frames(state, 0, 0);
}
// The same without the start markers (a point a line, drawn with the picture of the cross).
void BM_FrameLinesNoEnds(benchmark::State& state)
{
    TheScene().view.showLineEnds = 0;
    Frames(state, 0, 0);
    TheScene().view.showLineEnds = 1;
}
// Both in one frame: solid mode with the wireframe drawn over it.
void BM_FrameScene(benchmark::State& state)
{
    Frames(state, 2, 1);
}
// The scene as the user picks in it: every frame another line selected, the view unchanged.
void BM_FrameSceneSelecting(benchmark::State& state)
{
    std::vector<CWireLine*> unselected;
    CEntityList<CWireLine>& lines = TheScene().store.buffer.lineList;
    for (CWireLine* line = lines.GetFirst(); line; line = lines.GetNext())
        if (line->State() == 0)
            unselected.push_back(line);
    CWireLine* picked = nullptr;
    size_t next = 0;
    Frames(state, 2, 1, [&] {
        if (picked)
            picked->SetState(0);
        picked = unselected[next++ % unselected.size()];
        picked->SetState(1);
    });
    if (picked)
        picked->SetState(0);
}
// The scene as the user turns it: every frame under a view turned a little further, so that
// nothing of the frame before can be used again.
void BM_FrameSceneTurning(benchmark::State& state)
{
    double* rotation = TheScene().view.rotation;
    double saved[16];
    std::copy(rotation, rotation + 16, saved);
    int frame = 0;
    Frames(state, 2, 1, [&] {
        // Turned about the z axis of the eye by a tenth of a degree more each frame.
        const double c = std::cos(++frame * M_PI / 1800), s = std::sin(frame * M_PI / 1800);
        for (int col = 0; col < 4; ++col) {
            const double x = saved[col * 4], y = saved[col * 4 + 1];
            rotation[col * 4] = c * x - s * y;
            rotation[col * 4 + 1] = s * x + c * y;
        }
    });
    std::copy(saved, saved + 16, rotation);
}
// The scene without the start markers: with BM_FrameScene, what the markers cost in it.
void BM_FrameSceneNoEnds(benchmark::State& state)
{
    TheScene().view.showLineEnds = 0;
    Frames(state, 2, 1);
    TheScene().view.showLineEnds = 1;
}

} // namespace

BENCHMARK(BM_CompileBoxes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameSolids)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameLines)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameLinesNoEnds)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameSceneSelecting)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameSceneTurning)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameSceneNoEnds)->Unit(benchmark::kMillisecond)->MinTime(2.0);
