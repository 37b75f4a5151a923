// Single-bolt member ends joined straight to the father angle of their end node.
#include "design/plate/single_ls_end.h"

#include "commands/cut_angle.h"
#include "design/plate/plank_designer.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/angle/placement.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int SlotOfFace(int face)
{
    return face == 1 || face == 2 ? 0 : face == 3 || face == 4 ? 1 : 2;
}

int FaceOfLayer(CJgPart* jg)
{
    switch (jg->GetLayerChar(2)[0]) {
    case 'Q':
        return 1;
    case 'H':
        return 2;
    case 'Z':
        return 3;
    case 'Y':
        return 4;
    default:
        return 0;
    }
}

// Below the table's end distance by less than this the bolt still fits: the spacing table's values
// are whole millimetres, positions are not.
constexpr double kEndSpaceTolerance = 0.5;

// How far a point on the angle lies from its nearer end, along its ridge, its oddments counted.
double DistanceFromAngleEnd(const CJgPart& jg, const f3dPoint& p)
{
    f3dPoint axis = jg.GetEndPos() - jg.GetStartPos();
    const double length = axis.mod();
    if (length < 1e-9)
        return 0;
    axis = axis * (1 / length);
    const double along = (p - jg.GetStartPos()) * axis + jg.startOddment;
    return std::min(along, length + jg.startOddment + jg.endOddment - along);
}

const CJgEndLinkPara& LinkAt(const CJgPart* jg, const CNode* node)
{
    return jg->startNode == node ? jg->startLink : jg->endLink;
}

bool IsSingleBoltRecord(CTower& tower, uint32_t h)
{
    const CPlankPart* record = tower.Plank.FromHandle(h);
    return record && record->designType == 6;
}

// The angles a single-bolt connection's bolt passes, other than the node's father angle.
CString SingleBoltTakenText(CTower& tower, uint32_t h)
{
    CString members;
    const CPlankPart* record = tower.Plank.FromHandle(h);
    if (record && record->lsRefList)
        for (CLsRef& ref : *record->lsRefList)
            if (const CLsPart* bolt = ref.GetLsPtr())
                if (const CLsPosPara& pos = bolt->PosDesign(); pos.datumJg2Handle > 0x20) {
                    CString one;
                    one.Format("0X%X", pos.datumJg2Handle);
                    members += one;
                }
    CString text;
    text.Format("此处当前面已设计%s角钢的单螺栓连接，不能重复设计！", members.GetString());
    return text;
}

// Whether a part designed at the node (a node plate or a single-bolt connection) already holds a
// bolt of the member: its end there is connected.
bool ConnectedAtNode(CTower& tower, const CNode* node, CJgPart* jg)
{
    for (uint32_t h : node->linkRec.plankHandle) {
        CPlankPart* part = h > 0x20 ? tower.Plank.FromHandle(h) : nullptr;
        if (!part || !part->lsRefList)
            continue;
        for (CLsRef& ref : *part->lsRefList)
            if (const CLsPart* bolt = ref.GetLsPtr(); bolt && jg->FindLsRef(bolt->handle))
                return true;
    }
    return false;
}

// A line of the batch's closing message naming a member end passed over.
CString PassedOverLine(const CJgPart* jg, const CNode* node, const CString& why)
{
    CString line;
    line.Format("\n0X%X角钢%s(节点0X%X):%s", jg->handle, jg->startNode == node ? "始端" : "终端", node->handle, why.GetString());
    return line;
}

} // namespace

void DesignSingleLsJgEnd(CDesignContext& ctx, CNode* node, CJgPart* jg, int face, int interactive)
{
    CTower& tower = ctx.tower;
    if (!ctx.HasPermission(node->permission))
        throw "没有此节点的修改权限！";
    if (jg->startNode == node && !ctx.HasPermission(jg->startPermission))
        throw "没有此角钢始端的修改权限！";
    if (jg->endNode == node && !ctx.HasPermission(jg->endPermission))
        throw "没有此角钢终端的修改权限！";
    uint32_t* slots = node->linkRec.plankHandle;
    int s = SlotOfFace(face);
    if (slots[s] > 32) {
        // A single-bolt connection in the slot is no node plate: the refusal says which it is.
        if (s < 2 && IsSingleBoltRecord(tower, slots[s]))
            throw SingleBoltTakenText(tower, slots[s]);
        if (s < 2)
            throw "此处当前面节点板已经设计，不能重复设计！";
        if (slots[0] < 32 && CDesignContext::AskYesNo("此处任意面节点板已经设计，但正面还没有板设计,是否将当前板存为正面板?"))
            s = 0;
        else if (slots[1] < 32 && CDesignContext::AskYesNo("此处任意面节点板已经设计，但侧面还没有板设计,是否将当前板存为侧面板?"))
            s = 1;
        else
            throw "不能重复设计！";
    }
    CJgPart* father = tower.Jg.FromHandle(node->fatherJgHandle);
    if (!father)
        throw "选择了一个孤立的节点(没有父角钢的节点)";
    if (slots[s] > 31)
        throw "选择了已设计的节点";
    ctx.view.SetEntitySelected(node->handle, 1);
    ctx.view.SetEntitySelected(jg->handle, 1);

    f3dPoint n;
    CalWorkWingNorm(father, jg, &n);
    int leg = 0;
    const int facing = JudgeWorkWing(jg, n, &leg);
    const int g = JgLegGauges(jg, leg).g;
    const bool starts = jg->startNode == node;
    if (!starts && jg->endNode != node)
        throw "所选单斜材,不通过当前节点";
    const CJgEndLinkPara& link = starts ? jg->startLink : jg->endLink;
    if (link.lsCount != 1)
        throw "单斜材端节点上的螺栓数不为1,不能进行单螺栓设计";
    const double tF = father->GetThick(), tM = jg->GetThick();
    const int diameter = link.lsDiameter;
    CLsPart temp;
    temp.SetWorkNorm(n);
    // The bolt size is looked up before the member changes, so a refusal leaves it as it was.
    if (!SelLsGuiGeByL0(&temp, diameter, tF + tM)) {
        CString text;
        text.Format("在螺栓规格库中没有找到符合M%dX%.f的螺栓规格", diameter, tF + tM);
        throw text;
    }
    const f3dPoint d = starts ? jg->GetStartDatumPos() : jg->GetEndDatumPos();
    LsSpace space {};
    GetLsSpace(space, diameter);
    // The bolt goes through the father's leg where the member's end lies on it: at the end distance
    // of the table from the father's ends, or not at all (a node where the father starts or ends,
    // as a leg piece does at every level of a body made by the wizard, would put the hole in its
    // end).
    const double fromEnd = DistanceFromAngleEnd(*father, d);
    if (fromEnd < space.endSpace - kEndSpaceTolerance) {
        CString text;
        text.Format("单螺栓距父角钢0X%X端头%.1fmm,小于M%d螺栓端距%dmm,不能进行单螺栓设计", father->handle,
            std::fabs(fromEnd) < 0.05 ? 0.0 : fromEnd, diameter, space.endSpace);
        throw text;
    }
    CJgPosPara& para = starts ? jg->EditStartPosPara() : jg->EditEndPosPara();
    if (starts)
        jg->SetStartOddment(space.endSpace);
    else
        jg->SetEndOddment(space.endSpace);
    f3dPoint base;
    if (facing) {
        if (leg == 0) {
            para.offsetXStyle = 4;
            para.offsetXDist = -tF;
        } else {
            para.offsetYStyle = 4;
            para.offsetYDist = -tF;
        }
        jg->ClearCalFlags();
        if (starts)
            jg->CalStartPos();
        else
            jg->CalEndPos();
        base = d - n * (tF + tM);
    } else {
        base = d - n * tF;
    }
    temp.SetBasePoint(base);
    // The bolt passes the father's leg and the member's: its grip is both, as its length was chosen.
    temp.throughThick = tF + tM;

    CLsPart* bolt = tower.Ls.Add(true);
    bolt->CopyProperty(temp);
    const bool yCase = !para.IsInDatumJgWingX();
    CLsPosPara& pos = bolt->EditPosDesign();
    pos.posStyle = LS_POS_JG_CROSS;
    pos.datumJg1Handle = father->handle;
    pos.datumJg2Handle = jg->handle;
    pos.gauge1 = std::lround(yCase ? father->GetNodeWingYG(node) : father->GetNodeWingXG(node));
    pos.gauge2 = g;
    pos.datumNodeHandle = node->handle;
    pos.normOffset = facing ? -(tF + tM) : -tF;
    pos.offsetWing = yCase ? 1 : 0;
    pos.wingOffset = 0;
    pos.lenOffset = 0;
    bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(father->handle);
    bolt->EditNormDesign().norm_wing = yCase ? 1 : 0;
    bolt->EditNormDesign().direction = 0;
    // The bolt stands where the father's gauge line crosses the member's, off the member's datum
    // point by the gauges and the angle between them: where it lies nearer the end than the datum
    // point, the end reaches on beyond it by the table's end distance (an oddment of the end
    // distance alone left M16 bolts 24.4 mm from the end where the table asks 25).
    // Where its position design puts it, the base point laid above kept as it is.
    const f3dPoint laid = bolt->basePos;
    bolt->CalBasePos();
    const f3dPoint crossing = bolt->basePos;
    bolt->SetBasePoint(laid);
    const f3dPoint endPt = starts ? jg->GetStartPos() : jg->GetEndPos();
    f3dPoint inward = (starts ? jg->GetEndPos() : jg->GetStartPos()) - endPt;
    normalize(inward);
    const double beyond = -((crossing - endPt) * inward);
    if (beyond > 0.05) {
        const double oddment = std::ceil(space.endSpace + beyond - 0.05);
        if (starts)
            jg->SetStartOddment(oddment);
        else
            jg->SetEndOddment(oddment);
    }
    const CLsRef ref = bolt->GetLsRef(kHoleOnly);
    if (father->startNode == node)
        father->AppendStartLsRef(ref, 1);
    else if (father->endNode == node)
        father->AppendEndLsRef(ref, 1);
    else
        father->AppendMidLsRef(ref, 1);
    if (starts)
        jg->AppendStartLsRef(ref, 1);
    else
        jg->AppendEndLsRef(ref, 1);

    const int gap = ctx.settings.vertexGap > 0 ? ctx.settings.vertexGap : 5;
    CalCutJg(father, jg, 0, gap, interactive);
    jg->SetModified();

    CPlankPart* joint = tower.Plank.Add(true);
    joint->designType = 6;
    joint->datumNodeHandle = node->handle;
    joint->AppendLsRef(bolt->GetLsRef(kCounted), 1); // the plate counts the bolt, the angles hold the hole
    joint->ucs.axis_z = n;
    slots[s] = joint->handle;
}

int DesignSingleLsEnd(CDesignContext& ctx, CPart* first, CPart* second)
{
    CTower& tower = ctx.tower;
    CNode* node = first && first->partType == PART_TYPE_NODE ? tower.Node.FromHandle(first->handle) : nullptr;
    CJgPart* jg = second && second->partType == PART_TYPE_ROD ? tower.Jg.FromHandle(second->handle) : nullptr;
    if (!node || !jg) {
        ShowMessage("选择了错误的塔构件!");
        return 0;
    }
    try {
        DesignSingleLsJgEnd(ctx, node, jg, ctx.view.GetViewType(), 1);
        ShowMessage("设计完毕");
        ctx.view.ClearSelection();
        ctx.view.SetDocModified();
        return 1;
    } catch (const CString& text) {
        ShowMessage(text);
    } catch (const char* text) {
        ShowMessage(text);
    }
    ShowMessage("设计失败");
    ctx.view.ClearSelection();
    return 0;
}

int DesignAllSingleLsEnds(CDesignContext& ctx)
{
    if (!AskYesNo("你真的要设计所有的塔材端点单螺栓连接吗?"))
        return 0;
    CTower& tower = ctx.tower;
    std::vector<CNode*> nodes;
    for (CNode& node : tower.Node)
        nodes.push_back(&node);
    // The single-bolt ends designed, and each member end linked for one bolt that was not, with
    // the reason: the closing message names them, so that none is left unconnected unseen.
    int designed = 0;
    CString passedOver;
    GetUI().BeginProgress("设计进度");
    const size_t count = nodes.size();
    for (size_t k = 0; k < count; ++k) {
        CNode* node = nodes[k];
        GetUI().SetProgress(static_cast<int>(100 * (k + 1) / count));
        std::vector<CJgPart*> ends;
        for (CJgPart& jg : tower.Jg) {
            if (jg.startNode == node || jg.endNode == node)
                ends.push_back(&jg);
        }
        // The ends linked for one bolt and not connected yet: those the walk designs or names.
        std::vector<CJgPart*> open;
        for (CJgPart* jg : ends)
            if (LinkAt(jg, node).lsCount == 1 && !ConnectedAtNode(tower, node, jg))
                open.push_back(jg);
        auto passOver = [&](CJgPart* jg, const CString& why) { passedOver += PassedOverLine(jg, node, why); };
        auto design = [&](CJgPart* jg, int face) {
            try {
                DesignSingleLsJgEnd(ctx, node, jg, face, 0);
                ++designed;
                return;
            } catch (const CString& text) {
                ShowMessage(text);
                passOver(jg, text);
            } catch (const char* text) {
                ShowMessage(text);
                passOver(jg, text);
            }
            ctx.view.SetEntitySelected(node->handle, 0);
        };
        const uint32_t* slots = node->linkRec.plankHandle;
        auto slotTaken = [&](CJgPart* jg, int slot) {
            passOver(jg, IsSingleBoltRecord(tower, slots[slot]) ? SingleBoltTakenText(tower, slots[slot])
                                                                : CString("此处当前面节点板已经设计，不能重复设计！"));
        };
        if (ends.size() == 1) {
            CJgPart* jg = ends[0];
            const int face = FaceOfLayer(jg);
            if (open.empty())
                continue;
            if (!face) {
                passOver(jg, CString("图层不属于任一面,不能确定连接面"));
                continue;
            }
            if (slots[SlotOfFace(face)] >= 32) {
                slotTaken(jg, SlotOfFace(face));
                continue;
            }
            design(jg, face);
        } else if (ends.size() == 2) {
            int faces[2], index[2];
            for (int i = 0; i < 2; ++i) {
                faces[i] = FaceOfLayer(ends[i]);
                index[i] = faces[i] ? SlotOfFace(faces[i]) : 2;
            }
            if (index[0] == index[1]) {
                // Two members ending in one face at the node: a single bolt each would lay them
                // into each other there.
                for (int i = 0; i < 2; ++i)
                    if (std::find(open.begin(), open.end(), ends[i]) != open.end()) {
                        CString why;
                        why.Format("与0X%X角钢在同一面端接于此节点,需设计节点板", ends[1 - i]->handle);
                        passOver(ends[i], why);
                    }
                continue;
            }
            for (int i = 0; i < 2; ++i) {
                if (std::find(open.begin(), open.end(), ends[i]) == open.end())
                    continue;
                if (index[i] >= 2)
                    passOver(ends[i], CString("图层不属于任一面,不能确定连接面"));
                else if (slots[index[i]] >= 32)
                    slotTaken(ends[i], index[i]);
                else
                    design(ends[i], faces[i] ? faces[i] : 4);
            }
        } else {
            for (CJgPart* jg : open) {
                CString why;
                why.Format("此节点有%d根杆件端点,需设计节点板", static_cast<int>(ends.size()));
                passOver(jg, why);
            }
        }
    }
    GetUI().EndProgress();
    ctx.view.SetDocModified();
    CString summary;
    summary.Format("共设计%d个单螺栓连接", designed);
    if (!passedOver.IsEmpty())
        summary += CString("\n以下单螺栓端点未设计:") + passedOver;
    ShowMessage(summary);
    return 1;
}
