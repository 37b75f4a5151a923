// CPemraImport::ImportTower: nodes, angles, their mirror copies and node links built from the Pemra records.
#include "import/pemra_grid.h"
#include "import/pemra_import.h"
#include "import/import_report.h"

#include "commands/mirror_parts.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"
#include "model/base/bitword.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "model/tower/undo.h"
#include "model/tower/view_items.h"
#include "platform/ui.h"

#include <algorithm>

namespace {

// Turns the node and member records of a Pemra import into tower nodes and angles. ImportTower
// reads both files and runs three passes whose order is fixed: BuildNodes makes the nodes and
// stores their handles in the records, BuildMembers joins them by point number and assigns father
// angles, and LinkNodes fills in what needs both. Data errors are thrown as text and end in
// ImportTower, which shows them and returns false. Handles below 0x20 count as none throughout.
constexpr uint32_t kFirstValidHandle = 0x20;
constexpr uint32_t kRed = 255; // RGB(255, 0, 0)

// The view's command lock for the length of the import, given back on every way out.
class ViewLock {
public:
    // Without a view there is nothing to lock, so the lock counts as held; the destructor
    // therefore tests m_view too and gives back only a lock that was really taken.
    explicit ViewLock(IPemraView* view) : m_view(view), m_locked(!view || view->BeginFuncCommand()) {}
    ~ViewLock()
    {
        if (m_view && m_locked)
            m_view->EndFuncCommand();
    }
    ViewLock(const ViewLock&) = delete;
    ViewLock& operator=(const ViewLock&) = delete;
    bool Locked() const { return m_locked; }

private:
    IPemraView* m_view;
    bool m_locked;
};

void ShowPoint(const CNode& node)
{
    if (IViewEntitySink* sink = GetViewEntitySink()) {
        f3dPoint point(node.pos.x, node.pos.y, node.pos.z);
        point.id = static_cast<int32_t>(node.handle);
        sink->AddPoint(point);
    }
}

void ShowLine(const CJgPart& jg, uint32_t colour)
{
    if (IViewEntitySink* sink = GetViewEntitySink()) {
        const f3dPoint& s = jg.startNode->pos;
        const f3dPoint& e = jg.endNode->pos;
        f3dLine line(f3dPoint(s.x, s.y, s.z), f3dPoint(e.x, e.y, e.z));
        // The handle doubles as the display id, by which HideLine later deletes the line.
        line.id = static_cast<int32_t>(jg.handle);
        line.pen.crColor = colour;
        line.pen.width = 1;
        sink->AddLine(line);
    }
}

void HideLine(const CJgPart& jg)
{
    if (IViewEntitySink* sink = GetViewEntitySink())
        sink->DelEntity(static_cast<int32_t>(jg.handle));
}

// The mirror types a symmetry code makes, in order.
std::vector<int> MirrorTypes(int32_t code)
{
    // Codes 1 to 3 are themselves a mirror type and 4 stands for all three; any other code gives
    // an empty list, so loops over it do nothing.
    if (code >= 1 && code <= 3)
        return {code};
    if (code == 4)
        return {1, 2, 3};
    return {};
}

uint32_t& NodeMir(CNode& node, int type)
{
    return type == 1 ? node.mirYHandle : type == 2 ? node.mirXHandle : node.mirZHandle;
}

uint32_t JgMir(const CJgPart& jg, int type)
{
    return type == 1 ? jg.mirYHandle : type == 2 ? jg.mirXHandle : jg.mirZHandle;
}

// A failure that ends the import: its text, and the member being built when there is one.
struct ImportFailure {
    CString text;
};

} // namespace

CNode* CPemraImport::TowerNodeByNumber(int32_t number) const
{
    auto it = m_towerNodes.find(number);
    return it == m_towerNodes.end() ? nullptr : it->second;
}

// Several legs may share a body code, so their bits are joined: legs 1 and 3 with body code 2 both
// appear in the word for segment 2. No match gives 0.
uint32_t CPemraImport::GetBodyLegWord(int32_t bodySegment)
{
    uint32_t word = 0;
    for (const PEMRA_LEG_STRU& leg : m_legs) {
        if (leg.bodyCode == bodySegment)
            word |= NumToBit(leg.legNo);
    }
    return word;
}

// The first matching range decides: first-class numbers (s3) of the body, then of the legs, then
// second-class numbers (s4). Body ranges start above the previous segment's s3, so m_segs must
// already be sorted by it.
uint32_t CPemraImport::GetNodeLegWord(CNode& node)
{
    const int32_t n = node.nodeNo;
    const int32_t b = m_nBodyCount, total = static_cast<int32_t>(m_segs.size());
    uint32_t all = 0;
    for (int32_t i = 1; i <= m_nLegCount; ++i)
        all |= NumToBit(i);
    if (total == 0)
        return all; // no segment lines: every leg
    const std::vector<PEMRA_SEG_STRU>& seg = m_segs;
    // Body segments fill the first m_nBodyCount places of m_segs and legs follow: with 3 body
    // segments, index 4 is leg 4 - 3 + 1 = 2.
    auto leg = [&](int32_t i) {
        node.layer[0] = 'L';
        return NumToBit(i - b + 1);
    };
    if (n <= seg[0].s3)
        return all;
    for (int32_t i = 1; i < std::min(b, total); ++i) {
        if (seg[i - 1].s3 < n && n <= seg[i].s3)
            return GetBodyLegWord(i + 1);
    }
    // A leg's range is closed by its own s1 and s3, so a number in a gap between legs falls
    // through to the second-class tests.
    for (int32_t i = b; i < total; ++i) {
        if (seg[i].s1 <= n && n <= seg[i].s3)
            return leg(i);
    }
    if (n < seg[0].s4)
        return all;
    for (int32_t i = 1; i < total; ++i) {
        if (seg[i - 1].s4 < n && n <= seg[i].s4)
            return i < b ? GetBodyLegWord(i + 1) : leg(i);
    }
    return all; // in no segment's range: every leg
}

void CPemraImport::GetEndBoltInfo(CJgEndLinkPara& link, int32_t startNo, int32_t endNo)
{
    if (const PEMRA_JG_STRU* member = FindMember(startNo, endNo))
        link.lsCount = member->boltCount;
}

// Type 0 returns whatever handle the node has, possibly none. Other types need both attach nodes
// and take the first angle in list order whose line holds the node; 0 leaves the choice to
// BuildMembers.
uint32_t CPemraImport::FindNodeFatherJg(CNode& node)
{
    if (node.attachType < 0)
        throw FormatText("%d号节点的坐标依附类[%d]型出错", node.nodeNo, static_cast<int>(node.attachType));
    if (node.attachType == 0)
        return node.fatherJgHandle;
    if (node.attachNode[0] < kFirstValidHandle || node.attachNode[1] < kFirstValidHandle)
        throw FormatText("%d号节点的依附节点不存在,数据错误", node.nodeNo);
    for (CJgPart& jg : m_pTower->Jg) {
        if (!jg.startNode || !jg.endNode)
            continue;
        const int r = f3dLine(jg.startNode->pos, jg.endNode->pos).PtInLine(node.pos, 1e-9);
        if (r == 1 || r == 2)
            return jg.handle;
    }
    return 0;
}

void CPemraImport::BuildNodes(CProgressScope& progress)
{
    CTower& tower = *m_pTower;
    const size_t n = m_nodes.size();
    for (size_t i = 0; i < n; ++i) {
        PEMRA_NODE_STRU& rec = m_nodes[i];
        CNode* node = tower.Node.Add(true);
        node->modifiedFlag = &tower.m_bModified;
        rec.hNode = node->handle;
        node->pos = rec.pos;
        // Must precede GetNodeLegWord: this sets the whole layer code and would wipe out the 'L'
        // written there for a leg node.
        SetPemraNodeLayer(*node);
        node->nodeNo = rec.number;
        node->cfgWord = GetNodeLegWord(*node);
        m_towerNodes.emplace(rec.number, node);
        ShowPoint(*node);
        node->attachType = static_cast<int16_t>(rec.attachType);
        if (rec.attachType == 5)
            node->attachScale = 1 / rec.ratio;
        // The lookup sees only nodes made so far, so an attach node has to come earlier in m_nodes
        // (or be the node itself); otherwise attachNode keeps its initial value.
        if (CNode* a = TowerNodeByNumber(rec.attachNode1))
            node->attachNode[0] = a->handle;
        if (CNode* b = TowerNodeByNumber(rec.attachNode2))
            node->attachNode[1] = b->handle;
        // This pass covers 21 to 30 in whole numbers: 3 nodes give 24, 27 and 30.
        progress.SetPos(static_cast<int>(21 + 9 * (i + 1) / n));
    }
    // The mirror links go in before the members, so that the mirror copies find their end nodes
    // by handle rather than by a search of every node.
    for (const PEMRA_NODE_STRU& rec : m_nodes) {
        CNode* node = tower.Node.FromHandle(rec.hNode);
        if (!node)
            continue;
        const int32_t partners[4] = {0, rec.partner1, rec.partner2, rec.partner3};
        for (int t = 1; t <= 3; ++t) {
            if (partners[t] > 0 && FindNode(partners[t]))
                if (CNode* mir = TowerNodeByNumber(partners[t]))
                    NodeMir(*node, t) = mir->handle;
        }
    }
}

void CPemraImport::BuildMembers(CProgressScope& progress)
{
    CTower& tower = *m_pTower;
    // The grid keeps node pointers and cells as they are now, so it must be made after BuildNodes
    // has set every position.
    m_grid = std::make_unique<CPemraNodeGrid>(tower);
    CUndoStep step(UNDO_NEW_JGS);
    const size_t m = m_members.size();
    for (size_t i = 0; i < m; ++i) {
        PEMRA_JG_STRU& rec = m_members[i];
        if (!rec.primary)
            continue;
        try {
            CJgPart* jg = tower.Jg.Add(true);
            jg->modifiedFlag = &tower.m_bModified;
            rec.hJg = jg->handle;
            CNode* start = TowerNodeByNumber(rec.start);
            CNode* end = TowerNodeByNumber(rec.end);
            if (!start)
                throw FormatText("角钢%d-->%d的起始节点找不到,数据错误", rec.start, rec.end);
            if (!end)
                throw FormatText("角钢%d-->%d的终止节点找不到,数据错误", rec.start, rec.end);
            jg->startNode = start;
            jg->endNode = end;
            jg->SetWidth(rec.width);
            jg->SetThick(rec.thick);
            if (rec.material)
                jg->material = rec.material;
            // An angle belongs only to the legs both ends share: ends with legs 1, 2 and 2, 3 give
            // leg 2.
            jg->cfgWord = start->cfgWord & end->cfgWord;
            // Reads the end nodes' layers, so both ends must be set; AssignNodeFatherJg later
            // compares the layer written here.
            SetPemraJgLayer(*jg, rec.type);
            GetEndBoltInfo(jg->startLink, start->nodeNo, end->nodeNo);
            GetEndBoltInfo(jg->endLink, start->nodeNo, end->nodeNo);
            ShowLine(*jg, kRed);
            for (CNode* node : {start, end}) {
                if (node->fatherJgHandle >= kFirstValidHandle)
                    continue;
                // The new angle is already in tower.Jg with its ends set, so the search may return
                // it; when nothing is found it becomes the father anyway.
                uint32_t father = FindNodeFatherJg(*node);
                node->fatherJgHandle = father >= kFirstValidHandle ? father : jg->handle;
            }
            jg->SetStartPos(start->pos);
            jg->SetEndPos(end->pos);
            // A failed mirroring does not end the import: the line keeps its red colour, the
            // father and normal steps are passed over, and the next record follows.
            if (!MirrorParts(tower, jg, rec.symmetry, step)) {
                // The mirroring showed its own reason and took back what it made.
                ShowMessage(FormatText("可能%d->%d角钢对称信息不对,无法对称", start->nodeNo, end->nodeNo));
            } else {
                AssignNodeFatherJg(tower, *jg, m_grid.get());
                InitJgWingNorm(*jg);
                for (int t : MirrorTypes(rec.symmetry)) {
                    CJgPart* partner = JgMir(*jg, t) >= kFirstValidHandle ? tower.Jg.FromHandle(JgMir(*jg, t)) : nullptr;
                    if (!partner || !partner->startNode || !partner->endNode)
                        continue;
                    partner->SetStartPos(partner->startNode->pos);
                    partner->SetEndPos(partner->endNode->pos);
                    AssignNodeFatherJg(tower, *partner, m_grid.get());
                    InitJgWingNorm(*partner);
                }
                HideLine(*jg);
                ShowLine(*jg, 0);
            }
        } catch (const CString& text) {
            // Only text errors gain the member's numbers here; other exceptions pass on to the
            // catch-all in ImportTower.
            throw ImportFailure {FormatText("%s[角钢%d-->%d]", text, rec.start, rec.end)};
        }
        progress.SetPos(static_cast<int>(30 + 60 * (i + 1) / m));
    }
    step.Abandon();
}

void CPemraImport::LinkNodes(CProgressScope& progress)
{
    CTower& tower = *m_pTower;
    const size_t n = m_nodes.size();
    for (size_t i = 0; i < n; ++i) {
        const PEMRA_NODE_STRU& rec = m_nodes[i];
        CNode* node = tower.Node.FromHandle(rec.hNode);
        if (!node)
            continue;
        if (!rec.primary) {
            if (const PEMRA_NODE_STRU* source = FindNode(rec.source))
                node->fatherNodeHandle = source->hNode;
        }
        const int32_t partners[4] = {0, rec.partner1, rec.partner2, rec.partner3};
        for (int t : {2, 1, 3}) {
            if (partners[t] > 0)
                if (const PEMRA_NODE_STRU* mir = FindNode(partners[t]))
                    NodeMir(*node, t) = mir->hNode;
        }
        // Has to wait for BuildMembers, which settles the fatherJgHandle that a division point
        // takes as its attach angle.
        if (rec.attachType == 5)
            node->attachJg[0] = node->fatherJgHandle;
        if (rec.primary) {
            for (int t : MirrorTypes(rec.symmetry)) {
                CNode* mir = NodeMir(*node, t) >= kFirstValidHandle ? tower.Node.FromHandle(NodeMir(*node, t)) : nullptr;
                if (mir)
                    MirrorNodeAttach(tower, *node, *mir, t);
            }
        }
        progress.SetPos(static_cast<int>(90 + 10 * (i + 1) / n));
    }
}

bool CPemraImport::ImportTower(CTower* tower, const std::filesystem::path& path, IPemraView* view)
{
    if (!tower)
        return false;
    m_pTower = tower;
    m_pView = view;
    ViewLock lock(view);
    if (!lock.Locked())
        return false;
    Clear();
    try {
        CProgressScope progress("正在导入铁塔数据...");
        if (!ReadNodeJgFile(path, &progress))
            throw CString("铁塔文本数据文件导入失败!");
        std::filesystem::path info = path;
        info.replace_extension(".ifo");
        // The members the file gives no size to are named at the end (a missing file was
        // reported already).
        CImportReport sizeless;
        // Without a readable information file every primary member would be listed, so the list is
        // filled only when the reading returned true.
        if (ReadJgInfoFile(info, &progress))
            for (const PEMRA_JG_STRU& m : m_members)
                if (m.primary && !m.hasInfo)
                    sizeless.Add(FormatText("角钢%d-->%d", m.start, m.end));
        // GetNodeLegWord walks the segments as rising ranges, so this must come before BuildNodes;
        // segments with equal s3 keep their order.
        std::stable_sort(m_segs.begin(), m_segs.end(),
                         [](const PEMRA_SEG_STRU& a, const PEMRA_SEG_STRU& b) { return a.s3 < b.s3; });
        progress.SetPos(21);
        BuildNodes(progress);
        if (view) {
            view->ZoomAll(0.95);
            view->DisplayFrontView();
        }
        BuildMembers(progress);
        if (view)
            view->DisplayFrontView();
        LinkNodes(progress);
        sizeless.Show("构件信息文件中没有以下角钢的规格和材质,已按缺省规格导入,请核实:");
    } catch (const ImportFailure& failure) {
        ShowMessage(failure.text);
        return false;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
    return true;
}

void SetPemraNodeLayer(CNode& node)
{
    // Zero counts as positive: (0, -5) is quadrant '3', (-5, 0) is '2' and the origin '1'.
    const char quad = node.pos.x >= 0 ? (node.pos.y >= 0 ? '1' : '3') : (node.pos.y >= 0 ? '2' : '4');
    const char layer[4] = {'S', 'P', quad, 0};
    node.SetLayer(layer);
}

void SetPemraJgLayer(CJgPart& jg, int32_t memberType)
{
    const char s = jg.startNode->layer[2], e = jg.endNode->layer[2];
    // True when each end lies in one of the two quadrants given. Diagonal pairs such as '1' and
    // '4' match no test and keep 'T'.
    auto both = [&](char a, char b) { return (s == a || s == b) && (e == a || e == b); };
    char pos = 'T';
    if (s == e && s >= '1' && s <= '4')
        pos = s;
    else if (both('1', '2'))
        pos = 'Q';
    else if (both('3', '4'))
        pos = 'H';
    else if (both('2', '4'))
        pos = 'Z';
    else if (both('1', '3'))
        pos = 'Y';
    char layer[4] = {'S', 'Z', pos, 0};
    if (jg.startNode->layer[0] == 'L' || jg.endNode->layer[0] == 'L')
        layer[0] = 'L';
    switch (memberType) {
    case -1:
    case 1: layer[1] = 'Z'; break;
    // Type 2 goes to 'L' even when neither end node does; the other types keep the letter found
    // above.
    case 2:
        layer[1] = 'X';
        layer[0] = 'L';
        break;
    case 3:
    case 4:
    case 6: layer[1] = 'X'; break;
    case 5: layer[1] = 'B'; break;
    default: break;
    }
    jg.SetLayer(layer);
}

void AssignNodeFatherJg(CTower& tower, CJgPart& jg, const CPemraNodeGrid* grid)
{
    if (!jg.startNode || !jg.endNode)
        return;
    const f3dLine line(jg.startNode->pos, jg.endNode->pos);
    auto assign = [&](CNode& node) {
        if ((&node == jg.startNode || &node == jg.endNode) && node.fatherJgHandle == jg.handle)
            return;
        const int r = line.PtInLine(node.pos, 1e-9);
        // Answer 2 hands the node over whatever its present father. Answer 1 replaces only a
        // missing father, an 'X' by a 'Z', or a 'B' by anything but 'B'; an 'X' father thus stays
        // when the new angle is 'B'.
        if (r == 2) {
            node.fatherJgHandle = jg.handle;
        } else if (r == 1) {
            CJgPart* father = node.fatherJgHandle >= kFirstValidHandle ? tower.Jg.FromHandle(node.fatherJgHandle) : nullptr;
            const char mine = jg.layer[1];
            if (!father || (father->layer[1] == 'X' && mine == 'Z') || (father->layer[1] == 'B' && mine != 'B'))
                node.fatherJgHandle = jg.handle;
        }
    };
    if (grid) {
        // Candidates may lie off the line, so each still takes the full test; they come in list
        // order, as in the loop over all nodes.
        for (CNode* node : grid->Candidates(line.startPt, line.endPt))
            assign(*node);
    } else {
        for (CNode& node : tower.Node)
            assign(node);
    }
}

bool InitJgWingNorm(CJgPart& jg)
{
    f3dPoint v = jg.endPos - jg.startPos;
    // A direction cannot be taken from coinciding ends; the normals are left as they were.
    if (v.mod() < 1e-9)
        return false;
    normalize(v);
    // Here w must not be parallel to v. Then y is square to v, and x to both: were v (0,0,1) and w
    // (1,0,0), y would be (0,-1,0) and x (1,0,0).
    f3dPoint w = inters_vec(v);
    f3dPoint y = w ^ v;
    f3dPoint x = v ^ y;
    normalize(y);
    normalize(x);
    jg.SetWingNormY(y, 1);
    jg.SetWingNormX(x, 1);
    return true;
}
