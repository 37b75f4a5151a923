// Angle-end bolts through the main frame: a diagonal linked onto a vertical with 连接塔材 as a user
// links it, then 设计 > 布置角钢端螺栓 on the vertical and the diagonal, every dialog taken as
// offered. The frame fixture passes each designed tower through the detailer's check.
#include "app/vekview.h"
#include "design/plate/jg_end_ls.h"
#include "design/plate/single_ls_end.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "frame_test_support.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/tower/undo.h"
#include "tower_builder.h"

#include <algorithm>
#include <cmath>

using namespace frametest;

namespace {

class JgEndLsFrame : public StartupFixture {
protected:
    JgEndLsFrame() { designsParts = true; }
    void SetUp() override
    {
        ASSERT_TRUE(Start({ "-nologo" }));
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        UndoBuffers().OnViewUpdate();
        LinkJgDlg() = CLinkJgDlg();
        ui.ClearEvents();
    }
    CNode* Node(double x, double y, double z, const char* layer)
    {
        CNode* n = tower->Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        n->SetLayer(layer);
        return n;
    }
    void Pick(const CPart* part) { view->OnPickFinish(part->handle, part->partType == PART_TYPE_NODE ? 0 : 1); }
    bool Said(const char* text) const
    {
        const std::vector<CString> messages = ui.Messages();
        return std::any_of(messages.begin(), messages.end(), [text](const CString& m) { return m.Find(text) >= 0; });
    }
    // A panel of the front face: two verticals of the size given from z 0 to 3000, the left one at
    // x 0 through its middle node M, the right one at x = farX (each the father of its nodes, their
    // X legs facing -y and reaching into the panel); a 63X5 diagonal linked from M to the right
    // vertical's node at z = farZ in the front view.
    void MakePanelAndLinkADiagonal(double width, double thick, double farX, double farZ)
    {
        CNode* top = Node(0, 0, 0, "SZQ");
        CNode* bottom = Node(0, 0, 3000, "SZQ");
        mid = Node(0, 0, 1500, "SZQ");
        vertical = vektest::AddAngle(*tower, top, bottom, width, thick, f3dPoint(0, -1, 0), "SZQ");
        for (CNode* n : { top, bottom, mid })
            n->fatherJgHandle = vertical->handle;
        CNode* rightTop = Node(farX, 0, 0, "SZQ");
        CNode* rightBottom = Node(farX, 0, 3000, "SZQ");
        CNode* end = farZ == 0 ? rightTop : Node(farX, 0, farZ, "SZQ");
        // Laid upwards, so that its X leg reaches into the panel as the left one's does.
        right = vektest::AddAngle(*tower, rightBottom, rightTop, width, thick, f3dPoint(0, -1, 0), "SZQ");
        for (CNode* n : { rightTop, rightBottom, end })
            n->fatherJgHandle = right->handle;
        view->m_nViewKind = VIEW_KIND_FRONT;
        ASSERT_NO_FATAL_FAILURE(LinkAsADiagonal(mid, end, "63X5", 2));
        ASSERT_EQ(tower->Jg.GetNodeNum(), 3);
        diagonal = tower->Jg.GetByIndex(2);
        ASSERT_EQ(diagonal->startNode, mid);
        ui.ClearEvents();
    }
    // 连接塔材 from one node to the other, a body diagonal of the size given with that many M16 at
    // each end.
    void LinkAsADiagonal(CNode* from, CNode* to, const char* size, int bolts)
    {
        ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [size, bolts](CLinkJgDlg& d) {
            d.m_iPosition = 1; // 塔身
            d.m_iJgType = 1; // 斜材
            d.m_sJgGuiGe = size;
            d.m_sStartLsGuiGe = d.m_sEndLsGuiGe = "16";
            d.m_nStartLsCount = d.m_nEndLsCount = bolts;
        });
        ASSERT_TRUE(Frame()->OnCommand(32775));
        Pick(from);
        Pick(to);
        view->OnKeyDown(27);
    }
    // 布置角钢端螺栓 on the main angle and the diagonal, each dialog as offered; the grip offered
    // is the two legs the bolts pass.
    void LayEndBoltsAsOffered(CJgPart* main)
    {
        const double both = main->GetThick() + diagonal->GetThick();
        ui.AnswerDialogAs<CInputDlg>("CInputDlg", IDOK, [both](CInputDlg& d) { EXPECT_EQ(d.m_nValue, both); });
        ui.AnswerDialog("CLayJgEndLsDlg", IDOK);
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
        ASSERT_TRUE(Frame()->OnCommand(kLayJgEndLsCommand));
        Pick(main);
        Pick(diagonal);
        view->OnKeyDown(27);
        EXPECT_EQ(ui.PendingAnswers(), 0u);
    }
    // 布置角钢端螺栓 as offered where the end's own layout does not fit the main angle's leg: the
    // dialog offers fewer bolts or a longer end distance, and the end is laid.
    void LayEndBoltsAsOfferedExpectingAFit(CJgPart* main)
    {
        const double both = main->GetThick() + diagonal->GetThick();
        ui.AnswerDialogAs<CInputDlg>("CInputDlg", IDOK, [both](CInputDlg& d) { EXPECT_EQ(d.m_nValue, both); });
        ui.AnswerDialogAs<CLayJgEndLsDlg>("CLayJgEndLsDlg", IDOK, [](CLayJgEndLsDlg& d) {
            LsSpace m16 {};
            ASSERT_TRUE(GetLsSpace(m16, 16));
            EXPECT_TRUE(d.m_nLsCount < 2 || d.m_nEndSpace > m16.endSpace) << d.m_nLsCount << " " << d.m_nEndSpace;
        });
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
        ASSERT_TRUE(Frame()->OnCommand(kLayJgEndLsCommand));
        Pick(main);
        Pick(diagonal);
        view->OnKeyDown(27);
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        EXPECT_TRUE(Said("角钢端螺栓设计成功")) << ui.LastMessage().Str();
        EXPECT_GT(tower->Ls.GetNodeNum(), 0);
    }
    CVekView* view = nullptr;
    CTower* tower = nullptr;
    CNode* mid = nullptr;
    CJgPart* vertical = nullptr;
    CJgPart* right = nullptr;
    CJgPart* diagonal = nullptr;
};

// A diagonal linked onto a 100X10 vertical: its two M16 end bolts laid from its end as the link
// made them fall across the vertical's leg (at 45° on the vertical's middle, the second 11 mm from
// the leg's edge) or past its end (at the foot of the vertical, where the vertical ends). The offer
// was refused for the distance it broke, and raised as the refusal asked, refused for another: no
// answer of the dialog's offer fitted. Now the dialog offers a layout that keeps the distances on
// the vertical's leg (here one bolt, or the end distance raised), and it is laid as offered.
TEST_F(JgEndLsFrame, EndBoltsAcrossTheMiddleOfTheMainLegAreOfferedALayoutThatFits)
{
    ASSERT_NO_FATAL_FAILURE(MakePanelAndLinkADiagonal(100, 10, 1500, 0));
    LayEndBoltsAsOfferedExpectingAFit(vertical);
}

TEST_F(JgEndLsFrame, EndBoltsAtTheEndOfTheMainLegAreOfferedALayoutThatFits)
{
    ASSERT_NO_FATAL_FAILURE(MakePanelAndLinkADiagonal(100, 10, 1500, 3000));
    LayEndBoltsAsOfferedExpectingAFit(right);
}

// A steep diagonal between two 140X12 verticals, ending on each in its middle: at each end the offered layout keeps both bolts
// inside the vertical's leg at its distances; they are laid with the grip of both legs.
TEST_F(JgEndLsFrame, EndBoltsInsideTheMainLegGripBothLegs)
{
    ASSERT_NO_FATAL_FAILURE(MakePanelAndLinkADiagonal(140, 12, 600, 300));
    for (CJgPart* main : { vertical, right }) {
        ui.ClearEvents();
        LayEndBoltsAsOffered(main);
        EXPECT_TRUE(Said("角钢端螺栓设计成功")) << ui.LastMessage().Str();
    }
    EXPECT_EQ(tower->Ls.GetNodeNum(), 4);
    for (CLsPart& bolt : tower->Ls)
        EXPECT_DOUBLE_EQ(bolt.throughThick, 17);
}

// The steep diagonal between two 140X12 verticals, and a 45X4 secondary member linked from the
// right vertical to the node N two thirds of the way up the diagonal (N's father), its end there
// designed with 单塔材端点: one M16 through the diagonal's leg and the member's. Then 布置角钢端螺栓
// at both ends of the diagonal, as offered: each end takes its ridge offset, 12 mm across the legs,
// and the diagonal moves with it; the single bolt at N stayed behind, the diagonal's leg 4, then 8
// mm off its grip. Now the bolt moves with the diagonal, and so does the member's end it joins to
// the diagonal. Each design is one undo step, which gives the diagonal, the member and the bolt
// their places back.
TEST_F(JgEndLsFrame, SingleBoltOnTheDiagonalMovesWithItsEnds)
{
    ASSERT_NO_FATAL_FAILURE(MakePanelAndLinkADiagonal(140, 12, 600, 300));
    CNode* n = Node(400, 0, 700, "SXQ");
    n->fatherJgHandle = diagonal->handle;
    CNode* q = Node(600, 0, 1100, "SZQ");
    q->fatherJgHandle = right->handle;
    ASSERT_NO_FATAL_FAILURE(LinkAsADiagonal(q, n, "45X4", 1));
    ASSERT_EQ(tower->Jg.GetNodeNum(), 4);
    CJgPart* member = tower->Jg.GetByIndex(3);
    ASSERT_EQ(member->endNode, n);
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(kDesignSingleLsEndCommand));
    Pick(n);
    Pick(member);
    view->OnKeyDown(27);
    EXPECT_TRUE(Said("设计完毕")) << ui.LastMessage().Str();
    ASSERT_EQ(tower->Ls.GetNodeNum(), 1);
    const uint32_t hDiagonal = diagonal->handle, hMember = member->handle, hBolt = tower->Ls.GetFirst()->handle;

    for (CJgPart* main : { vertical, right }) {
        SCOPED_TRACE(main == vertical ? "the end on the left vertical" : "the end on the right vertical");
        CJgPart* d = tower->Jg.FromHandle(hDiagonal);
        CJgPart* m = tower->Jg.FromHandle(hMember);
        const f3dPoint ends[3] = { d->GetStartPos(), d->GetEndPos(), m->GetEndPos() };
        const f3dPoint boltWas = tower->Ls.FromHandle(hBolt)->basePos;
        const int bolts = tower->Ls.GetNodeNum();
        const int32_t steps = UndoBuffers().kinds.GetCount();
        ui.ClearEvents();
        LayEndBoltsAsOffered(main);
        EXPECT_TRUE(Said("角钢端螺栓设计成功")) << ui.LastMessage().Str();
        // The bolt and the member's end moved as the diagonal did at N.
        const CLsPart* bolt = tower->Ls.FromHandle(hBolt);
        EXPECT_GT((bolt->basePos - boltWas).mod(), 3);
        EXPECT_GT((m->GetEndPos() - ends[2]).mod(), 3);
        EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps + 1);
        ASSERT_TRUE(Frame()->OnCommand(57643));
        d = tower->Jg.FromHandle(hDiagonal);
        m = tower->Jg.FromHandle(hMember);
        EXPECT_NEAR((d->GetStartPos() - ends[0]).mod(), 0, 1e-6);
        EXPECT_NEAR((d->GetEndPos() - ends[1]).mod(), 0, 1e-6);
        EXPECT_NEAR((m->GetEndPos() - ends[2]).mod(), 0, 1e-6);
        EXPECT_NEAR((tower->Ls.FromHandle(hBolt)->basePos - boltWas).mod(), 0, 1e-6);
        EXPECT_EQ(tower->Ls.GetNodeNum(), bolts);
        // Designed again, to go on with the next end.
        ui.ClearEvents();
        LayEndBoltsAsOffered(main);
    }
    EXPECT_EQ(tower->Ls.GetNodeNum(), 5);
}

} // namespace
