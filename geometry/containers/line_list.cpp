// The edge list and the loop list: node allocation, edge ids and deletion.
#include "geometry/containers/line_list.h"

#include "geometry/containers/chain_impl.h"

#include <algorithm>
#include <utility>

// The edge record is its own node: a copy takes the edge's data, never its links.
template <> struct fChainNodeOps<f3dAtomLine> {
    static f3dAtomLine* New() { return new f3dAtomLine(); }
    static f3dAtomLine* Clone(const f3dAtomLine* src)
    {
        f3dAtomLine* edge = new f3dAtomLine();
        edge->id = src->id;
        edge->pStart = src->pStart;
        edge->pEnd = src->pEnd;
        edge->feature = src->feature;
        edge->flag = src->flag;
        return edge;
    }
    static void Free(f3dAtomLine* edge) { delete edge; }
};

template class fChain<f3dAtomLine, fChainRulesPlain>;
template class fChain<fListNode<fLoop>, fChainRulesPlain>;

using LineChain = fChain<f3dAtomLine, fChainRulesPlain>;

fLineList::fLineList(const fLineList& other)
    : LineChain(other)
    , idCounter(other.idCounter)
{
}

fLineList::fLineList(fLineList&& other) noexcept
    : LineChain(std::move(other))
    , idCounter(other.idCounter)
{
}

// The copied edges keep their ids; new edges continue above every id either list has handed out.
fLineList& fLineList::operator=(const fLineList& other)
{
    LineChain::operator=(other);
    idCounter = std::max(idCounter, other.idCounter);
    return *this;
}

fLineList& fLineList::operator=(fLineList&& other) noexcept
{
    LineChain::operator=(std::move(other));
    idCounter = std::max(idCounter, other.idCounter);
    return *this;
}

f3dAtomLine* fLineList::NewEdge(const f3dAtomLine& edge)
{
    f3dAtomLine* node = fChainNodeOps<f3dAtomLine>::New();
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
    node->data = loop;
    return &LinkInsert(node, index)->data;
}

int fLoopList::DeleteNode(int32_t index)
{
    DeleteIndex(index);
    return 1;
}
