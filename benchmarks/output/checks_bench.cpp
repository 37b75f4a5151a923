// Speed of the solid collision check and of part numbering for a tower of 5,000 angles, 1,000
// plates and 20,000 bolts.
#include "dialogs/tower/tower_dialogs.h"
#include "model/document/vekdoc.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "output/checks/model_checks.h"
#include "output/numbering/part_no.h"
#include "platform/ui.h"

#include "lattice_tower.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

LatticeTower& Tower()
{
    static LatticeTower big;
    return big;
}

// The tower's model file, written once under the temporary folder and removed at the end.
struct TowerFile {
    std::filesystem::path path;
    TowerFile()
    {
        path = std::filesystem::temp_directory_path() / ("vek_bench_checks_" + std::to_string(getpid()) + ".vek");
        CTower* previous = CTower::GetCurTower();
        LatticeTower lattice;
        CVekDoc doc(lattice.tower.get());
        if (!doc.OnSaveDocument(path))
            path.clear();
        CTower::SetCurTower(previous);
    }
    ~TowerFile()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove(path, ec);
    }
};

const std::filesystem::path& TheTowerFile()
{
    static TowerFile file;
    return file.path;
}

// Runs the check with every kind on, as a user checks the tower `make` gives: each repetition a
// tower of its own, made (and the one before destroyed) outside the timing.
template <class Make>
void CollideCheck(benchmark::State& state, Make&& make)
{
    QuietUI ui;
    CScopedUI scope(ui);
    CheckContext context;
    context.reportFolder = std::filesystem::temp_directory_path();
    CSolidCollideDlg options;
    for (int32_t& on : options.m_bCheck)
        on = 1;
    CTower* previous = CTower::GetCurTower();
    std::unique_ptr<CTower> fresh;
    int findings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fresh.reset();
        fresh = make();
        state.ResumeTiming();
        if (!fresh) {
            state.SkipWithError("no tower");
            break;
        }
        findings = OnSolidCollideCheck(*fresh, context, options);
    }
    state.counters["findings"] = findings;
    CTower::SetCurTower(previous);
    fresh.reset();
}

// The check as a user runs it on a model just opened (File Open of its file): no part has a
// solid yet.
void BM_SolidCollideCheck(benchmark::State& state)
{
    CollideCheck(state, []() -> std::unique_ptr<CTower> {
        const std::filesystem::path& path = TheTowerFile();
        auto tower = std::make_unique<CTower>();
        CTower::SetCurTower(tower.get());
        CVekDoc doc(tower.get());
        if (path.empty() || !doc.OnOpenDocument(path))
            return nullptr;
        return tower;
    });
}
BENCHMARK(BM_SolidCollideCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same check on the tower as built in memory, never written or read.
void BM_SolidCollideCheckBuilt(benchmark::State& state)
{
    CollideCheck(state, [] { return std::move(LatticeTower().tower); });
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
