// The group part drawing of angles on a segment of 500 angles of 8 bolts each (two legs, long
// gaps that the drawing compresses): the records built and every drawing output into its cell.
#include "cadhost/host/session.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/partmap/part_map_commands.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BuildSegment(CTower& tower, int angles)
{
    tower.Empty();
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

void BM_PartMapGroupJg500(benchmark::State& state)
{
    CConsoleUI quiet;
    CScopedUI ui(quiet);
    CTower& tower = PluginTower();
    BuildSegment(tower, 500);
    g_sysSetPara.SetDefaults();
    size_t entities = 0;
    for (auto _ : state) {
        cad::HostSession session;
        PartMapGroupJg();
        entities = session.Ed().Db().Entities().size();
    }
    state.counters["entities"] = double(entities);
    tower.Empty();
}
BENCHMARK(BM_PartMapGroupJg500)->Unit(benchmark::kMillisecond);

} // namespace
