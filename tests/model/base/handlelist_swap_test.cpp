// CHandleList::Swap and the pool the list entries come from.
#include "model/base/handlelist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <unistd.h>

namespace {

struct SwapPart {
    int32_t* modifiedFlag = nullptr;
    uint32_t permission = 0x80000000u;
    uint32_t handle = 0;
    int tag = 0;
};

// A list linked to an owner's flag and counter, with n parts tagged first.. and handles from the counter.
struct Owner {
    int32_t modified = 0;
    uint32_t counter = 0x20;
    CHandleList<SwapPart> list;
    explicit Owner(uint32_t firstHandle = 0x20) : counter(firstHandle)
    {
        list.SetModifiedLink(&modified);
        list.SetHandleCounterLink(&counter);
    }
    void Fill(int n, int firstTag)
    {
        for (int i = 0; i < n; ++i)
            list.Add(true)->tag = firstTag + i;
        modified = 0;
    }
};

std::vector<int> Tags(CHandleList<SwapPart>& list)
{
    std::vector<int> tags;
    for (const SwapPart& p : list)
        tags.push_back(p.tag);
    return tags;
}

TEST(HandleListSwap, ContentsHandlesAndLookupsChangeLists)
{
    Owner a(0x100), b(0x200);
    a.Fill(3, 1);
    b.Fill(2, 11);
    ASSERT_NE(a.list.FromHandle(0x101), nullptr);  // a built index goes with its elements
    a.list.Swap(b.list);

    EXPECT_EQ(Tags(a.list), (std::vector<int> {11, 12}));
    EXPECT_EQ(Tags(b.list), (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(a.list.GetNodeNum(), 2);
    EXPECT_EQ(b.list.GetNodeNum(), 3);
    ASSERT_NE(a.list.FromHandle(0x201), nullptr);
    EXPECT_EQ(a.list.FromHandle(0x201)->tag, 12);
    EXPECT_EQ(a.list.FromHandle(0x101), nullptr);
    ASSERT_NE(b.list.FromHandle(0x102), nullptr);
    EXPECT_EQ(b.list.FromHandle(0x102)->tag, 3);
    EXPECT_EQ(b.list.FromHandle(0x200), nullptr);
    EXPECT_EQ(b.list.GetByIndex(2)->tag, 3);
    EXPECT_EQ(a.list.GetTail()->tag, 12);
    EXPECT_EQ(a.list.GetPrev()->tag, 11);

    // The links stayed: new handles and the modified mark come from each list's own owner.
    EXPECT_EQ(a.list.Add(true)->handle, 0x103u);
    EXPECT_EQ(a.modified, 1);
    EXPECT_EQ(b.modified, 0);
    EXPECT_EQ(b.list.Add(true)->handle, 0x202u);
    EXPECT_EQ(b.modified, 1);
    EXPECT_EQ(a.list.GetModifiedLink(), &a.modified);
    EXPECT_EQ(a.list.GetHandleCounterLink(), &a.counter);
}

TEST(HandleListSwap, ElementsMarkTheOwnerThatNowHoldsThem)
{
    Owner a, b;
    a.Fill(2, 1);
    b.Fill(1, 11);
    int32_t ownFlag = 0;
    b.list.GetFirst()->modifiedFlag = &ownFlag;  // linked elsewhere on purpose (the undo ring does so)
    a.list.Swap(b.list);
    for (SwapPart& p : b.list)
        EXPECT_EQ(p.modifiedFlag, &b.modified) << p.tag;
    EXPECT_EQ(a.list.GetFirst()->modifiedFlag, &ownFlag);

    // A list without a link: its elements forget the flag of the owner they came from.
    CHandleList<SwapPart> loose;
    loose.Swap(b.list);
    for (SwapPart& p : loose)
        EXPECT_EQ(p.modifiedFlag, nullptr) << p.tag;
    EXPECT_EQ(b.list.GetNodeNum(), 0);
    b.list.Swap(loose);
    for (SwapPart& p : b.list)
        EXPECT_EQ(p.modifiedFlag, nullptr) << p.tag;  // only a flag of the other list is renamed
}

TEST(HandleListSwap, CursorAndCursorStackStayWithTheElements)
{
    Owner a, b;
    a.Fill(5, 1);
    b.Fill(3, 11);
    a.list.GetFirst();
    a.list.GetNext();
    a.list.PushStack();  // on tag 2
    a.list.GetNext();
    a.list.GetNext();    // cursor on tag 4, position 3
    b.list.GetTail();

    a.list.Swap(b.list);
    EXPECT_EQ(b.list.GetCursor()->tag, 4);
    EXPECT_EQ(b.list.GetCursorIndex(), 3);
    EXPECT_EQ(b.list.GetStackDepth(), 1);
    EXPECT_EQ(a.list.GetStackDepth(), 0);
    EXPECT_EQ(a.list.GetCursor()->tag, 13);
    EXPECT_EQ(a.list.GetCursorIndex(), 2);
    EXPECT_EQ(b.list.GetNext()->tag, 5);
    ASSERT_EQ(b.list.PopStack(), 1);
    EXPECT_EQ(b.list.GetCursor()->tag, 2);

    // A saved cursor still follows the deletion of its element in the list that holds it now.
    b.list.GetFirst();
    b.list.GetNext();
    b.list.PushStack();
    b.list.DeleteCursor();
    ASSERT_EQ(b.list.PopStack(), 1);
    EXPECT_EQ(b.list.GetCursor()->tag, 1);
}

TEST(HandleListSwap, EmptyListsSelfSwapAndValueLists)
{
    Owner a, b;
    a.Fill(2, 1);
    a.list.Swap(b.list);
    EXPECT_EQ(a.list.GetNodeNum(), 0);
    EXPECT_EQ(a.list.GetFirst(), nullptr);
    EXPECT_EQ(a.list.FromHandle(0x20), nullptr);
    EXPECT_EQ(Tags(b.list), (std::vector<int> {1, 2}));
    b.list.Swap(b.list);
    EXPECT_EQ(Tags(b.list), (std::vector<int> {1, 2}));

    CHandleList<uint32_t> x, y;
    x.Append(0x30);
    x.Append(0x31);
    y.Append(0x40);
    x.Swap(y);
    ASSERT_NE(x.FromHandle(0x40), nullptr);
    EXPECT_EQ(x.FromHandle(0x30), nullptr);
    EXPECT_EQ(y.GetNodeNum(), 2);
    EXPECT_EQ(*y.GetTail(), 0x31u);
}

// Renames after a swap keep the lookups right in both lists (the pending and built indexes moved).
TEST(HandleListSwap, IndexesMoveWithPendingAndRenamedEntries)
{
    Owner a, b;
    a.Fill(3, 1);  // never looked up: the index is pending
    b.Fill(3, 11);
    ASSERT_NE(b.list.FromHandle(0x21), nullptr);  // built
    a.list.Swap(b.list);
    b.list.SetHandle(b.list.GetFirst(), 0x90);
    a.list.SetHandle(a.list.GetTail(), 0x91);
    EXPECT_EQ(b.list.FromHandle(0x90)->tag, 1);
    EXPECT_EQ(b.list.FromHandle(0x20), nullptr);
    EXPECT_EQ(a.list.FromHandle(0x91)->tag, 13);
    EXPECT_EQ(a.list.FromHandle(0x21)->tag, 12);
}

using vek::handlelist::CNodePool;

struct PoolProbe {
    char bytes[200];
};

TEST(HandleListPool, EntriesOfOneSizeShareAPoolAlignedAndReused)
{
    CNodePool& pool = CNodePool::ForSize(200);
    EXPECT_EQ(&pool, &CNodePool::ForSize(193));  // sizes round up to 16
    EXPECT_NE(&pool, &CNodePool::ForSize(220));
    EXPECT_EQ(pool.NodeBytes(), 208u);
    EXPECT_THROW(CNodePool::ForSize(CNodePool::kMaxNodeBytes + 1), std::bad_alloc);

    const size_t liveBefore = pool.LiveNodes();
    void* first = pool.Allocate();
    void* second = pool.Allocate();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % 16, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool.LiveNodes(), liveBefore + 2);
    CNodePool::Free(first);
    EXPECT_EQ(pool.LiveNodes(), liveBefore + 1);
    EXPECT_EQ(pool.Allocate(), first);  // a freed slot is used again first
    CNodePool::Free(first);
    CNodePool::Free(second);
    CNodePool::Free(nullptr);
    EXPECT_EQ(pool.LiveNodes(), liveBefore);
}

// Many entries freed in any order: every block whose last entry went is given back.
TEST(HandleListPool, BlocksAreGivenBackWhenTheirEntriesAreFreed)
{
    CNodePool& pool = CNodePool::ForSize(4000);  // no list of these tests uses that size
    const size_t blocksBefore = pool.BlockCount();
    std::vector<void*> nodes;
    for (int i = 0; i < 6000; ++i) {  // about 24 MB: blocks up to the largest size
        nodes.push_back(pool.Allocate());
        static_cast<char*>(nodes.back())[0] = char(i);
        static_cast<char*>(nodes.back())[pool.NodeBytes() - 1] = char(i);
    }
    EXPECT_GT(pool.BlockCount(), blocksBefore + 4);
    EXPECT_GE(pool.ReservedBytes(), 6000 * pool.NodeBytes());
    std::shuffle(nodes.begin(), nodes.end(), std::mt19937(11));
    // Half freed and allocated again: the slots come back, no new memory is needed.
    const size_t reserved = pool.ReservedBytes();
    for (size_t i = 0; i < nodes.size() / 2; ++i)
        CNodePool::Free(nodes[i]);
    for (size_t i = 0; i < nodes.size() / 2; ++i)
        nodes[i] = pool.Allocate();
    EXPECT_LE(pool.ReservedBytes(), reserved);
    std::sort(nodes.begin(), nodes.end());
    EXPECT_EQ(std::adjacent_find(nodes.begin(), nodes.end()), nodes.end());  // no slot handed out twice
    std::shuffle(nodes.begin(), nodes.end(), std::mt19937(12));
    for (void* n : nodes)
        CNodePool::Free(n);
    EXPECT_LE(pool.BlockCount(), blocksBefore + 1);  // at most the block being filled stays
    // Emptied blocks are kept for reuse up to a limit, and new entries take them first.
    const size_t spare = pool.SpareBytes();
    EXPECT_GT(spare, 0u);
    EXPECT_LE(spare, CNodePool::kMaxSpareBytes);
    std::vector<void*> again;
    for (int i = 0; i < 6000; ++i)  // more than the block being filled holds
        again.push_back(pool.Allocate());
    EXPECT_LT(pool.SpareBytes(), spare);
    for (void* n : again)
        CNodePool::Free(n);
}

// After a model is read the pools give the kernel the pages no entry lies on: the never used end
// of the block being filled. Entries keep their contents, and the pages given back take new
// entries as before.
TEST(HandleListPool, UnusedPagesGoBackAndTakeNewEntries)
{
    CNodePool& pool = CNodePool::ForSize(1504);  // no list of these tests uses that size
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // A first block of 64 KiB filled, then emptied: the pool starts filling it from its beginning
    // again, with the pages behind the next entry written once and holding nothing.
    std::vector<void*> nodes;
    for (int i = 0; i < 40; ++i) {
        nodes.push_back(pool.Allocate());
        std::memset(nodes.back(), 0x5A, pool.NodeBytes());
    }
    for (void* n : nodes)
        CNodePool::Free(n);
    nodes.clear();
    for (int i = 0; i < 3; ++i) {
        nodes.push_back(pool.Allocate());
        std::memset(nodes.back(), 'a' + i, pool.NodeBytes());
    }
    const size_t reserved = pool.ReservedBytes();
    const size_t given = CNodePool::ReturnUnusedPages();
    // At least the whole pages of the first block behind the three entries.
    EXPECT_GE(given, CNodePool::kMinBlockBytes - 3 * (pool.NodeBytes() + 16) - 64 - 2 * page);
    EXPECT_EQ(pool.ReservedBytes(), reserved);  // the block stays the pool's
    EXPECT_EQ(pool.LiveNodes(), 3u);
    for (int i = 0; i < 3; ++i) {
        const char* bytes = static_cast<const char*>(nodes[size_t(i)]);
        EXPECT_EQ(std::count(bytes, bytes + pool.NodeBytes(), char('a' + i)), std::ptrdiff_t(pool.NodeBytes()));
    }
    // New entries fill the pages given back.
    for (int i = 3; i < 40; ++i) {
        nodes.push_back(pool.Allocate());
        std::memset(nodes.back(), 'a' + i, pool.NodeBytes());
    }
    for (int i = 0; i < 40; ++i) {
        const char* bytes = static_cast<const char*>(nodes[size_t(i)]);
        EXPECT_EQ(std::count(bytes, bytes + pool.NodeBytes(), char('a' + i)), std::ptrdiff_t(pool.NodeBytes()));
    }
    EXPECT_EQ(pool.ReservedBytes(), reserved);
    for (void* n : nodes)
        CNodePool::Free(n);
}

// Element lists construct and destroy their entries in the pool as they did on the heap.
TEST(HandleListPool, ListEntriesStartZeroedAndAreDestroyed)
{
    static int destroyed = 0;
    struct Counted {
        ~Counted() { ++destroyed; }
        uint32_t handle;
        double values[30];
    };
    destroyed = 0;
    {
        CHandleList<Counted> list;
        for (int i = 0; i < 1000; ++i) {
            Counted* c = list.AppendNode();
            EXPECT_EQ(c->handle, 0u);
            EXPECT_EQ(c->values[29], 0.0);
            c->handle = uint32_t(0x20 + i);
            c->values[29] = i;
        }
        list.GetFirst();
        list.DeleteCursor();
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(list.FromHandle(0x20 + 999)->values[29], 999.0);
        Counted* again = list.AppendNode();  // the freed slot, zeroed again
        EXPECT_EQ(again->handle, 0u);
        EXPECT_EQ(again->values[29], 0.0);
    }
    EXPECT_EQ(destroyed, 1001);
}

} // namespace
