// Edge lists: fLineList (edges that are their own nodes), fLoop (one closed loop) and fLoopList.
#pragma once

#include "geometry/containers/chain.h"
#include "geometry/entities/atomline.h"

// The storage of one edge list's edges: blocks of edges that grow with the list (4 edges, then
// each as large as all held before, at most kMaxBlockEdges), an edge given back reused before a
// block is carved further. A face's outline of 6 edges takes two blocks from the heap instead of
// six edges. Every block goes at once when the list is emptied or destroyed; a moved list takes
// its blocks along.
class fEdgePool {
public:
    static constexpr int32_t kFirstBlockEdges = 4;
    static constexpr int32_t kMaxBlockEdges = 1024;

    fEdgePool() = default;
    fEdgePool(const fEdgePool&) = delete;
    fEdgePool& operator=(const fEdgePool&) = delete;
    fEdgePool(fEdgePool&& other) noexcept;
    fEdgePool& operator=(fEdgePool&& other) noexcept;
    ~fEdgePool() { Release(); }

    // A fresh edge (f3dAtomLine()); throws std::bad_alloc.
    f3dAtomLine* New();
    // Takes back an edge New gave; it is reused by the next New.
    void Free(f3dAtomLine* edge) noexcept;
    // On an empty pool: the first block holds exactly n edges (a copy of a list of n edges).
    void Reserve(int32_t n);
    // Frees every block: every edge the pool gave is gone.
    void Release() noexcept;
    // Edges the blocks hold, given out or not, and the blocks.
    int32_t Capacity() const { return m_held; }
    int32_t BlockCount() const;

private:
    struct Block;
    void Grow(int32_t edges);

    Block* m_blocks = nullptr; // the block being carved first, the older ones after it
    f3dAtomLine* m_free = nullptr; // edges given back, linked through `next`
    int32_t m_used = 0; // edges carved from the first block
    int32_t m_held = 0;
};

// The edge record carries its own links, so it is the node of the edge list; the list keeps its
// edges in a pool of its own.
template <> struct fChainTraits<f3dAtomLine> {
    using Elem = f3dAtomLine;
    using Pool = fEdgePool;
    static Elem* ElemOf(f3dAtomLine* node) { return node; }
};

// A list of edges. The edges point at points owned elsewhere (a body's or region's point list).
// Every appended or inserted edge gets the next id 1, 2, 3...; ids are never reused by one list object,
// not even after Empty. Copying the list copies every edge with its id and point pointers; moving hands
// the edges over.
class fLineList : public fChain<f3dAtomLine, fChainRulesPlain> {
public:
    fLineList() = default;
    fLineList(const fLineList& other);
    fLineList(fLineList&& other) noexcept;
    fLineList& operator=(const fLineList& other);
    fLineList& operator=(fLineList&& other) noexcept;
    ~fLineList() = default;

    // Copies pStart, pEnd and flag of the given edge; feature starts at 0.
    f3dAtomLine* append(const f3dAtomLine& edge);
    // An edge between two points that stay owned by their own list; flag 1.
    f3dAtomLine* append(f3dPoint* start, f3dPoint* end);
    // Copies like append(edge); positions as fPtList::insert.
    void insert(const f3dAtomLine& edge, int32_t index);
    // Throws "索引号超界" and changes nothing outside 0 .. count - 1; returns 1.
    int DeleteAt(int32_t index);
    // 1 when an edge with that id was deleted (the cursor lands on the edge before it, or on the new
    // head), 0 when no edge has it.
    int DeleteById(int32_t id);
    // The last id handed out.
    int32_t GetIdCounter() const { return idCounter; }
    // Where the edges are kept.
    const fEdgePool& EdgeStorage() const { return NodePool(); }

private:
    f3dAtomLine* NewEdge(const f3dAtomLine& edge);

    int32_t idCounter = 0;
};

// One closed edge loop (a hole of a face). It owns its edge list; every list operation acts on it.
class fLoop {
public:
    int32_t reserved[2] = { 0, 0 }; // carried and copied; not used by the containers library

    f3dAtomLine* append(const f3dAtomLine& edge) { return edges.append(edge); }
    f3dAtomLine* append(f3dPoint* start, f3dPoint* end) { return edges.append(start, end); }
    void insert(const f3dAtomLine& edge, int32_t index) { edges.insert(edge, index); }
    f3dAtomLine* GetByIndex(int32_t index) { return edges.GetByIndex(index); }
    f3dAtomLine& operator[](int32_t index) { return edges[index]; }
    f3dAtomLine* GetFirst() { return edges.GetFirst(); }
    f3dAtomLine* GetNext() { return edges.GetNext(); }
    f3dAtomLine* GetPrev() { return edges.GetPrev(); }
    f3dAtomLine* GetTail() { return edges.GetTail(); }
    int32_t GetCurrentIndex() const { return edges.GetCurrentIndex(); }
    int32_t GetNodeNum() const { return edges.GetNodeNum(); }
    int DeleteAt(int32_t index) { return edges.DeleteAt(index); }
    operator fLineList*() { return &edges; }
    operator const fLineList*() const { return &edges; }
    fLineList& Edges() { return edges; }
    const fLineList& Edges() const { return edges; }

private:
    fLineList edges;
};

// A list of loops. append gives the new loop its own empty edge list; deleting a loop frees its edges.
class fLoopList : public fChain<fListNode<fLoop>, fChainRulesPlain> {
public:
    fLoop* append();
    // Inserts a loop owning copies of the given loop's edges.
    fLoop* insert(const fLoop& loop, int32_t index);
    // Throws "索引号超界" and changes nothing outside 0 .. count - 1; returns 1.
    int DeleteNode(int32_t index);
};
