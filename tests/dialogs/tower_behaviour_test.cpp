// The behaviour of the tower, datum and coordinate dialogs on named controls held in memory.
#include "dialogs/datum/datum_dlgs.h"
#include "dialogs/geom/geom_dlgs.h"
#include "dialogs/memory_controls.h"
#include "dialogs/search/search_dlgs.h"
#include "dialogs/tower/table_dlgs.h"
#include "dialogs/tower/tower_dlgs.h"
#include "model/library/library_tables.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Each test builds a record, binds a behaviour object to it and lets OnInitDialog fill the
// in-memory controls before reading them. A user's action takes two steps: the control's value or
// text is set, then OnControl is called with its name and the event, which is what the behaviour
// reacts to. The checks look at the effect on the controls: text, enabled, read-only, shown or
// bitmap. Where the record itself is checked, OnOK has been called first to carry the controls
// back into it.
TEST(NewTowerBehaviour, BodyTypeEnablesTheSlopeEditsAndSwapsThePicture)
{
    CNewTowerDlg record;
    CNewTowerDlgBehaviour b(record);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetText("m_fBodyHeight"), "26000");
    EXPECT_FALSE(c.IsEnabled("m_fSlopeHeight"));
    EXPECT_EQ(c.At("picPreview").bitmap, 170);
    c.SetValue("m_iBodyType", 1);
    b.OnControl(c, "m_iBodyType", ControlEvent::Selected);
    EXPECT_TRUE(c.IsEnabled("m_fSlopeWidth"));
    EXPECT_EQ(c.GetText("m_fSlopeWidth"), "1800");
    EXPECT_EQ(c.At("picPreview").bitmap, 169);
}

TEST(DatumPointBehaviour, TypeChangeKeepsTypedCoordinates)
{
    CDatumPointDlg record;
    CDatumPointDlgBehaviour b(record);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_FALSE(c.At("m_fPosX").readOnly);
    EXPECT_FALSE(c.IsEnabled("m_iOffsetWing"));
    c.SetText("m_fPosX", "12.5");
    // The coordinate is typed before the type changes, so the checks below show that the refresh
    // makes the edit read-only without putting the record's old value back over 12.5.
    c.SetValue("m_iPosType", 4);
    b.OnControl(c, "m_iPosType", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_fPosX"), "12.5");
    EXPECT_TRUE(c.At("m_fPosX").readOnly);
    EXPECT_EQ(c.GetText("m_sHandle1Label"), "基准线1句柄:");
    EXPECT_TRUE(c.IsEnabled("m_iAxis"));
    EXPECT_FALSE(c.IsEnabled("m_iDirection"));
}

TEST(DatumPointBehaviour, OpenedWithALineTypeKeepsTheDirectionsEnabled)
{
    CDatumPointDlg record;
    // The type is in the record before OnInitDialog and no Selected event is sent, so the label
    // and the enabled state must come from the initial fill alone.
    record.m_iPosType = 3;
    CDatumPointDlgBehaviour b(record);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_TRUE(c.IsEnabled("m_iDirection"));
    EXPECT_EQ(c.GetText("m_sHandle2Label"), "基准线2句柄:");
}

TEST(LayerNameBehaviour, SwitchesEnableTheirCombos)
{
    CLayerNameDlg record;
    CLayerNameDlgBehaviour b(record);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetValue("m_iLetter2"), 1); // X
    EXPECT_FALSE(c.IsEnabled("m_iLetter1"));
    c.SetValue("m_bEnable1", 1);
    b.OnControl(c, "m_bEnable1", ControlEvent::Clicked);
    EXPECT_TRUE(c.IsEnabled("m_iLetter1"));
    // Index 8 of the third combo is the letter T; OnOK turns the index into the character kept in
    // m_letters[2].
    c.SetValue("m_iLetter3", 8);
    ASSERT_TRUE(b.OnOK(c));
    EXPECT_EQ(record.m_letters[2], 'T');
}

TEST(RelativeUcsBehaviour, LockedRowAndItsPasteAreDisabled)
{
    CRelativeUcsDlgRecord record;
    record.m_bCanEditX = 0;
    CRelativeUcsDlgBehaviour b(record);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_FALSE(c.IsEnabled("m_axisXY"));
    // The lock on X reaches both the row's edits and its paste button, while the origin's paste
    // button stays usable.
    EXPECT_FALSE(c.IsEnabled("btnPasteX"));
    EXPECT_TRUE(c.IsEnabled("btnPasteOrigin"));
    EXPECT_EQ(c.GetText("m_axisXX"), "1");
}

TEST(SearchBehaviour, EditsFollowEachOtherAndTheCheckIsHidden)
{
    CSearchPartDlgRecord record;
    CSearchPartDlgBehaviour b(record);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_FALSE(c.IsShown("m_bShowProperties"));
    c.SetText("m_sHexText", "1F");
    // 0x1F is 1 * 16 + 15 = 31. The Changed event rewrites the decimal edit, and OnOK stores the
    // same number as the handle.
    b.OnControl(c, "m_sHexText", ControlEvent::Changed);
    EXPECT_EQ(c.GetText("m_sDecText"), "31");
    ASSERT_TRUE(b.OnOK(c));
    EXPECT_EQ(record.GetHandle(), 31u);
}

TEST(StepBoltBehaviour, CustomGaugeIsEditableUntilALineIsChosen)
{
    CScriptedUI ui;
    ResetLibraryTables();
    CStepBoltSpaceDlg record;
    record.m_nWingWide = 63;
    CStepBoltSpaceDlgBehaviour b(record);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_TRUE(c.At("m_nGauge").readOnly);
    c.SetValue("m_iGaugeLine", 4);
    b.OnControl(c, "m_iGaugeLine", ControlEvent::Selected);
    EXPECT_FALSE(c.At("m_nGauge").readOnly);
    c.SetText("m_nGauge", "77");
    // 77 was typed while index 4 left the edit open. Going back to index 0 must lock the edit and
    // also replace the typed value.
    c.SetValue("m_iGaugeLine", 0);
    b.OnControl(c, "m_iGaugeLine", ControlEvent::Selected);
    EXPECT_TRUE(c.At("m_nGauge").readOnly);
    EXPECT_NE(c.GetText("m_nGauge"), "77");
}

} // namespace
