// CNodePool: blocks of list entries, their free lists and the pools by entry size.
#include "model/base/handlelist_pool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VEK_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VEK_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#define VEK_POOL_ASAN 1
#else
#define VEK_POOL_POISON(p, n) ((void)(p), (void)(n))
#define VEK_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#define VEK_POOL_ASAN 0
#endif

namespace vek::handlelist {

namespace {

constexpr size_t kPrefixBytes = 16;  // the slot's block address and its free-list link
constexpr size_t kHeaderBytes = 64;  // the block header, rounded up

// The words before every entry.
struct SlotPrefix {
    void* block;
    SlotPrefix* nextFree;  // only while the slot is free
};
static_assert(sizeof(SlotPrefix) == kPrefixBytes);

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// Every pool made so far, by entry size in steps of 16 bytes.
std::array<std::atomic<CNodePool*>, CNodePool::kMaxNodeBytes / 16 + 1>& Pools()
{
    static std::array<std::atomic<CNodePool*>, CNodePool::kMaxNodeBytes / 16 + 1> pools {};
    return pools;
}

// Hands the whole pages between begin and end back to the kernel; their contents read as zero
// afterwards. Returns the bytes given back.
size_t DropPages(char* begin, char* end) noexcept
{
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = RoundUp(reinterpret_cast<uintptr_t>(begin), page);
    const uintptr_t last = reinterpret_cast<uintptr_t>(end) / page * page;
    if (last <= first)
        return 0;
    if (madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0)
        return 0;
    return last - first;
}

} // namespace

struct CNodePool::Block {
    CNodePool* pool;
    Block* prev;  // in the pool's open list
    Block* next;
    SlotPrefix* freeSlots;
    char* bump;  // the first slot never handed out
    char* end;  // the block's bytes end here
    size_t live;
    bool open;  // in the pool's open list
};

CNodePool::CNodePool(size_t nodeBytes) : m_nodeBytes(RoundUp(nodeBytes, 16)), m_slotBytes(kPrefixBytes + m_nodeBytes) {}

CNodePool& CNodePool::ForSize(size_t bytes)
{
    if (bytes == 0 || bytes > kMaxNodeBytes)
        throw std::bad_alloc();
    static std::mutex making;
    const size_t rounded = RoundUp(bytes, 16);
    std::atomic<CNodePool*>& slot = Pools()[rounded / 16];
    if (CNodePool* pool = slot.load(std::memory_order_acquire))
        return *pool;
    std::lock_guard lock(making);
    if (CNodePool* pool = slot.load(std::memory_order_relaxed))
        return *pool;
    // Never destroyed: lists in static objects may outlive any destructor order.
    CNodePool* pool = new CNodePool(rounded);
    slot.store(pool, std::memory_order_release);
    return *pool;
}

CNodePool::Block* CNodePool::NewBlock()
{
    Block* block = m_spare;
    size_t bytes = 0;
    if (block) {
        m_spare = block->next;
        bytes = size_t(block->end - reinterpret_cast<char*>(block));
        m_spareBytes -= bytes;
    } else {
        // Grow with the pool: each new block as large as all held so far, at least four entries.
        bytes = std::clamp(m_reserved, kMinBlockBytes, kMaxBlockBytes);
        bytes = RoundUp(std::max(bytes, kHeaderBytes + 4 * m_slotBytes), kMinBlockBytes);
        size_t alignment = 64;
        if (bytes >= kHugePageBytes) {
            bytes = RoundUp(bytes, kHugePageBytes);
            alignment = kHugePageBytes;
        }
        void* memory = std::aligned_alloc(alignment, bytes);
        if (!memory)
            throw std::bad_alloc();
#if !VEK_POOL_ASAN
        // Advice only: a kernel without transparent huge pages keeps small pages.
        if (alignment == kHugePageBytes)
            madvise(memory, bytes, MADV_HUGEPAGE);
#endif
        static_assert(sizeof(Block) <= kHeaderBytes);
        block = static_cast<Block*>(memory);
        block->pool = this;
        block->end = static_cast<char*>(memory) + bytes;
    }
    block->prev = block->next = nullptr;
    block->freeSlots = nullptr;
    block->bump = reinterpret_cast<char*>(block) + kHeaderBytes;
    block->live = 0;
    block->open = false;
    VEK_POOL_POISON(block->bump, size_t(block->end - block->bump));
    ++m_blocks;
    m_reserved += bytes;
    return block;
}

void CNodePool::Release(Block* block) noexcept
{
    --m_blocks;
    const size_t bytes = size_t(block->end - reinterpret_cast<char*>(block));
    m_reserved -= bytes;
    if (m_spareBytes + bytes <= kMaxSpareBytes) {
        VEK_POOL_POISON(reinterpret_cast<char*>(block) + kHeaderBytes, bytes - kHeaderBytes);
        block->next = m_spare;
        m_spare = block;
        m_spareBytes += bytes;
        return;
    }
    VEK_POOL_UNPOISON(block, bytes);
    std::free(block);
}

void* CNodePool::Allocate()
{
    std::lock_guard lock(m_mutex);
    for (;;) {
        Block* block = m_filling;
        if (block && block->freeSlots) {
            SlotPrefix* slot = block->freeSlots;
            VEK_POOL_UNPOISON(slot, m_slotBytes);
            block->freeSlots = slot->nextFree;
            slot->nextFree = nullptr;
            ++block->live;
            ++m_live;
            return reinterpret_cast<char*>(slot) + kPrefixBytes;
        }
        if (block && size_t(block->end - block->bump) >= m_slotBytes) {
            SlotPrefix* slot = reinterpret_cast<SlotPrefix*>(block->bump);
            VEK_POOL_UNPOISON(slot, m_slotBytes);
            block->bump += m_slotBytes;
            slot->block = block;
            slot->nextFree = nullptr;
            ++block->live;
            ++m_live;
            return reinterpret_cast<char*>(slot) + kPrefixBytes;
        }
        // The filling block is full: it leaves every list until one of its entries is freed.
        if (m_open) {
            Block* next = m_open;
            m_open = next->next;
            if (m_open)
                m_open->prev = nullptr;
            next->prev = next->next = nullptr;
            next->open = false;
            m_filling = next;
        } else {
            m_filling = NewBlock();
        }
    }
}

void CNodePool::Free(void* node) noexcept
{
    if (!node)
        return;
    SlotPrefix* slot = reinterpret_cast<SlotPrefix*>(static_cast<char*>(node) - kPrefixBytes);
    Block* block = static_cast<Block*>(slot->block);
    CNodePool& pool = *block->pool;
    std::lock_guard lock(pool.m_mutex);
    slot->nextFree = block->freeSlots;
    block->freeSlots = slot;
    --block->live;
    --pool.m_live;
    VEK_POOL_POISON(node, pool.m_nodeBytes);
    if (block == pool.m_filling) {
        if (block->live == 0) {
            // Start the block afresh, so that it fills in address order again.
            block->freeSlots = nullptr;
            block->bump = reinterpret_cast<char*>(block) + kHeaderBytes;
            VEK_POOL_POISON(block->bump, size_t(block->end - block->bump));
        }
        return;
    }
    if (block->live == 0) {
        if (block->open) {
            (block->prev ? block->prev->next : pool.m_open) = block->next;
            if (block->next)
                block->next->prev = block->prev;
        }
        pool.Release(block);
        return;
    }
    if (!block->open) {
        block->open = true;
        block->prev = nullptr;
        block->next = pool.m_open;
        if (pool.m_open)
            pool.m_open->prev = block;
        pool.m_open = block;
    }
}

size_t CNodePool::ReturnUnusedPages() noexcept
{
    size_t dropped = 0;
    for (std::atomic<CNodePool*>& slot : Pools())
        if (CNodePool* pool = slot.load(std::memory_order_acquire))
            dropped += pool->ReturnOwnUnusedPages();
    return dropped;
}

size_t CNodePool::ReturnOwnUnusedPages() noexcept
{
    std::lock_guard lock(m_mutex);
    size_t dropped = 0;
    // Slots past the bump pointer were never handed out: nothing in them is read before an entry
    // is placed there. (Freed slots hold their free-list links, so they stay.)
    if (m_filling)
        dropped += DropPages(m_filling->bump, m_filling->end);
    for (Block* block = m_spare; block; block = block->next)
        dropped += DropPages(reinterpret_cast<char*>(block) + kHeaderBytes, block->end);
    return dropped;
}

size_t CNodePool::LiveNodes() const
{
    std::lock_guard lock(m_mutex);
    return m_live;
}

size_t CNodePool::BlockCount() const
{
    std::lock_guard lock(m_mutex);
    return m_blocks;
}

size_t CNodePool::SpareBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_spareBytes;
}

size_t CNodePool::ReservedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_reserved;
}

} // namespace vek::handlelist
