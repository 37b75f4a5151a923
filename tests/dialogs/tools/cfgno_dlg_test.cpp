// The number mask dialog: members and the rest, moves by button or double-click, the ray mode.
#include "dialogs/memory_controls.h"
#include "dialogs/tools/cfgno_dlg.h"

#include <gtest/gtest.h>

namespace {

// Runs the number dialog's behaviour class on in-memory controls and checks that moves between the
// two lists reach the 32-bit mask in the record. The record's fields are set first, then
// OnInitDialog fills the controls, and only then are control events sent. Rows are looked up by
// their text, because a move changes the positions of the rows around it.
int IndexOf(const CMemoryControls& c, const char* list, const char* text)
{
    auto items = c.GetItems(list);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return static_cast<int>(i);
    return -1;
}

TEST(CfgNoDlg, ListsTheMembersAndMovesThemOut)
{
    CCfgNoDlg r;
    // Bits 0 and 31 stand for the numbers 1 and 32, so the lists split into 2 and 30 rows.
    // One-digit numbers are padded to two characters in the lists.
    r.m_dwCfgNo = 0x80000001u;
    CCfgNoDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetCaption(), CString("配材号设定"));
    EXPECT_EQ(c.GetText("lblMember"), CString("从属接腿:"));
    EXPECT_EQ(c.GetItems("listMember"), (std::vector<CString> { " 1", "32" }));
    EXPECT_EQ(c.GetItems("listRemain").size(), 30u);
    c.SetValue("listMember", IndexOf(c, "listMember", "32"));
    b.OnControl(c, "btnToRemain", ControlEvent::Clicked);
    EXPECT_EQ(r.m_dwCfgNo, 1u);
    c.SetValue("listRemain", IndexOf(c, "listRemain", " 5"));
    b.OnControl(c, "listRemain", ControlEvent::Clicked); // double-click
    // Number 5 is bit 4, so 0x1 | 0x10 gives 0x11.
    EXPECT_EQ(r.m_dwCfgNo, 0x11u);
    // Nothing chosen: nothing moves.
    c.SetValue("listRemain", -1);
    b.OnControl(c, "btnToMember", ControlEvent::Clicked);
    EXPECT_EQ(r.m_dwCfgNo, 0x11u);
}

TEST(CfgNoDlg, RayModeNamesRays)
{
    CCfgNoDlg r;
    r.m_iMode = 1;
    CCfgNoDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetCaption(), CString("螺栓射线号设定"));
    EXPECT_EQ(c.GetText("lblRemain"), CString("剩余射线号:"));
}

} // namespace
