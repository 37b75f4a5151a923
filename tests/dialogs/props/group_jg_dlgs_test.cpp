// The combined-angle style dialog: numbers 3 and 4 for the cross form only, the mirror groups by
// symmetry, and part numbers copied down while they are typed.
#include "dialogs/memory_controls.h"
#include "dialogs/props/group_jg_dlgs.h"

#include <gtest/gtest.h>

namespace {

using B = CGroupJgStyleDlgBehaviour;

TEST(GroupJgStyleDlg, EnablingFollowsFormAndSymmetry)
{
    const struct {
        int32_t style, symmetry;
        bool groups[4]; // own, X, Y, Z
    } cases[] = {
        { 2, 0, { true, false, false, false } },
        { 2, 1, { true, false, true, false } },
        { 2, 2, { true, true, false, false } },
        { 2, 3, { true, false, false, true } },
        { 2, 4, { true, true, true, true } },
        { 1, 4, { true, true, true, true } }, // the T form: numbers 3 and 4 stay off all the same
        { 0, 4, { true, true, true, true } },
    };
    for (const auto& t : cases) {
        CGroupJgStyleDlg r;
        r.m_iStyle = t.style;
        r.m_iSymmetry = t.symmetry;
        B b(r);
        CMemoryControls c;
        b.OnInitDialog(c);
        for (int group = 0; group < 4; ++group)
            for (int n = 1; n <= 4; ++n)
                EXPECT_EQ(c.IsEnabled(B::EditName(group, n).c_str()), t.groups[group] && (n <= 2 || t.style == 2))
                    << t.style << " " << t.symmetry << " " << B::EditName(group, n);
    }
}

TEST(GroupJgStyleDlg, ChoosingTheCrossFormEnablesNumbersThreeAndFour)
{
    CGroupJgStyleDlg r;
    B b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetText("m_fFillThick"), CString("12"));
    EXPECT_FALSE(c.IsEnabled("m_sPartNo3"));
    c.SetValue("m_iStyle", 2);
    b.OnControl(c, "m_iStyle", ControlEvent::Selected);
    EXPECT_TRUE(c.IsEnabled("m_sPartNo3"));
    EXPECT_EQ(r.m_iStyle, 2);
}

TEST(GroupJgStyleDlg, TypedNumbersAreCopiedToTheMirrorPartners)
{
    CGroupJgStyleDlg r;
    r.m_iStyle = 2;
    r.m_iSymmetry = 4;
    r.m_sPartNo[0][3] = "Q4";
    B b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    c.SetText("m_sPartNo3", "A3");
    b.OnControl(c, "m_sPartNo3", ControlEvent::Changed);
    for (const char* name : { "m_sMirXPartNo3", "m_sMirYPartNo3", "m_sMirZPartNo3" })
        EXPECT_EQ(c.GetText(name), CString("A3")) << name;
    EXPECT_EQ(c.GetText("m_sMirXPartNo4"), CString()); // sub-angle 4 untouched
    EXPECT_EQ(c.GetText("m_sPartNo4"), CString("Q4"));
    c.SetText("m_sMirXPartNo3", "X3");
    b.OnControl(c, "m_sMirXPartNo3", ControlEvent::Changed);
    EXPECT_EQ(c.GetText("m_sMirYPartNo3"), CString("X3"));
    EXPECT_EQ(c.GetText("m_sMirZPartNo3"), CString("A3"));
    // Part numbers take eight code page 936 bytes, cut between characters.
    c.SetText("m_sPartNo1", "角钢编号一");
    EXPECT_EQ(c.GetText("m_sPartNo1"), CString("角钢编号"));
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_sPartNo[0][0], CString("角钢编号"));
}

} // namespace
