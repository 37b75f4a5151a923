// Speed of the model file: a tower of about 100,000 nodes, angles, bolts and plates written and read.
#include "model/library_tables.h"
#include "model/tower.h"
#include "model/towerfile.h"
#include "platform/archive.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Nodes, angles, bolts and plates in the proportions of a large tower (2 : 2 : 5 : 1): each angle
// runs between two nodes and references two bolts; each plate references three.
std::unique_ptr<CTower> MakeTower(int objects)
{
    auto tower = std::make_unique<CTower>();
    CTower::SetCurTower(tower.get());
    const int groups = objects / 10;
    std::vector<CNode*> nodes;
    std::vector<CLsPart*> bolts;
    for (int i = 0; i < 2 * groups; ++i) {
        CNode* n = tower->Node.Add(true);
        n->pos.Set(i % 100 * 100.0, i / 100 * 100.0, i * 3.0);
        n->SetLayer("SP1");
        nodes.push_back(n);
    }
    for (int i = 0; i < 5 * groups; ++i) {
        CLsPart* b = tower->Ls.Add(true);
        bolts.push_back(b);
    }
    size_t nextBolt = 0;
    for (int i = 0; i < 2 * groups; ++i) {
        CJgPart* jg = tower->Jg.Add(true);
        jg->startNode = nodes[i];
        jg->endNode = nodes[(i + 1) % nodes.size()];
        jg->startPos = jg->startNode->pos;
        jg->endPos = jg->endNode->pos;
        jg->SetLayer("SZ1");
        for (int k = 0; k < 2; ++k)
            jg->lsRefList->Append(bolts[nextBolt++ % bolts.size()], 1);
    }
    for (int i = 0; i < groups; ++i) {
        CPlankPart* plank = tower->Plank.Add(true);
        for (int k = 0; k < 3; ++k)
            plank->lsRefList->Append(bolts[nextBolt++ % bolts.size()], 1);
    }
    return tower;
}

struct Fixture {
    std::unique_ptr<CTower> tower = MakeTower(100000);
    std::vector<uint8_t> bytes;
    Fixture()
    {
        CArchive ar(CArchive::store);
        SaveTowerFile(ar, *tower, "Vekora", "2.71.1.6");
        bytes = ar.TakeBytes();
    }
};

Fixture& Big()
{
    static Fixture f;
    return f;
}

void BM_SaveTower100k(benchmark::State& state)
{
    Fixture& f = Big();
    CTower::SetCurTower(f.tower.get());
    for (auto _ : state) {
        CArchive ar(CArchive::store);
        SaveTowerFile(ar, *f.tower, "Vekora", "2.71.1.6");
        benchmark::DoNotOptimize(ar.Bytes().data());
    }
    state.counters["bytes"] = double(f.bytes.size());
}
BENCHMARK(BM_SaveTower100k)->Unit(benchmark::kMillisecond);

void BM_LoadTower100k(benchmark::State& state)
{
    Fixture& f = Big();
    CTower target;
    for (auto _ : state) {
        target.Empty();
        CArchive ar {std::span<const uint8_t>(f.bytes)};
        LoadTowerFile(ar, target, "Vekora", "2.71.1.6", [](int) {});
        benchmark::DoNotOptimize(target.Ls.GetNodeNum());
    }
    state.counters["objects"] = double(target.Node.GetNodeNum() + target.Jg.GetNodeNum() + target.Ls.GetNodeNum() +
                                       target.Plank.GetNodeNum());
}
BENCHMARK(BM_LoadTower100k)->Unit(benchmark::kMillisecond);

} // namespace
