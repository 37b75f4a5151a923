// Speed of the model file: towers of 10,000 to 300,000 nodes, angles, bolts and plates written and read.
#include "model/library/library_tables.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "model/file/towerfile.h"
#include "model/document/vekdoc.h"
#include "platform/archive.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Nodes, angles, bolts and plates in the proportions of a large tower (2 : 2 : 5 : 1), each part
// with what the designers give it, as in the example towers: angles of a size, material, segment
// and number between two nodes, each with two bolts; bolts of a grade and length placed at the
// crossing of two angles' gauge lines, their direction taken from an angle's leg, some with
// washers; plates numbered, of a thickness, on a datum node and angle, with an outline of six
// corners (every fourth bent along a bend line) and three bolts on their rays.
std::unique_ptr<CTower> MakeTower(int objects)
{
    auto tower = std::make_unique<CTower>();
    CTower::SetCurTower(tower.get());
    const int groups = objects / 10;
    std::vector<CNode*> nodes;
    std::vector<CJgPart*> angles;
    std::vector<CLsPart*> bolts;
    for (int i = 0; i < 2 * groups; ++i) {
        CNode* n = tower->Node.Add(true);
        n->pos.Set(i % 100 * 100.0, i / 100 * 100.0, i * 3.0);
        n->SetLayer("SP1");
        n->linkRec.segNo = 1 + i / 200;
        nodes.push_back(n);
    }
    for (int i = 0; i < 2 * groups; ++i) {
        CJgPart* jg = tower->Jg.Add(true);
        jg->startNode = nodes[i];
        jg->endNode = nodes[(i + 1) % nodes.size()];
        jg->startPos = jg->startNode->pos;
        jg->endPos = jg->endNode->pos;
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        jg->wingWide = 63 + 5 * (i % 4);
        jg->wingThick = 5 + i % 3;
        jg->material = i % 3 ? 'S' : 'H';
        jg->segNo = 1 + i / 200;
        std::snprintf(jg->partNo, sizeof jg->partNo, "%d", 100 + i % 900);
        jg->SetLayer(i % 3 ? "SXQ" : "SZ1");
        angles.push_back(jg);
    }
    for (int i = 0; i < 5 * groups; ++i) {
        CLsPart* b = tower->Ls.Add(true);
        CJgPart* datum = angles[i % angles.size()];
        CJgPart* crossing = angles[(i + 1) % angles.size()];
        b->SetDiameter(i % 3 ? 20 : 16);
        b->SetLength(45 + 5 * (i % 4));
        std::snprintf(b->grade, sizeof b->grade, "%s", i % 5 ? "6.8" : "8.8");
        b->throughThick = 16 + i % 3 * 2;
        b->SetBasePoint(datum->startPos + f3dPoint(45, 5, 150 + i % 7 * 80));
        b->SetWorkNorm(datum->normX);
        b->EditNormDesign().vector = datum->normX;
        b->EditNormDesign().hDatumPart = int32_t(datum->handle);
        b->EditPosDesign().posStyle = LS_POS_JG_CROSS;
        b->EditPosDesign().datumJg1Handle = datum->handle;
        b->EditPosDesign().datumJg2Handle = crossing->handle;
        b->EditPosDesign().gauge1 = 35;
        b->EditPosDesign().gauge2 = 25 + i % 3 * 5;
        b->EditPosDesign().normOffset = -datum->wingThick;
        b->rayNoWord = 1u << (i % 4);
        if (i % 4 == 0) {
            b->gasket.gasketType = 0;
            b->gasket.thick = 3;
            b->gasket.count = 1;
        }
        bolts.push_back(b);
    }
    size_t nextBolt = 0;
    for (CJgPart* jg : angles)
        for (int k = 0; k < 2; ++k)
            jg->lsRefList->Append(bolts[nextBolt++ % bolts.size()], 1);
    for (int i = 0; i < groups; ++i) {
        CPlankPart* plank = tower->Plank.Add(true);
        CNode* node = nodes[(2 * i) % nodes.size()];
        CJgPart* datum = angles[(2 * i) % angles.size()];
        plank->designType = 0;
        plank->datumNodeHandle = node->handle;
        plank->datumJgHandle = datum->handle;
        plank->thick = 6 + i % 4 * 2;
        plank->material = i % 3 ? 'S' : 'H';
        plank->segNo = node->linkRec.segNo;
        std::snprintf(plank->partNo, sizeof plank->partNo, "%d", 1000 + i % 900);
        plank->ucs.origin = node->pos;
        plank->ucs.axis_x = f3dPoint(1, 0, 0);
        plank->ucs.axis_y = f3dPoint(0, 0, 1);
        plank->ucs.axis_z = f3dPoint(0, -1, 0);
        const bool bent = i % 4 == 0;
        plank->faceCount = bent ? 2 : 1;
        for (auto [x, y, face] : { std::tuple { -150.0, -100.0, 1 }, { 150.0, -100.0, 1 }, { 180.0, 0.0, 12 },
                                   { 150.0, 100.0, 2 }, { -150.0, 100.0, 2 }, { -180.0, 0.0, 12 } })
            plank->vertexList.append(x + i % 5 * 10, y, 0)->feature = bent ? face : 1;
        if (bent) {
            plank->EditBends().huoQuLine[0] = f3dLine(f3dPoint(-180, 0, 0), f3dPoint(180, 0, 0));
            plank->EditBends().huoQuLine[0].feature = 10;
            plank->EditBends().huoQuNorm[0] = f3dPoint(0, -0.6, 0.8);
        }
        for (int k = 0; k < 3; ++k)
            plank->lsRefList->Append(bolts[nextBolt++ % bolts.size()], 1 + k % 2);
    }
    return tower;
}

// The model file of the big tower on disk, written by a child process: the process that measures
// has then never built a tower, and its heap is as fresh as the program's at start-up. The file
// is removed when the process ends.
struct BenchFile {
    std::filesystem::path path;
    ~BenchFile()
    {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

const std::filesystem::path& BigFile()
{
    static const BenchFile file {[] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vek_bench_tower100k_" + std::to_string(getpid()) + ".vek");
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            auto tower = MakeTower(100000);
            CArchive ar(CArchive::store, path);
            SaveTowerFile(ar, *tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
            ar.Close();
            std::fflush(nullptr);
            _exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "bench_modelfile: the model file could not be written\n");
            std::exit(1);
        }
        return path;
    }()};
    return file.path;
}

// The first load of a process: the file read from disk and read into a new tower, exactly once.
// It is registered first, so it also comes first in a run of every benchmark; run it alone
// (--benchmark_filter=First) for a process that has done nothing else.
void BM_LoadTower100kFirst(benchmark::State& state)
{
    const std::filesystem::path& path = BigFile();
    int32_t objects = 0;
    for (auto _ : state) {
        auto tower = std::make_unique<CTower>();
        CArchive ar(ReadModelFileBytes(path));
        LoadTowerFile(ar, *tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion, [](int) {});
        objects = tower->Node.GetNodeNum() + tower->Jg.GetNodeNum() + tower->Ls.GetNodeNum() +
                  tower->Plank.GetNodeNum();
        state.PauseTiming();
        tower.reset();  // freeing the tower is not part of the load
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
}
BENCHMARK(BM_LoadTower100kFirst)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first save of a process into memory, exactly once: the archive's buffer is memory the
// process has never written, as in the program's first save. The tower is made outside the
// timing. Run it alone (--benchmark_filter=SaveTower100kFirst): run after the other benchmarks,
// its buffer is the one an earlier save left.
void BM_SaveTower100kFirst(benchmark::State& state)
{
    auto tower = MakeTower(100000);
    size_t bytes = 0;
    for (auto _ : state) {
        CArchive ar(CArchive::store);
        SaveTowerFile(ar, *tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
        bytes = ar.Bytes().size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveTower100kFirst)->Unit(benchmark::kMillisecond)->Iterations(1);

// File Open of the document over a model that already holds the big tower: the read of the file,
// the replacement of the model and the freeing of the old one.
void BM_OpenDocument100k(benchmark::State& state)
{
    const std::filesystem::path& path = BigFile();
    CTower tower;
    CTower::SetCurTower(&tower);
    CVekDoc doc(&tower);
    if (!doc.OnOpenDocument(path)) {
        state.SkipWithError("the model file did not open");
        return;
    }
    for (auto _ : state) {
        if (!doc.OnOpenDocument(path)) {
            state.SkipWithError("the model file did not open");
            break;
        }
    }
    state.counters["objects"] = double(tower.Ls.GetNodeNum() + tower.Jg.GetNodeNum());
}
BENCHMARK(BM_OpenDocument100k)->Unit(benchmark::kMillisecond);

// The file's bytes read from disk, nothing else: the measure a load is held against.
void BM_ReadFileBytes100k(benchmark::State& state)
{
    const std::filesystem::path& path = BigFile();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> data = ReadModelFileBytes(path);
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ReadFileBytes100k)->Unit(benchmark::kMillisecond);

// A tower of the given size with its file's bytes, made once per size.
struct Fixture {
    std::unique_ptr<CTower> tower;
    std::vector<uint8_t> bytes;
    explicit Fixture(int objects)
        : tower(MakeTower(objects))
    {
        CArchive ar(CArchive::store);
        SaveTowerFile(ar, *tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
        bytes = ar.TakeBytes();
    }
};

Fixture& Sized(int objects)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture>& f = fixtures[objects];
    if (!f)
        f = std::make_unique<Fixture>(objects);
    return *f;
}

// File Save as the user runs it: the document writes a temporary file beside the model file,
// flushes it to disk and renames it over the file; the sizes show that the time grows with the
// model and no faster.
void BM_SaveTower(benchmark::State& state)
{
    Fixture& f = Sized(int(state.range(0)));
    CTower::SetCurTower(f.tower.get());
    CVekDoc doc(f.tower.get());
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
        ("vek_bench_save_" + std::to_string(getpid()) + "_" + std::to_string(state.range(0)) + ".vek");
    for (auto _ : state) {
        if (!doc.OnSaveDocument(path)) {
            state.SkipWithError("the model file was not saved");
            break;
        }
    }
    std::error_code ec;
    state.counters["bytes"] = double(std::filesystem::file_size(path, ec));
    state.counters["bytes_per_object"] = double(f.bytes.size()) / double(state.range(0));
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_SaveTower)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(300000);

// Repeated loads into one tower, emptied before each (the emptying is timed too). The archive
// takes over a copy of the file's bytes made outside the timing, as File Open's archive takes over
// the bytes it read from the file: the load makes no copy of its own.
void BM_LoadTower(benchmark::State& state)
{
    Fixture& f = Sized(int(state.range(0)));
    CTower target;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<uint8_t> bytes = f.bytes;
        state.ResumeTiming();
        target.Empty();
        CArchive ar(std::move(bytes));
        LoadTowerFile(ar, target, CVekDoc::kProductTitle, CVekDoc::kFileVersion, [](int) {});
        benchmark::DoNotOptimize(target.Ls.GetNodeNum());
    }
    state.counters["objects"] = double(target.Node.GetNodeNum() + target.Jg.GetNodeNum() + target.Ls.GetNodeNum() +
                                       target.Plank.GetNodeNum());
}
BENCHMARK(BM_LoadTower)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(300000);

} // namespace
