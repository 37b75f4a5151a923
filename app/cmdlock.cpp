// The command lock's event and single lock.
#include "app/cmdlock.h"

// Implements an event that one successful wait uses up, and a lock acquired through it. Signals do
// not add up: two Set calls before a Wait let one Wait through.
void CAutoResetEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = true;
    }
    m_cv.notify_one();
}

bool CAutoResetEvent::Wait(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_cv.wait_for(lock, timeout, [this] { return m_signalled; }))
        return false;
    m_signalled = false;
    return true;
}

bool CAutoResetEvent::IsSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_signalled;
}

bool CCommandLock::Lock(std::chrono::milliseconds timeout)
{
    // Refusing at once leaves a pending signal unconsumed.
    if (m_bAcquired)
        return false;
    m_bAcquired = m_event.Wait(timeout);
    return m_bAcquired;
}
