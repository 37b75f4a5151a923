// Builds the solids of 5,000 angles with four bolt holes each and of their 20,000 bolts, as a display
// rebuild after a change of every part does (plate solids are to join this set once plates exist;
// the target for the whole set with 1,000 plates is under two seconds on one core).
#include "model/jgpart.h"
#include "model/library_tables.h"
#include "model/lspart.h"
#include "model/syspara.h"
#include "model/tower.h"
#include "solids/jg_solid_maker.h"
#include "solids/ls_solid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kAngles = 5000;
constexpr int kBoltsPerAngle = 4;

struct Model {
    CTower tower;
    std::vector<CJgPart*> angles;
    std::vector<CLsPart*> bolts;

    Model()
    {
        sys.ResetDisplayFilter();
        ResetLibraryTables();
        angles.reserve(kAngles);
        bolts.reserve(kAngles * kBoltsPerAngle);
        for (int i = 0; i < kAngles; ++i) {
            // Members of 2 to 6 m in varied directions, legs 63 to 160 wide.
            const double a = 0.37 * i;
            const double tilt = 0.2 + 0.6 * ((i * 7) % 10) / 10.0;
            const f3dPoint dir(std::cos(a) * std::sin(tilt), std::sin(a) * std::sin(tilt), std::cos(tilt));
            const double length = 2000 + 4000 * ((i * 13) % 100) / 100.0;
            const f3dPoint start((i % 50) * 3000.0, (i / 50) * 3000.0, 0);
            CJgPart* jg = tower.Jg.Add(true);
            static const double widths[] = { 63, 75, 90, 110, 125, 140, 160 };
            jg->wingWide = widths[i % 7];
            jg->wingThick = 6 + i % 8;
            jg->material = 'S';
            jg->startPos = start;
            jg->endPos = start + dir * length;
            f3dPoint nX = dir ^ f3dPoint(0, 0, 1);
            if (nX.mod() < 1e-6)
                nX.Set(0, 1, 0);
            nX = -nX.normalized();
            jg->normX = nX;
            jg->normY = -(dir ^ nX).normalized(); // legs at a right angle
            jg->startOddment = 20;
            jg->endOddment = 15;
            jg->showHoles = 1;
            const f3dPoint vX = jg->GetWingVecX();
            const f3dPoint vY = jg->GetWingVecY();
            const double g = jg->wingWide * 0.5;
            for (int k = 0; k < kBoltsPerAngle; ++k) {
                const bool onX = k % 2 == 0;
                const double along = k < 2 ? 80 : length - 80;
                CLsPart* ls = tower.Ls.Add(true);
                ls->diameter = k < 2 ? 16 : 20;
                ls->validLen = 50;
                ls->throughThick = 2 * jg->wingThick;
                ls->basePos = start + dir * along + (onX ? vX : vY) * g;
                ls->SetWorkNorm(onX ? jg->normX : jg->normY);
                if (k == 3) {
                    ls->gasket.thick = 3;
                    ls->gasket.count = 1;
                }
                jg->GetLsRefList()->Append(ls, 1);
                bolts.push_back(ls);
            }
            angles.push_back(jg);
        }
    }

    void MarkAllModified()
    {
        for (CJgPart* jg : angles)
            jg->isModified = 1;
        for (CLsPart* ls : bolts)
            ls->solidDirty = 1;
    }
};

Model& TheModel()
{
    static Model model;
    return model;
}

void BM_AnglesAndBolts(benchmark::State& state)
{
    Model& model = TheModel();
    for (auto _ : state) {
        state.PauseTiming();
        model.MarkAllModified();
        state.ResumeTiming();
        CJgSolidMaker maker;
        for (CJgPart* jg : model.angles)
            maker.CreateJgSolid(jg);
        for (CLsPart* ls : model.bolts)
            CreateLsSolid(ls);
        benchmark::DoNotOptimize(model.angles.back()->body);
    }
    state.counters["angles"] = kAngles;
    state.counters["bolts"] = kAngles * kBoltsPerAngle;
}
BENCHMARK(BM_AnglesAndBolts)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same display rebuild with nothing changed: every cached body is kept.
void BM_CachedRebuild(benchmark::State& state)
{
    Model& model = TheModel();
    CJgSolidMaker maker;
    for (CJgPart* jg : model.angles)
        maker.CreateJgSolid(jg);
    for (CLsPart* ls : model.bolts)
        CreateLsSolid(ls);
    for (auto _ : state) {
        for (CJgPart* jg : model.angles)
            maker.CreateJgSolid(jg);
        for (CLsPart* ls : model.bolts)
            benchmark::DoNotOptimize(CreateLsSolid(ls));
    }
}
BENCHMARK(BM_CachedRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
