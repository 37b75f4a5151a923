// The segment structure drawing FrontSegStru of a front face built as a lattice of panels: a
// segment of 500 angles with 100 node plates and 2,000 bolts, and a whole face of 5,000 angles
// with two bolts an angle. The time per angle stays flat as the face grows: the hidden-line work
// looks only at the lines near each part. DimPartSpec labels every angle and plate of the segment's
// drawing: each label's search for a free spot asks the host's spatial index about its own
// neighbourhood only.
#include "cadhost/host/session.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/drawings/face_commands.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/labels/label_commands.h"
#include "cadplugin/labels/part_size_labels.h"
#include "benchmarks/cadplugin/plugin_tower.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/ui.h"
#include "tests/common/tower_builder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <cstring>
#include <vector>

namespace {

// The dialogs take their defaults (the working-face normal dialog: the face's own normal); the
// drag finds no input and leaves the drawing where it was drawn.
class CDefaultsUI : public CConsoleUI {
public:
    explicit CDefaultsUI(std::FILE* quiet) : CConsoleUI(false, stdin, quiet) { }
    int MessageBox(const CString&, const CString&, unsigned) override { return IDOK; }
    int RunDialog(CDialogRecord&) override { return IDOK; }
};

constexpr double kPanel = 1500.0; // mm

// The front face (y = -kPanel) as cols x rows panels: horizontals, verticals and one diagonal per
// panel, up to `angles` angles, `boltsPerAngle` bolts on each angle's face-on leg near its ends,
// and a plate at each of the first `plates` nodes with the bolts of its corner.
void BuildFace(int cols, int angles, int boltsPerAngle, int plates)
{
    CTower& tower = EmptyPluginTower();
    CTowerModule* module = tower.Module.Add(true);
    module->number = 1;
    tower.m_hActiveModule = module->handle;
    const int rows = angles / (3 * cols) + 2;
    std::vector<std::vector<CNode*>> grid(size_t(rows + 1), std::vector<CNode*>(size_t(cols + 1)));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            CNode* node = vektest::AddNode(tower, c * kPanel, -kPanel, r * kPanel, "SZQ");
            node->linkRec.segNo = 1;
            grid[size_t(r)][size_t(c)] = node;
        }
    int made = 0;
    auto angle = [&](CNode* a, CNode* b) {
        if (made >= angles)
            return;
        ++made;
        CJgPart* jg = vektest::AddAngle(tower, a, b, 63, 5, f3dPoint(0, -1, 0), "SZQ");
        jg->segNo = 1;
        const f3dPoint axis = (b->pos - a->pos).normalized();
        for (int i = 0; i < boltsPerAngle; ++i) {
            CLsPart* bolt = tower.Ls.Add(true);
            const double along = i % 2 ? (b->pos - a->pos).mod() - 60.0 - 50.0 * (i / 2) : 60.0 + 50.0 * (i / 2);
            bolt->SetBasePoint(a->pos + axis * along + jg->GetWingVecX() * 30.0);
            bolt->SetWorkNorm(f3dPoint(0, -1, 0));
            jg->lsRefList->Append(bolt, 1);
        }
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            angle(grid[size_t(r)][size_t(c)], grid[size_t(r)][size_t(c + 1)]);
            angle(grid[size_t(r)][size_t(c)], grid[size_t(r + 1)][size_t(c)]);
            angle(grid[size_t(r)][size_t(c)], grid[size_t(r + 1)][size_t(c + 1)]);
        }
    int placed = 0;
    for (CNode* node = tower.Node.GetFirst(); node && placed < plates; node = tower.Node.GetNext(), ++placed) {
        CPlankPart* plate = tower.Plank.Add(true);
        plate->thick = 8;
        plate->ucs.origin = node->pos;
        plate->ucs.axis_x = f3dPoint(1, 0, 0);
        plate->ucs.axis_y = f3dPoint(0, 0, 1);
        plate->ucs.axis_z = f3dPoint(0, -1, 0);
        for (auto [x, y] : { std::pair { -200.0, -200.0 }, { 200.0, -200.0 }, { 200.0, 200.0 }, { -200.0, 200.0 } })
            plate->vertexList.append(x, y, 0)->feature = 1;
        for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext())
            if (jg->startNode == node && jg->lsRefList->GetNodeNum() > 0)
                plate->lsRefList->Append(jg->lsRefList->GetFirst()->GetLsPtr(), 1);
        node->linkRec.plankHandle[0] = plate->handle;
    }
}

void RunFrontSegStru(benchmark::State& state, int cols, int angles, int boltsPerAngle, int plates)
{
    cad::HostSession session;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> quiet(std::fopen("/dev/null", "w"), std::fclose);
    CDefaultsUI defaults(quiet.get());
    CScopedUI ui(defaults);
    g_sysSetPara.SetDefaults();
    BuildFace(cols, angles, boltsPerAngle, plates);
    CurSegI = 1;
    size_t entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.Ed().SetDrawing(std::make_unique<cad::Database>(), "");
        state.ResumeTiming();
        FrontSegStru();
        state.PauseTiming();
        entities = g_entSelSet.Set().Length();
        state.ResumeTiming();
    }
    state.counters["angles"] = PluginTower().Jg.GetNodeNum();
    state.counters["bolts"] = PluginTower().Ls.GetNodeNum();
    state.counters["plates"] = PluginTower().Plank.GetNodeNum();
    state.counters["entities"] = double(entities);
    state.counters["per_angle"] = benchmark::Counter(double(PluginTower().Jg.GetNodeNum()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    EmptyPluginTower();
}

void BM_FrontSegStruSegment(benchmark::State& state) { RunFrontSegStru(state, 4, 500, 4, 100); }
BENCHMARK(BM_FrontSegStruSegment)->Unit(benchmark::kMillisecond);

void BM_FrontSegStruWholeFace(benchmark::State& state) { RunFrontSegStru(state, 20, 5000, 2, 0); }
BENCHMARK(BM_FrontSegStruWholeFace)->Unit(benchmark::kMillisecond);

void RunDimPartSpec(benchmark::State& state, int angles, int plates)
{
    cad::HostSession session;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> quiet(std::fopen("/dev/null", "w"), std::fclose);
    CDefaultsUI defaults(quiet.get());
    CScopedUI ui(defaults);
    g_sysSetPara.SetDefaults();
    BuildFace(4, angles, 4, plates);
    CurSegI = 1;
    // Run as the host runs it, so that the selection made before it is kept.
    session.Ed().AddCommand("BENCH", "DimPartSpec", cad::kUsesPickFirst, [](cad::Editor&) {
        DimPartSpec();
        return cad::RTNORM;
    });
    size_t picked = 0, labels = 0, entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.Ed().SetDrawing(std::make_unique<cad::Database>(), "");
        FrontSegStru();
        // Every tagged angle line and plate point, selected before the command.
        cad::Database& db = session.Ed().Db();
        session.Ed().PickFirst().Clear();
        for (cad::Handle h : db.Entities()) {
            int32_t kind = 0;
            GetEntXrecHandle(h, &kind);
            if (kind == 1 || kind == 3)
                session.Ed().PickFirst().Add(h);
        }
        picked = session.Ed().PickFirst().Length();
        state.ResumeTiming();
        session.Ed().RunCommandLine("DimPartSpec");
        state.PauseTiming();
        labels = g_partSpecLabels.Count();
        entities = db.Entities().size();
        state.ResumeTiming();
    }
    state.counters["picked"] = double(picked);
    state.counters["labels"] = double(labels);
    state.counters["entities"] = double(entities);
    FreeLabelDialogs();
    EmptyPluginTower();
}
void BM_DimPartSpecSegment(benchmark::State& state) { RunDimPartSpec(state, 500, 100); }
BENCHMARK(BM_DimPartSpecSegment)->Unit(benchmark::kMillisecond);

void BM_DimPartSpecPanels(benchmark::State& state) { RunDimPartSpec(state, 50, 10); }
BENCHMARK(BM_DimPartSpecPanels)->Unit(benchmark::kMillisecond);

} // namespace
