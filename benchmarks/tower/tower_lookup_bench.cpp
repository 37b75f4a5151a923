// Speed of CTower lookups by handle in a tower of about 100,000 objects.
#include "model/tower/tower.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Nodes, angles, bolts and plates in the proportions of a large tower, with every handle kept.
struct BigTower {
    std::unique_ptr<CTower> tower = std::make_unique<CTower>();
    std::vector<uint32_t> handles;

    explicit BigTower(int objects)
    {
        for (int i = 0; i < objects; ++i) {
            CPart* part;
            // Ten objects in turn make two nodes, two angles, five bolts (4 to 8) and one plate,
            // so 100,000 objects hold 20,000 nodes, 20,000 angles, 50,000 bolts and 10,000 plates.
            switch (i % 10) {
            case 0:
            case 1:
                part = tower->Node.Add(true);
                break;
            case 2:
            case 3:
                part = tower->Jg.Add(true);
                break;
            case 9:
                part = tower->Plank.Add(true);
                break;
            default:
                part = tower->Ls.Add(true);
                break;
            }
            handles.push_back(part->handle);
        }
    }
};

// Built on the first call, before the caller's timed loop, and then shared, so a benchmark that
// changed it would alter the others' figures.
BigTower& Tower100k()
{
    static BigTower big(100000);
    return big;
}

void BM_FromHandle(benchmark::State& state)
{
    BigTower& big = Tower100k();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(big.tower->FromHandle(big.handles[i]));
        // 7919 shares no factor with 100,000, so the walk meets every handle once before it
        // repeats, and neighbouring lookups lie far apart: 0, 7919, 15838.
        i = (i + 7919) % big.handles.size();
    }
}
BENCHMARK(BM_FromHandle);

void BM_FromRodHandle(benchmark::State& state)
{
    BigTower& big = Tower100k();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(big.tower->FromRodHandle(big.handles[i]));
        i = (i + 7919) % big.handles.size();
    }
}
BENCHMARK(BM_FromRodHandle);

// A miss searches all thirteen lists.
void BM_FromHandleMiss(benchmark::State& state)
{
    BigTower& big = Tower100k();
    for (auto _ : state)
        benchmark::DoNotOptimize(big.tower->FromHandle(0x7FFFFFFF));
}
BENCHMARK(BM_FromHandleMiss);

void BM_BuildAndEmpty(benchmark::State& state)
{
    for (auto _ : state) {
        // Building, one lookup of the last plate, emptying and the destructor at the end of the
        // loop body all fall within the timing.
        BigTower big(static_cast<int>(state.range(0)));
        big.tower->FromHandle(big.handles.back());
        big.tower->Empty();
    }
}
BENCHMARK(BM_BuildAndEmpty)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
