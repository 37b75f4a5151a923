// The plug-in's readers and drawing searches: the example tower with feet read by the plug-in's
// model reader, a settings file read, the label-spot search that finds no free spot in a drawing
// of 10,000 lines (1,764 crossing selections), and the hidden stretches of 2,000 drawn outline
// lines under one plate.
#include "cadhost/host/session.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"
#include "benchmarks/cadplugin/plugin_tower.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/tower/tower.h"
#include "platform/codepage.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ReadPluginModel(benchmark::State& state)
{
    std::string bytes;
    ReadWholeFile(std::string(VEK_EXAMPLES_DIR) + "/tower-with-feet.vek", bytes);
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    CConsoleUI quiet;
    CScopedUI ui(quiet);
    for (auto _ : state) {
        EmptyPluginTower();
        benchmark::DoNotOptimize(ReadPluginModel(data));
    }
    state.counters["angles"] = PluginTower().Jg.GetNodeNum();
    EmptyPluginTower();
}
BENCHMARK(BM_ReadPluginModel)->Unit(benchmark::kMillisecond);

void BM_ParseDrawSetFile(benchmark::State& state)
{
    const std::string bytes = Utf8ToCp936(DrawSetFileText(CSysSetPara()).View());
    for (auto _ : state) {
        CSysSetPara set;
        ParseDrawSetFile(bytes, set);
        benchmark::DoNotOptimize(set.DimLine);
    }
}
BENCHMARK(BM_ParseDrawSetFile)->Unit(benchmark::kMicrosecond);

void BM_FindFreeLabelPosNoSpot(benchmark::State& state)
{
    cad::HostSession session;
    // Horizontal lines 1 apart over a 100 x 100 square: every candidate rectangle crosses one.
    for (int i = 0; i < 10000; ++i) {
        auto line = std::make_unique<cad::Line>();
        line->start = { -50.0 + (i % 100), -50.0 + (i / 100), 0 };
        line->end = line->start + cad::Point3 { 1.5, 0, 0 };
        session.Ed().Db().AppendEntity(std::move(line));
    }
    const f3dPoint rect[4] = { f3dPoint(0, 0), f3dPoint(4, 0), f3dPoint(4, 2), f3dPoint(0, 2) };
    for (auto _ : state) {
        f3dPoint anchor(1, 1);
        benchmark::DoNotOptimize(FindFreeLabelPos(anchor, rect));
    }
}
BENCHMARK(BM_FindFreeLabelPosNoSpot)->Unit(benchmark::kMillisecond);

void BM_SplitOutlineByRegion(benchmark::State& state)
{
    cad::HostSession session;
    InitDrawingLayers();
    const std::vector<f3dPoint> plate { f3dPoint(100, 100), f3dPoint(900, 100), f3dPoint(900, 900), f3dPoint(100, 900) };
    for (auto _ : state) {
        state.PauseTiming();
        session.Ed().SetDrawing(std::make_unique<cad::Database>(), "");
        InitDrawingLayers();
        SetCurLayer("OUTLINE");
        g_entSelSet.Reset();
        for (int i = 0; i < 2000; ++i)
            NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(0, i * 0.5), f3dPoint(1000, i * 0.5 + 10));
        state.ResumeTiming();
        SplitOutlineByRegion(GetModelSpaceRecord(), plate, "DASHLINE2");
    }
}
BENCHMARK(BM_SplitOutlineByRegion)->Unit(benchmark::kMillisecond);

} // namespace
