// Builds the solids of 5,000 angles with four bolt holes each, of 1,000 plates of one to three faces
// with four bolt holes each, and of the angles' 20,000 bolts, as a display rebuild after a change of
// every part does. The target for the whole set is under two seconds on one core.
#include "bench_tower.h"
#include "solids/jg_solid_maker.h"
#include "solids/ls_solid.h"
#include "solids/plank_solid_maker.h"

#include <benchmark/benchmark.h>

namespace {

using namespace benchtower;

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

void BM_Plates(benchmark::State& state)
{
    Model& model = TheModel();
    for (auto _ : state) {
        state.PauseTiming();
        model.MarkAllModified();
        state.ResumeTiming();
        for (CPlankPart* plate : model.plates) {
            CPlankSolidMaker maker;
            maker.CreatePlankSolid(plate);
        }
        benchmark::DoNotOptimize(model.plates.back()->body);
    }
    for (CPlankPart* plate : model.plates) {
        if (!plate->body || plate->body->faces.GetNodeNum() < 6) {
            state.SkipWithError("a plate solid failed");
            break;
        }
    }
    state.counters["plates"] = kPlates;
}
BENCHMARK(BM_Plates)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole set of the target: angles, plates and bolts, all with their holes.
void BM_AllPartSolids(benchmark::State& state)
{
    Model& model = TheModel();
    for (auto _ : state) {
        state.PauseTiming();
        model.MarkAllModified();
        state.ResumeTiming();
        CJgSolidMaker maker;
        for (CJgPart* jg : model.angles)
            maker.CreateJgSolid(jg);
        for (CPlankPart* plate : model.plates) {
            CPlankSolidMaker plateMaker;
            plateMaker.CreatePlankSolid(plate);
        }
        for (CLsPart* ls : model.bolts)
            CreateLsSolid(ls);
        benchmark::DoNotOptimize(model.plates.back()->body);
    }
    state.counters["angles"] = kAngles;
    state.counters["plates"] = kPlates;
    state.counters["bolts"] = kAngles * kBoltsPerAngle;
}
BENCHMARK(BM_AllPartSolids)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same display rebuild with nothing changed: every cached body is kept.
void BM_CachedRebuild(benchmark::State& state)
{
    Model& model = TheModel();
    CJgSolidMaker maker;
    for (CJgPart* jg : model.angles)
        maker.CreateJgSolid(jg);
    for (CLsPart* ls : model.bolts)
        CreateLsSolid(ls);
    for (CPlankPart* plate : model.plates) {
        CPlankSolidMaker plateMaker;
        plateMaker.CreatePlankSolid(plate);
    }
    for (auto _ : state) {
        for (CJgPart* jg : model.angles)
            maker.CreateJgSolid(jg);
        for (CLsPart* ls : model.bolts)
            benchmark::DoNotOptimize(CreateLsSolid(ls));
        for (CPlankPart* plate : model.plates) {
            CPlankSolidMaker plateMaker;
            plateMaker.CreatePlankSolid(plate);
        }
    }
}
BENCHMARK(BM_CachedRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
