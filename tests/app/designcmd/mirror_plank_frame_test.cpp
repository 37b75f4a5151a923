// Mirror plates through the main frame: the node plate command from the menu on a leg square in
// the front view, the node picked, the angles of the face clicked in the view and the choice ended
// by a right click, the diagonal and turned copies ticked in the symmetry window, and the four
// plates found again in the saved model file.
#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "view_clicks.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"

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

} // namespace
