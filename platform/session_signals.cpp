// SIGTERM and SIGHUP through a socket pair: the handler only writes a byte.
#include "platform/session_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = { -1, -1 };

extern "C" void OnEndSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal the program has still to take: this one may go.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

void SetHandlers(bool catching)
{
    struct sigaction action {};
    action.sa_handler = catching ? &OnEndSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    action.sa_flags = catching ? SA_RESTART : 0;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

} // namespace

int CatchSessionEndSignals()
{
    if (g_signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
            return -1;
        ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
        ::fcntl(g_signalPipe[0], F_SETFL, O_NONBLOCK);
    }
    SetHandlers(true);
    return g_signalPipe[0];
}

void ReleaseSessionEndSignals() { SetHandlers(false); }

int TakeSessionEndSignal()
{
    unsigned char byte = 0;
    if (g_signalPipe[0] < 0 || ::read(g_signalPipe[0], &byte, 1) != 1)
        return 0;
    return byte;
}

bool SessionEndSignalPending()
{
    unsigned char byte = 0;
    return g_signalPipe[0] >= 0 && ::recv(g_signalPipe[0], &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
}
