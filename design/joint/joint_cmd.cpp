// The pick steps of the angle joint commands.
#include "design/joint/joint_cmd.h"

#include "design/joint/joint_designer.h"
#include "design/plate/plank_designer.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/joint/joint.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <vector>

namespace {

int32_t ActiveBodyNo(CTower& tower)
{
    CTowerModule* module = tower.GetActiveModule();
    return module ? module->GetBodyNo() : 1;
}

bool IsAngle(const CPart* part)
{
    if (!part || part->partType != PART_TYPE_ROD)
        return false;
    const CRodPart* rod = static_cast<const CRodPart*>(part);
    return rod->IsSubType(1) || (rod->classFlags & JG_CLASS_GROUP) != 0;
}

// Two angles that a joint can splice: their ridges on one line (within a millimetre over each
// angle's length) and their legs facing the same ways, so that the wrap angles and plates lie on
// both.
bool InLine(CJgPart& a, CJgPart& b)
{
    const f3dPoint a0 = a.GetStartPos(), a1 = a.GetEndPos();
    f3dPoint axis = a1 - a0;
    const double len = axis.mod();
    if (len < 1e-9)
        return false;
    axis = axis * (1 / len);
    auto offLine = [&](const f3dPoint& p) {
        const f3dPoint d = p - a0;
        return (d - axis * (d * axis)).mod();
    };
    constexpr double kTolerance = 1.0;
    if (offLine(b.GetStartPos()) > kTolerance || offLine(b.GetEndPos()) > kTolerance)
        return false;
    auto matched = [&](const f3dPoint& n) {
        return n * b.GetWingNormX() > 0.999 || n * b.GetWingNormY() > 0.999;
    };
    return matched(a.GetWingNormX()) && matched(a.GetWingNormY());
}

// The refusal of two base angles of different kinds, with why and what the user can do instead.
// A joint splices like with like: each sub-angle of a combined angle is spliced to the matching
// sub-angle of the other piece, and a single angle's wrap angle and plates hold a single angle's
// legs. A single angle on a combined angle's line lies with its legs in the middle of the gap,
// across both sub-angles' legs, so no wrap angle or plate can hold both sides.
CString MixedKindsRefusal(bool plainA, bool groupA, bool plainB, bool groupB)
{
    CString text("两基准材类型不同，不适合在此处设计接头!");
    if ((plainA && groupB) || (groupA && plainB))
        text += "\n单角钢与组合角钢之间不能设计接头:单角钢的肢落在组合角钢两子角钢的间隙中,"
                "包角钢和接头板无法同时连接单角钢和两根子角钢。"
                "\n可先用“输入›转换为组合角钢”将单角钢一侧也转换为同型式、同间隙的组合角钢,再设计接头。";
    else if (groupA && groupB)
        text += "\n两组合角钢的组合型式不同,子角钢不能一一对接。"
                "\n可先将两侧改为同一组合型式,再设计接头。";
    return text;
}

} // namespace

CNodeLinkRec* GetNodeJointSlot(CDesignContext& ctx, CNode* node)
{
    const int32_t body = ActiveBodyNo(ctx.tower);
    if (CNodeLinkRec* rec = node->GetModuleRec(body)) {
        if (rec->jointHandle > kFirstHandle)
            throw "此处节点接头已经设计，不能重复设计！";
        return rec;
    }
    if (!CDesignContext::AskYesNo("当前附加接腿（多接腿）此节点附属构件还未设计,是否需要继续设计针对当前接腿的构件?"))
        throw "此节点不需设计附加接腿上的构件";
    return node->AppendModuleRec(body);
}

int DesignJoint(CDesignContext& ctx, CPart* first, CPart* second, CPart* third)
{
    CJointDesigner designer(ctx);
    if (!first || !second || !third)
        return 0;
    CTower& tower = ctx.tower;
    uint32_t hJoint = 0;
    CNodeLinkRec* rec = nullptr;
    // What the design changes on the base angles, put back when it fails.
    std::vector<CJgSnapshot> saved;
    auto rollBack = [&] {
        if (hJoint && tower.Joint.FromHandle(hJoint))
            tower.DelJoint(hJoint);
        for (const CJgSnapshot& record : saved)
            if (CRodPart* rod = tower.FromRodHandle(record.handle); rod && !rod->IsSubType(JG_CLASS_BENT))
                RestoreJgFromSnapshot(static_cast<CJgPart*>(rod), &record);
        if (rec)
            rec->jointHandle = 0;
    };
    try {
        if (ctx.IsClientMode() && !ctx.HasPermission(first->permission))
            throw "没有此节点的修改权限！";
        if (first->partType != PART_TYPE_NODE)
            throw "构件类型错误,你所选的第一个构件应该是节点!";
        CNode* node = static_cast<CNode*>(first);
        rec = GetNodeJointSlot(ctx, node);
        if (!IsAngle(second))
            throw "构件类型错误,你所选的第二个构件应该是角钢!";
        if (!IsAngle(third))
            throw "构件类型错误,你所选的第三个构件应该是角钢!";
        CJgPart* jgs[2] = { static_cast<CJgPart*>(third), static_cast<CJgPart*>(second) };
        for (CJgPart* jg : jgs) {
            if (jg->startNode && jg->startNode->handle == node->handle) {
                if (ctx.IsClientMode() && !ctx.HasPermission(jg->startPermission))
                    throw "没有此角钢始端的修改权限！";
                JointEndFlag(*jg) = 0;
            } else {
                if (ctx.IsClientMode() && !ctx.HasPermission(jg->endPermission))
                    throw "没有此角钢终端的修改权限！";
                JointEndFlag(*jg) = 1;
            }
        }
        CJgPart* a = jgs[1];
        CJgPart* b = jgs[0];
        const bool plainA = a->IsSubType(1), plainB = b->IsSubType(1);
        const bool groupA = (a->classFlags & JG_CLASS_GROUP) != 0, groupB = (b->classFlags & JG_CLASS_GROUP) != 0;
        const bool sameKind = (plainA && plainB)
            || (groupA && groupB
                && static_cast<CGroupJgPart*>(a)->groupStyle == static_cast<CGroupJgPart*>(b)->groupStyle);
        if (!sameKind)
            throw MixedKindsRefusal(plainA, groupA, plainB, groupB);
        if (!InLine(*a, *b))
            throw "两基准材不在一条直线上，不适合在此处设计接头!";
        CJgPart* base1 = a->GetWidth() > b->GetWidth() ? a : b;
        CJgPart* base2 = base1 == a ? b : a;

        for (CJgPart* jg : { base1, base2 }) {
            saved.emplace_back();
            SaveJgToSnapshot(saved.back(), *jg);
            // The sub-angles of a combined angle are cut and bolted too.
            if ((jg->classFlags & JG_CLASS_GROUP) != 0) {
                for (uint32_t h : jg->sonJgHandle) {
                    if (CJgPart* son = tower.Jg.FromHandle(h)) {
                        saved.emplace_back();
                        SaveJgToSnapshot(saved.back(), *son);
                    }
                }
            }
        }
        CJoint* joint = tower.Joint.Add(true);
        hJoint = joint->handle;
        joint->cfgWord = tower.GetActiveLegWord(0);
        joint->baseNodeHandle = node->handle;
        joint->baseJgHandle1 = base1->handle;
        joint->baseJgHandle2 = base2->handle;
        if (!designer.DesignJoint(joint, 1)) {
            rollBack();
            return 0;
        }
        rec->jointHandle = hJoint;
        ShowMessage("接头设计成功!");
        ctx.view.SetDocModified();
        return 1;
    } catch (const CString& text) {
        ShowMessage(text);
    } catch (const char* text) {
        ShowMessage(text);
    } catch (...) {
        ShowCurrentException();
    }
    rollBack();
    return 0;
}

void DeleteJoint(CDesignContext& ctx, CPart* picked)
{
    if (!picked)
        return;
    if (picked->partType != PART_TYPE_NODE) {
        ShowMessage("选择了错误的塔构件");
        return;
    }
    if (ctx.IsClientMode() && !ctx.HasPermission(picked->permission)) {
        ShowMessage("没有此节点的修改权限！");
        return;
    }
    CNode* node = static_cast<CNode*>(picked);
    CNodeLinkRec* rec = node->GetCurModuleRec();
    if (!rec || rec->jointHandle == 0) {
        ShowMessage("此节点的上无接头可删除");
        return;
    }
    // A handle that names no joint any more is cleared, and there was nothing to delete.
    const bool existed = ctx.tower.Joint.FromHandle(rec->jointHandle) != nullptr;
    if (existed)
        ctx.tower.DelJoint(rec->jointHandle);
    rec->jointHandle = 0;
    ctx.view.SetDocModified();
    ShowMessage(existed ? "此节点的接头已删除" : "此节点的上无接头可删除");
}
