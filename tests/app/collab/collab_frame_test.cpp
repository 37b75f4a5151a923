// Vek in client mode against the real vekcollabd on the test's root, with a second user beside it:
// the login dialog, the other user's upload announced and blinking in the status bar, File >
// 更新数据 through its dialog, owner masks gating edits, a short message that blinks "查阅短信",
// File Save uploading, and the logout at exit.
#include "app/collab/collab_app.h"
#include "app/statusbar.h"
#include "collab/exchange.h"
#include "collab_server_fixture.h"
#include "collab_tower.h"
#include "dialogs/collab/collab_dialogs.h"
#include "frame_test_support.h"
#include "model/base/client_mode.h"

#include <QElapsedTimer>

using namespace frametest;

namespace {

template <class Done>
bool PumpUntil(Done done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class CollabFrame : public StartupFixture {
protected:
    CollabFrame()
    {
        // The server's root is the client's configuration root: the local socket is found there.
        EXPECT_TRUE(server.Start(vektest::Home()));
        login = [](CVekApp& a) {
            InstallCollaboration(a);
            return CollabLogin(a);
        };
    }
    ~CollabFrame() override
    {
        if (app)
            app->ExitInstance();
    }
    collabtest::ServerProcess server;
};

TEST_F(CollabFrame, TwoUsersShareATowerThroughTheClientMenu)
{
    ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDOK, [](CLoginServerDlg& d) { d.m_sUserName = "alice"; });
    ASSERT_TRUE(Start({"dc", "-nologo"}));
    ASSERT_NE(GetCollabClient(), nullptr);
    EXPECT_EQ(app->m_nUserId, 0);
    CMainFrame* f = Frame();

    // Bob, the second user, uploads a tower he owns.
    CCollabClient bob(server.Transport());
    ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
    CTower* model = CTower::GetCurTower();
    collabtest::TowerParts parts{};
    std::atomic<int32_t> bobMask{0}, bobOwners{0};
    {
        // Bob's objects take their handles from the server too, as every client's do.
        CClientSessionScope session(&bob);
        CTower bobTower;
        CTower::SetCurTower(&bobTower);
        parts = collabtest::MakeTower(bobTower, UserBit(1));
        std::string error;
        ASSERT_TRUE(UploadModel(bob, bobTower, {bobMask, bobOwners}, 1, &error)) << error;
        CTower::SetCurTower(model);
    }

    // The notice reaches Vek, whose status bar blinks "更新数据".
    ASSERT_TRUE(PumpUntil([&] { return f->IsNoticeTimerRunning(); }));
    EXPECT_EQ(uint32_t(app->m_nDataUpdatePending.load()), UserBit(1));
    ASSERT_TRUE(PumpUntil([&] { return f->GetStatusBar()->GetPaneText(CMainStatusBar::kNoticePane) == "更新数据"; }));

    // File > 更新数据: the dialog offers bob, checked; the model takes his objects.
    ui.AnswerDialogAs<CUpdateUserDataDlg>("CUpdateUserDataDlg", IDOK, [](CUpdateUserDataDlg& d) {
        EXPECT_EQ(d.m_dwUserMask, UserBit(1));
        EXPECT_EQ(d.users[1].name, CString("bob"));
    });
    ASSERT_TRUE(f->OnCommand(40011));
    ASSERT_NE(model->Node.FromHandle(parts.node1), nullptr);
    EXPECT_EQ(app->m_nDataUpdatePending.load(), 0);
    // Alice holds nothing of bob's: the model refuses her removing his node.
    EXPECT_EQ(model->Node.DeleteByHandle(parts.node1), 0);
    EXPECT_NE(model->Node.FromHandle(parts.node1), nullptr);

    // A short message from bob arrives and blinks "查阅短信".
    ASSERT_TRUE(bob.SendShortMsg("alice", "请更新"));
    ASSERT_TRUE(PumpUntil([&] { return app->GetUnreadMsgCount() == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return f->GetStatusBar()->GetPaneText(CMainStatusBar::kNoticePane) == "查阅短信"; }));
    EXPECT_EQ(app->PeekShortMsgs()[0].fromName, CString("bob"));

    // A node of her own, uploaded by File Save, reaches bob as a notice.
    CNode* mine = model->Node.Add(true);
    EXPECT_EQ(mine->permission, UserBit(0));
    std::atomic<uint32_t> seen{0};
    CollabNotices n;
    n.dataChanged = [&](uint32_t m) { seen |= m; };
    bob.SetNotices(n);
    CVekDoc* doc = dynamic_cast<CVekDoc*>(app->GetVekDoc());
    doc->SetModifiedFlag(true);
    ASSERT_TRUE(f->OnCommand(57603));
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(collabtest::WaitFor([&] { return seen.load() == UserBit(0); }));
}

TEST_F(CollabFrame, AFailedLoginReturnsToTheDialogAndCancelEndsStartUp)
{
    // A user name that would leave the pipe folder is refused; the dialog shows the entries
    // again; cancel ends the start-up.
    ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDOK, [](CLoginServerDlg& d) { d.m_sUserName = "../x"; });
    ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDCANCEL, [](CLoginServerDlg& d) {
        EXPECT_EQ(d.m_sUserName, CString("../x"));
    });
    EXPECT_FALSE(Start({"dc", "-nologo"}));
    EXPECT_EQ(ui.LastMessage(), CString("用户注册失败！"));
    EXPECT_FALSE(GetCollabClient() && GetCollabClient()->LoggedIn());
    EXPECT_EQ(app->m_bClientMode, 0);
}

TEST_F(CollabFrame, ALoadTaskThatFailsLeavesTheModelAndSaysSo)
{
    ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDOK, [](CLoginServerDlg& d) { d.m_sUserName = "alice"; });
    ASSERT_TRUE(Start({"dc", "-nologo"}));
    CTower* model = CTower::GetCurTower();
    CNode* node = model->Node.Add(true);
    uint32_t h = node->handle;
    server.Kill(SIGKILL);
    ASSERT_TRUE(Frame()->OnCommand(32992));
    EXPECT_NE(ui.LastMessage().Str().find("加载任务失败，模型未改变"), std::string::npos);
    EXPECT_NE(model->Node.FromHandle(h), nullptr);
    // Exit with the server gone still ends; the logout reports both failures.
    app->ExitInstance();
    std::vector<CString> texts;
    for (const UIEvent& e : ui.EventsOf(UIEvent::message))
        texts.push_back(e.text);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], CString("登录服务器失败！"));
    EXPECT_EQ(texts.back(), CString("用户注销失败！"));
    app.reset();
}

} // namespace
