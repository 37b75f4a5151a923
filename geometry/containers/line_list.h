// Edge lists: fLineList (edges that are their own nodes), fLoop (one closed loop) and fLoopList.
#pragma once

#include "geometry/containers/chain.h"
#include "geometry/entities/atomline.h"

// The edge record carries its own links, so it is the node of the edge list.
template <> struct fChainTraits<f3dAtomLine> {
    using Elem = f3dAtomLine;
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
