// The switch of the main view to the solid display, as a user feels it: the program started in a
// process of its own, the lattice tower of 5,000, 10,000 or 20,000 angles opened from its file and shown in
// lines, then 实体图 (the solid view command) clicked; the time runs from the command to the painted
// frame that shows the whole tower in solids (wall time). Each repetition is a fresh process, as
// the first switch after opening a file is the one the user waits for.
//
// Counters: "objects" of the tower; "wire_bytes_per_object" the memory the opened tower holds at
// its first painted frame in lines (resident memory after the open less before it), per object;
// "solid_bytes_per_object" what the switch adds, per object; "longest_wait_ms" the longest time
// during the switch in which the window painted nothing (no frame, no progress).
//
// BM_KeysInView: the keys that change nothing, as a user presses them in the same program and frame: Del
// after a click on an empty spot of the solid view (nothing selected), timed from the key to the painted
// frame, and the benchmark's time; "esc_ms" Esc in the solid view, "line_del_ms" and "line_esc_ms" the
// same keys in the line view; "repaint_ms" and "line_repaint_ms" a plain repaint of each view, and
// "del_repaints", "esc_repaints", "line_del_repaints" and "line_esc_repaints" the keys' times in such
// repaints. "esc_frames", "del_frames", "line_esc_frames" and "line_del_frames" count the frames the
// key itself had drawn (its own events handled, before any paint the benchmark asks for), and
// "esc_own_ms" and "del_own_ms" the time of the key and its own events in the solid view: a key that
// changes nothing draws no frame and takes next to no time of its own. Each repetition is a fresh
// process; every key is pressed three times and the middle time counts.
#include "app/mainfrm.h"
#include "app/vekapp.h"
#include "app/vekview.h"
#include "benchmarks/app/program_run.h"
#include "benchmarks/child_process.h"
#include "benchmarks/output/lattice_tower.h"
#include "display/drawsolid.h"
#include "model/document/vekdoc.h"
#include "model/tower/tower.h"
#include "platform/com/registry.h"
#include "platform/paths.h"

#include <QApplication>
#include <QEventLoop>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace benchapp;

// The model file of the lattice tower of the given number of angles, written once per size by a
// child process (the measuring processes never hold a tower of their own before they open it).
const fs::path& TowerFile(int angles)
{
    static std::map<int, fs::path> files;
    fs::path& file = files[angles];
    if (file.empty()) {
        const fs::path path = Folder().path / ("lattice-" + std::to_string(angles) + ".vek");
        if (bench::RunInChild([&] {
                LatticeTower lattice(angles);
                CVekDoc doc(lattice.tower.get());
                return doc.OnSaveDocument(path);
            }))
            file = path;
    }
    return file;
}

struct Figures {
    double seconds = 0;
    double objects = 0;
    double wireBytes = 0;
    double solidBytes = 0;
    double longestWait = 0;
};

// One start of the program in this process: the file opened and painted in lines, the switch to
// solids timed.
bool MeasureSwitch(const fs::path& file, Figures& f)
{
    ProgramOnScreen program;
    if (!program.Start())
        return false;
    PaintClock& qapp = *program.qapp;
    CVekApp& app = *program.app;
    CMainFrame& frame = *app.GetMainFrame();
    CVekView* view = program.view;
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(5);
    if (!PaintedWhole(qapp, *view, deadline))
        return false;
    const size_t empty = ResidentBytes();
    if (!app.OpenDocumentFile(file.string().c_str()) || !PaintedWhole(qapp, *view, deadline))
        return false;
    const size_t lines = ResidentBytes();
    CTower* tower = CTower::GetCurTower();
    if (!tower || view->m_bSolidDisplay)
        return false;
    f.objects = tower->Node.GetNodeNum() + tower->Jg.GetNodeNum() + tower->Ls.GetNodeNum() + tower->Plank.GetNodeNum();
    qapp.paints.clear();
    const Clock::time_point start = Clock::now();
    if (!frame.OnCommand(32800) || !PaintedWhole(qapp, *view, deadline) || !view->m_bSolidDisplay)
        return false;
    const Clock::time_point end = Clock::now();
    f.seconds = std::chrono::duration<double>(end - start).count();
    f.longestWait = LongestWait(qapp.paints, start);
    f.wireBytes = (double(lines) - double(empty)) / f.objects;
    f.solidBytes = (double(ResidentBytes()) - double(lines)) / f.objects;
    return true;
}

void BM_SwitchToSolidView(benchmark::State& state)
{
    const fs::path* tower = TowerOfRun(state, TowerFile);
    if (!tower)
        return;
    const fs::path& file = *tower;
    Figures sum;
    for (auto _ : state) {
        Figures f;
        if (!bench::RunInChild(f, [&](Figures& mine) { return MeasureSwitch(file, mine); })) {
            state.SkipWithError("the program did not open the tower and switch to the solid view");
            break;
        }
        state.SetIterationTime(f.seconds);
        sum.objects = f.objects;
        sum.wireBytes += f.wireBytes;
        sum.solidBytes += f.solidBytes;
        sum.longestWait = std::max(sum.longestWait, f.longestWait);
    }
    const double n = std::max<double>(1, double(state.iterations()));
    state.counters["objects"] = sum.objects;
    state.counters["wire_bytes_per_object"] = sum.wireBytes / n;
    state.counters["solid_bytes_per_object"] = sum.solidBytes / n;
    state.counters["longest_wait_ms"] = 1e3 * sum.longestWait;
}

// What pressing a key costs: from the key to the painted frame with nothing left to draw (a key that asks
// for no paint waits for one repaint); the key's own work (the key and the events it posted, before any
// paint the benchmark asks for); the frames the key itself had drawn.
struct KeyCost {
    double seconds = 0;
    double own = 0;
    double frames = 0;
};

struct KeyFigures {
    KeyCost del;
    KeyCost esc;
    KeyCost lineDel;
    KeyCost lineEsc;
    double repaint = 0;
    double lineRepaint = 0;
};

// The middle of three presses of a key, each after a click on an empty spot.
bool PressKey(PaintClock& qapp, CVekView& view, int key, Clock::time_point deadline, KeyCost& cost)
{
    KeyCost c[3];
    for (KeyCost& each : c) {
        // A click on an empty corner of the view: nothing is selected.
        view.OnLButtonDown(3, 3, false);
        view.OnLButtonUp(3, 3);
        if (!PaintedWhole(qapp, view, deadline))
            return false;
        const uint64_t frames = view.FramesPresented();
        const size_t paints = qapp.paints.size();
        const Clock::time_point start = Clock::now();
        view.OnKeyDown(key);
        QApplication::processEvents(QEventLoop::AllEvents);
        each.own = std::chrono::duration<double>(Clock::now() - start).count();
        each.frames = double(view.FramesPresented() - frames);
        // A key whose own events painted the whole picture is done; any other waits for the paint.
        const bool painted = qapp.paints.size() > paints && !DrawingPending(view);
        if (!painted && !PaintedWhole(qapp, view, deadline))
            return false;
        each.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::sort(c, c + 3, [](const KeyCost& a, const KeyCost& b) { return a.seconds < b.seconds; });
    cost = c[1];
    cost.frames = std::max({ c[0].frames, c[1].frames, c[2].frames });
    return true;
}

bool MeasureKeys(const fs::path& file, KeyFigures& f)
{
    ProgramOnScreen program;
    if (!program.Start())
        return false;
    PaintClock& qapp = *program.qapp;
    CVekView& view = *program.view;
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(8);
    constexpr int kDel = 46, kEsc = 27;
    if (!PaintedWhole(qapp, view, deadline) || !program.app->OpenDocumentFile(file.string().c_str())
        || !PaintedWhole(qapp, view, deadline))
        return false;
    f.lineRepaint = RepaintSeconds(view);
    if (!PressKey(qapp, view, kDel, deadline, f.lineDel) || !PressKey(qapp, view, kEsc, deadline, f.lineEsc))
        return false;
    if (!program.app->GetMainFrame()->OnCommand(32800) || !PaintedWhole(qapp, view, deadline) || !view.m_bSolidDisplay)
        return false;
    f.repaint = RepaintSeconds(view);
    return PressKey(qapp, view, kDel, deadline, f.del) && PressKey(qapp, view, kEsc, deadline, f.esc);
}

void BM_KeysInView(benchmark::State& state)
{
    const fs::path* tower = TowerOfRun(state, TowerFile);
    if (!tower)
        return;
    const fs::path& file = *tower;
    KeyFigures last;
    for (auto _ : state) {
        KeyFigures f;
        if (!bench::RunInChild(f, [&](KeyFigures& mine) { return MeasureKeys(file, mine); })) {
            state.SkipWithError("the program did not open the tower and take the keys");
            break;
        }
        state.SetIterationTime(f.del.seconds);
        last = f;
    }
    auto inRepaints = [](double t, double repaint) { return repaint > 0 ? t / repaint : 0; };
    state.counters["esc_ms"] = 1e3 * last.esc.seconds;
    state.counters["line_del_ms"] = 1e3 * last.lineDel.seconds;
    state.counters["line_esc_ms"] = 1e3 * last.lineEsc.seconds;
    state.counters["repaint_ms"] = 1e3 * last.repaint;
    state.counters["line_repaint_ms"] = 1e3 * last.lineRepaint;
    state.counters["del_repaints"] = inRepaints(last.del.seconds, last.repaint);
    state.counters["esc_repaints"] = inRepaints(last.esc.seconds, last.repaint);
    state.counters["line_del_repaints"] = inRepaints(last.lineDel.seconds, last.lineRepaint);
    state.counters["line_esc_repaints"] = inRepaints(last.lineEsc.seconds, last.lineRepaint);
    state.counters["esc_own_ms"] = 1e3 * last.esc.own;
    state.counters["del_own_ms"] = 1e3 * last.del.own;
    state.counters["esc_frames"] = last.esc.frames;
    state.counters["del_frames"] = last.del.frames;
    state.counters["line_esc_frames"] = last.lineEsc.frames;
    state.counters["line_del_frames"] = last.lineDel.frames;
}

} // namespace

BENCHMARK(BM_KeysInView)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_SwitchToSolidView)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
