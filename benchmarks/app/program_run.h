// The program as the app benchmarks run it: a folder of the run under TMPDIR, the Qt application that
// notes every paint, and the wait for the view's whole picture.
#pragma once

#include "app/vekview.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <QEvent>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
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
