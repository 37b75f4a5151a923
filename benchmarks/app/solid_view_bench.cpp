// The switch of the main view to the solid display, as a user feels it: the program started in a
// process of its own, the lattice tower of 5,000 or 20,000 angles opened from its file and shown in
// lines, then 实体图 (the solid view command) clicked; the time runs from the command to the painted
// frame that shows the whole tower in solids (wall time). Each repetition is a fresh process, as
// the first switch after opening a file is the one the user waits for.
//
// Counters: "objects" of the tower; "wire_bytes_per_object" the memory the opened tower holds at
// its first painted frame in lines (resident memory after the open less before it), per object;
// "solid_bytes_per_object" what the switch adds, per object; "longest_wait_ms" the longest time
// during the switch in which the window painted nothing (no frame, no progress).
#include "app/mainfrm.h"
#include "app/vekapp.h"
#include "app/vekview.h"
#include "benchmarks/child_process.h"
#include "benchmarks/output/lattice_tower.h"
#include "display/drawsolid.h"
#include "model/document/vekdoc.h"
#include "model/tower/tower.h"
#include "platform/com/registry.h"
#include "platform/paths.h"

#include <QApplication>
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

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The folder of the run (configuration root and tower files) under TMPDIR, removed at the end and
// when the benchmark is stopped by a signal.
struct RunFolder {
    fs::path path;
    RunFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "vek-solid-view-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~RunFolder() { Remove(); }
    void Remove()
    {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};

RunFolder& Folder()
{
    static RunFolder folder;
    static const bool handlers = [] {
        for (int sig : {SIGINT, SIGTERM, SIGABRT, SIGHUP, SIGPIPE})
            std::signal(sig, [](int s) {
                Folder().Remove();
                std::signal(s, SIG_DFL);
                std::raise(s);
            });
        return true;
    }();
    (void)handlers;
    return folder;
}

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

size_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The Qt application of the measuring process: notes when each paint of any window has ended.
class PaintClock : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool paint = event->type() == QEvent::Paint;
        const bool done = QApplication::notify(receiver, event);
        if (paint)
            paints.push_back(Clock::now());
        return done;
    }
    std::vector<Clock::time_point> paints;
};

struct Figures {
    double seconds = 0;
    double objects = 0;
    double wireBytes = 0;
    double solidBytes = 0;
    double longestWait = 0;
};

// The view still has solids to make or draw.
bool DrawingPending(const CVekView& view)
{
    return view.m_bSolidDisplay && view.m_bRebuildPending;
}

// Processes events until the view has painted a frame with nothing left to draw.
bool PaintedWhole(PaintClock& app, CVekView& view, Clock::time_point deadline)
{
    for (;;) {
        const size_t before = app.paints.size();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (app.paints.size() > before && !DrawingPending(view))
            return true;
        if (Clock::now() > deadline)
            return false;
        if (app.paints.size() == before)
            view.update();
    }
}

// One start of the program in this process: the file opened and painted in lines, the switch to
// solids timed.
bool MeasureSwitch(const fs::path& file, Figures& f)
{
    setenv("VEK_HOME", (Folder().path / "home").c_str(), 1);
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "vek";
    char* argv[] = {name, nullptr};
    PaintClock qapp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const fs::path bin = GetProgramFolder();
    if (RegisterComponentClass({CLSID_DrawSolid, kDrawSolidProgId, bin / "libplexa.so"}) != S_OK)
        return false;
    CVekApp app;
    app.SetDocumentFactory([] { return std::make_unique<CVekDoc>(); });
    if (!app.InitInstance({(bin / "vek").string(), "-nologo"}) || !app.GetMainFrame())
        return false;
    CMainFrame& frame = *app.GetMainFrame();
    frame.setGeometry(0, 0, 1920, 1080);
    CVekView* view = frame.GetVekView();
    if (!view)
        return false;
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
    Clock::time_point last = start;
    for (Clock::time_point t : qapp.paints) {
        f.longestWait = std::max(f.longestWait, std::chrono::duration<double>(t - last).count());
        last = t;
    }
    f.wireBytes = (double(lines) - double(empty)) / f.objects;
    f.solidBytes = (double(ResidentBytes()) - double(lines)) / f.objects;
    return true;
}

void BM_SwitchToSolidView(benchmark::State& state)
{
    if (Folder().path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path& file = TowerFile(int(state.range(0)));
    if (file.empty()) {
        state.SkipWithError("the tower file could not be written");
        return;
    }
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

} // namespace

BENCHMARK(BM_SwitchToSolidView)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
