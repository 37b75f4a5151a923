// Angle-end bolts: a ray angle's end bolted straight onto a main angle.
#include "design_fixture.h"

#include "design/plate/jg_end_ls.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "model/parts/bolt/lspart.h"
#include "platform/ui.h"

using namespace designtest;

namespace {

class JgEndLsTest : public DesignTest {
protected:
    void SetUp() override { t = MakeVerticalWithRays(10, 8); }
    void AnswerLayout(int count, int arrange, int rows = 0)
    {
        // The grip offered is both legs the end bolts pass: the ray's 8 and the main angle's 10.
        ui.AnswerDialogAs<CInputDlg>("CInputDlg", IDOK, [](CInputDlg& d) { EXPECT_EQ(d.m_nValue, 18); });
        ui.AnswerDialogAs<CLayJgEndLsDlg>("CLayJgEndLsDlg", IDOK, [=](CLayJgEndLsDlg& d) {
            EXPECT_EQ(d.m_iEnd, 0); // the ray starts on the main angle
            d.m_nLsCount = count;
            d.m_nEndSpace = 30;
            d.m_nLsSpace = rows ? 80 : 60;
            d.m_iArrange = arrange;
            d.m_iLsRows = rows;
            d.m_nG1 = 20;
            d.m_nG2 = 45;
        });
    }
    VerticalWithRays t {};
};

TEST_F(JgEndLsTest, BoltListByRowsAndArrangement)
{
    const struct {
        int count, arrange, rows;
        std::vector<double> len;
    } rows[] = {
        { 3, 0, 0, { 30, 90, 150 } },
        { 3, 1, 0, { 60, 120, 180 } },
        { 4, 0, 1, { 30, 70, 110, 150 } },
    };
    for (const auto& row : rows) {
        AnswerLayout(row.count, row.arrange, row.rows);
        ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDCANCEL, [&](CJgOddLsDlg& d) {
            ASSERT_EQ(d.m_lsList.size(), row.len.size());
            for (size_t i = 0; i < row.len.size(); ++i)
                EXPECT_EQ(d.m_lsList[i].lenPos, row.len[i]) << i;
            if (row.rows) {
                EXPECT_EQ(d.m_lsList[0].wingPos, 20); // alternating g1 and g2
                EXPECT_EQ(d.m_lsList[1].wingPos, 45);
                EXPECT_EQ(d.m_lsList[2].wingPos, 20);
            }
        });
        EXPECT_EQ(LayJgEndLs(ctx, t.vertical, t.ray1), 0);
    }
}

// The ray lies at 45° with its ridge on the vertical's ridge, its X leg reaching away from the
// vertical's X leg: a bolt on the vertical's leg lies on the far side of the ray's ridge (gauge -35,
// 46 mm across the vertical's leg).
TEST_F(JgEndLsTest, BoltsLaidOnTheRayAfterTheLastOk)
{
    AnswerLayout(1, 0);
    ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDOK, [](CJgOddLsDlg& d) {
        for (LsPosItem& item : d.m_lsList)
            item.wingPos = -35;
    });
    ASSERT_EQ(LayJgEndLs(ctx, t.vertical, t.ray1), 1);
    EXPECT_EQ(ui.LastMessage(), CString("角钢端螺栓设计成功"));
    EXPECT_EQ(tower.Ls.GetNodeNum(), 1);
    EXPECT_EQ(t.ray1->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(t.vertical->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(view.modified, 1);
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {}); // each bolt counted by one part
}

// Where a bolt would stand on the main angle's leg too near its ridge (its hole through the other
// leg) or its rolled edge, the layout is refused naming the distance, before anything changes.
TEST_F(JgEndLsTest, BoltsOffTheMainLegsDistancesAreRefusedBeforeAnyChange)
{
    const struct {
        double wingPos;
        const char* said;
    } rows[] = {
        { 35, "的楞线" }, // on the ray's own gauge: across the vertical's ridge
        { -90, "的肢边" }, // 85 mm across the 100 leg, 15 from its edge
    };
    for (const auto& row : rows) {
        AnswerLayout(1, 0);
        ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDOK, [&](CJgOddLsDlg& d) {
            for (LsPosItem& item : d.m_lsList)
                item.wingPos = row.wingPos;
        });
        const CJgPosPara before = t.ray1->StartPosPara();
        EXPECT_EQ(LayJgEndLs(ctx, t.vertical, t.ray1), 0);
        EXPECT_GE(ui.LastMessage().Find(row.said), 0) << ui.LastMessage().Str();
        EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
        EXPECT_EQ(t.ray1->StartPosPara().offsetXStyle, before.offsetXStyle);
        EXPECT_EQ(t.ray1->startOddment, 0);
    }
}

TEST_F(JgEndLsTest, CancelLeavesTheRayAsItWas)
{
    // The ridge offset typed in the layout is written only after the angle-end dialog's OK.
    const CJgPosPara before = t.ray1->StartPosPara();
    AnswerLayout(2, 0);
    ui.AnswerDialog("CJgOddLsDlg", IDCANCEL);
    EXPECT_EQ(LayJgEndLs(ctx, t.vertical, t.ray1), 0);
    EXPECT_EQ(t.ray1->StartPosPara().offsetXStyle, before.offsetXStyle);
    EXPECT_EQ(t.ray1->StartPosPara().offsetYStyle, before.offsetYStyle);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(JgEndLsTest, PickThatIsNoAngleIsRefused)
{
    EXPECT_EQ(LayJgEndLs(ctx, t.mid, t.ray1), 0);
    EXPECT_EQ(ui.LastMessage(), CString("选择了错误的塔构件!"));
}

TEST_F(JgEndLsTest, DiameterWithoutASpacingRowIsRefusedBeforeAnyChange)
{
    ui.AnswerDialog("CInputDlg", IDOK);
    ui.AnswerDialogAs<CLayJgEndLsDlg>("CLayJgEndLsDlg", IDOK, [](CLayJgEndLsDlg& d) { d.m_sLsDiameter = "18"; });
    EXPECT_EQ(LayJgEndLs(ctx, t.vertical, t.ray1), 0);
    EXPECT_EQ(ui.LastMessage(), CString("螺栓间距表中没有M18的螺栓间距"));
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(t.ray1->StartPosPara().offsetXStyle, 0);
}

} // namespace
