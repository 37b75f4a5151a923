// DesignProfile of a node plate with 40 bolts: rows of bolts along five rays from the node, mixed sizes,
// as the plate designer lays them out, and the same with the outline checked afterwards.
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kRays = 5;
constexpr int kBoltsPerRay = 8;

struct Plate {
    CTower tower;
    CPlankPart* plate = nullptr;

    Plate()
    {
        sys.ResetDisplayFilter();
        plate = tower.Plank.Add(true);
        plate->ucs.axis_x.Set(1, 0, 0);
        plate->ucs.axis_y.Set(0, 1, 0);
        plate->ucs.axis_z.Set(0, 0, 1);
        // One diameter for each ray, picked by r, so this table needs kRays entries.
        static const int diameters[] = { 16, 20, 24, 20, 16 };
        for (int r = 0; r < kRays; ++r) {
            // The rays start at 0.35 rad and are 0.6 rad apart, the last at 0.35 + 0.6 * 4 = 2.75
            // rad, so they all lie on the side of positive y.
            const double a = 0.35 + 0.6 * r;
            const f3dPoint dir(std::cos(a), std::sin(a), 0);
            const f3dPoint across(-dir.y, dir.x, 0);
            for (int k = 0; k < kBoltsPerRay; ++k) {
                CLsPart* ls = tower.Ls.Add(true);
                ls->diameter = diameters[r];
                // The integer division sets the bolts in pairs across the ray: k = 0 and 1 are 120
                // out from the node, k = 6 and 7 are 120 + 70 * 3 = 330 out, each 45 to one side.
                ls->basePos = (120.0 + 70 * (k / 2)) * dir + (k % 2 ? 45.0 : -45.0) * across;
                ls->SetWorkNorm(f3dPoint(0, 0, 1));
                plate->lsRefList->Append(ls, 1);
            }
        }
    }
};

// Built on the first call and shared by both benchmarks, so in one process the later one starts
// with the plate as the earlier one left it.
Plate& ThePlate()
{
    static Plate p;
    return p;
}

void BM_DesignProfile40(benchmark::State& state)
{
    CPlankPart* plate = ThePlate().plate;
    for (auto _ : state)
        benchmark::DoNotOptimize(plate->DesignProfile(sys.minPlankEdgeAngle));
    // Tested once after the loop, outside the timing, on the outline of the last pass.
    if (plate->vertexList.GetNodeNum() < 3 || !plate->CheckLsEdgeSpace(1e-6))
        state.SkipWithError("the outline does not hold the bolts");
    state.counters["vertices"] = plate->vertexList.GetNodeNum();
}
BENCHMARK(BM_DesignProfile40)->Unit(benchmark::kMicrosecond);

void BM_DesignAndCheck40(benchmark::State& state)
{
    CPlankPart* plate = ThePlate().plate;
    for (auto _ : state) {
        plate->DesignProfile(sys.minPlankEdgeAngle);
        benchmark::DoNotOptimize(plate->CheckLsEdgeSpace(0));
    }
}
BENCHMARK(BM_DesignAndCheck40)->Unit(benchmark::kMicrosecond);

} // namespace
