// SIGTERM and SIGHUP through a socket pair into the event loop: the handler only writes a byte,
// everything else runs on the user-interface thread.
#include "app/session_end.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

struct SessionEndState {
    std::function<void(int)> onSignal;
    QSocketNotifier* notifier = nullptr;
};

SessionEndState& State()
{
    static SessionEndState state;
    return state;
}

extern "C" void OnEndSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal the loop has still to take: this one may go.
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

void InstallSessionEndSignals(std::function<void(int signal)> onSignal)
{
    SessionEndState& state = State();
    if (!onSignal) {
        SetHandlers(false);
        state.onSignal = nullptr;
        return;
    }
    state.onSignal = std::move(onSignal);
    if (g_signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
            return;
        ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
        ::fcntl(g_signalPipe[0], F_SETFL, O_NONBLOCK);
    }
    if (!state.notifier) {
        state.notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(state.notifier, &QSocketNotifier::activated, [] {
            unsigned char byte = 0;
            while (::read(g_signalPipe[0], &byte, 1) == 1) {
                if (State().onSignal)
                    State().onSignal(byte);
            }
        });
        QObject::connect(state.notifier, &QObject::destroyed, [] { State().notifier = nullptr; });
    }
    SetHandlers(true);
}
