// "螺栓属性" on named controls without widgets: size list and hole, grip length, statistics and pad
// rules, and what OK stores.
#include "dialogs/memory_controls.h"
#include "dialogs/props/ls_prop_dlg.h"
#include "model/library/library_tables.h"
#include "model/parts/bolt/lspart.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Record, behaviour and controls are members, with r before b because b is built on r. A test
// fills r first and then calls OnInitDialog itself, so that opening sees its values.
class LsPropDlgTest : public testing::Test {
protected:
    LsPropDlgTest()
    {
        ResetLibraryTables();
        ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    }
    // The destructor body runs before the members are destroyed, so the scripted UI and its scope
    // are still there.
    ~LsPropDlgTest() override { ui.Verify(); }
    // Picks a size by its text, since the control's value is an index into the list. If the size
    // is not in the list the choice stays as it was, but the event is still sent.
    void Choose(const char* size)
    {
        auto items = c.GetItems("m_sGuiGe");
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == size)
                c.SetValue("m_sGuiGe", static_cast<int>(i));
        b.OnControl(c, "m_sGuiGe", ControlEvent::Selected);
    }
    CScriptedUI ui;
    CScopedUI scope { ui };
    CLsPropDlg r;
    CLsPropDlgBehaviour b { r };
    CMemoryControls c;
};

TEST_F(LsPropDlgTest, OpensWithTheLibrarySizesAndTheGivenOneChosen)
{
    r.m_sGuiGe = "6.8M20X60";
    // The tiny negative X must be shown as "0", not as "-0" or a long fraction.
    r.m_pos = f3dPoint(-1e-12, 5, 0);
    b.OnInitDialog(c);
    auto items = c.GetItems("m_sGuiGe");
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[static_cast<size_t>(c.GetValue("m_sGuiGe"))], CString("6.8M20X60"));
    EXPECT_EQ(c.GetText("m_posX"), CString("0"));
    EXPECT_EQ(c.GetText("m_fHoleD"), CString("21.5"));
    // A size the library lacks is added and chosen.
    CLsPropDlg other;
    other.m_sGuiGe = "5.6M22X75";
    CLsPropDlgBehaviour ob(other);
    CMemoryControls oc;
    ob.OnInitDialog(oc);
    EXPECT_EQ(oc.GetItems("m_sGuiGe").back(), CString("5.6M22X75"));
    // The added size goes to the end of the list, so the chosen index is the size of the list less
    // one.
    EXPECT_EQ(oc.GetValue("m_sGuiGe"), static_cast<int>(oc.GetItems("m_sGuiGe").size()) - 1);
}

TEST_F(LsPropDlgTest, PickingASizeSetsTheHoleByItsDiameter)
{
    b.OnInitDialog(c);
    Choose("6.8M24X60");
    EXPECT_EQ(c.GetText("m_fHoleD"), CString("25.5"));
    // Up to 24 the hole is 1.5 wider than the bolt, as in 20 to 21.5. From 27 on the clearance is
    // much larger: 27 gives 35, and 48 gives 60.
    const std::pair<int, double> holes[] = { { 12, 13.5 }, { 16, 17.5 }, { 20, 21.5 }, { 24, 25.5 }, { 27, 35 },
        { 30, 40 }, { 36, 45 }, { 42, 55 }, { 48, 60 } };
    for (auto [d, hole] : holes)
        EXPECT_DOUBLE_EQ(LsHoleDiameter(d), hole) << d;
}

TEST_F(LsPropDlgTest, GripAndDoubleNutRewriteTheSizeWithTheLibraryLength)
{
    b.OnInitDialog(c);
    // A grip of 30 on the default bolt leads to a length of 60. The edit's event rewrites the
    // whole size text, not just a length field.
    c.SetText("m_fThroughThick", "30");
    b.OnControl(c, "m_fThroughThick", ControlEvent::Changed);
    EXPECT_EQ(c.GetText("m_sGuiGe"), CString("6.8M20X60"));
    // The second nut needs more length on the same grip. The test asks for a different size
    // without naming it, as the new length comes from the library.
    c.SetValue("m_bDoubleNut", 1);
    b.OnControl(c, "m_bDoubleNut", ControlEvent::Clicked);
    EXPECT_NE(c.GetText("m_sGuiGe"), CString("6.8M20X60"));
}

TEST_F(LsPropDlgTest, NonStatHoleAndPadKindEnableTheirFields)
{
    r.m_iStatType = 1;
    // The pad handle is given while the pad kind does not use it. It must survive behind the
    // disabled edit and be shown as 3A once kind 1 is chosen.
    r.m_gasket.padHandle = 0x3A;
    b.OnInitDialog(c);
    EXPECT_TRUE(c.IsEnabled("m_iStatType"));
    EXPECT_FALSE(c.IsEnabled("m_sPadHandle"));
    c.SetValue("m_bNonStatHole", 1);
    b.OnControl(c, "m_bNonStatHole", ControlEvent::Clicked);
    EXPECT_FALSE(c.IsEnabled("m_iStatType"));
    // The statistics type started at 1, so the 0 shows that the click resets it as well as
    // disabling it.
    EXPECT_EQ(c.GetValue("m_iStatType"), 0);

    c.SetValue("m_iPadType", 1);
    b.OnControl(c, "m_iPadType", ControlEvent::Selected);
    EXPECT_TRUE(c.IsEnabled("m_sPadHandle"));
    EXPECT_FALSE(c.IsEnabled("m_nWasherCount"));
    EXPECT_EQ(c.GetText("m_sPadHandle"), CString("3A"));
    c.SetValue("m_bPadMaster", 1);
    ASSERT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_gasket.gasketType, 1);
    EXPECT_EQ(r.m_gasket.padHandle, 0x3Au);
    EXPECT_EQ(r.m_gasket.padMaster, 1);
}

TEST_F(LsPropDlgTest, OkStoresTheDesignRecordsAndRayNumbersIntoTheBolt)
{
    CLsPart bolt;
    // Each bit stands for one ray number, counted from 1: 0x5 has bits 0 and 2 set and is shown as
    // "1,3".
    bolt.rayNoWord = 0x5;
    bolt.EditNormDesign().hDatumPart = 0x40;
    r.m_pLs = &bolt;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetText("m_sRayNo"), CString("1,3"));
    // Changes the record while the dialog is open, leaving the text of the ray numbers alone. The
    // 0x2 that arrives in the bolt therefore comes from the record, not from the edit.
    r.m_dwRayNo = 0x2;
    r.m_normDesign.hDatumPart = 0x41;
    c.SetText("m_nWasherCount", "3");
    ASSERT_TRUE(b.OnOK(c));
    EXPECT_EQ(bolt.rayNoWord, 0x2u);
    EXPECT_EQ(bolt.NormDesign().hDatumPart, 0x41);
    EXPECT_EQ(r.m_gasket.count, 3);
}

} // namespace
