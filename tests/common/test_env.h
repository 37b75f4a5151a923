// Test environment helpers shared by every test executable.
#pragma once

#include <filesystem>

namespace vektest {

// The configuration root of the running test (its VEK_HOME): a fresh empty folder per test.
std::filesystem::path Home();

} // namespace vektest
