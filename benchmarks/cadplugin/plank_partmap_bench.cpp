// The group part drawing of plates on a segment of 500 plates of six vertices and eight bolts on
// two rays, every fourth bent once: the records built and every drawing output into its cell; and
// with a process card of the support folder's template around each drawing, for the 1,000 and
// 2,000 plates of towers of 5,000 and 10,000 angles (twice the plates should take about twice the
// time).
#include "cadhost/host/session.h"
#include "benchmarks/cadplugin/plugin_tower.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/partmap/part_map_commands.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <tuple>

namespace {

void BuildPlates(int plates)
{
    CTower& tower = EmptyPluginTower();
    for (int i = 0; i < plates; ++i) {
        CPlankPart* plate = tower.Plank.Add(true);
        std::snprintf(plate->partNo, sizeof plate->partNo, "%d", 100 + i);
        plate->segNo = 1;
        plate->ucs.axis_x = f3dPoint(1, 0, 0);
        plate->ucs.axis_y = f3dPoint(0, 1, 0);
        plate->ucs.axis_z = f3dPoint(0, 0, 1);
        const bool bent = i % 4 == 0;
        plate->faceCount = bent ? 2 : 1;
        for (auto [x, y, face] : { std::tuple { -150.0, -100.0, 1 }, { 150.0, -100.0, 1 }, { 180.0, 0.0, 12 },
                                   { 150.0, 100.0, 2 }, { -150.0, 100.0, 2 }, { -180.0, 0.0, 12 } })
            plate->vertexList.append(x, y, 0)->feature = bent ? face : 1;
        plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(-180, 0, 0), f3dPoint(180, 0, 0));
        plate->EditBends().huoQuLine[0].feature = 10;
        plate->EditBends().huoQuNorm[0] = f3dPoint(0, -0.6, 0.8);
        for (int b = 0; b < 8; ++b) {
            CLsPart* bolt = tower.Ls.Add(true);
            bolt->SetDiameter(b < 4 ? 20 : 16);
            bolt->SetWorkNorm(f3dPoint(0, 0, 1));
            bolt->SetBasePoint(f3dPoint(-120.0 + b % 4 * 80, b < 4 ? -60 : -30, 0));
            bolt->rayNoWord = b < 4 ? 1 : 2;
            plate->lsRefList->Append(bolt, 0);
        }
    }
}

void RunGroup(benchmark::State& state, int plates, bool cards)
{
    CConsoleUI quiet;
    CScopedUI ui(quiet);
    BuildPlates(plates);
    g_sysSetPara.SetDefaults();
    g_sysSetPara.PartMapStyle = 1;
    g_sysSetPara.DimPlankOutline = 1;
    g_sysSetPara.CreatePartCard = cards;
    g_sysSetPara.PlankCard = (GetProgramFolder() / "Sys" / "PlankCard.dwg").string().c_str();
    size_t entities = 0;
    for (auto _ : state) {
        cad::HostSession session;
        PartMapGroupPlank();
        entities = session.Ed().Db().Entities().size();
    }
    state.counters["entities"] = double(entities);
    g_sysSetPara.SetDefaults();
}

void BM_PartMapGroupPlank500(benchmark::State& state) { RunGroup(state, 500, false); }
BENCHMARK(BM_PartMapGroupPlank500)->Unit(benchmark::kMillisecond);

void BM_PartMapGroupPlankCards(benchmark::State& state) { RunGroup(state, int(state.range(0)), true); }
BENCHMARK(BM_PartMapGroupPlankCards)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(2000);

} // namespace
