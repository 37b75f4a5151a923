// Start-up to the first painted window, each start a whole process: the program (no file, a new
// model, as a user starts it) with -exitafterfirstpaint against a bare Qt main window that also ends
// after its first paint. The programs are the ones beside this benchmark; the platform is the
// caller's (an X display, or the off-screen one where there is neither DISPLAY nor
// QT_QPA_PLATFORM). The program runs under a configuration root of its own in the temporary
// folder (TMPDIR), with the display server registered there once; the root is removed when the
// benchmark ends, also when it is stopped by a signal or aborts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder()
{
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// Runs a program to its end with its output thrown away; false when it could not be started,
// was killed or did not end with 0. A program that hangs is killed after a minute.
bool Run(const std::vector<std::string>& args)
{
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        alarm(60);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Programs {
    std::string vek, bare, error;

    Programs()
    {
        const fs::path bin = ProgramFolder();
        vek = (bin / "vek").string();
        bare = (bin / "bare_window").string();
        if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::string home = (fs::temp_directory_path() / "vek-startup-XXXXXX").string();
        if (!mkdtemp(home.data())) {
            error = "no temporary configuration root";
            return;
        }
        root = home;
        setenv("VEK_HOME", home.c_str(), 1);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGABRT, SIGPIPE})
            std::signal(sig, RemoveRootAndStop);
        if (!Run({(bin / "vekregsvr").string(), (bin / "libplexa.so").string()}))
            error = "the display server could not be registered";
        // One start of each, not timed: the first start writes the configuration root, and the
        // libraries come into the page cache.
        else if (!Run({vek, "-exitafterfirstpaint"}))
            error = "the program did not start and end after its first paint";
        else if (!Run({bare}))
            error = "the bare window did not start and end after its first paint";
    }

    ~Programs() { RemoveRoot(); }

    void RemoveRoot()
    {
        std::error_code ec;
        if (!root.empty())
            fs::remove_all(root, ec);
        root.clear();
    }

    static void RemoveRootAndStop(int sig);

    fs::path root;
};

Programs& ThePrograms()
{
    static Programs programs;
    return programs;
}

void Programs::RemoveRootAndStop(int sig)
{
    ThePrograms().RemoveRoot();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

double Seconds(const std::vector<std::string>& args, bool& ok)
{
    auto start = std::chrono::steady_clock::now();
    ok = Run(args) && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every benchmark of this program reports the same counters (the CSV output wants them in each
// row): the bare window's time in milliseconds and the ratio of the timed program's to it.
void Counters(benchmark::State& state, double program, double bare)
{
    const double n = std::max<double>(1, double(state.iterations()));
    state.counters["bare_ms"] = 1e3 * bare / n;
    state.counters["ratio"] = bare > 0 ? program / bare : 0;
}

// The reference: a bare main window, started and painted once.
void BM_StartupBareWindow(benchmark::State& state)
{
    Counters(state, 0, 0);
    Programs& p = ThePrograms();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    bool ok = true;
    double bare = 0;
    for (auto _ : state) {
        const double t = Seconds({p.bare}, ok);
        bare += t;
        state.SetIterationTime(t);
    }
    if (!ok) {
        state.SkipWithError("the bare window failed");
        return;
    }
    Counters(state, bare, bare);
}

// The program to its first painted main window, args after the program's name. Each repetition
// also starts the bare window right after it, so that "ratio" compares the two under the same load.
void Startup(benchmark::State& state, const std::vector<std::string>& extra)
{
    Counters(state, 0, 0);
    Programs& p = ThePrograms();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    std::vector<std::string> args{p.vek, "-exitafterfirstpaint"};
    args.insert(args.end(), extra.begin(), extra.end());
    bool ok = true;
    double program = 0, bare = 0;
    for (auto _ : state) {
        double t = Seconds(args, ok);
        program += t;
        state.SetIterationTime(t);
        state.PauseTiming();
        bare += Seconds({p.bare}, ok);
        state.ResumeTiming();
    }
    if (!ok) {
        state.SkipWithError("a start failed");
        return;
    }
    Counters(state, program, bare);
}

// As a user starts it: the splash, then the main window with a new model.
void BM_StartupProgram(benchmark::State& state) { Startup(state, {}); }
// Without the splash.
void BM_StartupProgramNoLogo(benchmark::State& state) { Startup(state, {"-nologo"}); }

// Without the splash, the profile ("MORVANE.ini") holding a further section of as many entries as
// the argument (20,000 make some 260 KB, 300,000 some 4.5 MB): the start reads and writes the
// profile a few dozen times. The profile as it was is put back afterwards.
void BM_StartupProgramLargeProfile(benchmark::State& state)
{
    if (ThePrograms().root.empty()) {
        Startup(state, {"-nologo"}); // says why it cannot run
        return;
    }
    const fs::path profile = ThePrograms().root / "MORVANE.ini";
    std::string original;
    {
        std::ifstream in(profile, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string large = original + "\n[Extra]\n";
    for (int64_t i = 0; i < state.range(0); ++i)
        large += "Entry" + std::to_string(i) + "=C:/Program Files/Vek/Sys/Value" + std::to_string(i) + "\n";
    std::ofstream(profile, std::ios::binary | std::ios::trunc) << large;
    Startup(state, {"-nologo"});
    std::ofstream(profile, std::ios::binary | std::ios::trunc) << original;
}

} // namespace

BENCHMARK(BM_StartupBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_StartupProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);
BENCHMARK(BM_StartupProgramNoLogo)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);
BENCHMARK(BM_StartupProgramLargeProfile)
    ->Arg(20000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(5.0);
