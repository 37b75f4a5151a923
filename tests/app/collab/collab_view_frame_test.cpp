// Vek in client mode against the real vekcollabd: what the view shows after File > 加载任务 and
// File > 更新数据, and what the undo history keeps across them.
#include "app/mainfrm.h"
#include "app/vekview.h"
#include "collab/exchange.h"
#include "display/drawsolid.h"
#include "collab_frame_fixture.h"
#include "collab_tower.h"
#include "dialogs/collab/collab_dlgs.h"
#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "model/tower/undo.h"
#include "platform/settings.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QImage>

#include <atomic>
#include <csignal>
#include <string>

using namespace frametest;

namespace {

class CollabViewFrame : public CollabFrame {
protected:
    // Bob uploads a tower of his own, its objects' handles taken from the server, with a plain
    // angle between its two nodes: its handle.
    uint32_t BobUploadsAnAngle(CCollabClient& bob)
    {
        CTower* model = CTower::GetCurTower();
        uint32_t angle = 0;
        {
            CClientSessionScope session(&bob);
            CTower bobTower;
            CTower::SetCurTower(&bobTower);
            const collabtest::TowerParts parts = collabtest::MakeTower(bobTower, bob.GetCurUserPerm());
            CJgPart* jg = bobTower.Jg.Add(true);
            jg->classFlags = JG_CLASS_PLAIN;
            jg->SetLayer("SZQ");
            bobTower.Node.FromHandle(parts.node1)->pos = f3dPoint(20000, 5000, 0);
            bobTower.Node.FromHandle(parts.node2)->pos = f3dPoint(25000, 5000, 60000);
            jg->startNode = bobTower.Node.FromHandle(parts.node1);
            jg->endNode = bobTower.Node.FromHandle(parts.node2);
            jg->startPos = jg->startNode->pos;
            jg->endPos = jg->endNode->pos;
            jg->wingWide = 63;
            jg->wingThick = 5;
            jg->SetPermission(bob.GetCurUserPerm());
            angle = jg->handle;
            std::atomic<int32_t> mask{0}, owners{0};
            std::string error;
            EXPECT_TRUE(UploadModel(bob, bobTower, {mask, owners}, 1, &error)) << error;
        }
        CTower::SetCurTower(model);
        return angle;
    }
};

// The pixels of the view's picture off its background (the corner's colour).
int PixelsShown(CVekView& view)
{
    view.OnDraw();
    const QImage& picture = view.LastFrame();
    if (picture.isNull())
        return 0;
    const QRgb background = picture.pixel(1, 1);
    int shown = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            shown += picture.pixel(x, y) != background;
    return shown;
}

bool Holds(CHandleList<CPart*>& set, uint32_t handle)
{
    for (CPart** p = set.GetFirst(); p; p = set.GetNext())
        if (*p && (*p)->handle == handle)
            return true;
    return false;
}

// File > 加载任务 fills the view's sets with the tower it loaded and draws it at once, as opening a
// file does, a tall tower far from the origin included; bob's parts are drawn as the menu's
// 显示所有构件 says from the start. Before, the view hid the parts of others at start while the menu
// marked them shown: a client that loaded a task of other users' parts saw nothing. Alice is
// logged in already, local or not.
void ExpectALoadedTaskShownAtOnce(CMainFrame& frame, uint32_t angle)
{
    frame.resize(600, 500);
    QCoreApplication::sendPostedEvents();
    CVekView* view = frame.GetVekView();
    ASSERT_NE(view, nullptr);
    CTower* model = CTower::GetCurTower();
    const int before = PixelsShown(*view);
    ASSERT_TRUE(frame.OnCommand(32992));
    CJgPart* jg = model->Jg.FromHandle(angle);
    ASSERT_NE(jg, nullptr);
    EXPECT_TRUE(Holds(model->DispPartSet, angle)) << model->DispPartSet.GetNodeNum();
    EXPECT_GT(model->DispNodeSet.GetNodeNum(), 0);
    // The display server holds the angle and its start node, and the picture shows more than the
    // empty model's (its axes) did.
    ASSERT_NE(view->Entities(), nullptr);
    EXPECT_NE(view->Entities()->SetEntitySelected(int32_t(angle), 0), 0);
    EXPECT_NE(view->Entities()->SetEntitySelected(int32_t(jg->startNode->handle), 0), 0);
    EXPECT_GT(PixelsShown(*view), before + 20) << view->m_nViewKind;
    // File > 显示所有构件 hides them, and shows them again.
    ASSERT_TRUE(frame.OnCommand(32995));
    EXPECT_EQ(view->Entities()->SetEntitySelected(int32_t(angle), 0), 0);
    ASSERT_TRUE(frame.OnCommand(32995));
    EXPECT_NE(view->Entities()->SetEntitySelected(int32_t(angle), 0), 0);
}

TEST_F(CollabViewFrame, ALoadedTaskIsShownAtOnce)
{
    StartAsAlice();
    CCollabClient bob(server.Transport());
    ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
    const uint32_t angle = BobUploadsAnAngle(bob);
    ExpectALoadedTaskShownAtOnce(*Frame(), angle);
}

// The same with both clients over TCP: Vek started with "-c" logs in by the server's address and
// the port of the profile.
TEST_F(CollabViewFrame, ALoadedTaskIsShownAtOnceOverTcp)
{
    server.Kill(SIGTERM);
    ASSERT_TRUE(server.Start(vektest::Home(), {"--port", "0"}));
    ASSERT_GT(server.Port(), 0);
    ASSERT_TRUE(WriteProfileInt("Settings", "CollabPort", server.Port()));
    ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDOK, [](CLoginServerDlg& d) {
        d.m_sServerName = "127.0.0.1";
        d.m_sUserName = "alice";
    });
    ASSERT_TRUE(Start({"-c", "-nologo"}));
    ASSERT_NE(GetCollabClient(), nullptr);
    EXPECT_EQ(app->m_bLocalServer, 0);
    EXPECT_EQ(GetCollabClient()->UserNo(), 0);
    CCollabClient bob(server.Transport());
    ASSERT_EQ(bob.Login(false, "127.0.0.1", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
    const uint32_t angle = BobUploadsAnAngle(bob);
    ExpectALoadedTaskShownAtOnce(*Frame(), angle);
}

// File > 更新数据 empties the undo history (a step could otherwise put back what it saved over the
// objects the update merged): the user who had steps to undo is told so, one without is not asked
// to read anything. Before, the history went without a word.
TEST_F(CollabViewFrame, AnUpdateSaysThatTheStepsBeforeItCanNoLongerBeUndone)
{
    StartAsAlice();
    CCollabClient bob(server.Transport());
    ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
    CTower* model = CTower::GetCurTower();
    {
        CUndoStep step(1);
        step.AddHandle(model->Node.Add(true)->handle);
    }
    ASSERT_GT(UndoBuffers().kinds.GetCount(), 0);
    const char* said = "数据已更新。更新数据后此前的操作不能再撤销。";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const uint32_t angle = BobUploadsAnAngle(bob);
        ui.AnswerDialogAs<CUpdateUserDataDlg>("CUpdateUserDataDlg", IDOK,
                                              [](CUpdateUserDataDlg& d) { d.m_dwUserMask = UserBit(1); });
        ui.ClearEvents();
        ASSERT_TRUE(Frame()->OnCommand(40011));
        ASSERT_NE(model->Jg.FromHandle(angle), nullptr);
        EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
        // The second update finds no step left: nothing to say.
        if (round == 0)
            EXPECT_EQ(ui.LastMessage(), CString(said));
        else
            EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
    }
}

} // namespace
