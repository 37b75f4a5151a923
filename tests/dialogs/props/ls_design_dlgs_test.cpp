// The bolt design dialogs: the datum label by positioning mode, handles that must name a node or a
// bolt, the normal design's enabling, the check conditions' tolerance range, and what "螺栓属性"
// does with the answers of the two design dialogs and with a typed base point Y.
#include "dialogs/memory_controls.h"
#include "dialogs/props/ls_design_dlgs.h"
#include "dialogs/props/ls_prop_dlg.h"
#include "model/library/library_tables.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Gives the bolt dialogs a tower of their own as the current one, so a typed handle is looked up
// among the objects the test added. The tower that was current before is put back afterwards.
class LsDesignDlgsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetLibraryTables();
        previous = CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    }
    void TearDown() override
    {
        // Runs at the end of each test, while the scripted UI is still installed.
        ui.Verify();
        CTower::SetCurTower(previous);
    }
    CTower tower;
    CTower* previous = nullptr;
    CScriptedUI ui;
    // Declared after ui and so destroyed before it; the scope never outlives the object it refers
    // to.
    CScopedUI scope { ui };
};

TEST_F(LsDesignDlgsTest, DatumLabelFollowsTheMode)
{
    CDesLsPosDlg r;
    CDesLsPosDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    // Seven entries match the modes 0 to 6 that the loop below goes through.
    EXPECT_EQ(c.GetItems("m_iPosType").size(), 7u);
    EXPECT_EQ(c.GetText("m_sNodeOrLsLabel"), CString("基准节点"));
    for (int mode = 0; mode <= 6; ++mode) {
        c.SetValue("m_iPosType", mode);
        b.OnControl(c, "m_iPosType", ControlEvent::Selected);
        // Modes 0 to 3 are measured from a node and 4 to 6 from a bolt. The label must change
        // between 3 and 4.
        EXPECT_EQ(c.GetText("m_sNodeOrLsLabel"), CString(mode >= 4 ? "基准螺栓" : "基准节点")) << mode;
    }
}

TEST_F(LsDesignDlgsTest, ADatumHandleAboveTwentyMustNameANodeOrABolt)
{
    CNode* node = tower.Node.Add(true);
    CLsPart* bolt = tower.Ls.Add(true);
    // Handles are typed in hexadecimal, with or without "0X". The same node handle passes in mode
    // 3 and is refused in mode 6, and the bolt handle the other way round in modes 5 and 3. 7FFF
    // names nothing in this tower and is refused, while 20 passes because it is not looked up. The
    // wrong-kind rows need real handles above that limit, which Add must supply.
    const struct {
        int32_t mode;
        CString text;
        const char* message; // null: accepted
    } cases[] = {
        { 3, "0", nullptr },
        { 3, "20", nullptr }, // no object: not looked up
        { 3, FormatText("%X", node->handle), nullptr },
        { 3, FormatText("%X", bolt->handle), "你可能在基准节点处输入了一个非空且非节点的句柄值!" },
        { 0, "7FFF", "你可能在基准节点处输入了一个非空且非节点的句柄值!" },
        { 5, FormatText("0X%X", bolt->handle), nullptr },
        { 6, FormatText("%X", node->handle), "你可能在基准螺栓处输入了一个非空且非螺栓的句柄值!" },
    };
    for (const auto& t : cases) {
        CDesLsPosDlg r;
        r.m_iPosType = t.mode;
        CDesLsPosDlgBehaviour b(r);
        CMemoryControls c;
        b.OnInitDialog(c);
        c.SetText("m_sDatumNodeOrLs", t.text);
        // Drops earlier messages, so that an accepted row really finds an empty last message and a
        // refused one finds its own.
        ui.ClearEvents();
        EXPECT_EQ(b.OnOK(c), t.message == nullptr) << t.mode << " " << t.text.Str();
        EXPECT_EQ(ui.LastMessage(), CString(t.message ? t.message : "")) << t.text.Str();
    }
}

TEST_F(LsDesignDlgsTest, GivenNormalTurnsTheDesignOff)
{
    CDesBoltNormDlg r;
    CDesBoltNormDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_TRUE(c.IsEnabled("m_sDatumJg"));
    c.SetValue("m_bSpecNorm", 1);
    b.OnControl(c, "m_bSpecNorm", ControlEvent::Clicked);
    // With the normal given by hand, the datum angle, its leg and the direction no longer have a
    // part in it.
    for (const char* name : { "m_sDatumJg", "m_iDatumLeg", "m_iDirection" })
        EXPECT_FALSE(c.IsEnabled(name)) << name;
    // The click itself updates the record; OK has not been pressed.
    EXPECT_EQ(r.m_bSpecNorm, 1);
}

TEST_F(LsDesignDlgsTest, ToleranceLiesBetweenZeroAndHundred)
{
    // The conditions are a shared record kept for the whole run, not a local one. The default of
    // 0.5 is seen here as long as nothing has stored another tolerance before.
    CLsValidCondDlg& r = CLsValidCondDlg::Instance();
    EXPECT_DOUBLE_EQ(r.m_fTolerance, 0.5);
    CLsValidCondDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetValue("m_bRollingDist"), 1);
    // 101 is just above the upper limit, so OK must refuse it and name the range 0 to 100.
    c.SetText("m_fTolerance", "101");
    EXPECT_FALSE(b.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), NumberRangeText(0, 100));
}

TEST_F(LsDesignDlgsTest, NormalDesignOfABoltLeavesAGivenNormalReadOnly)
{
    CLsPart* bolt = tower.Ls.Add(true);
    CLsPropDlg r;
    r.m_pLs = bolt;
    r.m_norm = f3dPoint(0, 0, 1);
    CLsPropDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_FALSE(c.At("m_normX").readOnly);
    // The answer has to be queued before the button is pressed, because the design dialog opens
    // and closes inside OnControl. The function fills the record as a user would before pressing
    // OK.
    ui.AnswerDialogAs<CDesBoltNormDlg>("CDesBoltNormDlg", IDOK, [](CDesBoltNormDlg& d) { d.m_bSpecNorm = 1; });
    b.OnControl(c, "btnDesignNorm", ControlEvent::Clicked);
    EXPECT_TRUE(c.At("m_normX").readOnly);
    // The choice of a given normal is carried from the design dialog into the design record, and
    // the normal itself stays at (0, 0, 1).
    EXPECT_EQ(r.m_normDesign.bManual, 1);
    EXPECT_EQ(c.GetText("m_normZ"), CString("1"));
}

TEST_F(LsDesignDlgsTest, PositionDesignStoresTheRecordAndShowsTheDesignedPoint)
{
    CNode* node = tower.Node.Add(true);
    // The angle stands upright at x 100, y 200 from z 0 to 1000, and the node lies on that line at
    // z 300. The designed point is therefore easy to foresee: (100, 200, 300).
    node->pos = f3dPoint(100, 200, 300);
    CJgPart* jg = tower.Jg.Add(true);
    jg->startPos = f3dPoint(100, 200, 0);
    jg->endPos = f3dPoint(100, 200, 1000);
    jg->SetWingNormX(f3dPoint(0, -1, 0));
    jg->SetWingNormY(f3dPoint(-1, 0, 0));
    CLsPropDlg r;
    r.m_norm = f3dPoint(0, 0, 1);
    CLsPropDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    ui.AnswerDialogAs<CDesLsPosDlg>("CDesLsPosDlg", IDOK, [&](CDesLsPosDlg& d) {
        // A record with no datum yet is offered as 0X0, not as an empty text.
        EXPECT_EQ(d.m_sDatumNodeOrLs, CString("0X0"));
        d.m_iPosType = 3;
        d.m_sDatumNodeOrLs = FormatText("%X", node->handle);
        d.m_sDatumJg1 = FormatText("0X%X", jg->handle);
        d.m_iLenDirect = 1;
    });
    b.OnControl(c, "btnDesignPos", ControlEvent::Clicked);
    EXPECT_EQ(r.m_posDesign.posStyle, 3);
    // The handle went out as hexadecimal text and must come back as the same number.
    EXPECT_EQ(r.m_posDesign.datumNodeHandle, node->handle);
    EXPECT_EQ(r.m_posDesign.direction, 1);
    EXPECT_EQ(c.GetText("m_posX"), CString("100"));
    EXPECT_EQ(c.GetText("m_posZ"), CString("300"));
}

TEST_F(LsDesignDlgsTest, TypedYOnAPlainAngleChoosesTheLegNormal)
{
    CJgPart* jg = tower.Jg.Add(true);
    jg->classFlags |= JG_CLASS_PLAIN;
    jg->startPos = f3dPoint(0, 0, 0);
    jg->endPos = f3dPoint(0, 0, 1000);
    // The two legs have different normals, and the bolt starts with that of the X leg. A change to
    // the Y leg's (-1, 0, 0) is then plain to see.
    jg->SetWingNormX(f3dPoint(0, -1, 0));
    jg->SetWingNormY(f3dPoint(-1, 0, 0));
    CLsPropDlg r;
    r.m_pWorkPart = jg;
    r.m_norm = f3dPoint(0, -1, 0);
    CLsPropDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    // A Changed event also comes while a number is half typed. A lone minus sign is no number yet
    // and must not switch the normal.
    c.SetText("m_posY", "-");
    b.OnControl(c, "m_posY", ControlEvent::Changed);
    EXPECT_EQ(c.GetText("m_normY"), CString("-1")); // a lone "-" changes nothing
    c.SetText("m_posY", "45");
    b.OnControl(c, "m_posY", ControlEvent::Changed);
    // Leg 1 is the Y leg here: its normal (-1, 0, 0) replaces the (0, -1, 0) the dialog opened
    // with.
    EXPECT_EQ(r.m_normDesign.norm_wing, 1);
    EXPECT_EQ(c.GetText("m_normX"), CString("-1"));
    EXPECT_EQ(c.GetText("m_normY"), CString("0"));
}

} // namespace
