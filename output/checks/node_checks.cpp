// The coincident-node merge and the angle length limit check.
#include "output/checks/model_checks.h"

#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <unordered_map>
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

// The nodes by the cube of a millimetre's side their position falls in: nodes at one point
// (within the points' tolerance, far below a millimetre) lie in one cube or in cubes side by side,
// so a node's matches are looked for in the 27 cubes about its own, never among all nodes.
class CNodeGrid {
public:
    explicit CNodeGrid(const std::vector<CNode*>& nodes)
    {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (const std::optional<Cell> cell = CellOf(nodes[i]->pos))
                m_cells[*cell].push_back(i);
    }
    // The places of the nodes after place i in the cubes about the node's own, in list order.
    std::vector<size_t> LaterNear(size_t i, const f3dPoint& pos) const
    {
        std::vector<size_t> near;
        const std::optional<Cell> cell = CellOf(pos);
        if (!cell)
            return near;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    auto found = m_cells.find(Cell { cell->x + dx, cell->y + dy, cell->z + dz });
                    if (found == m_cells.end())
                        continue;
                    for (size_t k : found->second)
                        if (k > i)
                            near.push_back(k);
                }
        // Far from the origin a cube's neighbour may be the cube itself.
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        return near;
    }

private:
    struct Cell {
        double x, y, z;
        bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct CellHash {
        size_t operator()(const Cell& c) const
        {
            const std::hash<double> h;
            return h(c.x) ^ (h(c.y) * 0x9e3779b97f4a7c15ULL) ^ (h(c.z) * 0xc2b2ae3d27d4eb4fULL);
        }
    };
    // No cube for a position that is no number: it is at no point another node is at.
    static std::optional<Cell> CellOf(const f3dPoint& p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return std::nullopt;
        return Cell { std::floor(p.x), std::floor(p.y), std::floor(p.z) };
    }
    std::unordered_map<Cell, std::vector<size_t>, CellHash> m_cells;
};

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
    const CNodeGrid grid(nodes);
    std::optional<CProgressScope> progress(std::in_place, "重复节点合并...");
    for (size_t i = 0; i < nodes.size(); ++i) {
        CNode& n = *nodes[i];
        if (i % 256 == 0)
            progress->SetPos(static_cast<int>(100 * i / nodes.size()));
        if (gone.count(&n) || (IsClientMode() && !HasPermission(n.permission)))
            continue;
        for (size_t k : grid.LaterNear(i, n.pos)) {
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
    progress.reset(); // the progress window is gone before the result shows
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
