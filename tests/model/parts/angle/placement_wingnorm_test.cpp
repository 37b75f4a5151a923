// Leg normals of angles from a placement style and a view direction, or from a reference angle in the same
// plane.
#include "model/parts/angle/placement.h"
#include "model/parts/angle/placement_dialog.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "legnorm_fixture.h"

namespace {

using legnormtest::TowerTest;

// The end position design that follows moves the ridge ends off the nodes by the gauges, so the
// normals are checked for their direction only.
void ExpectAlong(const f3dPoint& n, const f3dPoint& expected)
{
    EXPECT_GT(n * expected, 0.99) << n.x << ", " << n.y << ", " << n.z;
}

// A vertical main angle M from (0,0,0) to (0,0,3000), father of its nodes, and a new horizontal
// angle J from a node on M at (0,0,1000) to a node at (1000,0,1000) whose father is J itself.
class WingNormTest : public TowerTest {
protected:
    WingNormTest()
    {
        m = VerticalJg();
        m->endNode->pos.Set(0, 0, 3000);
        m->SetEndPos(f3dPoint(0, 0, 3000));
        start = Node(0, 0, 1000, m->handle);
        end = Node(1000, 0, 1000);
        j = Jg(start, end, f3dPoint(0, 0, 1), f3dPoint(0, 1, 0));
    }

    CJgPart* m;
    CNode* start;
    CNode* end;
    CJgPart* j;
};

TEST_F(WingNormTest, StyleOneDesignsTheXLegAgainstTheViewOnTheFatherAngle)
{
    j->placeStyle = 1;
    ASSERT_EQ(CalJgWingNorm(j, f3dPoint(0, -2, 0), 0, 0), 1);
    EXPECT_POINT_NEAR(j->NormXDesign().nearNorm, 0, 1, 0);
    EXPECT_EQ(j->NormXDesign().byOtherWing, 0);
    EXPECT_EQ(j->NormYDesign().byOtherWing, 1);
    EXPECT_EQ(j->NormXDesign().refJgHandle, m->handle);
    // The X leg lies in the plane of J and M (y = 0), its normal against the view.
    ExpectAlong(j->GetWingNormX(), f3dPoint(0, 1, 0));
    // The start lies on M: custom offset 0 on the designed leg; the end is J's own node.
    EXPECT_EQ(j->StartPosPara().offsetXStyle, 4);
    EXPECT_EQ(j->StartPosPara().offsetYStyle, 0);
    EXPECT_EQ(j->EndPosPara().offsetXStyle, 0);
    // M's X normal (0,-1,0) is parallel to J's designed leg: its X-leg gauge line; the end is J's.
    EXPECT_EQ(j->StartPosPara().basePosStyle, 2);
    EXPECT_EQ(j->EndPosPara().basePosStyle, 0);
}

TEST_F(WingNormTest, StylesPickTheDesignedLegAndItsSide)
{
    const struct {
        int style;
        bool xDesigned;
        double nearY; // nearNorm.y for the view (0,-1,0)
        int startOffsetX, startOffsetY;
    } cases[] = {
        { 1, true, 1, 4, 0 }, { 3, true, -1, 4, 0 }, { 2, false, -1, 0, 4 }, { 4, false, 1, 0, 4 },
        { 0, false, 1, 0, 4 }, // unset: as style 4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        j->placeStyle = c.style;
        j->EditStartPosPara().offsetXStyle = j->EditStartPosPara().offsetYStyle = 7;
        j->EditStartPosPara().offsetXDist = j->EditStartPosPara().offsetYDist = 9;
        ASSERT_EQ(CalJgWingNorm(j, f3dPoint(0, -1, 0), 0, 0), 1);
        const CJgNormPara& designed = c.xDesigned ? j->NormXDesign() : j->NormYDesign();
        const CJgNormPara& follows = c.xDesigned ? j->NormYDesign() : j->NormXDesign();
        EXPECT_POINT_NEAR(designed.nearNorm, 0, c.nearY, 0);
        EXPECT_EQ(designed.byOtherWing, 0);
        EXPECT_EQ(follows.byOtherWing, 1);
        EXPECT_EQ(designed.refJgHandle, m->handle);
        EXPECT_EQ(j->StartPosPara().offsetXStyle, c.startOffsetX);
        EXPECT_EQ(j->StartPosPara().offsetYStyle, c.startOffsetY);
        EXPECT_EQ(j->StartPosPara().offsetXDist, 0);
        EXPECT_EQ(j->StartPosPara().offsetYDist, 0);
        const f3dPoint n = c.xDesigned ? j->GetWingNormX() : j->GetWingNormY();
        ExpectAlong(n, f3dPoint(0, c.nearY, 0));
    }
}

TEST_F(WingNormTest, BaseOnRidgeFlagsPutTheEndsOnTheRidgeLine)
{
    j->placeStyle = 1;
    ASSERT_EQ(CalJgWingNorm(j, f3dPoint(0, -1, 0), 1, 1), 1);
    EXPECT_EQ(j->StartPosPara().basePosStyle, 1);
    EXPECT_EQ(j->EndPosPara().basePosStyle, 0); // the end node's father is J itself
}

TEST_F(WingNormTest, WithoutAReferenceTheNearNormalIsTaken)
{
    start->fatherJgHandle = j->handle; // both ends on J itself: no reference angle
    j->placeStyle = 3;
    ASSERT_EQ(CalJgWingNorm(j, f3dPoint(0, 0.6, 0.8), 0, 0), 1);
    EXPECT_EQ(j->NormXDesign().refJgHandle, 0u);
    EXPECT_EQ(j->NormXDesign().specified, 1);
    ExpectAlong(j->GetWingNormX(), f3dPoint(0, 0.6, 0.8));
    EXPECT_EQ(j->StartPosPara().basePosStyle, 0);
    EXPECT_EQ(j->EndPosPara().basePosStyle, 0);
}

TEST_F(WingNormTest, CombinedFatherAnglesGiveTheirBaseStyles)
{
    CNode* a = Node(0, 0, 0);
    CNode* b = Node(0, 0, 3000);
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->startNode = a;
    group->endNode = b;
    group->SetStartPos(a->pos);
    group->SetEndPos(b->pos);
    group->normX.Set(0, -1, 0);
    group->normY.Set(-1, 0, 0);
    start->fatherJgHandle = group->handle;
    const struct {
        int32_t groupStyle;
        int style;
        f3dPoint groupNormX;
        int32_t base;
    } cases[] = {
        { GROUP_JG_T, 1, { 0, -1, 0 }, 2 }, // "T型组合": by the angle of the legs
        { GROUP_JG_T, 2, { 0, -1, 0 }, 2 },
        { GROUP_JG_T, 1, { -1, 0, 0 }, 1 },
        { GROUP_JG_DIAGONAL, 1, { 0, -1, 0 }, 1 }, // other combinations: the ridge line
        { GROUP_JG_CROSS, 1, { 0, -1, 0 }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groupStyle << " style " << c.style);
        group->groupStyle = c.groupStyle;
        group->normX = c.groupNormX;
        j->placeStyle = c.style;
        j->SetNormXDesign(CJgNormPara {});
        j->SetNormYDesign(CJgNormPara {});
        ASSERT_EQ(CalJgWingNorm(j, f3dPoint(0, -1, 0), 0, 0), 1);
        EXPECT_EQ(j->StartPosPara().basePosStyle, c.base);
    }
}

TEST_F(WingNormTest, PlainFatherWithCrossingLegsGivesItsYLegGaugeLine)
{
    m->normX.Set(-1, 0, 0); // M's X leg now faces across J's plane
    m->normY.Set(0, 1, 0);
    j->placeStyle = 1;
    ASSERT_EQ(CalJgWingNorm(j, f3dPoint(0, -1, 0), 0, 0), 1);
    EXPECT_EQ(j->StartPosPara().basePosStyle, 3);
}

TEST_F(WingNormTest, CoincidingEndNodesThrow)
{
    end->pos = start->pos;
    try {
        CalJgWingNorm(j, f3dPoint(0, -1, 0), 0, 0);
        FAIL() << "no exception";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("当前角钢始终端点重合,数据错误!"));
    }
}

TEST_F(WingNormTest, ViewAlongTheMemberThrowsBeforeAnythingChanges)
{
    j->placeStyle = 1;
    j->EditStartPosPara().offsetXStyle = 2;
    for (const f3dPoint& view : { f3dPoint(-3, 0, 0), f3dPoint(1, 0, 1e-10), f3dPoint(0, 0, 0) }) {
        try {
            CalJgWingNorm(j, view, 0, 0);
            ADD_FAILURE() << "no exception";
        } catch (const CString& text) {
            EXPECT_EQ(text, CString("视向指定错误!"));
        }
    }
    EXPECT_POINT_NEAR(j->NormXDesign().nearNorm, 0, 0, 0);
    EXPECT_EQ(j->StartPosPara().offsetXStyle, 2);
    EXPECT_POINT_NEAR(j->normX, 0, 0, 1);
}

TEST_F(WingNormTest, LostFatherAngleOfAnAttachedNodeIsNamed)
{
    start->attachType = NODE_ATTACH_CROSS;
    start->fatherJgHandle = 0x7777;
    try {
        CalJgWingNorm(j, f3dPoint(0, -1, 0), 0, 0);
        FAIL() << "no exception";
    } catch (const CString& text) {
        EXPECT_EQ(text, FormatText("节点0X%X的的父角钢丢失,肢法线方向计算失败!", start->handle));
    }
    start->attachType = 0;
    start->fatherJgHandle = m->handle;
    end->attachType = NODE_ATTACH_OFFSET;
    end->fatherJgHandle = 0x7778;
    try {
        CalJgWingNorm(j, f3dPoint(0, -1, 0), 0, 0);
        FAIL() << "no exception";
    } catch (const CString& text) {
        EXPECT_EQ(text, FormatText("节点0X%X的父角钢丢失,肢法线方向计算失败!", end->handle));
    }
}

TEST_F(WingNormTest, MissingFatherAtTheBasePointStepThrowsThePointerException)
{
    start->fatherJgHandle = 0; // attach type 0: no reference needed, but no base point either
    j->placeStyle = 1;
    EXPECT_THROW(CalJgWingNorm(j, f3dPoint(0, -1, 0), 0, 0), CPtrException);
    EXPECT_THROW(CalJgWingNorm(nullptr, f3dPoint(0, -1, 0), 0, 0), CPtrException);
}

// ---- from a reference angle ------------------------------------------------------------------

TEST_F(WingNormTest, ReferenceAngleStylesTurnTheDesignedLeg)
{
    // J and M span the plane y = 0; the view looks along +y.
    const struct {
        int style;
        bool xDesigned;
        double normalY;
    } cases[] = {
        { 1, true, -1 }, // against the view
        { 3, true, 1 }, // along it
        { 2, false, 1 },
        { 4, false, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        j->placeStyle = c.style;
        j->SetNormXDesign(CJgNormPara {});
        j->SetNormYDesign(CJgNormPara {});
        ASSERT_EQ(CalWingNormByRefJg(j, m, f3dPoint(0, 1, 0), 1, 0), 1);
        EXPECT_EQ(j->placeStyle, c.style);
        EXPECT_EQ(JgPlaceDlg().m_iPlaceMode, c.style - 1);
        const CJgNormPara& designed = c.xDesigned ? j->NormXDesign() : j->NormYDesign();
        const CJgNormPara& follows = c.xDesigned ? j->NormYDesign() : j->NormXDesign();
        EXPECT_EQ(designed.refJgHandle, m->handle);
        EXPECT_EQ(designed.specified, 0);
        EXPECT_EQ(designed.byOtherWing, 0);
        EXPECT_EQ(follows.byOtherWing, 1);
        EXPECT_POINT_NEAR(designed.nearNorm, 0, c.style == 1 || c.style == 4 ? -1 : 1, 0);
        const f3dPoint n = c.xDesigned ? j->GetWingNormX() : j->GetWingNormY();
        EXPECT_POINT_NEAR(n, 0, c.normalY, 0);
    }
}

TEST_F(WingNormTest, OtherLegLeftAloneUnlessAsked)
{
    j->placeStyle = 2;
    j->EditNormXDesign().byOtherWing = 0;
    j->EditNormXDesign().specified = 1;
    const f3dPoint before = j->normX;
    ASSERT_EQ(CalWingNormByRefJg(j, m, f3dPoint(0, 1, 0), 0, 0), 1);
    EXPECT_EQ(j->NormXDesign().specified, 1);
    EXPECT_POINT_NEAR(j->normX, before.x, before.y, before.z);
}

TEST_F(WingNormTest, UnknownModeCountsAsStyleTwo)
{
    j->placeStyle = 0; // mode -1
    ASSERT_EQ(CalWingNormByRefJg(j, m, f3dPoint(0, 1, 0), 1, 0), 1);
    EXPECT_EQ(j->NormYDesign().refJgHandle, m->handle);
    EXPECT_POINT_NEAR(j->GetWingNormY(), 0, 1, 0);
    EXPECT_EQ(j->placeStyle, 0);
}

TEST_F(WingNormTest, AskedStyleComesFromTheDialog)
{
    JgPlaceDlg().m_iPlaceMode = 1;
    ui.AnswerDialogAs<CJgPlaceDlg>("CJgPlaceDlg", IDOK, [](CJgPlaceDlg& d) {
        EXPECT_EQ(d.m_iPlaceMode, 1); // the mode last used
        d.m_iPlaceMode = 3;
    });
    j->placeStyle = 1;
    ASSERT_EQ(CalWingNormByRefJg(j, m, f3dPoint(0, 1, 0), 1, 1), 1);
    EXPECT_EQ(j->placeStyle, 4);
    EXPECT_EQ(j->NormYDesign().refJgHandle, m->handle);
    EXPECT_POINT_NEAR(j->GetWingNormY(), 0, -1, 0);
    ui.Verify();
}

TEST_F(WingNormTest, CancelledDialogChangesNothing)
{
    JgPlaceDlg().m_iPlaceMode = 2;
    ui.AnswerDialogAs<CJgPlaceDlg>("CJgPlaceDlg", IDCANCEL, [](CJgPlaceDlg& d) { d.m_iPlaceMode = 0; });
    j->placeStyle = 4;
    const f3dPoint nx = j->normX, ny = j->normY;
    EXPECT_EQ(CalWingNormByRefJg(j, m, f3dPoint(0, 1, 0), 1, 1), 0);
    EXPECT_EQ(j->placeStyle, 4);
    EXPECT_EQ(JgPlaceDlg().m_iPlaceMode, 2);
    EXPECT_EQ(j->NormXDesign().refJgHandle, 0u);
    EXPECT_EQ(j->NormYDesign().refJgHandle, 0u);
    EXPECT_EQ(j->NormXDesign().byOtherWing, 0);
    EXPECT_POINT_NEAR(j->normX, nx.x, nx.y, nx.z);
    EXPECT_POINT_NEAR(j->normY, ny.x, ny.y, ny.z);
    ui.Verify();
}

TEST_F(WingNormTest, ReferenceOnTheSameLineThrows)
{
    CJgPart* along = Jg(Node(2000, 0, 1000), Node(3000, 0, 1000), f3dPoint(0, 0, 1), f3dPoint(0, 1, 0));
    try {
        CalWingNormByRefJg(j, along, f3dPoint(0, 1, 0), 1, 1); // no dialog: the check comes first
        FAIL() << "no exception";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("当前角钢与基准角钢重合,数据错误!"));
    }
    EXPECT_THROW(CalWingNormByRefJg(j, nullptr, f3dPoint(0, 1, 0), 1, 0), CPtrException);
}

} // namespace
