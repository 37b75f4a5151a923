// The redundant data check: plates, bolts and sub-angles that no other object links to.
#include "app/checks/data_checks.h"

#include "app/checks/check_report.h"

#include "model/tower/tower.h"

#include <string>
#include <unordered_set>

namespace {

using HandleSet = std::unordered_set<uint32_t>;

template <class List>
void CollectHandles(List& list, HandleSet* into)
{
    // A list without a cursor saves nothing, so nothing is restored for it.
    const int pushed1 = list.PushStack();
    for (uint32_t* h = list.GetFirst(); h; h = list.GetNext())
        into->insert(*h);
    if (pushed1)
        list.PopStack();
}

// The plates of a foot: its plate-handle list when the foot record has one.
template <class Foot>
void CollectFootPlates(Foot& foot, HandleSet* into)
{
    if constexpr (requires { foot.plankList.GetFirst(); })
        CollectHandles(foot.plankList, into);
}

void CollectBolts(CLsRefList* refs, HandleSet* into)
{
    if (!refs)
        return;
    refs->PushStack();
    for (CLsRef* ref = refs->GetFirst(); ref; ref = refs->GetNext()) {
        if (ref->pLs)
            into->insert(ref->pLs->handle);
    }
    refs->PopStack();
}

// Every plate handle that a node's member group, a joint, a foot, another plate's attached-plate
// list or a bolt's normal design links to. Joint links of member groups that name no joint are
// reset to 0 on the way.
HandleSet LinkedPlates(CTower& tower)
{
    HandleSet linked;
    const int pushed2 = tower.Node.PushStack();
    for (CNode* node = tower.Node.GetFirst(); node; node = tower.Node.GetNext()) {
        for (CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next) {
            for (uint32_t h : rec->plankHandle) {
                if (h > kFirstHandle)
                    linked.insert(h);
            }
            if (rec->jointHandle > kFirstHandle) {
                if (CJoint* joint = tower.Joint.FromHandle(rec->jointHandle)) {
                    const int pushed3 = joint->plankList.PushStack();
                    for (CJointPartKey* key = joint->plankList.GetFirst(); key; key = joint->plankList.GetNext())
                        linked.insert(key->handle);
                    if (pushed3)
                        joint->plankList.PopStack();
                } else {
                    rec->jointHandle = 0;
                    node->MarkModified();
                }
            } else if (rec->footHandle > kFirstHandle) {
                if (CFootPlank* foot = tower.Foot.FromHandle(rec->footHandle))
                    CollectFootPlates(*foot, &linked);
            }
        }
    }
    if (pushed2)
        tower.Node.PopStack();
    const int pushed4 = tower.Plank.PushStack();
    for (CPlankPart* plank = tower.Plank.GetFirst(); plank; plank = tower.Plank.GetNext()) {
        if (plank->attachPlankList)
            CollectHandles(*plank->attachPlankList, &linked);
    }
    if (pushed4)
        tower.Plank.PopStack();
    // A bolt whose normal is designed on a plate names that plate as its datum part.
    const int pushed5 = tower.Ls.PushStack();
    for (CLsPart* ls = tower.Ls.GetFirst(); ls; ls = tower.Ls.GetNext()) {
        if (ls->NormDesign().hDatumPart > static_cast<int32_t>(kFirstHandle))
            linked.insert(static_cast<uint32_t>(ls->NormDesign().hDatumPart));
    }
    if (pushed5)
        tower.Ls.PopStack();
    return linked;
}

} // namespace

int RedundantDataCheck(CTower& tower, const std::filesystem::path& folder)
{
    std::string text;
    int lines = 0;
    auto add = [&](const char* format, uint32_t h) {
        text += FormatText(format, h).Str();
        ++lines;
    };

    HandleSet linkedPlates = LinkedPlates(tower);
    const int pushed6 = tower.Plank.PushStack();
    for (CPlankPart* plank = tower.Plank.GetFirst(); plank; plank = tower.Plank.GetNext()) {
        if (!linkedPlates.count(plank->handle))
            add("0X%X板，丢失关联信息，数据冗余！\n", plank->handle);
    }
    if (pushed6)
        tower.Plank.PopStack();

    HandleSet usedBolts;
    const int pushed7 = tower.Jg.PushStack();
    for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext())
        CollectBolts(jg->lsRefList, &usedBolts);
    if (pushed7)
        tower.Jg.PopStack();
    const int pushed8 = tower.Plank.PushStack();
    for (CPlankPart* plank = tower.Plank.GetFirst(); plank; plank = tower.Plank.GetNext())
        CollectBolts(plank->lsRefList, &usedBolts);
    if (pushed8)
        tower.Plank.PopStack();
    const int pushed9 = tower.Ls.PushStack();
    for (CLsPart* ls = tower.Ls.GetFirst(); ls; ls = tower.Ls.GetNext()) {
        if (!usedBolts.count(ls->handle))
            add("0X%X螺栓，丢失关联信息，数据冗余！\n", ls->handle);
    }
    if (pushed9)
        tower.Ls.PopStack();

    const int pushed10 = tower.Jg.PushStack();
    for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext()) {
        if ((jg->classFlags & JG_CLASS_SON) && !tower.GroupJg.FromHandle(jg->groupJgHandle))
            add("0X%X角钢，丢失关联信息，数据冗余！\n", jg->handle);
    }
    if (pushed10)
        tower.Jg.PopStack();

    std::filesystem::path path = CheckReportPath(folder, kRedundantReportName);
    if (!WriteCheckReport(path, text))
        return lines;
    if (lines > 0)
        ShowTextReport(path);
    else
        ShowMessage("顺利通过冗余数据检测!", MB_OK);
    return lines;
}
