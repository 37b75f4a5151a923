// Tower body generation for File New: straight, sloped and row-by-row bodies of four main angles.
#include "model/tower/body_gen.h"

#include "model/tower/tower.h"

#include <cstdio>

namespace {

// Partners of quadrant index i (0 to 3 for quadrants 1 to 4): y negated pairs 1-3 and 2-4, x
// negated pairs 1-2 and 3-4, both negated pairs 1-4 and 2-3.
int PartnerYNegated(int i) { return i ^ 2; }
int PartnerXNegated(int i) { return i ^ 1; }
int PartnerDiagonal(int i) { return i ^ 3; }

CNode* AddCornerNode(CTower& tower, int quad, double x, double y, double z)
{
    CNode* node = tower.Node.Add(true);
    node->attachType = NODE_ATTACH_NONE;
    char layer[4];
    std::snprintf(layer, sizeof(layer), "SP%d", quad);
    node->SetLayer(layer);
    node->pos.Set(x, y, z);
    return node;
}

CJgPart* AddMainJg(CTower& tower, int quad, CNode* start, CNode* end)
{
    CJgPart* jg = tower.Jg.Add(true);
    jg->startNode = start;
    jg->endNode = end;
    char layer[4];
    std::snprintf(layer, sizeof(layer), "SZ%d", quad);
    jg->SetLayer(layer);
    jg->bendDatumWing = 2; // leg normals referred to both legs
    return jg;
}

// A leg of the body is a straight line through its corner nodes, and stays one when its angles
// are designed again: every end takes its node (or, where a segment continues below, the lower
// segment's ridge) on the ridge. A flat-pushed start would leave the node whatever its offsets
// are, so that a redesigned leg would leave its nodes and kink where two segments meet.

// Start design of a main angle: the node is the base point.
void SetStartDesign(CJgPart& jg)
{
    SetNodeOnRidge(jg.EditStartPosPara());
    jg.EditStartPosPara().basePosStyle = 0;
}

// End design of a main angle: on the ridge of the angle below when the leg continues (base point
// style 1), else the node.
void SetEndDesign(CJgPart& jg, bool continuesBelow)
{
    SetNodeOnRidge(jg.EditEndPosPara());
    jg.EditEndPosPara().basePosStyle = continuesBelow ? 1 : 0;
}

} // namespace

void SetNodeOnRidge(CJgPosPara& para)
{
    para.ridgeStyle = 0;
    para.baseToRidgeStyle = 0;
    para.offsetXStyle = 4;
    para.offsetYStyle = 4;
    para.offsetXDist = 0.0;
    para.offsetYDist = 0.0;
}

int QuadSignX(int quad) { return (quad == 1 || quad == 3) ? 1 : -1; }

int QuadSignY(int quad) { return quad <= 2 ? 1 : -1; }

void SetQuadNodeMirInfo(CNode* const node[4])
{
    for (int i = 0; i < 4; ++i) {
        node[i]->mirYHandle = node[PartnerXNegated(i)]->handle;
        node[i]->mirXHandle = node[PartnerYNegated(i)]->handle;
        node[i]->mirZHandle = node[PartnerDiagonal(i)]->handle;
        if (i > 0)
            node[i]->fatherNodeHandle = node[0]->handle;
    }
}

void SetQuadJgMirInfo(CJgPart* const jg[4])
{
    for (int i = 0; i < 4; ++i) {
        jg[i]->mirXHandle = jg[PartnerYNegated(i)]->handle;
        jg[i]->mirYHandle = jg[PartnerXNegated(i)]->handle;
        jg[i]->mirZHandle = jg[PartnerDiagonal(i)]->handle;
        if (i > 0)
            jg[i]->fatherJgHandle = jg[0]->handle;
    }
}

void SetQuadJgWingNorm(CJgPart* const jg[4])
{
    struct LegSetting {
        f3dPoint normX, normY;
        int refX, refY; // quadrants of the reference angles
    };
    static const LegSetting kLegs[4] = {
        {f3dPoint(0, 1, 0), f3dPoint(1, 0, 0), 2, 3},
        {f3dPoint(-1, 0, 0), f3dPoint(0, 1, 0), 4, 1},
        {f3dPoint(1, 0, 0), f3dPoint(0, -1, 0), 1, 4},
        {f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0), 3, 2},
    };
    for (int i = 0; i < 4; ++i) {
        CJgPart& angle = *jg[i];
        if (angle.startNode)
            angle.SetStartPos(angle.startNode->pos);
        if (angle.endNode)
            angle.SetEndPos(angle.endNode->pos);
        const LegSetting& leg = kLegs[i];
        // The quadrant's outward directions serve as the stored normals and as the near normals
        // that choose the side of the designed ones.
        angle.SetWingNormX(leg.normX, 0);
        angle.SetWingNormY(leg.normY, 0);
        angle.EditNormXDesign().nearNorm = leg.normX;
        angle.EditNormYDesign().nearNorm = leg.normY;
        angle.EditNormXDesign().refJgHandle = jg[leg.refX - 1]->handle;
        angle.EditNormYDesign().refJgHandle = jg[leg.refY - 1]->handle;
        angle.EditNormXDesign().specified = 0;
        angle.EditNormYDesign().specified = 0;
        angle.DesignWingNormX();
        angle.DesignWingNormY();
    }
}

void CTower::GenStraightBody(double topOpening, double bottomOpening, double height)
{
    CNode* upper[4];
    CNode* lower[4];
    CJgPart* jg[4];
    for (int q = 1; q <= 4; ++q) {
        const int sx = QuadSignX(q), sy = QuadSignY(q);
        const int i = q - 1;
        upper[i] = AddCornerNode(*this, q, sx * topOpening / 2, sy * topOpening / 2, 0);
        lower[i] = AddCornerNode(*this, q, sx * bottomOpening / 2, sy * bottomOpening / 2, height);
        jg[i] = AddMainJg(*this, q, upper[i], lower[i]);
        upper[i]->fatherJgHandle = jg[i]->handle;
        lower[i]->fatherJgHandle = jg[i]->handle;
        SetStartDesign(*jg[i]);
        SetEndDesign(*jg[i], false);
        jg[i]->CalPosition();
    }
    SetQuadNodeMirInfo(upper);
    SetQuadNodeMirInfo(lower);
    SetQuadJgMirInfo(jg);
    SetQuadJgWingNorm(jg);
}

void CTower::GenSlopeBody(double topOpening, double bottomOpening, double slopeOpening, double slopeZ,
                          double height)
{
    CNode* upper[4];
    CNode* middle[4];
    CNode* lower[4];
    CJgPart* upperJg[4];
    CJgPart* lowerJg[4];
    for (int q = 1; q <= 4; ++q) {
        const int sx = QuadSignX(q), sy = QuadSignY(q);
        const int i = q - 1;
        upper[i] = AddCornerNode(*this, q, sx * topOpening / 2, sy * topOpening / 2, 0);
        middle[i] = AddCornerNode(*this, q, sx * slopeOpening / 2, sy * slopeOpening / 2, slopeZ);
        lower[i] = AddCornerNode(*this, q, sx * bottomOpening / 2, sy * bottomOpening / 2, height);
        upperJg[i] = AddMainJg(*this, q, upper[i], middle[i]);
        lowerJg[i] = AddMainJg(*this, q, middle[i], lower[i]);
        upper[i]->fatherJgHandle = upperJg[i]->handle;
        middle[i]->fatherJgHandle = lowerJg[i]->handle;
        lower[i]->fatherJgHandle = lowerJg[i]->handle;
        SetStartDesign(*upperJg[i]);
        SetEndDesign(*upperJg[i], true);
        SetStartDesign(*lowerJg[i]);
        SetEndDesign(*lowerJg[i], false);
        upperJg[i]->CalPosition();
        lowerJg[i]->CalPosition();
    }
    SetQuadNodeMirInfo(upper);
    SetQuadNodeMirInfo(middle);
    SetQuadNodeMirInfo(lower);
    SetQuadJgMirInfo(upperJg);
    SetQuadJgWingNorm(upperJg);
    SetQuadJgMirInfo(lowerJg);
    SetQuadJgWingNorm(lowerJg);
}

int CTower::GenBodyBySegments(const TOWER_SEG_OPENING* rows, int rowCount)
{
    if (!rows || rowCount < 2)
        return 1;
    const int segCount = rowCount - 1;
    CNode* upper[4] = {};
    for (int seg = 0; seg < segCount; ++seg) {
        CNode* lower[4];
        CJgPart* jg[4];
        for (int q = 1; q <= 4; ++q) {
            const int sx = QuadSignX(q), sy = QuadSignY(q);
            const int i = q - 1;
            if (seg == 0) {
                const TOWER_SEG_OPENING& top = rows[0];
                upper[i] = AddCornerNode(*this, q, sx * top.frontOpening / 2, sy * top.sideOpening / 2, top.z);
            }
            const TOWER_SEG_OPENING& row = rows[seg + 1];
            lower[i] = AddCornerNode(*this, q, sx * row.frontOpening / 2, sy * row.sideOpening / 2, row.z);
            jg[i] = AddMainJg(*this, q, upper[i], lower[i]);
            upper[i]->fatherJgHandle = jg[i]->handle; // the segment that starts at the node
            lower[i]->fatherJgHandle = jg[i]->handle; // until a segment below starts there
            SetStartDesign(*jg[i]);
            SetEndDesign(*jg[i], seg + 1 < segCount);
        }
        SetQuadNodeMirInfo(upper);
        SetQuadNodeMirInfo(lower);
        SetQuadJgMirInfo(jg);
        for (int i = 0; i < 4; ++i)
            upper[i] = lower[i];
    }
    // Positions only once every segment exists: an end design of style 1 needs the angle below.
    for (int seg = 0; seg < segCount; ++seg) {
        CJgPart* jg[4];
        for (int i = 0; i < 4; ++i) {
            jg[i] = Jg.GetByIndex(4 * seg + i);
            if (!jg[i])
                return 1;
        }
        for (CJgPart* angle : jg)
            angle->CalPosition();
        SetQuadJgWingNorm(jg);
    }
    return 1;
}
