// The program as the app benchmarks run it: a folder of the run under TMPDIR, a screen of a user's size,
// the Qt application that notes every paint, the wait for the view's whole picture and the time of a
// plain repaint.
#pragma once

#include "app/mainfrm.h"
#include "app/qt_ui.h"
#include "app/vekapp.h"
#include "app/vekview.h"
#include "display/drawsolid.h"
#include "model/document/vekdoc.h"
#include "platform/com/registry.h"
#include "platform/paths.h"
#include "platform/scripted_ui.h"
#include "platform/ui.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace benchapp {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The folder of the run (configuration root and tower files) under TMPDIR, removed at the end and
// when the benchmark is stopped by a signal.
struct RunFolder {
    fs::path path;
    RunFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "vek-app-bench-XXXXXX").string();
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

inline RunFolder& Folder()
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

inline size_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Without a display, Qt's offscreen platform on a screen of a user's size (1920 x 1080): the frame opens
// maximised on it, and its view is the size a user's is (the platform's own screen is a small one, whose
// view repaints several times faster). With a display, its own screen. Before the application is made.
inline void UseUsersScreen()
{
    if (std::getenv("DISPLAY"))
        return;
    const fs::path config = Folder().path / "screen.json";
    if (!fs::exists(config))
        std::ofstream(config) << R"({ "screens": [ { "name": "user", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                                 R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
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

// The program started in this process in a frame of a user's size: with its own windows, or with the
// user interface given.
struct ProgramOnScreen {
    int argc = 1;
    char name[4] = "vek";
    char* argv[2] = { name, nullptr };
    std::unique_ptr<PaintClock> qapp;
    std::unique_ptr<CVekApp> app;
    CVekView* view = nullptr;

    // Makes the application and starts the program: false when it did not start.
    bool Start(IUserInterface* ui = nullptr)
    {
        setenv("VEK_HOME", (Folder().path / "home").c_str(), 1);
        UseUsersScreen();
        qapp = std::make_unique<PaintClock>(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        const fs::path bin = GetProgramFolder();
        if (RegisterComponentClass({ CLSID_DrawSolid, kDrawSolidProgId, bin / "libplexa.so" }) != S_OK)
            return false;
        app = std::make_unique<CVekApp>();
        if (ui)
            app->SetUserInterface(ui);
        app->SetDocumentFactory([] { return std::make_unique<CVekDoc>(); });
        if (!app->InitInstance({ (bin / "vek").string(), "-nologo" }) || !app->GetMainFrame())
            return false;
        app->GetMainFrame()->setGeometry(0, 0, 1920, 1080);
        view = app->GetMainFrame()->GetVekView();
        return view != nullptr;
    }
    ~ProgramOnScreen()
    {
        app.reset();
        qapp.reset();
    }
};

// The script of the dialogs and questions with the program's own progress window, which turns the events
// as it opens and lets the windows paint as it moves.
class ProgressWindowUI : public CScriptedUI {
public:
    explicit ProgressWindowUI(QWidget* parent = nullptr) : CScriptedUI(true), m_windows(parent) {}
    void BeginProgress(const CString& title) override
    {
        CScriptedUI::BeginProgress(title);
        m_windows.BeginProgress(title);
    }
    void SetProgress(int percent) override
    {
        CScriptedUI::SetProgress(percent);
        m_windows.SetProgress(percent);
    }
    void EndProgress() override
    {
        CScriptedUI::EndProgress();
        m_windows.EndProgress();
    }
    void PaintWaiting() override
    {
        CScriptedUI::PaintWaiting();
        m_windows.PaintWaiting();
    }

private:
    CQtUI m_windows;
};

// The script's failures (a question it had no answer for) said on the error stream and noted.
inline void NoteFailures(CScriptedUI& ui, bool& failed)
{
    ui.SetFailureHandler([&failed](const std::string& m) {
        std::fprintf(stderr, "%s\n", m.c_str());
        failed = true;
    });
}

// The view still has solids to make or draw.
inline bool DrawingPending(const CVekView& view)
{
    return view.m_bSolidDisplay && view.m_bRebuildPending;
}

// Processes events until the view has painted a frame with nothing left to draw.
inline bool PaintedWhole(PaintClock& app, CVekView& view, Clock::time_point deadline)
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

// The program started with the user interface given, its first frame painted, then the model file
// opened and painted whole: false when any of it failed or the deadline passed.
inline bool OpenInProgram(ProgramOnScreen& program, IUserInterface* ui, const fs::path& file, Clock::time_point deadline)
{
    return program.Start(ui) && PaintedWhole(*program.qapp, *program.view, deadline)
        && program.app->OpenDocumentFile(file.string().c_str()) && PaintedWhole(*program.qapp, *program.view, deadline);
}

// The median time of a plain repaint of the view with nothing to make (the frame drawn again and shown).
inline double RepaintSeconds(CVekView& view, int times = 5)
{
    std::vector<double> t;
    for (int i = 0; i < times; ++i) {
        const Clock::time_point start = Clock::now();
        view.repaint();
        t.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The longest time between two paints from `start` on.
inline double LongestWait(const std::vector<Clock::time_point>& paints, Clock::time_point start)
{
    double longest = 0;
    Clock::time_point last = start;
    for (Clock::time_point t : paints) {
        longest = std::max(longest, std::chrono::duration<double>(t - last).count());
        last = t;
    }
    return longest;
}

// The tower a run opens, made by `make` in the run folder for the benchmark's size; null, with the
// run skipped and the reason given, when there is no folder or the file could not be written.
inline const fs::path* TowerOfRun(benchmark::State& state, const std::function<const fs::path&(int)>& make)
{
    if (Folder().path.empty()) {
        state.SkipWithError("no temporary folder");
        return nullptr;
    }
    const fs::path& file = make(int(state.range(0)));
    if (file.empty()) {
        state.SkipWithError("the tower file could not be written");
        return nullptr;
    }
    return &file;
}

} // namespace benchapp
