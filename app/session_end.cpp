// SIGTERM and SIGHUP from the platform's pipe into the event loop: everything but writing the
// byte runs on the user-interface thread.
#include "app/session_end.h"

#include "platform/session_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

// Keeps one process-wide handler and one notifier on the signal pipe; when the pipe becomes
// readable, the event loop takes out the pending signals and passes each number to the handler.
struct SessionEndState {
    std::function<void(int)> onSignal;
    QSocketNotifier* notifier = nullptr;
};

SessionEndState& State()
{
    static SessionEndState state;
    return state;
}

} // namespace

void InstallSessionEndSignals(std::function<void(int signal)> onSignal)
{
    SessionEndState& state = State();
    if (!onSignal) {
        ReleaseSessionEndSignals();
        state.onSignal = nullptr;
        return;
    }
    state.onSignal = std::move(onSignal);
    const int pipe = CatchSessionEndSignals();
    if (pipe < 0)
        return;
    if (!state.notifier) {
        state.notifier = new QSocketNotifier(pipe, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(state.notifier, &QSocketNotifier::activated, [] {
            // One activation can stand for several pending signals; a result of 0 ends the loop.
            while (const int signal = TakeSessionEndSignal()) {
                if (State().onSignal)
                    State().onSignal(signal);
            }
        });
        // The application object owns the notifier; clearing the pointer on destruction lets a
        // later install create a new one.
        QObject::connect(state.notifier, &QObject::destroyed, [] { State().notifier = nullptr; });
    }
}
