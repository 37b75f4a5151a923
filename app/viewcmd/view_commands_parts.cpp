// Layer names of a selection, step bolts, bolt corrections and the view's own part and node sets.
#include "app/viewcmd/view_commands.h"

#include "app/checks/data_checks.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <cctype>

// Works on the handles selected in the display, or on one handle asked for in a dialog, looking
// each up in the tower's lists and changing what it finds in place. Nodes are recognised by the
// node list, rods mainly by partType. Bolt corrections recalculate either the whole bolt list or
// the bolts that an angle refers to. Importing to and removing from the view touch the tower's
// display sets, not the model lists, and then ask the host for a refresh.
void ViewModifyLayerName(IViewCmdHost& host, CTower& tower)
{
    std::vector<uint32_t> ids = host.GetSelectedIds();
    if (ids.empty()) {
        ShowMessage("没有任何修改对象!");
        return;
    }
    CLayerNameDlg dlg;
    if (CPart* first = tower.FromHandle(ids.front())) {
        const char* layer = first->GetLayer();
        for (int i = 0; i < 3; ++i)
            dlg.m_letters[i] = layer[i] ? layer[i] : ' ';
    }
    if (RunDialog(dlg) != IDOK)
        return;
    for (uint32_t id : ids) {
        CPart* part = tower.FromHandle(id);
        if (!part)
            continue;
        if (CNode* node = tower.Node.FromHandle(id)) {
            // A node's second letter is always 'P'.
            for (int i : { 0, 2 })
                if (dlg.m_enabled[i])
                    node->layer[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(dlg.m_letters[i])));
            node->SyncMirProp(1);
        } else if (part->partType == PART_TYPE_ROD) {
            // Positions that are not enabled keep each part's own letter: with only the second
            // enabled and set to 'b', layer "AXC" becomes "ABC". The cast to unsigned char is
            // needed because toupper is undefined for negative values.
            for (int i = 0; i < 3; ++i)
                if (dlg.m_enabled[i])
                    part->layer[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(dlg.m_letters[i])));
            if (CJgPart* jg = tower.Jg.FromHandle(id))
                jg->SyncMirProp();
        } else {
            ShowMessage("输入节点不是角钢或节点构件类型!");
        }
    }
}

int ViewClearFootNails(CTower& tower)
{
    // Every step bolt gets its earlier length back; those that had none were made as step bolts
    // and go. All of them are collected, however many there are.
    std::vector<uint32_t> doomed;
    for (CLsPart& bolt : tower.Ls) {
        if (!bolt.footNail)
            continue;
        bolt.RestoreOrgLength();
        bolt.footNail = 0;
        // Tests the length just put back, so RestoreOrgLength has to run first.
        if (bolt.GetLength() < 1e-9)
            doomed.push_back(bolt.handle);
    }
    // Deleted after the walk, so that the bolt list does not change while it is being iterated.
    for (uint32_t h : doomed)
        tower.DelLsPart(h);
    ShowMessage("成功清除脚钉!");
    // Bolts that only got their earlier length back are not counted.
    return static_cast<int>(doomed.size());
}

void ViewCorrectLs(IViewCmdHost& host, CTower& tower)
{
    for (CLsPart& bolt : tower.Ls) {
        bolt.CalWorkNorm();
        bolt.CalBasePos();
    }
    host.RefreshDisplay();
}

namespace {

void CorrectBoltsOf(CLsRefList* refs)
{
    if (!refs)
        return;
    for (CLsRef& ref : *refs) {
        // Bolts ahead of a null reference are already corrected when this throws, and CorrectJgLs
        // then skips its refresh.
        if (!ref.pLs)
            throw CPtrException("指针遭遇失败");
        ref.pLs->CalWorkNorm();
        ref.pLs->CalBasePos();
    }
}

} // namespace

int CorrectJgLs(IViewCmdHost& host, CTower& tower, CPart* part)
{
    if (!part || part->partType != PART_TYPE_ROD)
        return 0;
    // A combined angle is corrected through its sub-angles; son handles below kFirstHandle are
    // skipped without a lookup.
    if (CGroupJgPart* group = tower.GroupJg.FromHandle(part->handle)) {
        for (uint32_t son : group->sonJgHandle)
            if (CJgPart* jg = son >= kFirstHandle ? tower.Jg.FromHandle(son) : nullptr)
                CorrectBoltsOf(jg->GetLsRefList());
    } else if (CJgPart* jg = tower.Jg.FromHandle(part->handle)) {
        CorrectBoltsOf(jg->GetLsRefList());
    }
    host.RefreshDisplay();
    // Says that the part was a rod, not that a bolt was found.
    return 1;
}

void ViewCorrectJgLs(IViewCmdHost& host, CTower& tower)
{
    int found = 0;
    bool allDone = true;
    for (uint32_t id : host.GetSelectedIds()) {
        CPart* part = tower.Jg.FromHandle(id);
        if (!part)
            part = tower.GroupJg.FromHandle(id);
        // Other kinds of part are not counted, so a selection of nodes alone still arms the pick
        // operation.
        if (!part)
            continue;
        ++found;
        if (CorrectJgLs(host, tower, part) != 1)
            allDone = false;
    }
    if (found == 0) {
        host.ArmPickOperation(53);
        return;
    }
    ShowMessage(allDone ? "螺栓修正顺利完成!" : "指定角钢螺栓位置修正失败!");
}

void ViewImportPartToView(IViewCmdHost& host, CTower& tower)
{
    CSearchPartDlgRecord dlg;
    if (RunDialog(dlg) != IDOK)
        return;
    std::optional<uint32_t> h = dlg.GetHandle();
    CPart* part = h ? tower.FromHandle(*h) : nullptr;
    if (!part) {
        ShowMessage("未能找到指定构件!");
        return;
    }
    if (CNode* node = tower.Node.FromHandle(*h)) {
        // The lookup keeps a node already in the view from being appended twice.
        if (!tower.DispNodeSet.FromHandle(*h))
            tower.DispNodeSet.Append(node);
    } else if (part->partType == PART_TYPE_ROD) {
        if (!tower.DispPartSet.FromHandle(*h))
            tower.DispPartSet.Append(part);
    } else {
        ShowMessage("不能添加除普通角钢与节点之外的构件类型!");
    }
    host.RefreshDisplay();
}

void ViewRemovePartFromView(IViewCmdHost& host, CTower& tower)
{
    for (uint32_t id : host.GetSelectedIds()) {
        CPart* part = tower.FromHandle(id);
        if (!part)
            continue;
        if (tower.Node.FromHandle(id))
            tower.DispNodeSet.DeleteByHandle(id);
        else if (part->partType == PART_TYPE_ROD)
            tower.DispPartSet.DeleteByHandle(id);
        else
            ShowMessage("输入节点不是角钢或节点构件类型!");
    }
    host.RefreshDisplay();
}
