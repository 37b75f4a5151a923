// The small member commands on the display selection: positioning the selected angles again,
// correcting their placement against the father angles of their end nodes, removing the leg
// opening and marking anti-theft bolts.
#include "commands/command_host.h"
#include "commands/command_table.h"
#include "commands/reshape_commands.h"

#include "model/base/utilities.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/joint/joint.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <cmath>

namespace {

// Applies small changes to the selected parts, looking up each handle in the tower and passing
// over parts that do not fit. The two positioning commands share one guarded loop and differ in
// the function they hand it, which clears the calculation flags first and calculates the position
// after the new normals or offsets are set. Bolt marking works down from angles, nodes, joints and
// foot plates to bolt lists, which all end in MarkBolts. AngleOf searches plain angles, then
// combined ones, and gives null for other parts.
CJgPart* AngleOf(CTower& tower, const CPart* part)
{
    if (!part || part->partType != PART_TYPE_ROD)
        return nullptr;
    if (CJgPart* jg = tower.Jg.FromHandle(part->handle))
        return jg;
    return tower.GroupJg.FromHandle(part->handle);
}

// The loop of a positioning command: one guarded block; a thrown text or error number ends it.
template <class F>
void PositionLoop(CTower& tower, const std::vector<uint32_t>& ids, F&& treat)
{
    CProgressScope progress(CString {});
    const int n = static_cast<int>(ids.size());
    // The guard surrounds the whole loop, not one angle: after a throw, the angles already treated
    // keep their new position and the remaining ones are not touched.
    try {
        for (int i = 0; i < n; ++i) {
            CPart* part = tower.FromHandle(ids[i]);
            if (!part || part->partType != PART_TYPE_ROD)
                continue;
            if (CJgPart* jg = AngleOf(tower, part))
                treat(*jg);
            // Multiplied before the integer division, as i / n alone would stay 0: four parts give
            // 0, 25, 50 and 75.
            progress.SetPos(i * 100 / n);
        }
    } catch (int code) {
        CString text;
        text.Format("数据出错错误号%d", code);
        ShowMessage(text);
    } catch (...) {
        ShowCurrentException();
    }
}

// One end of the angle laid against the father angle of its node.
void CorrectEnd(CTower& tower, CJgPart& jg, CNode* node, CJgPosPara& para, bool start)
{
    if (!node)
        return;
    CRodPart* rod = tower.FromRodHandle(node->fatherJgHandle);
    CJgPart* father = rod ? AngleOf(tower, rod) : nullptr;
    // An end stays as it is when its node has no father angle, when the angle is itself that
    // father, or when its base style is 7 or more. The start is also left alone unless its ridge
    // style is the two-step one; the end has no such condition.
    if (!father || father == &jg || para.basePosStyle >= 7 || (start && para.ridgeStyle != JG_RIDGE_TWO_STEP))
        return;
    // Noted before the base style is overwritten with a value from 1 to 3 below; ends that had
    // style 4 to 6 are put back into group 2 at the close.
    const bool flat = para.basePosStyle > 3;
    const f3dPoint x = jg.GetWingNormX(), y = jg.GetWingNormY();
    const f3dPoint fx = father->GetWingNormX(), fy = father->GetWingNormY();
    // Dot products of leg normals, so the largest absolute value marks the most nearly parallel
    // pair of legs. With a = 0.1, b = 0.9, c = 0.8 and d = 0.2, b wins: this angle's X leg lies
    // against the father's Y leg, the X offset gets style 4 with distance 0, the Y offset style 0,
    // and a plain father gives base style 3 unless it was 1.
    const double a = std::fabs(x * fx), b = std::fabs(x * fy), c = std::fabs(y * fx), d = std::fabs(y * fy);
    const bool aWins = IsMaxAbsValue(a, b, c, d);
    const bool bWins = !aWins && IsMaxAbsValue(b, a, c, d);
    const bool cWins = !aWins && !bWins && IsMaxAbsValue(c, a, b, d);
    const bool xLeg = aWins || bWins;
    if (xLeg) {
        para.offsetXStyle = 4;
        para.offsetXDist = 0;
        para.offsetYStyle = 0;
    } else {
        para.offsetYStyle = 4;
        para.offsetYDist = 0;
        para.offsetXStyle = 0;
    }
    // True for b and for d, which is the remaining case when none of the other three wins.
    const bool againstY = bWins || (!aWins && !bWins && !cWins);
    if (father->IsSubType(JG_CLASS_GROUP)) {
        const CGroupJgPart* group = AsGroupJg(*father);
        // Only a T-shaped combined father distinguishes its legs, by style 1 or 2; the other
        // shapes take 1.
        const int style = group ? group->groupStyle : GROUP_JG_DIAGONAL;
        para.basePosStyle = style == GROUP_JG_T ? (againstY ? 1 : 2) : 1;
    } else if (para.basePosStyle != 1) {
        para.basePosStyle = againstY ? 3 : 2;
    }
    if (flat)
        para.SetPosGroup(2);
}

// Sets fixed values only, so a bolt reached through several lists ends up the same. Bolts flagged
// nonStatHole are left out.
void MarkBolts(CLsRefList* refs)
{
    if (!refs)
        return;
    for (CLsRef* ref = refs->GetFirst(); ref; ref = refs->GetNext()) {
        CLsPart* bolt = ref->pLs;
        if (!bolt || bolt->nonStatHole)
            continue;
        bolt->antiTheft = 1;
        bolt->solidDirty = 1;
        if (bolt->modifiedFlag)
            *bolt->modifiedFlag = 1;
    }
}

void MarkRodBolts(CTower& tower, CRodPart* rod)
{
    if (!rod)
        return;
    // A bent angle is handled through its segments, whose lists hold the bolts to mark; AngleOf
    // looks only among plain and combined angles.
    if (rod->IsSubType(JG_CLASS_BENT)) {
        if (CHuoQuJgPart* bent = tower.HuoQuJg.FromHandle(rod->handle))
            for (CJgPart** seg = bent->segList.GetFirst(); seg; seg = bent->segList.GetNext()) {
                if (!*seg)
                    break;
                MarkBolts((*seg)->lsRefList);
            }
        return;
    }
    if (CJgPart* jg = AngleOf(tower, rod))
        MarkBolts(jg->lsRefList);
}

} // namespace

void OnPosSelectedParts(ICommandHost& host, CTower& tower)
{
    PositionLoop(tower, host.GetSelectedIds(), [&tower](CJgPart& jg) {
        if (!(jg.classFlags & JG_CLASS_PLAIN))
            return;
        jg.ClearCalFlags();
        jg.DesignWingNormX();
        jg.DesignWingNormY();
        jg.CalPosition();
        if (jg.IsSubType(JG_CLASS_GROUP))
            if (CGroupJgPart* group = tower.GroupJg.FromHandle(jg.handle)) {
                // The sub-angles follow the combined angle, so they are updated after its own
                // position is calculated, normals before positions.
                group->UpdateSonJgWingNorm();
                group->UpdateSonJgPos();
            }
    });
}

void OnCorrectJgPos(ICommandHost& host, CTower& tower)
{
    PositionLoop(tower, host.GetSelectedIds(), [&tower](CJgPart& jg) {
        if (!jg.IsSubType(JG_CLASS_PLAIN))
            return;
        jg.ClearCalFlags();
        // Both ends are corrected before the single position calculation, which then sees the new
        // offsets of both. The leg normals are only read here, not designed again.
        CorrectEnd(tower, jg, jg.startNode, jg.EditStartPosPara(), true);
        CorrectEnd(tower, jg, jg.endNode, jg.EditEndPosPara(), false);
        jg.CalPosition();
    });
}

int OnRemoveJgKaiHe(ICommandHost& host, CTower& tower)
{
    int treated = 0;
    for (uint32_t h : host.GetSelectedIds()) {
        CJgPart* jg = AngleOf(tower, tower.FromHandle(h));
        if (!jg)
            continue;
        jg->ClearKaiHeAngle();
        // Clearing the opening on a combined angle does not finish the work: the leg normals of
        // its sub-angles have to be updated too.
        if (jg->IsSubType(JG_CLASS_GROUP))
            if (CGroupJgPart* group = tower.GroupJg.FromHandle(jg->handle))
                group->UpdateSonJgWingNorm();
        ++treated;
    }
    ShowMessage(treated > 0 ? "角钢开合角移除成功！" : "没有选中合适的角钢进行移除开合角！");
    return treated;
}

void OnSetAntiTheftLs(ICommandHost& host, CTower& tower)
{
    for (uint32_t h : host.GetSelectedIds()) {
        CPart* part = tower.FromHandle(h);
        if (!part)
            continue;
        if (part->partType == PART_TYPE_ROD) {
            if (CGroupJgPart* group = tower.GroupJg.FromHandle(h)) {
                for (uint32_t son : group->sonJgHandle)
                    if (son > kFirstHandle)
                        if (CJgPart* jg = tower.Jg.FromHandle(son))
                            MarkBolts(jg->lsRefList);
            } else if (CJgPart* jg = tower.Jg.FromHandle(h)) {
                MarkBolts(jg->lsRefList);
            }
        } else if (part->partType == PART_TYPE_NODE) {
            CNode* node = tower.Node.FromHandle(h);
            if (!node)
                continue;
            for (CRodPart* rod = node->GetFirstShortJg(); rod; rod = node->GetNextShortJg())
                MarkRodBolts(tower, rod);
            // The first record is a member of the node itself and the others hang on its next
            // pointers, so the walk starts at its address. One record can name both a joint and a
            // foot plate.
            for (CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next) {
                if (rec->jointHandle > kFirstHandle)
                    if (CJoint* joint = tower.Joint.FromHandle(rec->jointHandle)) {
                        for (CRodPart* rod = joint->GetFirstJg(); rod; rod = joint->GetNextJg())
                            MarkRodBolts(tower, rod);
                        for (CPlankPart* plate = joint->GetFirstPlank(); plate; plate = joint->GetNextPlank())
                            MarkBolts(plate->lsRefList);
                    }
                if (rec->footHandle > kFirstHandle)
                    if (CFootPlank* foot = tower.Foot.FromHandle(rec->footHandle))
                        for (CPlankPart* plate = foot->GetFirstPlank(); plate; plate = foot->GetNextPlank())
                            MarkBolts(plate->lsRefList);
            }
        }
    }
    ShowMessage("被选中构件上的螺栓已全部指定为防盗螺栓!");
}

void RegisterMemberToolCommands()
{
    // This table is gone once registration returns, so each run function below keeps its own copy
    // of the function pointer instead of referring to the row.
    const std::pair<uint32_t, void (*)(ICommandHost&, CTower&)> rows[] = {
        { 32971, OnPosSelectedParts },
        { 32974, OnCorrectJgPos },
        { 33010, [](ICommandHost& host, CTower& tower) { OnRemoveJgKaiHe(host, tower); } },
        { 33027, OnSetAntiTheftLs },
    };
    for (const auto& row : rows) {
        ModelCommand c;
        c.menuId = row.first;
        // The commands change the model: the document is marked modified so that closing asks to
        // save, and the view shows the change at once.
        c.run = [run = row.second](ICommandHost& host, CTower& tower) {
            // Read before the command runs, so a command that changed the selection could not
            // affect whether the document is marked.
            const bool any = !host.GetSelectedIds().empty();
            run(host, tower);
            if (any)
                host.SetDocModified();
            host.Invalidate();
        };
        RegisterModelCommand(c);
    }
}
