// CReloginLoop: the logins again after a client lost its server: fresh clients try the login in
// turn on a thread of the loop's own, with a pause between two tries, until one is in or the loop
// is stopped.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CCollabClient;

class CReloginLoop {
public:
    // A fresh client, its notices bound (called on the loop's thread).
    using MakeClient = std::function<std::unique_ptr<CCollabClient>()>;
    // One login attempt of that client; true when it is in.
    using Attempt = std::function<bool(CCollabClient&, int attemptNo)>;
    // The client that is in, handed on (called on the loop's thread, which ends after it).
    using LoggedIn = std::function<void(std::unique_ptr<CCollabClient>)>;

    CReloginLoop() = default;
    ~CReloginLoop() { Stop(); }
    CReloginLoop(const CReloginLoop&) = delete;
    CReloginLoop& operator=(const CReloginLoop&) = delete;

    // Starts trying at once (a loop still running is stopped first).
    void Start(MakeClient make, Attempt attempt, LoggedIn loggedIn, int pauseMs);
    // Ends the loop: the attempt in progress is cancelled, the thread joined. Safe when stopped.
    void Stop();
    bool Running();

private:
    void Run(MakeClient make, Attempt attempt, LoggedIn loggedIn, int pauseMs);
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_running = false;
    CCollabClient* m_trying = nullptr; // the attempt a stop cancels
};
