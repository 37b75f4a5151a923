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
    brace->startPosPara.datumJgHandle = hC;
    CLsPart* bolt = tower.Ls.Add(true);
    bolt->posDesign.datumJg1Handle = hC;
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
    EXPECT_EQ(brace->startPosPara.datumJgHandle, hA);
    // The merged-away angle's bolt stays, now on the merged angle and designed from it.
    ASSERT_NE(tower.Ls.FromHandle(bolt->handle), nullptr);
    EXPECT_NE(a->lsRefList->FromHandle(bolt->handle), nullptr);
    EXPECT_EQ(bolt->posDesign.datumJg1Handle, hA);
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
    EXPECT_EQ(brace->startPosPara.datumJgHandle, hC);
    EXPECT_EQ(bolt->posDesign.datumJg1Handle, hC);
    EXPECT_NE(c2->lsRefList->FromHandle(bolt->handle), nullptr);
    EXPECT_EQ(a->lsRefList->FromHandle(bolt->handle), nullptr);
    EXPECT_EQ(bolt->refCount, 2);
    EXPECT_EQ(n3->fatherJgHandle, 0u);
}

TEST_F(MergeAnglesTest, PickingFromTheFirstAnglesStartTurnsTheChainRound)
{
    CNode* n0 = Node(0, 0, 0);
    CNode* n1 = Node(0, 0, 2000);
    CNode* n2 = Node(0, 0, 4000);
    CJgPart* a = Jg(n0, n1);
    CJgPart* b = Jg(n1, n2);
    b->endLink.lsCount = 7;
    a->startLink.lsCount = 1;
    a->endLink.lsCount = 4;
    Picks({ b, a });
    AnswerSymmetry(0);
    OnCombineJg(picking, tower);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 1);
    EXPECT_EQ(b->startNode, n2);
    EXPECT_EQ(b->endNode, n0);
    EXPECT_EQ(b->startLink.lsCount, 7); // its own end record
    EXPECT_EQ(b->endLink.lsCount, 1); // the record of the last angle at the far end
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
