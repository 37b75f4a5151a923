// The check menu (校核) and the deletion of a whole tower as a user runs them: the program started in a
// process of its own in a frame of a user's size (1920 x 1080), the lattice tower of 5,000, 10,000 or
// 20,000 angles (four bolts an angle, a plate on every fifth) opened from its file in the line view,
// then the command given from the menu with its questions answered as offered. The progress windows are
// the program's own, which turn the events and let the windows paint as they open and move. The time
// runs from the command to the painted frame after it (wall time), one command a process.
//
// BM_CheckCommand: every entry of the check menu, each on a tower of its own size; 构件号检查 twice, on
// the tower as built (no part numbered) and on the tower numbered (构件编号) before it was saved.
// BM_DeleteAllInLineView: 全选, then Del: the whole tower with its dependants, as one undo step.
// BM_UndoDeleteAllInLineView: the same deletion (outside the timing), then 撤消.
//
// Counters: "objects" of the tower; "repaint_ms" a plain repaint of the view, and "repaints" the time in
// such repaints; "findings" what the check reported (its report's lines, where it writes one).
#include "app/mainfrm.h"
#include "app/vekapp.h"
#include "app/vekview.h"
#include "benchmarks/app/program_run.h"
#include "benchmarks/child_process.h"
#include "benchmarks/output/lattice_tower.h"
#include "model/document/vekdoc.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "output/numbering/part_no.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

using namespace benchapp;

// The check menu's entries, in menu order; the part-number check also on the numbered tower.
struct CheckEntry {
    uint32_t id;
    bool numbered;
    const char* name;
};
constexpr CheckEntry kChecks[] = {
    { 32844, false, "JgLsLegality" },
    { 32981, false, "PlankLsEdge" },
    { 32883, false, "LsCount" },
    { 32926, false, "JgLengthLimit" },
    { 32917, false, "JgSizeList" },
    { 32849, false, "ShowAllHoles" },
    { 32850, false, "HideAllHoles" },
    { 32787, false, "PartNoUnnumbered" },
    { 32787, true, "PartNoNumbered" },
    { 32977, false, "MergeOverlapNodes" },
    { 32859, false, "LayerCheck" },
    { 32976, false, "SolidCollide" },
};

// The tower file of the size, numbered or as built, made once in a child process.
const fs::path& TowerFile(int angles, bool numbered)
{
    static std::map<std::pair<int, bool>, fs::path> files;
    fs::path& file = files[{ angles, numbered }];
    if (file.empty()) {
        const fs::path path = Folder().path
            / ("lattice-" + std::string(numbered ? "numbered-" : "") + std::to_string(angles) + ".vek");
        if (bench::RunInChild([&] {
                LatticeTower lattice(angles);
                if (numbered) {
                    QuietUI ui;
                    CScopedUI scope(ui);
                    PartNoRule rules[4];
                    for (int i = 0; i < 4; ++i)
                        rules[i] = { 1, i, i };
                    if (CodePartNo(*lattice.tower, rules, false, angles / 100 + 1).overflowSeg)
                        return false;
                }
                CVekDoc doc(lattice.tower.get());
                return doc.OnSaveDocument(path);
            }))
            file = path;
    }
    return file;
}

// The program's progress windows; every question answered with what it offers, every dialog with OK;
// the report is not opened (the check's own work is timed).
class CheckUI : public ProgressWindowUI {
public:
    std::optional<CString> InputText(const CString&, const CString& initial) override { return initial; }
    int RunDialog(CDialogRecord&) override { return IDOK; }
    void ShowTextReport(const std::filesystem::path& path) override
    {
        ProgressWindowUI::ShowTextReport(path);
        report = path;
    }
    std::filesystem::path report;
};

struct Figures {
    double seconds = 0;
    double objects = 0;
    double repaint = 0;
    double findings = 0;
};

int ReportLines(const std::filesystem::path& path)
{
    int lines = 0;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;)
            lines += c == '\n';
        std::fclose(f);
    }
    return lines;
}

enum class Timed { check, deleteAll, undoDelete };

// Starts the program, opens the tower and runs what is timed.
bool Measure(const fs::path& file, Timed timed, uint32_t command, Figures& f)
{
    CheckUI ui;
    bool failed = false;
    NoteFailures(ui, failed);
    ProgramOnScreen program;
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(9);
    if (!OpenInProgram(program, &ui, file, deadline))
        return false;
    PaintClock& qapp = *program.qapp;
    CMainFrame& frame = *program.app->GetMainFrame();
    CVekView* view = program.view;
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return false;
    f.objects = tower->Node.GetNodeNum() + tower->Jg.GetNodeNum() + tower->Ls.GetNodeNum() + tower->Plank.GetNodeNum();
    f.repaint = RepaintSeconds(*view);
    Clock::time_point start;
    if (timed == Timed::check) {
        start = Clock::now();
        if (!frame.OnCommand(command) || !PaintedWhole(qapp, *view, deadline))
            return false;
        if (!ui.report.empty())
            f.findings = ReportLines(ui.report);
    } else {
        if (!frame.OnCommand(57642) || !PaintedWhole(qapp, *view, deadline)) // 全选
            return false;
        start = Clock::now();
        view->OnKeyDown(46); // Del
        if (!PaintedWhole(qapp, *view, deadline) || tower->Jg.GetNodeNum() != 0)
            return false;
        if (timed == Timed::undoDelete) {
            start = Clock::now();
            if (!frame.OnCommand(57643) || !PaintedWhole(qapp, *view, deadline) || tower->Jg.GetNodeNum() == 0)
                return false;
        }
    }
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return !failed;
}

void Report(benchmark::State& state, const Figures& f)
{
    state.counters["objects"] = f.objects;
    state.counters["repaint_ms"] = 1e3 * f.repaint;
    state.counters["repaints"] = f.repaint > 0 ? f.seconds / f.repaint : 0;
    state.counters["findings"] = f.findings;
}

// Runs the timed part in a process of its own for each repetition.
void MeasureInChildren(benchmark::State& state, const fs::path& file, Timed timed, uint32_t command)
{
    if (file.empty()) {
        state.SkipWithError("the tower file could not be written");
        return;
    }
    Figures last;
    for (auto _ : state) {
        Figures f;
        if (!bench::RunInChild(f, [&](Figures& mine) { return Measure(file, timed, command, mine); })) {
            state.SkipWithError("the program did not run the command");
            break;
        }
        state.SetIterationTime(f.seconds);
        last = f;
    }
    Report(state, last);
}

void BM_CheckCommand(benchmark::State& state)
{
    const CheckEntry& check = kChecks[state.range(0)];
    state.SetLabel(check.name);
    if (Folder().path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    MeasureInChildren(state, TowerFile(int(state.range(1)), check.numbered), Timed::check, check.id);
}

void BM_DeleteAllInLineView(benchmark::State& state)
{
    if (!Folder().path.empty())
        MeasureInChildren(state, TowerFile(int(state.range(0)), false), Timed::deleteAll, 0);
}

void BM_UndoDeleteAllInLineView(benchmark::State& state)
{
    if (!Folder().path.empty())
        MeasureInChildren(state, TowerFile(int(state.range(0)), false), Timed::undoDelete, 0);
}

void CheckArgs(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < int(std::size(kChecks)); ++i)
        for (int angles : { 5000, 10000, 20000 })
            b->Args({ i, angles });
}

} // namespace

BENCHMARK(BM_CheckCommand)->Apply(CheckArgs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_DeleteAllInLineView)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_UndoDeleteAllInLineView)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
