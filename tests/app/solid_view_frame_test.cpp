// The solid view as a user meets it between designs, on the real display server: keys that change
// nothing, a switch to another standard view and the undo of a split each make the solids at most
// once, and the picture is the one a refresh that makes every solid again draws.
#include "app/display_rebuild.h"
#include "app/vekview.h"
#include "model/tower/undo_design.h"
#include "solid_view_frame.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdint>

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
    CNode* mid = AddNode(1000, 1000, 1500, "LZ1");
    mid->fatherJgHandle = leg->handle;
    tower->DispNodeSet.Append(mid);
    ShowSolids();
    const QImage whole = Picture();
    const int angles = tower->Jg.GetNodeNum();

    ASSERT_TRUE(Frame()->OnCommand(335)); // 输入 > 打断角钢
    view->OnPickFinish(leg->handle, 1);
    view->OnPickFinish(mid->handle, 0);
    view->OnKeyDown(27);
    ASSERT_EQ(tower->Jg.GetNodeNum(), angles + 1);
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

} // namespace
