// The node plate command: face slot, plate kind, the plate designer, mirror plates, roll-back.
#include "design/plate/node_plate_cmd.h"

#include "design/plate/mirror_plank.h"
#include "design/plate/plank_designer.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/utilities.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>

namespace {

// Design type and face count of the plate kinds "单面板", "双面板", "三面板", "内部交叉板".
constexpr struct {
    int32_t designType;
    int32_t faceCount;
} kPlankKinds[4] = { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 1, 1 } };

bool SamePoint(const f3dPoint& a, const f3dPoint& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// Every angle of the designer's three face lists.
template <class F>
bool EveryFaceJg(CPlankDesigner& designer, F&& test)
{
    for (const auto& list : designer.faceJgList) {
        for (CJgPart* jg : list) {
            if (!test(jg))
                return false;
        }
    }
    return true;
}

} // namespace

CPlankMirInfoDlg& PlankMirInfoDlg()
{
    static CPlankMirInfoDlg dlg;
    return dlg;
}

MirrorPlankDesigns& MirrorPlankDesignHooks()
{
    static MirrorPlankDesigns hooks { &DesignMirPlank, &DesignRotMirPlank };
    return hooks;
}

// The node at the node's position turned a quarter turn about Z: (y, -x, z) for view kinds 0 to 2,
// (-y, x, z) otherwise.
CNode* FindTurnedNode(CTower& tower, const CNode* node, int32_t viewType)
{
    if (!node)
        return nullptr;
    f3dPoint turned;
    CalQuadPoint(turned, node->pos, viewType <= 2 ? 1 : 3);
    for (CNode& n : tower.Node) {
        if (SamePoint(n.pos, turned))
            return &n;
    }
    return nullptr;
}

// The angle (for a sub-angle, its combined member's) whose end nodes are the turned counterparts of
// the angle's end nodes, in either order.
CJgPart* FindTurnedJg(CTower& tower, CJgPart* jg, int32_t viewType)
{
    if (!jg)
        return nullptr;
    if (jg->classFlags & JG_CLASS_SON) {
        if (CGroupJgPart* group = tower.GroupJg.FromHandle(jg->groupJgHandle))
            jg = group;
    }
    CNode* s = FindTurnedNode(tower, jg->startNode, viewType);
    CNode* e = FindTurnedNode(tower, jg->endNode, viewType);
    if (!s || !e)
        return nullptr;
    auto joins = [s, e](const CJgPart& a) {
        return (a.startNode == s && a.endNode == e) || (a.startNode == e && a.endNode == s);
    };
    for (CJgPart& a : tower.Jg) {
        if (joins(a))
            return &a;
    }
    for (CGroupJgPart& a : tower.GroupJg) {
        if (joins(a))
            return &a;
    }
    return nullptr;
}

CNodeLinkRec* GetNodePlankSlot(CDesignContext& ctx, CNode* node, int32_t viewType, int* slot)
{
    int s = 2;
    if (viewType == 1 || viewType == 2)
        s = 0;
    else if (viewType == 3 || viewType == 4)
        s = 1;
    // Without an active module the body is number 1.
    CTowerModule* module = ctx.tower.GetActiveModule();
    const int32_t body = module ? module->GetBodyNo() : 1;
    CNodeLinkRec* rec = node->GetModuleRec(body);
    if (!rec) {
        if (!CDesignContext::AskYesNo("当前附加接腿（多接腿）此节点附属构件还未设计,是否需要继续设计针对当前接腿的构件?"))
            throw "此节点不需设计附加接腿上的构件";
        rec = node->AppendModuleRec(body);
    }
    if (rec->plankHandle[s] <= kFirstHandle) {
        *slot = s;
        return rec;
    }
    if (s < 2)
        throw "此处当前面节点板已经设计，不能重复设计！";
    if (rec->plankHandle[0] < kFirstHandle
        && CDesignContext::AskYesNo("此处任意面节点板已经设计，但正面还没有板设计,是否将当前板存为正面板?")) {
        *slot = 0;
        return rec;
    }
    if (rec->plankHandle[1] < kFirstHandle
        && CDesignContext::AskYesNo("此处任意面节点板已经设计，但侧面还没有板设计,是否将当前板存为侧面板?")) {
        *slot = 1;
        return rec;
    }
    throw CString("不能重复设计！");
}

CNode* FindMirNodeWithJgs(CNode* node, CPlankDesigner& designer, int mirType)
{
    if (!node)
        return nullptr;
    CNode* mir = node->GetMirNode(mirType);
    if (!mir)
        return nullptr;
    if (!EveryFaceJg(designer, [mirType](CJgPart* jg) { return jg->GetMirJg(mirType) != nullptr; }))
        return nullptr;
    return mir;
}

CNode* FindRotMirNodeWithJgs(CDesignContext& ctx, CNode* node, CPlankDesigner& designer, int32_t viewType)
{
    CNode* turned = FindTurnedNode(ctx.tower, node, viewType);
    if (!turned)
        return nullptr;
    if (!EveryFaceJg(designer, [&](CJgPart* jg) { return FindTurnedJg(ctx.tower, jg, viewType) != nullptr; }))
        return nullptr;
    const CNodeLinkRec* rec = turned->GetCurModuleRec();
    if ((viewType == 1 || viewType == 2) && rec->plankHandle[1] > 32)
        return nullptr;
    if ((viewType == 3 || viewType == 4) && rec->plankHandle[0] > 32)
        return nullptr;
    if (viewType == 5)
        return nullptr;
    return turned;
}

namespace {

CPlankPart* NewPlank(CTower& tower)
{
    return tower.Plank.Add(true);
}

// The other face slot of a front or side plate.
int OtherFaceSlot(int slot)
{
    return slot == 0 ? 1 : 0;
}

// A mirrored plate turned onto the other face: its own plate, designed from the designer given.
void DesignRotMirCopy(CDesignContext& ctx, CPlankDesigner& designer, CNode* target, int slot, int32_t viewType,
    const char* failure)
{
    const MirrorPlankDesigns& hooks = MirrorPlankDesignHooks();
    CPlankPart* plate = NewPlank(ctx.tower);
    const uint32_t h = plate->handle;
    if (hooks.designRotMirPlank(designer, plate, viewType) > 0) {
        target->GetCurModuleRec()->plankHandle[OtherFaceSlot(slot)] = h;
    } else {
        ctx.tower.DelPart(h);
        ShowMessage(failure);
    }
}

// Step 10: the symmetric copies of a designed plate that the user ticks.
void DesignMirrorPlanks(CDesignContext& ctx, CPlankDesigner& designer, CNode* node, CPlankPart* plate, int slot,
    int32_t viewType)
{
    const MirrorPlankDesigns& hooks = MirrorPlankDesignHooks();
    if (!hooks.designMirPlank || !hooks.designRotMirPlank)
        return;
    CPlankMirInfoDlg& dlg = PlankMirInfoDlg();
    CNode* rot = FindRotMirNodeWithJgs(ctx, node, designer, viewType);
    dlg.m_bEnableSide = rot && viewType != 5 ? 1 : 0;
    CNode* mir[4] = {};
    int32_t* enable[4] = { nullptr, &dlg.m_bEnableY, &dlg.m_bEnableX, &dlg.m_bEnableZ };
    int32_t* mark[4] = { nullptr, &dlg.m_bMirY, &dlg.m_bMirX, &dlg.m_bMirZ };
    for (int t = 1; t <= 3; ++t) {
        mir[t] = FindMirNodeWithJgs(node, designer, t);
        const bool free = mir[t] && mir[t]->GetCurModuleRec()->plankHandle[slot] < kFirstHandle;
        *enable[t] = free ? 1 : 0;
        if (!free)
            *mark[t] = 0;
    }
    if (plate->faceCount > 1) {
        dlg.m_bEnableY = dlg.m_bMirY = 0;
        dlg.m_bEnableX = dlg.m_bMirX = 0;
    }
    if (!rot && !mir[1] && !mir[2] && !mir[3])
        return;
    if (RunDialog(dlg) != IDOK)
        return;
    if (dlg.m_bMirSide && rot)
        DesignRotMirCopy(ctx, designer, rot, slot, viewType, "母板镜像连接板设计失败!");
    const struct {
        int type;
        const char* failure;
        const char* sideFailure;
    } rows[] = {
        { 3, "对角部位的对称连接板设计失败", "母板镜像连接设计失败!" },
        { 2, "X轴对称连接板设计失败", "X轴对称镜像连接设计失败!" },
        { 1, "Y轴对称连接板设计失败", "Y轴对称板镜像连接设计失败!" },
    };
    for (const auto& row : rows) {
        if (!*mark[row.type] || !mir[row.type])
            continue;
        CPlankDesigner mirDesigner(ctx);
        mirDesigner.viewType = viewType;
        CPlankPart* copy = NewPlank(ctx.tower);
        const uint32_t h = copy->handle;
        mirDesigner.plank = copy;
        if (hooks.designMirPlank(designer, mirDesigner, row.type) > 0) {
            mir[row.type]->GetCurModuleRec()->plankHandle[slot] = h;
            mirDesigner.ClearJgSnapshots();
            if (dlg.m_bMirSide) {
                if (CNode* rot2 = FindRotMirNodeWithJgs(ctx, mir[row.type], mirDesigner, viewType))
                    DesignRotMirCopy(ctx, mirDesigner, rot2, slot, viewType, row.sideFailure);
            }
        } else {
            mirDesigner.RestoreJgSnapshots();
            ctx.tower.DelPart(h);
            ShowMessage(row.failure);
        }
    }
}

// An angle ending at the node that carries a cross plate's bolts and whose working leg faces the
// other way from the father angle's leg in their plane, its ridge in that leg's plane: a node plate
// on the father's leg moves the angle out by its thickness. Where the cross plate lies on the side
// the angle moves away from and holds all the angle's other bolts, the design takes the cross
// plate's bolts along with a filler in the gap; otherwise the move would leave bolts behind. Found
// before the picks, so the user learns what to do before choosing anything. Returns the refusal,
// or empty.
CString CrossPlateBlocksNodePlate(CTower& tower, const CNode* node)
{
    const CJgPart* father = node->fatherJgHandle > kFirstHandle ? tower.Jg.FromHandle(node->fatherJgHandle) : nullptr;
    if (!father)
        return CString();
    const f3dPoint fAxis = (father->GetEndPos() - father->GetStartPos()).normalized();
    for (CJgPart& jg : tower.Jg) {
        if (&jg == father || (jg.startNode != node && jg.endNode != node))
            continue;
        const f3dPoint axis = (jg.GetEndPos() - jg.GetStartPos()).normalized();
        f3dPoint plane = fAxis ^ axis;
        if (normalize(plane) == 0)
            continue;
        const f3dPoint leg = std::fabs(jg.normX * plane) >= std::fabs(jg.normY * plane) ? jg.normX : jg.normY;
        const f3dPoint fLeg = std::fabs(father->normX * plane) >= std::fabs(father->normY * plane) ? father->normX : father->normY;
        // An angle already standing off the father's leg (by a plate's thickness, as a crossing
        // angle laid behind the other often does) is left to the design to lay.
        const f3dPoint end = jg.startNode == node ? jg.GetStartPos() : jg.GetEndPos();
        if (leg * fLeg >= 0 || (end - father->GetStartPos()) * fLeg > 1)
            continue;
        // The plates holding the angle's bolts: the cross plates, and whether any bolt is held by
        // something else.
        std::vector<const CPlankPart*> crosses;
        bool other = false;
        for (CLsRef& ref : *jg.lsRefList) {
            const CLsPart* bolt = ref.GetLsPtr();
            if (!bolt)
                continue;
            const CPlankPart* holder = nullptr;
            int holders = 0;
            for (CPlankPart& plate : tower.Plank) {
                if (plate.lsRefList && plate.lsRefList->FromHandle(bolt->handle)) {
                    holder = &plate;
                    ++holders;
                }
            }
            if (holders == 1 && holder->designType == 2) {
                if (std::find(crosses.begin(), crosses.end(), holder) == crosses.end())
                    crosses.push_back(holder);
            } else {
                other = true;
            }
        }
        if (crosses.empty())
            continue;
        const CPlankPart* plate = crosses.front();
        // The cross plate's middle, seen from the angle's leg along the way the angle moves.
        const f3dPoint middle = plate->ucs.origin + plate->ucs.axis_z.normalized() * (plate->GetThick() / 2.0);
        const bool ahead = (middle - end) * fLeg > 0;
        if (!other && crosses.size() == 1 && !ahead)
            continue;
        CString text;
        text.Format("射线角钢0X%X上已有交叉板0X%X的螺栓,而它的肢背向节点板面,节点板设计时它须移出板厚,"
                    "请先删除该交叉板,设计此节点板后再设计交叉板!",
            jg.handle, plate->handle);
        return text;
    }
    return CString();
}

} // namespace

int DesignNodePlank(CDesignContext& ctx, CPart* picked)
{
    IDesignView& view = ctx.view;
    if (!view.BeginFuncCommand())
        return 0;
    CTower& tower = ctx.tower;
    CPlankDesigner designer(ctx);
    CNodeLinkRec* rec = nullptr;
    int slot = -1;
    uint32_t hPlate = 0;
    // The angles back, then the new plate with its attached plates and bolts away.
    auto rollBack = [&] {
        designer.RestoreJgSnapshots();
        if (hPlate && tower.Plank.FromHandle(hPlate))
            tower.DelPart(hPlate);
    };
    try {
        const int32_t viewType = view.GetViewType();
        if (viewType == 0)
            throw "不能在透视图下进行节点板设计,请转到其它视图进行节点板设计";
        if (!picked)
            throw "未选中基准节点";
        if (picked->partType != PART_TYPE_NODE)
            throw "选中了不是节点的塔构件,操作错误!";
        CNode* node = static_cast<CNode*>(picked);
        if (!ctx.HasPermission(node->permission))
            throw "没有此节点的修改权限！";
        if (const CString blocked = CrossPlateBlocksNodePlate(tower, node); !blocked.IsEmpty())
            throw blocked;
        view.SetEntitySelected(node->handle, 1);
        CNodeLinkRec* chosen = GetNodePlankSlot(ctx, node, viewType, &slot);
        rec = chosen;

        CNodePlateTypeDlg kindDlg;
        if (RunDialog(kindDlg) != IDOK)
            throw "设计撤消!";
        const int kind = kindDlg.m_iPlateType >= 0 && kindDlg.m_iPlateType < 4 ? kindDlg.m_iPlateType : 0;

        CPlankPart* plate = tower.Plank.Add(true);
        hPlate = plate->handle;
        designer.viewType = viewType;
        plate->designType = kPlankKinds[kind].designType;
        plate->faceCount = kPlankKinds[kind].faceCount;
        plate->datumNodeHandle = node->handle;
        if (designer.DesignPlank(plate) < 1)
            throw "设计失败";
        rec->plankHandle[slot] = hPlate;
        designer.ClearJgSnapshots();

        if (plate->designType == 0 || plate->designType == 6)
            DesignMirrorPlanks(ctx, designer, node, plate, slot, viewType);
        view.ClearSelection();
        view.SetDocModified();
        view.EndFuncCommand();
        return 1;
    } catch (const CString& text) {
        ShowMessage(text);
        rollBack();
    } catch (const char* text) {
        rollBack();
        ShowMessage(text);
    } catch (int) {
        rollBack();
    } catch (...) {
        rollBack();
        ShowCurrentException();
    }
    if (rec && slot >= 0)
        rec->plankHandle[slot] = 0;
    view.ClearSelection();
    view.EndFuncCommand();
    return 0;
}
