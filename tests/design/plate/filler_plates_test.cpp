// Filler plates in the gap of a combined angle: the interval, the plate pitch, the bolts by
// combination style, rows and arrangement, and the refusals that leave the tower untouched.
#include "design_fixture.h"

#include "design/plate/filler_plates.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "model/base/client_mode.h"
#include "model/base/handle_session.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "platform/ui.h"

#include <functional>

using namespace designtest;

namespace {

// A vertical combined angle G from z 0 to 2000 with a node at z 1000, its gap 12. Its datum
// sub-angle D shares G's ridge with the X leg in the front face (normal -y, leg towards +x, gauge g
// 50, g1 37, g2 74 of width 100); the second sub-angle S2 lies turned half round across the gap,
// ridge at (-12, -12), its X leg facing D's. A filler fills the gap, y from -12 to 0.
class FillerPlatesTest : public DesignTest {
protected:
    void SetUp() override
    {
        FillPlankLayoutDlg() = CFillPlankLayoutDlg();
        n0 = Node(0, 0, 0);
        mid = Node(0, 0, 1000);
        n1 = Node(0, 0, 2000);
        g = tower.GroupJg.Add(true);
        g->startNode = n0;
        g->endNode = n1;
        g->wingWide = 100;
        g->wingThick = 10;
        g->SetStartPos(n0->pos);
        g->SetEndPos(n1->pos);
        g->SetWingNormX(f3dPoint(0, -1, 0), 1);
        g->SetWingNormY(f3dPoint(-1, 0, 0), 1);
        g->RefreshGauges();
        d = Son(1, f3dPoint(0, 0, 0), f3dPoint(0, -1, 0));
        s2 = Son(2, f3dPoint(-12, -12, 0), f3dPoint(0, 1, 0));
    }
    CJgPart* Son(int slot, f3dPoint ridge, f3dPoint normX)
    {
        CJgPart* son = Jg(n0, n1, 100, 10, normX, "SZ1");
        son->SetStartPos(ridge);
        son->SetEndPos(ridge + f3dPoint(0, 0, 2000));
        son->classFlags = JG_CLASS_SON;
        son->groupJgHandle = g->handle;
        g->sonJgHandle[slot - 1] = son->handle;
        return son;
    }
    void AnswerLayout(std::function<void(CFillPlankLayoutDlg&)> edit)
    {
        ui.AnswerDialogAs<CFillPlankLayoutDlg>("CFillPlankLayoutDlg", IDOK, std::move(edit));
    }
    std::vector<CPlankPart*> Plates()
    {
        std::vector<CPlankPart*> out;
        for (CPlankPart& p : tower.Plank)
            out.push_back(&p);
        return out;
    }
    std::vector<CLsPart*> BoltsOf(CPlankPart* p)
    {
        std::vector<CLsPart*> out;
        for (CLsRef& ref : *p->lsRefList)
            out.push_back(ref.GetLsPtr());
        return out;
    }
    static void ExpectAt(const CLsPart* bolt, f3dPoint at)
    {
        EXPECT_NEAR(bolt->GetBasePoint().x, at.x, 1e-6);
        EXPECT_NEAR(bolt->GetBasePoint().y, at.y, 1e-6);
        EXPECT_NEAR(bolt->GetBasePoint().z, at.z, 1e-6);
    }

    CNode* n0 = nullptr;
    CNode* mid = nullptr;
    CNode* n1 = nullptr;
    CGroupJgPart* g = nullptr;
    CJgPart* d = nullptr;
    CJgPart* s2 = nullptr;
};

TEST_F(FillerPlatesTest, PlatesAtEqualPitchWithOneRowOfBoltsOnEachSubAngle)
{
    AnswerLayout([](CFillPlankLayoutDlg& dlg) {
        EXPECT_EQ(dlg.m_bSingleWingGroup, 0);
        dlg.m_nPlankCount = 3;
    });
    ASSERT_EQ(LayFillPlank(ctx, g, nullptr, nullptr), 1);
    const std::vector<CPlankPart*> plates = Plates();
    ASSERT_EQ(plates.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        CPlankPart* p = plates[i];
        const double z = 500.0 * (i + 1);
        EXPECT_NEAR(p->ucs.origin.z, z, 1e-6) << i;
        EXPECT_NEAR(p->ucs.axis_z.y, -1, 1e-9);
        EXPECT_NEAR(p->ucs.axis_x.z, 1, 1e-9);
        EXPECT_NEAR(p->ucs.axis_y.x, -1, 1e-9);
        EXPECT_EQ(p->GetThick(), 12);
        EXPECT_GE(p->vertexList.GetNodeNum(), 4);
        // Two M16 in one row (s 50, e 25): -25 and +25 along the angle, D at g 50 with the
        // base one leg inside, S2 at -g from its ridge with the base one plate (the gap) inside.
        const std::vector<CLsPart*> bolts = BoltsOf(p);
        ASSERT_EQ(bolts.size(), 4u);
        ExpectAt(bolts[0], f3dPoint(50, 10, z - 25));
        ExpectAt(bolts[1], f3dPoint(-62, 0, z - 25));
        ExpectAt(bolts[2], f3dPoint(50, 10, z + 25));
        ExpectAt(bolts[3], f3dPoint(-62, 0, z + 25));
        for (CLsPart* bolt : bolts) {
            EXPECT_EQ(bolt->GetDiameter(), 16);
            EXPECT_EQ(bolt->throughThick, 22);
            EXPECT_NEAR(bolt->GetWorkNorm().y, -1, 1e-9);
        }
        EXPECT_EQ(bolts[0]->PosDesign().normOffset, -10);
        EXPECT_EQ(bolts[1]->PosDesign().normOffset, -12);
    }
    EXPECT_EQ(d->lsRefList->GetNodeNum(), 6);
    EXPECT_EQ(s2->lsRefList->GetNodeNum(), 6);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 12);
    EXPECT_EQ(g->GetAttachPlankCount(), 3);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(view.modified, 1);
}

TEST_F(FillerPlatesTest, TwoRowsAlternateTheGaugesOppositeOnTheOtherSubAngle)
{
    const struct {
        int arrange;
        double datum[4];
        double opposite[4];
    } rows[] = {
        { 0, { 37, 74, 37, 74 }, { 74, 37, 74, 37 } },
        { 1, { 74, 37, 74, 37 }, { 37, 74, 37, 74 } },
    };
    for (const auto& row : rows) {
        tower.Plank.Empty();
        AnswerLayout([&](CFillPlankLayoutDlg& dlg) {
            dlg.m_nPlankCount = 1;
            dlg.m_sLsDiameter = "20";
            dlg.m_iLsRows = 1;
            dlg.m_nLsPerWing = 4;
            dlg.m_iDatumArrange = row.arrange;
        });
        ASSERT_EQ(LayFillPlank(ctx, g, nullptr, nullptr), 1);
        const std::vector<CLsPart*> bolts = BoltsOf(Plates().front());
        ASSERT_EQ(bolts.size(), 8u);
        // Four M20 in two rows (ds 100, e 30): Lg 210, at -75, -25, 25, 75 from z 1000.
        const double along[4] = { -75, -25, 25, 75 };
        for (int j = 0; j < 4; ++j) {
            ExpectAt(bolts[2 * j], f3dPoint(row.datum[j], 10, 1000 + along[j]));
            ExpectAt(bolts[2 * j + 1], f3dPoint(-12 - row.opposite[j], 0, 1000 + along[j]));
        }
    }
}

TEST_F(FillerPlatesTest, AlternatingLegsFromTheFirstPlateLeg)
{
    AnswerLayout([](CFillPlankLayoutDlg& dlg) {
        dlg.m_nPlankCount = 5;
        dlg.m_iFirstWing = 0;
        dlg.m_bAlternate = 1;
        dlg.m_nLsPerWing = 1;
    });
    ASSERT_EQ(LayFillPlank(ctx, g, nullptr, nullptr), 1);
    const std::vector<CPlankPart*> plates = Plates();
    ASSERT_EQ(plates.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const f3dPoint want = i % 2 == 0 ? d->normX : d->normY;
        EXPECT_NEAR(plates[i]->ucs.axis_z * want, 1, 1e-9) << i;
        // On the Y leg the bolt moves along the Y leg by g.
        const f3dPoint w = i % 2 == 0 ? d->GetWingVecX() : d->GetWingVecY();
        ExpectAt(BoltsOf(plates[i]).front(), plates[i]->ucs.origin + w * 50 - want * 10);
    }
}

TEST_F(FillerPlatesTest, IntervalBetweenTwoNodesReachesTheTipAtTheStartNode)
{
    // A start oddment of 15: the interval from the middle node to the start node (or back) runs
    // to the start tip less the offset on that side, 1005 long; one plate in its middle.
    g->startOddment = 15;
    const struct {
        CNode* first;
        CNode* second;
        double startOffset, endOffset;
    } rows[] = {
        { n0, mid, 10, 0 },
        { mid, n0, 0, 10 },
    };
    for (const auto& row : rows) {
        tower.Plank.Empty();
        AnswerLayout([&](CFillPlankLayoutDlg& dlg) {
            dlg.m_nPlankCount = 1;
            dlg.m_fStartOffset = row.startOffset;
            dlg.m_fEndOffset = row.endOffset;
        });
        ASSERT_EQ(LayFillPlank(ctx, row.first, g, row.second), 1);
        ASSERT_EQ(tower.Plank.GetNodeNum(), 1);
        EXPECT_NEAR(Plates().front()->ucs.origin.z, 497.5, 1e-6);
    }
}

TEST_F(FillerPlatesTest, TShapedCombinationBoltsThroughBothSubAngles)
{
    g->groupStyle = GROUP_JG_T;
    AnswerLayout([](CFillPlankLayoutDlg& dlg) {
        EXPECT_EQ(dlg.m_bSingleWingGroup, 1);
        dlg.m_nPlankCount = 1;
    });
    ASSERT_EQ(LayFillPlank(ctx, g, nullptr, nullptr), 1);
    const std::vector<CLsPart*> bolts = BoltsOf(Plates().front());
    ASSERT_EQ(bolts.size(), 2u);
    ExpectAt(bolts[0], f3dPoint(50, 10, 975));
    ExpectAt(bolts[1], f3dPoint(50, 10, 1025));
    EXPECT_EQ(bolts[0]->throughThick, 32);
    EXPECT_EQ(d->lsRefList->GetNodeNum(), 2);
    EXPECT_EQ(s2->lsRefList->GetNodeNum(), 2);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 2);
}

TEST_F(FillerPlatesTest, CrossCombinationBoltsTheThirdSubAngleThroughPlateAndLeg)
{
    g->groupStyle = GROUP_JG_CROSS;
    CJgPart* s3 = Son(3, f3dPoint(-12, -12, 0), f3dPoint(0, 1, 0));
    g->sonJgHandle[1] = 0; // no second sub-angle
    AnswerLayout([](CFillPlankLayoutDlg& dlg) {
        dlg.m_nPlankCount = 1;
        dlg.m_nLsPerWing = 1;
    });
    ASSERT_EQ(LayFillPlank(ctx, g, nullptr, nullptr), 1);
    const std::vector<CLsPart*> bolts = BoltsOf(Plates().front());
    ASSERT_EQ(bolts.size(), 2u);
    // One bolt in one row: Lg 50, at 0 along the angle.
    ExpectAt(bolts[0], f3dPoint(50, 10, 1000));
    ExpectAt(bolts[1], f3dPoint(-62, 10, 1000));
    EXPECT_EQ(bolts[1]->PosDesign().normOffset, -22);
    EXPECT_EQ(s3->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(s2->lsRefList->GetNodeNum(), 0);
}

TEST_F(FillerPlatesTest, RefusalsLeaveTheTowerAsItWas)
{
    CJgPart* plain = Jg(n0, n1, 100, 10, f3dPoint(0, -1, 0));
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::function<void(CFillPlankLayoutDlg&)> edit; // null: the dialog cancelled
        std::function<int()> run;
        const char* message;
    } rows[] = {
        { "cancel", [] {}, nullptr, [&] { return LayFillPlank(ctx, g, nullptr, nullptr); }, "中途退出!填板布置失败!" },
        { "no plates", [] {}, [](CFillPlankLayoutDlg& dlg) { dlg.m_nPlankCount = 0; },
            [&] { return LayFillPlank(ctx, g, nullptr, nullptr); }, "指定填板数为零,不需添加!" },
        { "plain angle", [] {}, [](CFillPlankLayoutDlg&) {},
            [&] { return LayFillPlank(ctx, plain, nullptr, nullptr); }, "选择角钢不是组合角钢不需布置填板!" },
        { "node alone", [] {}, [](CFillPlankLayoutDlg&) {},
            [&] { return LayFillPlank(ctx, n0, g, nullptr); }, "选择构件不足!填板布置失败!" },
        { "two nodes", [] {}, [](CFillPlankLayoutDlg&) {},
            [&] { return LayFillPlank(ctx, n0, mid, n1); }, "选择构件类型不对!填板布置失败!" },
        { "no datum", [&] { g->sonJgHandle[0] = 0; }, [](CFillPlankLayoutDlg&) {},
            [&] { return LayFillPlank(ctx, g, nullptr, nullptr); }, "组合角钢缺少基准角钢!填板布置失败!" },
        { "style", [&] { g->groupStyle = 5; }, [](CFillPlankLayoutDlg&) {},
            [&] { return LayFillPlank(ctx, g, nullptr, nullptr); }, "出现了错误的角钢组合型式!填板布置失败!" },
        { "T without S2", [&] { g->groupStyle = GROUP_JG_T; g->sonJgHandle[1] = 0; }, [](CFillPlankLayoutDlg&) {},
            [&] { return LayFillPlank(ctx, g, nullptr, nullptr); }, "找不到组合角钢的另一非基准子角钢!" },
        // A diameter typed without a row in the spacing table has no spacing to lay bolts by.
        { "M18", [] {}, [](CFillPlankLayoutDlg& dlg) { dlg.m_sLsDiameter = "18"; },
            [&] { return LayFillPlank(ctx, g, nullptr, nullptr); }, "螺栓间距表中没有M18的螺栓间距" },
        // No bolt for the grip: refused before the first plate is made.
        { "grip", [&] { d->wingThick = 300; }, [](CFillPlankLayoutDlg&) {},
            [&] { return LayFillPlank(ctx, g, nullptr, nullptr); }, "找不到合适的螺栓规格M16X312." },
    };
    for (const auto& row : rows) {
        FillPlankLayoutDlg() = CFillPlankLayoutDlg();
        g->groupStyle = GROUP_JG_DIAGONAL;
        g->sonJgHandle[0] = d->handle;
        g->sonJgHandle[1] = s2->handle;
        d->wingThick = 10;
        row.setUp();
        if (row.edit)
            AnswerLayout(row.edit);
        else
            ui.AnswerDialog("CFillPlankLayoutDlg", IDCANCEL);
        EXPECT_EQ(row.run(), 0) << row.what;
        EXPECT_EQ(ui.LastMessage(), CString(row.message)) << row.what;
        EXPECT_EQ(tower.Plank.GetNodeNum(), 0) << row.what;
        EXPECT_EQ(tower.Ls.GetNodeNum(), 0) << row.what;
        EXPECT_EQ(g->GetAttachPlankCount(), 0) << row.what;
    }
    EXPECT_EQ(view.modified, 0);
}

class OneUserSession : public IHandleSession {
public:
    uint32_t GetNewHandle() override { return next++; }
    uint32_t GetCurUserPerm() const override { return 0x2; }
    uint32_t next = 0x1000;
};

TEST_F(FillerPlatesTest, ClientModeNeedsTheCombinedAnglesRight)
{
    OneUserSession session;
    CClientSessionScope scope(&session);
    g->permission = 0x4;
    AnswerLayout([](CFillPlankLayoutDlg&) {});
    EXPECT_EQ(LayFillPlank(ctx, g, nullptr, nullptr), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有此组合角钢的基本修改权限！"));
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
}

TEST_F(FillerPlatesTest, ConfirmedValuesAreOfferedAgain)
{
    AnswerLayout([](CFillPlankLayoutDlg& dlg) {
        dlg.m_nPlankCount = 1;
        dlg.m_sLsDiameter = "20";
    });
    ASSERT_EQ(LayFillPlank(ctx, g, nullptr, nullptr), 1);
    ui.AnswerDialogAs<CFillPlankLayoutDlg>("CFillPlankLayoutDlg", IDCANCEL, [](CFillPlankLayoutDlg& dlg) {
        EXPECT_EQ(dlg.m_nPlankCount, 1);
        EXPECT_EQ(dlg.m_sLsDiameter, CString("20"));
    });
    EXPECT_EQ(LayFillPlank(ctx, g, nullptr, nullptr), 0);
}

} // namespace
