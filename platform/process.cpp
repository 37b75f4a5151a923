// Program start through posix_spawn, with optional waiting and output capture; the text viewer.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

// Starts other programs with posix_spawn, then either waits for them, collecting their output if
// asked, or leaves a detached thread to collect the exit status. StartProgram does the work and
// RunProgram is its waiting form. The viewer and browser functions share OpenWithDesktopProgram,
// which looks the program up with FindProgram before starting it, so that a missing program gets
// its own message.
extern char** environ;

namespace {

// Blocks until the child ends and folds its status into one number: exit code 3 gives 3, death by
// signal 9 gives 128 + 9 = 137, and a failed wait gives -1.
int WaitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

bool IsExecutable(const std::filesystem::path& p)
{
    std::error_code ec;
    // The file type is tested too, because access also grants X_OK for folders that may be
    // searched.
    return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::filesystem::path> FindProgram(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    // A name with a slash is a path already and is not searched for in PATH.
    if (name.find('/') != std::string_view::npos) {
        std::filesystem::path p(name);
        return IsExecutable(p) ? std::optional(p) : std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string_view dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    while (true) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        // An empty item in PATH, as in "/bin::/usr/bin", stands for the current directory.
        std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : std::string(dir)) / name;
        if (IsExecutable(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            break;
        dirs.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

StartResult StartProgram(const std::vector<std::string>& args, const StartOptions& options)
{
    StartResult result;
    if (args.empty() || args[0].empty()) {
        result.error = "没有给出要启动的程序";
        return result;
    }
    std::vector<char*> argv;
    // The spawn interface wants char* without const. The pointers refer to the strings in args,
    // which outlive the call.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with no blocked signals and every signal at its default.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    int pipeFds[2] = {-1, -1};
    // Output is captured only when waiting, since otherwise the pipe would have no reader here.
    bool capture = options.wait && options.captureOutput;
    if (capture) {
        // Close-on-exec keeps both original ends out of the child's program; the copies made by
        // dup2 lack the flag and stay open as its output and error streams.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            result.error = std::string("无法建立输出管道: ") + std::strerror(errno);
            posix_spawn_file_actions_destroy(&actions);
            posix_spawnattr_destroy(&attr);
            return result;
        }
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    }
    if (options.inputFromNull)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Takes effect in the child before the program is executed, so a relative program path with a
    // slash is resolved from this folder. The caller's own directory does not change.
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());

    pid_t pid = -1;
    bool searchPath = args[0].find('/') == std::string::npos;
    int rc = searchPath ? posix_spawnp(&pid, args[0].c_str(), &actions, &attr, argv.data(), environ)
                        : posix_spawn(&pid, args[0].c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The parent's copy of the write end must go, or the read loop below would never see the end
    // of the output.
    if (capture)
        ::close(pipeFds[1]);
    // The spawn functions return the error number themselves, hence strerror of rc and not of
    // errno.
    if (rc != 0) {
        if (capture)
            ::close(pipeFds[0]);
        result.error = "无法启动程序" + args[0] + ": " + std::strerror(rc);
        return result;
    }
    result.started = true;
    result.pid = pid;
    // The pipe is drained before waiting: a child that fills it would block in write and never
    // exit. The loop ends once all holders of the write end have closed it, including processes
    // the child started.
    if (capture) {
        char chunk[4096];
        for (;;) {
            ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            result.output.append(chunk, static_cast<size_t>(n));
        }
        ::close(pipeFds[0]);
    }
    // Without waiting, the thread still reaps the child, which would otherwise remain a zombie
    // after it ends. It takes pid by value because it outlives this call.
    if (options.wait)
        result.exitCode = WaitFor(pid);
    else
        std::thread([pid] { WaitFor(pid); }).detach();
    return result;
}

StartResult RunProgram(const std::vector<std::string>& args, bool captureOutput,
                       const std::filesystem::path& workingDirectory)
{
    StartOptions options;
    options.wait = true;
    options.captureOutput = captureOutput;
    options.workingDirectory = workingDirectory;
    return StartProgram(args, options);
}

namespace {

// Opens path with the program named by the environment variable, else xdg-open; false with the
// reason (notFound when there is no such program) otherwise.
bool OpenWithDesktopProgram(const char* variable, const std::filesystem::path& path, const char* notFound,
                            std::string* error)
{
    std::string program = "xdg-open";
    // The value is taken whole as a program name, not split into arguments. A variable set to
    // nothing also replaces xdg-open and ends in the notFound message.
    if (const char* chosen = std::getenv(variable))
        program = chosen;
    if (program.empty() || !FindProgram(program)) {
        if (error)
            *error = notFound;
        return false;
    }
    StartResult started = StartProgram({program, path.string()});
    if (!started) {
        if (error)
            *error = started.error;
        return false;
    }
    return true;
}

} // namespace

bool OpenInTextViewer(const std::filesystem::path& path, std::string* error)
{
    return OpenWithDesktopProgram("VEK_TEXT_VIEWER", path, "没有找到文本查看程序", error); // the caller names the report
}

bool OpenInBrowser(const std::filesystem::path& path, std::string* error)
{
    return OpenWithDesktopProgram("VEK_BROWSER", path, "没有找到网页浏览程序", error);
}
