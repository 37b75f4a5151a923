// The planar face's ownership (copy, move, destruction) and the face list.
#include "geometry/containers/poly_face.h"

#include "geometry/containers/chain_impl.h"

#include <algorithm>
#include <utility>

// Controls what a planar face owns and how faces are numbered in their list. Edges, loops and
// triangles are copied or handed over so that no two faces share them, while the points stay with
// their owner. The list gives each new face the next id from a counter that never goes back.
template class fChain<fListNode<f3dPolyFace>, fChainRulesFaces>;

f3dPolyFace::f3dPolyFace(const f3dPolyFace& src)
    : id(src.id)
    , color(src.color)
{
    src.outerEdges.ForEach([&](f3dAtomLine& edge) {
        // Appending numbers the edges afresh: an outline with ids 5 and 9 is copied with ids 1 and
        // 2.
        outerEdges.append(edge);
        return true;
    });
    src.innerLoops.ForEach([&](fLoop& loop) {
        // Inserting at the current count puts each loop at the end, keeping the order. Unlike the
        // outline's, the edges of a loop keep their ids.
        innerLoops.insert(loop, innerLoops.GetNodeNum());
        return true;
    });
}

f3dPolyFace::f3dPolyFace(f3dPolyFace&& src) noexcept
    : id(src.id)
    , outerEdges(std::move(src.outerEdges))
    , innerLoops(std::move(src.innerLoops))
    , color(src.color)
    , triangles(std::exchange(src.triangles, nullptr))
{
}

f3dPolyFace& f3dPolyFace::operator=(const f3dPolyFace& src)
{
    // Without this test a self-assignment would delete the triangles before copying them.
    if (this == &src)
        return *this;
    id = src.id;
    outerEdges = src.outerEdges;
    innerLoops = src.innerLoops;
    color = src.color;
    // The pointer is null before the new list is allocated, so if that throws, the destructor does
    // not delete the old list again.
    FreeTriangles();
    if (src.triangles)
        triangles = new fTriFaceList(*src.triangles);
    return *this;
}

f3dPolyFace& f3dPolyFace::operator=(f3dPolyFace&& src) noexcept
{
    if (this == &src)
        return *this;
    id = src.id;
    outerEdges = std::move(src.outerEdges);
    innerLoops = std::move(src.innerLoops);
    color = src.color;
    FreeTriangles();
    // The source gives up its pointer, so only one face deletes the triangles.
    triangles = std::exchange(src.triangles, nullptr);
    return *this;
}

f3dPolyFace::~f3dPolyFace()
{
    FreeTriangles();
}

void f3dPolyFace::FreeTriangles()
{
    delete triangles;
    triangles = nullptr;
}

using FaceChain = fChain<fListNode<f3dPolyFace>, fChainRulesFaces>;

fPolyFaceList::fPolyFaceList(const fPolyFaceList& other)
    : FaceChain(other)
    , idCounter(other.idCounter)
{
}

// The base move leaves the source's counter alone, so it can still be read here, and the source
// goes on numbering from it.
fPolyFaceList::fPolyFaceList(fPolyFaceList&& other) noexcept
    : FaceChain(std::move(other))
    , idCounter(other.idCounter)
{
}

// The copied faces keep their ids; new faces continue above every id either list has handed out.
fPolyFaceList& fPolyFaceList::operator=(const fPolyFaceList& other)
{
    FaceChain::operator=(other);
    // With 3 here and 8 in the other list, the next new face gets 9.
    idCounter = std::max(idCounter, other.idCounter);
    return *this;
}

fPolyFaceList& fPolyFaceList::operator=(fPolyFaceList&& other) noexcept
{
    FaceChain::operator=(std::move(other));
    idCounter = std::max(idCounter, other.idCounter);
    return *this;
}

f3dPolyFace* fPolyFaceList::append()
{
    fListNode<f3dPolyFace>* node = fChainNodeOps<fListNode<f3dPolyFace>>::New();
    node->data.id = ++idCounter;
    return &LinkAppend(node)->data;
}

f3dPolyFace* fPolyFaceList::insert(int32_t index)
{
    fListNode<f3dPolyFace>* node = fChainNodeOps<fListNode<f3dPolyFace>>::New();
    // Ids follow the order of creation, not the position: a face inserted between faces 1 and 2
    // gets 3.
    node->data.id = ++idCounter;
    return &LinkInsert(node, index)->data;
}

int fPolyFaceList::DeleteAt(int32_t index)
{
    DeleteIndex(index);
    return 1;
}

int fPolyFaceList::DeleteById(int32_t id)
{
    for (fListNode<f3dPolyFace>* node = HeadNode(); node; node = node->next) {
        if (node->data.id == id) {
            // This frees the node, so the search returns at once instead of following its link.
            DeleteNodeLandingBefore(node);
            return 1;
        }
    }
    return 0;
}
