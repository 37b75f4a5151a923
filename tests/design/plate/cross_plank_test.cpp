// The cross plate through the node plate command: thickness from the gap between the crossing
// angles, bolt pairs on both crossing angles and the central bolt, ray angles in the plane, and the
// refusals that leave every angle as it was.
#include "design_fixture.h"

#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "model/parts/bolt/lspart.h"
#include "platform/ui.h"

using namespace designtest;

namespace {

class CrossPlankTest : public DesignTest {
protected:
    // The diagonals of the fixture with B turned to face A across a gap: B's ridge lies `gap`
    // behind A's and its X leg faces the other way.
    CrossingDiagonals Make(double gap)
    {
        CrossingDiagonals c = MakeCrossingDiagonals();
        c.b->SetWingNormX(f3dPoint(0, 1, 0), 1);
        c.b->SetStartPos(c.b->GetStartPos() + f3dPoint(0, -gap, 0));
        c.b->SetEndPos(c.b->GetEndPos() + f3dPoint(0, -gap, 0));
        return c;
    }
    void AnswerKind() { ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 3; }); }
    void AnswerBolts(int count)
    {
        ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [count](CJgEndParaDlg& d) { d.m_nLsCount = count; });
    }
};

TEST_F(CrossPlankTest, PlateWithoutRaysHasPairsOnBothAnglesAndOneCentralBolt)
{
    CrossingDiagonals c = Make(8);
    AnswerKind();
    ui.AnswerDialogAs<CDesCrossLjbDlg>("CDesCrossLjbDlg", IDOK, [](CDesCrossLjbDlg& d) {
        EXPECT_EQ(d.m_nThick, 8); // the gap between the ridge lines
        d.m_sPartNo = "J1";
        d.m_iMaterial = 1;
    });
    AnswerBolts(3); // an odd last bolt is not placed
    AnswerBolts(2);
    ASSERT_EQ(DesignNodePlank(ctx, c.cross), 1);
    ASSERT_EQ(tower.Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower.Plank.GetFirst();
    EXPECT_EQ(plate->designType, 2);
    EXPECT_EQ(plate->GetThick(), 8);
    EXPECT_EQ(plate->material, 'H');
    EXPECT_STREQ(plate->partNo, "J1");
    EXPECT_EQ(plate->datumJgHandle, c.a->handle); // equal widths: attach angle 1
    // A pair on A, a pair on B, the central bolt.
    EXPECT_EQ(tower.Ls.GetNodeNum(), 5);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 5);
    EXPECT_EQ(c.a->lsRefList->GetNodeNum(), 3);
    int central = 0;
    for (CLsPart* l = tower.Ls.GetFirst(); l; l = tower.Ls.GetNext())
        central += l->throughThick == 8 + 6 + 6 ? 1 : 0;
    EXPECT_EQ(central, 1);
    EXPECT_EQ(c.b->lsRefList->GetNodeNum(), 3); // its pair and the central bolt
    EXPECT_GE(plate->vertexList.GetNodeNum(), 3);
    EXPECT_EQ(c.cross->linkRec.plankHandle[0], plate->handle);
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {}); // each bolt counted by one part
}

TEST_F(CrossPlankTest, RefusalsLeaveNoPlateAndEveryAngleAsBefore)
{
    const struct {
        const char* name;
        double gap;
        int extraRays;
        const char* want;
    } rows[] = {
        { "ridge lines 1.4 apart", 1.4, 0, "板厚过薄,数据有误,有可能是交叉材的两端尚未设计!" },
        { "five rays in the plane", 8, 5, "选中了过多的角钢,系统暂不支持这种形式的连接设计" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tower.Empty();
        CrossingDiagonals c = Make(row.gap);
        for (int i = 0; i < row.extraRays; ++i)
            Jg(c.cross, Node(-500 + 200 * i, 0, 3000), 63, 6, f3dPoint(0, -1, 0));
        const f3dPoint start = c.a->GetStartPos();
        AnswerKind();
        EXPECT_EQ(DesignNodePlank(ctx, c.cross), 0);
        const std::vector<CString> shown = ui.Messages();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[shown.size() - 2], CString(row.want));
        EXPECT_EQ(shown.back(), CString("设计失败"));
        EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
        EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
        EXPECT_EQ(c.a->GetStartPos().x, start.x);
        EXPECT_EQ(c.cross->linkRec.plankHandle[0], 0u);
    }
}

TEST_F(CrossPlankTest, CancelledBoltDialogPutsTheAnglesBack)
{
    CrossingDiagonals c = Make(8);
    const CJgEndLinkPara before = c.a->MidLink();
    AnswerKind();
    ui.AnswerDialog("CDesCrossLjbDlg", IDOK);
    ui.AnswerDialog("CJgEndParaDlg", IDCANCEL);
    EXPECT_EQ(DesignNodePlank(ctx, c.cross), 0);
    EXPECT_EQ(ui.Messages().front(), CString("设计中途取消"));
    // The bolt count and size the design preset on A are taken back.
    EXPECT_EQ(c.a->MidLink().lsCount, before.lsCount);
    EXPECT_EQ(c.a->MidLink().lsDiameter, before.lsDiameter);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
}

} // namespace
