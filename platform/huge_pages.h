// Advice to the kernel on the program's memory: 2 MiB pages for a large block, and the free pages of
// the heap given back.
#pragma once

#include <cstddef>

// Offers the 2 MiB pages lying wholly inside the block to the kernel for transparent huge pages
// (advice only; nothing changes where the kernel has none, and nothing under AddressSanitizer).
// A block of tens of megabytes written for the first time then takes a few dozen page faults
// instead of ten thousand.
void AdviseHugePages(void* data, size_t bytes);

// Gives the pages of the heap that hold no allocation back to the kernel. After a model is read,
// the file's bytes and the scratch records of the read lie freed inside the heap, still resident:
// for a tower of 5,000 angles about 15 MB, a third of what the model itself holds.
void ReturnFreeHeapPages();
