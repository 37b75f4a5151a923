// Step bolts along a chain of main angles: the picks of the chain, the spacing carried from one
// angle into the next, the alternating legs, existing bolts taken as step bolts, and the exit.
#include "design_fixture.h"

#include "design/plate/step_bolts.h"
#include "dialogs/search/search_dialogs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/bolt/lspart.h"
#include "platform/ui.h"

#include <cmath>

using namespace designtest;

namespace {

CString Hex(uint32_t h)
{
    CString text;
    text.Format("%X", h);
    return text;
}

// A vertical chain of 100 x 10 angles with the X leg in the front face: A from z 0 to 1000 and
// B from z 1000 to 2000 (X leg towards +x, gauge g = 50 of the gauge table).
class StepBoltsTest : public DesignTest {
protected:
    void SetUp() override
    {
        n0 = Node(0, 0, 0);
        n1 = Node(0, 0, 1000);
        n2 = Node(0, 0, 2000);
        a = Jg(n0, n1, 100, 10, front, "LZ1");
        b = Jg(n1, n2, 100, 10, front, "LZ1");
    }
    // The step bolt dialog answered OK with the spacing, leaving the leg as offered.
    void AnswerSpacing(int spacing, std::function<void(CStepBoltSpaceDlg&)> check = {})
    {
        ui.AnswerDialogAs<CStepBoltSpaceDlg>("CStepBoltSpaceDlg", IDOK, [=](CStepBoltSpaceDlg& d) {
            if (check)
                check(d);
            d.m_nSpace = spacing;
        });
    }
    // The bolts of the tower in list order.
    std::vector<CLsPart*> Bolts()
    {
        std::vector<CLsPart*> out;
        for (CLsPart& bolt : tower.Ls)
            out.push_back(&bolt);
        return out;
    }
    // Where a bolt on the front X leg or on the Y leg of a vertical angle sits: z along the
    // chain, the gauge along the leg, the base point one leg thickness inside.
    f3dPoint OnLeg(CJgPart* jg, double z, int leg, double gauge)
    {
        const f3dPoint vec = leg == 0 ? jg->GetWingVecX() : jg->GetWingVecY();
        const f3dPoint norm = leg == 0 ? jg->GetWingNormX() : jg->GetWingNormY();
        return f3dPoint(0, 0, z) + vec * gauge - norm * 10;
    }
    void ExpectAt(const CLsPart* bolt, const f3dPoint& at)
    {
        EXPECT_NEAR(bolt->GetBasePoint().x, at.x, 1e-6);
        EXPECT_NEAR(bolt->GetBasePoint().y, at.y, 1e-6);
        EXPECT_NEAR(bolt->GetBasePoint().z, at.z, 1e-6);
    }

    const f3dPoint front { 0, -1, 0 };
    CNode* n0 = nullptr;
    CNode* n1 = nullptr;
    CNode* n2 = nullptr;
    CJgPart* a = nullptr;
    CJgPart* b = nullptr;
};

TEST_F(StepBoltsTest, SpacingRunsOnIntoTheNextAngleOnAlternateLegs)
{
    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    view.Pick(a->handle).Pick(b->handle).Cancel();
    AnswerSpacing(450, [&](CStepBoltSpaceDlg& d) {
        EXPECT_EQ(d.m_iWing, 0);
        EXPECT_EQ(d.m_sCurJg, Hex(a->handle));
        EXPECT_EQ(d.m_sRemainLen, CString("1000"));
        EXPECT_EQ(d.m_sTotalLen, CString("1000"));
        EXPECT_EQ(d.m_nGauge, 50);
    });
    AnswerSpacing(450, [](CStepBoltSpaceDlg& d) {
        EXPECT_EQ(d.m_iWing, 1); // alternate: the other leg is offered
        EXPECT_EQ(d.m_sRemainLen, CString("550"));
    });
    // The third bolt falls 350 past A's far tip: it goes on B's X leg without a dialog.
    AnswerSpacing(450, [](CStepBoltSpaceDlg& d) { EXPECT_EQ(d.m_iWing, 0); });
    AnswerSpacing(450, [&](CStepBoltSpaceDlg& d) {
        EXPECT_EQ(d.m_iWing, 1);
        EXPECT_EQ(d.m_sCurJg, Hex(b->handle));
        EXPECT_EQ(d.m_sRemainLen, CString("650"));
    });
    AnswerSpacing(450); // 1250 from B's near tip: past the end of the chain

    EXPECT_EQ(LayFootNails(ctx), 4);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    const std::vector<CLsPart*> bolts = Bolts();
    ASSERT_EQ(bolts.size(), 4u);
    ExpectAt(bolts[0], OnLeg(a, 450, 0, 50));
    ExpectAt(bolts[1], OnLeg(a, 900, 1, 50));
    ExpectAt(bolts[2], OnLeg(b, 1350, 0, 50));
    ExpectAt(bolts[3], OnLeg(b, 1800, 1, 50));
    for (CLsPart* bolt : bolts) {
        EXPECT_EQ(bolt->footNail, 1);
        EXPECT_EQ(bolt->GetDiameter(), 20);
        EXPECT_EQ(bolt->GetLength(), 200);
        EXPECT_EQ(bolt->throughThick, 10);
    }
    EXPECT_EQ(a->lsRefList->GetNodeNum(), 2);
    EXPECT_EQ(b->lsRefList->GetNodeNum(), 2);
    // The position design from the near tip of the angle.
    const CLsPosPara& pos = bolts[3]->PosDesign();
    EXPECT_EQ(pos.posStyle, LS_POS_JG_END);
    EXPECT_EQ(pos.datumJg1Handle, b->handle);
    EXPECT_EQ(pos.direction, 0);
    EXPECT_EQ(pos.lenOffset, 800);
    EXPECT_EQ(pos.wingOffset, 50);
    EXPECT_EQ(pos.offsetWing, 1);
    EXPECT_EQ(pos.normOffset, -10);
    EXPECT_EQ(bolts[3]->NormDesign().hDatumPart, static_cast<int32_t>(b->handle));
    EXPECT_EQ(bolts[3]->NormDesign().norm_wing, 1);
    EXPECT_EQ(bolts[3]->NormDesign().direction, 0);
    EXPECT_EQ(ui.EventsOf(UIEvent::prompt).front().text, CString(kLayFootNailPrompt));
    EXPECT_EQ(ui.EventsOf(UIEvent::promptClosed).size(), 1u);
    EXPECT_FALSE(view.locked);
    EXPECT_EQ(view.modified, 1);
    EXPECT_TRUE(view.selected.empty());
}

TEST_F(StepBoltsTest, OverlapOfTheOddmentsAtTheJointCountsInThePosition)
{
    // A reaches 20 past the joint node and B starts 30 before it: the tips overlap by 50.
    a->SetEndOddment(20);
    b->SetStartOddment(30);
    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    view.Pick(a->handle).Pick(b->handle).Cancel();
    AnswerSpacing(450);
    AnswerSpacing(450);
    AnswerSpacing(450); // 1350 on A of 1020: 330 carried
    AnswerSpacing(450, [](CStepBoltSpaceDlg& d) {
        EXPECT_EQ(d.m_sTotalLen, CString("1030"));
        EXPECT_EQ(d.m_sRemainLen, CString("650")); // the carried bolt counts 330 + 50
    });
    AnswerSpacing(450);
    EXPECT_EQ(LayFootNails(ctx), 4);
    const std::vector<CLsPart*> bolts = Bolts();
    ASSERT_EQ(bolts.size(), 4u);
    // The carried bolt stands 330 from B's near tip (z 970); the next 380 + 450 from it.
    ExpectAt(bolts[2], OnLeg(b, 1300, 0, 50));
    ExpectAt(bolts[3], OnLeg(b, 1800, 1, 50));
}

TEST_F(StepBoltsTest, AngleShorterThanTheCarriedDistanceIsSkipped)
{
    // A, then a short angle of 200, then C: the carried 350 passes the short angle.
    CNode* n3 = Node(0, 0, 1200);
    CNode* n4 = Node(0, 0, 2200);
    CJgPart* shortJg = Jg(n1, n3, 100, 10, front, "LZ1");
    CJgPart* c = Jg(n3, n4, 100, 10, front, "LZ1");
    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    view.Pick(a->handle).Pick(shortJg->handle).Pick(c->handle).Cancel();
    AnswerSpacing(450);
    AnswerSpacing(450);
    AnswerSpacing(450);
    ui.AnswerDialog("CStepBoltSpaceDlg", IDCANCEL);
    EXPECT_EQ(LayFootNails(ctx), 3);
    const std::vector<CLsPart*> bolts = Bolts();
    ASSERT_EQ(bolts.size(), 3u);
    ExpectAt(bolts[2], OnLeg(c, 1350, 0, 50));
    EXPECT_EQ(shortJg->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(c->lsRefList->GetNodeNum(), 1);
}

TEST_F(StepBoltsTest, StartOfTheChainByTheOrderAnswer)
{
    // A horizontal angle: both nodes at one height. Bottom-up starts at its end node, top-down at
    // its start node; on a vertical angle bottom-up starts at the lower node.
    CNode* h0 = Node(0, 0, 500);
    CNode* h1 = Node(1000, 0, 500);
    CJgPart* level = Jg(h0, h1, 100, 10, f3dPoint(0, 0, -1), "SHQ");
    const struct {
        CJgPart* jg;
        int answer;
        double along; // first bolt's distance from the ridge start point
        int direction;
    } rows[] = {
        { level, IDYES, 550, 1 },
        { level, IDNO, 450, 0 },
        { a, IDYES, 550, 1 },
        { a, IDNO, 450, 0 },
    };
    for (const auto& row : rows) {
        row.jg->lsRefList->Empty();
        tower.Ls.Empty();
        ui.AnswerMessage(row.answer, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
        view.Pick(row.jg->handle).Cancel();
        AnswerSpacing(450);
        ui.AnswerDialog("CStepBoltSpaceDlg", IDCANCEL);
        ASSERT_EQ(LayFootNails(ctx), 1);
        CLsPart* bolt = tower.Ls.GetFirst();
        ASSERT_NE(bolt, nullptr);
        f3dPoint axis = row.jg->GetEndPos() - row.jg->GetStartPos();
        normalize(axis);
        const f3dPoint expected = row.jg->GetStartPos() + axis * row.along + row.jg->GetWingVecX() * 50
            - row.jg->GetWingNormX() * 10;
        ExpectAt(bolt, expected);
        EXPECT_EQ(bolt->PosDesign().direction, row.direction);
        EXPECT_EQ(bolt->PosDesign().lenOffset, 450);
    }
}

TEST_F(StepBoltsTest, PicksOfTheSameOrOfAnUnlinkedAngleAreRefused)
{
    CNode* far0 = Node(5000, 0, 0);
    CNode* far1 = Node(5000, 0, 1000);
    CJgPart* apart = Jg(far0, far1, 100, 10, front, "LZ2");
    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    // A node is no angle: ignored without a word.
    view.Pick(a->handle).Pick(a->handle).Pick(apart->handle).Pick(n1->handle).Pick(b->handle).Cancel();
    ui.AnswerDialog("CStepBoltSpaceDlg", IDCANCEL);
    EXPECT_EQ(LayFootNails(ctx), 0);
    EXPECT_EQ(ui.Messages(),
        (std::vector<CString> { "脚钉自下向上布置(Y)还是自上向下布置(N)?", "重复选择了同一根角钢,请重新选择!",
            "所选角钢与上一角钢没有连接，请重新选择!" }));
    // Both angles of the chain were shown picked before the layout.
    const std::vector<std::string> want { "Select" + std::to_string(a->handle) + ":1",
        "Select" + std::to_string(b->handle) + ":1", "ClearSelection" };
    std::vector<std::string> selects;
    for (const std::string& call : view.calls) {
        if (call.rfind("Select", 0) == 0 || call == "ClearSelection")
            selects.push_back(call);
    }
    ASSERT_GE(selects.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(selects.begin(), selects.begin() + 3), want);
}

TEST_F(StepBoltsTest, CancelledFirstPickLaysNothingYetMarksTheDocument)
{
    ui.AnswerMessage(IDYES, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    view.Cancel();
    EXPECT_EQ(LayFootNails(ctx), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(view.modified, 1);
    EXPECT_FALSE(view.locked);
    EXPECT_FALSE(ui.EventsOf(UIEvent::promptClosed).empty());
}

TEST_F(StepBoltsTest, AngleKeepsItsGaugesUntilABoltIsLaidOnIt)
{
    // Gauges that differ from the gauge table, not in use: a cancelled dialog leaves them; a
    // step bolt laid on the angle writes the table's row into them.
    for (int i = 0; i < 4; ++i)
        a->gaugeX[i] = a->gaugeY[i] = 11;
    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    view.Pick(a->handle).Cancel();
    ui.AnswerDialog("CStepBoltSpaceDlg", IDCANCEL);
    EXPECT_EQ(LayFootNails(ctx), 0);
    EXPECT_EQ(a->gaugeX[0], 11);
    EXPECT_EQ(a->gaugeY[1], 11);

    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    view.Pick(a->handle).Cancel();
    AnswerSpacing(450);
    ui.AnswerDialog("CStepBoltSpaceDlg", IDCANCEL);
    EXPECT_EQ(LayFootNails(ctx), 1);
    EXPECT_EQ(a->gaugeX[0], 50);
    EXPECT_EQ(a->gaugeX[1], 37);
    EXPECT_EQ(a->gaugeY[2], 74);
    EXPECT_EQ(a->useOwnGauge, 0);
}

TEST_F(StepBoltsTest, UnreadableSizeIsAskedAgainForTheSameBolt)
{
    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    view.Pick(a->handle).Cancel();
    for (const char* typed : { "M20", "6.8M24" })
        ui.AnswerDialogAs<CStepBoltSpaceDlg>("CStepBoltSpaceDlg", IDOK, [typed](CStepBoltSpaceDlg& d) { d.m_sGuiGe = typed; });
    AnswerSpacing(450, [](CStepBoltSpaceDlg& d) {
        EXPECT_EQ(d.m_sRemainLen, CString("1000")); // still the first bolt
        d.m_sGuiGe = "6.8M24X240";
    });
    ui.AnswerDialog("CStepBoltSpaceDlg", IDCANCEL);
    EXPECT_EQ(LayFootNails(ctx), 1);
    CLsPart* bolt = tower.Ls.GetFirst();
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->GetDiameter(), 24);
    EXPECT_EQ(bolt->GetLength(), 240);
    ExpectAt(bolt, OnLeg(a, 450, 0, 50));
    const CString again = "脚钉规格应如\"6.8M20X200\",请重新输入!";
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "脚钉自下向上布置(Y)还是自上向下布置(N)?", again, again }));
}

TEST_F(StepBoltsTest, HeldLockDoesNothing)
{
    view.locked = true;
    EXPECT_EQ(LayFootNails(ctx), 0);
    EXPECT_TRUE(ui.Events().empty());
    EXPECT_EQ(view.modified, 0);
}

TEST_F(StepBoltsTest, ExistingBoltNearbyBecomesTheStepBolt)
{
    // An M20 x 60 bolt on A's X leg 30 from where the first step bolt goes (within the range 60).
    CLsPart* old = tower.Ls.Add(true);
    old->SetDiameter(20);
    old->SetLength(60);
    old->SetWorkNorm(a->GetWingNormX());
    old->SetBasePoint(OnLeg(a, 480, 0, 50));
    a->AppendMidLsRef(old->GetLsRef(1));
    const f3dPoint place = old->GetBasePoint();
    for (int run = 0; run < 2; ++run) {
        ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
        view.Pick(a->handle).Cancel();
        AnswerSpacing(450, [](CStepBoltSpaceDlg& d) { d.m_sGuiGe = "6.8M24X240"; });
        ui.AnswerDialog("CStepBoltSpaceDlg", IDCANCEL);
        EXPECT_EQ(LayFootNails(ctx), 1);
        EXPECT_EQ(tower.Ls.GetNodeNum(), 1) << run;
        EXPECT_EQ(old->footNail, 1);
        // Its own diameter sets the length; the place stays.
        EXPECT_EQ(old->GetLength(), 200);
        ExpectAt(old, place);
        // The length before it became a step bolt stays saved, also after a second run.
        EXPECT_EQ(old->GetOrgLength(), 60) << run;
    }
}

TEST_F(StepBoltsTest, BoltOutsideTheRangeOrOnTheOtherLegStays)
{
    CLsPart* far = tower.Ls.Add(true);
    far->SetWorkNorm(a->GetWingNormX());
    far->SetBasePoint(OnLeg(a, 450 + 61, 0, 50));
    a->AppendMidLsRef(far->GetLsRef(1));
    CLsPart* other = tower.Ls.Add(true);
    other->SetWorkNorm(a->GetWingNormY());
    other->SetBasePoint(OnLeg(a, 450, 1, 50));
    a->AppendMidLsRef(other->GetLsRef(1));
    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    view.Pick(a->handle).Cancel();
    AnswerSpacing(450);
    ui.AnswerDialog("CStepBoltSpaceDlg", IDCANCEL);
    EXPECT_EQ(LayFootNails(ctx), 1);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 3);
    EXPECT_EQ(far->footNail, 0);
    EXPECT_EQ(other->footNail, 0);
}

TEST_F(StepBoltsTest, ReferenceWithoutItsBoltIsReportedAndTheCommandEnds)
{
    a->lsRefList->AppendEmpty();
    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    view.Pick(a->handle).Cancel();
    AnswerSpacing(450);
    EXPECT_EQ(LayFootNails(ctx), 0);
    EXPECT_EQ(ui.LastMessage(), CString("指针遭遇失败"));
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_FALSE(view.locked);
    EXPECT_FALSE(ui.EventsOf(UIEvent::promptClosed).empty());
    EXPECT_EQ(view.modified, 1);
}

TEST_F(StepBoltsTest, LegChosenInTheDialogHoldsWithoutAlternation)
{
    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    view.Pick(a->handle).Cancel();
    ui.AnswerDialogAs<CStepBoltSpaceDlg>("CStepBoltSpaceDlg", IDOK, [](CStepBoltSpaceDlg& d) {
        d.m_iWing = 1;
        d.m_bAlternate = 0;
        d.m_sGuiGe = "4.8M16X180";
        d.m_iGaugeLine = 4;
        d.m_nGauge = 30;
        d.m_nSpace = 300;
    });
    AnswerSpacing(300, [](CStepBoltSpaceDlg& d) { EXPECT_EQ(d.m_iWing, 1); });
    ui.AnswerDialog("CStepBoltSpaceDlg", IDCANCEL);
    EXPECT_EQ(LayFootNails(ctx), 2);
    const std::vector<CLsPart*> bolts = Bolts();
    ASSERT_EQ(bolts.size(), 2u);
    ExpectAt(bolts[0], OnLeg(a, 300, 1, 30));
    ExpectAt(bolts[1], OnLeg(a, 600, 1, 30));
    EXPECT_EQ(bolts[0]->GetDiameter(), 16);
    EXPECT_EQ(bolts[0]->GetLength(), 180);
    EXPECT_EQ(CString(bolts[0]->grade), CString("4.8"));
}

} // namespace
