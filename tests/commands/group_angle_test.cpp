// Combined-angle conversion: the selected members change kind under their own handles, both ways,
// with the count reported; other selections and Cancel change nothing.
#include "command_fixture.h"

#include "commands/reshape_commands.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "model/parts/angle/groupjg.h"

#include <cstring>

using namespace cmdtest;

namespace {

// Runs the two conversions against the fixture's tower and judges them by the returned count, the
// message shown and what is left in tower.Jg and tower.GroupJg. AnswerStyle has to queue the
// dialog's answer before ConvertToGroupJg is called. Sub-angles are counted in tower.Jg like
// ordinary angles, so the node counts tell whether an old angle or sub-angle was left behind.
class GroupAngleTest : public CommandTest {
protected:
    void AnswerStyle(int style, double gap, std::vector<const char*> numbers = {})
    {
        // Captured by value, because the answer runs only when the dialog is shown, after this
        // function has returned.
        ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [=](CGroupJgStyleDlg& d) {
            d.m_iStyle = style;
            d.m_fFillThick = gap;
            // Row i holds the number of sub-angle i + 1: numbers[0] = "101" is read back below
            // from SonJg(1).
            for (size_t i = 0; i < numbers.size(); ++i)
                d.m_sPartNo[i][0] = numbers[i];
        });
    }
};

TEST_F(GroupAngleTest, SingleToCombinedAndBackKeepsTheHandle)
{
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 3000);
    CJgPart* a = Jg(s, e);
    a->normX = f3dPoint(0, -1, 0);
    a->normY = f3dPoint(-1, 0, 0);
    // The handle is kept as a value; after the conversion everything is looked up by h and a is
    // not used again.
    const uint32_t h = a->handle;
    s->fatherJgHandle = h;
    CLsPart* bolt = tower.Ls.Add(true);
    bolt->basePos = f3dPoint(0, 0, 1500);
    a->lsRefList->Append(bolt, 1);
    // The node in the selection is passed over, so the count stays 1.
    host.selected = { h, s->handle };
    AnswerStyle(GROUP_JG_T, 16, { "101", "102" });

    EXPECT_EQ(ConvertToGroupJg(host, tower), 1);
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换1根角钢为组合角钢!"));
    CGroupJgPart* g = tower.GroupJg.FromHandle(h);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(tower.FromRodHandle(h), g);
    // The converted angle itself has left this list; otherwise the count would be 3.
    EXPECT_EQ(tower.Jg.GetNodeNum(), 2); // the two sub-angles of the T style
    EXPECT_EQ(g->groupStyle, GROUP_JG_T);
    EXPECT_EQ(g->jgSpace, 16);
    EXPECT_EQ(g->startNode, s);
    EXPECT_EQ(g->endNode, e);
    ASSERT_NE(g->SonJg(1), nullptr);
    EXPECT_STREQ(g->SonJg(1)->partNo, "101");
    EXPECT_STREQ(g->SonJg(2)->partNo, "102");
    EXPECT_EQ(g->StartPosPara().ridgeStyle, JG_RIDGE_TWO_STEP);
    // The bolt stays referenced: by the combined angle (and the sub-angles its legs cross).
    EXPECT_NE(g->lsRefList->FromHandle(bolt->handle), nullptr);
    EXPECT_EQ(host.modified, 1);

    host.selected = { h };
    EXPECT_EQ(ConvertToSingleJg(host, tower), 1);
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换1根组合角钢为单角钢!"));
    EXPECT_EQ(tower.GroupJg.GetNodeNum(), 0);
    // Both sub-angles are gone and one plain angle stands under h.
    ASSERT_EQ(tower.Jg.GetNodeNum(), 1);
    CJgPart* back = tower.Jg.FromHandle(h);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->startNode, s);
    EXPECT_EQ(back->endNode, e);
    EXPECT_GE(bolt->refCount, 1);
    // And again to a combined angle: still the same handle.
    AnswerStyle(GROUP_JG_CROSS, 12);
    EXPECT_EQ(ConvertToGroupJg(host, tower), 1);
    ASSERT_NE(tower.GroupJg.FromHandle(h), nullptr);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 4);
}

TEST_F(GroupAngleTest, CombinedAngleTakesTheNewStyleAndKeepsItsSubAngles)
{
    CJgPart* a = Jg(Node(0, 0, 0), Node(0, 0, 3000));
    a->normX = f3dPoint(0, -1, 0);
    a->normY = f3dPoint(-1, 0, 0);
    const uint32_t h = a->handle;
    host.selected = { h };
    AnswerStyle(GROUP_JG_DIAGONAL, 12);
    ASSERT_EQ(ConvertToGroupJg(host, tower), 1);
    CGroupJgPart* g = tower.GroupJg.FromHandle(h);
    // Taken before the second conversion, to show that the first sub-angle is reused and not made
    // anew.
    const uint32_t son1 = g->sonJgHandle[0];
    AnswerStyle(GROUP_JG_CROSS, 20, { "1", "2", "3", "4" });
    ASSERT_EQ(ConvertToGroupJg(host, tower), 1);
    // The same object as before: a new style is applied in place.
    EXPECT_EQ(tower.GroupJg.FromHandle(h), g);
    EXPECT_EQ(g->sonJgHandle[0], son1);
    // Sub-angles left over beside four new ones would push this above 4.
    EXPECT_EQ(tower.Jg.GetNodeNum(), 4);
    EXPECT_STREQ(g->SonJg(4)->partNo, "4");
    EXPECT_EQ(g->jgSpace, 20);
}

TEST_F(GroupAngleTest, NothingToConvertOrCancelled)
{
    CNode* n = Node(0, 0, 0);
    CJgPart* a = Jg(n, Node(0, 0, 3000));
    host.selected = { n->handle };
    AnswerStyle(GROUP_JG_T, 12);
    EXPECT_EQ(ConvertToGroupJg(host, tower), 0);
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换0根角钢为组合角钢!"));
    host.selected = { a->handle };
    // A plain angle is no combined angle, so nothing is converted, yet the count of 0 is still
    // reported.
    EXPECT_EQ(ConvertToSingleJg(host, tower), 0);
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换0根组合角钢为单角钢!"));
    // Drops the two messages above, so the empty list below speaks for the cancelled run alone.
    ui.ClearEvents();
    ui.AnswerDialog("CGroupJgStyleDlg", IDCANCEL);
    // Cancel returns -1, which keeps it apart from 0 for a selection with nothing to convert.
    EXPECT_EQ(ConvertToGroupJg(host, tower), -1);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(tower.Jg.FromHandle(a->handle), a);
    EXPECT_EQ(tower.GroupJg.GetNodeNum(), 0);
    EXPECT_EQ(host.modified, 0);
}

} // namespace
