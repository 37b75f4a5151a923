// Crossing, offset, equal-height and axis-coordinate nodes.
#include "commands/command_host.h"
#include "commands/mirror_parts.h"
#include "commands/model_commands.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "commands/node_maker.h"

#include "geometry/algorithms/intersect.h"
#include "model/tower/tower.h"
#include "model/tower/view_items.h"
#include "platform/ui.h"

#include <cmath>
#include <cstring>

namespace {

// A rod kept in neither list, single or combined, gives null like a missing part, so callers check
// the result and not the pick.
CJgPart* PickedJg(CTower& tower, CPart* part)
{
    if (!part || part->partType != PART_TYPE_ROD)
        return nullptr;
    if (CJgPart* jg = tower.Jg.FromHandle(part->handle))
        return jg;
    return tower.GroupJg.FromHandle(part->handle);
}

CNode* PickedNode(CTower& tower, CPart* part)
{
    return part && part->partType == PART_TYPE_NODE ? tower.Node.FromHandle(part->handle) : nullptr;
}

bool HasEnds(const CJgPart* jg)
{
    return jg && jg->startNode && jg->endNode;
}

// A node made on an angle: father angle, the layer with 'P' second and the active word.
CNode* NodeOnJg(CTower& tower, CNodeStep& step, CJgPart& jg, const f3dPoint& pos)
{
    CNode* m = MakeNewNode(tower, step.Undo());
    m->pos = pos;
    m->fatherJgHandle = jg.handle;
    m->linkRec.cfgWord = tower.GetActiveLegWord(0);
    char layer[4] = {};
    NodeLayerOnRod(jg, layer);
    m->SetLayer(layer);
    return m;
}

const char* CrossingText(int code)
{
    switch (code) {
    case 0:
        return "两角钢平行、重合或异面";
    case 2:
        return "交点为角钢端点";
    case -2:
        return "交点无效(角钢外点)";
    case -1:
        return "角钢端点重合，定义有误";
    default:
        return "计算交叉材交点时遭遇未知错误";
    }
}

} // namespace

// Makes a node where two angles cross. Both are attached, but the first pick becomes the father
// and gives the layer, so the pick order matters.
int FinishCrossNode(ICommandHost& host, CTower& tower, CPart* pa, CPart* pb)
{
    CJgPart* a = PickedJg(tower, pa);
    CJgPart* b = PickedJg(tower, pb);
    if (!HasEnds(a) || !HasEnds(b)) {
        ShowMessage("选择了错误的塔构件!");
        return 0;
    }
    CSymmetryDlg& dlg = CrossNodeSymmetryDlg();
    if (RunDialog(dlg) != IDOK) {
        ShowMessage("操作取消");
        return 0;
    }
    CNodeStep step(tower);
    RunShowingErrors([&] {
        f3dPoint p;
        const int code = Int3dll(a->startNode->pos, a->endNode->pos, b->startNode->pos, b->endNode->pos, p);
        if (code != 1)
            throw CString(CrossingText(code));
        CNode* m = NodeOnJg(tower, step, *a, p);
        AddViewNode(m);
        m->attachJg[0] = a->handle;
        m->attachJg[1] = b->handle;
        m->attachType = NODE_ATTACH_CROSS;
        m->reserved0 = 0;
        // Runs after both angles and the type are set, and before MirrorParts, so that mirroring
        // starts from the final position.
        m->CalPosition();
        MirrorParts(tower, m, dlg.m_iSymmetry, step.Undo());
    });
    step.Finish();
    host.SetDocModified();
    return 1;
}

// Makes up to two nodes on the angle at given offsets from a node. Up goes along v, towards the
// start node, and down towards the end node, whatever their heights.
int FinishOffsetNode(ICommandHost& host, CTower& tower, CPart* pn, CPart* pg)
{
    CNode* n = PickedNode(tower, pn);
    CJgPart* g = PickedJg(tower, pg);
    if (!n || !HasEnds(g)) {
        ShowMessage("选择了错误的塔构件!");
        return 0;
    }
    const f3dPoint v = (g->startNode->pos - g->endNode->pos).normalized();
    COffsetNodeDlg& dlg = OffsetNodeDlg();
    // At the start node there is no angle left to go up along, and at the end node none to go
    // down.
    dlg.m_bUpEnabled = n != g->startNode;
    dlg.m_bDownEnabled = n != g->endNode;
    dlg.OnInitDialog();
    host.AddMark(n->pos + v * 500.0, 5);
    host.Invalidate();
    if (RunDialog(dlg) != IDOK) {
        host.ClearMarks();
        host.Invalidate();
        return 0;
    }
    // Values typed into a disabled edit do not count.
    dlg.OnInitDialog();
    CNodeStep step(tower);
    const bool vertical = dlg.m_bVerticalOffset != 0;
    // A horizontal angle gains no height along its length, and the divisions below would be by
    // zero.
    if (vertical && std::fabs(v.z) < 1e-9) {
        ShowMessage("垂直偏节点与坐标依附节点相互水平");
        return 0; // the record completed with 0
    }
    // A vertical offset is turned into a distance along the angle: with v.z = 0.8, a rise of 400
    // needs 500 along it.
    const double du = vertical ? dlg.m_fUpOffset / std::fabs(v.z) : dlg.m_fUpOffset;
    const double dl = vertical ? dlg.m_fDownOffset / std::fabs(v.z) : dlg.m_fDownOffset;
    RunShowingErrors([&] {
        auto make = [&](double along, double offset) {
            CNode* m = NodeOnJg(tower, step, *g, n->pos + v * along);
            AddViewNode(m);
            m->attachNode[0] = n->handle;
            m->attachJg[0] = g->handle;
            m->attachType = vertical ? NODE_ATTACH_VERT_OFFSET : NODE_ATTACH_OFFSET;
            m->attachOffset = offset;
            MirrorParts(tower, m, dlg.m_iSymmetry, step.Undo());
        };
        // The stored offset has its own sign. Along the angle it is positive towards the end node,
        // so up 400 stores -400. Vertical, it follows the change in z: with v.z > 0 up 400 stores
        // 400, with v.z < 0 the node comes out lower and -400 is stored. A distance under 0.03
        // makes no node on that side.
        if (std::fabs(du) >= 0.03)
            make(du, vertical && v.z > 0 ? dlg.m_fUpOffset : -dlg.m_fUpOffset);
        if (std::fabs(dl) >= 0.03)
            make(-dl, vertical && v.z > 0 ? -dlg.m_fDownOffset : dlg.m_fDownOffset);
    });
    step.Finish();
    host.SetDocModified();
    return 1;
}

int FinishEqualHeightNode(ICommandHost& host, CTower& tower, CPart* pn, CPart* pg)
{
    CNode* n = PickedNode(tower, pn);
    CJgPart* g = PickedJg(tower, pg);
    if (!n || !HasEnds(g)) {
        ShowMessage("选择了错误的塔构件!");
        return 0;
    }
    const f3dPoint s = g->startNode->pos;
    const f3dPoint d = g->endNode->pos - s;
    // A horizontal member has no point at another height, and at the node's own height every
    // point would do: refused before anything is asked or made.
    if (std::fabs(d.z) < 1e-9) {
        ShowMessage("基准角钢两端等高,无法定义等高点!");
        return 0;
    }
    CEqualHeightNodeDlg dlg;
    if (RunDialog(dlg) != IDOK)
        return 0;
    // Signed distance from the start, in proportion to the heights: on an angle 5000 long rising
    // 4000, a node 1000 above the start gives 1250. For a height outside the angle's range, t is
    // negative or exceeds its length, and the point lies on its extension.
    const double t = d.mod() * (n->pos.z - s.z) / d.z;
    // At the start's own height the start node already serves, so no node is made and the result
    // is still 1.
    if (std::fabs(t) >= 0.03) {
        CNodeStep step(tower);
        RunShowingErrors([&] {
            CNode* m = NodeOnJg(tower, step, *g, s + d.normalized() * t);
            AddViewNode(m);
            m->attachNode[0] = n->handle;
            m->attachJg[0] = g->handle;
            m->attachType = NODE_ATTACH_SAME_Z;
            MirrorParts(tower, m, dlg.m_iSymmetry, step.Undo());
        });
        step.Finish();
        host.SetDocModified();
    }
    return 1;
}

// Makes a node with one fixed coordinate on the line between the angle's end nodes. Its word comes
// from the angle, where NodeOnJg takes the active one.
int FinishAxisCoordNode(ICommandHost& host, CTower& tower, CPart* pg)
{
    CJgPart* g = PickedJg(tower, pg);
    if (!HasEnds(g)) {
        ShowMessage("没有选中合适的角钢构件");
        return 0;
    }
    CAxisCoordNodeDlg& dlg = AxisCoordNodeDlg();
    if (RunDialog(dlg) != IDOK)
        return 0;
    CNodeStep step(tower);
    RunShowingErrors([&] {
        // The member must advance along the fixed axis, or the point has no place on it.
        const f3dPoint d = g->endNode->pos - g->startNode->pos;
        const double advance = dlg.m_iAxis == 0 ? d.x : dlg.m_iAxis == 1 ? d.y : d.z;
        // Thrown before the node is made, so a refusal leaves none behind.
        if (std::fabs(advance) < 1e-9)
            throw CString("角钢在该坐标轴方向上无变化,无法定义轴向坐标不变点!");
        CNode* m = MakeNewNode(tower, step.Undo());
        m->linkRec.cfgWord = g->cfgWord;
        m->fatherJgHandle = g->handle;
        m->attachNode[0] = g->startNode->handle;
        m->attachNode[1] = g->endNode->handle;
        m->attachJg[0] = g->handle;
        if (dlg.m_iAxis == 0) {
            m->attachType = NODE_ATTACH_X_ON_LINE;
            // Just the fixed coordinate is known here; the other two start at 0 and are left to
            // CalPosition, which has the end nodes and the type by then.
            m->pos = f3dPoint(dlg.m_fX, 0, 0);
        } else if (dlg.m_iAxis == 1) {
            m->attachType = NODE_ATTACH_Y_ON_LINE;
            m->pos = f3dPoint(0, dlg.m_fY, 0);
        } else {
            m->attachType = NODE_ATTACH_Z_ON_LINE;
            m->pos = f3dPoint(0, 0, dlg.m_fZ);
        }
        m->reserved0 = 0;
        m->CalPosition();
        AddViewNode(m);
        char layer[4] = {};
        NodeLayerOnRod(*g, layer);
        m->SetLayer(layer);
        MirrorParts(tower, m, dlg.m_iSymmetry, step.Undo());
    });
    step.Finish();
    host.SetDocModified();
    return 1;
}
