// The angle tool dialogs: bend plane mode enabling, the centre-line intersection of two angles and
// its result texts, and the key point of an angle at a node.
#include "dialogs/memory_controls.h"
#include "dialogs/tools/angle_tool_dlgs.h"
#include "dialogs/tools/key_point_dlg.h"
#include "model/library/library_tables.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Mode 0 works from the angle; modes 1 and 2 work from a normal. The angle edit and the three
// normal edits are therefore never enabled together.
TEST(HuoQuFaceModeDlg, ModeEnablesTheAngleOrTheNormal)
{
    for (int32_t mode : { 0, 1, 2 }) {
        CHuoQuFaceModeDlg r;
        CHuoQuFaceModeDlgBehaviour b(r);
        CMemoryControls c;
        b.OnInitDialog(c);
        c.SetValue("m_iMode", mode);
        b.OnControl(c, "m_iMode", ControlEvent::Selected);
        EXPECT_EQ(c.IsEnabled("m_fHuoQuAngle"), mode == 0) << mode;
        for (const char* axis : { "m_normX", "m_normY", "m_normZ" })
            EXPECT_EQ(c.IsEnabled(axis), mode != 0) << mode << axis;
        EXPECT_EQ(r.m_iMode, mode);
    }
}

TEST(JgAxisIntersDlg, ResultTextsByCode)
{
    // The positive codes are points on the segments and -2 is a point beyond them. Code 7 belongs
    // to no case and checks the text for unexpected results.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        { 1, "计算结果：两直线段的内点" }, { 2, "计算结果：直线段端点" }, { -2, "计算结果：直线段外点" },
        { 0, "计算结果：直线平行、重合或异面" }, { -1, "计算结果：端点重合，定义有误" }, { 7, "计算结果：计算结果异常" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(JgAxisIntersResultText(c.code), c.text);
}

// Sets up a current tower that owns the nodes and angles, and puts the previous one back at the
// end. The helpers return pointers into that tower, so the tests do not delete them.
class AngleToolDlgsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetLibraryTables();
        previous = CTower::SetCurTower(&tower);
    }
    void TearDown() override { CTower::SetCurTower(previous); }
    CNode* AddNode(double x, double y, double z)
    {
        CNode* n = tower.Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        return n;
    }
    // An angle 100 x 10 in the x-z plane with its X leg towards +y... legs given by their normals.
    CJgPart* AddJg(CNode* a, CNode* b, f3dPoint normX, f3dPoint normY)
    {
        // The angle gets its end nodes and a copy of their positions. The nodes therefore need
        // their places before this call; moving one later would not move the angle. The callers
        // pass leg normals perpendicular to the line from a to b.
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = a;
        jg->endNode = b;
        jg->startPos = a->pos;
        jg->endPos = b->pos;
        jg->SetWidth(100);
        jg->SetThick(10);
        jg->SetWingNormX(normX);
        jg->SetWingNormY(normY);
        return jg;
    }
    CTower tower;
    CTower* previous = nullptr;
    CScriptedUI ui;
    CScopedUI scope { ui };
};

TEST_F(AngleToolDlgsTest, CrossingCentreLinesMeetInsideBothSegments)
{
    // Two diagonals crossing in the plane y = 0, both with a leg lying in that plane.
    CJgPart* a = AddJg(AddNode(0, 0, 0), AddNode(2000, 0, 2000), f3dPoint(0, -1, 0), f3dPoint(1, 0, -1).normalized());
    CJgPart* b = AddJg(AddNode(2000, 0, 0), AddNode(0, 0, 2000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, -1).normalized());
    CJgAxisIntersDlg r;
    r.m_pDatumJg = a;
    r.m_pOtherJg = b;
    CJgAxisIntersDlgBehaviour behaviour(r);
    CMemoryControls c;
    behaviour.OnInitDialog(c);
    // The size in the label is built from the width of 100 and thickness of 10 given by AddJg.
    EXPECT_EQ(c.GetText("m_sDatumJg"), FormatText("基准角钢0X%X(L100X10)", a->handle));
    // The result is there on opening, before the calculate button has been pressed.
    EXPECT_EQ(c.GetText("m_sResult"), CString("计算结果：两直线段的内点"));
    // The library gauge of the chosen line; read-only until "自定义".
    EXPECT_GT(r.m_line[0].fDist, 0);
    EXPECT_TRUE(c.GetValue("m_iDistStyleDatum") == 0);
    // Style 4 is "自定义", which lets the distance be typed. A distance of 0 puts the working line on
    // the ridge.
    c.SetValue("m_iDistStyleDatum", 4);
    behaviour.OnControl(c, "m_iDistStyleDatum", ControlEvent::Selected);
    c.SetText("m_fDistDatum", "0");
    c.SetText("m_fDistOther", "0");
    c.SetValue("m_iDistStyleOther", 4);
    behaviour.OnControl(c, "m_iDistStyleOther", ControlEvent::Selected);
    // The distance is typed again after the style was chosen, so that the calculation gets 0
    // whatever the style's event put in the edit.
    c.SetText("m_fDistOther", "0");
    behaviour.OnControl(c, "btnCalc", ControlEvent::Clicked);
    // The ridges themselves cross at the middle.
    EXPECT_NEAR(r.m_inters.x, 1000, 1e-6);
    // One ridge runs from (0, 0, 0) to (2000, 0, 2000), the other from (2000, 0, 0) to (0, 0,
    // 2000), so they meet at x = z = 1000.
    EXPECT_NEAR(r.m_inters.z, 1000, 1e-6);
    EXPECT_EQ(c.GetText("m_intersX"), CString("1000.00"));
}

TEST_F(AngleToolDlgsTest, FlatPushedLegPointOfASlopingAngleLiesAtTheNodesHeight)
{
    CNode* n0 = AddNode(0, 0, 0);
    CNode* n1 = AddNode(1000, 0, 3000);
    CJgPart* jg = AddJg(n0, n1, f3dPoint(0, -1, 0), f3dPoint(3, 0, -1).normalized());
    // Half way along the angle: x 500 and z 1500 are the means of the two ends.
    CNode* mid = AddNode(500, 0, 1500);
    CKeyPointDlg r;
    r.m_pJg = jg;
    r.m_pNode = mid;
    CKeyPointDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetItems("m_iKeyPointType"), (std::vector<CString> { "楞点", "X肢心线点", "Y肢心线点" }));
    // The point is now taken on the X leg's centre line, away from the ridge, so its height need
    // not be that of the node until the offset kind below is chosen.
    c.SetValue("m_iKeyPointType", KEY_POINT_WING_X);
    b.OnControl(c, "m_iKeyPointType", ControlEvent::Selected);
    c.SetValue("m_iOffsetType", KEY_OFFSET_FLAT_PUSH);
    b.OnControl(c, "m_iOffsetType", ControlEvent::Selected);
    // The flat push keeps the point level with the node, so Z is 1500 although the angle slopes by
    // 3 up for 1 along.
    EXPECT_NEAR(r.m_fPosZ, 1500, 1e-6);
    EXPECT_EQ(c.GetText("m_fPosZ"), CString("1500.00"));
    // Without a node no value is shown.
    CKeyPointDlg empty;
    CKeyPointDlgBehaviour e(empty);
    CMemoryControls ec;
    e.OnInitDialog(ec);
    // With neither angle nor node in the record, opening must still work and show zeros.
    EXPECT_EQ(ec.GetText("m_fPosX"), CString("0.00"));
}

} // namespace
