// CCommandLock: the view's command lock, an auto-reset event wrapped in a single lock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// An auto-reset event: Set wakes one waiter (or the next Wait) and resets itself when a wait
// consumes it.
class CAutoResetEvent {
public:
    // Created not signalled.
    CAutoResetEvent() = default;
    void Set();
    // True when the event was signalled within the timeout; the signal is consumed.
    bool Wait(std::chrono::milliseconds timeout);
    bool IsSet() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_signalled = false;
};

// The single lock over the command event. Lock waits for the event (the acquired flag is then
// set); Unlock clears the flag; the event is signalled by the owner (EndFuncCommand) after it.
// It guards against re-entry on the user-interface thread, whose messages are pumped by modal
// dialogs and the display server's modal picks, not against other threads.
class CCommandLock {
public:
    CCommandLock() = default;
    CCommandLock(const CCommandLock&) = delete;
    CCommandLock& operator=(const CCommandLock&) = delete;

    // Waits at most the timeout for the event; true (acquired) when it was signalled.
    bool Lock(std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));
    void Unlock() { m_bAcquired = false; }
    bool IsLocked() const { return m_bAcquired; }
    // Signals the command event: the next Lock succeeds.
    void Signal() { m_event.Set(); }
    bool IsSignalled() const { return m_event.IsSet(); }

private:
    CAutoResetEvent m_event;
    bool m_bAcquired = false;
};
