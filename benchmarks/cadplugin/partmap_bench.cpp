// The group part drawing of angles on a segment of 500 angles of 8 bolts each (two legs, long
// gaps that the drawing compresses), and of 250 bent angles of two segments bent 15 degrees with 4
// bolts on each: the records built and every drawing output into its cell.
#include "cadhost/host/session.h"
#include "benchmarks/cadplugin/plugin_tower.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/partmap/part_map_commands.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

void BuildSegment(int angles)
{
    CTower& tower = EmptyPluginTower();
    for (int i = 0; i < angles; ++i) {
        CJgPart* jg = tower.Jg.Add(true);
        std::snprintf(jg->partNo, sizeof jg->partNo, "%d", 100 + i);
        jg->segNo = 1;
        jg->startPos = f3dPoint(i * 300.0, 0, 0);
        jg->endPos = f3dPoint(i * 300.0, 0, 2000 + i % 7 * 500);
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        for (int b = 0; b < 8; ++b) {
            CLsPart* bolt = tower.Ls.Add(true);
            bolt->SetDiameter(20);
            const bool xLeg = b % 2 == 0;
            const double z = b < 4 ? 50.0 + b * 40 : 1700.0 + b * 50;
            bolt->SetWorkNorm(xLeg ? jg->GetWingNormX() : jg->GetWingNormY());
            bolt->SetBasePoint(xLeg ? f3dPoint(i * 300.0 + 45, 0, z) : f3dPoint(i * 300.0, 45, z));
            jg->lsRefList->Append(bolt, 0);
        }
    }
}

// Segment k of bent angle i: from a along dir, X leg along +x; bolts on both legs.
CJgPart* BentSegment(CTower& tower, int i, f3dPoint a, f3dPoint dir, double length)
{
    CJgPart* jg = tower.Jg.Add(true);
    std::snprintf(jg->partNo, sizeof jg->partNo, "B%d", 100 + i);
    jg->classFlags = JG_CLASS_SEGMENT;
    jg->segNo = 1;
    jg->startPos = a;
    jg->endPos = a + dir * length;
    jg->normX = f3dPoint(0, -dir.z, dir.y);
    jg->normY = f3dPoint(-1, 0, 0);
    for (int b = 0; b < 4; ++b) {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->SetDiameter(20);
        const bool xLeg = b % 2 == 0;
        const f3dPoint at = a + dir * (80.0 + b * 300);
        bolt->SetWorkNorm(xLeg ? jg->GetWingNormX() : jg->GetWingNormY());
        bolt->SetBasePoint(at + (xLeg ? f3dPoint(45, 0, 0) : jg->GetWingVecY() * 45));
        jg->lsRefList->Append(bolt, 0);
    }
    return jg;
}

void BuildBentSegment(int bents)
{
    CTower& tower = EmptyPluginTower();
    const double a = 15 * 3.14159265358979323846 / 180;
    for (int i = 0; i < bents; ++i) {
        CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
        std::snprintf(bent->partNo, sizeof bent->partNo, "B%d", 100 + i);
        const f3dPoint base(i * 300.0, 0, 0);
        bent->segList.Append(BentSegment(tower, i, base, f3dPoint(0, 0, 1), 2000));
        bent->segList.Append(
            BentSegment(tower, i, base + f3dPoint(0, 0, 2000), f3dPoint(0, std::sin(a), std::cos(a)), 1500 + i % 5 * 200));
        (*bent->segList.GetFirst())->bendRadius = 20;
    }
}

// The group command on the tower as built, one host session per run.
void RunGroupJg(benchmark::State& state)
{
    CConsoleUI quiet;
    CScopedUI ui(quiet);
    g_sysSetPara.SetDefaults();
    size_t entities = 0;
    for (auto _ : state) {
        cad::HostSession session;
        PartMapGroupJg();
        entities = session.Ed().Db().Entities().size();
    }
    state.counters["entities"] = double(entities);
    EmptyPluginTower();
}

void BM_PartMapGroupJg500(benchmark::State& state)
{
    BuildSegment(500);
    RunGroupJg(state);
}
BENCHMARK(BM_PartMapGroupJg500)->Unit(benchmark::kMillisecond);

void BM_PartMapGroupBent250(benchmark::State& state)
{
    BuildBentSegment(250);
    RunGroupJg(state);
}
BENCHMARK(BM_PartMapGroupBent250)->Unit(benchmark::kMillisecond);

} // namespace
