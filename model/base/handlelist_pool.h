// CNodePool: the storage of handle-list entries, carved from large blocks instead of one heap allocation each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace vek::handlelist {

// A tower read from a file makes a hundred thousand entries of a few kilobytes each within a
// second. Taken one by one from the heap, every new page of them costs a page fault; here they
// come from blocks that grow with the pool (64 KiB doubling up to 8 MiB), and the blocks from
// 2 MiB on are aligned to 2 MiB and offered to the kernel for transparent huge pages, so one
// fault maps 512 pages. A freed entry goes back to its block's free list. A block whose last
// entry was freed (other than the block the pool is filling) is kept for the next new block
// while the pool keeps less than kMaxSpareBytes so, and given back otherwise: a model read again
// after the old one was emptied reuses memory that is already mapped.
//
// One pool serves every entry of one size (rounded up to 16 bytes), whatever the list. Each
// slot starts with the address of its block, so freeing needs no search. Thread-safe; the pools
// live until the process ends, so lists in static objects may be freed at any time.
class CNodePool {
public:
    static constexpr size_t kMinBlockBytes = size_t(64) << 10;
    static constexpr size_t kMaxBlockBytes = size_t(8) << 20;
    static constexpr size_t kHugePageBytes = size_t(2) << 20;
    // Entries larger than this take the plain heap (see `CHandleList`).
    static constexpr size_t kMaxNodeBytes = size_t(64) << 10;
    static constexpr size_t kMaxSpareBytes = size_t(64) << 20;

    // The pool of entries of that size (1 to kMaxNodeBytes), made at first use.
    static CNodePool& ForSize(size_t bytes);

    // Memory for one entry of the pool's size, aligned to 16 bytes; throws std::bad_alloc.
    void* Allocate();
    // Gives back memory that Allocate of any pool returned.
    static void Free(void* node) noexcept;
    // Gives the kernel the pages of every pool that hold no entry: the part of each pool's filling
    // block that was never handed out, and the spare blocks but for their headers. The blocks stay
    // the pool's; a page given back is mapped afresh when an entry comes to lie on it. A block of
    // 2 MiB pages is mapped whole by its first entry, so after a model is read the unused end of
    // each pool's last block (up to 2 MiB a size of entry) is resident without this. Returns the
    // bytes of the ranges given back.
    static size_t ReturnUnusedPages() noexcept;

    // ---- state, for tests and benchmarks -----------------------------------------------------
    size_t NodeBytes() const { return m_nodeBytes; }
    size_t LiveNodes() const;
    size_t BlockCount() const;  // blocks holding entries, and the one being filled
    size_t ReservedBytes() const;  // the bytes of those blocks
    size_t SpareBytes() const;  // the bytes of empty blocks kept for reuse

private:
    struct Block;
    explicit CNodePool(size_t nodeBytes);
    Block* NewBlock();
    void Release(Block* block) noexcept;
    size_t ReturnOwnUnusedPages() noexcept;

    mutable std::mutex m_mutex;
    const size_t m_nodeBytes;  // rounded up to 16
    const size_t m_slotBytes;  // entry plus the block address before it
    Block* m_filling = nullptr;  // the block new entries come from first
    Block* m_open = nullptr;  // other blocks with freed slots, most recently freed into first
    Block* m_spare = nullptr;  // empty blocks kept, linked through `next`
    size_t m_spareBytes = 0;
    size_t m_blocks = 0;
    size_t m_reserved = 0;
    size_t m_live = 0;
};

} // namespace vek::handlelist
