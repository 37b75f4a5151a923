// Speed of the solid collision check and of part numbering for a tower of 5,000 angles, 1,000
// plates and 20,000 bolts.
#include "dialogs/tower/tower_dialogs.h"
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

namespace {

LatticeTower& Tower()
{
    static LatticeTower big;
    return big;
}

// The check as a user runs it on a model just opened: no part has a solid yet. Each repetition
// checks a tower of its own, built (and the one before destroyed) outside the timing.
void BM_SolidCollideCheck(benchmark::State& state)
{
    QuietUI ui;
    CScopedUI scope(ui);
    CheckContext context;
    context.reportFolder = std::filesystem::temp_directory_path();
    CSolidCollideDlg options;
    for (int32_t& on : options.m_bCheck)
        on = 1;
    CTower* previous = CTower::GetCurTower();
    std::unique_ptr<LatticeTower> fresh;
    int findings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fresh.reset();
        fresh = std::make_unique<LatticeTower>();
        state.ResumeTiming();
        findings = OnSolidCollideCheck(*fresh->tower, context, options);
    }
    state.counters["findings"] = findings;
    fresh.reset();
    CTower::SetCurTower(previous);
}
BENCHMARK(BM_SolidCollideCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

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
