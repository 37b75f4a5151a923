// Combined-angle conversion: the selected single angles become combined angles and back, each
// keeping its handle so that everything naming the member stays valid.
#include "commands/command_host.h"
#include "commands/command_table.h"
#include "commands/reshape_commands.h"

#include "dialogs/props/group_jg_dlgs.h"
#include "model/base/client_mode.h"
#include "model/parts/angle/groupjg.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

// Unit leg normals whose cross product is shorter than this lie in one line (0 or 180 degrees
// apart), or one of them is missing, and name no plane of the angle.
constexpr double kDegenerateLegs = 1e-9;

// The bolts an angle refers to, once each, with the reference's flags; the angle's counts are given
// back, so that whoever takes the references over holds them.
std::vector<CLsRef> TakeLsRefs(CJgPart& jg)
{
    std::vector<CLsRef> refs;
    if (!jg.lsRefList)
        return refs;
    std::set<uint32_t> seen;
    for (CLsRef* ref = jg.lsRefList->GetFirst(); ref; ref = jg.lsRefList->GetNext())
        if (ref->pLs && seen.insert(ref->pLs->handle).second)
            refs.push_back(*ref);
    for (uint32_t h : seen)
        jg.lsRefList->DeleteByLsHandle(h);
    return refs;
}

bool Permitted(const CPart& part)
{
    return !IsClientMode() || HasPermission(part.permission);
}

void ReplaceInViewSet(CTower& tower, uint32_t h, CPart* now)
{
    tower.DispPartSet.DeleteByHandle(h);
    tower.DispPartSet.append(now);
}

// What makes the member the same member beside its handle: the angle it was mirrored from, its
// three mirror partners (which still name it) and its part number.
void KeepIdentity(CJgPart& to, const CJgPart& from)
{
    to.fatherJgHandle = from.fatherJgHandle;
    to.mirXHandle = from.mirXHandle;
    to.mirYHandle = from.mirYHandle;
    to.mirZHandle = from.mirZHandle;
    std::memcpy(to.partNo, from.partNo, sizeof to.partNo);
}

// A new single angle's combined replacement under the same handle; its bolts go to the sub-angles.
CGroupJgPart* ToGroup(CTower& tower, CJgPart* a, std::vector<CLsRef>& bolts)
{
    CGroupJgPart* g = tower.GroupJg.append();
    g->modifiedFlag = &tower.m_bModified;
    g->SetModified();
    if (IsClientMode())
        g->SetPermission(GetCurUserPerm());
    g->CopyProperty(*a);
    KeepIdentity(*g, *a);
    g->SetStartOddment(a->startOddment);
    g->SetEndOddment(a->endOddment);
    g->startNode = a->startNode;
    g->endNode = a->endNode;
    // The member keeps its ends as they are designed (a ray's end on its plate, with its oddment),
    // so that the bolts there stay where its ends are; redesigned at the nodes they would not.
    g->SetStartPosPara(a->StartPosPara());
    g->SetEndPosPara(a->EndPosPara());
    g->SetStartPos(a->GetStartPos());
    g->SetEndPos(a->GetEndPos());
    g->startLocked = a->startLocked;
    g->endLocked = a->endLocked;
    g->SetWingNormX(a->GetWingNormX(), 0);
    g->SetWingNormY(a->GetWingNormY(), 0);
    g->SetNormXDesign(a->NormXDesign());
    g->SetNormYDesign(a->NormYDesign());
    bolts = TakeLsRefs(*a);
    const uint32_t h = a->handle;
    ReplaceInViewSet(tower, h, g);
    vek::towerdel::RepointJg(tower, a, g);
    // The handle passes to the combined angle first, so that what names it keeps naming it.
    tower.GroupJg.SetHandle(g, h);
    vek::towerdel::RemoveJg(tower, h);
    return g;
}

} // namespace

int ConvertToGroupJg(ICommandHost& host, CTower& tower)
{
    const std::vector<uint32_t> ids = host.GetSelectedIds();
    CGroupJgStyleDlg dlg;
    if (RunDialog(dlg) != IDOK)
        return -1;
    int count = 0;
    for (uint32_t h : ids) {
        CPart* part = tower.FromHandle(h);
        if (!part || part->partType != PART_TYPE_ROD)
            continue;
        CGroupJgPart* g = tower.GroupJg.FromHandle(h);
        CJgPart* a = g ? nullptr : tower.Jg.FromHandle(h);
        if (!g && !a)
            continue; // a bent angle
        if (a && (a->classFlags & JG_CLASS_SEGMENT))
            continue; // a segment of one: the bent angle holds it as an angle
        if (!Permitted(g ? static_cast<CPart&>(*g) : static_cast<CPart&>(*a)))
            continue;
        // The sub-angles take their leg normals from the angle's: legs without normals, or whose
        // normals lie in one line (0 or 180 degrees apart), give them none, and they would be made
        // without a normal design. Such an angle is left as it is, and the user told which.
        const CJgPart& rod = g ? static_cast<const CJgPart&>(*g) : *a;
        const f3dPoint across = rod.normX ^ rod.normY;
        if (across.mod() < kDegenerateLegs) {
            ShowMessage(FormatText("角钢0X%X的两肢法线为空或共线,无法确定组合角钢各子角钢的肢法线,未转换!请先修正该角钢的肢法线设计", h));
            continue;
        }
        std::vector<CLsRef> bolts;
        if (!g)
            g = ToGroup(tower, a, bolts);
        g->jgSpace = dlg.m_fFillThick;
        g->groupStyle = dlg.m_iStyle;
        g->AppendSonJg();
        for (int i = 0; i < 4; ++i) {
            if (CJgPart* son = tower.Jg.FromHandle(g->sonJgHandle[i])) {
                const std::string no(dlg.m_sPartNo[i][0].View().substr(0, std::min<size_t>(8, sizeof son->partNo - 1)));
                std::fill(std::begin(son->partNo), std::end(son->partNo), '\0');
                std::copy(no.begin(), no.end(), son->partNo);
            }
        }
        g->ClearCalFlags();
        g->CalPosition();
        g->UpdateSonJgBasicInfo();
        g->UpdateSonJgWingNorm();
        g->UpdateSonJgPos();
        for (const CLsRef& ref : bolts)
            g->AppendLsRef(ref.pLs, ref.GetFlagWord(), ref.attr1, ref.attr2, 0);
        g->SetModified(1);
        ++count;
    }
    host.Invalidate();
    CString text;
    text.Format("已成功转换%d根角钢为组合角钢!", count);
    ShowMessage(text);
    if (count > 0)
        host.SetDocModified();
    return count;
}

int ConvertToSingleJg(ICommandHost& host, CTower& tower)
{
    int count = 0;
    for (uint32_t h : host.GetSelectedIds()) {
        CGroupJgPart* g = tower.GroupJg.FromHandle(h);
        if (!g || !Permitted(*g))
            continue;
        CJgPart* s = tower.Jg.append();
        s->modifiedFlag = &tower.m_bModified;
        s->SetModified();
        if (IsClientMode())
            s->SetPermission(GetCurUserPerm());
        s->CopyProperty(*g);
        KeepIdentity(*s, *g);
        s->startNode = g->startNode;
        s->endNode = g->endNode;
        s->SetWingNormX(g->GetWingNormX(), 1);
        s->SetWingNormY(g->GetWingNormY(), 1);
        s->SetNormXDesign(g->NormXDesign());
        s->SetNormYDesign(g->NormYDesign());
        s->SetStartPosPara(g->StartPosPara());
        s->SetEndPosPara(g->EndPosPara());
        s->SetStartPos(g->GetStartPos());
        s->SetEndPos(g->GetEndPos());
        s->SetStartOddment(g->startOddment);
        s->SetEndOddment(g->endOddment);
        s->startLocked = g->startLocked;
        s->endLocked = g->endLocked;
        ReplaceInViewSet(tower, h, s);
        ++count;
        // The sub-angles' bolts stay in the model, now on the single angle.
        std::set<uint32_t> held;
        for (int i = 0; i < 4; ++i) {
            CJgPart* son = tower.Jg.FromHandle(g->sonJgHandle[i]);
            if (!son || son == s || !Permitted(*son))
                continue;
            for (const CLsRef& ref : TakeLsRefs(*son))
                if (held.insert(ref.pLs->handle).second)
                    s->lsRefList->Append(ref.pLs, ref.GetFlagWord(), ref.attr1, ref.attr2);
            tower.DispPartSet.DeleteByHandle(son->handle);
            vek::towerdel::RemoveJg(tower, son->handle);
        }
        TakeLsRefs(*g);
        vek::towerdel::RepointJg(tower, g, s);
        tower.Jg.SetHandle(s, h);
        vek::towerdel::RemoveGroupJg(tower, h);
    }
    CString text;
    text.Format("已成功转换%d根组合角钢为单角钢!", count);
    ShowMessage(text);
    if (count > 0)
        host.SetDocModified();
    return count;
}

void RegisterGroupAngleCommands()
{
    ModelCommand toGroup;
    toGroup.menuId = 32901;
    toGroup.run = [](ICommandHost& host, CTower& tower) { ConvertToGroupJg(host, tower); };
    RegisterModelCommand(toGroup);
    ModelCommand toSingle;
    toSingle.menuId = 32973;
    toSingle.run = [](ICommandHost& host, CTower& tower) { ConvertToSingleJg(host, tower); };
    RegisterModelCommand(toSingle);
}
