// Task load and upload of a tower of 100,000 objects (nodes, bolts, angles with their end nodes and
// a bolt each) through vekcollabd's server, run in this process on a temporary root and reached
// over the local socket, as a client on the same machine reaches it.
#include "bench_server.h"
#include "collab/exchange.h"
#include "collab/server/server.h"
#include "model/base/client_mode.h"
#include "model/document/vekdoc.h"
#include "model/tower/tower.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

constexpr int kNodes = 40000;
constexpr int kBolts = 30000;
constexpr int kAngles = 30000;

void BuildTower(CTower& t)
{
    t.Empty();
    std::vector<CNode*> nodes;
    for (int i = 0; i < kNodes; ++i) {
        CNode* n = t.Node.Add(true);
        n->pos = f3dPoint(i % 100 * 100.0, i / 100 * 100.0, 0);
        n->permission = 0x80000000u;
        nodes.push_back(n);
    }
    std::vector<CLsPart*> bolts;
    for (int i = 0; i < kBolts; ++i) {
        CLsPart* b = t.Ls.Add(true);
        b->basePos = f3dPoint(i, 0, 0);
        b->permission = 0x80000000u;
        bolts.push_back(b);
    }
    for (int i = 0; i < kAngles; ++i) {
        CJgPart* a = t.Jg.Add(true);
        a->startNode = nodes[size_t(i) % nodes.size()];
        a->endNode = nodes[size_t(i + 1) % nodes.size()];
        a->startPos = a->startNode->pos;
        a->endPos = a->endNode->pos;
        a->SetPermission(0x80000000u);
        a->lsRefList->Append(bolts[size_t(i)], uint32_t(LS_REF_START) << 16 | 1);
    }
}

struct Fixture {
    Fixture()
    {
        client = std::make_unique<CCollabClient>(local.transport);
        if (client->Login(true, "", "bench", CVekDoc::kProductVersion) != LoginResult::Ok)
            std::abort();
        CTower::SetCurTower(&tower);
        BuildTower(tower);
    }
    ~Fixture() { client.reset(); }
    BenchServer local;
    std::unique_ptr<CCollabClient> client;
    CTower tower;
    std::atomic<int32_t> mask{0}, owners{0};
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void BM_Upload100k(benchmark::State& state)
{
    Fixture& f = Shared();
    CTower::SetCurTower(&f.tower);
    for (auto _ : state) {
        std::string error;
        if (!UploadModel(*f.client, f.tower, {f.mask, f.owners}, 1, &error))
            state.SkipWithError(error.c_str());
        // The next answer on the pipe confirms the upload: the server has committed it.
        benchmark::DoNotOptimize(f.client->GetNewHandle());
    }
    state.counters["objects"] = kNodes + kBolts + kAngles;
}
BENCHMARK(BM_Upload100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TaskLoad100k(benchmark::State& state)
{
    Fixture& f = Shared();
    std::string error;
    CTower::SetCurTower(&f.tower);
    if (!UploadModel(*f.client, f.tower, {f.mask, f.owners}, 1, &error))
        state.SkipWithError(error.c_str());
    CTower loaded;
    CTower::SetCurTower(&loaded);
    for (auto _ : state) {
        int32_t task = 0;
        if (!LoadTask(*f.client, loaded, &task, &error))
            state.SkipWithError(error.c_str());
    }
    state.counters["objects"] = loaded.Node.GetNodeNum() + loaded.Ls.GetNodeNum() + loaded.Jg.GetNodeNum();
    CTower::SetCurTower(&f.tower);
}
BENCHMARK(BM_TaskLoad100k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
