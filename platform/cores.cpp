// The cores of the calling thread's affinity mask.
#include "platform/cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

unsigned UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
    // A mask larger than cpu_set_t holds (more than 1,024 cores) or no answer: the machine's count.
    return std::max(1u, std::thread::hardware_concurrency());
}
