// Speed of the stress-analysis imports: Roxa files of 5,000 to 20,000 members read and converted, and a
// Pemra node file of 5,000 nodes built into a tower.
#include "roxa_file_writer.h"

#include "import/pemra_import.h"
#include "import/roxa_import.h"
#include "import/roxa_model.h"
#include "model/tower/tower.h"
#include "platform/archive.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>

namespace {

// No windows and no questions.
class QuietUI : public CConsoleUI {
public:
    void BeginProgress(const CString&) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
    int MessageBox(const CString&, const CString&, unsigned) override { return IDOK; }
};

// A square body of `levels` levels, 4 corner nodes each: per panel the four main members, the
// four face diagonals and the four horizontals, with their mirror partners (12 members a panel).
std::vector<uint8_t> RoxaBody(int levels)
{
    roxatest::FileSpec f;
    f.version = "1.00.02.02";
    const double sx[4] = {1, -1, 1, -1}, sy[4] = {1, 1, -1, -1};
    auto node = [](int level, int q) { return 0x100 + 4 * level + q; };
    for (int k = 0; k < levels; ++k) {
        for (int q = 0; q < 4; ++q) {
            roxatest::NodeSpec n;
            n.handle = node(k, q);
            n.layer = std::string("SP") + char('1' + q);
            n.pos = {sx[q] * 3000, sy[q] * 3000, 1000.0 * k};
            n.pointI = 10 * (k + 1) + q;
            n.mirXNeg = node(k, q ^ 1);
            n.mirYNeg = node(k, q ^ 2);
            n.mirXYNeg = node(k, q ^ 3);
            n.father = 0x100000 + 12 * (k > 0 ? k - 1 : 0) + q;
            f.nodes.push_back(n);
        }
    }
    int32_t next = 0x100000;
    for (int k = 0; k + 1 < levels; ++k) {
        const int32_t base = next;
        for (int q = 0; q < 4; ++q) {
            roxatest::RodSpec r;
            r.handle = base + q;
            r.layer = std::string("SZ") + char('1' + q);
            r.start = node(k, q);
            r.end = node(k + 1, q);
            r.mirXNeg = base + (q ^ 1);
            r.mirYNeg = base + (q ^ 2);
            r.mirXYNeg = base + (q ^ 3);
            f.rods.push_back(r);
        }
        // Faces: front (quadrants 1-2), back (3-4), right (1-3), left (2-4).
        const int faces[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
        const char letters[4] = {'Q', 'H', 'Y', 'Z'};
        for (int i = 0; i < 4; ++i) {
            roxatest::RodSpec d;
            d.handle = base + 4 + i;
            d.layer = std::string("SX") + letters[i];
            d.start = node(k, faces[i][0]);
            d.end = node(k + 1, faces[i][1]);
            d.mirXNeg = base + 4 + (i < 2 ? i : (i ^ 1));
            d.mirYNeg = base + 4 + (i < 2 ? (i ^ 1) : i);
            f.rods.push_back(d);
            roxatest::RodSpec h;
            h.handle = base + 8 + i;
            h.layer = std::string("SB") + letters[i];
            h.start = node(k + 1, faces[i][0]);
            h.end = node(k + 1, faces[i][1]);
            f.rods.push_back(h);
        }
        next += 12;
    }
    return roxatest::WriteRoxaFile(f);
}

// A Roxa file of about as many members as the benchmark's argument (5,000, 10,000, 20,000) read and
// converted into a new tower; the tower is freed outside the timing.
void BM_RoxaImportMembers(benchmark::State& state)
{
    QuietUI ui;
    CScopedUI scoped(ui);
    const int panels = int((state.range(0) + 11) / 12); // 12 members a panel
    const std::vector<uint8_t> bytes = RoxaBody(panels + 1);
    int members = 0;
    for (auto _ : state) {
        auto tower = std::make_unique<CTower>();
        CTower* previous = CTower::SetCurTower(tower.get());
        auto model = std::make_unique<CRoxaModel>();
        auto ar = std::make_unique<CArchive>(std::span<const uint8_t>(bytes.data(), bytes.size()));
        ReadRoxaArchive(*ar, *model);
        auto report = std::make_unique<CImportReport>();
        ConvertRoxaModel(*tower, *model, *report);
        benchmark::DoNotOptimize(tower->Jg.GetNodeNum());
        state.PauseTiming();
        members = tower->Jg.GetNodeNum();
        tower.reset();
        model.reset();
        ar.reset();
        report.reset();
        CTower::SetCurTower(previous);
        state.ResumeTiming();
    }
    state.counters["members"] = members;
}
BENCHMARK(BM_RoxaImportMembers)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(5000)->Arg(10000)->Arg(20000);

// 1,250 node lines of full symmetry (5,000 nodes), the main members of every quadrant, and one
// horizontal of the front and of the side at each level with their images.
std::string PemraBody(int levels)
{
    std::string main, faces;
    for (int k = 0; k + 1 < levels; ++k) {
        const int n = 10 * (k + 1), up = n + 10;
        main += std::to_string(n) + "," + std::to_string(up) + ",0,4,1\n";
        faces += std::to_string(up) + "," + std::to_string(up + 1) + ",0,2,3\n";
        faces += std::to_string(up) + "," + std::to_string(up + 2) + ",0,1,4\n";
    }
    const int members = 3 * (levels - 1);
    std::string text = "0," + std::to_string(levels) + ",0," + std::to_string(members) + ",0,101\nbench\n";
    text += "0,0," + std::to_string(10 * levels + 3) + "," + std::to_string(10 * levels + 3) + ",0,0\n";
    text += "99990,0,99990,99990,1,0\n";
    for (int k = 0; k < levels; ++k)
        text += std::to_string(10 * (k + 1)) + ",4,3.0,3.0," + std::to_string(k) + ".0\n";
    return text + main + faces;
}

void BM_PemraImport5000Nodes(benchmark::State& state)
{
    QuietUI ui;
    CScopedUI scoped(ui);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vek_bench_pemra_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path dat = dir / "JgNode.dat";
    std::ofstream(dat, std::ios::binary) << PemraBody(1250);
    for (auto _ : state) {
        auto tower = std::make_unique<CTower>();
        CTower* previous = CTower::SetCurTower(tower.get());
        CPemraImport import;
        const bool built = import.ImportTower(tower.get(), dat, nullptr);
        benchmark::DoNotOptimize(built);
        state.counters["nodes"] = tower->Node.GetNodeNum();
        state.counters["angles"] = tower->Jg.GetNodeNum();
        tower.reset();
        CTower::SetCurTower(previous);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PemraImport5000Nodes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
