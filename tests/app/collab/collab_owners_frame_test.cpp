// Vek in client mode keeping other users' work across grants, logins again and deletions: a part
// handed to the user while his connection was down comes into his model as his when he logs in
// again; a deletion that would change another user's part is refused naming it; a client that
// logged in again makes new parts as a fresh one does; a grant the server does not answer waits
// in a window that can be cancelled, and after the login again the client says whether the server
// stored it and takes the owners the server holds.
#include "app/collab/collab_app.h"
#include "collab_frame_fixture.h"
#include "collab_member.h"
#include "collab_server_fixture.h"
#include "model/base/client_mode.h"
#include "platform/settings.h"

#include <signal.h>

#include <array>
#include <memory>
#include <cstdio>
#include <string>

using namespace frametest;

namespace {

std::string Named(const char* kind, uint32_t handle)
{
    char text[48];
    std::snprintf(text, sizeof text, "%s0X%X", kind, handle);
    return text;
}

// The masks of a plain angle: start, main, end.
std::array<uint32_t, 3> Masks(const CJgPart& jg) { return {jg.startPermission, jg.permission, jg.endPermission}; }

class CollabOwnersFrame : public CollabFrame {
protected:
    // File > 保存数据 with the document marked as changed; it is to say nothing.
    void SaveSayingNothing()
    {
        Doc()->SetModifiedFlag(true);
        ui.ClearEvents();
        ASSERT_TRUE(Frame()->OnCommand(57603));
        EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
    }
    // The tower as a fresh client loads it from the store; the model stays the current tower.
    std::unique_ptr<collabtest::Loaded> Stored()
    {
        CTower* model = CTower::GetCurTower();
        auto loaded = std::make_unique<collabtest::Loaded>(server.Transport());
        CTower::SetCurTower(model);
        EXPECT_TRUE(loaded->ok) << loaded->error;
        return loaded;
    }
};

// Bob hands his lone node to alice while Vek's connection is down (the server was killed and has
// come back, Vek has not logged in again yet). No owners notice can reach Vek then. Before, the
// node stayed bob's in Vek's model, and a save of Vek deleted it from the store (the server had
// sent it to Vek and counted it as his); now the login again takes the owners in, says which
// parts came, and alice's edit of the node is stored.
TEST_F(CollabOwnersFrame, APartGrantedWhileTheConnectionWasDownComesInWithTheLoginAgain)
{
    // No try of its own comes after the first while the test runs: File > 重新登录 logs in.
    ASSERT_TRUE(WriteProfileInt("Settings", "CollabRetry", 24 * 3600 * 1000));
    StartAsAlice();
    CMainFrame* f = Frame();
    CTower* model = CTower::GetCurTower();
    uint32_t lone = 0;
    {
        CCollabClient bob(server.Transport());
        ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
        BobUploads(bob, &lone);
    }
    ASSERT_TRUE(f->OnCommand(32992));
    ASSERT_NE(model->Node.FromHandle(lone), nullptr);
    EXPECT_EQ(model->Node.FromHandle(lone)->permission, UserBit(1));

    server.Kill(SIGKILL);
    ASSERT_TRUE(PumpUntil([&] { return Said(ui, "重新登录失败"); }));
    ASSERT_TRUE(server.Start(vektest::Home()));
    {
        CCollabClient bob(server.Transport());
        ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
        std::string error;
        ASSERT_TRUE(bob.GrantOwners({{lone, UserBit(0), UserBit(0), UserBit(0)}}, &error)) << error;
    }

    ui.ClearEvents();
    ASSERT_TRUE(f->OnCommand(32993));
    ASSERT_TRUE(GetCollabClient()->LoggedIn());
    EXPECT_TRUE(Said(ui, "已重新登录"));
    EXPECT_TRUE(Said(ui, ("以下构件已授权给你，已从协同服务器取回：" + Named("节点", lone)).c_str())) << ui.LastMessage();
    CNode* node = model->Node.FromHandle(lone);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->permission, UserBit(0));

    // Hers now: she moves it and saves; the store has it, hers, moved.
    node->pos.z = 4321;
    node->MarkModified();
    SaveSayingNothing();
    auto checker = Stored();
    CNode* stored = checker->member.tower.Node.FromHandle(lone);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->permission, UserBit(0));
    EXPECT_EQ(stored->pos.z, 4321.0);
}

// Bob's angle starts at alice's node. Edit > 删除指定构件 on her node is refused, naming his angle;
// before, the node went, the save cut the angle's start in the store and told alice the angle was
// not stored. Her node with nothing of another's on it is deleted as before.
TEST_F(CollabOwnersFrame, ADeleteThatWouldChangeAnotherUsersAngleIsRefusedNamingIt)
{
    StartAsAlice();
    CMainFrame* f = Frame();
    CTower* model = CTower::GetCurTower();
    CNode* shared = model->Node.Add(true);
    shared->pos = f3dPoint(0, 0, 3000);
    const uint32_t node = shared->handle;
    const uint32_t free = model->Node.Add(true)->handle;
    ASSERT_TRUE(f->OnCommand(57603));

    // Bob takes her nodes in and lays an angle of his from a node of his to hers.
    uint32_t angle = 0;
    {
        collabtest::Member bob(server.Transport());
        ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
        std::string error;
        ASSERT_TRUE(bob.Update(UserBit(0), &error)) << error;
        CNode* start = bob.NewNode(0);
        CJgPart* jg = bob.tower.Jg.Add(false);
        bob.tower.Jg.SetHandle(jg, bob.client.GetNewHandle());
        jg->startNode = start;
        jg->endNode = bob.tower.Node.FromHandle(node);
        jg->startPos = start->pos;
        jg->endPos = jg->endNode->pos;
        jg->wingWide = 63;
        jg->wingThick = 5;
        jg->SetPermission(UserBit(1));
        angle = jg->handle;
        ASSERT_TRUE(bob.Upload(&error)) << error;
        CTower::SetCurTower(model);
    }
    ASSERT_TRUE(PumpUntil([&] { return app->m_nDataUpdatePending.load() != 0; }));
    ui.AnswerDialogAs<CUpdateUserDataDlg>("CUpdateUserDataDlg", IDOK, [](CUpdateUserDataDlg&) {});
    ASSERT_TRUE(f->OnCommand(40011));
    ASSERT_NE(model->Jg.FromHandle(angle), nullptr);

    AnswerSearch(ui, node);
    ASSERT_TRUE(f->OnCommand(32864));
    EXPECT_NE(ui.LastMessage().Str().find("没有相应构件的修改权限！删除" + Named("节点", node) + "会改变其他用户的构件：" +
                                          Named("角钢", angle)),
              std::string::npos)
        << ui.LastMessage();
    ASSERT_NE(model->Node.FromHandle(node), nullptr);
    ASSERT_NE(model->Jg.FromHandle(angle), nullptr);
    EXPECT_EQ(model->Jg.FromHandle(angle)->endNode, model->Node.FromHandle(node));

    AnswerSearch(ui, free);
    ASSERT_TRUE(f->OnCommand(32864));
    EXPECT_EQ(ui.LastMessage(), CString("指定构件已被删除!"));
    EXPECT_EQ(model->Node.FromHandle(free), nullptr);

    // The save stores the deletion and leaves bob's angle as he saved it.
    SaveSayingNothing();
    auto checker = Stored();
    EXPECT_EQ(checker->member.tower.Node.FromHandle(free), nullptr);
    CJgPart* stored = checker->member.tower.Jg.FromHandle(angle);
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->endNode, nullptr);
    EXPECT_EQ(stored->endNode->handle, node);
}

// After the server was restarted and Vek logged in again by itself, a new part takes its handle
// from the live session. Before, the tower's lists kept asking the lost one and every new part
// was refused with "服务器已关闭！" while the server was up.
TEST_F(CollabOwnersFrame, AfterALoginAgainANewPartTakesItsHandleFromTheLiveSession)
{
    ASSERT_TRUE(WriteProfileInt("Settings", "CollabRetry", 10));
    StartAsAlice();
    CTower* model = CTower::GetCurTower();
    server.Kill(SIGKILL);
    ASSERT_TRUE(PumpUntil([&] { return Said(ui, "重新登录失败"); }));
    ASSERT_TRUE(server.Start(vektest::Home()));
    ASSERT_TRUE(PumpUntil([&] { return GetCollabClient()->LoggedIn(); }));

    CNode* node = nullptr;
    EXPECT_NO_THROW(node = model->Node.Add(true));
    ASSERT_NE(node, nullptr);
    EXPECT_GE(node->handle, kFirstHandle);
    EXPECT_EQ(node->permission, UserBit(0));
    node->pos = f3dPoint(400, 400, 700);
    const uint32_t h = node->handle;
    SaveSayingNothing();
    EXPECT_NE(Stored()->member.tower.Node.FromHandle(h), nullptr);
}

// The server stops (SIGSTOP) right after the grant dialog was answered: the grant waits in a
// window, which the test cancels. Before, the window froze for the whole time limit, said the
// grant failed, and the server stored it all the same, so that every later save of alice was
// refused. Now, once the server goes on and the client is in again, it says whether the grant
// was stored, its masks are the store's, and alice's next save is taken.
TEST_F(CollabOwnersFrame, AGrantTheServerDoesNotAnswerCanBeCancelledAndItsFateIsTakenFromTheStore)
{
    ASSERT_TRUE(WriteProfileInt("Settings", "CollabRetry", 10));
    StartAsAlice();
    CMainFrame* f = Frame();
    CTower* model = CTower::GetCurTower();
    CCollabClient bob(server.Transport());
    ASSERT_EQ(bob.Login(true, "", "bob", CVekApp::GetProductVersion()), LoginResult::Ok);
    CJgPart* jg = model->Jg.Add(true);
    const uint32_t angle = jg->handle;
    CNode* other = model->Node.Add(true);
    const uint32_t edited = other->handle;
    ASSERT_TRUE(f->OnCommand(57603));

    AnswerSearch(ui, angle);
    AnswerAngleGrant(ui, {true, true, true}, {true, true, true}, [&] {
        ASSERT_TRUE(server.Pause());
        ui.CancelNextWait();
    });
    ASSERT_TRUE(f->OnCommand(32991));
    ExpectLastWaitCancelled(ui, "正在向协同服务器提交构件授权……");
    EXPECT_TRUE(Said(ui, "未收到协同服务器对构件授权的答复")) << ui.LastMessage();
    EXPECT_EQ(Masks(*model->Jg.FromHandle(angle)), (std::array<uint32_t, 3>{UserBit(0), UserBit(0), UserBit(0)}));

    ASSERT_TRUE(server.Resume());
    ASSERT_TRUE(PumpUntil([&] { return Said(ui, "中断前的构件授权"); }));
    std::array<uint32_t, 3> storedMasks{};
    {
        auto checker = Stored();
        ASSERT_NE(checker->member.tower.Jg.FromHandle(angle), nullptr);
        storedMasks = Masks(*checker->member.tower.Jg.FromHandle(angle));
    }
    const bool stored = storedMasks[1] == UserBit(1);
    EXPECT_TRUE(Said(ui, stored ? "中断前的构件授权已存入服务器" : "中断前的构件授权未存入服务器")) << ui.LastMessage();
    EXPECT_EQ(Masks(*model->Jg.FromHandle(angle)), storedMasks);

    // Her next save, with an edit of her own, is taken whole.
    model->Node.FromHandle(edited)->pos.z = 88;
    model->Node.FromHandle(edited)->MarkModified();
    SaveSayingNothing();
    auto checker = Stored();
    ASSERT_NE(checker->member.tower.Node.FromHandle(edited), nullptr);
    EXPECT_EQ(checker->member.tower.Node.FromHandle(edited)->pos.z, 88.0);
}

} // namespace
