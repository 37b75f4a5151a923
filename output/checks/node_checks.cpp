// The coincident-node merge and the angle length limit check.
#include "output/checks/model_checks.h"

#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <climits>
#include <set>
#include <vector>

namespace {

void Redirect(uint32_t& field, uint32_t from, uint32_t to)
{
    if (field == from)
        field = to;
}

bool CanMerge(const CNode& n, const CNode& s)
{
    const CNodeLinkRec& a = n.linkRec;
    const CNodeLinkRec& b = s.linkRec;
    const uint32_t slots[5][2] = {
        { a.jointHandle, b.jointHandle },
        { a.footHandle, b.footHandle },
        { a.plankHandle[0], b.plankHandle[0] },
        { a.plankHandle[1], b.plankHandle[1] },
        { a.plankHandle[2], b.plankHandle[2] },
    };
    for (const auto& slot : slots) {
        if (slot[0] != 0 && slot[1] != 0)
            return false;
    }
    return b.next == nullptr && (!IsClientMode() || n.permission == s.permission);
}

uint32_t& MirrorOf(CNode& node, int axis)
{
    return axis == 0 ? node.mirXHandle : axis == 1 ? node.mirYHandle : node.mirZHandle;
}

// Every reference the model keeps to node s goes to node n; n's empty link slots and mirror
// handles take s's. The nodes whose mirror handles changed are added to `touched`.
void MergeInto(CTower& tower, CNode& n, CNode& s, std::set<uint32_t>& touched)
{
    const uint32_t from = s.handle;
    const uint32_t to = n.handle;
    touched.insert(to);
    for (CNode& node : tower.Node) {
        Redirect(node.attachNode[0], from, to);
        Redirect(node.attachNode[1], from, to);
        Redirect(node.fatherNodeHandle, from, to);
        for (int axis = 0; axis < 3; ++axis) {
            uint32_t& mirror = MirrorOf(node, axis);
            if (mirror == from) {
                mirror = to;
                touched.insert(node.handle);
            }
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        uint32_t& mine = MirrorOf(n, axis);
        const uint32_t its = MirrorOf(s, axis);
        if (mine < kFirstHandle && its >= kFirstHandle && its != from)
            mine = its;
        touched.insert(mine);
    }
    auto ends = [&](CJgPart& jg) {
        if (jg.startNode == &s)
            jg.startNode = &n;
        if (jg.endNode == &s)
            jg.endNode = &n;
    };
    for (CJgPart& jg : tower.Jg)
        ends(jg);
    for (CGroupJgPart& group : tower.GroupJg)
        ends(group);
    for (CPlankPart& plate : tower.Plank) {
        Redirect(plate.datumNodeHandle, from, to);
        if (plate.DesignRecords().datumPoint.hDatumNode == from) // plates without design records make none
            plate.EditDesignRecords().datumPoint.hDatumNode = to;
    }
    for (CJoint& joint : tower.Joint)
        Redirect(joint.baseNodeHandle, from, to);
    for (CFootPlank& foot : tower.Foot)
        Redirect(foot.baseNodeHandle, from, to);
    for (CLsPart& ls : tower.Ls)
        if (ls.PosDesign().datumNodeHandle == from) // bolts without design records make none
            ls.EditPosDesign().datumNodeHandle = to;
    for (CDatumPoint& point : tower.DatumPoint)
        Redirect(point.hDatumNode, from, to);
    // The short angles attached at s hang at n from now on.
    if (s.shortJgList) {
        for (uint32_t h : *s.shortJgList)
            n.AppendShortJg(h);
        s.shortJgList->Empty();
    }
    CNodeLinkRec& a = n.linkRec;
    const CNodeLinkRec& b = s.linkRec;
    if (a.jointHandle == 0)
        a.jointHandle = b.jointHandle;
    if (a.footHandle == 0)
        a.footHandle = b.footHandle;
    for (int i = 0; i < 3; ++i) {
        if (a.plankHandle[i] == 0)
            a.plankHandle[i] = b.plankHandle[i];
    }
}

// Mirror handles name each other after the merges: a node that names a partner which names
// another node takes the partner back when that other does not name the partner in turn, and
// lets it go otherwise. Two coincident nodes of one point that each kept a mirror are the usual
// case: the one merged away is gone, and the partner of the kept node names it again.
void ReconcileMirrors(CTower& tower, const std::set<uint32_t>& touched)
{
    for (uint32_t h : touched) {
        CNode* node = tower.Node.FromHandle(h);
        if (!node)
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            uint32_t& mirror = MirrorOf(*node, axis);
            if (mirror < kFirstHandle)
                continue;
            CNode* partner = tower.Node.FromHandle(mirror);
            if (!partner) {
                mirror = 0;
                continue;
            }
            uint32_t& back = MirrorOf(*partner, axis);
            if (back == h)
                continue;
            CNode* other = back >= kFirstHandle ? tower.Node.FromHandle(back) : nullptr;
            if (!other || MirrorOf(*other, axis) != partner->handle)
                back = h;
            else
                mirror = 0;
        }
    }
}

// The whole millimetres of a length, fraction dropped; lengths beyond an int (or no number, from a
// damaged file) are held at its ends.
int TruncToInt(double value)
{
    if (!(value > INT_MIN))
        return INT_MIN;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

} // namespace

int OnMergeOverlapNodes(CTower& tower, const CheckContext& context, int* merged)
{
    CCheckReport report(context.reportFolder, kOverlapNodeReportName);
    if (!report.Create())
        return 0;
    std::vector<CNode*> nodes;
    for (CNode& node : tower.Node)
        nodes.push_back(&node);
    std::set<CNode*> gone;
    std::vector<uint32_t> queued;
    std::set<uint32_t> touched;
    for (size_t i = 0; i < nodes.size(); ++i) {
        CNode& n = *nodes[i];
        if (gone.count(&n) || (IsClientMode() && !HasPermission(n.permission)))
            continue;
        for (size_t k = i + 1; k < nodes.size(); ++k) {
            CNode& s = *nodes[k];
            if (gone.count(&s) || (n.cfgWord & s.cfgWord) == 0 || !(n.pos == s.pos))
                continue;
            if (!CanMerge(n, s)) {
                const bool owners = IsClientMode() && n.permission != s.permission;
                report.Add(FormatText(owners ? "0X%X & 0X%X-->权限不同，无法合并\n" : "0X%X & 0X%X-->有重叠连接设计，无法合并\n",
                                      n.handle, s.handle));
                continue;
            }
            report.Add(FormatText("0X%X & 0X%X-->0X%X\n", n.handle, s.handle, n.handle));
            MergeInto(tower, n, s, touched);
            gone.insert(&s);
            queued.push_back(s.handle);
        }
    }
    int removed = 0;
    for (uint32_t h : queued) {
        tower.SetModified();
        // Nothing names the node any more; the removal drops it from the view node set too.
        removed += vek::towerdel::RemoveNode(tower, h);
    }
    ReconcileMirrors(tower, touched);
    if (merged)
        *merged = removed;
    if (removed > 0)
        report.NoteChange(FormatText("合并了%d个重复节点", removed));
    report.Finish("无重复节点需要合并！");
    return report.Findings();
}

int OnCheckJgLengthLimit(CTower& tower, const CheckContext& context)
{
    CCheckReport report(context.reportFolder, kJgLenLimitReportName);
    if (!report.Create("无法存取文件jglenlim.txt"))
        return 0;
    const int limit = TruncToInt(tower.m_fMaxJgLength);
    report.Append(FormatText("此塔中角钢长度极限设为%dmm\n", limit));
    int count = 0;
    for (CJgPart& jg : tower.Jg) {
        const int length = TruncToInt(jg.GetLength());
        if (length > limit) {
            context.Select(jg.handle);
            report.Add(FormatText("角钢0X%X 的长度=%dmm,长度超限!\n", jg.handle, length));
            ++count;
        }
    }
    if (!report.Write())
        return count;
    if (count == 0) {
        // A pass says so: "有0根…超限" read as a finding.
        ShowMessage(FormatText("通过角钢长度超限校核:没有角钢长度超过%dmm", limit));
        return count;
    }
    // The report lies where the checks keep their reports, not in the program's folder.
    ShowMessage(FormatText("有%d根角钢长度,超限,具体情况请查看%s", count, FromPath(report.Path()).GetString()));
    ShowTextReport(report.Path());
    return count;
}
