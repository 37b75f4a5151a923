// The processor cores the program may run on: what sizes its pools of helper threads.
#pragma once

// The number of cores the calling thread may run on (its affinity mask, as `taskset` or a
// container's cpuset leaves it), at least 1. std::thread::hardware_concurrency() counts every core
// of the machine: under `taskset -c 0,1` on a machine of 8 it says 8, and a pool of 8 threads then
// shares 2 cores, each thread waiting for the others.
unsigned UsableCores();
