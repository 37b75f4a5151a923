// Runs a part of a benchmark in a child process of its own: a process that has never held a tower
// before it opens one, or whose program is left to the end of the process.
#pragma once

#include <csignal>
#include <cstdio>
#include <type_traits>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// Forks a child that runs fn() and ends with 0 when it returned true; the child's id, or -1.
// The child takes the default action on the signals that stop a run (a handler of the parent that
// removes its files must not run in the child too) and is stopped after ten minutes if it hangs.
template <class Fn> pid_t StartChild(Fn&& fn)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        for (int sig : {SIGINT, SIGTERM, SIGABRT, SIGHUP, SIGPIPE})
            std::signal(sig, SIG_DFL);
        alarm(600);
        const bool ok = fn();
        std::fflush(nullptr);
        _exit(ok ? 0 : 1);
    }
    return child;
}

// Waits for the child; true when it ended with 0.
inline bool EndedWell(pid_t child)
{
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs fn() in a child process and waits for it; true when fn returned true there.
template <class Fn> bool RunInChild(Fn&& fn)
{
    return EndedWell(StartChild(fn));
}

// Runs fn(record) in a child process and hands the record it filled back through a pipe; true when
// fn returned true and the whole record arrived, which is then in out.
template <class Record, class Fn> bool RunInChild(Record& out, Fn&& fn)
{
    static_assert(std::is_trivially_copyable_v<Record>, "the record crosses the pipe as bytes");
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t child = StartChild([&] {
        close(fds[0]);
        Record mine{};
        return fn(mine) && write(fds[1], &mine, sizeof mine) == ssize_t(sizeof mine);
    });
    close(fds[1]);
    Record got{};
    const bool read = child > 0 && ::read(fds[0], &got, sizeof got) == ssize_t(sizeof got);
    close(fds[0]);
    const bool ended = EndedWell(child);
    if (ended && read)
        out = got;
    return ended && read;
}

} // namespace bench
