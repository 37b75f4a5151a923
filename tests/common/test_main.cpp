// Test entry point: every test runs with a fresh configuration root and the offscreen Qt platform,
// and within a time limit: a test that hangs stops its program with its name instead of holding
// CI until its own limit.
#include "test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::filesystem::path g_home;

void RemoveHome()
{
    if (!g_home.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(g_home, ec);
        g_home.clear();
    }
}

// Gives each test its own VEK_HOME, created before the test and removed after it.
class FreshHomeListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        RemoveHome();
        std::string pattern = (std::filesystem::temp_directory_path() / "vek-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            g_home = made;
        setenv("VEK_HOME", g_home.c_str(), 1);
    }
    void OnTestEnd(const testing::TestInfo&) override { RemoveHome(); }
};

// Stops the program when one test runs longer than the limit: no test waits on time, so a test
// past it hangs (a window nobody answers, a pick that waits for good). The limit is far above
// any test's run on a loaded machine and far below CI's own; VEK_TEST_TIME_LIMIT (seconds, 0 for
// none) sets another.
class Watchdog : public testing::EmptyTestEventListener {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_limit(limit)
        , m_thread([this] { Watch(); })
    {
    }
    ~Watchdog() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

private:
    void OnTestStart(const testing::TestInfo& test) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_name = std::string(test.test_suite_name()) + "." + test.name();
            m_started = std::chrono::steady_clock::now();
            m_running = true;
            ++m_serial;
        }
        m_changed.notify_all();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running = false;
        }
        m_changed.notify_all();
    }
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (!m_running) {
                m_changed.wait(lock);
                continue;
            }
            const unsigned serial = m_serial;
            if (m_changed.wait_until(lock, m_started + m_limit,
                    [&] { return m_stop || !m_running || m_serial != serial; }))
                continue;
            std::fprintf(stderr, "\n%s did not end within %lld s: stopped as hanging (VEK_TEST_TIME_LIMIT)\n",
                m_name.c_str(), static_cast<long long>(m_limit.count()));
            std::fprintf(stdout, "\n[  HANGING ] %s\n", m_name.c_str());
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(3);
        }
    }

    const std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_name;
    std::chrono::steady_clock::time_point m_started;
    bool m_running = false;
    bool m_stop = false;
    unsigned m_serial = 0;
    std::thread m_thread;
};

// The per-test limit in seconds: VEK_TEST_TIME_LIMIT, else 300.
long TestTimeLimit()
{
    const char* text = std::getenv("VEK_TEST_TIME_LIMIT");
    if (!text || !*text)
        return 300;
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    return end && *end == '\0' && seconds >= 0 ? seconds : 300;
}

} // namespace

namespace vektest {

std::filesystem::path Home() { return g_home; }

} // namespace vektest

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A desktop's platform theme would bring its native dialogs, which no test can answer.
    unsetenv("QT_QPA_PLATFORMTHEME");
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener);
    if (const long limit = TestTimeLimit(); limit > 0)
        testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(std::chrono::seconds(limit)));
    int rc = RUN_ALL_TESTS();
    RemoveHome();
    return rc;
}
