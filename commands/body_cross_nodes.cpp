// The crossing nodes of the tower-body diagonals: the commands of the front and the side faces.
#include "commands/command_host.h"
#include "commands/mirror_parts.h"
#include "commands/model_commands.h"
#include "commands/node_maker.h"

#include "geometry/algorithms/intersect.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

bool HasEnds(const CJgPart* jg)
{
    return jg && jg->startNode && jg->endNode;
}

char FaceLetter(const CJgPart& jg)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(jg.layer[2])));
}

using Pair = std::pair<uint32_t, uint32_t>;

Pair PairOf(uint32_t a, uint32_t b)
{
    return a < b ? Pair(a, b) : Pair(b, a);
}

// The pairs of angles crossed by a node: those of the model before the run (made by an earlier run
// or by hand) and those this run made.
struct Crossed {
    std::set<Pair> before;
    std::set<Pair> now;
    explicit Crossed(CTower& tower)
    {
        for (CNode& node : tower.Node) {
            if (node.attachType == NODE_ATTACH_CROSS)
                before.insert(PairOf(node.attachJg[0], node.attachJg[1]));
        }
    }
    // True when the pair still wants its node; counts a crossing that had one.
    bool Wanted(uint32_t a, uint32_t b, BodyCrossCount& count)
    {
        const Pair pair = PairOf(a, b);
        if (now.count(pair))
            return false;
        if (before.count(pair)) {
            now.insert(pair);
            ++count.existing;
            return false;
        }
        return true;
    }
    void Made(const CNode& node) { now.insert(PairOf(node.attachJg[0], node.attachJg[1])); }
};

uint32_t& NodeMirHandle(CNode& node, int type)
{
    return type == 1 ? node.mirYHandle : type == 2 ? node.mirXHandle : node.mirZHandle;
}

CNode* CrossNode(CTower& tower, CNodeStep& step, CJgPart& r, CJgPart& p, const f3dPoint& cross, const char* base)
{
    CNode* node = MakeNewNode(tower, step.Undo());
    node->pos = cross;
    node->fatherJgHandle = r.handle;
    node->linkRec.cfgWord = tower.GetActiveLegWord(0);
    char layer[4] = { base[0], base[1], FaceLetter(r), '\0' };
    node->SetLayer(layer);
    node->attachJg[0] = r.handle;
    node->attachType = NODE_ATTACH_CROSS;
    node->attachJg[1] = p.handle;
    node->reserved0 = 0;
    node->CalPosition();
    return node;
}

// Each diagonal crossed with its mirror partner on the same face (the partner the link made with
// its symmetry); the crossing on the opposite face is made with it as its mirror node.
void CrossMirrorPartners(
    CTower& tower, CNodeStep& step, CHandleList<CPart*>& list, Crossed& crossed, BodyCrossCount& count)
{
    for (CPart** entry = list.GetFirst(); entry; entry = list.GetNext()) {
        CJgPart* r = tower.Jg.FromHandle((*entry)->handle);
        if (!HasEnds(r) || r->fatherJgHandle >= kFirstHandle)
            continue;
        const char letter = FaceLetter(*r);
        uint32_t partnerHandle = 0;
        int m = 0;
        char letters[2] = {};
        const char* base = nullptr;
        if (letter == 'Q' || letter == 'H') {
            partnerHandle = r->mirYHandle; // type 1
            m = 2;
            letters[0] = 'Q';
            letters[1] = 'H';
            base = "SPQ";
        } else if (letter == 'Z' || letter == 'Y') {
            partnerHandle = r->mirXHandle; // type 2
            m = 1;
            letters[0] = 'Z';
            letters[1] = 'Y';
            base = "SPZ";
        } else {
            continue;
        }
        CJgPart* p = tower.Jg.FromHandle(partnerHandle);
        if (!HasEnds(p))
            continue;
        f3dPoint cross;
        if (Int3dll(r->startNode->pos, r->endNode->pos, p->startNode->pos, p->endNode->pos, cross) != 1)
            continue;
        if (!crossed.Wanted(r->handle, p->handle, count))
            continue;
        CNode* node = CrossNode(tower, step, *r, *p, cross, base);
        crossed.Made(*node);
        ++count.made;
        CPart* mir3 = tower.FromHandle(r->mirZHandle);
        CPart* mirM = tower.FromHandle(m == 1 ? r->mirYHandle : r->mirXHandle);
        if (r->mirZHandle >= kFirstHandle && mir3 && mirM) {
            CNode* m2 = MakeNewNode(tower, step.Undo());
            m2->pos = node->pos;
            m2->CopyProperty(*node);
            m2->layer[2] = letter == letters[0] ? letters[1] : letters[0];
            MirrorNodeAttach(tower, *node, *m2, m);
            m2->fatherJgHandle = r->mirZHandle;
            NodeMirHandle(*node, m) = m2->handle;
            NodeMirHandle(*m2, m) = node->handle;
            m2->reserved0 = 0;
            m2->CalPosition();
            crossed.Made(*m2);
            ++count.made;
        }
    }
}

// Diagonals linked one by one (an X brace of two links, or a face made with the side mirror) have
// no mirror partner on their face: every two diagonals of one face that cross inside both get their
// crossing node, unless they have one.
void CrossLinkedDiagonals(CTower& tower, CNodeStep& step, CHandleList<CPart*>& list, Crossed& crossed,
    BodyCrossCount& count, std::vector<CNode*>& made)
{
    std::vector<CJgPart*> rods;
    for (CPart** entry = list.GetFirst(); entry; entry = list.GetNext()) {
        CJgPart* jg = tower.Jg.FromHandle((*entry)->handle);
        const char letter = jg ? FaceLetter(*jg) : '\0';
        if (HasEnds(jg) && (letter == 'Q' || letter == 'H' || letter == 'Z' || letter == 'Y'))
            rods.push_back(jg);
    }
    for (size_t i = 0; i < rods.size(); ++i) {
        for (size_t j = i + 1; j < rods.size(); ++j) {
            CJgPart& r = *rods[i];
            CJgPart& p = *rods[j];
            const char letter = FaceLetter(r);
            if (FaceLetter(p) != letter)
                continue;
            f3dPoint cross;
            if (Int3dll(r.startNode->pos, r.endNode->pos, p.startNode->pos, p.endNode->pos, cross) != 1)
                continue;
            if (!crossed.Wanted(r.handle, p.handle, count))
                continue;
            made.push_back(CrossNode(tower, step, r, p, cross, letter == 'Q' || letter == 'H' ? "SPQ" : "SPZ"));
            crossed.Made(*made.back());
            ++count.made;
        }
    }
}

// The nodes made one by one know their mirror nodes among each other by position, so a crossing
// designed with its symmetry finds the others.
void LinkMirrorNodes(std::vector<CNode*>& made)
{
    const f3dPoint sign[4] = { f3dPoint(1, 1, 1), f3dPoint(-1, 1, 1), f3dPoint(1, -1, 1), f3dPoint(-1, -1, 1) };
    for (CNode* a : made) {
        for (int t = 1; t <= 3; ++t) {
            const f3dPoint want(a->pos.x * sign[t].x, a->pos.y * sign[t].y, a->pos.z);
            for (CNode* b : made) {
                if (b != a && (b->pos - want).mod() < 1 && NodeMirHandle(*a, t) < kFirstHandle
                    && NodeMirHandle(*b, t) < kFirstHandle) {
                    NodeMirHandle(*a, t) = b->handle;
                    NodeMirHandle(*b, t) = a->handle;
                }
            }
        }
    }
}

void BodyCrossCommand(ICommandHost& host, CTower& tower, bool front)
{
    if (!host.TryLockCommand())
        return;
    RunShowingErrors([&] {
        if (!AskYesNo(front ? "真的要定义塔身正面斜材交叉点吗?" : "真的要定义塔身侧面斜材交叉点吗?"))
            return;
        const char* filter = front ? "SXQ,SXH" : "SXZ,SXY";
        const char* face = front ? "正面" : "侧面";
        BodyCrossCount count;
        if (!DesignBodyCrossNodes(tower, filter, &count))
            return;
        // The diagonals of the face's leg panels are not the body's: the message says they were
        // passed over, so that their crossings are not taken for defined.
        const char* legFilter = front ? "LXQ,LXH" : "LXZ,LXY";
        CHandleList<CPart*> legDiagonals;
        tower.FilterJgByCondition(legDiagonals, { "角钢", "图层", legFilter, "结束" });
        CString legNote;
        if (legDiagonals.GetNodeNum() > 0)
            legNote.Format("\n腿部%s斜材%d根(图层%s)不属塔身,未定义其交叉点", face, legDiagonals.GetNodeNum(), legFilter);
        CString text;
        if (count.made > 0) {
            text.Format("%s\n共定义%d个交叉点", front ? "塔身正面斜材交叉点定义完毕!" : "塔身侧面斜材交叉点定义完毕!",
                count.made);
            if (count.existing > 0) {
                CString more;
                more.Format(",另有%d处交叉已有交叉点", count.existing);
                text += more;
            }
            ShowMessage(text + legNote);
            host.SetDocModified();
            host.UpdateAllViews();
            return;
        }
        if (count.bracing == 0)
            text.Format("没有找到塔身%s斜材(图层%s),未定义交叉点", face, filter);
        else if (count.existing > 0)
            text.Format("塔身%s斜材的%d处交叉都已有交叉点,未定义新的交叉点", face, count.existing);
        else
            text.Format("塔身%s斜材(%d根)中没有两根在杆件中间相交,未定义交叉点", face, count.bracing);
        ShowMessage(text + legNote);
    });
    host.UnlockCommand();
}

} // namespace

int DesignBodyCrossNodes(CTower& tower, const char* filter, BodyCrossCount* out)
{
    if (!filter || std::strlen(filter) <= 2)
        return 0;
    CHandleList<CPart*> list;
    tower.FilterJgByCondition(list, { "角钢", "图层", filter, "结束" });
    BodyCrossCount count;
    count.bracing = list.GetNodeNum();
    Crossed crossed(tower);
    CNodeStep step(tower);
    CrossMirrorPartners(tower, step, list, crossed, count);
    std::vector<CNode*> made;
    CrossLinkedDiagonals(tower, step, list, crossed, count, made);
    LinkMirrorNodes(made);
    if (count.made == 0)
        step.Undo().Abandon(); // nothing to take back
    else
        step.Finish();
    if (out)
        *out = count;
    return 1;
}

void OnFrontCrossNodes(ICommandHost& host, CTower& tower)
{
    BodyCrossCommand(host, tower, true);
}

void OnSideCrossNodes(ICommandHost& host, CTower& tower)
{
    BodyCrossCommand(host, tower, false);
}
