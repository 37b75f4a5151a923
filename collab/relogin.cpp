// CReloginLoop: fresh clients try the login in turn until one is in.
#include "collab/relogin.h"

#include "collab/client.h"

#include <chrono>

void CReloginLoop::Start(MakeClient make, Attempt attempt, LoggedIn loggedIn, int pauseMs)
{
    Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = false;
    m_running = true;
    m_thread = std::thread([this, make = std::move(make), attempt = std::move(attempt),
                            loggedIn = std::move(loggedIn), pauseMs] { Run(make, attempt, loggedIn, pauseMs); });
}

void CReloginLoop::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        if (m_trying)
            m_trying->CancelLogin();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
}

bool CReloginLoop::Running()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

void CReloginLoop::Run(MakeClient make, Attempt attempt, LoggedIn loggedIn, int pauseMs)
{
    for (int attemptNo = 1;; ++attemptNo) {
        std::unique_ptr<CCollabClient> client = make();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                break;
            // Prepared under the lock: a stop from now on cancels this attempt.
            client->PrepareLogin();
            m_trying = client.get();
        }
        bool in = attempt(*client, attemptNo);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_trying = nullptr;
            if (m_stop)
                break; // a client that got in meanwhile is dropped: its pipes close, its session ends
        }
        if (in) {
            loggedIn(std::move(client));
            break;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(pauseMs), [&] { return m_stop; });
        if (m_stop)
            break;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
}
