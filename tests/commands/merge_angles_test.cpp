// Merging a chain of angles: the picks and their refusals, the chain turned round, every reference
// moved to the merged angle (bolts included), the mirrors of the chain and the command lock.
#include "command_fixture.h"

#include "commands/reshape_commands.h"

#include <deque>

using namespace cmdtest;

namespace {

class PickingHost : public RecordingHost {
public:
    std::optional<uint32_t> PickLine() override
    {
        calls.push_back("PickLine");
        if (lines.empty())
            return std::nullopt;
        const uint32_t h = lines.front();
        lines.pop_front();
        return h;
    }
    void ClearSelection() override { calls.push_back("ClearSelection"); }
    std::deque<uint32_t> lines;
};

class MergeAnglesTest : public CommandTest {
protected:
    MergeAnglesTest() { CombineJgSymmetryDlg() = CSymmetryDlg(); }
    void Picks(std::initializer_list<const CJgPart*> jgs)
    {
        for (const CJgPart* jg : jgs)
            picking.lines.push_back(jg->handle);
    }
    void AnswerSymmetry(int symmetry)
    {
        ui.AnswerDialogAs<CSymmetryDlg>("CSymmetryDlg", IDOK, [=](CSymmetryDlg& d) { d.m_iSymmetry = symmetry; });
    }
    // A 100x8 angle along z, its X leg towards -x and its Y leg towards -y.
    static void Legs(CJgPart& jg)
    {
        jg.wingWide = 100;
        jg.wingThick = 8;
        jg.normX = f3dPoint(0, 1, 0);
        jg.normY = f3dPoint(1, 0, 0);
    }
    // A bolt through the X leg of an angle along z, `along` mm from its start, on its gauge line.
    CLsPart* BoltInLegX(CJgPart& jg, double along)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->SetWorkNorm(-jg.normX);
        bolt->SetBasePoint(jg.startPos + (jg.endPos - jg.startPos).normalized() * along + jg.GetWingVecX() * 45);
        jg.lsRefList->Append(bolt, 1);
        return bolt;
    }
    // The bolt designed from an end of the angle (direction 0 its start, 1 its end), 45 mm into
    // the X leg, at the place it has.
    static void DesignFromEnd(CLsPart& bolt, CJgPart& jg, int direction)
    {
        CLsPosPara& pos = bolt.EditPosDesign();
        pos.posStyle = LS_POS_JG_END;
        pos.datumJg1Handle = jg.handle;
        pos.direction = direction;
        pos.offsetWing = 0;
        pos.wingOffset = 45;
        const f3dPoint end = direction == 0 ? jg.startPos : jg.endPos;
        const double odd = direction == 0 ? jg.startOddment : jg.endOddment;
        const f3dPoint u = (direction == 0 ? jg.endPos - jg.startPos : jg.startPos - jg.endPos).normalized();
        pos.lenOffset = (bolt.basePos - end) * u + odd;
        ASSERT_EQ(bolt.CalBasePos(), 1);
    }
    PickingHost picking;
};

TEST_F(MergeAnglesTest, ThreeCollinearAnglesBecomeTheFirst)
{
    CNode* n0 = Node(0, 0, 0);
    CNode* n1 = Node(0, 0, 2000);
    CNode* n2 = Node(0, 0, 4000);
    CNode* n3 = Node(0, 0, 6000);
    CJgPart* a = Jg(n0, n1);
    CJgPart* b = Jg(n1, n2);
    CJgPart* c = Jg(n2, n3);
    const uint32_t hA = a->handle, hB = b->handle, hC = c->handle;
    b->endLink.lsCount = 3;
    c->endLink.lsCount = 5;
    a->endLink.lsCount = 1;
    CNode* on = Node(500, 0, 3000);
    on->attachJg[0] = hB;
    CJgPart* brace = Jg(on, Node(1000, 0, 3000));
    brace->EditStartPosPara().datumJgHandle = hC;
    CLsPart* bolt = tower.Ls.Add(true);
    bolt->EditPosDesign().datumJg1Handle = hC;
    c->lsRefList->Append(bolt, 1);
    Picks({ a, b, c });
    AnswerSymmetry(0);

    OnCombineJg(picking, tower);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 2);
    EXPECT_EQ(tower.Jg.FromHandle(hB), nullptr);
    EXPECT_EQ(tower.Jg.FromHandle(hC), nullptr);
    EXPECT_EQ(a->startNode, n0);
    EXPECT_EQ(a->endNode, n3);
    EXPECT_EQ(a->endPos, f3dPoint(0, 0, 6000));
    EXPECT_EQ(a->endLink.lsCount, 5); // the far end's connection record
    for (CNode* n : { n0, n1, n2, n3 })
        EXPECT_EQ(n->fatherJgHandle, hA);
    EXPECT_EQ(on->attachJg[0], hA);
    EXPECT_EQ(brace->StartPosPara().datumJgHandle, hA);
    // The merged-away angle's bolt stays, now on the merged angle and designed from it.
    ASSERT_NE(tower.Ls.FromHandle(bolt->handle), nullptr);
    EXPECT_NE(a->lsRefList->FromHandle(bolt->handle), nullptr);
    EXPECT_EQ(bolt->PosDesign().datumJg1Handle, hA);
    EXPECT_EQ(bolt->refCount, 2);
    EXPECT_EQ(picking.modified, 1);
    EXPECT_FALSE(picking.locked);
    EXPECT_EQ(ui.EventsOf(UIEvent::prompt).front().text, CString("请依次选择,要组合为一根角钢的子角钢"));

    // One undo step brings the chain back: the angles under their handles with their ends, bolts
    // and connection records, and every reference that named them.
    ASSERT_EQ(UndoBuffers().kinds.GetCount(), 1);
    EXPECT_EQ(UndoLastStep(), UNDO_RESHAPE_JGS);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 4);
    CJgPart* b2 = tower.Jg.FromHandle(hB);
    CJgPart* c2 = tower.Jg.FromHandle(hC);
    ASSERT_NE(b2, nullptr);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(a->endNode, n1);
    EXPECT_EQ(a->endPos, f3dPoint(0, 0, 2000));
    EXPECT_EQ(b2->startNode, n1);
    EXPECT_EQ(b2->endNode, n2);
    EXPECT_EQ(c2->endNode, n3);
    EXPECT_EQ(c2->endLink.lsCount, 5);
    EXPECT_EQ(a->endLink.lsCount, 1);
    EXPECT_EQ(on->attachJg[0], hB);
    EXPECT_EQ(brace->StartPosPara().datumJgHandle, hC);
    EXPECT_EQ(bolt->PosDesign().datumJg1Handle, hC);
    EXPECT_NE(c2->lsRefList->FromHandle(bolt->handle), nullptr);
    EXPECT_EQ(a->lsRefList->FromHandle(bolt->handle), nullptr);
    EXPECT_EQ(bolt->refCount, 2);
    EXPECT_EQ(n3->fatherJgHandle, 0u);
}

// A chain turned round (the second pick meets the first angle at its start) grows from the first
// angle's start: the merged angle keeps its direction and its legs, and its new start is the end the
// last angle had there, with its connection record, oddment and cuts. Turned end for end with its
// leg normals kept, the merged angle would lay its legs over on the other side of its ridge, off
// every bolt it holds.
TEST_F(MergeAnglesTest, PickingFromTheFirstAnglesStartTurnsTheChainRound)
{
    CNode* n0 = Node(0, 0, 0);
    CNode* n1 = Node(0, 0, 2000);
    CNode* n2 = Node(0, 0, 4000);
    CJgPart* a = Jg(n0, n1);
    CJgPart* b = Jg(n1, n2);
    for (CJgPart* jg : { a, b })
        Legs(*jg);
    b->endLink.lsCount = 7;
    b->endOddment = 15;
    a->startLink.lsCount = 1;
    a->startOddment = 40;
    a->cutWingSide[0] = 2;
    a->cutWing[0].L = 60;
    a->cutAngle[0] = 25;
    a->endLink.lsCount = 4;
    // Bolts in the X leg of each: near a's start, near b's end, and near the node between them,
    // designed from that end of b.
    CLsPart* nearStart = BoltInLegX(*a, -30);
    CLsPart* nearEnd = BoltInLegX(*b, 2000);
    CLsPart* nearJoint = BoltInLegX(*b, 50);
    ASSERT_TRUE(a->IsLsInWing(nearStart));
    ASSERT_TRUE(b->IsLsInWing(nearEnd));
    DesignFromEnd(*nearStart, *a, 0);
    DesignFromEnd(*nearEnd, *b, 1);
    DesignFromEnd(*nearJoint, *b, 0);
    const f3dPoint normX = b->normX, normY = b->normY;
    Picks({ b, a });
    AnswerSymmetry(0);
    OnCombineJg(picking, tower);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 1);
    EXPECT_EQ(b->startNode, n0);
    EXPECT_EQ(b->endNode, n2);
    EXPECT_EQ(b->startPos, n0->pos);
    EXPECT_EQ(b->endPos, n2->pos);
    EXPECT_EQ(b->normX, normX);
    EXPECT_EQ(b->normY, normY);
    EXPECT_EQ(b->startLink.lsCount, 1); // the record of the last angle at the far end
    EXPECT_EQ(b->endLink.lsCount, 7); // its own end record
    EXPECT_EQ(b->startOddment, 40);
    EXPECT_EQ(b->endOddment, 15);
    EXPECT_EQ(b->cutWingSide[0], 2);
    EXPECT_EQ(b->cutWing[0].L, 60);
    EXPECT_EQ(b->cutAngle[0], 25);
    for (CLsPart* bolt : { nearStart, nearEnd, nearJoint }) {
        EXPECT_NE(b->lsRefList->FromHandle(bolt->handle), nullptr) << std::hex << bolt->handle;
        EXPECT_TRUE(b->IsLsInWing(bolt)) << std::hex << bolt->handle;
        // Designed again, each stays where it is.
        const f3dPoint place = bolt->basePos;
        EXPECT_EQ(bolt->PosDesign().datumJg1Handle, b->handle);
        ASSERT_EQ(bolt->CalBasePos(), 1);
        EXPECT_LT((bolt->basePos - place).mod(), 1e-6) << std::hex << bolt->handle;
    }
    // Its ends are the merged angle's ends; the node between the angles is none.
    EXPECT_EQ(nearStart->PosDesign().posStyle, LS_POS_JG_END);
    EXPECT_EQ(nearEnd->PosDesign().posStyle, LS_POS_JG_END);
    EXPECT_EQ(nearJoint->PosDesign().posStyle, LS_POS_NODE);
    EXPECT_EQ(nearJoint->PosDesign().datumNodeHandle, n1->handle);
    EXPECT_TRUE(ui.Messages().empty());
}

// An angle of the chain whose legs lie elsewhere than the merged angle's: the merge is made, and
// the bolts it handed over that the merged angle does not hold in a leg are named.
TEST_F(MergeAnglesTest, BoltsTheMergedAngleCannotHoldAreNamed)
{
    CNode* n0 = Node(0, 0, 0);
    CNode* n1 = Node(0, 0, 2000);
    CNode* n2 = Node(0, 0, 4000);
    CJgPart* a = Jg(n0, n1);
    CJgPart* b = Jg(n1, n2);
    Legs(*a);
    Legs(*b);
    // b turned about its axis by a half turn: its legs point the other way.
    b->normX = -b->normX;
    b->normY = -b->normY;
    CLsPart* kept = BoltInLegX(*b, 1000);
    ASSERT_TRUE(b->IsLsInWing(kept));
    ASSERT_FALSE(a->IsLsInWing(kept));
    Picks({ a, b });
    AnswerSymmetry(0);
    OnCombineJg(picking, tower);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 1);
    EXPECT_NE(a->lsRefList->FromHandle(kept->handle), nullptr);
    EXPECT_EQ(ui.LastMessage(), FormatText("下列螺栓不在合并后的角钢上,请检查:0X%X", kept->handle));
}

TEST_F(MergeAnglesTest, RefusalsAndCancel)
{
    CNode* n0 = Node(0, 0, 0);
    CNode* n1 = Node(0, 0, 2000);
    CNode* n2 = Node(0, 0, 4000);
    CJgPart* a = Jg(n0, n1);
    CJgPart* b = Jg(n1, n2);
    CJgPart* apart = Jg(Node(900, 0, 0), Node(900, 0, 900));
    // The same angle twice and an angle off the chain are picked again; a single angle merges nothing.
    Picks({ a, a, apart });
    OnCombineJg(picking, tower);
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "重复选择了同一根角钢,请重新选择!", "所选角钢与上一角钢没有连接，请重新选择!" }));
    EXPECT_EQ(tower.Jg.GetNodeNum(), 3);
    // Cancel in the symmetry dialog.
    ui.ClearEvents();
    Picks({ a, b });
    ui.AnswerDialog("CSymmetryDlg", IDCANCEL);
    OnCombineJg(picking, tower);
    EXPECT_EQ(ui.LastMessage(), CString("操作取消"));
    EXPECT_EQ(tower.Jg.GetNodeNum(), 3);
    // Another thickness ends the command at once.
    ui.ClearEvents();
    b->wingThick = 8;
    Picks({ a, b });
    OnCombineJg(picking, tower);
    EXPECT_EQ(ui.LastMessage(), CString("角钢规格不同，不能组合为同一根角钢"));
    EXPECT_EQ(tower.Jg.GetNodeNum(), 3);
    EXPECT_EQ(a->endNode, n1);
    EXPECT_EQ(picking.modified, 0);
    EXPECT_FALSE(picking.locked);
    // While another command holds the lock nothing is picked.
    picking.locked = true;
    Picks({ a, b });
    OnCombineJg(picking, tower);
    EXPECT_EQ(ui.LastMessage(), CString("有一函数命令正在执行，请按ESC键取消该命令后再执行其它操作!"));
    EXPECT_EQ(picking.lines.size(), 2u);
}

TEST_F(MergeAnglesTest, MirrorsOfTheChainCollapseIntoTheMirrorsOfTheFirst)
{
    CNode* n0 = Node(1000, 1000, 0);
    CNode* n1 = Node(1000, 1000, 2000);
    CNode* n2 = Node(1000, 1000, 4000);
    CNode* m0 = Node(-1000, 1000, 0);
    CNode* m1 = Node(-1000, 1000, 2000);
    CNode* m2 = Node(-1000, 1000, 4000);
    CJgPart* a = Jg(n0, n1);
    CJgPart* b = Jg(n1, n2);
    CJgPart* ma = Jg(m0, m1);
    CJgPart* mb = Jg(m1, m2);
    a->mirYHandle = ma->handle;
    ma->mirYHandle = a->handle;
    b->mirYHandle = mb->handle;
    mb->mirYHandle = b->handle;
    const uint32_t hMb = mb->handle;
    CNode* on = Node(-500, 1000, 3000);
    on->attachJg[0] = hMb;
    Picks({ a, b });
    AnswerSymmetry(1);
    OnCombineJg(picking, tower);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 2);
    EXPECT_EQ(tower.Jg.FromHandle(hMb), nullptr);
    EXPECT_EQ(ma->startNode, m0);
    EXPECT_EQ(ma->endNode, m2);
    EXPECT_EQ(ma->fatherJgHandle, a->handle);
    EXPECT_EQ(on->attachJg[0], ma->handle);
    EXPECT_EQ(m1->fatherJgHandle, ma->handle);
}

} // namespace
