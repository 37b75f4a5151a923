// Member subdivision: one angle (and its mirror members) cut into a chain at listed distances.
#include "commands/command_host.h"
#include "commands/model_commands.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "commands/node_maker.h"

#include "model/base/client_mode.h"
#include "model/tower/body_gen.h"
#include "model/parts/angle/placement.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/document/vekdoc.h"
#include "model/tower/undo.h"
#include "model/tower/undo_design.h"
#include "model/tower/view_items.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int kSignX[4] = { 1, -1, 1, -1 };
constexpr int kSignY[4] = { 1, 1, -1, -1 };

uint32_t& NodeMir(CNode& node, int type)
{
    return type == 1 ? node.mirYHandle : type == 2 ? node.mirXHandle : node.mirZHandle;
}

uint32_t& JgMir(CJgPart& jg, int type)
{
    return type == 1 ? jg.mirYHandle : type == 2 ? jg.mirXHandle : jg.mirZHandle;
}

struct Slot {
    CJgPart* member = nullptr;
    CNode* base = nullptr;
    CNode* far = nullptr;
    CJgPart* previous = nullptr; // the new angle of the row before
};

// The mirror j of a point (j as the slots count: 1 Y, 2 X, 3 Z).
f3dPoint MirrorOf(const f3dPoint& p, int j)
{
    return f3dPoint(kSignX[j] * p.x, kSignY[j] * p.y, p.z);
}

// Whether the mirror lies as the image j of the line from b to e, either way round.
bool LiesAsImage(const CJgPart& mirror, const f3dPoint& b, const f3dPoint& e, int j)
{
    const f3dPoint mb = MirrorOf(b, j), me = MirrorOf(e, j);
    const f3dPoint s = mirror.startNode->pos, t = mirror.endNode->pos;
    return ((s - mb).mod() < 1 && (t - me).mod() < 1) || ((t - mb).mod() < 1 && (s - me).mod() < 1);
}

// A cut point within this of a node is that node: a second node there would stand on it.
constexpr double kOnNode = 1.0;

// The node already at the point, if any.
CNode* NodeAt(CTower& tower, const f3dPoint& p)
{
    for (CNode& node : tower.Node) {
        if ((node.pos - p).mod() < kOnNode)
            return &node;
    }
    return nullptr;
}

// The cut points along the line from b by d, one a row of distances.
std::vector<f3dPoint> CutPoints(const f3dPoint& b, const f3dPoint& d, int axis, const std::vector<double>& dists)
{
    std::vector<f3dPoint> points;
    f3dPoint p = b;
    for (double di : dists) {
        switch (axis) {
        case 0:
            p += f3dPoint(di, di * d.y / d.x, di * d.z / d.x);
            break;
        case 1:
            p += f3dPoint(di * d.x / d.y, di, di * d.z / d.y);
            break;
        case 2:
            p += f3dPoint(di * d.x / d.z, di * d.y / d.z, di);
            break;
        default:
            p += d.normalized() * di;
            break;
        }
        points.push_back(p);
    }
    return points;
}

// The end design record reset to "分两步偏移", node projected to the ridge, custom self-offsets 0.
void ResetEndRecord(CJgPosPara& para)
{
    SetNodeOnRidge(para);
    para.basePosStyle = 1;
}

// Slots a and b are images of each other by mirror type a ^ b (slot 1 x negated, 2 y negated).
// A node that was there before the cut keeps its father node and the mirrors it has; a new node
// names it as its mirror only where it can name the new node back.
void LinkRow(CTower& tower, CNode* const nodes[4], CJgPart* const jgs[4], const bool isNew[4])
{
    auto free = [&](int a, int type) { return !tower.Node.FromHandle(NodeMir(*nodes[a], type)); };
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            if (a == b || !nodes[a] || !nodes[b])
                continue;
            if (isNew[a] && !isNew[b] && free(b, a ^ b))
                NodeMir(*nodes[b], a ^ b) = nodes[a]->handle;
            if (isNew[a] && (isNew[b] || NodeMir(*nodes[b], a ^ b) == nodes[a]->handle))
                NodeMir(*nodes[a], a ^ b) = nodes[b]->handle;
            JgMir(*jgs[a], a ^ b) = jgs[b]->handle;
        }
        if (a > 0 && nodes[a]) {
            if (isNew[a])
                nodes[a]->fatherNodeHandle = nodes[0]->handle;
            jgs[a]->fatherJgHandle = jgs[0]->handle;
        }
    }
}

// A piece of a combined member is a combined angle of the member's style.
CJgPart* NewAngle(CTower& tower, const CJgPart& member)
{
    CJgPart* a = nullptr;
    if (member.classFlags & JG_CLASS_GROUP) {
        CGroupJgPart* group = tower.GroupJg.Add(true);
        if (const CGroupJgPart* from = tower.GroupJg.FromHandle(member.handle))
            group->groupStyle = from->groupStyle;
        a = group;
    } else {
        a = tower.Jg.Add(true);
    }
    a->modifiedFlag = &tower.m_bModified;
    return a;
}

void CopyLegNormals(CJgPart& to, CJgPart& from, bool reversed)
{
    const f3dPoint nx = from.GetWingNormX(), ny = from.GetWingNormY();
    if (!reversed) {
        to.SetNormXDesign(from.NormXDesign());
        to.SetNormYDesign(from.NormYDesign());
        to.SetWingNormX(nx);
        to.SetWingNormY(ny);
    } else {
        to.SetNormXDesign(from.NormYDesign());
        to.SetNormYDesign(from.NormXDesign());
        to.SetWingNormX(ny);
        to.SetWingNormY(nx);
    }
}

void Recalculate(CTower& tower, CJgPart* jg, bool isNew)
{
    jg->ClearCalFlags();
    jg->CalPosition();
    if (isNew)
        jg->ResetInsideNodeFather();
    if (jg->classFlags & JG_CLASS_GROUP) {
        CGroupJgPart* group = tower.GroupJg.FromHandle(jg->handle);
        if (group) {
            group->AppendSonJg();
            group->UpdateSonJgBasicInfo();
            group->UpdateSonJgWingNorm();
            group->UpdateSonJgPos();
        }
    }
}

// In client mode a member is cut only by the user who holds all of it, its two ends too: the cut
// changes its ends and makes parts that stand only with it. Shows the refusal naming the member.
bool MayCut(const CJgPart& member)
{
    if (!IsClientMode() || (HasPermission(member.permission) && HasPermission(member.startPermission) &&
                            HasPermission(member.endPermission)))
        return true;
    ShowMessage(FormatText("没有角钢0X%X的修改权限，不能分段！", member.handle));
    return false;
}

} // namespace

int SegmentJg(ICommandHost& host, CTower& tower, CPart* part)
{
    CJgPart* member = nullptr;
    if (part && part->partType == PART_TYPE_ROD) {
        member = tower.Jg.FromHandle(part->handle);
        if (!member)
            member = tower.GroupJg.FromHandle(part->handle);
    }
    if (!member || !member->startNode || !member->endNode) {
        ShowMessage("没有选中合适的塔构件");
        return 0;
    }
    if (!MayCut(*member))
        return 0;
    CSegmentDlg dlg;
    dlg.SetJg(*member);
    dlg.OnInitDialog();
    if (RunDialog(dlg) != IDOK || dlg.m_dists.empty())
        return 0;
    const int axis = dlg.m_iAxis;
    const int symmetry = dlg.m_iSymmetry;
    const f3dPoint s = member->startNode->pos, e = member->endNode->pos;
    const bool forward = (axis == 0 && s.x < e.x) || (axis == 1 && s.y < e.y) || (axis == 2 && s.z < e.z) || axis == 3;
    const bool reversed = !forward;
    const f3dPoint b = reversed ? e : s;
    const f3dPoint d = (reversed ? s : e) - b;
    // A distance along an axis in which the member does not advance has no cut point.
    const double advance = axis == 0 ? d.x : axis == 1 ? d.y : axis == 2 ? d.z : d.mod();
    if (std::fabs(advance) < 1e-9) {
        ShowMessage("分段点超界，你不能以此轴为基准轴！");
        return 0;
    }
    // A cut point on the member's end or on the cut point before it cuts nothing: the piece there
    // would have no length, its two nodes one point twice.
    std::vector<f3dPoint> points;
    for (const f3dPoint& p : CutPoints(b, d, axis, dlg.m_dists)) {
        const f3dPoint& last = points.empty() ? b : points.back();
        if ((p - last).mod() >= kOnNode && (p - (b + d)).mod() >= kOnNode)
            points.push_back(p);
    }
    if (points.empty()) {
        ShowMessage("分段点都落在角钢的端节点上，没有可分的段！");
        return 0;
    }
    // The mirrors the cut reaches are held to the same rule, before anything is cut.
    for (int t = 1; t <= 3; ++t) {
        CJgPart* mirror = symmetry == t || symmetry == 4 ? member->GetMirJg(t) : nullptr;
        if (mirror && mirror->startNode && mirror->endNode && LiesAsImage(*mirror, s, e, t) && !MayCut(*mirror))
            return 0;
    }

    // The cut is one undo step of everything it changed: the pieces and nodes it made, and what it
    // worked out again on the members, nodes and mirrors already there (the record of the new
    // pieces alone left the model a few bytes off after an undo). The record below keeps the
    // handles of what it made apart.
    CDesignUndoStep image(tower, CVekDoc::kFileVersion);
    CUndoBuffers ownRecord;
    CUndoStep undo(UNDO_NEW_NODES_AND_JGS, ownRecord);
    // The father angles before the step: the far nodes and the nodes inside the new pieces take
    // a piece as father, and undo gives them back their own.
    std::map<uint32_t, uint32_t> fathers;
    for (const CNode& node : tower.Node)
        fathers.emplace(node.handle, node.fatherJgHandle);
    Slot slots[4];
    slots[0].member = member;
    for (int t = 1; t <= 3; ++t) {
        if (symmetry == t || symmetry == 4)
            slots[t].member = member->GetMirJg(t);
        if (slots[t].member && (!slots[t].member->startNode || !slots[t].member->endNode))
            slots[t].member = nullptr;
        // A mirror that no longer lies as the member's image (a piece of a member cut before, say)
        // is not cut: the mirrored cut points lay off it or on its end, where the cut made a piece
        // of no length.
        if (slots[t].member && !LiesAsImage(*slots[t].member, s, e, t))
            slots[t].member = nullptr;
    }
    for (int j = 0; j < 4; ++j) {
        Slot& slot = slots[j];
        if (!slot.member)
            continue;
        slot.base = reversed ? slot.member->endNode : slot.member->startNode;
        slot.far = reversed ? slot.member->startNode : slot.member->endNode;
        undo.SaveJg(*slot.member);
        // The sub-angles of a combined member follow it to the first cut point.
        if (CGroupJgPart* group = tower.GroupJg.FromHandle(slot.member->handle)) {
            for (int k = 1; k <= 4; ++k) {
                if (CJgPart* son = group->SonJg(k))
                    undo.SaveJg(*son);
            }
        }
        undo.AddHandle(slot.member->handle);
        tower.DispPartSet.DeleteByHandle(slot.member->handle);
        if (j == 0)
            undo.SaveNode(*slot.far);
        else if (CNode* mirFar = slots[0].far->GetMirNode(j))
            undo.SaveNode(*mirFar);
    }

    std::vector<CJgPart*> made[4];
    bool ok = RunShowingErrors([&] {
        const size_t rows = points.size();
        for (size_t i = 0; i < rows; ++i) {
            const f3dPoint& p = points[i];
            CNode* nodes[4] = {};
            CJgPart* jgs[4] = {};
            bool isNew[4] = {};
            for (int j = 0; j < 4; ++j) {
                Slot& slot = slots[j];
                if (!slot.member)
                    continue;
                // A node already standing at the cut point (one on the member, where a brace
                // meets it, say) is where the pieces meet; it keeps what it is.
                CNode* n = NodeAt(tower, MirrorOf(p, j));
                isNew[j] = n == nullptr;
                if (isNew[j])
                    n = MakeNewNode(tower, undo);
                CJgPart* a = NewAngle(tower, *member);
                undo.AddHandle(a->handle);
                a->cfgWord = member->cfgWord;
                a->CopyProperty(*member);
                a->placeStyle = member->placeStyle;
                if (isNew[j]) {
                    n->CopyProperty(*member->startNode);
                    n->layer[2] = slot.member->layer[2];
                    n->linkRec.cfgWord = member->cfgWord;
                    if (axis < 3) {
                        n->attachType = static_cast<int16_t>(NODE_ATTACH_X_ON_LINE + axis);
                    } else {
                        n->attachType = NODE_ATTACH_OFFSET;
                        n->attachOffset = (p - b).mod();
                        n->attachJg[0] = a->handle;
                    }
                    n->fatherJgHandle = a->handle;
                    n->attachNode[0] = slot.base->handle;
                    n->attachNode[1] = slot.far->handle;
                    n->pos = MirrorOf(p, j);
                    AddViewNode(n);
                } else if (!tower.FromRodHandle(n->fatherJgHandle)
                    || (i > 0 && n->fatherJgHandle == slot.member->handle)) {
                    // A node without a father angle, or whose father ends before it now, takes
                    // the piece that ends at it.
                    n->fatherJgHandle = i == 0 ? slot.member->handle : slot.previous->handle;
                }
                nodes[j] = n;
                jgs[j] = a;
                if (j > 0) {
                    char layer[4] = {};
                    MirPartLayer(nodes[0], j, layer);
                    if (isNew[j])
                        n->SetLayer(layer);
                    MirPartLayer(jgs[0], j, layer);
                    a->SetLayer(layer);
                }
                a->startNode = n;
                if (i == 0) {
                    (reversed ? slot.member->startNode : slot.member->endNode) = n;
                    vek::towerdel::DelViewEntity(slot.member->handle);
                    AddViewRod(slot.member);
                } else {
                    slot.previous->endNode = n;
                    AddViewRod(slot.previous);
                }
                if (i + 1 == rows) {
                    a->endNode = slot.far;
                    if (slot.far->fatherJgHandle == slot.member->handle)
                        slot.far->fatherJgHandle = a->handle;
                    AddViewRod(a);
                }
                slot.previous = a;
                made[j].push_back(a);
            }
            LinkRow(tower, nodes, jgs, isNew);
        }
        // Ends and leg normals: every piece lies as the member it is cut from, whatever placement
        // the member was given, so that the pieces of a leg stay in line. A leg-normal design that
        // refers to another slot's member refers to that slot's piece of the same row.
        for (int j = 0; j < 4; ++j) {
            Slot& slot = slots[j];
            if (!slot.member)
                continue;
            for (size_t i = 0; i < made[j].size(); ++i) {
                CJgPart* a = made[j][i];
                if (!a->endNode)
                    continue;
                a->SetStartPos(a->startNode->pos);
                a->SetEndPos(a->endNode->pos);
                CopyLegNormals(*a, *slot.member, reversed);
                CJgNormPara designs[2] = { a->NormXDesign(), a->NormYDesign() };
                for (CJgNormPara& design : designs) {
                    for (int k = 0; k < 4; ++k) {
                        if (k != j && slots[k].member && design.refJgHandle == slots[k].member->handle
                            && i < made[k].size())
                            design.refJgHandle = made[k][i]->handle;
                    }
                }
                a->SetNormXDesign(designs[0]);
                a->SetNormYDesign(designs[1]);
            }
            // Position design records.
            CJgPosPara& moved = reversed ? slot.member->EditStartPosPara() : slot.member->EditEndPosPara();
            const CJgPosPara kept = moved;
            ResetEndRecord(moved);
            for (size_t k = 0; k < made[j].size(); ++k) {
                CJgPart* a = made[j][k];
                a->EditStartPosPara().ridgeStyle = 1;
                a->EditStartPosPara().lineStartJgHandle = slot.member->handle;
                a->EditStartPosPara().lineStartJgEnd = reversed ? 1 : 0;
                a->EditStartPosPara().lineEndJgHandle = made[j].back()->handle;
                a->EditStartPosPara().lineEndJgEnd = 1;
                if (k + 1 < made[j].size())
                    ResetEndRecord(a->EditEndPosPara());
                else
                    a->SetEndPosPara(kept);
            }
        }
        for (int j = 0; j < 4; ++j) {
            if (!slots[j].member)
                continue;
            Recalculate(tower, slots[j].member, false);
            for (CJgPart* a : made[j])
                Recalculate(tower, a, true);
        }
    });
    for (CNode& node : tower.Node) {
        auto before = fathers.find(node.handle);
        if (before == fathers.end() || before->second == node.fatherJgHandle)
            continue;
        CNode saved;
        saved.CopyFrom(node);
        saved.fatherJgHandle = before->second;
        undo.SaveNode(saved);
    }
    undo.Finish();
    image.Finish();
    host.SetDocModified();
    return ok ? 1 : 0;
}
