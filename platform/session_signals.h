// The end of a session that nobody answers (logout, shutdown, a closed terminal): SIGTERM and
// SIGHUP caught into a pipe, so that the program takes them where it waits for its input instead
// of ending at once. The user-interface loop or the command line watches the pipe's read end.
#pragma once

// Catches SIGTERM and SIGHUP from now on: each writes its number into the pipe. Returns the
// pipe's read end (non-blocking), or -1 when no pipe could be made (the signals then keep their
// default action).
int CatchSessionEndSignals();
// Gives SIGTERM and SIGHUP their default action back.
void ReleaseSessionEndSignals();
// The next signal caught and not yet taken; 0 when there is none.
int TakeSessionEndSignal();
// Whether a signal was caught and not yet taken; it stays there to be taken. Work that cannot
// turn the event loop asks this to leave early.
bool SessionEndSignalPending();
