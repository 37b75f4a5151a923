// The core count that sizes the helper thread pools follows the thread's affinity mask.
#include "platform/cores.h"

#include <sched.h>

#include <gtest/gtest.h>

namespace {

// Compares UsableCores with the calling thread's affinity mask, first as it stands and then
// narrowed to one core.
TEST(UsableCores, CountsTheCoresOfTheAffinityMask)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    EXPECT_EQ(UsableCores(), static_cast<unsigned>(CPU_COUNT(&set)));
}

TEST(UsableCores, FollowsAMaskNarrowedToOneCore)
{
    cpu_set_t saved;
    CPU_ZERO(&saved);
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    int first = -1;
    // Takes the first core the mask allows, as core 0 may be outside it.
    for (int cpu = 0; cpu < CPU_SETSIZE && first < 0; ++cpu)
        if (CPU_ISSET(cpu, &saved))
            first = cpu;
    ASSERT_GE(first, 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // Kept until the old mask is back, so a failed check cannot leave later tests pinned to one
    // core.
    const unsigned cores = UsableCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(cores, 1u);
}

} // namespace
