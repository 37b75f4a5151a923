// The node and member command dialogs' records: list texts, the 100-row limit, full values of
// typed coordinates and the subdivision dialog's distances.
#include "command_fixture.h"

using namespace cmdtest;

namespace {

class NodeCmdDialogsTest : public CommandTest {};

TEST_F(NodeCmdDialogsTest, ControlPointRowTexts)
{
    EXPECT_EQ(CCtrlPointDlg::RowText({ 123.4567, 2000, -5, 4 }), CString("123.457   2000.     -5.       4"));
    // A long text is cut to seven characters in the list...
    EXPECT_EQ(CCtrlPointDlg::RowText({ -12345.678, 0, 0, 0 }), CString("-12345.      0.      0.       0"));
}

TEST_F(NodeCmdDialogsTest, ControlPointsKeepTheirFullValuesAndAHundredRows)
{
    CCtrlPointDlg d;
    d.m_fX = -12345.678;
    d.m_fY = 0.0001234;
    d.m_iSymmetry = 0;
    ASSERT_TRUE(d.OnAdd());
    // ...but the row keeps the value typed.
    EXPECT_DOUBLE_EQ(d.m_rows[0].x, -12345.678);
    EXPECT_DOUBLE_EQ(d.m_rows[0].y, 0.0001234);
    for (int i = 1; i < 100; ++i)
        ASSERT_TRUE(d.OnAdd());
    EXPECT_FALSE(d.OnAdd());
    EXPECT_EQ(ui.LastMessage(), CString("程序只能处理100个以内的数据"));
    EXPECT_EQ(d.GetRowCount(), 100);
    // Modify with no row selected appends, under the same limit.
    EXPECT_FALSE(d.OnModify());
    d.OnSelect(3);
    d.m_fX = 7;
    EXPECT_TRUE(d.OnModify());
    EXPECT_EQ(d.m_rows[3].x, 7);
    EXPECT_EQ(d.m_iSelected, 3);
    d.OnDelete();
    EXPECT_EQ(d.GetRowCount(), 99);
    d.OnInitDialog();
    EXPECT_EQ(d.GetRowCount(), 0);
}

TEST_F(NodeCmdDialogsTest, DivisionCountRange)
{
    CDivideJgDlg d;
    EXPECT_EQ(d.m_nCount, 2);
    EXPECT_TRUE(d.Validate().IsEmpty());
    for (int bad : { 0, 101, -3 }) {
        d.m_nCount = bad;
        EXPECT_FALSE(d.Validate().IsEmpty()) << bad;
    }
}

TEST_F(NodeCmdDialogsTest, SegmentDialogAxisTotalsAndRefusals)
{
    CJgPart* g = Jg(Node(0, 0, 0), Node(0, 6000, 0));
    CSegmentDlg d;
    d.SetJg(*g);
    EXPECT_EQ(d.m_iAxis, 1);
    EXPECT_EQ(d.m_iSymmetry, 1);
    d.OnInitDialog();
    EXPECT_EQ(d.m_fTotal, 6000);
    d.m_fDist = 2000;
    EXPECT_TRUE(d.OnAdd());
    EXPECT_TRUE(d.OnAdd());
    EXPECT_EQ(d.m_fRemain, 2000);
    EXPECT_FALSE(d.OnAdd());
    EXPECT_EQ(ui.LastMessage(), CString("分段点超界，你不能再进行分段了！"));
    EXPECT_EQ(d.m_dists.size(), 2u);
    // Another axis in which the member does not advance is refused.
    EXPECT_FALSE(d.OnAxisChanged(2));
    EXPECT_EQ(ui.LastMessage(), CString("分段点超界，你不能以此轴为基准轴！"));
    EXPECT_EQ(d.m_iAxis, 1);
    d.OnSelect(0);
    d.m_fDist = 3000;
    EXPECT_TRUE(d.OnModify());
    EXPECT_EQ(d.m_fRemain, 1000);
    d.OnDelete();
    EXPECT_EQ(d.m_fRemain, 4000);
    EXPECT_EQ(CSegmentDlg::DistText(1234.5678), CString("   1234.57"));
    EXPECT_EQ(CSegmentDlg::DistText(2000), CString("     2000."));
}

TEST_F(NodeCmdDialogsTest, SegmentDialogHoldsAHundredDistances)
{
    CJgPart* g = Jg(Node(0, 0, 0), Node(1000, 1000, 100000));
    CSegmentDlg d;
    d.SetJg(*g);
    d.OnInitDialog();
    d.m_fDist = 10;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(d.OnAdd());
    const double remain = d.m_fRemain;
    EXPECT_FALSE(d.OnAdd());
    EXPECT_EQ(ui.LastMessage(), CString("程序只能处理100个以内的数据"));
    EXPECT_EQ(d.m_fRemain, remain);
}

TEST_F(NodeCmdDialogsTest, OffsetDialogZeroesDisabledOffsets)
{
    COffsetNodeDlg d;
    d.m_fDownOffset = 250;
    d.m_bDownEnabled = 0;
    d.OnInitDialog();
    EXPECT_EQ(d.m_fDownOffset, 0);
    EXPECT_EQ(CEqualHeightNodeDlg().m_iSymmetry, 4);
}

} // namespace
