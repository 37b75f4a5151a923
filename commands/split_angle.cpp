// Splitting an angle at a node: the pick row of "打断角钢" and the split itself.
#include "commands/command_host.h"
#include "commands/command_table.h"
#include "commands/reshape_commands.h"

#include "geometry/entities/line3d.h"
#include "model/base/client_mode.h"
#include "model/parts/angle/groupjg.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/undo_reshape.h"
#include "model/tower/view_items.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

namespace {

constexpr double kTol = 1e-9;
constexpr int32_t kFilterPoints = 1;
constexpr int32_t kFilterLines = 2;
constexpr const char* kFirstPrompt = "请首先选择要截断的角钢!";

// The end record of a piece at the split: the ridge point projected onto the line from the
// member's start to the new angle's end.
void ProjectAtSplit(CJgPosPara& para, uint32_t member, uint32_t newJg)
{
    para.ridgeStyle = JG_RIDGE_LINE_PROJ;
    para.lineStartJgHandle = member;
    para.lineStartJgEnd = 0;
    para.lineEndJgHandle = newJg;
    para.lineEndJgEnd = 1;
}

// Whether the point lies strictly inside the ridge span of the angle (measured along its axis).
bool InsideSpan(const CJgPart& jg, const f3dPoint& p)
{
    f3dPoint axis = jg.endPos - jg.startPos;
    const double len = axis.mod();
    if (len < kTol)
        return false;
    axis = axis * (1.0 / len);
    const double t = (p - jg.startPos) * axis;
    return t > kTol && t < len - kTol;
}

void Repoint(uint32_t& h, uint32_t from, uint32_t to)
{
    if (h == from)
        h = to;
}

// The combined angle's sub-angles follow its size, leg normals and ridge line.
void UpdateSons(CGroupJgPart& group)
{
    group.AppendSonJg();
    group.UpdateSonJgBasicInfo();
    group.UpdateSonJgWingNorm();
    group.UpdateSonJgPos();
}

// The new piece takes what CopyProperty leaves: the angle's number and the rest of its properties,
// so that both pieces are the member they were cut from. The far end's cuts and flattening go
// with the far end to the new piece; the member's end at the split is a plain cut.
void TakeRemainingProperties(CJgPart& b, CJgPart& a)
{
    std::memcpy(b.partNo, a.partNo, sizeof b.partNo);
    b.SetNotes(a.Notes());
    b.statMatNo = a.statMatNo;
    b.statMatCoef = a.statMatCoef;
    b.showHoles = a.showHoles;
    b.rootProcess = a.rootProcess;
    b.rodAttrInt = a.rodAttrInt;
    b.rodAttrA = a.rodAttrA;
    b.rodAttrB = a.rodAttrB;
    b.rodAttrChar = a.rodAttrChar;
    b.useOwnGauge = a.useOwnGauge;
    std::copy(std::begin(a.gaugeX), std::end(a.gaugeX), std::begin(b.gaugeX));
    std::copy(std::begin(a.gaugeY), std::end(a.gaugeY), std::begin(b.gaugeY));
    b.openWing = a.openWing;
    b.placeStyle = a.placeStyle;

    b.cutWing[1] = a.cutWing[1];
    b.cutWingSide[1] = a.cutWingSide[1];
    a.cutWing[1] = CJgCutWing();
    a.cutWingSide[1] = 0;
    for (int i = 4; i < 8; ++i) {
        b.cutAngle[i] = a.cutAngle[i];
        a.cutAngle[i] = 0;
    }
    if (a.flatPos == 2) {
        b.flatPos = 2;
        b.flatWing = a.flatWing;
        b.flatLength = a.flatLength;
        a.flatPos = 0;
    }
}

// The joint and the feet at the far node take the new angle for the member: it is the piece that
// reaches them.
void TakeFarEndDesigns(CTower& tower, uint32_t member, uint32_t newJg, uint32_t farNode)
{
    for (CJoint& joint : tower.Joint) {
        if (joint.baseNodeHandle != farNode)
            continue;
        Repoint(joint.baseJgHandle1, member, newJg);
        Repoint(joint.baseJgHandle2, member, newJg);
    }
    for (CFootPlank& foot : tower.Foot) {
        if (foot.baseNodeHandle != farNode)
            continue;
        Repoint(foot.baseJgHandle, member, newJg);
        Repoint(foot.secondJgHandle, member, newJg);
    }
}

// Working out the pieces' positions works out again the angles their ends are placed on, and
// theirs in turn: an angle whose stored place differs from its design (its leg turned by hand,
// say) moves with it. Every angle the member's design reaches is saved, so that undo puts it back.
void SaveAnglesTheDesignReaches(CReshapeRecord& record, CTower& tower, CJgPart& member)
{
    std::set<uint32_t> seen { member.handle };
    std::vector<CJgPart*> todo { &member };
    auto reach = [&](uint32_t h) {
        if (h < kFirstHandle || !seen.insert(h).second)
            return;
        CJgPart* jg = tower.Jg.FromHandle(h);
        if (!jg)
            jg = tower.GroupJg.FromHandle(h);
        if (jg)
            todo.push_back(jg);
    };
    while (!todo.empty()) {
        CJgPart* jg = todo.back();
        todo.pop_back();
        if (jg != &member)
            record.SaveJg(*jg);
        jg->VisitDesignHandles([&](uint32_t& h) { reach(h); });
        for (const CNode* node : { jg->startNode, jg->endNode }) {
            if (!node)
                continue;
            reach(node->fatherJgHandle);
            reach(node->attachJg[0]);
            reach(node->attachJg[1]);
        }
        if (jg->classFlags & JG_CLASS_GROUP) {
            for (uint32_t son : jg->sonJgHandle)
                reach(son);
        }
    }
}

} // namespace

int MoveInsideLsRefs(CJgPart& from, CJgPart& to)
{
    if (!from.lsRefList || !to.lsRefList)
        return 0;
    std::vector<CLsRef> moving;
    for (CLsRef* ref = from.lsRefList->GetFirst(); ref; ref = from.lsRefList->GetNext())
        if (ref->pLs && InsideSpan(to, ref->pLs->basePos))
            moving.push_back(*ref);
    std::set<uint32_t> done;
    for (const CLsRef& ref : moving) {
        CLsPart* bolt = ref.pLs;
        to.lsRefList->Append(bolt, ref.GetFlagWord(), ref.attr1, ref.attr2);
        if (!done.insert(bolt->handle).second)
            continue;
        if (bolt->PosDesign().datumJg1Handle == from.handle)
            bolt->EditPosDesign().datumJg1Handle = to.handle;
        if (bolt->PosDesign().datumJg2Handle == from.handle)
            bolt->EditPosDesign().datumJg2Handle = to.handle;
        if (static_cast<uint32_t>(bolt->NormDesign().hDatumPart) == from.handle)
            bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(to.handle);
    }
    for (uint32_t h : done)
        from.lsRefList->DeleteByLsHandle(h);
    return static_cast<int>(moving.size());
}

CJgPart* BreakJg(ICommandHost& host, CTower& tower, CPart* anglePart, CPart* nodePart)
{
    if (!anglePart || !nodePart || anglePart->partType != PART_TYPE_ROD || nodePart->partType != PART_TYPE_NODE)
        return nullptr;
    CNode* node = tower.Node.FromHandle(nodePart->handle);
    CJgPart* a = tower.Jg.FromHandle(anglePart->handle);
    CGroupJgPart* groupA = nullptr;
    if (!a) {
        groupA = tower.GroupJg.FromHandle(anglePart->handle);
        a = groupA;
    }
    if (!a || !node || !a->startNode || !a->endNode)
        return nullptr;
    const bool plain = a->IsSubType(JG_CLASS_PLAIN) && !groupA;
    const bool group = groupA && a->IsSubType(JG_CLASS_GROUP);
    if (!plain && !group)
        return nullptr;
    if (f3dLine(a->startNode->pos, a->endNode->pos).PtInLine(node->pos, kTol) != 2)
        return nullptr;

    CNode* farNode = a->endNode;
    std::vector<CNode*> onFar;
    const f3dLine farSpan(node->pos, farNode->pos);
    for (CNode* n = tower.Node.GetFirst(); n; n = tower.Node.GetNext())
        if (farSpan.PtInLine(n->pos, kTol) == 2)
            onFar.push_back(n);

    // One undo step: the member (a combined one with its sub-angles), the nodes that may change
    // angle and the bolts that may move are saved first; the new angle is taken away again.
    CReshapeUndoStep undo(tower);
    CReshapeRecord& record = undo.Record();
    std::vector<CJgPart*> saved { a };
    if (groupA)
        for (uint32_t son : groupA->sonJgHandle)
            if (CJgPart* s = son > kFirstHandle ? tower.Jg.FromHandle(son) : nullptr)
                saved.push_back(s);
    for (CJgPart* jg : saved) {
        record.SaveJg(*jg);
        if (jg->lsRefList)
            for (CLsRef& ref : *jg->lsRefList)
                if (ref.pLs)
                    record.SaveBoltDesign(*ref.pLs);
    }
    record.SaveNodeLinks(*farNode);
    for (CNode* n : onFar)
        record.SaveNodeLinks(*n);
    // The joints and feet of the far node name the member; they go to the new angle.
    record.SaveHandleRefs(tower, a->handle);
    SaveAnglesTheDesignReaches(record, tower, *a);

    CJgPart* b = nullptr;
    RunShowingErrors([&] {
        CGroupJgPart* groupB = nullptr;
        if (group) {
            groupB = tower.GroupJg.Add(true);
            b = groupB;
        } else {
            b = tower.Jg.Add(true);
        }
        b->modifiedFlag = &tower.m_bModified;
        b->SetModified();
        if (IsClientMode())
            b->SetPermission(GetCurUserPerm());

        // The node's ridge point is taken while the node still lies inside the member: once it is
        // the member's end node the query would give the member's old end point, and a node
        // whose position is not designed would leave the new angle with no length.
        const f3dPoint splitPos = a->GetDatumPosBer(node);
        b->startNode = node;
        b->endNode = farNode;
        a->endNode = node;

        b->SetEndPos(a->GetEndPos());
        b->SetStartPos(splitPos);
        a->SetEndPos(b->GetStartPos());

        b->CopyProperty(*a);
        TakeRemainingProperties(*b, *a);
        b->SetEndPosPara(a->EndPosPara());
        if (a->endLocked && !b->endLocked)
            b->endLocked = 1;
        if (farNode->fatherJgHandle == a->handle)
            farNode->fatherJgHandle = b->handle;

        ProjectAtSplit(a->EditEndPosPara(), a->handle, b->handle);
        ProjectAtSplit(b->EditStartPosPara(), a->handle, b->handle);

        b->SetWingNormX(a->GetWingNormX(), 1);
        b->SetWingNormY(a->GetWingNormY(), 1);
        b->SetNormXDesign(a->NormXDesign());
        b->SetNormYDesign(a->NormYDesign());

        b->ClearCalFlags();
        b->CalPosition();
        a->ClearCalFlags();
        a->CalPosition();
        // The far end's oddment goes with it; the ends at the split have none.
        const double farOddment = a->endOddment;
        b->SetStartOddment(0);
        b->SetEndOddment(farOddment);
        a->SetEndOddment(0);
        TakeFarEndDesigns(tower, a->handle, b->handle, farNode->handle);

        vek::towerdel::DelViewEntity(a->handle);
        AddViewRod(a);
        AddViewRod(b);

        for (CNode* n : onFar) {
            if (n->fatherJgHandle == a->handle)
                n->fatherJgHandle = b->handle;
            else if (n->attachJg[0] == a->handle)
                n->attachJg[0] = b->handle;
            else if (n->attachJg[1] == a->handle)
                n->attachJg[1] = b->handle;
        }

        if (group) {
            groupB->groupStyle = groupA->groupStyle;
            groupB->jgSpace = groupA->jgSpace;
            // Both pieces' sub-angles are placed along their new ridge lines first, so that the
            // bolts are sorted by where they really are.
            UpdateSons(*groupA);
            UpdateSons(*groupB);
            for (int slot = 0; slot < 4; ++slot) {
                if (groupA->sonJgHandle[slot] <= kFirstHandle)
                    continue;
                CJgPart* sonA = tower.Jg.FromHandle(groupA->sonJgHandle[slot]);
                CJgPart* sonB = tower.Jg.FromHandle(groupB->sonJgHandle[slot]);
                if (sonA && sonB)
                    MoveInsideLsRefs(*sonA, *sonB);
            }
        } else {
            MoveInsideLsRefs(*a, *b);
        }
    });
    host.SetDocModified();
    host.Invalidate();
    return b;
}

void RegisterSplitAngleCommand()
{
    ModelCommand split;
    split.menuId = 335;
    split.pickCode = kPickBreakJg;
    split.arming.filter = kFilterLines;
    split.arming.prompt = kFirstPrompt;
    split.picks = 2;
    split.onPicks = [](ICommandHost& host, CTower&, const std::vector<CPart*>& picks) {
        const CPart* last = picks.empty() ? nullptr : picks.back();
        if (picks.size() == 1 && last && last->partType == PART_TYPE_ROD) {
            ShowPrompt("请继续选择此角钢上待截断处的节点!");
            host.SetPickFilter(kFilterPoints);
            return CommandPickProgress::wait;
        }
        if (picks.size() == 2 && last && last->partType == PART_TYPE_NODE)
            return CommandPickProgress::run;
        ShowMessage("选中了不适宜的塔构件,请重新选择待截断的角钢!");
        host.SetPickFilter(kFilterLines);
        ShowPrompt(kFirstPrompt);
        return CommandPickProgress::restart;
    };
    split.step = [](ICommandHost& host, CTower& tower, const std::vector<CPart*>& picks) {
        if (picks.size() >= 2)
            BreakJg(host, tower, picks[0], picks[1]);
        return 1;
    };
    // The operation stays armed for the next angle: the prompt says so again rather than still
    // asking for the node of the angle just split.
    split.afterStep = [](ICommandHost& host) {
        host.SetPickFilter(-1);
        ShowPrompt(kFirstPrompt);
    };
    RegisterModelCommand(split);
}
