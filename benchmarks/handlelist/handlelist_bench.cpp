// Handle list speed at tower size: load-style adding with stored handles, lookups by handle, walks.
#include "model/base/handlelist.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct BenchPart {
    int32_t* modifiedFlag = nullptr;
    uint32_t permission = 0x80000000u;
    uint32_t handle = 0;
    uint32_t refA = 0, refB = 0;
    double payload[12] = {};
};

std::vector<uint32_t> StoredHandles(int n)
{
    std::vector<uint32_t> handles(static_cast<size_t>(n));
    std::iota(handles.begin(), handles.end(), 0x20u);
    std::shuffle(handles.begin(), handles.end(), std::mt19937(7));
    return handles;
}

// The model reader's pattern: Add with a provisional handle, the record overwrites it, and
// every object resolves two references to others of the same list.
void BM_LoadAndResolve(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<uint32_t> handles = StoredHandles(n);
    for (auto _ : state) {
        int32_t modified = 0;
        uint32_t counter = 0x20;
        CHandleList<BenchPart> list;
        list.SetModifiedLink(&modified);
        list.SetHandleCounterLink(&counter);
        for (int i = 0; i < n; ++i) {
            BenchPart* p = list.Add(true);
            p->handle = handles[size_t(i)];
            p->refA = handles[size_t((i * 7 + 3) % n)];
            p->refB = handles[size_t((i * 13 + 5) % n)];
        }
        int64_t found = 0;
        for (BenchPart* p = list.GetFirst(); p; p = list.GetNext())
            found += (list.FromHandle(p->refA) != nullptr) + (list.FromHandle(p->refB) != nullptr);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadAndResolve)->Arg(100000)->Unit(benchmark::kMillisecond);

// Writer's pattern: walk every element once.
void BM_Walk(benchmark::State& state)
{
    const int n = int(state.range(0));
    CHandleList<BenchPart> list;
    for (int i = 0; i < n; ++i)
        list.AppendNode()->handle = 0x20u + uint32_t(i);
    for (auto _ : state) {
        uint64_t sum = 0;
        for (BenchPart* p = list.GetFirst(); p; p = list.GetNext())
            sum += p->handle;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Walk)->Arg(100000)->Unit(benchmark::kMillisecond);

// Deletion cascades remove objects by handle, scattered over the list.
void BM_DeleteByHandle(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<uint32_t> handles = StoredHandles(n);
    for (auto _ : state) {
        state.PauseTiming();
        CHandleList<BenchPart> list;
        for (int i = 0; i < n; ++i)
            list.AppendNode()->handle = 0x20u + uint32_t(i);
        list.FromHandle(0x20);
        state.ResumeTiming();
        for (int i = 0; i < n / 10; ++i)
            benchmark::DoNotOptimize(list.DeleteByHandle(handles[size_t(i)]));
    }
    state.SetItemsProcessed(state.iterations() * (n / 10));
}
BENCHMARK(BM_DeleteByHandle)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
