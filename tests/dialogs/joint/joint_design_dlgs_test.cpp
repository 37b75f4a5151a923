// The joint dialogs on memory controls: the form rule (rows by form, the roll-back of a form that
// does not fit the angle kind), the copying down of sizes, materials and plate sizes, the bolt
// count's range, and the joint properties' immediate edits.
#include "dialogs/joint/joint_design_dlgs.h"
#include "dialogs/memory_controls.h"
#include "dialogs/tools/cfgno_dlg.h"
#include "model/library/library_tables.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/joint/joint.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

class JointDlgsTest : public testing::Test {
protected:
    JointDlgsTest()
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        ResetLibraryTables();
    }
    CScriptedUI ui;
};

TEST_F(JointDlgsTest, RowsFollowTheForm)
{
    const struct {
        int style;
        int fill;
        const char* on; // rows enabled, by letter
    } cases[] = {
        { 0, 1, "B" },
        { 1, 0, "AB" },
        { 1, 1, "ABGH" },
        { 2, 1, "AEFGH" },
        { 3, 0, "BEF" },
    };
    for (const auto& k : cases) {
        CDesJointDlg r;
        r.m_iJointStyle = k.style;
        r.m_bFillPlank = k.fill;
        CDesJointDlgBehaviour b(r);
        CMemoryControls c;
        b.OnInitDialog(c);
        for (char row = 'A'; row <= 'H'; ++row) {
            const std::string name = std::string("m_sPartNo") + row;
            EXPECT_EQ(c.IsEnabled(name.c_str()), std::string(k.on).find(row) != std::string::npos)
                << k.style << " " << row;
        }
        // The filler thicknesses are the designer's.
        EXPECT_FALSE(c.IsEnabled("m_nThickG"));
    }
}

TEST_F(JointDlgsTest, AFormOfAnotherKindIsRolledBack)
{
    CDesJointDlg r;
    r.m_iJgKind = 1;
    r.m_iJointStyle = 5;
    CDesJointDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    c.SetValue("m_iJointStyle", 0);
    b.OnControl(c, "m_iJointStyle", ControlEvent::Selected);
    EXPECT_EQ(ui.LastMessage(), CString("选择了不适当的接头形式，接头形式回滚！"));
    EXPECT_EQ(c.GetValue("m_iJointStyle"), 5);
    EXPECT_EQ(r.m_iJointStyle, 5);
    EXPECT_TRUE(JointStyleFitsKind(9, 2));
    EXPECT_FALSE(JointStyleFitsKind(4, 0));
}

TEST_F(JointDlgsTest, ChoicesAreCopiedDown)
{
    CDesJointDlg r;
    r.m_iJointStyle = 1;
    r.m_bFillPlank = 1;
    CDesJointDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    c.SetText("m_sGuiGeA", "125X10");
    b.OnControl(c, "m_sGuiGeA", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_sGuiGeD"), CString("125X10"));
    c.SetText("m_sGuiGeC", "140X12");
    b.OnControl(c, "m_sGuiGeC", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_sGuiGeB"), CString("125X10"));
    EXPECT_EQ(c.GetText("m_sGuiGeD"), CString("140X12"));
    c.SetText("m_nThickE", "12");
    b.OnControl(c, "m_nThickE", ControlEvent::Changed);
    EXPECT_EQ(c.GetText("m_nThickF"), CString("12"));
    c.SetValue("m_iMaterialG", 1);
    b.OnControl(c, "m_iMaterialG", ControlEvent::Selected);
    EXPECT_EQ(c.GetValue("m_iMaterialH"), 1);
    EXPECT_EQ(c.GetValue("m_iMaterialF"), 0);
}

TEST_F(JointDlgsTest, BoltCountOutsideItsRangeIsRefused)
{
    CDesJointBaseJgDlg r;
    CDesJointBaseJgDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    c.SetText("m_nLsNum", "101");
    EXPECT_FALSE(b.OnOK(c));
    c.SetText("m_nLsNum", "6");
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_nLsNum, 6);
}

TEST_F(JointDlgsTest, PropertiesChangeTheModelAtOnceAndKeepNumbersShort)
{
    CTower tower;
    CTower* previous = CTower::SetCurTower(&tower);
    CJoint* joint = tower.Joint.Add(true);
    CJgPart* wrap = joint->AppendJg('B');
    ASSERT_NE(wrap, nullptr);
    CJointDlg r;
    r.m_pJoint = joint;
    r.OnInitDialog();
    CJointDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetText("m_sKey"), CString("标识符:B"));
    c.SetText("m_sJgPartNo", "W1");
    b.OnControl(c, "m_sJgPartNo", ControlEvent::Changed);
    EXPECT_STREQ(wrap->partNo, "W1");
    c.SetValue("m_iJgMaterial", 1);
    b.OnControl(c, "m_iJgMaterial", ControlEvent::Selected);
    EXPECT_EQ(wrap->material, 'H');
    b.OnCancel(c);
    EXPECT_STREQ(wrap->partNo, "W1");
    // A number longer than the field keeps 15 bytes.
    c.SetText("m_sJgPartNo", "123456789012345678");
    b.OnControl(c, "m_sJgPartNo", ControlEvent::Changed);
    EXPECT_STREQ(wrap->partNo, "123456789012345");
    // "属性" opens the part's own properties through the opener.
    std::vector<uint32_t> shown;
    r.showPartProperty = [&shown](CPart* part) { shown.push_back(part->handle); };
    b.OnControl(c, "btnProp", ControlEvent::Clicked);
    EXPECT_EQ(shown, (std::vector<uint32_t> { wrap->handle }));
    // "配材号" stores the word into the joint at once.
    ui.AnswerDialogAs<CCfgNoDlg>("CCfgNoDlg", IDOK, [](CCfgNoDlg& d) { d.m_dwCfgNo = 0x5; });
    b.OnControl(c, "btnCfgNo", ControlEvent::Clicked);
    EXPECT_EQ(joint->cfgWord, 0x5u);
    EXPECT_EQ(c.GetText("m_sCfgNo"), CString("1,3"));
    // "构件编辑器" closes with OK and names the part for the editor.
    b.OnControl(c, "btnPartEditor", ControlEvent::Clicked);
    EXPECT_EQ(c.Ended(), IDOK);
    EXPECT_EQ(r.m_hEditPart, wrap->handle);
    // An entry whose part is gone meanwhile.
    r.m_arrPart[0].handle = 0x7777;
    b.OnControl(c, "btnProp", ControlEvent::Clicked);
    EXPECT_EQ(ui.LastMessage(), CString("此构件不存在！"));
    CTower::SetCurTower(previous);
}

} // namespace
