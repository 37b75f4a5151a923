// Whole-tower and single-angle positioning: node positions and angle members recomputed from their designs.
#include "commands/command_host.h"
#include "commands/model_commands.h"

#include "model/tower/tower.h"
#include "platform/ui.h"

namespace {

// The errors the position design raises: texts are shown as they are, an error code as
// "数据出错错误号%d". Returns false after an error.
template <class F> bool RunPositionDesign(F&& f)
{
    try {
        f();
        return true;
    } catch (int code) {
        ShowMessage(FormatText("数据出错错误号%d", code));
    } catch (long code) {
        // A thrown long does not match a handler for int, so it needs its own; the cast gives %d
        // the int it expects.
        ShowMessage(FormatText("数据出错错误号%d", static_cast<int>(code)));
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}

} // namespace

// Runs in passes: nodes, combined angles, then the leg normals and finally the positions of the
// angles. An error is shown and skips all passes still to come; results already written stay.
void OnWholeTowerPos(CTower& tower)
{
    CProgressScope progress(CString {});
    RunPositionDesign([&] {
        const int32_t n = tower.Node.GetNodeNum();
        int32_t i = 0;
        for (CNode* node = tower.Node.GetFirst(); node; node = tower.Node.GetNext()) {
            node->reserved0 = 0;
            node->CalPosition();
            // Widened to 64 bits before multiplying so a large count cannot overflow. Nodes fill 0
            // to 10 of the bar: the 50th of 250 gives 500 / 250 = 2.
            progress.SetPos(static_cast<int>(static_cast<int64_t>(++i) * 10 / n));
        }
        for (CGroupJgPart* group = tower.GroupJg.GetFirst(); group; group = tower.GroupJg.GetNext()) {
            // The group's own position and normals are settled before its sub-angles are updated
            // from it.
            group->ClearCalFlags();
            group->CalPosition();
            group->DesignWingNormX();
            group->DesignWingNormY();
            group->UpdateSonJgBasicInfo();
            group->UpdateSonJgPos();
            group->UpdateSonJgWingNorm();
        }
        const int32_t m = tower.Jg.GetNodeNum();
        // A separate pass, so no angle still carries flags from an earlier run when the first
        // normal is designed.
        for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext())
            jg->ClearCalFlags();
        i = 0;
        for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext()) {
            jg->DesignWingNormX();
            jg->DesignWingNormY();
            progress.SetPos(10 + static_cast<int>(static_cast<int64_t>(++i) * 20 / m));
        }
        i = 0;
        for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext()) {
            jg->CalPosition();
            jg->SetModified();
            // The last pass covers 30 to 100: angle 100 of 400 gives 30 + 7000 / 400 = 47,
            // truncated.
            progress.SetPos(30 + static_cast<int>(static_cast<int64_t>(++i) * 70 / m));
        }
    });
}

int FinishSingleJgPos(ICommandHost& host, CTower& tower, CPart* part)
{
    CJgPart* g = nullptr;
    if (part && part->partType == PART_TYPE_ROD) {
        // A rod may be a plain or a combined angle; one found in neither list is refused below.
        g = tower.Jg.FromHandle(part->handle);
        if (!g)
            g = tower.GroupJg.FromHandle(part->handle);
    }
    if (!g) {
        ShowMessage("选择了错误的塔构件!");
        return 0;
    }
    const bool ok = RunPositionDesign([&] {
        // Both ends are reset before either node is calculated; an angle may lack an end node.
        if (g->startNode)
            g->startNode->reserved0 = 0;
        if (g->endNode)
            g->endNode->reserved0 = 0;
        if (g->startNode)
            g->startNode->CalPosition();
        if (g->endNode)
            g->endNode->CalPosition();
        g->ClearCalFlags();
        g->CalPosition();
        g->DesignWingNormX();
        g->DesignWingNormY();
        if (g->classFlags & JG_CLASS_GROUP) {
            // Looked up again by handle because g is only a CJgPart pointer, without the sub-angle
            // calls.
            if (CGroupJgPart* group = tower.GroupJg.FromHandle(g->handle)) {
                group->UpdateSonJgPos();
                group->UpdateSonJgWingNorm();
            }
        }
        g->SetModified();
    });
    // The error has already been shown.
    if (!ok)
        return 0;
    ShowMessage("单角钢到位计算成功");
    host.SetDocModified();
    return 1;
}
