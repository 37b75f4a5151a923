// Nodes and angles of small towers built by hand, for tests and benchmarks alike.
#pragma once

#include "model/tower/tower.h"

namespace vektest {

inline CNode* AddNode(CTower& tower, double x, double y, double z, const char* layer = "SPQ")
{
    CNode* n = tower.Node.Add(true);
    n->pos = f3dPoint(x, y, z);
    n->SetLayer(layer);
    return n;
}

// An angle between two nodes, leg width x thickness, with its X-leg normal as given and its Y-leg
// normal square to it and to the axis, of the hand rolled angles have: the Y-leg normal is X-leg
// normal x axis, so that each leg stands out from the other's outer face.
inline CJgPart* AddAngle(CTower& tower, CNode* s, CNode* e, double width, double thick, f3dPoint normX,
    const char* layer = "SXQ")
{
    CJgPart* jg = tower.Jg.Add(true);
    jg->startNode = s;
    jg->endNode = e;
    jg->SetLayer(layer);
    jg->classFlags = 1;
    jg->wingWide = width;
    jg->wingThick = thick;
    jg->SetStartPos(s->pos);
    jg->SetEndPos(e->pos);
    f3dPoint axis = e->pos - s->pos;
    jg->SetWingNormX(normX, 1);
    f3dPoint nx = jg->normX;
    f3dPoint ny(nx.y * axis.z - nx.z * axis.y, nx.z * axis.x - nx.x * axis.z, nx.x * axis.y - nx.y * axis.x);
    jg->SetWingNormY(ny, 1);
    jg->RefreshGauges();
    return jg;
}

} // namespace vektest
