// The member link dialog on named controls: opening rules, bolt size by leg width, counts and bolt
// sizes copied down, part numbers following the main number, and the number limits.
#include "dialogs/angle/jg_zhunju_dlg.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/memory_controls.h"
#include "model/library/library_lookup.h"
#include "model/library/library_tables.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test starts from a new record and new controls and calls Open itself, so it can first set
// record fields that the opening rules read.
class LinkJgDlgTest : public testing::Test {
protected:
    LinkJgDlgTest()
    {
        ResetLibraryTables();
        ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    }
    ~LinkJgDlgTest() override { ui.Verify(); }
    void Open() { beh.OnInitDialog(c); }
    // Picks a leg size as a user would: index and text are set together, then the selection event
    // is sent. A size missing from the list fails the test instead of passing silently.
    void ChooseSize(const char* text)
    {
        const auto items = c.GetItems("m_sJgGuiGe");
        // The index is searched by text, so the tests don't depend on the order of the sizes in
        // the library.
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] == text) {
                c.SetValue("m_sJgGuiGe", static_cast<int>(i));
                c.SetText("m_sJgGuiGe", text);
                beh.OnControl(c, "m_sJgGuiGe", ControlEvent::Selected);
                return;
            }
        }
        ADD_FAILURE() << "no size " << text;
    }
    CScriptedUI ui;
    CLinkJgDlg r;
    CLinkJgDlgBehaviour beh { r };
    CMemoryControls c;
};

TEST_F(LinkJgDlgTest, OpensWithItsDefaultsAndLists)
{
    r.m_fNominalSize = 12;
    Open();
    EXPECT_EQ(c.GetCaption(), CString("连接塔材"));
    // Opening clears a nominal size left in the record: the 12 set above must be 0 now.
    EXPECT_EQ(r.m_fNominalSize, 0);
    EXPECT_EQ(c.GetText("m_sJgGuiGe"), CString("100X10"));
    EXPECT_EQ(c.GetText("m_sStartLsGuiGe"), CString("20"));
    EXPECT_EQ(c.GetText("m_sEndLsGuiGe"), CString("20"));
    EXPECT_EQ(c.GetText("m_nStartLsCount"), CString("2"));
    EXPECT_EQ(c.GetItems("m_iSymmetry").size(), 5u);
    EXPECT_EQ(c.GetItems("m_iMaterial"), (std::vector<CString> { "0.Q235", "1.Q345" }));
    EXPECT_EQ(c.GetItems("m_sStartLsGuiGe"), (std::vector<CString> { "12", "16", "20", "24" }));
    EXPECT_FALSE(c.GetItems("m_sJgGuiGe").empty());
    // The gauge button appears only with special gauges on, which is not the default.
    EXPECT_FALSE(c.IsShown("btnZhunJu"));
    EXPECT_TRUE(c.IsEnabled("m_bMirSide"));
    // No symmetry: only the number itself.
    EXPECT_TRUE(c.IsEnabled("m_sPartNo"));
    EXPECT_FALSE(c.IsEnabled("m_sMirXPartNo"));
    EXPECT_FALSE(c.IsEnabled("m_sMirYPartNo"));
    EXPECT_FALSE(c.IsEnabled("m_sMirZPartNo"));
}

TEST_F(LinkJgDlgTest, AnyFaceViewTurnsTheSideFaceOff)
{
    // The record asks for the side face, but view type 5 does not allow it. Opening must disable
    // the control and clear the flag in the control and in the record, or OK would keep a choice
    // the user cannot see or undo.
    r.m_bMirSide = 1;
    r.m_iViewType = 5;
    Open();
    EXPECT_FALSE(c.IsEnabled("m_bMirSide"));
    EXPECT_EQ(r.m_bMirSide, 0);
    EXPECT_EQ(c.GetValue("m_bMirSide"), 0);
}

TEST_F(LinkJgDlgTest, SymmetryEnablesItsNumbers)
{
    Open();
    // The first two kinds are crossed: symmetry 1 enables the Y number and symmetry 2 the X
    // number. 3 enables Z, and 4 enables all three.
    const struct {
        int symmetry;
        bool x, y, z;
    } rows[] = { { 0, false, false, false }, { 1, false, true, false }, { 2, true, false, false },
        { 3, false, false, true }, { 4, true, true, true } };
    for (const auto& row : rows) {
        c.SetValue("m_iSymmetry", row.symmetry);
        beh.OnControl(c, "m_iSymmetry", ControlEvent::Selected);
        EXPECT_EQ(c.IsEnabled("m_sMirXPartNo"), row.x) << row.symmetry;
        EXPECT_EQ(c.IsEnabled("m_sMirYPartNo"), row.y) << row.symmetry;
        EXPECT_EQ(c.IsEnabled("m_sMirZPartNo"), row.z) << row.symmetry;
        EXPECT_TRUE(c.IsEnabled("m_sPartNo"));
    }
}

TEST_F(LinkJgDlgTest, BoltSizeByLegWidth)
{
    // The lower boundary is exact: 62.9 still gives 16 and 63 already gives 20. The upper one is
    // checked only by the widths 125 and 140 on either side of it.
    EXPECT_STREQ(LinkBoltSizeForWidth(56), "16");
    EXPECT_STREQ(LinkBoltSizeForWidth(62.9), "16");
    EXPECT_STREQ(LinkBoltSizeForWidth(63), "20");
    EXPECT_STREQ(LinkBoltSizeForWidth(125), "20");
    EXPECT_STREQ(LinkBoltSizeForWidth(140), "24");
    Open();
    const struct {
        const char* size;
        const char* bolt;
    } rows[] = { { "63X5", "20" }, { "56X5", "16" }, { "140X10", "24" } };
    // The dialog opens with bolt size 20, so the first row alone could pass without any change.
    // The rows for 56 and 140 prove that the size follows the leg.
    for (const auto& row : rows) {
        ChooseSize(row.size);
        EXPECT_EQ(c.GetText("m_sStartLsGuiGe"), CString(row.bolt)) << row.size;
        EXPECT_EQ(c.GetText("m_sEndLsGuiGe"), CString(row.bolt)) << row.size;
        // The record is updated by the selection itself, without waiting for OK.
        EXPECT_EQ(r.m_sEndLsGuiGe, CString(row.bolt)) << row.size;
    }
}

TEST_F(LinkJgDlgTest, SizeTakesTheLibraryGaugesUnlessSpecialOnesAreOn)
{
    Open();
    ChooseSize("63X5");
    JgZhunJu zj {};
    // The width 63 is the first number of "63X5", and it is the key to the library's gauges. Both
    // legs are sampled, at different indexes, to show that the whole set is copied.
    ASSERT_TRUE(GetJgZhunJu(zj, 63));
    EXPECT_EQ(r.m_gX[0], zj.g);
    EXPECT_EQ(r.m_gY[1], zj.g1);
    c.SetValue("m_bSpecZhunJu", 1);
    beh.OnControl(c, "m_bSpecZhunJu", ControlEvent::Clicked);
    EXPECT_TRUE(c.IsShown("btnZhunJu"));
    // With special gauges on, a new leg size still changes the bolts to 24 but must leave the
    // gauges alone: r.m_gX[0] keeps the value for width 63.
    ChooseSize("140X10");
    EXPECT_EQ(r.m_gX[0], zj.g);
    EXPECT_EQ(c.GetText("m_sStartLsGuiGe"), CString("24"));
}

TEST_F(LinkJgDlgTest, GaugeTableEditsBothSets)
{
    r.m_bSpecZhunJu = 1;
    Open();
    EXPECT_TRUE(c.IsShown("btnZhunJu"));
    // The first answer checks that both legs' gauges were copied in, then changes one value in
    // each, so that a set forgotten on the way back would show.
    ui.AnswerDialogAs<CJgZhunJuDlg>("CJgZhunJuDlg", IDOK, [](CJgZhunJuDlg& d) {
        EXPECT_EQ(d.m_gX[0], 50);
        EXPECT_EQ(d.m_gY[2], 74);
        d.m_gX[0] = 55;
        d.m_gY[3] = 90;
    });
    beh.OnControl(c, "btnZhunJu", ControlEvent::Clicked);
    EXPECT_EQ(r.m_gX[0], 55);
    EXPECT_EQ(r.m_gY[3], 90);
    // The same edit under Cancel must be dropped: the gauge stays 55 and does not become 1.
    ui.AnswerDialogAs<CJgZhunJuDlg>("CJgZhunJuDlg", IDCANCEL, [](CJgZhunJuDlg& d) { d.m_gX[0] = 1; });
    beh.OnControl(c, "btnZhunJu", ControlEvent::Clicked);
    EXPECT_EQ(r.m_gX[0], 55);
}

TEST_F(LinkJgDlgTest, StartCountAndStartSizeAreCopiedToTheEnd)
{
    Open();
    c.SetText("m_nStartLsCount", "5");
    beh.OnControl(c, "m_nStartLsCount", ControlEvent::Changed);
    EXPECT_EQ(c.GetText("m_nEndLsCount"), CString("5"));
    // Copying goes one way only. A count typed at the end must not flow back, so the start keeps 5
    // while the end has 3.
    c.SetText("m_nEndLsCount", "3");
    beh.OnControl(c, "m_nEndLsCount", ControlEvent::Changed);
    EXPECT_EQ(c.GetText("m_nStartLsCount"), CString("5"));
    c.SetValue("m_sStartLsGuiGe", 1);
    c.SetText("m_sStartLsGuiGe", "16");
    beh.OnControl(c, "m_sStartLsGuiGe", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_sEndLsGuiGe"), CString("16"));
    c.SetText("m_sEndLsGuiGe", "24");
    beh.OnControl(c, "m_sEndLsGuiGe", ControlEvent::Changed);
    EXPECT_EQ(c.GetText("m_sStartLsGuiGe"), CString("16"));
    // OK must store the two ends as they now differ, without copying the start values down again.
    ASSERT_TRUE(beh.OnOK(c));
    EXPECT_EQ(r.m_nStartLsCount, 5);
    EXPECT_EQ(r.m_nEndLsCount, 3);
    EXPECT_EQ(r.m_sStartLsGuiGe, CString("16"));
    EXPECT_EQ(r.m_sEndLsGuiGe, CString("24"));
}

TEST_F(LinkJgDlgTest, MirrorNumbersFollowTheDigitsOfTheNumber)
{
    // A mirror number keeps its own letters and takes the digits of the main number: "Z12A" with
    // "Z10B" gives "Z12B". A mirror without letters after its digits, such as "Z1", takes the main
    // number's ending too and gives "Z12A".
    const struct {
        const char* number;
        const char* mirX;
        const char* x;
        const char* z;
    } rows[] = { { "Z12A", "Z10B", "Z12B", "Z12A" }, { "Z12A", "Z1", "Z12A", "Z12A" }, { "甲7", "乙1", "乙7", "甲7" } };
    for (const auto& row : rows) {
        // y and z start empty, so their results come from the call: y repeats the new x, and z
        // becomes the main number itself.
        CString x = row.mirX, y, z;
        FollowPartNumber(row.number, x, y, z);
        EXPECT_EQ(x, CString(row.x)) << row.number << " " << row.mirX;
        EXPECT_EQ(y, CString(row.x));
        EXPECT_EQ(z, CString(row.z));
    }
    Open();
    // The X number is typed first because it supplies the letters. It is copied to Y at once, and
    // the main number then replaces only the digits in both.
    c.SetText("m_sMirXPartNo", "Z10B");
    beh.OnControl(c, "m_sMirXPartNo", ControlEvent::Changed);
    EXPECT_EQ(c.GetText("m_sMirYPartNo"), CString("Z10B"));
    c.SetText("m_sPartNo", "Z12A");
    beh.OnControl(c, "m_sPartNo", ControlEvent::Changed);
    EXPECT_EQ(c.GetText("m_sMirXPartNo"), CString("Z12B"));
    EXPECT_EQ(c.GetText("m_sMirYPartNo"), CString("Z12B"));
    EXPECT_EQ(c.GetText("m_sMirZPartNo"), CString("Z12A"));
}

TEST_F(LinkJgDlgTest, NumbersLongerThanTheirFieldsAreRefused)
{
    Open();
    c.SetText("m_sPartNo", "Z1");
    // The event makes "Z1" the last accepted number, which is what the overlong text below is
    // rolled back to.
    beh.OnControl(c, "m_sPartNo", ControlEvent::Changed);
    // A pasted text beyond 15 characters is put back at once.
    c.At("m_sPartNo").text = CString("1234567890123456");
    beh.OnControl(c, "m_sPartNo", ControlEvent::Changed);
    EXPECT_EQ(ui.LastMessage(), CString("原始构件编号太长!"));
    EXPECT_EQ(c.GetText("m_sPartNo"), CString("Z1"));
    // OK takes eight code page 936 bytes: four Chinese characters.
    c.At("m_sMirZPartNo").text = CString("一二三四五"); // as a paste past the edit's limit would
    // Five Chinese characters take ten bytes in code page 936, two over the limit, although the
    // text is only five characters long.
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("请输入不超过8个字符。"));
    c.SetText("m_sMirZPartNo", "一二三四");
    EXPECT_TRUE(beh.OnOK(c));
    EXPECT_EQ(r.m_sMirZPartNo, CString("一二三四"));
}

// A bolt size is typed as the diameter, with or without the "M" the label shows; OK keeps the
// diameter alone. Anything else is refused with the reason, on the field typed in (read as a
// number, "M16" made bolts of diameter 0).
TEST_F(LinkJgDlgTest, TypedBoltSizesAreDiametersWithOrWithoutTheirM)
{
    // A size need not be in the list: 30 is accepted. Blanks around the letter and the digits are
    // dropped. Text after the digits, zero, a negative value and 1000 are refused.
    const struct {
        const char* typed;
        const char* kept; // nullptr: refused
    } cases[] = {
        { "16", "16" }, { "M16", "16" }, { "m24", "24" }, { " M 12 ", "12" }, { "30", "30" },
        { "M", nullptr }, { "", nullptr }, { "M16X50", nullptr }, { "0", nullptr }, { "-16", nullptr },
        { "十六", nullptr }, { "1000", nullptr },
    };
    // Both ends run through all the cases, so a check made on only one of the fields would fail
    // here.
    for (const char* field : { "m_sStartLsGuiGe", "m_sEndLsGuiGe" }) {
        for (const auto& c0 : cases) {
            SCOPED_TRACE(std::string(field) + " " + c0.typed);
            // The record is replaced by assignment, so the behaviour goes on working on the same
            // object. Opening again then refills the controls, and no bad text from the last case
            // is left in the other field.
            r = CLinkJgDlg();
            Open();
            c.SetText(field, c0.typed);
            // Messages from the case before are removed, since an accepted size is expected to
            // leave the list empty.
            ui.ClearEvents();
            EXPECT_EQ(beh.OnOK(c), c0.kept != nullptr);
            const CString& kept = std::string(field) == "m_sStartLsGuiGe" ? r.m_sStartLsGuiGe : r.m_sEndLsGuiGe;
            if (c0.kept) {
                EXPECT_EQ(kept, CString(c0.kept));
                EXPECT_TRUE(ui.Messages().empty());
            } else {
                EXPECT_EQ(ui.LastMessage(), CString("螺栓规格应为螺栓直径,如16或M16!"));
            }
        }
    }
}

} // namespace
