// The curve list: node allocation and deletion.
#include "geometry/containers/curve_list.h"

#include "geometry/containers/chain_impl.h"

// Adds and deletes whole curve records in a linked chain. The caller's curve is copied into a
// fresh node before linking, so the returned pointer refers to the list's copy, not the argument.
template class fChain<fListNode<f3dCurve>, fChainRulesPlain>;

f3dCurve* fCurveList::append(const f3dCurve& curve)
{
    fListNode<f3dCurve>* node = fChainNodeOps<fListNode<f3dCurve>>::New();
    node->data = curve;
    return &LinkAppend(node)->data;
}

f3dCurve* fCurveList::insert(const f3dCurve& curve, int32_t index)
{
    fListNode<f3dCurve>* node = fChainNodeOps<fListNode<f3dCurve>>::New();
    node->data = curve;
    return &LinkInsert(node, index)->data;
}

int fCurveList::DeleteNode(int32_t index)
{
    DeleteIndex(index);
    return 1;
}
