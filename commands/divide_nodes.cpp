// Control points and division nodes: the control-point table and the three equal-division commands.
#include "commands/command_host.h"
#include "commands/mirror_parts.h"
#include "commands/model_commands.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "commands/node_maker.h"

#include "geometry/entities/line3d.h"
#include "model/tower/tower.h"
#include "model/tower/view_items.h"
#include "platform/ui.h"

#include <cmath>
#include <cstring>

namespace {

// Single angles are tried before combined ones, and both come back as a CJgPart, so callers need
// not know which they hold.
CJgPart* FindJg(CTower& tower, uint32_t h)
{
    if (h < kFirstHandle)
        return nullptr;
    if (CJgPart* jg = tower.Jg.FromHandle(h))
        return jg;
    return tower.GroupJg.FromHandle(h);
}

// At most three characters of code are copied and the third is then replaced: "TPQ" with third 'X'
// gives "TPX". The fourth byte stays zero and ends the string.
void SetLayerLetter(CPart& part, const char* code, char third)
{
    char layer[4] = {};
    std::strncpy(layer, code, 3);
    layer[2] = third;
    part.SetLayer(layer);
}

// Control point: a mirror copy M of N by type with its base layer.
CNode* CtrlMirNode(CTower& tower, CNodeStep& step, CNode& n, const f3dPoint& pos, const char* layer)
{
    CNode* m = MakeNewNode(tower, step.Undo());
    m->fatherNodeHandle = n.handle;
    m->pos = pos;
    AddViewNode(m);
    m->CopyProperty(n);
    SetLayerLetter(*m, layer, GetPosLayerChar(pos));
    return m;
}

// Makes the node of one table row, then its mirror nodes by row.symmetry: 1 flips x, 2 flips y, 3
// flips both, 4 makes all three copies, other values none. The node exists before the distance
// checks, so a row refused by a throw has already made it.
void CtrlPointRow(CTower& tower, CNodeStep& step, const CTRL_POINT& row)
{
    const double x = row.x, y = row.y, z = row.z;
    CNode* n = MakeNewNode(tower, step.Undo());
    n->attachType = NODE_ATTACH_NONE;
    n->pos = f3dPoint(x, y, z);
    AddViewNode(n);
    SetLayerLetter(*n, y >= 0 ? "TPQ" : "TPH", GetPosLayerChar(n->pos));
    switch (row.symmetry) {
    case 1: {
        // A nearer copy would practically fall on its original: x = 0.02 mirrors to -0.02, a gap
        // of 0.04.
        if (std::fabs(x) < 0.03)
            throw CString("控制点过于靠近Y轴,不能进行Y轴对称");
        CNode* m = CtrlMirNode(tower, step, *n, f3dPoint(-x, y, z), "TPQ");
        n->mirYHandle = m->handle;
        m->mirYHandle = n->handle;
        break;
    }
    case 2: {
        if (std::fabs(y) < 0.03)
            throw CString("控制点过于靠近X轴,不能进行X轴对称");
        CNode* m = CtrlMirNode(tower, step, *n, f3dPoint(x, -y, z), "TPH");
        n->mirXHandle = m->handle;
        m->mirXHandle = n->handle;
        break;
    }
    case 3: {
        // Both coordinates must be small to refuse, because the half turn about Z moves the point
        // as soon as one is not: (0, 500) goes to (0, -500).
        if (std::fabs(x) < 0.03 && std::fabs(y) < 0.03)
            throw CString("控制点过于靠近Z轴,不能进行Z轴对称");
        CNode* m = CtrlMirNode(tower, step, *n, f3dPoint(-x, -y, z), "TPH");
        n->mirZHandle = m->handle;
        m->mirZHandle = n->handle;
        break;
    }
    case 4: {
        // One small coordinate is enough to refuse: with x = 0 the copy a would coincide with n,
        // and c with b.
        if (std::fabs(x) < 0.03 || std::fabs(y) < 0.03)
            throw CString("不满足XYZ对称的条件,不能进行XYZ对称");
        CNode* a = CtrlMirNode(tower, step, *n, f3dPoint(-x, y, z), "TPQ");
        CNode* b = CtrlMirNode(tower, step, *n, f3dPoint(x, -y, z), "TPH");
        CNode* c = CtrlMirNode(tower, step, *n, f3dPoint(-x, -y, z), "TPH");
        // Each row holds a node, then its Y, X and Z partners. For n at (1, 2) these are a (-1,
        // 2), b (1, -2) and c (-1, -2); seen from a, they are n, c and b.
        CNode* links[4][4] = { { n, a, b, c }, { a, n, c, b }, { b, c, n, a }, { c, b, a, n } };
        for (auto& r : links) {
            r[0]->mirYHandle = r[1]->handle;
            r[0]->mirXHandle = r[2]->handle;
            r[0]->mirZHandle = r[3]->handle;
        }
        break;
    }
    default:
        break;
    }
}

// The division dialog with its symmetry choice on; false unless OK.
bool AskDivision()
{
    CDivideJgDlg& dlg = DivideJgDlg();
    dlg.m_bEnableSymmetry = 1;
    return RunDialog(dlg) == IDOK;
}

// Ends a node step that may have made nodes: the record is completed and the document marked.
void EndNodeStep(ICommandHost& host, CNodeStep& step)
{
    step.Finish();
    host.SetDocModified();
}

// What one division needs to make its nodes. Callers fill it once per divided stretch and then
// change just scale, which runs from 0 at attach1, where from lies, to 1 at attach2.
struct DivisionNode {
    f3dPoint from;
    f3dPoint dir; // unit
    double length = 0;
    double scale = 0;
    uint32_t cfgWord = 0;
    CJgPart* jg = nullptr; // father and attach angle
    uint32_t attach1 = 0;
    uint32_t attach2 = 0;
    char layer[4] = {};
};

void MakeDivisionNode(CTower& tower, CNodeStep& step, const DivisionNode& d, int symmetry)
{
    CNode* m = MakeNewNode(tower, step.Undo());
    m->linkRec.cfgWord = d.cfgWord;
    m->fatherJgHandle = d.jg->handle;
    const double along = d.scale * d.length;
    m->pos = f3dPoint(d.from.x + d.dir.x * along, d.from.y + d.dir.y * along, d.from.z + d.dir.z * along);
    AddViewNode(m);
    m->attachScale = d.scale;
    m->attachType = NODE_ATTACH_SCALE;
    m->attachNode[0] = d.attach1;
    m->attachNode[1] = d.attach2;
    m->attachJg[0] = d.jg->handle;
    m->SetLayer(d.layer);
    MirrorParts(tower, m, symmetry, step.Undo());
}

} // namespace

void OnCtrlPoint(ICommandHost& host, CTower& tower)
{
    CCtrlPointDlg& dlg = CtrlPointDlg();
    dlg.OnInitDialog();
    if (RunDialog(dlg) != IDOK)
        return; // nothing recorded
    CNodeStep step(tower);
    // One guard encloses the whole table, so the first refused row ends the run and the rows after
    // it are not made.
    RunShowingErrors([&] {
        for (const CTRL_POINT& row : dlg.m_rows)
            CtrlPointRow(tower, step, row);
    });
    step.Finish();
    // Whatever was made, also before a refused row, is a change of the model.
    if (step.MadeCount() > 0)
        host.SetDocModified();
}

// The new nodes take their word and layer from the angle and are attached by scale between its end
// nodes. Wrong picks and a cancelled dialog return 0 before a step is opened.
int FinishJgDivideNode(ICommandHost& host, CTower& tower, CPart* part)
{
    CJgPart* jg = part && part->partType == PART_TYPE_ROD ? FindJg(tower, part->handle) : nullptr;
    if (!jg || !jg->startNode || !jg->endNode) {
        ShowMessage("没有选中合适的角钢构件");
        return 0;
    }
    if (!AskDivision())
        return 0;
    const CDivideJgDlg& dlg = DivideJgDlg();
    CNodeStep step(tower);
    RunShowingErrors([&] {
        DivisionNode d;
        d.from = jg->startNode->pos;
        const f3dPoint span = jg->endNode->pos - d.from;
        d.length = span.mod();
        d.dir = span.normalized();
        d.cfgWord = jg->cfgWord;
        d.jg = jg;
        d.attach1 = jg->startNode->handle;
        d.attach2 = jg->endNode->handle;
        NodeLayerOnRod(*jg, d.layer);
        // The ends already have nodes, so k stops short of the count: 4 parts give scales 0.25,
        // 0.5 and 0.75, and a count of 1 gives no node. Without the cast the integer division
        // would give 0.
        for (int k = 1; k < dlg.m_nCount; ++k) {
            d.scale = static_cast<double>(k) / dlg.m_nCount;
            MakeDivisionNode(tower, step, d, dlg.m_iSymmetry);
        }
    });
    EndNodeStep(host, step);
    return 1;
}

// Divides the diagonals of a crossing node half by half, from the crossing out to the end node,
// with a dialog for each half. Cancelling one dialog skips that half and goes on to the next.
int FinishCrossJgDivideNode(ICommandHost& host, CTower& tower, CPart* part)
{
    CNode* x = part && part->partType == PART_TYPE_NODE ? tower.Node.FromHandle(part->handle) : nullptr;
    if (!x) {
        ShowMessage("没有选中合适的塔构件");
        return 0;
    }
    if (x->attachType != NODE_ATTACH_CROSS) {
        ShowMessage("没有选中合适的斜材交叉节点");
        return 0;
    }
    CNodeStep step(tower);
    CJgPart* d1 = tower.Jg.FromHandle(x->attachJg[0]);
    CJgPart* d2 = tower.Jg.FromHandle(x->attachJg[1]);
    if (!d1 || !d2 || !d1->startNode || !d1->endNode || !d2->startNode || !d2->endNode)
        return 0; // the record completed with 0
    std::vector<CJgPart*> divide { d1 };
    // When either diagonal names the other as one of its mirrors, just the first is divided; the
    // dialog's symmetry choice can make the nodes on its partner.
    bool mirrors = false;
    for (int t = 1; t <= 3 && !mirrors; ++t)
        mirrors = d1->GetMirJg(t) == d2 || d2->GetMirJg(t) == d1;
    if (!mirrors)
        divide.push_back(d2);
    RunShowingErrors([&] {
        for (CJgPart* d : divide) {
            for (int half = 0; half < 2; ++half) {
                CNode* far = half == 0 ? d->startNode : d->endNode;
                const f3dPoint c = x->pos;
                const f3dPoint span = far->pos - c;
                const f3dPoint u = span.normalized();
                // The mark, 300 from the crossing towards the far end, and the selected diagonal
                // show which half the coming dialog is about.
                host.AddMark(c + u * 300.0, 5);
                host.SetEntitySelected(d->handle, 1);
                host.Invalidate();
                if (AskDivision()) {
                    const CDivideJgDlg& dlg = DivideJgDlg();
                    DivisionNode n;
                    n.from = c;
                    n.dir = u;
                    n.length = span.mod();
                    n.cfgWord = d->cfgWord;
                    n.jg = d;
                    // Scale counts from the crossing, not from the diagonal's start: a half of
                    // 2000 cut in 2 gets its node 1000 from x.
                    n.attach1 = x->handle;
                    n.attach2 = far->handle;
                    std::memcpy(n.layer, x->layer, 4);
                    n.layer[3] = '\0';
                    for (int k = 1; k < dlg.m_nCount; ++k) {
                        n.scale = static_cast<double>(k) / dlg.m_nCount;
                        MakeDivisionNode(tower, step, n, dlg.m_iSymmetry);
                    }
                } else {
                    host.SetEntitySelected(d->handle, 0);
                }
                host.ClearMarks();
                host.Invalidate();
            }
            host.SetEntitySelected(d->handle, 0);
            host.Invalidate();
        }
    });
    // Repeated here because a throw inside the loop skips the ClearMarks there.
    host.ClearMarks();
    EndNodeStep(host, step);
    return 1;
}

// Divides the stretch between two picked nodes, which need not be an angle's ends but must both
// lie on one angle. The dialog comes before the search for that angle, so a missing one is
// reported after OK.
int FinishDivideNode(ICommandHost& host, CTower& tower, CPart* pa, CPart* pb)
{
    CNode* a = pa && pa->partType == PART_TYPE_NODE ? tower.Node.FromHandle(pa->handle) : nullptr;
    CNode* b = pb && pb->partType == PART_TYPE_NODE ? tower.Node.FromHandle(pb->handle) : nullptr;
    if (!a || !b) {
        ShowMessage("没有选中合适的塔构件");
        return 0;
    }
    if (!AskDivision())
        return 0;
    const f3dPoint s = a->pos, e = b->pos;
    CJgPart* g = nullptr;
    for (CJgPart& jg : tower.Jg) {
        if (!jg.startNode || !jg.endNode)
            continue;
        const f3dLine line(jg.startNode->pos, jg.endNode->pos);
        const int ps = line.PtInLine(s, 1e-9), pe = line.PtInLine(e, 1e-9);
        if ((ps == 1 || ps == 2) && (pe == 1 || pe == 2)) {
            g = &jg;
            break;
        }
    }
    if (!g) {
        ShowMessage("两节点间无角钢连接,无法进行这样的等分节点操作!");
        return 0;
    }
    CJgPart* father = g;
    // A sub-angle hands the nodes over to its combined angle; if that is not found, the sub-angle
    // itself stays the father.
    if (g->classFlags & JG_CLASS_SON) {
        if (CGroupJgPart* group = tower.GroupJg.FromHandle(g->groupJgHandle))
            father = group;
    }
    const CDivideJgDlg& dlg = DivideJgDlg();
    CNodeStep step(tower);
    RunShowingErrors([&] {
        DivisionNode d;
        d.from = s;
        // Measured between the picked nodes in pick order: 1200 apart on a 6000 angle, a count of
        // 3 gives nodes at 400 and 800 from the first.
        d.length = (e - s).mod();
        d.dir = (e - s).normalized();
        d.cfgWord = tower.GetActiveLegWord(0);
        d.jg = father;
        d.attach1 = a->handle;
        d.attach2 = b->handle;
        NodeLayerOnRod(*father, d.layer);
        for (int k = 1; k < dlg.m_nCount; ++k) {
            d.scale = static_cast<double>(k) / dlg.m_nCount;
            MakeDivisionNode(tower, step, d, dlg.m_iSymmetry);
        }
    });
    EndNodeStep(host, step);
    return 1;
}
