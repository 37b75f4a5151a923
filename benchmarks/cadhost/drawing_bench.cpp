// The CAD host with a drawing of 100,000 entities: saving and opening it as DXF (with the time
// ezdxf takes to read the same file, as a counter), and a crossing-polygon selection with a
// filter that catches 2,000 of them through the spatial index.
#include "cadhost/sdk/cad_dxf.h"
#include "cadhost/sdk/cad_editor.h"

#include "platform/process.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace cad;

// A grid of 100 × 1000 short lines, every 50th on layer HIT inside the block x < 2000 of the first
// 40 rows: 2,000 on HIT in all, the rest on OUTLINE; every tenth line carries a TOWER_XREC.
void Fill(Database& db)
{
    for (const char* name : { "OUTLINE", "HIT" }) {
        auto layer = std::make_unique<LayerRecord>();
        layer->name = name;
        db.AddRecord(TableKind::Layer, std::move(layer));
    }
    int hits = 0;
    for (int row = 0; row < 100; ++row)
        for (int col = 0; col < 1000; ++col) {
            auto line = std::make_unique<Line>();
            line->start = { col * 10.0, row * 10.0, 0 };
            line->end = line->start + Point3 { 6, 3, 0 };
            const bool hit = row < 40 && col < 250 && (row * 250 + col) % 5 == 0;
            line->layer = hit ? "HIT" : "OUTLINE";
            hits += hit;
            const Handle h = db.AppendEntity(std::move(line));
            if ((row * 1000 + col) % 10 == 0)
                db.SetXrecord(db.GetOrCreateExtensionDictionary(h), "TOWER_XREC",
                    { DataItem::Int(90, row * 1000 + col), DataItem::Int(90, 1) });
        }
    (void)hits;
}

std::filesystem::path BenchFile()
{
    return std::filesystem::temp_directory_path() / ("cadhost-bench-" + std::to_string(::getpid()) + ".dxf");
}

void BM_SaveDrawing(benchmark::State& state)
{
    Database db;
    Fill(db);
    const auto path = BenchFile();
    for (auto _ : state)
        WriteDxf(db, path);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenDrawing(benchmark::State& state)
{
    Database db;
    Fill(db);
    const auto path = BenchFile();
    WriteDxf(db, path);
    for (auto _ : state) {
        Database read;
        ReadDxf(read, path);
        benchmark::DoNotOptimize(read.NextHandle());
    }
    // The same file read by ezdxf, in seconds (its own clock).
    StartResult run = RunProgram({ "/usr/bin/python3", "-c",
                                     "import sys,time,ezdxf\nt=time.perf_counter()\nezdxf.readfile(sys.argv[1])\n"
                                     "print(time.perf_counter()-t)",
                                     path.string() },
        true);
    if (run && run.exitCode == 0)
        state.counters["ezdxf_read_s"] = std::stod(run.output);
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CrossingSelectionWithFilter(benchmark::State& state)
{
    Editor editor;
    Fill(editor.Db());
    const std::vector<Point3> polygon { { -5, -5, 0 }, { 2495, -5, 0 }, { 2495, 395, 0 }, { -5, 395, 0 } };
    const FilterList filter { DataItem::String(0, "LINE"), DataItem::String(8, "HIT") };
    SelectionSet set;
    editor.Select("CP", polygon, filter, set); // the index is built once, before the timing
    for (auto _ : state) {
        editor.Select("CP", polygon, filter, set);
        benchmark::DoNotOptimize(set.Length());
    }
    state.counters["selected"] = static_cast<double>(set.Length());
}
BENCHMARK(BM_CrossingSelectionWithFilter)->Unit(benchmark::kMillisecond);

} // namespace
