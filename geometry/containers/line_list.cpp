// The edge list and the loop list: node allocation, edge ids and deletion.
#include "geometry/containers/line_list.h"

#include "geometry/containers/chain_impl.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VEK_EDGES_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VEK_EDGES_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define VEK_EDGES_POISON(p, n) ((void)(p), (void)(n))
#define VEK_EDGES_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

static_assert(std::is_trivially_destructible_v<f3dAtomLine>, "a pool's blocks go without destroying their edges");

// A block's header; its edges follow it.
struct fEdgePool::Block {
    Block* next;
    int32_t capacity;
    f3dAtomLine* Edges() { return reinterpret_cast<f3dAtomLine*>(reinterpret_cast<char*>(this) + kHeader); }
    // The header size is rounded up to the edge's alignment so that the first edge is aligned.
    // With an 8-byte pointer, a 4-byte count and alignment 8: (8 + 4 + 7) / 8 * 8 = 16.
    static constexpr size_t kHeader = (sizeof(Block*) + sizeof(int32_t) + alignof(f3dAtomLine) - 1)
        / alignof(f3dAtomLine) * alignof(f3dAtomLine);
};

// The source is left as an empty pool, so its destructor frees nothing and it can be filled again.
fEdgePool::fEdgePool(fEdgePool&& other) noexcept
    : m_blocks(std::exchange(other.m_blocks, nullptr))
    , m_free(std::exchange(other.m_free, nullptr))
    , m_used(std::exchange(other.m_used, 0))
    , m_held(std::exchange(other.m_held, 0))
{
}

fEdgePool& fEdgePool::operator=(fEdgePool&& other) noexcept
{
    // Without this test a self-move would free the blocks in Release before taking them over.
    if (this != &other) {
        Release();
        m_blocks = std::exchange(other.m_blocks, nullptr);
        m_free = std::exchange(other.m_free, nullptr);
        m_used = std::exchange(other.m_used, 0);
        m_held = std::exchange(other.m_held, 0);
    }
    return *this;
}

// The new block goes to the front and carving restarts at 0, so any uncarved edges of the previous
// block would be lost. New therefore calls this only when the front block is full, and Reserve
// only when there is no block. Edges stay poisoned until New gives them out.
void fEdgePool::Grow(int32_t edges)
{
    void* memory = std::malloc(Block::kHeader + size_t(edges) * sizeof(f3dAtomLine));
    if (!memory)
        throw std::bad_alloc();
    Block* block = static_cast<Block*>(memory);
    block->next = m_blocks;
    block->capacity = edges;
    VEK_EDGES_POISON(block->Edges(), size_t(edges) * sizeof(f3dAtomLine));
    m_blocks = block;
    m_used = 0;
    m_held += edges;
}

f3dAtomLine* fEdgePool::New()
{
    f3dAtomLine* edge = m_free;
    if (edge) {
        VEK_EDGES_UNPOISON(edge, sizeof(f3dAtomLine));
        m_free = edge->next;
    } else {
        // The next block matches the number of edges held, within the limits: a list grown one
        // edge at a time gets blocks of 4, 4, 8, 16 and so on up to 1024.
        if (!m_blocks || m_used == m_blocks->capacity)
            Grow(std::clamp(m_held, kFirstBlockEdges, kMaxBlockEdges));
        edge = m_blocks->Edges() + m_used++;
        VEK_EDGES_UNPOISON(edge, sizeof(f3dAtomLine));
    }
    // A reused edge still holds old data, so it is constructed anew; no destructor is needed
    // first, as the assertion above guarantees.
    return ::new (edge) f3dAtomLine();
}

// The edge goes to the front of the free list, so the last one returned is the first reused. Its
// memory stays in the block until Release, and m_held does not shrink.
void fEdgePool::Free(f3dAtomLine* edge) noexcept
{
    if (!edge)
        return;
    edge->next = m_free;
    m_free = edge;
    // Only the link stays readable: a stale pointer to the edge is caught under the sanitizer.
    VEK_EDGES_POISON(reinterpret_cast<char*>(edge) + offsetof(f3dAtomLine, prev),
        sizeof(f3dAtomLine) - offsetof(f3dAtomLine, prev));
}

void fEdgePool::Reserve(int32_t n)
{
    // The first block is capped as well: for n = 3000 it holds 1024 edges, and New adds the others
    // as they are needed.
    if (!m_blocks && n > 0)
        Grow(std::min(n, kMaxBlockEdges));
}

void fEdgePool::Release() noexcept
{
    while (m_blocks) {
        // The link lies inside the block, so it is read before the block is freed.
        Block* next = m_blocks->next;
        // The whole block is unpoisoned before it goes back to the heap, which may hand the memory
        // to unrelated code.
        VEK_EDGES_UNPOISON(m_blocks->Edges(), size_t(m_blocks->capacity) * sizeof(f3dAtomLine));
        std::free(m_blocks);
        m_blocks = next;
    }
    // The free list runs through the blocks just freed, so it must be dropped with them.
    m_free = nullptr;
    m_used = 0;
    m_held = 0;
}

int32_t fEdgePool::BlockCount() const
{
    int32_t n = 0;
    for (const Block* block = m_blocks; block; block = block->next)
        ++n;
    return n;
}

// The edge record is its own node, kept in its list's pool: a copy takes the edge's data, never its
// links.
template <> struct fChainNodeOps<f3dAtomLine> {
    static f3dAtomLine* Clone(fEdgePool& pool, const f3dAtomLine* src)
    {
        f3dAtomLine* edge = pool.New();
        // The id is taken over here, unlike in NewEdge, which numbers the edge afresh. The links
        // keep the values New gave them.
        edge->id = src->id;
        edge->pStart = src->pStart;
        edge->pEnd = src->pEnd;
        edge->feature = src->feature;
        edge->flag = src->flag;
        return edge;
    }
    static void Free(fEdgePool& pool, f3dAtomLine* edge) { pool.Free(edge); }
};

template class fChain<f3dAtomLine, fChainRulesPlain>;
template class fChain<fListNode<fLoop>, fChainRulesPlain>;

using LineChain = fChain<f3dAtomLine, fChainRulesPlain>;

fLineList::fLineList(const fLineList& other)
    : LineChain(other)
    , idCounter(other.idCounter)
{
}

// Only the base part is moved, so the source's counter is still valid when read here. The source
// keeps it and will not repeat an id it has handed out.
fLineList::fLineList(fLineList&& other) noexcept
    : LineChain(std::move(other))
    , idCounter(other.idCounter)
{
}

// The copied edges keep their ids; new edges continue above every id either list has handed out.
fLineList& fLineList::operator=(const fLineList& other)
{
    LineChain::operator=(other);
    // With 7 here and 4 in the other list the counter stays 7, and the next new edge gets 8.
    idCounter = std::max(idCounter, other.idCounter);
    return *this;
}

fLineList& fLineList::operator=(fLineList&& other) noexcept
{
    LineChain::operator=(std::move(other));
    idCounter = std::max(idCounter, other.idCounter);
    return *this;
}

// The id, feature and links of the given edge are ignored; only its points and flag are taken. The
// node comes from this list's own pool, so it must be linked into this list and no other.
f3dAtomLine* fLineList::NewEdge(const f3dAtomLine& edge)
{
    f3dAtomLine* node = NodePool().New();
    node->id = ++idCounter;
    node->pStart = edge.pStart;
    node->pEnd = edge.pEnd;
    node->flag = edge.flag;
    node->feature = 0;
    return node;
}

f3dAtomLine* fLineList::append(const f3dAtomLine& edge)
{
    return LinkAppend(NewEdge(edge));
}

f3dAtomLine* fLineList::append(f3dPoint* start, f3dPoint* end)
{
    f3dAtomLine edge;
    edge.pStart = start;
    edge.pEnd = end;
    edge.flag = 1;
    return LinkAppend(NewEdge(edge));
}

void fLineList::insert(const f3dAtomLine& edge, int32_t index)
{
    LinkInsert(NewEdge(edge), index);
}

int fLineList::DeleteAt(int32_t index)
{
    DeleteIndex(index);
    return 1;
}

int fLineList::DeleteById(int32_t id)
{
    for (f3dAtomLine* edge = HeadNode(); edge; edge = edge->next) {
        if (edge->id == id) {
            // The edge is given back here, so the loop must end without reading its next link.
            DeleteNodeLandingBefore(edge);
            return 1;
        }
    }
    return 0;
}

fLoop* fLoopList::append()
{
    return &LinkAppend(fChainNodeOps<fListNode<fLoop>>::New())->data;
}

fLoop* fLoopList::insert(const fLoop& loop, int32_t index)
{
    fListNode<fLoop>* node = fChainNodeOps<fListNode<fLoop>>::New();
    // The new loop's counter starts at 0, so the assignment raises it to the source's counter; the
    // copied edges keep their ids.
    node->data = loop;
    return &LinkInsert(node, index)->data;
}

int fLoopList::DeleteNode(int32_t index)
{
    DeleteIndex(index);
    return 1;
}
