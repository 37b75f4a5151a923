// Transparent huge page advice for large blocks; the heap's free pages given back.
#include "platform/huge_pages.h"

#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdint>

// Passes memory advice to the kernel for one block and hands free heap pages back through glibc.
void AdviseHugePages([[maybe_unused]] void* data, [[maybe_unused]] size_t bytes)
{
#if !defined(__SANITIZE_ADDRESS__)
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    // The start rounds up and the end down: 5 MiB at address 1 MiB gives 2 to 6 MiB, two pages.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

void ReturnFreeHeapPages()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}
