// The benchmark tower in solid display at 1920 × 1080: its display rebuild (solids made and compiled),
// the rebuild after one part changed, and frames at whole-tower zoom, while turning and zoomed in on one
// panel, each frame read back. The argument chooses the drawing: 1 the solid meshes (culled, with levels
// of detail, unchanged bodies kept), 0 every face tessellated into one display list.
#include "bench_tower.h"
#include "display/entity_store.h"
#include "benchmarks/display/bench_host.h"
#include "display/renderer.h"
#include "solids/jg_solid_maker.h"
#include "solids/ls_solid.h"
#include "solids/plank_solid_maker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace benchdisplay;

using namespace benchtower;


// Column-major rotation about x by a, then about y by b (degrees).
void Turn(double a, double b, double m[16])
{
    a *= M_PI / 180;
    b *= M_PI / 180;
    const double r[16] = { std::cos(b), std::sin(a) * std::sin(b), -std::cos(a) * std::sin(b), 0, 0,
        std::cos(a), std::sin(a), 0, std::sin(b), -std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), 0, 0,
        0, 0, 1 };
    std::copy(r, r + 16, m);
}

struct Scene {
    BenchHost host;
    CRenderer renderer;
    CEntityStore store;
    CFrameView view;
    SCOPE_STRU scope;
    CFrameMatrices matrices;
    int compiledAs = -1;

    Scene()
    {
        renderer.Init(&host);
        renderer.InitDisplayState();
        view.displayMode = 2;
        view.showAxes = 0;
        view.clientRight = kWidth;
        view.clientBottom = kHeight;
        MakeSolids();
    }

    static void MakeSolids()
    {
        Model& model = TheModel();
        CJgSolidMaker maker;
        for (CJgPart* jg : model.angles)
            maker.CreateJgSolid(jg);
        for (CPlankPart* plate : model.plates) {
            CPlankSolidMaker plateMaker;
            plateMaker.CreatePlankSolid(plate);
        }
        for (CLsPart* ls : model.bolts)
            PlaceLsSolid(ls);
    }

    // What the host's callback hands the server: every angle and plate body, every bolt's placed shape.
    void DrawAll()
    {
        Model& model = TheModel();
        for (CJgPart* jg : model.angles)
            renderer.DrawBody(jg->body, view.displayUcs, scope);
        for (CPlankPart* plate : model.plates)
            renderer.DrawBody(plate->body, view.displayUcs, scope);
        for (CLsPart* ls : model.bolts)
            renderer.DrawPlacedBody(&ls->Solid(), view.displayUcs, scope);
    }

    void Compile(int fast)
    {
        renderer.fastSolids = fast;
        renderer.CompileSolids([this] { DrawAll(); }, scope);
        compiledAs = fast;
    }
    void EnsureCompiled(int fast)
    {
        if (compiledAs != fast)
            Compile(fast);
    }

    // A view box of the given width (world units) about the centre, 1920 : 1080, deep enough for all.
    void LookAt(double cx, double cy, double width)
    {
        const double height = width * kHeight / kWidth;
        view.viewBox.fMinX = cx - width / 2;
        view.viewBox.fMaxX = cx + width / 2;
        view.viewBox.fMinY = cy - height / 2;
        view.viewBox.fMaxY = cy + height / 2;
        view.viewBox.fMinZ = -1e6;
        view.viewBox.fMaxZ = 1e6;
        view.scale = width / kWidth;
    }
    // The whole tower: the box about the tower's bounding sphere, in any turn.
    void ZoomAll()
    {
        const double dx = scope.fMaxX - scope.fMinX, dy = scope.fMaxY - scope.fMinY, dz = scope.fMaxZ - scope.fMinZ;
        const double radius = 0.5 * std::sqrt(dx * dx + dy * dy + dz * dz);
        const double* m = view.rotation;
        const double cx = 0.5 * (scope.fMinX + scope.fMaxX), cy = 0.5 * (scope.fMinY + scope.fMaxY),
                     cz = 0.5 * (scope.fMinZ + scope.fMaxZ);
        LookAt(m[0] * cx + m[4] * cy + m[8] * cz, m[1] * cx + m[5] * cy + m[9] * cz,
            2 * radius * kWidth / kHeight);
    }

    void Frame(benchmark::State& state)
    {
        if (!renderer.RenderFrame(view, store, scope, matrices))
            state.SkipWithError("no OpenGL context");
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void Counters(benchmark::State& state, Scene& scene)
{
    if (scene.renderer.fastSolids) {
        state.counters["pieces"] = static_cast<double>(scene.renderer.SolidMesh().LastFramePieces());
        state.counters["triangles"] = static_cast<double>(scene.renderer.SolidMesh().LastFrameTriangles());
        state.counters["closed"] = static_cast<double>(scene.renderer.SolidMesh().LastFrameClosedTriangles());
        state.counters["away"] = static_cast<double>(scene.renderer.SolidMesh().LastFrameTurnedAway());
    }
}

// A display rebuild after every part changed: the solids made again and compiled.
void BM_TowerRebuild(benchmark::State& state)
{
    Scene& scene = TheScene();
    const int fast = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TheModel().MarkAllModified();
        state.ResumeTiming();
        Scene::MakeSolids();
        scene.Compile(fast);
    }
    state.counters["pieces"] = static_cast<double>(scene.renderer.SolidMesh().PieceCount());
    state.counters["vertices"] = static_cast<double>(scene.renderer.SolidMesh().VertexCount());
    state.counters["indices"] = static_cast<double>(scene.renderer.SolidMesh().IndexCount());
}
BENCHMARK(BM_TowerRebuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The compile alone, every body changed (its solid as it was).
void BM_TowerCompile(benchmark::State& state)
{
    Scene& scene = TheScene();
    const int fast = static_cast<int>(state.range(0));
    Model& model = TheModel();
    for (auto _ : state) {
        state.PauseTiming();
        for (CJgPart* jg : model.angles)
            jg->body->Touch();
        for (CPlankPart* plate : model.plates)
            plate->body->Touch();
        for (CLsPart* ls : model.bolts)
            ls->EditSolid().generation = fBody::NextGeneration();
        state.ResumeTiming();
        scene.Compile(fast);
    }
}
BENCHMARK(BM_TowerCompile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// A display rebuild after one angle changed: its solid made again and the whole tower compiled.
void BM_TowerRebuildOnePart(benchmark::State& state)
{
    Scene& scene = TheScene();
    const int fast = static_cast<int>(state.range(0));
    scene.EnsureCompiled(fast);
    size_t next = 0;
    for (auto _ : state) {
        CJgPart* jg = TheModel().angles[next++ % TheModel().angles.size()];
        jg->isModified = 1;
        CJgSolidMaker maker;
        maker.CreateJgSolid(jg);
        scene.Compile(fast);
    }
}
BENCHMARK(BM_TowerRebuildOnePart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Frames of the whole tower turned 50° about x and 30° about y.
void BM_TowerFrameWhole(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.EnsureCompiled(static_cast<int>(state.range(0)));
    Turn(50, 30, scene.view.rotation);
    scene.ZoomAll();
    for (auto _ : state)
        scene.Frame(state);
    Counters(state, scene);
}
BENCHMARK(BM_TowerFrameWhole)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Frames of the whole tower while it turns by 3° about y from one frame to the next.
void BM_TowerFrameRotating(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.EnsureCompiled(static_cast<int>(state.range(0)));
    double angle = 0;
    for (auto _ : state) {
        Turn(50, angle, scene.view.rotation);
        scene.ZoomAll();
        angle += 3;
        scene.Frame(state);
    }
    Counters(state, scene);
}
BENCHMARK(BM_TowerFrameRotating)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Frames zoomed in on one panel: 16 m across the middle of the tower, seen from above and turned.
void BM_TowerFramePanel(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.EnsureCompiled(static_cast<int>(state.range(0)));
    Turn(30, 20, scene.view.rotation);
    const double* m = scene.view.rotation;
    const double cx = 75000, cy = 150000, cz = 2000;
    scene.LookAt(m[0] * cx + m[4] * cy + m[8] * cz, m[1] * cx + m[5] * cy + m[9] * cz, 16000);
    for (auto _ : state)
        scene.Frame(state);
    Counters(state, scene);
}
BENCHMARK(BM_TowerFramePanel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
