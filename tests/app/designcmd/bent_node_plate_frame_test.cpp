// A two-face node plate through the main frame: the node plate command from the menu, the angles of
// both faces and the bend datum angle clicked in the view, the bend line placed by control points,
// and the design given up in the datum angle's end dialog. The frame fixture checks every reference
// of the model after each command, click and cancel.
#include "design/plate/plank_designer.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "view_clicks.h"

#include <algorithm>

using namespace frametest;

namespace {

class BentNodePlateFrame : public ViewClicksFrame {
protected:
    BentNodePlateFrame() { designsParts = true; }
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        DesPlankDlg() = CDesPlankDlg();
    }
    // The kept dialog goes back to its first values for the tests that follow.
    void TearDown() override { DesPlankDlg() = CDesPlankDlg(); }
    bool Said(const char* text) const
    {
        const std::vector<CString> messages = ui.Messages();
        return std::find(messages.begin(), messages.end(), CString(text)) != messages.end();
    }
};

// The bend datum angle placed by control points is moved and both its ends locked while the design
// runs; given up, the design puts it back where it was, unlocked as it was (it stayed moved and
// locked: z 1500 became 1568 at the node).
TEST_F(BentNodePlateFrame, GivenUpDesignPutsTheBendDatumAngleBackUnlocked)
{
    // A vertical V through its middle node M, a ray R1 up to the right on face 1 and a ray R2 down
    // to the right on face 2, the bend datum angle; all in the front face.
    const f3dPoint front(0, -1, 0);
    CNode* top = AddNode(0, 0, 0, "SZQ");
    CNode* bottom = AddNode(0, 0, 3000, "SZQ");
    CNode* mid = AddNode(0, 0, 1500, "SZQ");
    CJgPart* vertical = AddJg(top, bottom, front, "SZQ", 100, 10);
    for (CNode* n : { top, bottom, mid })
        n->fatherJgHandle = vertical->handle;
    CJgPart* up = AddJg(mid, AddNode(1500, 0, 0, "SXQ"), front, "SXQ", 63, 8);
    CJgPart* down = AddJg(mid, AddNode(1500, 0, 3000, "SXQ"), front, "SXQ", 63, 8);
    ShowFront();
    ui.ClearEvents();
    const f3dPoint start = down->GetStartPos(), end = down->GetEndPos();
    const int32_t locks[2] = { down->startLocked, down->endLocked };

    ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 1; });
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢(YES),否则以Y肢(NO)?");
    ui.AnswerDialogAs<CDesPlankDlg>("CDesPlankDlg", IDOK, [](CDesPlankDlg& d) {
        EXPECT_EQ(d.m_bEnableCtrlPt, 1);
        d.m_bHuoQuByCtrlPt = 1;
    });
    // The bend line is placed by then; the datum angle's end dialog gives the design up.
    ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDCANCEL, [&](CJgEndParaDlg&) {
        EXPECT_TRUE(down->startLocked && down->endLocked);
        EXPECT_FALSE(down->GetStartPos() == start);
    });
    ClickInTurn({
        At(f3dPoint(0, 0, 700), [this, h = vertical->handle] { return Highlighted(h); }),
        At(f3dPoint(750, 0, 750), [this, h = up->handle] { return Highlighted(h); }),
        { [this] { view->OnContextMenu(10, 10); }, [this] { return Said("你确定已经选完了第一面的所有射线角钢了吗?"); } },
        At(f3dPoint(750, 0, 2250), [this, h = down->handle] { return Highlighted(h); }),
        { [this] { view->OnContextMenu(10, 10); }, [this] { return Said("各面射线角钢输入完毕!"); } },
        At(f3dPoint(750, 0, 2250), [this] { return Said("你需要端连接射线角钢吗?"); }), // the bend datum angle
    });
    ASSERT_TRUE(Frame()->OnCommand(40073));
    view->OnPickFinish(mid->handle, 0);
    view->OnKeyDown(27);

    EXPECT_TRUE(Said("设计中途取消"));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(mid->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(down->GetStartPos(), start);
    EXPECT_EQ(down->GetEndPos(), end);
    EXPECT_EQ(down->startLocked, locks[0]);
    EXPECT_EQ(down->endLocked, locks[1]);
}

} // namespace
