// The plug-in's tables on a tower of 5,000 angles, 1,000 plates and 20,000 bolts in 12 segments
// and 3 modules: the material summary with its table, and the segment bills of material of every
// segment; each should stay well under a second. The summary drawn is timed also on towers twice
// and four times as large.
#include "cadhost/host/session.h"
#include "cadplugin/cad/cad_access.h"
#include "benchmarks/cadplugin/plugin_tower.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/tables/draw_table.h"
#include "cadplugin/tables/segment_bom.h"
#include "cadplugin/tables/ta_mat_summary.h"
#include "model/base/nopool.h"
#include "model/tower/tower.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Angles of 100 sizes with part numbers shared by four angles each, a plate on every fifth angle,
// four bolts through every angle (one in twenty a step bolt, every other one with a washer).
void BuildBigTower(int angles)
{
    CTower& tower = EmptyPluginTower();
    tower.m_nSegNum = 12;
    CNoPool* pool = tower.NoPool.FindPool(NO_POOL_MODULE);
    if (!pool)
        pool = tower.NoPool.AddPool(NO_POOL_MODULE, 1000);
    for (int m = 1; m <= 3; ++m) {
        CTowerModule* module = tower.Module.Add(true);
        module->number = m;
        std::snprintf(module->name, sizeof(module->name), "呼高%d", m);
        module->cfgWord = uint32_t(m);
        pool->SetNoState(m, 1);
    }
    const int diameters[] = { 16, 20, 24 };
    const char* grades[] = { "4.8", "6.8", "8.8" };
    for (int i = 0; i < angles; ++i) {
        CNode* a = tower.Node.Add(true);
        CNode* b = tower.Node.Add(true);
        a->pos = f3dPoint(1000 + i, 1000, 0);
        b->pos = f3dPoint(1000 + i, 1000, 2000 + i % 300);
        a->linkRec.segNo = b->linkRec.segNo = 1 + i % 12;
        CJgPart* jg = tower.Jg.Add(true);
        jg->classFlags = JG_CLASS_PLAIN;
        jg->cfgWord = 7;
        jg->startNode = a;
        jg->endNode = b;
        jg->startPos = a->pos;
        jg->endPos = b->pos;
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        jg->wingWide = 40 + 5 * (i % 20);
        jg->wingThick = 4 + i % 5;
        jg->segNo = 1 + i % 12;
        jg->material = i % 3 ? 'S' : 'H';
        jg->statMatCoef = 1;
        std::snprintf(jg->partNo, sizeof(jg->partNo), "%d-%d", jg->segNo, i / 4);
        for (int k = 0; k < 4; ++k) {
            CLsPart* ls = tower.Ls.Add(true);
            std::strcpy(ls->grade, grades[(i + k) % 3]);
            ls->diameter = diameters[(i + k) % 3];
            ls->validLen = 40 + 5 * ((i + k) % 12);
            ls->footNail = (i + k) % 20 == 0;
            ls->gasket.thick = 3;
            ls->gasket.count = k % 2;
            jg->lsRefList->Append(ls, 1);
        }
        if (i % 5 == 0) {
            CPlankPart* p = tower.Plank.Add(true);
            const double w = 150 + i % 97;
            p->vertexList.append(f3dPoint(0, 0, 0));
            p->vertexList.append(f3dPoint(w, 0, 0));
            p->vertexList.append(f3dPoint(w, 300, 0));
            p->vertexList.append(f3dPoint(0, 300, 0));
            p->SetThick(6 + i % 4 * 2);
            p->segNo = jg->segNo;
            std::snprintf(p->partNo, sizeof(p->partNo), "P%d", i);
            jg->MakeAttachPlankList().Append(p->handle);
        }
    }
}

// The big tower of `angles` angles, built once and again whenever another benchmark has emptied the
// plug-in's tower or asked for another size since.
CTower& BigTower(int angles = 5000)
{
    static uint64_t builtAfter = ~uint64_t(0);
    static int builtAngles = 0;
    if (builtAfter != PluginTowerEmptyings() || builtAngles != angles) {
        BuildBigTower(angles);
        builtAfter = PluginTowerEmptyings();
        builtAngles = angles;
    }
    return PluginTower();
}

void BM_TaMatSummary(benchmark::State& state)
{
    CTower& tower = BigTower();
    for (auto _ : state) {
        CTaMatSummary sum(tower);
        benchmark::DoNotOptimize(sum.Build());
    }
}
BENCHMARK(BM_TaMatSummary)->Unit(benchmark::kMillisecond);

// The summary built, written into its table and drawn (without the placing dialog), on a tower of
// the benchmark's size in angles. Each run draws into the same empty drawing: a host session of its
// own, opened and closed outside the timing.
void BM_SumTaMatDrawn(benchmark::State& state)
{
    CTower& tower = BigTower(int(state.range(0)));
    std::optional<cad::HostSession> session;
    int rows = 0;
    size_t entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        session.emplace();
        state.ResumeTiming();
        CTaMatSummary sum(tower);
        sum.Build();
        CFormatTable table;
        FillSummaryTable(sum, tower, table);
        DrawTable(GetModelSpaceRecord(), table, false, 1.0);
        rows = table.GetRowsNum();
        state.PauseTiming();
        entities = session->Ed().Db().Entities().size();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["entities"] = double(entities);
}
BENCHMARK(BM_SumTaMatDrawn)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(10000)->Arg(20000);

// The bills of material of all twelve segments, one build each.
void BM_SegmentBomAllSegments(benchmark::State& state)
{
    CTower& tower = BigTower();
    int parts = 0;
    for (auto _ : state) {
        parts = 0;
        for (int seg = 1; seg <= 12; ++seg) {
            CSegmentBom bom(tower);
            bom.Build(seg);
            parts += bom.GetPartCount();
        }
    }
    state.counters["part rows"] = parts;
}
BENCHMARK(BM_SegmentBomAllSegments)->Unit(benchmark::kMillisecond);

} // namespace
