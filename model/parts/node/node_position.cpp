// CNode::CalPosition: a node's position by its attach type, after the nodes it depends on.
#include "model/parts/node/node.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/entities/tolerances.h"
#include "model/parts/calc_guard.h"
#include "model/parts/datum/datum_lookup.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>

using namespace vek::datum;

namespace {

[[noreturn]] void ThrowFormatted(const char* format, uint32_t handle)
{
    throw FormatText(format, handle);
}

CNode* AttachNode(CTower* tower, const CNode& node, int i)
{
    if (CNode* found = FindNode(tower, node.attachNode[i]))
        return found;
    ThrowFormatted(
        i == 0 ? "0X%X节点的第一个依附节点已丢失,操作错误!" : "0X%X节点的第二个依附节点已丢失,操作错误!",
        node.handle);
}

CJgPart* AttachJg(CTower* tower, const CNode& node, int i)
{
    // A bent angle places the node by its segment nearest to the node's current position.
    if (CJgPart* found = FindRodAsJg(tower, node.attachJg[i], &node.pos))
        return found;
    ThrowFormatted(
        i == 0 ? "0X%X节点的第一根依附角钢已丢失,操作错误!" : "0X%X节点的第二根依附角钢已丢失,操作错误!",
        node.handle);
}

// The end nodes of an attach angle; an angle without them cannot place anything.
void EndNodes(const CJgPart& jg, CNode*& start, CNode*& end)
{
    start = jg.startNode;
    end = jg.endNode;
    if (!start || !end)
        throw CPtrException();
}

// Brings an attach node or an end node of an attach angle up to date. A node already marked (the
// node itself, or one on a chain back to it) keeps its current position.
void Refresh(CNode* attach)
{
    attach->CalPosition();
}

// Types 1 to 3: on the line through the two attach nodes with one coordinate kept. The line must
// not run across that coordinate's axis, which includes two coincident attach nodes.
f3dPoint KeepCoordinate(const CNode& node, const f3dPoint& p1, const f3dPoint& p2)
{
    f3dPoint d = (p2 - p1).normalized();
    f3dPoint p = node.pos;
    switch (node.attachType) {
    case NODE_ATTACH_X_ON_LINE:
        if (std::fabs(d.x) < EPS)
            ThrowFormatted("X坐标不变节点0X%X的两依附节点X坐标相同,数据错误", node.handle);
        p.y = p1.y + (p.x - p1.x) * d.y / d.x;
        p.z = p1.z + (p.x - p1.x) * d.z / d.x;
        break;
    case NODE_ATTACH_Y_ON_LINE:
        if (std::fabs(d.y) < EPS)
            ThrowFormatted("Y坐标不变节点0X%X的两依附节点Y坐标相同,数据错误", node.handle);
        p.x = p1.x + (p.y - p1.y) * d.x / d.y;
        p.z = p1.z + (p.y - p1.y) * d.z / d.y;
        break;
    default:
        if (std::fabs(d.z) < EPS)
            ThrowFormatted("Z坐标不变节点0X%X的两依附节点相互水平,数据错误", node.handle);
        p.x = p1.x + (p.z - p1.z) * d.x / d.z;
        p.y = p1.y + (p.z - p1.z) * d.y / d.z;
        break;
    }
    return p;
}

// The position by type; every lookup and every dependency comes before the position is written.
int PositionByType(CNode& node)
{
    CTower* tower = CTower::GetCurTower();
    switch (node.attachType) {
    case NODE_ATTACH_NONE:
        return 1;
    case NODE_ATTACH_X_ON_LINE:
    case NODE_ATTACH_Y_ON_LINE:
    case NODE_ATTACH_Z_ON_LINE:
    case NODE_ATTACH_SCALE: {
        CNode* n1 = AttachNode(tower, node, 0);
        CNode* n2 = AttachNode(tower, node, 1);
        Refresh(n1);
        Refresh(n2);
        if (node.attachType == NODE_ATTACH_SCALE)
            SetCoords(node, node.pos, n1->pos + (n2->pos - n1->pos) * node.attachScale);
        else
            SetCoords(node, node.pos, KeepCoordinate(node, n1->pos, n2->pos));
        return 1;
    }
    case NODE_ATTACH_CROSS: {
        CJgPart* jg1 = AttachJg(tower, node, 0);
        CJgPart* jg2 = AttachJg(tower, node, 1);
        CNode *s1, *e1, *s2, *e2;
        EndNodes(*jg1, s1, e1);
        EndNodes(*jg2, s2, e2);
        for (CNode* end : { s1, e1, s2, e2 })
            Refresh(end);
        // Lines that meet beyond an angle still place the node; skew lines and degenerate
        // angles do not (the point written for skew lines is not taken).
        f3dPoint cross;
        int code = Int3dll(s1->pos, e1->pos, s2->pos, e2->pos, cross);
        if (code == 0 || code == -1)
            ThrowFormatted("节点0X%X的两根依附交叉角钢不交于两角钢的内点,数据错误!", node.handle);
        SetCoords(node, node.pos, cross);
        return 1;
    }
    case NODE_ATTACH_SAME_Z:
    case NODE_ATTACH_OFFSET:
    case NODE_ATTACH_VERT_OFFSET: {
        CJgPart* jg = AttachJg(tower, node, 0);
        CNode* n1 = AttachNode(tower, node, 0);
        CNode *s, *e;
        EndNodes(*jg, s, e);
        if (node.attachType == NODE_ATTACH_OFFSET) {
            if (s == &node)
                s = n1;
            if (e == &node)
                e = n1;
        }
        Refresh(s);
        Refresh(e);
        Refresh(n1);
        f3dPoint d = (e->pos - s->pos).normalized();
        if (node.attachType == NODE_ATTACH_SAME_Z) {
            if (std::fabs(d.z) < EPS)
                ThrowFormatted("等高节点0X%X的依附角钢水平,数据错误", node.handle);
            SetCoords(node, node.pos, s->pos + d * ((n1->pos.z - s->pos.z) / d.z));
        } else if (node.attachType == NODE_ATTACH_OFFSET) {
            SetCoords(node, node.pos, n1->pos + d * node.attachOffset);
        } else {
            if (std::fabs(d.z) < EPS)
                ThrowFormatted("垂直偏节点0X%X与其坐标依附节点相互水平,数据错误", node.handle);
            SetCoords(node, node.pos, n1->pos + d * (node.attachOffset / d.z));
        }
        return 1;
    }
    case NODE_ATTACH_PLANE_XY:
    case NODE_ATTACH_PLANE_YZ:
    case NODE_ATTACH_PLANE_XZ: {
        CDatumPlane* plane = FindPlane(tower, node.datumPlaneHandle);
        if (!plane)
            throw CPtrException();
        plane->UpdatePlane();
        f3dPoint norm = plane->GetNorm();
        f3dPoint base = plane->GetBasePt();
        f3dPoint dir = node.attachType == NODE_ATTACH_PLANE_XY ? f3dPoint(0, 0, 1)
            : node.attachType == NODE_ATTACH_PLANE_YZ          ? f3dPoint(1, 0, 0)
                                                               : f3dPoint(0, 1, 0);
        f3dPoint p;
        if (Int3dlf(&p, node.pos, dir, base, norm) == 1)
            SetCoords(node, node.pos, p);
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace

// The mark ends the recursion: a node reached again through a chain of attach nodes or angle end
// nodes answers 0 and its partners go on with its current position, so a chain back to the node
// still places it. The guard stays for a node asked for again after someone cleared its mark
// while it was being computed; that frame leaves the node where it is.
int CNode::CalPosition()
{
    if (reserved0)
        return 0;
    reserved0 = 1;
    if (fatherJgHandle < kFirstHandle)
        return 0;
    CCalcGuard guard(this);
    try {
        return PositionByType(*this);
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return 1;
    } catch (const CCycleFound& cycle) {
        if (cycle.part != this)
            throw;
        return 0;
    }
}
