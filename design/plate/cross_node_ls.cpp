// Tower-body cross nodes joined by one bolt.
#include "design/plate/cross_node_ls.h"

#include "design/plate/plank_designer.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/angle/placement.h"
#include "model/parts/bolt/ls_washers.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <cmath>
#include <vector>

namespace {

// Gives the plate slot from the letter in the node's layer name: Q or H is slot 0, Z or Y slot 1,
// any other letter slot 2. The batch command uses it, so its result does not depend on the view
// that happens to be open.
int SlotOfLayer(CNode* node)
{
    const char c = node->GetLayerChar(2)[0];
    return c == 'Q' || c == 'H' ? 0 : c == 'Z' || c == 'Y' ? 1 : 2;
}

// The interactive counterpart of SlotOfLayer: view types 1 and 2 give slot 0, 3 and 4 slot 1, any
// other slot 2.
int SlotOfView(int viewType)
{
    return viewType == 1 || viewType == 2 ? 0 : viewType == 3 || viewType == 4 ? 1 : 2;
}

// The rolled-edge distance of a bolt of this diameter at gauge g of the angle's leg, from the bolt
// table, is kept (to half a millimetre). A diameter the table lacks is left to the bolt-size lookup.
bool KeepsRolledEdge(const CJgPart& jg, double g, int diameter)
{
    LsSpace space {};
    if (!GetLsSpace(space, diameter))
        return true;
    // With a rolled-edge distance of 26 in the table, 25.5 mm from bolt to leg edge still passes
    // and 24 mm fails.
    return jg.GetWidth() - g >= space.rollingEdgeSpace - 0.5;
}

// The crossing bolt takes the diameter of A's start connection where it keeps its rolled-edge
// distance on both legs at their gauges. A light member crossing a heavier one can be too narrow
// for it (an M20 of a 63 diagonal through a 56 one bolted with M16 stood 24 mm from the edge, where
// the table asks 26): the biggest smaller diameter of the table that fits both is taken. None fits:
// the crossing is refused, naming the leg.
int CrossBoltDiameter(const CJgPart& a, double gA, const CJgPart& b, double gB)
{
    const int wanted = a.startLink.lsDiameter;
    if (KeepsRolledEdge(a, gA, wanted) && KeepsRolledEdge(b, gB, wanted))
        return wanted;
    // Walking from the last row down makes the first fit the biggest one, which holds as long as
    // the table's rows run from small to large diameters.
    for (int i = kLsSpaceRows - 1; i >= 0; --i) {
        const int d = LsSpaceTbl.rows[i].diameter;
        if (d < wanted && KeepsRolledEdge(a, gA, d) && KeepsRolledEdge(b, gB, d))
            return d;
    }
    // Reached when no row fits both legs. If A cannot take even the first row's diameter, A is
    // named; otherwise the message blames B.
    const bool aNarrow = !KeepsRolledEdge(a, gA, LsSpaceTbl.rows[0].diameter);
    const CJgPart& narrow = aNarrow ? a : b;
    const double g = aNarrow ? gA : gB;
    LsSpace space {};
    GetLsSpace(space, LsSpaceTbl.rows[0].diameter);
    CString text;
    text.Format("交叉角钢0X%X的螺栓距肢边%.1fmm,小于M%d螺栓轧制边距%dmm,不能布置交叉点螺栓", narrow.handle,
        narrow.GetWidth() - g, space.diameter, space.rollingEdgeSpace);
    throw text;
}

// The symmetry chosen last is offered again.
CSymmetryDlg& SymmetryDlg()
{
    static CSymmetryDlg dlg;
    return dlg;
}

// Refuses by throwing a text, which DesignCrossNodeLs shows. Its own throws all stand before the
// first tower.Ls.Add, so a new check belongs above that line, or a refusal would leave a half-made
// joint in the tower.
void Design(CDesignContext& ctx, CNode* node, int slot)
{
    CTower& tower = ctx.tower;
    if (!node)
        throw "选择非法构件错误";
    if (node->attachType != NODE_ATTACH_CROSS)
        throw "选择节点不是交叉节点";
    if (!ctx.HasPermission(node->permission))
        throw "没有此节点的修改权限！";
    if (node->linkRec.plankHandle[slot] != 0)
        throw "选择了已设计的节点";
    // Angles that start or end at the node. They narrow the room for washers and later get an end
    // oddment and the bolt's hole at that end.
    std::vector<CJgPart*> ending;
    for (CJgPart& jg : tower.Jg) {
        if (jg.startNode == node || jg.endNode == node)
            ending.push_back(&jg);
    }
    CJgPart* a = tower.Jg.FromHandle(node->attachJg[1]);
    CJgPart* b = tower.Jg.FromHandle(node->attachJg[0]);
    if (!a || !b)
        throw "选择节点缺少依附构件";
    f3dPoint n;
    CalWorkWingNorm(a, b, &n);
    auto gaugeOf = [&n](CJgPart* jg) {
        int leg = 0;
        JudgeWorkWing(jg, n, &leg);
        return JgLegGauges(jg, leg).g;
    };
    const double gA = gaugeOf(a), gB = gaugeOf(b);
    normalize(n);
    const int diameter = CrossBoltDiameter(*a, gA, *b, gB);
    // Picks the leg whose normal is closer to parallel with n, that is the leg lying in the
    // connection plane, and returns the direction across its width. The gauge is measured along
    // this direction.
    auto legDir = [&n](CJgPart* jg) {
        return std::fabs(jg->normY * n) >= std::fabs(jg->normX * n) ? jg->GetWingVecY() : jg->GetWingVecX();
    };
    const f3dPoint wA = legDir(a), wB = legDir(b);
    f3dPoint a1 = a->GetStartPos() + wA * gA, a2 = a->GetEndPos() + wA * gA;
    f3dPoint b1 = b->GetStartPos() + wB * gB, b2 = b->GetEndPos() + wB * gB;
    // The gap has to be taken before the projection below: once both gauge lines lie in one plane,
    // the distance between them along n is lost.
    const double gap = DistOf3dll(a1, a2, b1, b2);
    const f3dPoint plane = a->GetStartPos();
    // The two gauge lines pass each other at a distance, so they are flattened onto a plane
    // through A's start before they can be intersected.
    for (f3dPoint* p : { &a1, &a2, &b1, &b2 })
        project_point(*p, plane, n);
    f3dPoint cross;
    if (Int3dll(a1, a2, b1, b2, cross) != 1)
        throw "交点坐标计算错误";
    // A trial bolt outside the tower: the bolt size lookup can fail without leaving a bolt behind.
    CLsPart temp;
    temp.SetWorkNorm(n);
    // The bolt grips both legs and the whole gap between them: a gap of 10 with legs of 5 and 6
    // gives 21.
    const double grip = ftoi(gap) + b->GetThick() + a->GetThick();
    if (!SelLsGuiGeByL0(&temp, diameter, grip)) {
        CString text;
        text.Format("在螺栓规格库中没有找到符合M%dX%.f的螺栓规格", diameter, grip);
        throw text;
    }
    // Washers get what the ending angles leave over, each taking twice its thickness: a gap of 12
    // with one ending angle 5 thick leaves 2. The grip above keeps the full gap.
    double washerGap = gap;
    for (CJgPart* jg : ending)
        washerGap -= 2 * jg->GetThick();
    CJgPart* on = CheckJgWingDirect(a, n) ? a : b;
    const f3dPoint w = on == a ? wA : wB;
    const double g = on == a ? gA : gB;
    f3dPoint foot;
    // The crossing lies in the projection plane, not on the chosen angle. Its foot on that angle's
    // own line restores the true depth; the gauge then leads out along the leg, and one leg
    // thickness against n gives the base point.
    SnapPerp(&foot, on->GetStartPos(), on->GetEndPos(), cross, nullptr);
    temp.SetBasePoint(foot + w * g - n * on->GetThick());

    // Every check is passed: the model changes from here on.
    CLsPart* bolt = tower.Ls.Add(true);
    bolt->CopyProperty(temp);
    bolt->throughThick = grip;
    // The washers fill the gap after the angle the bolt's head lies on.
    DesignWashersInGap(*bolt, washerGap, on->GetThick());
    // The question comes up for a single washer thicker than 4 mm; answering No keeps that washer.
    if (bolt->gasket.count == 1 && bolt->gasket.thick > 4) {
        CString question;
        question.Format("垫圈太厚（%dmm），是否需要改换垫板（Y/N）？", static_cast<int>(bolt->gasket.thick));
        if (AskYesNo(question)) {
            CPlankPart* pad = tower.Plank.Add(true);
            pad->plankStyle = PLANK_STYLE_PAD;
            pad->datumJgHandle = a->handle;
            pad->SetThick(bolt->gasket.thick);
            pad->ucs.axis_z = n;
            f3dPoint y = b->GetEndPos() - b->GetStartPos();
            normalize(y);
            // With x = y ^ n and then y = n ^ x, the pad's y axis is B's direction with its part
            // along n removed, so the three axes are square to each other even if B leans out of
            // the plane.
            pad->ucs.axis_x = y ^ n;
            normalize(pad->ucs.axis_x);
            pad->ucs.axis_y = n ^ pad->ucs.axis_x;
            pad->ucs.origin = bolt->GetBasePoint() + n * a->GetThick();
            pad->AppendLsRef(bolt->GetLsRef(0), 1);
            pad->DesignRectProfile();
            // Cancelling the number prompt does not cancel the pad: it stays, without a number
            // entered here.
            if (std::optional<CString> no = InputText("需要垫板，请输入垫板编号:"))
                StoreTextField(pad->partNo, sizeof(pad->partNo), no->Str(), 16, kPartNoWidth);
            // The bolt's washer record now refers to the pad: the washer count drops to 0 and
            // padHandle links to the plate that fills the gap.
            bolt->gasket.gasketType = 1;
            bolt->gasket.thick = 1;
            bolt->gasket.count = 0;
            bolt->gasket.padHandle = pad->handle;
            bolt->gasket.offset = a->GetThick();
        }
    }
    // These parameters restate how the base point was found: the crossing of both gauge lines,
    // moved one leg thickness against n. gauge1 belongs to datumJg1Handle and gauge2 to
    // datumJg2Handle, so the pairs must be swapped together.
    CLsPosPara& pos = bolt->EditPosDesign();
    pos.posStyle = LS_POS_JG_CROSS;
    pos.datumJg1Handle = a->handle;
    pos.datumJg2Handle = b->handle;
    pos.gauge1 = gA;
    pos.gauge2 = gB;
    pos.datumNodeHandle = node->handle;
    pos.normOffset = -on->GetThick();
    int aLeg = 0;
    JudgeWorkWing(a, n, &aLeg);
    // The normal is tied to A and its working leg even when the bolt was based on B.
    bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(a->handle);
    bolt->EditNormDesign().norm_wing = aLeg;
    bolt->EditNormDesign().direction = 0;
    const CLsRef ref = bolt->GetLsRef(kHoleOnly);
    a->AppendMidLsRef(ref, 1);
    b->AppendMidLsRef(ref, 1);

    // The joint gets no outline here; it carries the bolt and gives the node's slot a handle to
    // hold.
    CPlankPart* joint = tower.Plank.Add(true);
    joint->designType = 6;
    joint->datumNodeHandle = node->handle;
    joint->datumJgHandle = a->handle;
    joint->faceCount = 1;
    joint->ucs.axis_z = n;
    joint->AppendLsRef(bolt->GetLsRef(kCounted), 1); // the plate counts the bolt, the angles hold the hole
    // A filled slot is what makes a second design of this node in the same slot refuse.
    node->linkRec.plankHandle[slot] = joint->handle;

    LsSpace space {};
    GetLsSpace(space, temp.GetDiameter());
    for (CJgPart* jg : ending) {
        // Each listed angle touches the node with at least one end, so the else branch is its end.
        // One with both ends at the node would be treated at its start.
        if (jg->startNode == node) {
            jg->SetStartOddment(space.endSpace);
            jg->AppendStartLsRef(ref, 1);
        } else {
            jg->SetEndOddment(space.endSpace);
            jg->AppendEndLsRef(ref, 1);
        }
        jg->SetModified();
    }
}

} // namespace

// Turns refusals into messages. Both handlers are needed, since Design throws plain literals as
// well as formatted CString texts; exceptions of other types pass through to the caller.
int DesignCrossNodeLs(CDesignContext& ctx, CNode* node, int slot)
{
    try {
        Design(ctx, node, slot);
        return 1;
    } catch (const CString& text) {
        ShowMessage(text);
    } catch (const char* text) {
        ShowMessage(text);
    }
    return 0;
}

int DesignCrossNode(CDesignContext& ctx, CPart* picked)
{
    CNode* node = picked && picked->partType == PART_TYPE_NODE ? ctx.tower.Node.FromHandle(picked->handle) : nullptr;
    if (!node)
        return 0;
    const int slot = SlotOfView(ctx.view.GetViewType());
    CNodeLinkRec* rec = node->GetCurModuleRec();
    if (rec && rec->plankHandle[slot] > 32) {
        ShowMessage("选择了已设计的节点");
        return 0;
    }
    CSymmetryDlg& dlg = SymmetryDlg();
    if (RunDialog(dlg) != IDOK) {
        ShowMessage("操作取消");
        ctx.view.SetEntitySelected(node->handle, 0);
        return 0;
    }
    // A refusal has already shown its own text. The mirror nodes are tried regardless, and the
    // pick still returns 1.
    if (DesignCrossNodeLs(ctx, node, slot))
        ShowMessage("此交叉点设计成功");
    std::vector<int> types;
    switch (dlg.m_iSymmetry) {
    case 0:
        break;
    case 1:
    case 2:
    case 3:
        types = { dlg.m_iSymmetry };
        break;
    case 4:
        types = { 1, 2, 3 };
        break;
    default:
        ShowMessage("暂不支持此种形式的对称,对称操作无效");
        break;
    }
    // Indexed by the symmetry type 1 to 3; entry 0 is a filler because type 0 never enters the
    // list.
    const char* failures[4] = { nullptr, "Y轴对称的节点设计失败", "X轴对称的节点设计失败", "Z轴对称的节点设计失败" };
    for (int type : types) {
        // A mirror node that does not exist or already holds a plate in this slot is passed over
        // without a message.
        CNode* mir = node->GetMirNode(type);
        if (!mir || mir->linkRec.plankHandle[slot] >= 32)
            continue;
        if (!DesignCrossNodeLs(ctx, mir, slot))
            ShowMessage(failures[type]);
    }
    ctx.view.SetEntitySelected(node->handle, 0);
    ctx.view.SetDocModified();
    return 1;
}

int DesignAllCrossNodes(CDesignContext& ctx)
{
    if (!AskYesNo("真的要设计所有塔身斜材交叉点吗？"))
        return 0;
    // Gathered before any design, so the total is known for the progress bar and the closing
    // message.
    std::vector<CNode*> nodes;
    for (CNode& node : ctx.tower.Node) {
        const char* layer = node.GetLayer();
        if (layer[0] == 'S' && layer[1] == 'P' && node.attachType == NODE_ATTACH_CROSS)
            nodes.push_back(&node);
    }
    if (nodes.empty()) {
        // Nothing to design is no success: say where the crossings come from.
        ShowMessage("没有找到塔身斜材交叉点(图层SP?的交叉节点),未设计螺栓。\n"
                    "请先用 输入 > 定义中间点 > 正面塔身斜材交叉点 / 侧面塔身斜材交叉点 定义交叉点");
        return 1;
    }
    GetUI().BeginProgress("设计进度");
    const int n = static_cast<int>(nodes.size());
    int designed = 0;
    int before = 0;
    for (int i = 0; i < n; ++i) {
        CNode* node = nodes[i];
        const int slot = SlotOfLayer(node);
        // Counted before the design call, which refuses these nodes too; the count lets the
        // closing message tell earlier work from real failures.
        if (node->linkRec.plankHandle[slot] != 0)
            ++before;
        ctx.view.SetEntitySelected(node->handle, 1);
        designed += DesignCrossNodeLs(ctx, node, slot);
        ctx.view.SetEntitySelected(node->handle, 0);
        GetUI().SetProgress((100 * i + 1) / n);
    }
    GetUI().EndProgress();
    CString text;
    if (designed > 0)
        text.Format("塔身斜材交叉点设计完毕!\n共设计%d个交叉点螺栓", designed);
    else if (before == n)
        text.Format("塔身斜材交叉点(%d个)此前都已设计,未布置新的螺栓", n);
    else
        text.Format("塔身斜材交叉点(%d个)没有一个设计成功,未布置螺栓", n);
    // With 10 nodes, 6 designed now and 3 designed before, the added line reports 4 not designed,
    // 3 of them from earlier; the remaining one was explained by its own message.
    if (designed > 0 && designed < n) {
        CString rest;
        rest.Format("\n未设计%d个:其中%d个此前已设计,其余原因见前面的提示", n - designed, before);
        text += rest;
    }
    ShowMessage(text);
    // A run that placed no bolt does not mark the document as modified.
    if (designed > 0)
        ctx.view.SetDocModified();
    return 1;
}
