// Advice to the kernel that a large block of memory may be mapped with 2 MiB pages.
#pragma once

#include <cstddef>

// Offers the 2 MiB pages lying wholly inside the block to the kernel for transparent huge pages
// (advice only; nothing changes where the kernel has none, and nothing under AddressSanitizer).
// A block of tens of megabytes written for the first time then takes a few dozen page faults
// instead of ten thousand.
void AdviseHugePages(void* data, size_t bytes);
