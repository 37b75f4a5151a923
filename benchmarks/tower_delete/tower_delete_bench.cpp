// Speed of the tower's deletions and of undo in a tower of about 100,000 objects.
#include "model/tower/tower.h"
#include "model/tower/undo.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

// 20,000 nodes, 20,000 angles between them with two bolts each, 10,000 plates with one bolt.
struct BigTower {
    std::unique_ptr<CTower> tower = std::make_unique<CTower>();

    BigTower()
    {
        CTower::SetCurTower(tower.get());
        CTower& t = *tower;
        for (int i = 0; i < 20000; ++i) {
            CNode* node = t.Node.Add(true);
            node->pos = f3dPoint(i % 100, i / 100, 0);
        }
        CNode* previous = t.Node.GetFirst();
        for (CNode* node = t.Node.GetNext(); node; node = t.Node.GetNext()) {
            CJgPart* jg = t.Jg.Add(true);
            jg->startNode = previous;
            jg->endNode = node;
            for (int k = 0; k < 2; ++k)
                jg->lsRefList->Append(t.Ls.Add(true), 1);
            previous = node;
        }
        for (int i = 0; i < 10000; ++i)
            t.Plank.Add(true)->lsRefList->Append(t.Ls.Add(true), 1);
    }
};

BigTower& Big()
{
    static BigTower big;
    return big;
}

// A bolt through one angle and one plate, deleted with its references.
void BM_DelLsPart(benchmark::State& state)
{
    CTower& t = *Big().tower;
    CJgPart* jg = t.Jg.GetByIndex(t.Jg.GetNodeNum() / 2);
    CPlankPart* plate = t.Plank.GetByIndex(t.Plank.GetNodeNum() / 2);
    for (auto _ : state) {
        state.PauseTiming();
        CLsPart* bolt = t.Ls.Add(true);
        jg->lsRefList->Append(bolt, 1);
        plate->lsRefList->Append(bolt, 1);
        const uint32_t h = bolt->handle;
        state.ResumeTiming();
        benchmark::DoNotOptimize(t.DelLsPart(h));
    }
}
BENCHMARK(BM_DelLsPart)->Unit(benchmark::kMillisecond);

// A new angle with a node made on it, deleted with its dependants.
void BM_DelRodPart(benchmark::State& state)
{
    CTower& t = *Big().tower;
    CNode* a = t.Node.GetByIndex(10);
    CNode* b = t.Node.GetByIndex(11);
    for (auto _ : state) {
        state.PauseTiming();
        CJgPart* jg = t.Jg.Add(true);
        jg->startNode = a;
        jg->endNode = b;
        t.Node.Add(true)->fatherJgHandle = jg->handle;
        const uint32_t h = jg->handle;
        state.ResumeTiming();
        benchmark::DoNotOptimize(t.DelRodPart(h));
    }
}
BENCHMARK(BM_DelRodPart)->Unit(benchmark::kMillisecond);

// One recorded step of three nodes taken back.
void BM_UndoNewNodes(benchmark::State& state)
{
    CTower& t = *Big().tower;
    CUndoBuffers buffers;
    for (auto _ : state) {
        state.PauseTiming();
        {
            CUndoStep step(UNDO_NEW_NODES, buffers);
            for (int i = 0; i < 3; ++i)
                step.AddHandle(t.Node.Add(true)->handle);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(UndoLastStep(buffers));
    }
}
BENCHMARK(BM_UndoNewNodes)->Unit(benchmark::kMillisecond);

// The rings themselves: pushes onto a full ring and pops.
void BM_UndoRingPushPop(benchmark::State& state)
{
    CUndoRing<int32_t> ring(400);
    int32_t v = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < 1000; ++i)
            ring.Push(i);
        while (ring.Pop(v))
            benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_UndoRingPushPop);

} // namespace
