// fCurveList: a list of whole curve records.
#pragma once

#include "geometry/containers/chain.h"
#include "geometry/entities/curve.h"

class fCurveList : public fChain<fListNode<f3dCurve>, fChainRulesPlain> {
public:
    f3dCurve* append(const f3dCurve& curve);
    f3dCurve* insert(const f3dCurve& curve, int32_t index);
    // Throws "索引号超界" and changes nothing outside 0 .. count - 1; returns 1.
    int DeleteNode(int32_t index);
};
