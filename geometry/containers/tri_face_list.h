// fTriFaceList: the triangle list that holds a planar face's triangulation.
#pragma once

#include "geometry/containers/chain.h"
#include "geometry/entities/triface.h"

// Index access (GetByIndex, operator[]) moves the cursor to the element it returns. The copying forms
// take the three vertices of a triangle only; every new triangle has type 6.
class fTriFaceList : public fChain<fListNode<f3dTriFace>, fChainRulesFaces> {
public:
    f3dTriFace* append();
    f3dTriFace* append(const f3dTriFace& tri);
    // Checks the normal first (f3dTriFace::CalNorm): three collinear points throw
    // "点坐标或矢量的除数为零!" and nothing is added.
    f3dTriFace* append(const f3dPoint& a, const f3dPoint& b, const f3dPoint& c);
    f3dTriFace* insert(int32_t index);
    f3dTriFace* insert(const f3dTriFace& tri, int32_t index);
    f3dTriFace* insert(const f3dPoint& a, const f3dPoint& b, const f3dPoint& c, int32_t index);
    // Throws "索引号超界" and changes nothing outside 0 .. count - 1; returns 1.
    int DeleteNode(int32_t index);
};
