// A process id that no process has: for files named after a process that has ended.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vektest {

// The pid of a child process that has ended and been reaped.
inline pid_t EndedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace vektest
