// The point list: node allocation, the merge check and deletion.
#include "geometry/containers/pt_list.h"

#include "geometry/containers/chain_impl.h"
#include "geometry/entities/tolerances.h"

// Adds points to a linked chain and removes them. A new point is written into its node before the
// shared chain code links it, and the caller gets the address of the point inside the node. With
// merging on, the chain is searched before a node is allocated.
template class fChain<fListNode<f3dPoint>, fChainRulesPoints>;

f3dPoint* fPtList::append()
{
    return &LinkAppend(fChainNodeOps<fListNode<f3dPoint>>::New())->data;
}

f3dPoint* fPtList::append(const f3dPoint& pt, int merge)
{
    if (merge) {
        int32_t index = 0;
        for (fListNode<f3dPoint>* node = HeadNode(); node; node = node->next, ++index) {
            // The first match wins even over a nearer one: with points at x = 0 and 1.5e-9,
            // merging in 0.9e-9 returns the one at 0, its record unchanged.
            if ((node->data - pt).mod() < EPS) {
                SetCursor(node, index);
                return &node->data;
            }
        }
    }
    fListNode<f3dPoint>* node = fChainNodeOps<fListNode<f3dPoint>>::New();
    node->data = pt;
    return &LinkAppend(node)->data;
}

f3dPoint* fPtList::append(double x, double y, double z, int merge)
{
    return append(f3dPoint(x, y, z), merge);
}

f3dPoint* fPtList::insert(const f3dPoint& pt, int32_t index)
{
    fListNode<f3dPoint>* node = fChainNodeOps<fListNode<f3dPoint>>::New();
    node->data = pt;
    return &LinkInsert(node, index)->data;
}

int fPtList::DeleteAt(int32_t index)
{
    DeleteIndex(index);
    return 1;
}

int fPtList::DeleteCursor()
{
    if (!CursorNode())
        return 0;
    DeleteNodeLandingBefore(CursorNode());
    return 1;
}
