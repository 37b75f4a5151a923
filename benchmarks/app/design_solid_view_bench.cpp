// A design in the solid view, as a user makes it: the program started in a process of its own in a frame
// of a user's size (1920 x 1080), a lattice tower of 5,000, 10,000 or 20,000 angles (with its bolts and
// plates) and a leg square opened from its file and switched to the solid view, then the foot plate
// designed from the menu (底脚板, the dialogs answered with the values offered, the leg's bottom node and
// the leg picked), as the menu runs it: the design, its undo step and the refresh of the display. The
// progress windows are the program's own, which turn the events and let the windows paint as they open
// and move. The time runs from the second pick to the painted frame that shows the whole tower with the
// new foot (wall time). The foot is deleted again from the menu (outside the timing) before the next
// design; each repetition designs four times in one process: the first design after the switch to the
// solid view, then three steady ones, whose middle time is the benchmark's.
//
// BM_UndoDesignInSolidView: the same designs, each taken back from the menu (撤消) instead of deleted;
// the time runs from the command to the painted frame that shows the whole tower without the foot
// (the undo of the step and the refresh of the display).
//
// Counters: "objects" of the tower; "first_ms" the first design (or undo) after the switch; "repaint_ms" a
// plain repaint of the solid view with nothing to make, and "repaints" and "first_repaints" the steady and
// the first time in such repaints; "refresh_ms" a refresh of the display with nothing changed (the least
// any refresh costs); "remade" the solids made by the timed command and its refresh (new parts' and
// changed ones); "first_pick_ms" the pick of the node before the timed one (the command's undo step looks
// at the tower and finds nothing changed); "view_width" and "view_height" the view's size in pixels.
#include "app/mainfrm.h"
#include "app/qt_ui.h"
#include "app/vekapp.h"
#include "app/vekview.h"
#include "benchmarks/app/program_run.h"
#include "benchmarks/child_process.h"
#include "benchmarks/output/lattice_tower.h"
#include "design/foot/foot_plank_cmd.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "geometry/containers/body.h"
#include "display/drawsolid.h"
#include "model/document/vekdoc.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/com/registry.h"
#include "platform/paths.h"
#include "platform/scripted_ui.h"
#include "tests/common/tower_builder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace benchapp;

constexpr int kRounds = 4;

// The foot's site beside the lattice: a leg square of four 125 x 10 main angles from z 0 to 3000 with
// corners at (20000 ± 1000, ±1000), a ring of horizontals at mid-height; the foot goes on the bottom
// node of the corner in quadrant 1.
void AddLegSquare(CTower& tower)
{
    const double sx[4] = { 1, -1, -1, 1 };
    const double sy[4] = { 1, 1, -1, -1 };
    const char* layers[4] = { "LZ1", "LZ2", "LZ3", "LZ4" };
    CNode* mid[4];
    for (int i = 0; i < 4; ++i) {
        const double x = 1000 * sx[i] + 20000, y = 1000 * sy[i];
        CNode* top = vektest::AddNode(tower, x, y, 0, layers[i]);
        mid[i] = vektest::AddNode(tower, x, y, 1500, layers[i]);
        CNode* bottom = vektest::AddNode(tower, x, y, 3000, layers[i]);
        CJgPart* main = vektest::AddAngle(tower, top, bottom, 125, 10, f3dPoint(0, sy[i], 0), layers[i]);
        for (CNode* n : { top, mid[i], bottom })
            n->fatherJgHandle = main->handle;
    }
    const char* ringLayers[4] = { "SHH", "SHZ", "SHQ", "SHY" };
    for (int i = 0; i < 4; ++i)
        vektest::AddAngle(tower, mid[i], mid[(i + 1) % 4], 63, 6, f3dPoint(0, 0, -1), ringLayers[i]);
}

const fs::path& TowerFile(int angles)
{
    static std::map<int, fs::path> files;
    fs::path& file = files[angles];
    if (file.empty()) {
        const fs::path path = Folder().path / ("lattice-legs-" + std::to_string(angles) + ".vek");
        if (bench::RunInChild([&] {
                LatticeTower lattice(angles);
                AddLegSquare(*lattice.tower);
                CVekDoc doc(lattice.tower.get());
                return doc.OnSaveDocument(path);
            }))
            file = path;
    }
    return file;
}

// What a round times: the design, or its undo from the menu.
enum class Timed { design, undo };

struct Figures {
    double seconds[kRounds] = {};
    double objects = 0;
    double refresh = 0;
    double repaint = 0;
    double remade = 0;
    double firstPick = 0;
    double width = 0;
    double height = 0;
};

// The leg's bottom node and the leg of quadrant 1.
bool FootSite(CTower& tower, CNode*& foot, CJgPart*& leg)
{
    for (CJgPart& jg : tower.Jg)
        if (jg.endNode && jg.endNode->pos.x == 21000 && jg.endNode->pos.y == 1000 && jg.endNode->pos.z == 3000) {
            leg = &jg;
            foot = jg.endNode;
            return true;
        }
    return false;
}

// The generation of every solid of the tower, by part.
std::map<const void*, uint64_t> Generations(CTower& tower)
{
    std::map<const void*, uint64_t> g;
    for (CJgPart& jg : tower.Jg)
        g[&jg] = jg.body ? jg.body->generation : 0;
    for (CHuoQuJgPart& bent : tower.HuoQuJg)
        g[&bent] = bent.body ? bent.body->generation : 0;
    for (CPlankPart& plate : tower.Plank)
        g[&plate] = plate.body ? plate.body->generation : 0;
    for (CLsPart& bolt : tower.Ls)
        g[&bolt] = bolt.HasSolid() ? bolt.Solid().generation : 0;
    return g;
}

// The parts of `before` whose solids are made again in `after`, and the new parts.
size_t Remade(const std::map<const void*, uint64_t>& before, const std::map<const void*, uint64_t>& after)
{
    size_t n = 0;
    for (const auto& [part, generation] : after) {
        auto found = before.find(part);
        n += found == before.end() || found->second != generation;
    }
    return n;
}

bool MeasureDesigns(const fs::path& file, Timed timed, Figures& f)
{
    ProgressWindowUI ui(nullptr);
    bool failed = false;
    NoteFailures(ui, failed);
    ProgramOnScreen program;
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(8);
    if (!OpenInProgram(program, &ui, file, deadline))
        return false;
    PaintClock& qapp = *program.qapp;
    CVekApp& app = *program.app;
    CMainFrame& frame = *app.GetMainFrame();
    CVekView* view = program.view;
    CTower* tower = CTower::GetCurTower();
    CNode* foot = nullptr;
    CJgPart* leg = nullptr;
    if (!tower || !FootSite(*tower, foot, leg))
        return false;
    f.objects = tower->Node.GetNodeNum() + tower->Jg.GetNodeNum() + tower->Ls.GetNodeNum() + tower->Plank.GetNodeNum();
    if (!frame.OnCommand(32800) || !PaintedWhole(qapp, *view, deadline) || !view->m_bSolidDisplay)
        return false;
    sys.huoQuGap = 5;
    sys.vertexGap = 5;
    sys.jgGap = 10;
    sys.minPlankEdgeAngle = 80;
    sys.footNailHoleRange = 60;
    f.width = view->width();
    f.height = view->height();
    const uint32_t footHandle = foot->handle, legHandle = leg->handle;
    for (int round = 0; round < kRounds; ++round) {
        FootPlankStepDlg() = CFootPlankDlg();
        ui.AnswerDialog("CFootPlankParaDlg", IDOK);
        ui.AnswerDialog("CFootPlankDlg", IDOK);
        if (!frame.OnCommand(32857) || !PaintedWhole(qapp, *view, deadline))
            return false;
        const Clock::time_point picked = Clock::now();
        view->OnPickFinish(footHandle, 0);
        f.firstPick = std::chrono::duration<double>(Clock::now() - picked).count();
        std::map<const void*, uint64_t> before = Generations(*tower);
        Clock::time_point start = Clock::now();
        view->OnPickFinish(legHandle, 1);
        if (!PaintedWhole(qapp, *view, deadline))
            return false;
        if (timed == Timed::design) {
            f.seconds[round] = std::chrono::duration<double>(Clock::now() - start).count();
            f.remade = double(Remade(before, Generations(*tower)));
        }
        view->OnKeyDown(27);
        if (tower->Foot.GetNodeNum() != 1 || failed)
            return false;
        if (timed == Timed::undo) {
            before = Generations(*tower);
            start = Clock::now();
            if (!frame.OnCommand(57643) || !PaintedWhole(qapp, *view, deadline))
                return false;
            f.seconds[round] = std::chrono::duration<double>(Clock::now() - start).count();
            f.remade = double(Remade(before, Generations(*tower)));
        } else {
            if (!frame.OnCommand(32987))
                return false;
            view->OnPickFinish(footHandle, 0);
            view->OnKeyDown(27);
            if (!PaintedWhole(qapp, *view, deadline))
                return false;
        }
        if (tower->Foot.GetNodeNum() != 0 || failed)
            return false;
        ui.ClearEvents();
    }
    // What a refresh and a repaint cost, after the timed commands: the first of them is the first after
    // the switch.
    f.repaint = RepaintSeconds(*view);
    {
        const Clock::time_point start = Clock::now();
        view->RefreshDisplay();
        if (!PaintedWhole(qapp, *view, deadline))
            return false;
        f.refresh = std::chrono::duration<double>(Clock::now() - start).count();
    }
    FootPlankStepDlg().m_pFoot = nullptr;
    return true;
}

void MeasureInChildren(benchmark::State& state, Timed timed)
{
    const fs::path* tower = TowerOfRun(state, TowerFile);
    if (!tower)
        return;
    const fs::path& file = *tower;
    Figures last;
    for (auto _ : state) {
        Figures f;
        if (!bench::RunInChild(f, [&](Figures& mine) { return MeasureDesigns(file, timed, mine); })) {
            state.SkipWithError(timed == Timed::design ? "the program did not design the foot in the solid view"
                                                       : "the program did not take the foot back in the solid view");
            break;
        }
        // The first round is the first after the switch; the others are steady.
        std::sort(f.seconds + 1, f.seconds + kRounds);
        state.SetIterationTime(f.seconds[1 + (kRounds - 1) / 2]);
        last = f;
    }
    const double steady = last.seconds[1 + (kRounds - 1) / 2];
    state.counters["objects"] = last.objects;
    state.counters["first_ms"] = 1e3 * last.seconds[0];
    state.counters["repaint_ms"] = 1e3 * last.repaint;
    state.counters["repaints"] = last.repaint > 0 ? steady / last.repaint : 0;
    state.counters["first_repaints"] = last.repaint > 0 ? last.seconds[0] / last.repaint : 0;
    state.counters["view_width"] = last.width;
    state.counters["view_height"] = last.height;
    state.counters["refresh_ms"] = 1e3 * last.refresh;
    state.counters["remade"] = last.remade;
    state.counters["first_pick_ms"] = 1e3 * last.firstPick;
}

void BM_DesignFootInSolidView(benchmark::State& state)
{
    MeasureInChildren(state, Timed::design);
}

void BM_UndoDesignInSolidView(benchmark::State& state)
{
    MeasureInChildren(state, Timed::undo);
}

} // namespace

BENCHMARK(BM_DesignFootInSolidView)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_UndoDesignInSolidView)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
