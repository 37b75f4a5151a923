// The solid view as a user meets it between designs, on the real display server: keys that change
// nothing, a switch to another standard view and the undo of a split each make the solids at most
// once, and the picture is the one a refresh that makes every solid again draws.
#include "app/display_rebuild.h"
#include "app/vekview.h"
#include "dialogs/link/link_jg_dlg.h"
#include "model/tower/undo_design.h"
#include "solid_view_frame.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdint>
#include <map>
#include <vector>

using namespace frametest;

namespace {

class SolidViewCommands : public SolidViewFrame {
protected:
    // The solid view shown on the screen, so that any paint asked for is made.
    void ShowSolids()
    {
        ForgetSolidsMade();
        ASSERT_TRUE(Frame()->OnCommand(32800)); // 实体图
        view->window()->show();
        QCoreApplication::processEvents();
        Picture();
        view->Setup()->SetSolidDrawCallback(&SolidMakings::Callback);
        SolidMakings::count = SolidMakings::deepest = 0;
    }
    // A node in the middle of the leg, in the view; once the solids show, the leg split there
    // (打断角钢) as one undo step.
    CNode* AddLegMiddle()
    {
        CNode* mid = AddNode(1000, 1000, 1500, "LZ1");
        mid->fatherJgHandle = leg->handle;
        tower->DispNodeSet.Append(mid);
        return mid;
    }
    void SplitLegAt(CNode* mid)
    {
        const int angles = tower->Jg.GetNodeNum();
        ASSERT_TRUE(Frame()->OnCommand(335)); // 输入 > 打断角钢
        view->OnPickFinish(leg->handle, 1);
        view->OnPickFinish(mid->handle, 0);
        view->OnKeyDown(27);
        ASSERT_EQ(tower->Jg.GetNodeNum(), angles + 1);
    }
    void TearDown() override
    {
        if (view && view->Setup())
            view->Setup()->SetSolidDrawCallback(&SolidDrawCallback);
        SolidViewFrame::TearDown();
    }
};

// Esc, Del with nothing selected and a letter in the solid view change nothing: no image of the tower
// is taken for an undo step, no solid is made, and the view is not even asked to paint.
TEST_F(SolidViewCommands, KeysThatChangeNothingImageMakeAndDrawNothing)
{
    ShowSolids();
    // A click on an empty corner: nothing is selected.
    view->OnLButtonDown(3, 3, false);
    view->OnLButtonUp(3, 3);
    QCoreApplication::processEvents();
    PaintCounter paints(view);
    for (int key : { 27, 46, int('A') }) {
        const uint64_t images = TowerImagesTaken();
        const uint64_t frames = view->FramesPresented();
        const int paintsBefore = paints.paints;
        SolidMakings::count = 0;
        view->OnKeyDown(key);
        QCoreApplication::processEvents();
        EXPECT_EQ(TowerImagesTaken(), images) << key;
        EXPECT_EQ(SolidMakings::count, 0) << key;
        EXPECT_EQ(view->FramesPresented(), frames) << key;
        EXPECT_EQ(paints.paints, paintsBefore) << key;
        EXPECT_EQ(view->m_bRebuildPending, 0) << key;
    }
    EXPECT_EQ(tower->Jg.GetNodeNum(), int(far.size()) + 2);
}

// A switch to another standard view sets the view's coordinate system, in which the solids are drawn:
// they are made once for it. They were made first for the old one and then again at the paint.
TEST_F(SolidViewCommands, AStandardViewInTheSolidViewMakesTheSolidsOnce)
{
    ShowSolids();
    for (uint32_t command : { 32785u, 32782u }) { // 视图 > 右侧面, 正面
        SolidMakings::count = SolidMakings::deepest = 0;
        ASSERT_TRUE(Frame()->OnCommand(command));
        const QImage switched = Picture();
        EXPECT_EQ(SolidMakings::count, 1) << command;
        EXPECT_EQ(SolidMakings::deepest, 1) << command;
        EXPECT_TRUE(switched == WholeRefreshPicture()) << command;
    }
}

// A split taken back in the solid view: the angle is whole again in the picture. The undo of a step
// that is no design only asked for a paint, which drew the two pieces the view had made.
TEST_F(SolidViewCommands, TheUndoOfASplitShowsTheAngleWholeAgain)
{
    CNode* mid = AddLegMiddle();
    ShowSolids();
    const QImage whole = Picture();
    const int angles = tower->Jg.GetNodeNum();

    SplitLegAt(mid);
    EXPECT_TRUE(Picture() == WholeRefreshPicture());

    SolidMakings::count = SolidMakings::deepest = 0;
    ASSERT_TRUE(Frame()->OnCommand(57643)); // 编辑 > 撤消
    ASSERT_EQ(tower->Jg.GetNodeNum(), angles);
    const QImage undone = Picture();
    EXPECT_EQ(SolidMakings::count, 1);
    EXPECT_EQ(SolidMakings::deepest, 1);
    EXPECT_TRUE(undone == whole);
    EXPECT_TRUE(undone == WholeRefreshPicture());
}

// The pixels of the picture in the green of selected entities.
int SelectedGreenPixels(const QImage& picture)
{
    int n = 0;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            n += qRed(c) == 0 && qGreen(c) == 255 && qBlue(c) == 0;
        }
    return n;
}

// The solids made as a big tower's are: the windows paint while they are made (the progress window
// turns the events), the view then with the picture it had.
void MakeSolidsPaintingMeanwhile()
{
    SolidDrawCallback();
    QCoreApplication::processEvents();
}

// Every zoom repaints the solid view in every standard view, whichever view it came from: after 正面
// (from 左侧面 or 透视图) the wheel and 全显 each draw a new frame, and the wheel's frame shows the tower
// larger than before. Only the window's own paints draw here, as a user's screen does; a paint that
// came while the solids were made for the view did not draw, and the zoom's repaint was lost with it.
TEST_F(SolidViewCommands, EveryZoomRepaintsInEveryStandardView)
{
    ShowSolids();
    view->Setup()->SetSolidDrawCallback(&MakeSolidsPaintingMeanwhile);
    for (uint32_t from : { 32786u, 32954u }) { // 左侧面, 透视图
        for (uint32_t standard : { 32782u, 32784u, 32786u, 32785u, 32954u }) { // 正面, 背面, 左侧面, 右侧面, 透视图
            ASSERT_TRUE(Frame()->OnCommand(from));
            QCoreApplication::processEvents();
            ASSERT_TRUE(Frame()->OnCommand(standard));
            QCoreApplication::processEvents();
            const QImage shown = view->LastFrame().copy();
            uint64_t frames = view->FramesPresented();
            view->OnMouseWheel(120);
            QCoreApplication::processEvents();
            EXPECT_GT(view->FramesPresented(), frames) << from << " then " << standard;
            EXPECT_FALSE(view->LastFrame() == shown) << from << " then " << standard;
            frames = view->FramesPresented();
            ASSERT_TRUE(Frame()->OnCommand(32771)); // 全显
            QCoreApplication::processEvents();
            EXPECT_GT(view->FramesPresented(), frames) << from << " then " << standard;
        }
    }
}

// An angle linked in the solid view (连接塔材 with 2.X轴对称) is drawn there at once, with its mirror:
// the picture after the link is the one a refresh that makes every solid again draws.
TEST_F(SolidViewCommands, AnglesLinkedInTheSolidViewAreDrawnAtOnce)
{
    // The mirror ends of the bay's diagonal, across the X axis.
    CNode* a = tower->Node.FromHandle(far[0]->startNode->handle);
    CNode* b = tower->Node.FromHandle(far[1]->endNode->handle);
    ASSERT_TRUE(a && b);
    for (CNode* n : { AddNode(a->pos.x, -a->pos.y, a->pos.z, "SZH"), AddNode(b->pos.x, -b->pos.y, b->pos.z, "SZH") })
        tower->DispNodeSet.Append(n);
    ShowSolids();
    ASSERT_TRUE(Frame()->OnCommand(32782)); // 正面: the link takes the legs' facing from the view
    Picture();
    LinkJgDlg() = CLinkJgDlg();
    ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) { d.m_iSymmetry = 2; });
    ui.AnswerDialog("CJgPlaceDlg", IDOK);
    const int angles = tower->Jg.GetNodeNum();
    ASSERT_TRUE(Frame()->OnCommand(32775)); // 输入 > 连接塔材
    view->OnPickFinish(a->handle, 0);
    view->OnPickFinish(b->handle, 0);
    view->OnKeyDown(27);
    QCoreApplication::processEvents();
    ASSERT_EQ(tower->Jg.GetNodeNum(), angles + 2);
    for (CJgPart& jg : tower->Jg)
        EXPECT_NE(jg.body, nullptr) << jg.handle;
    const QImage linked = view->LastFrame().copy();
    EXPECT_TRUE(linked == WholeRefreshPicture());
}

// 全选 in the solid view shows what it selected, and Del deletes it there with its dependants as one
// undo step: 撤消 takes back the deletion, and only the next 撤消 the edit before it. Del with nothing
// selected says so and changes nothing.
TEST_F(SolidViewCommands, SelectAllThenDelDeletesInTheSolidViewAndUndoTakesBackOnlyThat)
{
    CNode* mid = AddLegMiddle();
    ShowSolids();
    const int angles = tower->Jg.GetNodeNum();
    SplitLegAt(mid); // the edit before
    const int nodes = tower->Node.GetNodeNum();
    const int bolts = tower->Ls.GetNodeNum();
    ASSERT_GT(bolts, 0);

    const int greenBefore = SelectedGreenPixels(Picture());
    ASSERT_TRUE(Frame()->OnCommand(57642)); // 编辑 > 全选
    EXPECT_GT(SelectedGreenPixels(Picture()), greenBefore);

    ui.ClearEvents();
    view->OnKeyDown(46); // Del
    EXPECT_TRUE(ui.EventsOf(UIEvent::message).empty());
    EXPECT_EQ(tower->Jg.GetNodeNum(), 0);
    EXPECT_EQ(tower->Node.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    EXPECT_TRUE(Picture() == WholeRefreshPicture());

    ASSERT_TRUE(Frame()->OnCommand(57643)); // 撤消: the deletion
    EXPECT_EQ(tower->Jg.GetNodeNum(), angles + 1);
    EXPECT_EQ(tower->Node.GetNodeNum(), nodes);
    EXPECT_EQ(tower->Ls.GetNodeNum(), bolts);
    ASSERT_TRUE(Frame()->OnCommand(57643)); // 撤消: the split
    EXPECT_EQ(tower->Jg.GetNodeNum(), angles);

    // Nothing selected: Del says so, takes no image of the tower and deletes nothing.
    view->Entities()->ClearSelection();
    ui.ClearEvents();
    const uint64_t images = TowerImagesTaken();
    view->OnKeyDown(46);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { CString("没有选中要删除的构件!") });
    EXPECT_EQ(TowerImagesTaken(), images);
    EXPECT_EQ(tower->Jg.GetNodeNum(), angles);
}

} // namespace
