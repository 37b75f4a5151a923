// The triangle list: node allocation with the normal check of the three-point forms.
#include "geometry/containers/tri_face_list.h"

#include "geometry/containers/chain_impl.h"

// Keeps triangles by value in a linked chain, filling each node before it is linked. Three loose
// points must pass a normal check first, while a ready f3dTriFace or an empty one goes in
// unchecked. f3dPolyFace::ExplodeToTriFace adds its triangles by the checked route, so a collinear
// triple makes it throw.
template class fChain<fListNode<f3dTriFace>, fChainRulesFaces>;

namespace {

using TriNode = fListNode<f3dTriFace>;

TriNode* NewTri(const f3dTriFace* src)
{
    TriNode* node = fChainNodeOps<TriNode>::New();
    if (src) {
        // Vertices alone are taken over; the source's id, pen and other header fields stay behind,
        // and the node keeps those it was created with.
        for (int i = 0; i < 3; ++i)
            node->data.pt[i] = src->pt[i];
    }
    return node;
}

// Builds the triangle and checks its normal before anything is allocated, so a throw adds nothing.
f3dTriFace CheckedTri(const f3dPoint& a, const f3dPoint& b, const f3dPoint& c)
{
    f3dTriFace tri;
    tri.pt[0] = a;
    tri.pt[1] = b;
    tri.pt[2] = c;
    // Called for its throw: (0,0,0) (1,0,0) (2,0,0) stops here, before NewTri runs.
    tri.CalNorm();
    return tri;
}

} // namespace

f3dTriFace* fTriFaceList::append()
{
    return &LinkAppend(NewTri(nullptr))->data;
}

f3dTriFace* fTriFaceList::append(const f3dTriFace& tri)
{
    return &LinkAppend(NewTri(&tri))->data;
}

f3dTriFace* fTriFaceList::append(const f3dPoint& a, const f3dPoint& b, const f3dPoint& c)
{
    f3dTriFace tri = CheckedTri(a, b, c);
    return &LinkAppend(NewTri(&tri))->data;
}

f3dTriFace* fTriFaceList::insert(int32_t index)
{
    return &LinkInsert(NewTri(nullptr), index)->data;
}

f3dTriFace* fTriFaceList::insert(const f3dTriFace& tri, int32_t index)
{
    return &LinkInsert(NewTri(&tri), index)->data;
}

f3dTriFace* fTriFaceList::insert(const f3dPoint& a, const f3dPoint& b, const f3dPoint& c, int32_t index)
{
    f3dTriFace tri = CheckedTri(a, b, c);
    return &LinkInsert(NewTri(&tri), index)->data;
}

int fTriFaceList::DeleteNode(int32_t index)
{
    DeleteIndex(index);
    return 1;
}
