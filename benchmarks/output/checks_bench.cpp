// Speed of the solid collision check and of part numbering for a tower of 5,000 angles, 1,000
// plates and 20,000 bolts; the check on a tower opened from its file also at twice and four times
// that size, where it should take twice and four times as long.
#include "dialogs/tower/tower_dialogs.h"
#include "model/document/vekdoc.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "output/checks/model_checks.h"
#include "output/numbering/part_no.h"
#include "platform/ui.h"

#include "benchmarks/child_process.h"
#include "lattice_tower.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

LatticeTower& Tower()
{
    static LatticeTower big;
    return big;
}

// The model file of the tower of the given number of angles, written once per size under the
// temporary folder by a child process (the measuring processes never hold a tower before they open
// it) and removed at the end.
struct TowerFile {
    std::filesystem::path path;
    explicit TowerFile(int angles)
    {
        path = std::filesystem::temp_directory_path()
            / ("vek_bench_checks_" + std::to_string(getpid()) + "_" + std::to_string(angles) + ".vek");
        const bool saved = bench::RunInChild([&] {
            LatticeTower lattice(angles);
            CVekDoc doc(lattice.tower.get());
            return doc.OnSaveDocument(path);
        });
        if (!saved)
            path.clear();
    }
    ~TowerFile()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove(path, ec);
    }
};

const std::filesystem::path& TheTowerFile(int angles)
{
    static std::map<int, std::unique_ptr<TowerFile>> files;
    std::unique_ptr<TowerFile>& file = files[angles];
    if (!file)
        file = std::make_unique<TowerFile>(angles);
    return file->path;
}

// The check with every kind on, as a user runs it on the tower given; the number of findings.
int RunCheck(CTower& tower)
{
    QuietUI ui;
    CScopedUI scope(ui);
    CheckContext context;
    context.reportFolder = std::filesystem::temp_directory_path();
    CSolidCollideDlg options;
    for (int32_t& on : options.m_bCheck)
        on = 1;
    return OnSolidCollideCheck(tower, context, options);
}

// The check as a user runs it on a model just opened: the program started, the file opened (no
// part has a solid yet) and checked. Each repetition is a process of its own, as the program's:
// the solids are made in memory the process has never used, where a second check in one process
// would reuse the memory the first one's tower gave back. Only the check is timed.
void BM_SolidCollideCheck(benchmark::State& state)
{
    const std::filesystem::path& path = TheTowerFile(int(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("the tower file was not written");
        return;
    }
    struct Figures {
        double seconds = 0;
        int findings = 0;
    };
    Figures f;
    for (auto _ : state) {
        const bool ran = bench::RunInChild(f, [&](Figures& mine) {
            CTower tower;
            CTower::SetCurTower(&tower);
            CVekDoc doc(&tower);
            if (!doc.OnOpenDocument(path))
                return false;
            const auto start = std::chrono::steady_clock::now();
            mine.findings = RunCheck(tower);
            mine.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            return true;
        });
        if (!ran) {
            state.SkipWithError("the tower was not opened and checked");
            break;
        }
        state.SetIterationTime(f.seconds);
    }
    state.counters["findings"] = f.findings;
}
BENCHMARK(BM_SolidCollideCheck)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000);

// The same check on the tower as built in memory, never written or read, each repetition in the
// same process on a tower of its own built (and the one before destroyed) outside the timing.
void BM_SolidCollideCheckBuilt(benchmark::State& state)
{
    CTower* previous = CTower::GetCurTower();
    std::unique_ptr<LatticeTower> fresh;
    int findings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fresh.reset();
        fresh = std::make_unique<LatticeTower>();
        state.ResumeTiming();
        findings = RunCheck(*fresh->tower);
    }
    state.counters["findings"] = findings;
    CTower::SetCurTower(previous);
    fresh.reset();
}
BENCHMARK(BM_SolidCollideCheckBuilt)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PartNumbering(benchmark::State& state)
{
    CTower& tower = *Tower().tower;
    QuietUI ui;
    CScopedUI scope(ui);
    for (int i = 0; i < 4; ++i)
        sys.partNoRule[i] = { 1, i, i };
    for (auto _ : state) {
        PART_NO_RUN run = CodePartNo(tower, sys.partNoRule, false, 50);
        benchmark::DoNotOptimize(run.records.size());
    }
}
BENCHMARK(BM_PartNumbering)->Unit(benchmark::kMillisecond);

} // namespace
