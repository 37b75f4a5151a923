// Angle-end bolts through the main frame: a diagonal linked onto a vertical with 连接塔材 as a user
// links it, then 设计 > 布置角钢端螺栓 on the vertical and the diagonal, every dialog taken as
// offered. The frame fixture passes each designed tower through the detailer's check.
#include "app/vekview.h"
#include "design/plate/jg_end_ls.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "frame_test_support.h"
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
        ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
            d.m_iPosition = 1; // 塔身
            d.m_iJgType = 1; // 斜材
            d.m_sJgGuiGe = "63X5";
            d.m_sStartLsGuiGe = d.m_sEndLsGuiGe = "16";
            d.m_nStartLsCount = d.m_nEndLsCount = 2;
        });
        view->m_nViewKind = VIEW_KIND_FRONT;
        ASSERT_TRUE(Frame()->OnCommand(32775));
        Pick(mid);
        Pick(end);
        view->OnKeyDown(27);
        ASSERT_EQ(tower->Jg.GetNodeNum(), 3);
        diagonal = tower->Jg.GetByIndex(2);
        ASSERT_EQ(diagonal->startNode, mid);
        ui.ClearEvents();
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
    CVekView* view = nullptr;
    CTower* tower = nullptr;
    CNode* mid = nullptr;
    CJgPart* vertical = nullptr;
    CJgPart* right = nullptr;
    CJgPart* diagonal = nullptr;
};

// A diagonal linked onto a 100X10 vertical at 45°: its two M16 end bolts laid from its end as
// offered fall across the vertical's leg, the second 11 mm from the leg's edge where the rolled
// edge needs its table distance. They were handed to the vertical all the same, with the grip of
// the diagonal alone (which the bolt library refused once the user typed a size); now the layout is
// refused naming the distance, and nothing is made.
TEST_F(JgEndLsFrame, EndBoltsAcrossTheMainLegsEdgeAreRefusedNamingTheDistance)
{
    ASSERT_NO_FATAL_FAILURE(MakePanelAndLinkADiagonal(100, 10, 1500, 0));
    LayEndBoltsAsOffered(vertical);
    EXPECT_FALSE(Said("角钢端螺栓设计成功"));
    EXPECT_TRUE(Said("小于螺栓")) << ui.LastMessage().Str();
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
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

} // namespace
