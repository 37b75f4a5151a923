// The solid display of a benchmark tower: the display rebuild after a design.
#include "benchmarks/design/solid_view.h"

#include "benchmarks/display/bench_host.h"
#include "display/entity_store.h"
#include "display/renderer.h"
#include "model/tower/tower.h"
#include "solids/jg_solid_maker.h"
#include "solids/ls_solid.h"
#include "solids/plank_solid_maker.h"

#include <algorithm>

// Makes the solids of a tower's angles, plates and bolts, compiles them and draws one frame. The
// constructor sets up the renderer, rebuilds once and fits a front view to the extent found; later
// rebuilds keep that view. Renderer, view and extent stay in the Scene between calls.
struct BenchSolidView::Scene {
    // Declared before the renderer, which gets its address, so it is destroyed after it.
    benchdisplay::BenchHost host;
    CRenderer renderer;
    CEntityStore store;
    CFrameView view;
    SCOPE_STRU scope;
    CFrameMatrices matrices;
};

BenchSolidView::BenchSolidView(CTower& tower) : m_tower(tower), m_scene(std::make_unique<Scene>())
{
    Scene& s = *m_scene;
    s.renderer.Init(&s.host);
    s.renderer.InitDisplayState();
    s.view.displayMode = 2;
    s.view.showAxes = 0;
    s.view.clientRight = benchdisplay::kWidth;
    s.view.clientBottom = benchdisplay::kHeight;
    // Must precede the framing: the drawing is handed s.scope, from which the box is read.
    Rebuild();
    // The whole tower seen from the front: the view's x the world's x, its y the world's −z (up, as
    // z grows downwards).
    const SCOPE_STRU& box = s.scope;
    // The larger need wins, plus a 10% margin: 2000 wide by 3000 high gives 1.1 * 5333 = 5867,
    // hence a height of 3300.
    const double width = 1.1 * std::max(box.fMaxX - box.fMinX, (box.fMaxZ - box.fMinZ) * 16 / 9);
    const double height = width * 9 / 16;
    const double cx = (box.fMinX + box.fMaxX) / 2, cz = (box.fMinZ + box.fMaxZ) / 2;
    s.view.viewBox.fMinX = cx - width / 2;
    s.view.viewBox.fMaxX = cx + width / 2;
    s.view.viewBox.fMinY = -cz - height / 2;
    s.view.viewBox.fMaxY = -cz + height / 2;
    s.view.viewBox.fMinZ = -1e6;
    s.view.viewBox.fMaxZ = 1e6;
    s.view.scale = width / benchdisplay::kWidth;
    // Stored column by column: world (x, y, z) becomes (x, -z, y).
    const double m[16] = { 1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1 };
    std::copy(m, m + 16, s.view.rotation);
}

// Defined here because unique_ptr needs the complete Scene to delete it.
BenchSolidView::~BenchSolidView() = default;

bool BenchSolidView::Rebuild()
{
    Scene& s = *m_scene;
    CJgSolidMaker jgMaker;
    for (CJgPart& jg : m_tower.Jg)
        jgMaker.CreateJgSolid(&jg);
    for (CPlankPart& plate : m_tower.Plank) {
        CPlankSolidMaker plateMaker;
        plateMaker.CreatePlankSolid(&plate);
    }
    for (CLsPart& ls : m_tower.Ls)
        PlaceLsSolid(&ls);
    // Comes after the makers, as the callback draws the bodies they fill.
    s.renderer.CompileSolids(
        [&] {
            for (CJgPart& jg : m_tower.Jg)
                s.renderer.DrawBody(jg.body, s.view.displayUcs, s.scope);
            for (CPlankPart& plate : m_tower.Plank)
                s.renderer.DrawBody(plate.body, s.view.displayUcs, s.scope);
            for (CLsPart& ls : m_tower.Ls)
                s.renderer.DrawPlacedBody(&ls.Solid(), s.view.displayUcs, s.scope);
        },
        s.scope);
    return s.renderer.RenderFrame(s.view, s.store, s.scope, s.matrices);
}
