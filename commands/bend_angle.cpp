// "角钢制弯" and "打碎制弯组合": joining picked angles into a bent angle and breaking bent angles up.
#include "commands/bend_angle.h"

#include "commands/bend_angle_undo.h"
#include "commands/command_host.h"
#include "commands/command_table.h"

#include "dialogs/nodecmd/value_dlgs.h"
#include "model/base/client_mode.h"
#include "model/parts/angle/huoqujg.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstring>

namespace {

// Width and thickness must match exactly, with no tolerance. Material is not part of the test, so
// the caller compares it separately.
bool SameSize(const CJgPart& a, const CJgPart& b)
{
    return a.wingWide == b.wingWide && a.wingThick == b.wingThick;
}

// The joint of P (the earlier angle) and C (the later one), with the bend dialog's offset taken
// along R, the angle named by the offset datum.
void DesignJoint(CJgPart& p, CJgPart& c, const CDesBendLineDlg& dlg)
{
    // Radius, datum leg and bendEnd all go on the earlier angle of the pair, so each joint's
    // design is kept on P, and the last angle of a chain gets none from here.
    p.bendRadius = dlg.m_fBendRadius;
    p.bendDatumWing = dlg.m_iBendDatumLeg;
    // The joined ends by their nodes; any other pair counts as end to end.
    bool pAtStart = false;
    // False means the end point. Two angles sharing their end nodes match none of the tests below
    // and are rightly left at false, false.
    bool cAtStart = false;
    if (p.startNode == c.startNode) {
        pAtStart = cAtStart = true;
    } else if (p.startNode == c.endNode) {
        pAtStart = true;
    } else if (p.endNode == c.startNode) {
        cAtStart = true;
    }
    // Datum 1 takes the offset along the later angle, and any other value along the earlier one. R
    // is the angle measured along, O the one whose end is brought to the same point.
    const bool offsetOnLater = dlg.m_iOffsetDatum == 1;
    CJgPart& r = offsetOnLater ? c : p;
    CJgPart& o = offsetOnLater ? p : c;
    const bool rAtStart = offsetOnLater ? cAtStart : pAtStart;
    const bool oAtStart = offsetOnLater ? pAtStart : cAtStart;

    const f3dPoint rJoined = rAtStart ? r.startPos : r.endPos;
    const f3dPoint rOther = rAtStart ? r.endPos : r.startPos;
    // d runs from the joint into R, so a positive offset shortens R and a negative one lengthens
    // it. With the joint at x = 0, R's far end at x = 1000 and an offset of 30, both joined ends
    // move to x = 30.
    const f3dPoint d = (rOther - rJoined).normalized();
    const f3dPoint moved = rJoined + d * dlg.m_fOffset;
    // An end joined before keeps the point it had before its first joint.
    auto bend = [](CJgPart& jg, bool atStart, const f3dPoint& to) {
        if (atStart) {
            if (!jg.startBent)
                jg.PreBendStart() = jg.startPos;
            jg.SetStartPos(to);
        } else {
            if (!jg.endBent)
                jg.PreBendEnd() = jg.endPos;
            jg.SetEndPos(to);
        }
    };
    bend(r, rAtStart, moved);
    bend(o, oAtStart, moved);
    // The bolts placed from R's joined end follow the offset; the oddment itself ends at 0.
    if (rAtStart) {
        r.SetStartOddment(dlg.m_fOffset, 1);
        r.SetStartOddment(0, 0);
    } else {
        r.SetEndOddment(dlg.m_fOffset, 1);
        r.SetEndOddment(0, 0);
    }
    if (oAtStart)
        o.SetStartOddment(0, 0);
    else
        o.SetEndOddment(0, 0);
    // The bent flags are set only after both calls of bend, which reads them to decide whether the
    // point before the first joint must still be stored.
    for (auto [jg, atStart] : { std::pair<CJgPart*, bool> { &r, rAtStart }, { &o, oAtStart } }) {
        if (atStart) {
            jg->LockStart();
            jg->startBent = 1;
        } else {
            jg->LockEnd();
            jg->endBent = 1;
        }
    }
    p.bendEnd = pAtStart ? 1 : 2;
}

// The link goes both ways: the segment holds the bent angle's handle, the bent angle's list holds
// the segment. classFlags is overwritten whole, which loses nothing because only plain angles are
// picked.
void MakeSegment(CJgPart& jg, CHuoQuJgPart& bent)
{
    jg.classFlags = JG_CLASS_SEGMENT;
    jg.bentJgHandle = bent.handle;
    bent.segList.Append(&jg);
    jg.SetModified();
}

} // namespace

CDesBendLineDlg& CombineHuoQuJgBendDlg()
{
    static CDesBendLineDlg dlg;
    return dlg;
}

// Nothing in the model changes while picking. With at least two angles, copies are saved, the
// joints are designed in the order picked, and the result is either put back on cancel or recorded
// as one undo step.
void OnCombineHuoQuJg(ICommandHost& host, CTower& tower)
{
    CommandLockScope scope(host);
    if (!scope.Locked())
        return;
    ShowPrompt("请按序选择要组合火曲角钢的子角钢!");
    std::vector<CJgPart*> picked;
    for (;;) {
        const std::optional<uint32_t> id = host.PickLine();
        CJgPart* jg = id ? tower.Jg.FromHandle(*id) : nullptr;
        if (!jg)
            break;
        if (jg->classFlags != JG_CLASS_PLAIN) {
            ShowMessage("选择了错误的构件类型(可能是选择了已火曲的角钢)");
            continue;
        }
        // One angle cannot join itself: it would be two segments of one bent angle.
        if (std::find(picked.begin(), picked.end(), jg) != picked.end()) {
            ShowMessage("重复选择了同一根角钢,请重新选择!");
            continue;
        }
        // Size is compared with the first pick and material with the last; as every accepted angle
        // passed both tests, all picks agree in both.
        if (!picked.empty() && (!SameSize(*jg, *picked.front()) || jg->material != picked.back()->material)) {
            ShowMessage("前后选择的两根火曲子角钢规格不同,此选择无效!");
            host.SetEntitySelected(jg->handle, 0);
            continue;
        }
        picked.push_back(jg);
        host.SetEntitySelected(jg->handle, 1);
    }
    if (picked.size() < 2) {
        ShowMessage("选择角钢数太少,无法进行组合火曲");
        return;
    }

    // What the joints change, so that a cancelled joint leaves the model as it was.
    CBentJgSnapshot before;
    // SaveJg also keeps the positions of the bolts on each angle, which DesignJoint shifts with
    // the offset, so this must come before the first joint.
    for (CJgPart* jg : picked)
        before.SaveJg(*jg);
    // Declared outside the lambda so that it can still be reached after an error; it stays null if
    // adding the bent angle itself failed.
    CHuoQuJgPart* bent = nullptr;
    bool cancelled = false;
    const bool finished = RunShowingErrors([&] {
        bent = tower.HuoQuJg.Add(true);
        CDesBendLineDlg& dlg = CombineHuoQuJgBendDlg();
        CJgPart* previous = nullptr;
        // The first angle only becomes a segment; each later one is first joined to its
        // predecessor. Picks 1, 2, 3 thus give two dialogs, for 1-2 and for 2-3.
        for (CJgPart* current : picked) {
            host.ClearSelection();
            if (previous) {
                bent->wingWide = previous->wingWide;
                bent->wingThick = previous->wingThick;
                bent->material = previous->material;
                if (previous->endNode)
                    host.SetEntitySelected(previous->endNode->handle, 1);
                host.SetEntitySelected(previous->handle, 1);
                if (RunDialog(dlg) != IDOK) {
                    cancelled = true;
                    return;
                }
                DesignJoint(*previous, *current, dlg);
            }
            MakeSegment(*current, *bent);
            previous = current;
        }
    });
    // The segment design is cleared while the bent angle still lists its segments, then the saved
    // angles are put back, and only then is the bent angle removed. No undo step is recorded.
    if (cancelled) {
        bent->ClearSegDesign();
        before.Restore(tower);
        vek::towerdel::RemoveHuoQuJg(tower, bent->handle);
        host.ClearSelection();
        host.Invalidate();
        ShowMessage("角钢制弯工作被取消");
        return;
    }
    // Also reached after an error partway: the joints made so far stay and can be undone together.
    if (bent) {
        // A bent angle is known by its first segment's number, as a model read back gives it.
        std::memcpy(bent->partNo, picked.front()->partNo, sizeof bent->partNo);
        RecordBentJgStep({ bent->handle }, std::move(before));
    }
    host.ClearSelection();
    host.Invalidate();
    if (finished)
        ShowMessage("角钢制弯成功");
    host.SetDocModified();
}

// Several bent angles can be broken up in one run; all of them share one snapshot and one undo
// step.
void OnBreakHuoQuJg(ICommandHost& host, CTower& tower)
{
    CommandLockScope scope(host);
    if (!scope.Locked())
        return;
    ShowPrompt("请选择火曲中的任一根火曲子角钢!");
    CBentJgSnapshot before;
    bool changed = false;
    // The snapshot is moved away here, so this runs once, on leaving. No handles are passed
    // because breaking up makes no new parts: undo only restores the saved ones.
    auto record = [&] {
        if (changed)
            RecordBentJgStep({}, std::move(before));
    };
    for (;;) {
        const std::optional<uint32_t> id = host.PickLine();
        CJgPart* jg = id ? tower.Jg.FromHandle(*id) : nullptr;
        if (!jg)
            break;
        if (!(jg->classFlags & JG_CLASS_SEGMENT)) {
            ShowMessage("选择了的构件不是火曲子角钢!");
            continue;
        }
        CHuoQuJgPart* bent = jg->bentJgHandle >= kFirstHandle ? tower.HuoQuJg.FromHandle(jg->bentJgHandle) : nullptr;
        if (!bent) {
            // A segment whose bent angle is gone is made a plain angle where it stands.
            before.SaveJg(*jg);
            jg->startLocked = jg->endLocked = 0;
            jg->startBent = jg->endBent = 0;
            jg->bendEnd = 0;
            jg->bentJgHandle = 0;
            jg->classFlags = JG_CLASS_PLAIN;
            jg->SetModified();
            changed = true;
            continue;
        }
        // Bent angles broken up earlier in this run stay so; the step is recorded before returning
        // so that they can still be undone.
        if (IsClientMode() && !HasPermission(bent->permission)) {
            ShowMessage("没有相应的修改权限！");
            record();
            scope.KeepPrompt();
            return;
        }
        for (CJgPart* seg : bent->segList)
            if (seg)
                before.SaveJg(*seg);
        // Saved while the segment list is still filled, since undo rebuilds the bent angle from
        // those handles under its old handle.
        before.SaveBent(*bent);
        bent->ClearSegDesign();
        for (CJgPart* seg : bent->segList)
            if (seg)
                seg->SetModified();
        vek::towerdel::RemoveHuoQuJg(tower, bent->handle);
        changed = true;
        host.Invalidate();
        ShowMessage("火曲角钢已被成功打碎!");
    }
    record();
    host.Invalidate();
    host.SetDocModified();
}

void RegisterBendAngleCommands()
{
    ModelCommand combine;
    combine.menuId = 32860;
    combine.run = [](ICommandHost& host, CTower& tower) { OnCombineHuoQuJg(host, tower); };
    RegisterModelCommand(combine);
    ModelCommand endBend;
    endBend.menuId = 32884;
    endBend.run = [](ICommandHost& host, CTower& tower) { OnJgEndHuoQu(host, tower); };
    RegisterModelCommand(endBend);
    ModelCommand breakUp;
    breakUp.menuId = 32814;
    breakUp.run = [](ICommandHost& host, CTower& tower) { OnBreakHuoQuJg(host, tower); };
    RegisterModelCommand(breakUp);
}
