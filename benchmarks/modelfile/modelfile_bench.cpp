// Speed of the model file: the benchmarks' lattice tower of 5,000, 10,000 and 20,000 angles (with its
// nodes, bolts and plates) written and read.
#include "benchmarks/output/lattice_tower.h"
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

// The tower of the other benchmarks (benchmarks/output/lattice_tower.h) of `angles` angles: with its
// nodes, four bolts an angle and a plate on every fifth, about six objects an angle.
std::unique_ptr<CTower> MakeTower(int angles)
{
    LatticeTower lattice(angles);
    return std::move(lattice.tower);
}

double Objects(const CTower& tower)
{
    return double(tower.Node.GetNodeNum() + tower.Jg.GetNodeNum() + tower.Ls.GetNodeNum() + tower.Plank.GetNodeNum());
}

// The model file of the tower of `angles` angles on disk, written by a child process: the process
// that measures has then never built a tower, and its heap is as fresh as the program's at
// start-up. The files are removed when the process ends.
struct BenchFile {
    std::filesystem::path path;
    ~BenchFile()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove(path, ec);
    }
};

const std::filesystem::path& TowerFile(int angles)
{
    static std::map<int, BenchFile> files;
    BenchFile& file = files[angles];
    if (!file.path.empty())
        return file.path;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
        ("vek_bench_tower_" + std::to_string(angles) + "_" + std::to_string(getpid()) + ".vek");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        auto tower = MakeTower(angles);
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
    file.path = path;
    return file.path;
}

// The first load of a process: the file read from disk and read into a new tower, exactly once.
// It is registered first, so it also comes first in a run of every benchmark; run it alone
// (--benchmark_filter=First) for a process that has done nothing else.
void BM_LoadTowerFirst(benchmark::State& state)
{
    const std::filesystem::path& path = TowerFile(int(state.range(0)));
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
BENCHMARK(BM_LoadTowerFirst)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(20000);

// The first save of a process into memory, exactly once: the archive's buffer is memory the
// process has never written, as in the program's first save. The tower is made outside the
// timing. Run it alone (--benchmark_filter=SaveTowerFirst): run after the other benchmarks,
// its buffer is the one an earlier save left.
void BM_SaveTowerFirst(benchmark::State& state)
{
    auto tower = MakeTower(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        CArchive ar(CArchive::store);
        SaveTowerFile(ar, *tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
        bytes = ar.Bytes().size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveTowerFirst)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(20000);

// File Open of the document over a model that already holds the big tower: the read of the file,
// the replacement of the model and the freeing of the old one.
void BM_OpenDocument(benchmark::State& state)
{
    const std::filesystem::path& path = TowerFile(int(state.range(0)));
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
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(10000)->Arg(20000);

// The file's bytes read from disk, nothing else: the measure a load is held against.
void BM_ReadFileBytes(benchmark::State& state)
{
    const std::filesystem::path& path = TowerFile(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> data = ReadModelFileBytes(path);
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(10000)->Arg(20000);

// A tower of the given size with its file's bytes, made once per size.
struct Fixture {
    std::unique_ptr<CTower> tower;
    std::vector<uint8_t> bytes;
    explicit Fixture(int angles)
        : tower(MakeTower(angles))
    {
        CArchive ar(CArchive::store);
        SaveTowerFile(ar, *tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
        bytes = ar.TakeBytes();
    }
};

Fixture& Sized(int angles)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture>& f = fixtures[angles];
    if (!f)
        f = std::make_unique<Fixture>(angles);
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
    state.counters["bytes_per_object"] = double(f.bytes.size()) / double(Objects(*f.tower));
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_SaveTower)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(10000)->Arg(20000);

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
BENCHMARK(BM_LoadTower)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(10000)->Arg(20000);

} // namespace
