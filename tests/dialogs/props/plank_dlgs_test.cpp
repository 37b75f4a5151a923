// The small plate dialogs: the bend radius shown for bend lines only, a new vertex placed on its
// edge by X or Y, anchor bolt holes and spacings by diameter, fixed-width numbers, captions, and
// the connection type texts of the plate properties.
#include "dialogs/memory_controls.h"
#include "dialogs/props/link_prop_dlg.h"
#include "dialogs/props/plank_dlgs.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Supplies the scripted UI and one set of controls. Tests that go through several dialogs make
// their own controls for each, so shown, enabled or read-only states do not carry over.
class PlankDlgsTest : public testing::Test {
protected:
    void SetUp() override { ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; }); }
    CScriptedUI ui;
    CScopedUI scope { ui };
    CMemoryControls c;
};

TEST_F(PlankDlgsTest, BendRadiusShowsForBendLinesOnly)
{
    // Type 2 is the bend line and type 0 the plain outline. The edit and its label must appear and
    // vanish together.
    for (int32_t type : { 0, 2 }) {
        CLinePropDlg r;
        r.m_iLineType = type;
        r.m_fLength = 1234.56;
        CLinePropDlgBehaviour b(r);
        CMemoryControls controls;
        b.OnInitDialog(controls);
        EXPECT_EQ(controls.IsShown("m_nHuoQuR"), type == 2);
        EXPECT_EQ(controls.IsShown("lblHuoQuR"), type == 2);
        EXPECT_EQ(controls.GetText("m_sLineType"), CString(type == 2 ? "火曲线" : "普通轮廓线"));
        // The length is rounded to one decimal for show: 1234.56 becomes 1234.6.
        EXPECT_EQ(controls.GetText("m_fLength"), CString("1234.6"));
    }
}

TEST_F(PlankDlgsTest, VertexFollowsTheEdgeByTheGivenCoordinate)
{
    CProfileVertexDlg r;
    r.m_line = f2dLine(f2dPoint(0, 50), f2dPoint(200, 50)); // a horizontal edge at Y = 50
    r.m_fX = 30;
    CProfileVertexDlgBehaviour b(r);
    b.OnInitDialog(c);
    c.SetValue("m_iType", 1); // "指定 X值"
    b.OnControl(c, "m_iType", ControlEvent::Selected);
    // The choice alone works out Y from X. On this level edge Y is 50 for X = 30 and still 50 for
    // X = 40.
    EXPECT_DOUBLE_EQ(r.m_fY, 50);
    // The calculated coordinate is locked and the given one stays open, so the two cannot be typed
    // against each other.
    EXPECT_TRUE(c.At("m_fY").readOnly);
    EXPECT_FALSE(c.At("m_fX").readOnly);
    c.SetText("m_fX", "40");
    b.OnControl(c, "m_fX", ControlEvent::Changed);
    EXPECT_DOUBLE_EQ(r.m_fX, 40);
    // Coordinates are written with six decimals, unlike the line length above.
    EXPECT_EQ(c.GetText("m_fY"), CString("50.000000"));
    // "指定坐标" changes neither value nor which edit is read-only.
    c.SetValue("m_iType", 0);
    b.OnControl(c, "m_iType", ControlEvent::Selected);
    EXPECT_TRUE(c.At("m_fY").readOnly);
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_DOUBLE_EQ(r.m_fX, 40);
    EXPECT_DOUBLE_EQ(r.m_fY, 50);
}

TEST_F(PlankDlgsTest, AnchorBoltDiameterSetsHoleAndSpacing)
{
    // Hole and spacing depend on the diameter, and anchor holes have their own sizes: 20 gives 25
    // here, where an ordinary bolt of 20 gets 21.5. Neighbouring diameters may share a row's
    // values, as 45 and 48 do with 60 and 140.
    const struct {
        int d;
        double hole;
        int32_t spacing;
    } cases[] = { { 12, 13.5, 80 }, { 20, 25, 80 }, { 27, 35, 100 }, { 42, 55, 130 }, { 45, 60, 140 }, { 48, 60, 140 }, { 64, 80, 170 } };
    for (const auto& t : cases) {
        CAddBoltHoleDlg r;
        CAddBoltHoleDlgBehaviour b(r);
        CMemoryControls controls;
        b.OnInitDialog(controls);
        const auto items = controls.GetItems("m_sDiameter");
        // The control's value is an index, so the diameter is searched by its text. The last check
        // in the loop confirms that it was found and chosen.
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == FormatText("%d", t.d))
                controls.SetValue("m_sDiameter", static_cast<int>(i));
        b.OnControl(controls, "m_sDiameter", ControlEvent::Selected);
        EXPECT_DOUBLE_EQ(r.m_fHoleD, t.hole) << t.d;
        EXPECT_EQ(r.m_nSpacing, t.spacing) << t.d;
        // X and Y both follow the new spacing: for 27 the hole is put at 100, 100.
        EXPECT_DOUBLE_EQ(r.m_fX, t.spacing);
        EXPECT_DOUBLE_EQ(r.m_fY, t.spacing);
        EXPECT_EQ(controls.GetText("m_sDiameter"), FormatText("%d", t.d));
    }
}

TEST_F(PlankDlgsTest, AnchorBoltDiameterOfFourCharactersIsRefused)
{
    CAddBoltHoleDlg r;
    r.m_sCaption = "修改底脚螺栓";
    r.m_bSymEditable = 0;
    CAddBoltHoleDlgBehaviour b(r);
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetCaption(), CString("修改底脚螺栓"));
    EXPECT_FALSE(c.IsEnabled("m_nSymIndex"));
    // Four characters are too many for a diameter. The refusal comes with the typing, before OK,
    // and puts the last accepted text back in the edit and in the record.
    c.SetText("m_sDiameter", "2000");
    b.OnControl(c, "m_sDiameter", ControlEvent::Changed);
    EXPECT_EQ(ui.LastMessage(), CString("不合理的螺栓规格!"));
    EXPECT_EQ(c.GetText("m_sDiameter"), CString("20")); // the last accepted text
    EXPECT_EQ(r.m_sDiameter, CString("20"));
}

TEST_F(PlankDlgsTest, NumbersTakeTheirWidthInCodePageBytes)
{
    // The three dialogs have unrelated types, so each row wraps its own in a function with a
    // common signature. The record lives inside that function and is checked there; the controls
    // live outside it, so the kept text can be checked afterwards.
    const struct {
        std::function<bool(CMemoryControls&)> run; // types a long number, then OK
        const char* kept;
    } cases[] = {
        { [](CMemoryControls& m) { CAddPadPlankDlg r; CAddPadPlankDlgBehaviour b(r); b.OnInitDialog(m); m.SetText("m_sPartNo", "垫板编号一二"); return b.OnOK(m) && r.m_sPartNo == "垫板编号一"; }, "垫板编号一" },
        { [](CMemoryControls& m) { CAddFillPlankDlg r; CAddFillPlankDlgBehaviour b(r); b.OnInitDialog(m); m.SetText("m_sPartNo", "F123456789"); return b.OnOK(m) && r.m_sPartNo == "F1234567"; }, "F1234567" },
        { [](CMemoryControls& m) { CAddRibPlankDlg r; CAddRibPlankDlgBehaviour b(r); b.OnInitDialog(m); m.SetText("m_sPartNo", "肋板A12"); return b.OnOK(m) && r.m_sPartNo == "肋板A1"; }, "肋板A1" },
    };
    // The widths differ by dialog. Six Chinese characters are 12 bytes and five are kept, which is
    // 10; the filler plate keeps 8 letters and digits of 10; the rib plate keeps 6 bytes of 7, two
    // Chinese characters and "A1".
    for (const auto& t : cases) {
        CMemoryControls m;
        EXPECT_TRUE(t.run(m)) << t.kept;
        EXPECT_EQ(m.GetText("m_sPartNo"), CString(t.kept));
    }
}

TEST_F(PlankDlgsTest, RibPlateOpensWithItsDefaultsAndCaption)
{
    CAddRibPlankDlg r;
    // The caption is set before opening, which lets one dialog serve for adding and for changing a
    // rib.
    r.m_sCaption = "修改肋板";
    CAddRibPlankDlgBehaviour b(r);
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetCaption(), CString("修改肋板"));
    EXPECT_EQ(c.GetText("m_nThick"), CString("16"));
    EXPECT_EQ(c.GetText("m_nHeight"), CString("100"));
    EXPECT_EQ(c.GetText("m_nA"), CString("20"));
    // Comparing whole vectors checks the order too, which matters because the control's value is
    // an index into this list.
    EXPECT_EQ(c.GetItems("m_iMaterial"), (std::vector<CString> { "Q235", "Q345" }));
}

TEST(PlankLinkTypeText, ByDesignTypeAndFaces)
{
    // Type 0 is worded by its number of faces, one, two or three. Types 9 and -1 lie outside the
    // known ones on either side and must give the error text instead of reading past a table.
    const struct {
        int type, faces;
        const char* text;
    } cases[] = {
        { 0, 1, "普通单面连接板" }, { 0, 2, "普通双面连接板" }, { 0, 3, "普通三面连接板" }, { 1, 1, "带短角钢的交叉板" },
        { 2, 1, "不带短角钢的交叉板" }, { 3, 1, "只有一根短角钢" }, { 4, 1, "双基准角钢的共享板" }, { 5, 2, "折叠板" },
        { 6, 1, "单螺栓连接设计" }, { 7, 1, "交叉线螺栓连接设计" }, { 9, 1, "连接板类型出错" }, { -1, 1, "连接板类型出错" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PlankLinkTypeText(c.type, c.faces), c.text) << c.type;
}

} // namespace
