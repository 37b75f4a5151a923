// "角钢属性" on named controls without widgets: locks acting at once, the enabling of the end
// controls, the combined-angle gap, copy-down of the end bolts, flattening and the value checks.
#include "dialogs/memory_controls.h"
#include "dialogs/props/jg_prop_sheet_dlg.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// The fixture holds one angle, 1000 long along z, with its legs along x and y. Only its end is
// tied to a node, which the enabling test relies on.
class JgPropSheetDlgTest : public testing::Test {
protected:
    JgPropSheetDlgTest()
    {
        ResetLibraryTables();
        previous = CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
        a = tower.Node.Add(true);
        b = tower.Node.Add(true);
        b->pos = f3dPoint(0, 0, 1000);
        jg = tower.Jg.Add(true);
        // No start node is set. The start position is copied from a, but a position alone does not
        // enable the start design button.
        jg->endNode = b;
        jg->startPos = a->pos;
        jg->endPos = b->pos;
        jg->normX = f3dPoint(1, 0, 0);
        jg->normY = f3dPoint(0, 1, 0);
    }
    ~JgPropSheetDlgTest() override
    {
        ui.Verify();
        CTower::SetCurTower(previous);
    }
    // A test changes jg before calling this, since the sheet is filled from the angle here and the
    // controls are set up from the sheet right after.
    void Open()
    {
        sheet.InitJg(jg);
        beh.OnInitDialog(c);
    }
    CTower tower;
    CTower* previous = nullptr;
    CScriptedUI ui;
    CNode* a = nullptr;
    CNode* b = nullptr;
    CJgPart* jg = nullptr;
    CJgPropSheet sheet;
    CJgPropSheetBehaviour beh { sheet };
    CMemoryControls c;
};

TEST_F(JgPropSheetDlgTest, EndControlsFollowNodeAndLock)
{
    jg->endLocked = 1;
    Open();
    EXPECT_EQ(c.GetCaption(), CString("角钢属性"));
    // No start node: start design off; end locked: lock, modify, oddment and design off.
    EXPECT_FALSE(c.IsEnabled("btnStartDesign"));
    EXPECT_TRUE(c.IsEnabled("btnStartModify"));
    EXPECT_FALSE(c.IsEnabled("btnStartUnlock"));
    EXPECT_FALSE(c.IsEnabled("btnEndLock"));
    EXPECT_FALSE(c.IsEnabled("btnEndModify"));
    EXPECT_FALSE(c.IsEnabled("m_fEndOddment"));
    EXPECT_FALSE(c.IsEnabled("btnEndDesign"));
    EXPECT_TRUE(c.IsEnabled("btnEndUnlock"));
    // Locking acts on the angle at once, so Cancel keeps it.
    beh.OnControl(c, "btnStartLock", ControlEvent::Clicked);
    EXPECT_EQ(jg->startLocked, 1);
    EXPECT_FALSE(c.IsEnabled("m_fStartOddment"));
    beh.OnCancel(c);
    EXPECT_EQ(jg->startLocked, 1);
    beh.OnControl(c, "btnEndUnlock", ControlEvent::Clicked);
    EXPECT_EQ(jg->endLocked, 0);
    EXPECT_TRUE(c.IsEnabled("btnEndDesign"));
}

TEST_F(JgPropSheetDlgTest, GapOnlyForCombinedAngles)
{
    Open();
    // The fixture's angle is a plain one, so the gap field, its label and its button must all be
    // hidden.
    EXPECT_FALSE(c.IsShown("m_fGroupJgSpace"));
    EXPECT_FALSE(c.IsShown("lblGroupJgSpace"));
    EXPECT_FALSE(c.IsShown("btnHuoQuJg"));
}

TEST_F(JgPropSheetDlgTest, CopyDownAndFlatteningRules)
{
    Open();
    c.SetText("m_nStartLsCount", "4");
    beh.OnControl(c, "m_nStartLsCount", ControlEvent::Changed);
    EXPECT_EQ(c.GetText("m_nEndLsCount"), CString("4"));
    // Only the list index is set here, yet the end size is compared as text: index 1 must arrive
    // there as "16".
    c.SetValue("m_sStartLsGuiGe", 1);
    beh.OnControl(c, "m_sStartLsGuiGe", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_sEndLsGuiGe"), CString("16"));
    EXPECT_FALSE(c.IsEnabled("m_fFlatLength"));
    // Flattening starts switched off with its length disabled. Choosing a position opens both the
    // length and the leg.
    c.SetValue("m_iFlatPos", 2);
    beh.OnControl(c, "m_iFlatPos", ControlEvent::Selected);
    EXPECT_TRUE(c.IsEnabled("m_fFlatLength"));
    EXPECT_TRUE(c.IsEnabled("m_iFlatWing"));
}

TEST_F(JgPropSheetDlgTest, OkRefusesValuesOutsideThePageLimits)
{
    Open();
    // One above the limit. It is corrected below before the notes are tested, since a value still
    // out of range could cause the next refusal.
    c.SetText("m_fFlatLength", "100001");
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("请输入一个介于0和100000之间的数。"));
    c.SetText("m_fFlatLength", "50");
    // Fifty characters, one more than accepted, are written straight into the control's text.
    c.At("m_sNotes").text = CString(std::string(50, 'n')); // as a paste past the edit's limit would
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("请输入不超过49个字符。"));
}

// The treatment starts beyond two degrees either side of a right angle: 92.0 is still untreated,
// while 92.05 counts as open and 87.95 as closed, each 2.05 away from 90.
TEST(WingAngleTreatment, ByDegrees)
{
    EXPECT_STREQ(WingAngleTreatment(92.0), "无特殊处理");
    EXPECT_STREQ(WingAngleTreatment(92.05), "开角处理");
    EXPECT_STREQ(WingAngleTreatment(87.95), "合角处理");
}

} // namespace
