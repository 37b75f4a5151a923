// The one-value dialog's caption and the bend line dialog's defaults and radio groups.
#include "dialogs/memory_controls.h"
#include "dialogs/nodecmd/value_dlgs.h"

#include <gtest/gtest.h>

namespace {

// Covers small dialogs that carry a few values between a record and the controls. OnInitDialog
// shows the record's values and OnOK reads them back. The input dialog builds its caption from the
// value's title and refuses text that is not an integer, after which a corrected value can still
// be accepted.
TEST(InputDlg, CaptionIsInputFollowedByTheValueTitle)
{
    CInputDlg r;
    r.m_sValueTitle = "切割间隙";
    r.m_nValue = 5;
    CInputDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetCaption(), CString("输入切割间隙"));
    EXPECT_EQ(c.GetText("m_sValueTitle"), CString("切割间隙"));
    EXPECT_EQ(c.GetText("m_nValue"), CString("5"));
    c.SetText("m_nValue", "2.5");
    EXPECT_FALSE(b.OnOK(c)); // an integer only
    c.SetText("m_nValue", "12");
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_nValue, 12);
}

TEST(DesBendLineDlg, RadioGroupsCarryOffsetDatumAndBendLeg)
{
    CDesBendLineDlg r;
    CDesBendLineDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetValue("m_iBendDatumLeg"), 2); // "双肢"
    EXPECT_EQ(c.GetValue("m_iOffsetDatum"), 0);
    // Both groups are moved off their opening values, 0 and 2, so the record cannot match by
    // keeping its defaults.
    c.SetValue("m_iOffsetDatum", 1);
    c.SetValue("m_iBendDatumLeg", 0);
    c.SetText("m_fOffset", "35");
    c.SetText("m_fBendRadius", "12.5");
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_iOffsetDatum, 1);
    EXPECT_EQ(r.m_iBendDatumLeg, 0);
    EXPECT_DOUBLE_EQ(r.m_fOffset, 35);
    EXPECT_DOUBLE_EQ(r.m_fBendRadius, 12.5);
}

} // namespace

namespace {

TEST(JgPlaceDlg, TheRadioGroupCarriesThePlacementMode)
{
    CJgPlaceDlg r;
    CJgPlaceDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetValue("m_iPlaceMode"), 1); // "方式2" until another is chosen
    // No Selected event is sent: OnOK reads the radio group directly.
    c.SetValue("m_iPlaceMode", 3);
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_iPlaceMode, 3);
}

} // namespace
