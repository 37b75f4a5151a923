// MirrorParts and its tests of legality, the mirrored attach data and the point numbers of copies.
#include "commands/mirror_parts.h"

#include "model/parts/angle/placement.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/undo.h"
#include "model/base/utilities.h"
#include "model/tower/view_items.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Serves three tests: a node closer than this to its symmetry axis is refused, an angle whose
// mirrored start falls this close to its own end is refused, and through kSamePlace two positions
// this close count as one.
constexpr double kAxisGap = 0.03;
// Two nodes within this of each other stand at one place, as the mirror nodes are found.
constexpr double kSamePlace = kAxisGap;

// Returns a reference so that a link can be both read and written. The numbering crosses the field
// names: type 1 is kept in mirYHandle and type 2 in mirXHandle, and JgMir follows the same order.
// Swapping them would link a part to the wrong partner.
uint32_t& NodeMir(CNode& node, int type)
{
    return type == 1 ? node.mirYHandle : type == 2 ? node.mirXHandle : node.mirZHandle;
}

uint32_t& JgMir(CJgPart& jg, int type)
{
    return type == 1 ? jg.mirYHandle : type == 2 ? jg.mirXHandle : jg.mirZHandle;
}

// Starting from a copy of p keeps any coordinate that MirPosPara does not write. Directions are
// passed through here as well as positions.
f3dPoint Mirrored(const f3dPoint& p, int type)
{
    f3dPoint out = p;
    MirPosPara(out, p, type);
    return out;
}

// The angle or combined angle with the handle.
CJgPart* FindJg(CTower& tower, uint32_t h)
{
    // Handles below kFirstHandle stand for "no part", so an unset father or attach handle gives
    // null without a search.
    if (h < kFirstHandle)
        return nullptr;
    if (CJgPart* jg = tower.Jg.FromHandle(h))
        return jg;
    return tower.GroupJg.FromHandle(h);
}

CNode* FindNode(CTower& tower, uint32_t h)
{
    return h > kFirstHandle ? tower.Node.FromHandle(h) : nullptr;
}

void SetMirLayer(CPart& copy, CPart& source, int type)
{
    // Zero filled, so a layer name of up to three characters stays terminated.
    char layer[4] = {};
    MirPartLayer(&source, type, layer);
    copy.SetLayer(layer);
}

// What a call made, for the roll-back.
struct Made {
    std::vector<uint32_t> nodes;
    std::vector<uint32_t> jgs;
    std::vector<uint32_t> groups;
    // Counts the handles this call pushed onto the undo step, so that the roll-back drops exactly
    // those and leaves what the caller had recorded before.
    int32_t handlesPushed = 0;
};

// Removes only what the call created. The links written into the source part are put back
// afterwards by MirrorParts from its saved copy.
void RollBack(CTower& tower, Made& made, CUndoStep& step)
{
    step.DropLastHandles(made.handlesPushed);
    using namespace vek::towerdel;
    for (uint32_t h : made.nodes) {
        tower.DispNodeSet.DeleteByHandle(h);
        DelViewEntity(h);
        RemoveNode(tower, h);
    }
    for (uint32_t h : made.jgs) {
        tower.DispPartSet.DeleteByHandle(h);
        DelViewEntity(h);
        RemoveJg(tower, h);
    }
    for (uint32_t h : made.groups) {
        tower.DispPartSet.DeleteByHandle(h);
        DelViewEntity(h);
        RemoveGroupJg(tower, h);
    }
}

// The handle goes into `made` and the undo step before the node is filled in, so a throw in a
// later step still finds the node and removes it.
CNode* NewMirNode(CTower& tower, CUndoStep& step, Made& made)
{
    CNode* node = tower.Node.Add(true);
    node->modifiedFlag = &tower.m_bModified;
    made.nodes.push_back(node->handle);
    step.AddHandle(node->handle);
    ++made.handlesPushed;
    return node;
}

// One mirror node of type t of p: steps 3.2 to 3.8 (without the mirror links).
CNode* MakeMirNode(CTower& tower, CNode& p, int t, const f3dPoint* attachDir, CUndoStep& step, Made& made)
{
    CNode* m = NewMirNode(tower, step, made);
    m->fatherNodeHandle = p.handle;
    if (CJgPart* father = FindJg(tower, p.fatherJgHandle)) {
        if (CJgPart* mir = father->GetMirJg(t))
            m->fatherJgHandle = mir->handle;
    }
    m->pos = Mirrored(p.pos, t);
    m->nodeNo = CalMirQuadNo(p.nodeNo, t);
    AddViewNode(m);
    m->CopyProperty(p);
    // Throws when an angle the node is attached to has no mirror of this type. The half-built
    // node, and any made before it for symmetry 4, are then removed by RollBack.
    MirrorNodeAttach(tower, p, *m, t);
    if (p.attachType == NODE_ATTACH_OFFSET || p.attachType == NODE_ATTACH_VERT_OFFSET) {
        m->attachOffset = p.attachOffset;
        CJgPart* attach = FindJg(tower, p.attachJg[0]);
        CJgPart* mirAttach = attach ? attach->GetMirJg(t) : nullptr;
        if (attachDir && mirAttach && mirAttach->startNode && mirAttach->endNode) {
            const f3dPoint w = mirAttach->endNode->pos - mirAttach->startNode->pos;
            // The offset counts along the attach angle from start to end, and the mirror angle may
            // run the other way. If the mirrored direction is (-1,0,0) and the mirror angle runs
            // (2,0,0), the product is -2 and an offset of 50 becomes -50. Without a known
            // direction the offset keeps its sign.
            if (Mirrored(*attachDir, t) * w <= 0)
                m->attachOffset = -p.attachOffset;
        }
    }
    SetMirLayer(*m, p, t);
    return m;
}

// All tests come before the first node is made. Refusals are thrown as CString for MirrorParts to
// catch and show.
void MirrorNode(CTower& tower, CNode& p, int s, CUndoStep& step, Made& made)
{
    f3dPoint dir;
    const f3dPoint* attachDir = nullptr;
    if (CJgPart* attach = FindJg(tower, p.attachJg[0]); attach && attach->startNode && attach->endNode) {
        dir = attach->endNode->pos - attach->startNode->pos;
        attachDir = &dir;
    }
    if (!IsNodeMirLegal(tower, p, s))
        throw CString("未通过对称合法性检测,不能对称构件");
    const double x = p.pos.x, y = p.pos.y;
    if (s >= 1 && s <= 3) {
        // A node this near the axis would get a mirror node on top of itself. Type 1 looks at x
        // alone, type 2 at y alone, and type 3 needs both small: a node at x = 0.02, y = 5 is
        // refused for type 1 but accepted for types 2 and 3.
        if (s == 1 && std::fabs(x) < kAxisGap)
            throw CString("原始节点距离Y轴太近,不能进行Y轴对称");
        if (s == 2 && std::fabs(y) < kAxisGap)
            throw CString("原始节点距离X轴太近,不能进行X轴对称");
        if (s == 3 && std::fabs(x) < kAxisGap && std::fabs(y) < kAxisGap)
            throw CString("原始节点距离Z轴太近,不能进行Z轴对称");
        CNode* m = MakeMirNode(tower, p, s, attachDir, step, made);
        NodeMir(p, s) = m->handle;
        NodeMir(*m, s) = p.handle;
        return;
    }
    // Only symmetry 4 gets here: the legality test rejects values outside 0 to 4, and MirrorParts
    // returns early on 0. Being near either axis is enough to refuse, since one of the three
    // images would fall on the node.
    if (std::fabs(x) < kAxisGap || std::fabs(y) < kAxisGap)
        throw CString("不满足XYZ对称的条件,不能进行XYZ对称");
    CNode* a = MakeMirNode(tower, p, 1, attachDir, step, made);
    CNode* b = MakeMirNode(tower, p, 2, attachDir, step, made);
    CNode* c = MakeMirNode(tower, p, 3, attachDir, step, made);
    // Mirror handles (type 1, 2, 3): P (A, B, C), A (P, C, B), B (C, P, A), C (B, A, P).
    CNode* links[4][4] = { { &p, a, b, c }, { a, &p, c, b }, { b, c, &p, a }, { c, b, a, &p } };
    // Column 0 of a row is the node itself, and column t its partner of type t. Two different
    // mirrorings in a row give the third, which is why A's partner of type 2 is C and its partner
    // of type 3 is B.
    for (auto& row : links)
        for (int t = 1; t <= 3; ++t)
            NodeMir(*row[0], t) = row[t]->handle;
}

CJgPart* NewMirJg(CTower& tower, CJgPart& p, CUndoStep& step, Made& made)
{
    CJgPart* r = nullptr;
    // The flag decides both the list the copy is created in and the cast below, so it may be set
    // only on objects that really are CGroupJgPart.
    if (p.classFlags & JG_CLASS_GROUP) {
        CGroupJgPart* group = tower.GroupJg.Add(true);
        group->groupStyle = static_cast<CGroupJgPart&>(p).groupStyle;
        made.groups.push_back(group->handle);
        r = group;
    } else {
        r = tower.Jg.Add(true);
        made.jgs.push_back(r->handle);
    }
    r->modifiedFlag = &tower.m_bModified;
    step.AddHandle(r->handle);
    ++made.handlesPushed;
    return r;
}

CJgPart* MakeMirJg(CTower& tower, CJgPart& p, int t, CNode* s, CNode* e, CUndoStep& step, Made& made)
{
    CJgPart* r = NewMirJg(tower, p, step, made);
    r->fatherJgHandle = p.handle;
    r->startNode = s;
    r->endNode = e;
    r->CopyProperty(p);
    for (int i = 0; i < 4; ++i) {
        r->gaugeX[i] = p.gaugeX[i];
        r->gaugeY[i] = p.gaugeY[i];
    }
    // A node that already has a father angle keeps it; only a node without one takes this copy as
    // its father. The ends may be nodes that existed before, even the source angle's own.
    for (CNode* end : { s, e })
        if (end && end->fatherJgHandle < kFirstHandle)
            end->fatherJgHandle = r->handle;
    SetMirLayer(*r, p, t);
    return r;
}

// 0 when neither end has a mirror node of the type.
int MirrorJg(CTower& tower, CJgPart& p, int s, CUndoStep& step, Made& made)
{
    if (!IsJgMirLegal(p, s))
        throw CString("未通过对称合法性检测,不能对称构件");
    if (!p.startNode || !p.endNode)
        throw CPtrException();
    // An end without a mirror node of the type is its own mirror where it lies on the plane of the
    // symmetry, else the node that stands at its mirror place; with neither the copy cannot be
    // made, and the end is named (the copy was joined to the member's own node, across the face).
    auto mirrorOf = [&](CNode& end, int t) {
        const f3dPoint image = Mirrored(end.pos, t);
        // Such an end is shared by the source and the copy: if the image lies 0.02 from the node,
        // no second node is looked for.
        if ((image - end.pos).mod() <= kSamePlace)
            return &end;
        // The first node in list order within the tolerance is taken, whether or not it is linked
        // as a mirror.
        for (CNode& n : tower.Node)
            if ((n.pos - image).mod() <= kSamePlace)
                return &n;
        CString text;
        text.Format("构件0X%X的%s节点0X%X没有%c轴对称节点,不能对称", p.handle, &end == p.startNode ? "始端" : "终端",
            end.handle, t == 1 ? 'Y' : t == 2 ? 'X' : 'Z');
        throw text;
    };
    auto ends = [&](int t, CNode*& a, CNode*& b) {
        a = p.startNode->GetMirNode(t);
        b = p.endNode->GetMirNode(t);
        // One linked end is enough to go on, and the other is then found by position or the call
        // throws. With neither linked the result is a plain 0, with no message, and nothing has
        // been made yet.
        if (!a && !b)
            return false;
        if (!a)
            a = mirrorOf(*p.startNode, t);
        if (!b)
            b = mirrorOf(*p.endNode, t);
        return true;
    };
    if (s >= 1 && s <= 3) {
        CNode *a = nullptr, *b = nullptr;
        if (!ends(s, a, b))
            return 0;
        CJgPart* r = MakeMirJg(tower, p, s, a, b, step, made);
        JgMir(p, s) = r->handle;
        JgMir(*r, s) = p.handle;
        AddViewRod(r);
        return 1;
    }
    // All three pairs of end nodes are settled before the first copy is made, so a type without
    // mirror nodes leaves nothing to remove.
    CNode* nodes[4][2] = {};
    for (int t = 1; t <= 3; ++t)
        if (!ends(t, nodes[t][0], nodes[t][1]))
            return 0;
    CJgPart* a = MakeMirJg(tower, p, 1, nodes[1][0], nodes[1][1], step, made);
    CJgPart* b = MakeMirJg(tower, p, 2, nodes[2][0], nodes[2][1], step, made);
    CJgPart* c = MakeMirJg(tower, p, 3, nodes[3][0], nodes[3][1], step, made);
    CJgPart* links[4][4] = { { &p, a, b, c }, { a, &p, c, b }, { b, c, &p, a }, { c, b, a, &p } };
    for (auto& row : links)
        for (int t = 1; t <= 3; ++t)
            JgMir(*row[0], t) = row[t]->handle;
    AddViewRod(a);
    AddViewRod(b);
    AddViewRod(c);
    return 1;
}

} // namespace

// The last digit, 0 to 3, tells which of four mirrored points this is. Type 1 swaps 0 with 1 and 2
// with 3, type 2 swaps 0 with 2 and 1 with 3, and type 3 turns d into 3 - d. So 120 gives 121, 122
// and 123, and 123 with type 3 gives 123 - 6 + 3 = 120. The pairing holds only for those four
// digits.
int CalMirQuadNo(int n, int type)
{
    const int d = n % 10;
    switch (type) {
    case 0:
        return n;
    case 1:
        return (d == 0 || d == 2) ? n + 1 : n - 1;
    case 2:
        return (d == 0 || d == 1) ? n + 2 : n - 2;
    case 3:
        return n - 2 * d + 3;
    default:
        throw "没有此种类型的对称";
    }
}

// A node placed by other nodes can be mirrored only when each of those has a mirror node of the
// wanted type, and of all three types for symmetry 4. Attach handles that lead to no node are
// ignored.
bool IsNodeMirLegal(CTower& tower, CNode& node, int symmetry)
{
    if (symmetry == 0)
        return true;
    if (symmetry < 0 || symmetry > 4)
        return false;
    for (uint32_t h : node.attachNode) {
        CNode* attach = FindNode(tower, h);
        if (!attach)
            continue;
        for (int t = 1; t <= 3; ++t) {
            if ((symmetry == t || symmetry == 4) && !attach->GetMirNode(t))
                return false;
        }
    }
    return true;
}

// Refuses an angle whose ends are each other's image, because its copy would lie on the angle
// itself. Testing the start is enough, as mirroring twice leads back to the same point.
bool IsJgMirLegal(CJgPart& jg, int symmetry)
{
    if (symmetry == 0)
        return true;
    if (symmetry < 0 || symmetry > 4 || !jg.startNode || !jg.endNode)
        return false;
    for (int t = 1; t <= 3; ++t) {
        if (symmetry != t && symmetry != 4)
            continue;
        const f3dPoint image = Mirrored(jg.startNode->pos, t);
        if ((image - jg.endNode->pos).mod() < kAxisGap)
            return false;
    }
    return true;
}

void MirrorNodeAttach(CTower& tower, const CNode& p, CNode& m, int type)
{
    if (type < 1 || type > 3)
        return;
    for (int k = 0; k < 2; ++k) {
        CNode* attach = FindNode(tower, p.attachNode[k]);
        if (!attach)
            continue;
        if (type == 3) {
            // Type 3 falls back to a type 1 or type 2 mirror and at last to the attach node
            // itself, while types 1 and 2 write 0. MirrorNode has already checked that the mirrors
            // exist, so the fallbacks matter only to a caller that has not called IsNodeMirLegal.
            CNode* mir = attach->GetMirNode(3);
            if (!mir)
                mir = attach->GetMirNode(1);
            if (!mir)
                mir = attach->GetMirNode(2);
            m.attachNode[k] = mir ? mir->handle : attach->handle;
        } else {
            CNode* mir = attach->GetMirNode(type);
            m.attachNode[k] = mir ? mir->handle : 0;
        }
    }
    const char* refusal = type == 1 ? "此工况下,不允许进行Y轴对称"
        : type == 2                 ? "此工况下,不允许进行X轴对称"
                                    : "此工况下,不允许进行对角线对称";
    for (int k = 0; k < 2; ++k) {
        // A handle that names no rod is skipped, and m keeps what it had in that slot.
        if (!tower.FromRodHandle(p.attachJg[k]))
            continue;
        CJgPart* attach = FindJg(tower, p.attachJg[k]);
        CJgPart* mir = attach ? attach->GetMirJg(type) : nullptr;
        if (!mir)
            throw CString(refusal);
        m.attachJg[k] = mir->handle;
    }
}

// Returns 1 on success and also when there is nothing to do: no part, symmetry 0, another part
// type, or a handle not found in the tower. A 0 means no mirror was made.
int MirrorParts(CTower& tower, CPart* part, int symmetry, CUndoStep& step)
{
    if (!part || symmetry == 0)
        return 1;
    if (part->partType != PART_TYPE_NODE && part->partType != PART_TYPE_ROD)
        return 1;
    Made made;
    // A full copy to restore the part from (the mirror links written into it).
    std::unique_ptr<CNode> savedNode;
    std::unique_ptr<CJgPart> savedJg;
    std::unique_ptr<CGroupJgPart> savedGroup;
    CNode* node = part->partType == PART_TYPE_NODE ? tower.Node.FromHandle(part->handle) : nullptr;
    CJgPart* jg = nullptr;
    CGroupJgPart* group = nullptr;
    if (part->partType == PART_TYPE_ROD) {
        // Combined angles are looked up first, since both kinds share PART_TYPE_ROD and a group
        // needs its own kind of saved copy.
        group = tower.GroupJg.FromHandle(part->handle);
        jg = group ? group : tower.Jg.FromHandle(part->handle);
    }
    if (node) {
        savedNode = std::make_unique<CNode>();
        savedNode->CopyFrom(*node);
    } else if (group) {
        savedGroup = std::make_unique<CGroupJgPart>();
        // The cast makes this the copy of the CJgPart share only, so the two group fields are
        // carried over separately.
        static_cast<CJgPart&>(*savedGroup).CopyFrom(*group);
        savedGroup->groupStyle = group->groupStyle;
        savedGroup->jgSpace = group->jgSpace;
    } else if (jg) {
        savedJg = std::make_unique<CJgPart>();
        savedJg->CopyFrom(*jg);
    } else {
        return 1;
    }
    try {
        if (node) {
            MirrorNode(tower, *node, symmetry, step, made);
            return 1;
        }
        return MirrorJg(tower, *jg, symmetry, step, made);
    } catch (...) {
        // Has to run inside the handler, while the exception is still current. Everything is
        // caught, as the code below throws CString, CPtrException and, from CalMirQuadNo, a plain
        // string.
        ShowCurrentException();
        RollBack(tower, made, step);
        // The part is restored after the copies are gone, so the saved state also overwrites
        // whatever their removal changed in it. The modifiedFlag pointer is held aside so that the
        // live part goes on reporting to the same flag.
        if (node) {
            int32_t* flag = node->modifiedFlag;
            node->CopyFrom(*savedNode);
            node->modifiedFlag = flag;
        } else if (group) {
            int32_t* flag = group->modifiedFlag;
            static_cast<CJgPart&>(*group).CopyFrom(*savedGroup);
            group->modifiedFlag = flag;
        } else {
            int32_t* flag = jg->modifiedFlag;
            jg->CopyFrom(*savedJg);
            jg->modifiedFlag = flag;
        }
        return 0;
    }
}
