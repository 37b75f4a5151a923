// Mirror plates through the main frame: the node plate command from the menu on a leg square in
// the front view, the node picked, the angles of the face clicked in the view and the choice ended
// by a right click, the diagonal and turned copies ticked in the symmetry window, and the four
// plates found again in the saved model file; a plate design as one undo step of its own.
#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "view_clicks.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "model/tower/undo.h"

#include <algorithm>

using namespace frametest;

namespace {

class MirrorPlankFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        DesPlankDlg() = CDesPlankDlg();
        PlankMirInfoDlg() = CPlankMirInfoDlg();
    }
    // The kept dialogs go back to their first values for the tests that follow.
    void TearDown() override
    {
        DesPlankDlg() = CDesPlankDlg();
        PlankMirInfoDlg() = CPlankMirInfoDlg();
    }
    bool Asked(const char* text) const
    {
        const std::vector<CString> messages = ui.Messages();
        return std::find(messages.begin(), messages.end(), CString(text)) != messages.end();
    }
};

TEST_F(MirrorPlankFrame, NodePlateWithItsDiagonalAndTurnedCopiesIsSaved)
{
    // The leg square: corner i at (±1000, ±1000), quadrants counter-clockwise from (+, +); a ring
    // of horizontal angles between the middle nodes at z = 1500. The face y = -1000 carries the
    // front layers, so that the front view shows it alone.
    const double sx[4] = { 1, -1, -1, 1 };
    const double sy[4] = { 1, 1, -1, -1 };
    const char* layers[4] = { "LZH", "LZH", "LZQ", "LZQ" };
    CNode* mid[4];
    CJgPart* leg[4];
    CJgPart* ring[4];
    for (int i = 0; i < 4; ++i) {
        CNode* top = AddNode(1000 * sx[i], 1000 * sy[i], 0, layers[i]);
        CNode* bottom = AddNode(1000 * sx[i], 1000 * sy[i], 3000, layers[i]);
        mid[i] = AddNode(1000 * sx[i], 1000 * sy[i], 1500, layers[i]);
        leg[i] = AddJg(top, bottom, f3dPoint(0, sy[i], 0), layers[i], 125, 10);
        for (CNode* n : { top, bottom, mid[i] })
            n->fatherJgHandle = leg[i]->handle;
    }
    const char* ringLayers[4] = { "SHH", "SHZ", "SHQ", "SHY" };
    for (int i = 0; i < 4; ++i)
        ring[i] = AddJg(mid[i], mid[(i + 1) % 4], f3dPoint(0, 0, -1), ringLayers[i]);
    ASSERT_TRUE(Frame()->OnCommand(32782)); // the front view
    view->Operate()->ZoomAll(0.95);
    view->OnDraw();
    ASSERT_TRUE(std::find(tower->DispPartSet.begin(), tower->DispPartSet.end(), leg[3]) != tower->DispPartSet.end());
    ASSERT_TRUE(std::find(tower->DispPartSet.begin(), tower->DispPartSet.end(), leg[0]) == tower->DispPartSet.end());
    ui.ClearEvents();

    ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    ui.AnswerMessage(IDYES, "以基准角钢X肢(YES)");
    ui.AnswerDialog("CDesPlankDlg", IDOK);
    for (int end = 0; end < 2; ++end) {
        ui.AnswerDialog("CJgEndParaDlg", IDOK);
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
    }
    ui.AnswerDialogAs<CPlankMirInfoDlg>("CPlankMirInfoDlg", IDOK, [](CPlankMirInfoDlg& d) {
        d.m_bMirZ = 1;
        d.m_bMirX = 0;
        d.m_bMirY = 0;
        d.m_bMirSide = 1;
    });
    ClickInTurn({
        At(f3dPoint(1000, -1000, 700), [this, h = leg[3]->handle] { return Highlighted(h); }),
        At(f3dPoint(0, -1000, 1500), [this, h = ring[2]->handle] { return Highlighted(h); }),
        { [this] { view->OnContextMenu(10, 10); }, [this] { return Asked("你确定已经选完了第一面的所有射线角钢了吗?"); } },
    });
    ASSERT_TRUE(Frame()->OnCommand(40073));
    view->OnPickFinish(mid[3]->handle, 0);
    for (const CString& m : ui.Messages()) {
        EXPECT_EQ(m.Str().find("失败"), std::string::npos) << m.Str();
        EXPECT_EQ(m.Str().find("丢失"), std::string::npos) << m.Str();
    }
    ASSERT_EQ(tower->Plank.GetNodeNum(), 4);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    view->OnKeyDown(27);

    uint32_t hMid[4];
    for (int i = 0; i < 4; ++i)
        hMid[i] = mid[i]->handle;
    const int bolts = tower->Ls.GetNodeNum();
    SaveAndReopen("mirrored.vek");
    EXPECT_EQ(tower->Plank.GetNodeNum(), 4);
    EXPECT_EQ(tower->Ls.GetNodeNum(), bolts);
    // The plate at quadrant 4's front slot, its diagonal copy at quadrant 2's, and the turned
    // copies at the side slots of quadrants 3 and 1.
    const std::pair<int, int> places[4] = { { 3, 0 }, { 1, 0 }, { 2, 1 }, { 0, 1 } };
    int plateBolts = -1;
    for (auto [q, slot] : places) {
        CNode* node = tower->Node.FromHandle(hMid[q]);
        ASSERT_NE(node, nullptr);
        CPlankPart* plate = tower->Plank.FromHandle(node->linkRec.plankHandle[slot]);
        ASSERT_NE(plate, nullptr) << q;
        EXPECT_EQ(plate->datumNodeHandle, hMid[q]);
        if (plateBolts < 0)
            plateBolts = plate->lsRefList->GetLsCount();
        EXPECT_EQ(plate->lsRefList->GetLsCount(), plateBolts) << q;
    }
    EXPECT_GT(plateBolts, 0);
    EXPECT_EQ(bolts, 4 * plateBolts);
}

// The ray angle is the newest modelling step; the plate designed on it after that is a step of its
// own. 撤消 took back the ray angle before and left the plate's bolts naming it.
TEST_F(MirrorPlankFrame, UndoTakesBackThePlateDesignAndThenTheStepBeforeIt)
{
    CNode* top = AddNode(1000, -1000, 0, "LZQ");
    CNode* bottom = AddNode(1000, -1000, 3000, "LZQ");
    CNode* mid = AddNode(1000, -1000, 1500, "LZQ");
    CJgPart* leg = AddJg(top, bottom, f3dPoint(0, -1, 0), "LZQ", 125, 10);
    for (CNode* n : { top, bottom, mid })
        n->fatherJgHandle = leg->handle;
    CNode* far = AddNode(-1000, -1000, 1500, "LZQ");
    CJgPart* ray = AddJg(mid, far, f3dPoint(0, 0, -1), "SHQ");
    far->fatherJgHandle = ray->handle;
    const uint32_t hRay = ray->handle;
    {
        CUndoStep step(UNDO_NEW_JGS);
        step.AddHandle(hRay);
    }
    ASSERT_TRUE(Frame()->OnCommand(32782)); // the front view
    view->Operate()->ZoomAll(0.95);
    view->OnDraw();
    ui.ClearEvents();
    const double legOdd[2] = { leg->startOddment, leg->endOddment };
    const double rayOdd[2] = { ray->startOddment, ray->endOddment };

    ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢(YES),否则以Y肢(NO)?");
    ui.AnswerDialog("CDesPlankDlg", IDOK);
    for (int end = 0; end < 2; ++end) {
        ui.AnswerDialog("CJgEndParaDlg", IDOK);
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
    }
    ClickInTurn({
        At(f3dPoint(1000, -1000, 700), [this, h = leg->handle] { return Highlighted(h); }),
        At(f3dPoint(0, -1000, 1500), [this, hRay] { return Highlighted(hRay); }),
        { [this] { view->OnContextMenu(10, 10); }, [this] { return Asked("你确定已经选完了第一面的所有射线角钢了吗?"); } },
    });
    const int32_t steps = UndoBuffers().kinds.GetCount();
    ASSERT_TRUE(Frame()->OnCommand(40073));
    view->OnPickFinish(mid->handle, 0);
    view->OnKeyDown(27);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    ASSERT_GT(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps + 1);

    // The design goes as a whole: its plate, its bolts, the slot and the angles' ends as they were.
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    ASSERT_EQ(tower->Jg.FromHandle(hRay), ray);
    EXPECT_EQ(mid->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(ray->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(leg->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(leg->startOddment, legOdd[0]);
    EXPECT_EQ(leg->endOddment, legOdd[1]);
    EXPECT_EQ(ray->startOddment, rayOdd[0]);
    EXPECT_EQ(ray->endOddment, rayOdd[1]);

    // The next 撤消 is the modelling step before the design.
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Jg.FromHandle(hRay), nullptr);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps - 1);
}

} // namespace
