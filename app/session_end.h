// The end of a session that nobody answers (logout, shutdown, a closed terminal): SIGTERM and
// SIGHUP reach the program as an event of its user-interface thread instead of ending it at once.
#pragma once

#include <functional>

// Catches SIGTERM and SIGHUP from now on; each one runs `onSignal` (with the signal's number) on
// the user-interface thread at its next turn of the event loop. A QCoreApplication must exist.
// Installing again replaces the function; an empty one restores the signals' default action.
void InstallSessionEndSignals(std::function<void(int signal)> onSignal);
