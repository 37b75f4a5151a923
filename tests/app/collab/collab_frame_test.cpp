// Vek in client mode against the real vekcollabd on the test's root, with a second user beside it:
// the login dialog, the other user's upload announced and blinking in the status bar, File >
// 更新数据 through its dialog, owner masks gating edits and Edit > 构件授权 handing them on, a short
// message that blinks "查阅短信" and is read and answered through the message packet, File Save
// uploading, the failures with the server gone, and the logout at exit.
#include "app/collab/collab_app.h"
#include "app/collab/part_authorize.h"
#include "app/statusbar.h"
#include "collab_frame_fixture.h"
#include "collab/exchange.h"
#include "collab_member.h"
#include "collab_server_fixture.h"
#include "collab_tower.h"
#include "collab_write_blocker.h"
#include "dialogs/collab/collab_dlgs.h"
#include "dialogs/memory_controls.h"
#include "dialogs/search/search_dialogs.h"
#include "frame_test_support.h"
#include "model/base/client_mode.h"
#include "model/file/towerfile.h"
#include "model/tower/scratch_tower.h"
#include "platform/file_dialog.h"
#include "platform/settings.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <QTest>

using namespace frametest;

namespace {


TEST_F(CollabFrame, TwoUsersShareATowerThroughTheClientMenu)
{
    StartAsAlice();
    EXPECT_EQ(app->m_nUserId, 0);
    CMainFrame* f = Frame();

    // Bob, the second user, uploads a tower he owns.
    CCollabClient bob(server.Transport());
    std::atomic<uint32_t> seen{0};
    std::mutex bobMutex;
    std::vector<std::pair<CString, CString>> bobMessages;
    CollabNotices n;
    n.dataChanged = [&](uint32_t m) { seen |= m; };
    n.shortMsg = [&](const CString& sender, const CString& text) {
        std::lock_guard<std::mutex> lock(bobMutex);
        bobMessages.emplace_back(sender, text);
    };
    bob.SetNotices(n);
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

    // A double click on the notice opens the message packet; "阅读消息" lists the message, "阅读"
    // shows it and offers a reply, which goes to bob with his text filled in.
    ui.AnswerDialogAs<CMsgPacketDlg>(CMsgPacketDlg::kDialogName, IDOK, [](CMsgPacketDlg& d) {
        CMsgPacketDlgBehaviour b(d);
        CMemoryControls c;
        b.OnInitDialog(c);
        EXPECT_EQ(c.GetText("m_sMsgInfo"), CString("目前有1条消息未阅读"));
        EXPECT_TRUE(c.IsEnabled("IDC_READ_MSG"));
        b.OnControl(c, "IDC_READ_MSG", ControlEvent::Clicked);
        EXPECT_EQ(c.GetText("m_sMsgInfo"), CString("目前有0条消息未阅读"));
        EXPECT_FALSE(c.IsEnabled("IDC_READ_MSG"));
    });
    ui.AnswerDialogAs<CMsgListDlg>(CMsgListDlg::kDialogName, IDOK, [](CMsgListDlg& d) {
        CMsgListDlgBehaviour b(d);
        CMemoryControls c;
        b.OnInitDialog(c);
        EXPECT_EQ(c.GetItems("m_listMsg"), (std::vector<CString>{"bob->请更新"}));
        b.OnControl(c, "IDC_READ", ControlEvent::Clicked);
        EXPECT_TRUE(c.GetItems("m_listMsg").empty());
    });
    ui.AnswerMessage(IDYES, "来自bob的消息：请更新\n是否回复？");
    ui.AnswerDialogAs<CSendMsgDlg>(CSendMsgDlg::kDialogName, IDOK, [](CSendMsgDlg& d) {
        CSendMsgDlgBehaviour b(d);
        CMemoryControls c;
        b.OnInitDialog(c);
        std::vector<CString> receivers = c.GetItems("m_cmbReceiver");
        int row = c.GetValue("m_cmbReceiver");
        ASSERT_GE(row, 0);
        EXPECT_EQ(receivers[size_t(row)], CString("bob"));
        EXPECT_EQ(c.GetText("m_sMsg"), CString("请更新"));
        c.SetText("m_sMsg", "好的");
        EXPECT_TRUE(b.OnOK(c));
    });
    CMainStatusBar* bar = f->GetStatusBar();
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, bar->GetItemRect(CMainStatusBar::kNoticePane).center());
    EXPECT_EQ(app->GetUnreadMsgCount(), 0);
    ASSERT_TRUE(collabtest::WaitFor([&] {
        std::lock_guard<std::mutex> lock(bobMutex);
        return !bobMessages.empty();
    }));
    {
        std::lock_guard<std::mutex> lock(bobMutex);
        EXPECT_EQ(bobMessages[0], std::make_pair(CString("alice"), CString("好的")));
    }

    // A node of her own, uploaded by File Save, reaches bob as a notice.
    CNode* mine = model->Node.Add(true);
    EXPECT_EQ(mine->permission, UserBit(0));
    seen = 0;
    CVekDoc* doc = dynamic_cast<CVekDoc*>(app->GetVekDoc());
    doc->SetModifiedFlag(true);
    ASSERT_TRUE(f->OnCommand(57603));
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(collabtest::WaitFor([&] { return seen.load() == UserBit(0); }));
}

TEST_F(CollabFrame, OwnerMasksGateEditsAndGrantsReachTheOtherUser)
{
    StartAsAlice();
    CMainFrame* f = Frame();
    CTower* model = CTower::GetCurTower();
    CCollabClient bob(server.Transport());
    ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
    std::atomic<bool> bobOwnersChanged{false};
    CollabNotices n;
    n.ownersChanged = [&] { bobOwnersChanged = true; };
    bob.SetNotices(n);
    uint32_t lone = 0;
    BobUploads(bob, &lone);
    ASSERT_TRUE(PumpUntil([&] { return app->m_nDataUpdatePending.load() != 0; }));
    ui.AnswerDialogAs<CUpdateUserDataDlg>("CUpdateUserDataDlg", IDOK, [](CUpdateUserDataDlg&) {});
    ASSERT_TRUE(f->OnCommand(40011));
    ASSERT_NE(model->Node.FromHandle(lone), nullptr);

    // Edit > 删除指定构件 on bob's node: refused, the node stays.
    AnswerSearch(ui, lone);
    ASSERT_TRUE(f->OnCommand(32864));
    EXPECT_EQ(ui.LastMessage(), CString("没有相应构件的修改权限！"));
    EXPECT_NE(model->Node.FromHandle(lone), nullptr);

    // Alice hands a node of her own to bob with Edit > 构件授权: the search dialog names it, the
    // grant dialog lists the users and bob is chosen.
    CNode* mine = model->Node.Add(true);
    uint32_t mineHandle = mine->handle;
    ASSERT_TRUE(f->OnCommand(57603)); // the server must know the node before it can be granted
    AnswerSearch(ui, mineHandle);
    ui.AnswerDialogAs<CPartAuthDlg>(CPartAuthDlg::kDialogName, IDOK, [](CPartAuthDlg& d) {
        EXPECT_EQ(d.m_bEnable, 1);
        EXPECT_EQ(d.m_dwMask, UserBit(0));
        CPartAuthDlgBehaviour b(d);
        CMemoryControls c;
        b.OnInitDialog(c);
        EXPECT_EQ(c.GetItems("m_listUser"), (std::vector<CString>{" 0.alice", " 1.bob"}));
        c.SetValue("m_listUser", UserRow(d.users, "bob"));
        EXPECT_TRUE(b.OnOK(c));
    });
    ASSERT_TRUE(f->OnCommand(32991));
    EXPECT_EQ(mine->permission, UserBit(1));
    // A save after the grant names nothing as unsent: the node's masks are the server's (before,
    // every later save said the granted node's change was not stored).
    ui.ClearEvents();
    Doc()->SetModifiedFlag(true);
    ASSERT_TRUE(f->OnCommand(57603));
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
    // Bob is told and finds the node his.
    ASSERT_TRUE(collabtest::WaitFor([&] { return bobOwnersChanged.load(); }));
    std::vector<PermRecord> owners;
    ASSERT_TRUE(bob.FetchOwners(owners));
    auto ownerOf = [&](uint32_t h) {
        for (const PermRecord& r : owners)
            if (r.handle == h)
                return r.mask;
        return 0u;
    };
    EXPECT_EQ(ownerOf(mineHandle), UserBit(1));
    // Now hers no more: deleting it is refused too.
    AnswerSearch(ui, mineHandle);
    ASSERT_TRUE(f->OnCommand(32864));
    EXPECT_EQ(ui.LastMessage(), CString("没有相应构件的修改权限！"));

    // Bob hands his lone node to alice; her status bar blinks "更新权限"; a double click on the
    // notice opens the message packet, whose "权限更新" fetches the owners.
    ASSERT_TRUE(bob.GrantOwners({{lone, UserBit(0), UserBit(0), UserBit(0)}}));
    ASSERT_TRUE(PumpUntil([&] { return f->GetStatusBar()->GetPaneText(CMainStatusBar::kNoticePane) == "更新权限"; }));
    ui.AnswerDialogAs<CMsgPacketDlg>(CMsgPacketDlg::kDialogName, IDOK, [](CMsgPacketDlg& d) {
        CMsgPacketDlgBehaviour b(d);
        CMemoryControls c;
        b.OnInitDialog(c);
        EXPECT_TRUE(c.IsEnabled("IDC_PERM_UPDATE"));
        EXPECT_FALSE(c.IsEnabled("IDC_UPDATE_DATA"));
        EXPECT_FALSE(c.IsEnabled("IDC_READ_MSG"));
        b.OnControl(c, "IDC_PERM_UPDATE", ControlEvent::Clicked);
    });
    CMainStatusBar* bar = f->GetStatusBar();
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, bar->GetItemRect(CMainStatusBar::kNoticePane).center());
    EXPECT_EQ(app->m_bPermUpdatePending.load(), 0);
    EXPECT_EQ(model->Node.FromHandle(lone)->permission, UserBit(0));
    AnswerSearch(ui, lone);
    ASSERT_TRUE(f->OnCommand(32864));
    EXPECT_EQ(ui.LastMessage(), CString("指定构件已被删除!"));
    EXPECT_EQ(model->Node.FromHandle(lone), nullptr);
}

TEST_F(CollabFrame, AnglesAreGrantedEndByEndAndACombinedAngleWithItsSubAngles)
{
    StartAsAlice();
    CMainFrame* f = Frame();
    CTower* model = CTower::GetCurTower();
    CCollabClient bob(server.Transport());
    ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
    CJgPart* jg = model->Jg.Add(true);
    CGroupJgPart* group = model->GroupJg.Add(true);
    group->groupStyle = GROUP_JG_CROSS;
    ASSERT_EQ(group->AppendSonJg(), 4);
    group->UpdateSonJgPerm();
    ASSERT_TRUE(f->OnCommand(57603));
    auto masks = [](CJgPart* a) { return std::array<uint32_t, 3>{a->startPermission, a->permission, a->endPermission}; };
    const uint32_t alice = UserBit(0), bobBit = UserBit(1);

    // The body and the end go to bob; the start stays hers.
    AnswerSearch(ui, jg->handle);
    AnswerAngleGrant(ui, {true, true, true}, {false, true, true});
    ASSERT_TRUE(f->OnCommand(32991));
    EXPECT_EQ(masks(jg), (std::array<uint32_t, 3>{alice, bobBit, bobBit}));
    // Holding the start alone, she can hand on only the start; body and end go out unchanged.
    AnswerSearch(ui, jg->handle);
    AnswerAngleGrant(ui, {true, false, false}, {true, false, false});
    ASSERT_TRUE(f->OnCommand(32991));
    EXPECT_EQ(masks(jg), (std::array<uint32_t, 3>{bobBit, bobBit, bobBit}));

    // A combined angle selected with a plain angle: the angle dialog; the combined angle and its
    // four sub-angles all go to bob. (The plain angle is bob's by now and stays as it is.)
    AnswerAngleGrant(ui, {true, true, true}, {true, true, true});
    PartAuthorize(*model, *GetCollabClient(), {group->handle, jg->handle}, [] {
        std::vector<CollabUserRow> users(kUserCount);
        users[0] = {1, 0, "alice"};
        users[1] = {1, 1, "bob"};
        return users;
    });
    EXPECT_EQ(masks(group), (std::array<uint32_t, 3>{bobBit, bobBit, bobBit}));
    std::vector<uint32_t> granted = {jg->handle};
    for (int slot = 1; slot <= 4; ++slot)
        granted.push_back(group->SonJg(slot)->handle);
    // The grant travels on alice's connection and the fetch on bob's. The server serves one
    // connection's requests in turn, so once it has answered alice's next request it has taken
    // her grant; bob's fetch comes after that.
    std::vector<PermRecord> owners;
    ASSERT_TRUE(GetCollabClient()->FetchOwners(owners));
    owners.clear();
    ASSERT_TRUE(bob.FetchOwners(owners));
    std::map<uint32_t, PermRecord> byHandle;
    for (const PermRecord& r : owners)
        byHandle[r.handle] = r;
    // A received record sets the end masks of plain angles only: the combined angle's body is bob's.
    EXPECT_EQ(byHandle[group->handle].mask, bobBit);
    for (uint32_t h : granted) {
        EXPECT_EQ(byHandle[h].mask, bobBit) << h;
        EXPECT_EQ(byHandle[h].startMask, bobBit) << h;
        EXPECT_EQ(byHandle[h].endMask, bobBit) << h;
    }
}

TEST_F(CollabFrame, AFailedLoginReturnsToTheDialogAndCancelEndsStartUp)
{
    // A user name that would leave the pipe folder is refused; the dialog shows the entries
    // again; cancel ends the start-up.
    ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDOK, [](CLoginServerDlg& d) { d.m_sUserName = "../x"; });
    ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDCANCEL, [](CLoginServerDlg& d) {
        EXPECT_EQ(d.m_sUserName, CString("../x"));
    });
    EXPECT_FALSE(Start({"-dc", "-nologo"}));
    EXPECT_EQ(ui.LastMessage(), CString("用户注册失败！"));
    EXPECT_FALSE(GetCollabClient() && GetCollabClient()->LoggedIn());
    EXPECT_EQ(app->m_bClientMode, 0);
}

TEST_F(CollabFrame, WithTheServerGoneLoadUpdateAndSaveSaySoAndKeepTheModel)
{
    StartAsAlice();
    CTower* model = CTower::GetCurTower();
    CNode* node = model->Node.Add(true);
    uint32_t h = node->handle;
    CVekDoc* doc = dynamic_cast<CVekDoc*>(app->GetVekDoc());
    doc->SetModifiedFlag(true);
    server.Kill(SIGKILL);
    ASSERT_TRUE(Frame()->OnCommand(32992));
    EXPECT_NE(ui.LastMessage().Str().find("加载任务失败，模型未改变"), std::string::npos);
    // The update's dialog lists nobody (the user list got no answer); bob is asked for anyway.
    ui.AnswerDialogAs<CUpdateUserDataDlg>("CUpdateUserDataDlg", IDOK, [](CUpdateUserDataDlg& d) {
        EXPECT_TRUE(UserRows(d.users).empty());
        d.m_dwUserMask = UserBit(1);
    });
    ASSERT_TRUE(Frame()->OnCommand(40011));
    EXPECT_NE(ui.LastMessage().Str().find("更新数据失败，模型未改变"), std::string::npos);
    // A failed upload keeps the modified flag: the changes are still only here.
    ASSERT_TRUE(Frame()->OnCommand(57603));
    EXPECT_NE(ui.LastMessage().Str().find("数据上传失败，修改仍在本机"), std::string::npos);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(model->Node.FromHandle(h), node);
    EXPECT_EQ(model->Node.GetNodeNum(), 1);
    // Exit with the server gone still ends. The client knows its server is away (each command
    // above said so): it tries no logout and adds no failure of one after the work was kept
    // (before, "登录服务器失败！" and "用户注销失败！" came after the file had been saved).
    const size_t before = ui.EventsOf(UIEvent::message).size();
    EXPECT_FALSE(GetCollabClient()->LoggedIn());
    app->ExitInstance();
    EXPECT_EQ(ui.EventsOf(UIEvent::message).size(), before) << ui.LastMessage();
    app.reset();
}

TEST_F(CollabFrame, ASaveTheServerCouldNotStoreIsReportedAndTheModelKept)
{
    StartAsAlice();
    CTower* model = CTower::GetCurTower();
    CNode* node = model->Node.Add(true);
    node->pos = f3dPoint(0, 0, 1500);
    uint32_t h = node->handle;
    CVekDoc* doc = dynamic_cast<CVekDoc*>(app->GetVekDoc());
    doc->SetModifiedFlag(true);
    CCollabClient bob(server.Transport());
    ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
    {
        // The server's store takes nothing more: the save is refused, and Vek says so (before,
        // it said nothing and cleared the modified flag).
        collabtest::WriteBlocker full(vektest::Home() / "vekcollabd.db");
        ASSERT_TRUE(full.held);
        ASSERT_TRUE(Frame()->OnCommand(57603));
        EXPECT_NE(ui.LastMessage().Str().find("数据上传失败，修改仍在本机"), std::string::npos) << ui.LastMessage().Str();
        EXPECT_NE(ui.LastMessage().Str().find("数据未保存"), std::string::npos) << ui.LastMessage().Str();
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(model->Node.FromHandle(h), node);
        // Nobody else loads what was not stored. (Bob's tower asks nobody for handles.)
        CClientSessionScope standalone(nullptr);
        CTower bobTower;
        CTower::SetCurTower(&bobTower);
        int32_t task = 0;
        std::string error;
        EXPECT_TRUE(LoadTask(bob, bobTower, &task, &error)) << error;
        EXPECT_EQ(bobTower.Node.FromHandle(h), nullptr);
        CTower::SetCurTower(model);
    }
    // Once the store writes again, the same command saves.
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(57603));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(CollabFrame, ALoginTheServerDoesNotAnswerCanBeCancelled)
{
    // Something listens on the socket and never answers; the wait for it would outlast the test.
    server.Kill(SIGTERM);
    std::filesystem::path socketPath = DefaultCollabSocketPath(vektest::Home());
    std::filesystem::remove(socketPath);
    int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(silent, 8), 0);
    ASSERT_TRUE(WriteProfileInt("Settings", "CollabTimeout", 24 * 3600 * 1000));
    // The login runs while a window offers to cancel it; cancelled, the dialog is back.
    ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDOK, [](CLoginServerDlg& d) { d.m_sUserName = "alice"; });
    ui.CancelNextWait();
    ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDCANCEL, [](CLoginServerDlg& d) {
        EXPECT_EQ(d.m_sUserName, CString("alice"));
    });
    EXPECT_FALSE(Start({"-dc", "-nologo"}));
    std::vector<UIEvent> waits = ui.EventsOf(UIEvent::wait);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].text, CString("正在登录协同服务器……"));
    EXPECT_EQ(waits[0].answer, IDCANCEL);
    // A cancel is no failure to report.
    EXPECT_TRUE(ui.Messages().empty());
    ::close(silent);
}

TEST_F(CollabFrame, ALoginTheServerRefusesSaysWhy)
{
    // The server cannot keep a new user: its store takes nothing more.
    collabtest::WriteBlocker full(vektest::Home() / "vekcollabd.db");
    ASSERT_TRUE(full.held);
    ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDOK, [](CLoginServerDlg& d) { d.m_sUserName = "alice"; });
    ui.AnswerDialog("CLoginServerDlg", IDCANCEL);
    EXPECT_FALSE(Start({"-dc", "-nologo"}));
    EXPECT_EQ(ui.LastMessage(), CString("用户注册失败！\n") + LoginRefusalText(kLoginStoreFailed));
}

TEST_F(CollabFrame, AServerThatWentAwayIsReportedAndTheClientLogsInAgain)
{
    StartAsAlice();
    // The server goes and is back before the user-interface thread hears that the listener
    // stopped: the new login finds it.
    server.Kill(SIGKILL);
    ASSERT_TRUE(server.Start(vektest::Home()));
    ASSERT_TRUE(PumpUntil([&] { return ui.LastMessage().Str().find("已重新登录") != std::string::npos; }));
    ASSERT_TRUE(GetCollabClient()->LoggedIn());
    EXPECT_EQ(app->m_nUserId, 0);
    // Messages reach her again.
    CCollabClient bob(server.Transport());
    ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
    ASSERT_TRUE(bob.SendShortMsg("alice", "again"));
    ASSERT_TRUE(PumpUntil([&] { return app->GetUnreadMsgCount() == 1; }));
}

// A task load gives the anchor bolts of the feet their mark as the file reader does, so the example
// tower checks (F3) as its file does. Before, its 16 anchor bolts came without the mark and F3
// reported each of them ("螺栓法线设计缺少基准角钢").
TEST_F(CollabFrame, ATaskLoadedTowerChecksAsItsFileDoes)
{
    const std::filesystem::path example =
        std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" /
        "tower-with-feet.vek";
    std::string error;
    int anchors = 0;
    {
        // The example goes to the server as alice's, who then leaves.
        collabtest::Member alice(server.Transport());
        ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
        CTower::SetCurTower(&alice.tower);
        CArchive ar(CArchive::load, example);
        LoadTowerFile(ar, alice.tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
        for (CLsPart& bolt : alice.tower.Ls)
            anchors += bolt.footAnchor;
        for (PermRecord r : CollectPermRecords(alice.tower)) {
            r.mask = r.startMask = r.endMask = UserBit(0);
            ApplyPermRecord(alice.tower, r);
        }
        ASSERT_TRUE(alice.Upload(&error)) << error;
        bool waitFailed = false, openFailed = false;
        alice.client.Logout(&waitFailed, &openFailed);
    }
    ASSERT_EQ(anchors, 16);
    StartAsAlice();
    ASSERT_TRUE(Frame()->OnCommand(32992));
    CTower* model = CTower::GetCurTower();
    int marked = 0;
    for (CLsPart& bolt : model->Ls)
        marked += bolt.footAnchor;
    EXPECT_EQ(marked, anchors);
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(33008));
    EXPECT_EQ(ui.LastMessage(), CString("顺利通过数据完整性校验!"));
}

// A client that only loaded the task and checked it has nothing to store, and quits without the
// question; one that saved quits without it too. Before, both were asked to store their changes:
// the tower's own mark of changes stayed set after the load and after the save.
TEST_F(CollabFrame, AClientWithNothingToStoreQuitsWithoutTheQuestion)
{
    StartAsAlice();
    CCollabClient bob(server.Transport());
    ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
    uint32_t lone = 0;
    BobUploads(bob, &lone);
    ASSERT_TRUE(Frame()->OnCommand(32992));
    ASSERT_NE(CTower::GetCurTower()->Node.FromHandle(lone), nullptr);
    ASSERT_TRUE(Frame()->OnCommand(33008));
    ui.ClearEvents();
    EXPECT_TRUE(Frame()->close());
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
    app->ExitInstance();
    app.reset();

    StartAsAlice();
    CTower::GetCurTower()->Node.Add(true);
    ASSERT_TRUE(Frame()->OnCommand(57603));
    ui.ClearEvents();
    EXPECT_TRUE(Frame()->close());
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
}

// The server is killed while two clients are logged in with the task loaded, and started again
// once both have found it gone. Vek keeps trying to log in again and then saves the edit made
// meanwhile; before, it tried once, while the server was still down, and was cut off for good with
// its edit only to be thrown away.
TEST_F(CollabFrame, AfterAServerRestartTheClientLogsInAgainAndSavesTheEdit)
{
    ASSERT_TRUE(WriteProfileInt("Settings", "CollabRetry", 10));
    StartAsAlice();
    CMainFrame* f = Frame();
    CTower* model = CTower::GetCurTower();
    CVekDoc* doc = dynamic_cast<CVekDoc*>(app->GetVekDoc());
    CNode* node = model->Node.Add(true);
    node->pos = f3dPoint(0, 0, 1000);
    const uint32_t h = node->handle;
    ASSERT_TRUE(f->OnCommand(57603));
    ASSERT_TRUE(f->OnCommand(32992));
    std::string error;
    collabtest::Member bob(server.Transport());
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    ASSERT_TRUE(bob.Load(&error)) << error;
    CTower::SetCurTower(model);

    // Alice moves her node; the server goes.
    model->Node.FromHandle(h)->pos.z = 1500;
    doc->SetModifiedFlag(true);
    server.Kill(SIGKILL);
    ASSERT_TRUE(PumpUntil([&] { return Said(ui, "重新登录失败"); }));
    EXPECT_TRUE(Said(ui, "登录服务器失败#1！"));
    EXPECT_TRUE(Said(ui, "文件/重新登录"));
    EXPECT_FALSE(GetCollabClient()->LoggedIn());
    ASSERT_TRUE(collabtest::WaitFor([&] { return bob.stopped.load() == 1; }));
    // Meanwhile the commands say that there is no server, and the edit stays.
    ASSERT_TRUE(f->OnCommand(57603));
    EXPECT_NE(ui.LastMessage().Str().find("未连接协同服务器"), std::string::npos) << ui.LastMessage();
    EXPECT_TRUE(doc->IsModified());

    // The server is back: Vek logs in again by itself, and so does Bob.
    ASSERT_TRUE(server.Start(vektest::Home()));
    ASSERT_TRUE(PumpUntil([&] { return GetCollabClient()->LoggedIn(); }));
    EXPECT_TRUE(Said(ui, "已重新登录"));
    EXPECT_EQ(app->m_nUserId, 0);
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);

    // The save goes through, and Bob gets the edit.
    ui.ClearEvents();
    ASSERT_TRUE(f->OnCommand(57603));
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(bob.Update(UserBit(0), &error)) << error;
    CTower::SetCurTower(model);
    ASSERT_NE(bob.tower.Node.FromHandle(h), nullptr);
    EXPECT_EQ(bob.tower.Node.FromHandle(h)->pos.z, 1500.0);
}

// A save the server does not answer can be cancelled: before, the window froze for the whole time
// limit with no way out. The cancel breaks the connection off (the server never stores what came
// of that upload); once the server answers again the client logs in again, and the same command
// saves.
TEST_F(CollabFrame, ASaveTheServerDoesNotAnswerCanBeCancelled)
{
    const uint32_t h = StartWithANewNode(10);
    CMainFrame* f = Frame();
    CTower* model = CTower::GetCurTower();
    CVekDoc* doc = Doc();
    ASSERT_TRUE(server.Pause());
    ui.CancelNextWait();
    ASSERT_TRUE(f->OnCommand(57603));
    ExpectLastWaitCancelled(ui, "正在保存数据到协同服务器……");
    EXPECT_NE(ui.LastMessage().Str().find("数据上传失败，修改仍在本机：已取消"), std::string::npos) << ui.LastMessage();
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(server.Resume());
    ASSERT_TRUE(PumpUntil([&] { return GetCollabClient()->LoggedIn(); }));
    ui.ClearEvents();
    ASSERT_TRUE(f->OnCommand(57603));
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
    EXPECT_FALSE(doc->IsModified());
    collabtest::Loaded checker(server.Transport());
    CTower::SetCurTower(model);
    ASSERT_TRUE(checker.ok) << checker.error;
    EXPECT_NE(checker.member.tower.Node.FromHandle(h), nullptr);
}

// A save whose answer never came (the server stopped while it waited) is stored when the server
// goes on, and lost when it is killed instead. Once the client is in again it finds out which, and
// says so; before, it had only said that the save failed, and the server stored it later.
TEST_F(CollabFrame, AfterALoginAgainTheClientSaysWhetherTheUnansweredSaveWasStored)
{
    struct Case {
        const char* what;
        bool killed; // else continued
        const char* said;
    };
    for (const Case& c : {Case{"continued", false, "中断前的那次保存已存入服务器。"},
                          Case{"killed", true, "中断前的那次保存未存入服务器"}}) {
        SCOPED_TRACE(c.what);
        const uint32_t h = StartWithANewNode(10);
        CTower* model = CTower::GetCurTower();
        ASSERT_TRUE(server.Pause());
        // The stopped server answers nothing: the time limit ends the wait.
        GetCollabClient()->SetTimeout(300);
        ASSERT_TRUE(Frame()->OnCommand(57603));
        EXPECT_NE(ui.LastMessage().Str().find("数据上传失败，修改仍在本机"), std::string::npos) << ui.LastMessage();
        if (c.killed) {
            server.Kill(SIGKILL);
            ASSERT_TRUE(server.Start(vektest::Home()));
        } else {
            ASSERT_TRUE(server.Resume());
        }
        ASSERT_TRUE(PumpUntil([&] { return Said(ui, "中断前的那次保存"); }));
        EXPECT_TRUE(Said(ui, c.said));
        collabtest::Loaded checker(server.Transport());
        CTower::SetCurTower(model);
        ASSERT_TRUE(checker.ok) << checker.error;
        EXPECT_EQ(checker.member.tower.Node.FromHandle(h) != nullptr, !c.killed);
        app->ExitInstance();
        app.reset();
        ui.ClearEvents();
    }
}

// With the server away, the client menu's 另存为 keeps the model in a file, and 退出 → 是 offers
// that too once the upload failed (before, the window stayed, and only 否, which drops the edit,
// ended the program). File > 重新登录 logs in at once when the server is back.
TEST_F(CollabFrame, WithTheServerAwayTheModelGoesIntoAFileAndReloginIsAtHand)
{
    // No try of its own comes after the first while the test runs.
    const uint32_t h = StartWithANewNode(24 * 3600 * 1000);
    CMainFrame* f = Frame();
    CVekDoc* doc = Doc();
    server.Kill(SIGKILL);
    ASSERT_TRUE(PumpUntil([&] { return Said(ui, "重新登录失败"); }));

    const std::filesystem::path copy = vektest::Home() / "copy.vek";
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                         [&](CFileDialogRecord& d) { d.m_sFileName = copy.string(); });
    ASSERT_TRUE(f->OnCommand(57604));
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(doc->IsModified()); // the server still lacks the edit
    {
        CScratchTower read;
        CArchive ar(CArchive::load, copy);
        LoadTowerFile(ar, read.Tower(), CVekDoc::kProductTitle, CVekDoc::kFileVersion);
        EXPECT_NE(read.Tower().Node.FromHandle(h), nullptr);
    }

    ASSERT_TRUE(server.Start(vektest::Home()));
    ASSERT_TRUE(f->OnCommand(32993));
    ASSERT_TRUE(GetCollabClient()->LoggedIn());
    EXPECT_NE(ui.LastMessage().Str().find("已重新登录"), std::string::npos) << ui.LastMessage();

    // Gone again at the exit: the failed upload offers the file, and the program ends.
    server.Kill(SIGKILL);
    ASSERT_TRUE(PumpUntil([&] { return !GetCollabClient()->LoggedIn(); }));
    const std::filesystem::path last = vektest::Home() / "last.vek";
    ui.AnswerMessage(IDYES, "是否将修改后的数据存储到服务器？");
    ui.AnswerMessage(IDYES, "是否另存为文件？");
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                         [&](CFileDialogRecord& d) { d.m_sFileName = last.string(); });
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(std::filesystem::exists(last));
    ui.Verify();
}

} // namespace
