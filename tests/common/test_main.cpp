// Test entry point: every test runs with a fresh configuration root and the offscreen Qt platform.
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

} // namespace

namespace vektest {

std::filesystem::path Home() { return g_home; }

} // namespace vektest

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener);
    int rc = RUN_ALL_TESTS();
    RemoveHome();
    return rc;
}
