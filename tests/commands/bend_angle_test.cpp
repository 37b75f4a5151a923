// Bent angles: joining picked angles (joints by offset datum, end-to-end joints, refusals, a
// cancelled later joint that leaves everything as it was), end bending against a crossed leg, breaking
// bent angles up again, and the undo of each command.
#include "command_fixture.h"

#include "commands/bend_angle.h"
#include "dialogs/angle/short_jg_dlgs.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "model/parts/angle/huoqujg.h"
#include "model/settings/syspara.h"
#include "model/tower/tower_integrity.h"
#include "model/tower/undo.h"

#include <cmath>
#include <deque>

using namespace cmdtest;

namespace {

class PickingHost : public RecordingHost {
public:
    std::optional<uint32_t> PickLine() override { return Take(lines); }
    std::optional<uint32_t> PickPoint() override { return Take(points); }
    void ClearSelection() override { calls.push_back("ClearSelection"); }
    void RefreshDisplay() override { calls.push_back("RefreshDisplay"); }
    // An empty entry is a click on nothing (or the end of picking).
    std::deque<std::optional<uint32_t>> lines;
    std::deque<std::optional<uint32_t>> points;

private:
    static std::optional<uint32_t> Take(std::deque<std::optional<uint32_t>>& queue)
    {
        if (queue.empty())
            return std::nullopt;
        const std::optional<uint32_t> h = queue.front();
        queue.pop_front();
        return h;
    }
};

void ExpectNear(const f3dPoint& a, const f3dPoint& b, double tol = 1e-6)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class BendAngleTest : public CommandTest {
protected:
    BendAngleTest() { CombineHuoQuJgBendDlg() = CDesBendLineDlg(); }
    void Picks(std::initializer_list<const CJgPart*> jgs)
    {
        for (const CJgPart* jg : jgs)
            picking.lines.push_back(jg->handle);
    }
    void AnswerBend(int answer, double offset = 0, int datum = 0, double radius = 0)
    {
        ui.AnswerDialogAs<CDesBendLineDlg>("CDesBendLineDlg", answer, [=](CDesBendLineDlg& d) {
            d.m_fOffset = offset;
            d.m_iOffsetDatum = datum;
            d.m_fBendRadius = radius;
        });
    }
    // A bolt placed from one end of the angle, lenOffset along it.
    CLsPart* EndBolt(CJgPart* jg, int fromEnd, double lenOffset)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->EditPosDesign().posStyle = LS_POS_JG_END;
        bolt->EditPosDesign().datumJg1Handle = jg->handle;
        bolt->EditPosDesign().direction = fromEnd;
        bolt->EditPosDesign().lenOffset = lenOffset;
        jg->lsRefList->Append(bolt, 1);
        return bolt;
    }
    PickingHost picking;
};

TEST_F(BendAngleTest, TwoAnglesAtANodeWithOffsetZeroKeepTheirPoints)
{
    CNode* n0 = Node(0, 0, 0);
    CNode* n1 = Node(0, 0, 2000);
    CJgPart* a = Jg(n0, n1);
    CJgPart* b = Jg(n1, Node(1000, 0, 3000));
    Picks({ a, b });
    AnswerBend(IDOK, 0, 0, 25);

    OnCombineHuoQuJg(picking, tower);
    EXPECT_EQ(ui.LastMessage(), CString("角钢制弯成功"));
    ASSERT_EQ(tower.HuoQuJg.GetNodeNum(), 1);
    CHuoQuJgPart* bent = tower.HuoQuJg.GetFirst();
    ASSERT_EQ(bent->segList.GetNodeNum(), 2);
    EXPECT_EQ(*bent->segList.GetByIndex(0), a);
    EXPECT_EQ(*bent->segList.GetByIndex(1), b);
    for (CJgPart* seg : { a, b }) {
        EXPECT_EQ(seg->classFlags, uint32_t(JG_CLASS_SEGMENT));
        EXPECT_EQ(seg->bentJgHandle, bent->handle);
    }
    EXPECT_EQ(a->bendEnd, 2); // a meets b at its end
    EXPECT_EQ(b->bendEnd, 0);
    EXPECT_EQ(a->bendRadius, 25);
    EXPECT_EQ(a->endPos, f3dPoint(0, 0, 2000));
    EXPECT_EQ(b->startPos, f3dPoint(0, 0, 2000));
    EXPECT_TRUE(a->endLocked && a->endBent && b->startLocked && b->startBent);
    EXPECT_FALSE(a->startLocked || b->endLocked);
    EXPECT_EQ(picking.modified, 1);
    EXPECT_FALSE(picking.locked);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 1);
}

TEST_F(BendAngleTest, OffsetOnTheLaterAngleMovesItsEndAndTheEarlierFollows)
{
    CNode* n1 = Node(0, 0, 2000);
    CJgPart* a = Jg(Node(0, 0, 0), n1);
    CJgPart* b = Jg(n1, Node(2000, 0, 2000));
    CLsPart* bolt = EndBolt(b, 0, 50);
    CLsPart* farBolt = EndBolt(b, 1, 40);
    Picks({ a, b });
    AnswerBend(IDOK, 100, 1);

    OnCombineHuoQuJg(picking, tower);
    ExpectNear(b->startPos, f3dPoint(100, 0, 2000));
    ExpectNear(a->endPos, f3dPoint(100, 0, 2000));
    EXPECT_EQ(a->PreBendEnd(), f3dPoint(0, 0, 2000));
    EXPECT_EQ(b->PreBendStart(), f3dPoint(0, 0, 2000));
    // The bolts placed from the moved end follow it; the far end's stay.
    EXPECT_DOUBLE_EQ(bolt->PosDesign().lenOffset, 150);
    EXPECT_DOUBLE_EQ(farBolt->PosDesign().lenOffset, 40);
    EXPECT_EQ(b->startOddment, 0);
    EXPECT_EQ(a->endOddment, 0);
    EXPECT_EQ(a->bendEnd, 2);
}

TEST_F(BendAngleTest, AThirdAngleMeetingNeitherEndIsJoinedEndToEnd)
{
    CNode* n1 = Node(0, 0, 2000);
    CJgPart* a = Jg(Node(0, 0, 0), n1);
    CJgPart* b = Jg(n1, Node(1000, 0, 2000));
    CJgPart* c = Jg(Node(5000, 0, 0), Node(5000, 0, 1000));
    Picks({ a, b, c });
    AnswerBend(IDOK);
    AnswerBend(IDOK);

    OnCombineHuoQuJg(picking, tower);
    ASSERT_EQ(tower.HuoQuJg.GetNodeNum(), 1);
    EXPECT_EQ(tower.HuoQuJg.GetFirst()->segList.GetNodeNum(), 3);
    // b's end and c's end are the joint: c's end moves onto b's end.
    EXPECT_EQ(c->endPos, f3dPoint(1000, 0, 2000));
    EXPECT_EQ(c->PreBendEnd(), f3dPoint(5000, 0, 1000));
    EXPECT_EQ(b->bendEnd, 2);
    EXPECT_TRUE(c->endLocked && b->endLocked);
}

TEST_F(BendAngleTest, CancellingALaterJointLeavesEverythingAsItWas)
{
    CNode* n1 = Node(0, 0, 2000);
    CNode* n2 = Node(0, 0, 4000);
    CJgPart* a = Jg(Node(0, 0, 0), n1);
    CJgPart* b = Jg(n1, n2);
    CJgPart* c = Jg(n2, Node(1000, 0, 4000));
    a->SetEndOddment(30);
    CLsPart* bolt = EndBolt(a, 1, 60);
    Picks({ a, b, c });
    AnswerBend(IDOK, 100, 0);
    AnswerBend(IDCANCEL);

    OnCombineHuoQuJg(picking, tower);
    EXPECT_EQ(ui.LastMessage(), CString("角钢制弯工作被取消"));
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 0);
    // The first joint moved a's end and its end bolt; both are back.
    EXPECT_DOUBLE_EQ(bolt->PosDesign().lenOffset, 60);
    EXPECT_EQ(a->endPos, f3dPoint(0, 0, 2000));
    EXPECT_EQ(b->startPos, f3dPoint(0, 0, 2000));
    EXPECT_DOUBLE_EQ(a->endOddment, 30);
    for (CJgPart* jg : { a, b, c }) {
        EXPECT_EQ(jg->classFlags, uint32_t(JG_CLASS_PLAIN));
        EXPECT_EQ(jg->bentJgHandle, 0u);
        EXPECT_FALSE(jg->startLocked || jg->endLocked || jg->startBent || jg->endBent);
        EXPECT_EQ(jg->bendEnd, 0);
    }
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    EXPECT_EQ(picking.modified, 0);
    EXPECT_FALSE(picking.locked);
}

TEST_F(BendAngleTest, PicksThatAreRefused)
{
    CNode* n1 = Node(0, 0, 2000);
    CJgPart* a = Jg(Node(0, 0, 0), n1);
    CJgPart* thick = Jg(n1, Node(0, 0, 3000));
    thick->wingThick = 12;
    CJgPart* q345 = Jg(n1, Node(0, 1000, 2000));
    q345->material = 'H';
    CJgPart* segment = Jg(n1, Node(1000, 0, 2000));
    segment->classFlags = JG_CLASS_SEGMENT;
    struct Case {
        std::vector<const CJgPart*> picks;
        std::vector<CString> messages;
    };
    const Case cases[] = {
        { { segment }, { "选择了错误的构件类型(可能是选择了已火曲的角钢)", "选择角钢数太少,无法进行组合火曲" } },
        { { a, thick }, { "前后选择的两根火曲子角钢规格不同,此选择无效!", "选择角钢数太少,无法进行组合火曲" } },
        { { a, q345 }, { "前后选择的两根火曲子角钢规格不同,此选择无效!", "选择角钢数太少,无法进行组合火曲" } },
        { { a, a }, { "重复选择了同一根角钢,请重新选择!", "选择角钢数太少,无法进行组合火曲" } },
        { {}, { "选择角钢数太少,无法进行组合火曲" } },
    };
    for (const Case& c : cases) {
        ui.ClearEvents();
        for (const CJgPart* jg : c.picks)
            picking.lines.push_back(jg->handle);
        OnCombineHuoQuJg(picking, tower);
        EXPECT_EQ(ui.Messages(), c.messages);
        EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 0);
        EXPECT_FALSE(picking.locked);
    }
    EXPECT_EQ(picking.modified, 0);
    // Another command holds the lock: nothing happens, nothing is said.
    ui.ClearEvents();
    picking.locked = true;
    Picks({ a, thick });
    OnCombineHuoQuJg(picking, tower);
    EXPECT_TRUE(ui.Events().empty());
    EXPECT_EQ(picking.lines.size(), 2u);
}

TEST_F(BendAngleTest, UndoPutsTheJoinedAnglesAndTheirBoltsBack)
{
    CNode* n1 = Node(0, 0, 2000);
    CJgPart* a = Jg(Node(0, 0, 0), n1);
    CJgPart* b = Jg(n1, Node(0, 2000, 2000));
    CLsPart* bolt = EndBolt(a, 1, 10);
    Picks({ a, b });
    AnswerBend(IDOK, 200, 0);
    OnCombineHuoQuJg(picking, tower);
    ExpectNear(a->endPos, f3dPoint(0, 0, 1800));
    EXPECT_DOUBLE_EQ(bolt->PosDesign().lenOffset, 210);

    EXPECT_EQ(UndoLastStep(), UNDO_BENT_JGS);
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 0);
    EXPECT_EQ(a->endPos, f3dPoint(0, 0, 2000));
    EXPECT_EQ(b->startPos, f3dPoint(0, 0, 2000));
    EXPECT_DOUBLE_EQ(bolt->PosDesign().lenOffset, 10);
    EXPECT_EQ(a->classFlags, uint32_t(JG_CLASS_PLAIN));
    EXPECT_FALSE(a->endLocked || b->startLocked);
}

TEST_F(BendAngleTest, BreakingPutsTheMovedPointsBackAndUndoJoinsAgain)
{
    CNode* n1 = Node(0, 0, 2000);
    CJgPart* a = Jg(Node(0, 0, 0), n1);
    CJgPart* b = Jg(n1, Node(2000, 0, 2000));
    CJgPart* plain = Jg(Node(0, 0, 5000), Node(0, 0, 6000));
    Picks({ a, b });
    AnswerBend(IDOK, 100, 1);
    OnCombineHuoQuJg(picking, tower);
    ASSERT_EQ(tower.HuoQuJg.GetNodeNum(), 1);
    const uint32_t bentHandle = tower.HuoQuJg.GetFirst()->handle;
    ui.ClearEvents();
    picking.modified = 0;

    Picks({ plain, b });
    OnBreakHuoQuJg(picking, tower);
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "选择了的构件不是火曲子角钢!", "火曲角钢已被成功打碎!" }));
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 0);
    EXPECT_EQ(a->endPos, f3dPoint(0, 0, 2000));
    EXPECT_EQ(b->startPos, f3dPoint(0, 0, 2000));
    for (CJgPart* jg : { a, b }) {
        EXPECT_EQ(jg->classFlags, uint32_t(JG_CLASS_PLAIN));
        EXPECT_FALSE(jg->startLocked || jg->endLocked);
    }
    EXPECT_EQ(picking.modified, 1);

    EXPECT_EQ(UndoLastStep(), UNDO_BENT_JGS);
    CHuoQuJgPart* bent = tower.HuoQuJg.FromHandle(bentHandle);
    ASSERT_NE(bent, nullptr);
    ASSERT_EQ(bent->segList.GetNodeNum(), 2);
    EXPECT_EQ(*bent->segList.GetByIndex(0), a);
    ExpectNear(b->startPos, f3dPoint(100, 0, 2000));
    EXPECT_EQ(b->classFlags, uint32_t(JG_CLASS_SEGMENT));
}

TEST_F(BendAngleTest, ASegmentWithoutItsBentAngleBecomesPlainWhereItStands)
{
    CJgPart* a = Jg(Node(0, 0, 0), Node(0, 0, 2000));
    a->classFlags = JG_CLASS_SEGMENT;
    a->bentJgHandle = 0x999;
    a->endLocked = a->endBent = 1;
    a->PreBendEnd() = f3dPoint(0, 0, 2500);
    picking.lines.push_back(a->handle);
    OnBreakHuoQuJg(picking, tower);
    EXPECT_EQ(a->classFlags, uint32_t(JG_CLASS_PLAIN));
    EXPECT_EQ(a->bentJgHandle, 0u);
    EXPECT_FALSE(a->endLocked || a->endBent);
    EXPECT_EQ(a->endPos, f3dPoint(0, 0, 2000));
    EXPECT_TRUE(ui.Messages().empty());
}

// End bending on a small tower: the crossed angle B runs along x at z = 1000 with its X leg in
// the plane y = 0 pointing up; the angle A starts at the node N = (0, 0, 1000) on B and climbs
// towards (0, 1000, 3000), its X leg facing B's X leg. Worked by hand: the bend line lies B's
// width 100 + gap 5 above B's ridge (d . L > 0), so the offset offered is 105 and the bend point
// K, A's ridge point at N pushed along the face by 105, is (0, 0, 1105), as is the new node M.
class EndBendTest : public BendAngleTest {
protected:
    void SetUp() override
    {
        sys.huoQuGap = 5;
        B = Jg(Node(-1000, 0, 1000), Node(1000, 0, 1000));
        B->normX = f3dPoint(0, 1, 0);
        B->normY = f3dPoint(0, 0, 1);
        N = Node(0, 0, 1000);
        top = Node(0, 1000, 3000);
        A = Jg(N, top);
        A->normX = f3dPoint(0, 2, -1).normalized();
        A->normY = f3dPoint(1, 0, 0);
        A->EditStartPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
        A->EditEndPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
    }
    void Run(int bendAnswer = IDOK)
    {
        picking.points.push_back(N->handle);
        picking.lines.push_back(A->handle);
        picking.lines.push_back(B->handle);
        ui.AnswerMessage(IDYES, "请选择跨越角钢的基准肢X(Y)/Y(N)为跨越基准肢");
        ui.AnswerDialogAs<CInputDlg>("CInputDlg", IDOK, [](CInputDlg& d) {
            EXPECT_EQ(d.m_sValueTitle, CString("火曲间隙"));
            EXPECT_EQ(d.m_nValue, 5);
        });
        ui.AnswerDialogAs<CInputDlg>("CInputDlg", IDOK, [](CInputDlg& d) {
            EXPECT_EQ(d.m_sValueTitle, CString("火曲点偏移量:"));
            EXPECT_EQ(d.m_nValue, 105);
        });
        ui.AnswerDialogAs<CDesBendLineDlg>("CDesBendLineDlg", bendAnswer, [](CDesBendLineDlg& d) {
            EXPECT_EQ(d.m_iBendDatumLeg, 0); // A's X leg lies in the face
            d.m_fBendRadius = 12;
        });
        OnJgEndHuoQu(picking, tower);
    }
    void TearDown() override { sys.huoQuGap = savedGap; }
    int32_t savedGap = sys.huoQuGap;
    CJgPart* A = nullptr;
    CJgPart* B = nullptr;
    CNode* N = nullptr;
    CNode* top = nullptr;
};

TEST_F(EndBendTest, TheEndPieceLiesInTheCrossedLegAndANewNodeHoldsTheBend)
{
    Run();
    EXPECT_EQ(ui.LastMessage(), CString("角钢端头制弯成功"));
    ASSERT_EQ(tower.Node.GetNodeNum(), 5);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 3);
    CNode* M = tower.Node.GetTail();
    CJgPart* C = tower.Jg.GetTail();
    ExpectNear(M->pos, f3dPoint(0, 0, 1105));
    EXPECT_EQ(M->fatherJgHandle, A->handle);
    EXPECT_EQ(M->layer[1], 'P');
    EXPECT_EQ(C->startNode, N);
    EXPECT_EQ(C->endNode, M);
    ExpectNear(C->endPos, f3dPoint(0, 0, 1105));
    EXPECT_TRUE(C->endLocked);
    // The piece's X leg lies against B's X leg.
    ExpectNear(C->normX, f3dPoint(0, 1, 0));
    EXPECT_TRUE(C->NormXDesign().specified);
    // A now starts at the bend point on M.
    EXPECT_EQ(A->startNode, M);
    ExpectNear(A->startPos, f3dPoint(0, 0, 1105));
    ExpectNear(A->PreBendStart(), f3dPoint(0, 0, 1105));
    EXPECT_TRUE(A->startLocked);
    EXPECT_FALSE(A->startBent);
    EXPECT_EQ(A->StartPosPara().ridgeStyle, JG_RIDGE_SPECIFIED);
    EXPECT_EQ(A->bendEnd, 2);
    EXPECT_EQ(A->bendRadius, 12);
    ASSERT_EQ(tower.HuoQuJg.GetNodeNum(), 1);
    CHuoQuJgPart* bent = tower.HuoQuJg.GetFirst();
    ASSERT_EQ(bent->segList.GetNodeNum(), 2);
    EXPECT_EQ(*bent->segList.GetByIndex(0), A);
    EXPECT_EQ(*bent->segList.GetByIndex(1), C);
    for (CJgPart* seg : { A, C }) {
        EXPECT_EQ(seg->classFlags, uint32_t(JG_CLASS_SEGMENT));
        EXPECT_EQ(seg->bentJgHandle, bent->handle);
    }
    EXPECT_EQ(picking.modified, 1);
    EXPECT_FALSE(picking.locked);

    // Breaking it leaves two plain angles meeting at M, A keeping its point at the bend.
    picking.lines.push_back(C->handle);
    OnBreakHuoQuJg(picking, tower);
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 0);
    EXPECT_EQ(A->classFlags, uint32_t(JG_CLASS_PLAIN));
    EXPECT_EQ(C->classFlags, uint32_t(JG_CLASS_PLAIN));
    ExpectNear(A->startPos, f3dPoint(0, 0, 1105));
    EXPECT_EQ(A->startNode, M);
    EXPECT_EQ(C->endNode, M);
}

TEST_F(EndBendTest, UndoAndCancelTakeBackTheNodeThePieceAndTheBend)
{
    const f3dPoint start = A->startPos;
    Run();
    ASSERT_EQ(tower.HuoQuJg.GetNodeNum(), 1);
    EXPECT_EQ(UndoLastStep(), UNDO_BENT_JGS);
    EXPECT_EQ(tower.Node.GetNodeNum(), 4);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 2);
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 0);
    EXPECT_EQ(A->startNode, N);
    EXPECT_EQ(A->startPos, start);
    EXPECT_FALSE(A->startLocked);
    EXPECT_EQ(A->classFlags, uint32_t(JG_CLASS_PLAIN));
    EXPECT_EQ(A->StartPosPara().ridgeStyle, JG_RIDGE_SPECIFIED);

    ui.ClearEvents();
    picking.modified = 0;
    Run(IDCANCEL);
    EXPECT_EQ(ui.LastMessage(), CString("角钢制弯工作被取消"));
    EXPECT_EQ(tower.Node.GetNodeNum(), 4);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 2);
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 0);
    EXPECT_EQ(A->startNode, N);
    EXPECT_EQ(A->startPos, start);
    EXPECT_EQ(A->bentJgHandle, 0u);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    EXPECT_EQ(picking.modified, 0);
}

// The undo takes back what the end bend made and nothing else: a member that later work ended at
// the new node stays, and so does the node it rests on (the undo deleted the member with the node
// before); the piece and the bent angle go, and every reference left holds.
TEST_F(EndBendTest, UndoLeavesWhatLaterWorkRestsOn)
{
    Run();
    ASSERT_EQ(tower.Node.GetNodeNum(), 5);
    CNode* M = tower.Node.GetTail();
    CJgPart* later = Jg(M, Node(1000, 0, 1105));
    const uint32_t hM = M->handle, hLater = later->handle;
    EXPECT_EQ(UndoLastStep(), UNDO_BENT_JGS);
    EXPECT_EQ(tower.Node.FromHandle(hM), M);
    EXPECT_EQ(tower.Jg.FromHandle(hLater), later);
    EXPECT_EQ(later->startNode, M);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 3); // A, B and the later member
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 0);
    EXPECT_EQ(A->startNode, N);
    EXPECT_EQ(A->bentJgHandle, 0u);
    EXPECT_TRUE(CheckTowerIntegrity(tower).empty());
}

TEST_F(EndBendTest, RefusedPicksChangeNothing)
{
    CJgPart* away = Jg(Node(-1000, 500, 1000), Node(1000, 500, 1000));
    struct Case {
        std::vector<std::optional<uint32_t>> points;
        std::vector<std::optional<uint32_t>> lines;
        CString message;
    };
    const Case cases[] = {
        { {}, {}, "选择条件不足,端头制弯失败!" },
        { { N->handle }, {}, "选择条件不足,角钢端头制弯失败!" },
        // An angle that does not end at N is refused, then picking ends.
        { { N->handle }, { B->handle }, "选择条件不足,角钢端头制弯失败!" },
        { { N->handle }, { A->handle, away->handle }, "被跨越角钢未通过所选制弯节点,跨越角钢不合法请重新选择!" },
        { { N->handle }, { A->handle, N->handle }, "选择条件不足,角钢端头制弯失败!" },
    };
    for (const Case& c : cases) {
        ui.ClearEvents();
        picking.points.assign(c.points.begin(), c.points.end());
        picking.lines.assign(c.lines.begin(), c.lines.end());
        OnJgEndHuoQu(picking, tower);
        EXPECT_EQ(ui.LastMessage(), c.message);
        EXPECT_EQ(tower.Node.GetNodeNum(), 6);
        EXPECT_EQ(tower.Jg.GetNodeNum(), 3);
        EXPECT_FALSE(picking.locked);
    }
    // Closing the offset dialog without OK ends the command with no change.
    ui.ClearEvents();
    picking.points = { N->handle };
    picking.lines = { A->handle, B->handle };
    ui.AnswerMessage(IDNO, "跨越基准肢");
    ui.AnswerDialog("CInputDlg", IDCANCEL);
    ui.AnswerDialog("CInputDlg", IDCANCEL);
    OnJgEndHuoQu(picking, tower);
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "请选择跨越角钢的基准肢X(Y)/Y(N)为跨越基准肢" }));
    EXPECT_EQ(tower.Jg.GetNodeNum(), 3);
    EXPECT_EQ(picking.modified, 0);
}

TEST_F(EndBendTest, AFaceGivenByHandAfterAnEmptyPick)
{
    // Cancelling the face dialog ends the command.
    picking.points.push_back(N->handle);
    picking.lines = { A->handle, std::nullopt };
    ui.AnswerDialog("CSpecZhiWanFaceVecDlg", IDCANCEL);
    OnJgEndHuoQu(picking, tower);
    EXPECT_EQ(ui.LastMessage(), CString("操作取消!"));
    EXPECT_EQ(tower.Jg.GetNodeNum(), 2);

    // The face y = 0 with the bend line along x: L = (1, 0, 0) ^ (0, 1, 0) = (0, 0, 1), and the
    // bend line runs gap 5 beyond A's X-leg gauge point at N along L, so the offset offered is 5
    // and the bend point and M lie at (0, 0, 1005).
    picking.points.push_back(N->handle);
    picking.lines = { A->handle, std::nullopt };
    ui.AnswerDialogAs<CSpecZhiWanFaceVecDlg>("CSpecZhiWanFaceVecDlg", IDOK, [](CSpecZhiWanFaceVecDlg& d) {
        EXPECT_EQ(d.m_faceNorm, f3dPoint(0, 0, 1));
        d.m_faceNorm = f3dPoint(0, 1, 0);
        d.m_lineVec = f3dPoint(1, 0, 0);
    });
    ui.AnswerDialog("CInputDlg", IDOK);
    ui.AnswerDialogAs<CInputDlg>("CInputDlg", IDOK, [](CInputDlg& d) { EXPECT_EQ(d.m_nValue, 5); });
    ui.AnswerDialog("CDesBendLineDlg", IDOK);
    OnJgEndHuoQu(picking, tower);
    EXPECT_EQ(ui.LastMessage(), CString("角钢端头制弯成功"));
    ASSERT_EQ(tower.HuoQuJg.GetNodeNum(), 1);
    ExpectNear(tower.Node.GetTail()->pos, f3dPoint(0, 0, 1005));
    ExpectNear(A->startPos, f3dPoint(0, 0, 1005));

    // A bend line along the face normal gives no direction in the face.
    ui.ClearEvents();
    CJgPart* other = Jg(N, Node(0, -1000, 3000));
    picking.points.push_back(N->handle);
    picking.lines = { other->handle, std::nullopt };
    ui.AnswerDialogAs<CSpecZhiWanFaceVecDlg>("CSpecZhiWanFaceVecDlg", IDOK, [](CSpecZhiWanFaceVecDlg& d) {
        d.m_faceNorm = f3dPoint(0, 1, 0);
        d.m_lineVec = f3dPoint(0, 2, 0);
    });
    OnJgEndHuoQu(picking, tower);
    EXPECT_EQ(ui.LastMessage(), CString("制弯线方向与制弯面法线平行,无法确定制弯线!"));
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 1);
}

} // namespace
