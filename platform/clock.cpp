// The program's clock: the system's, or the one a test set.
#include "platform/clock.h"

#include <mutex>

namespace {

std::mutex g_lock;
std::function<std::time_t()> g_clock;

} // namespace

std::time_t CurrentTime()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_clock ? g_clock() : std::time(nullptr);
}

void SetClock(std::function<std::time_t()> clock)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_clock = std::move(clock);
}
