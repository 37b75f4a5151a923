// vekcollabd as a real process on a temporary root: two clients sharing a tower, notices, short
// messages, permissions, login refusals, TCP on loopback and no loss of a confirmed upload when
// the server is killed.
#include "collab/exchange.h"
#include "collab/model_image.h"
#include "collab_server_fixture.h"
#include "collab_tower.h"
#include "model/base/client_mode.h"

#include <sys/stat.h>

#include <atomic>
#include <mutex>

namespace {

using namespace collabtest;

struct Client {
    explicit Client(const CollabTransport& t) : client(t)
    {
        CollabNotices n;
        n.dataChanged = [this](uint32_t m) { dataMask.fetch_or(int32_t(m)); };
        n.ownersChanged = [this] { ownersChanged.store(1); };
        n.shortMsg = [this](const CString& s, const CString& t) {
            std::lock_guard<std::mutex> lock(mutex);
            messages.push_back(s.Str() + ":" + t.Str());
        };
        client.SetNotices(n);
    }
    size_t MessageCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages.size();
    }
    CCollabClient client;
    std::atomic<int32_t> dataMask{0};
    std::atomic<int32_t> ownersChanged{0};
    CollabPending pending{dataMask, ownersChanged};
    std::mutex mutex;
    std::vector<std::string> messages;
    CTower tower;
    int32_t task = 0;
};

class Vekcollabd : public testing::Test {
protected:
    void SetUp() override
    {
        root = vektest::Home() / "server";
        ASSERT_TRUE(server.Start(root));
    }
    void TearDown() override { CTower::SetCurTower(nullptr); }
    LoginResult Login(Client& c, const char* name)
    {
        return c.client.Login(true, "", name, CVekDoc::kProductVersion);
    }
    std::filesystem::path root;
    ServerProcess server;
};

TEST_F(Vekcollabd, TwoClientsShareATowerThroughUploadNoticeAndUpdate)
{
    Client a(server.Transport()), b(server.Transport());
    ASSERT_EQ(Login(a, "alice"), LoginResult::Ok);
    ASSERT_EQ(Login(b, "bob"), LoginResult::Ok);
    EXPECT_EQ(a.client.UserNo(), 0);
    EXPECT_EQ(b.client.UserNo(), 1);

    // Alice (user 0) builds and uploads; her objects carry her bit.
    CTower::SetCurTower(&a.tower);
    auto parts = MakeTower(a.tower, UserBit(0));
    std::string error;
    ASSERT_TRUE(UploadModel(a.client, a.tower, a.pending, 1, &error)) << error;

    // Bob is told that user 0's data changed, loads the task and sees it all.
    ASSERT_TRUE(WaitFor([&] { return uint32_t(b.pending.dataMask.load()) == UserBit(0); }));
    CTower::SetCurTower(&b.tower);
    ASSERT_TRUE(LoadTask(b.client, b.tower, &b.task, &error)) << error;
    ASSERT_NE(b.tower.Jg.FromHandle(parts.angle), nullptr);
    EXPECT_STREQ(b.tower.m_sPrjName, "输电线路工程");
    EXPECT_EQ(b.tower.Jg.FromHandle(parts.angle)->startNode, b.tower.Node.FromHandle(parts.node1));

    // Permissions gate Bob's edits: he holds nothing of Alice's.
    {
        CClientSessionScope session(&b.client);
        EXPECT_FALSE(HasPermission(b.tower.Node.FromHandle(parts.node1)->permission));
    }

    // Alice moves a node and uploads again; Bob updates and sees the change.
    b.pending.dataMask = 0;
    CTower::SetCurTower(&a.tower);
    a.tower.Node.FromHandle(parts.node2)->pos.z = 4500;
    ASSERT_TRUE(UploadModel(a.client, a.tower, a.pending, 1, &error)) << error;
    ASSERT_TRUE(WaitFor([&] { return b.pending.dataMask.load() != 0; }));
    CTower::SetCurTower(&b.tower);
    ASSERT_TRUE(UpdateData(b.client, b.tower, b.pending, UserBit(0), &b.task, &error)) << error;
    EXPECT_EQ(b.tower.Node.FromHandle(parts.node2)->pos.z, 4500.0);
    EXPECT_EQ(b.pending.dataMask.load(), 0);

    // New handles are unique across the clients.
    uint32_t h1 = a.client.GetNewHandle(), h2 = b.client.GetNewHandle();
    EXPECT_NE(h1, h2);
    EXPECT_GE(std::min(h1, h2), 0x20u);
}

TEST_F(Vekcollabd, GrantsReachTheOtherClientAsOwnerNotices)
{
    Client a(server.Transport()), b(server.Transport());
    ASSERT_EQ(Login(a, "alice"), LoginResult::Ok);
    ASSERT_EQ(Login(b, "bob"), LoginResult::Ok);
    CTower::SetCurTower(&a.tower);
    auto parts = MakeTower(a.tower, UserBit(0));
    std::string error;
    ASSERT_TRUE(UploadModel(a.client, a.tower, a.pending, 1, &error)) << error;
    // Alice hands node 1 to Bob; Bob tries to take node 2, which he does not hold, and is told no.
    ASSERT_TRUE(a.client.GrantOwners({{parts.node1, UserBit(1), UserBit(1), UserBit(1)}}, &error));
    ASSERT_TRUE(WaitFor([&] { return b.pending.ownersChanged.load() == 1; }));
    EXPECT_FALSE(b.client.GrantOwners({{parts.node2, UserBit(1), UserBit(1), UserBit(1)}}, &error));
    EXPECT_NE(error.find("无权授权"), std::string::npos) << error;
    CTower::SetCurTower(&b.tower);
    ASSERT_TRUE(LoadTask(b.client, b.tower, &b.task, &error)) << error;
    EXPECT_EQ(b.tower.Node.FromHandle(parts.node1)->permission, UserBit(1));
    EXPECT_EQ(b.tower.Node.FromHandle(parts.node2)->permission, UserBit(0));
    // The owners fetched apply to the local model.
    b.tower.Node.FromHandle(parts.node1)->permission = 0;
    ASSERT_TRUE(FetchPartPermissions(b.client, b.tower, &error));
    EXPECT_EQ(b.tower.Node.FromHandle(parts.node1)->permission, UserBit(1));
}

TEST_F(Vekcollabd, ShortMessagesArriveAndWaitForAUserWhoIsAway)
{
    Client a(server.Transport()), b(server.Transport());
    ASSERT_EQ(Login(a, "alice"), LoginResult::Ok);
    ASSERT_EQ(Login(b, "bob"), LoginResult::Ok);
    ASSERT_TRUE(a.client.SendShortMsg("bob", "你好"));
    ASSERT_TRUE(WaitFor([&] { return b.MessageCount() == 1; }));
    EXPECT_EQ(b.messages[0], "alice:你好");

    bool waitFailed = false, openFailed = false;
    b.client.Logout(&waitFailed, &openFailed);
    EXPECT_FALSE(waitFailed || openFailed);
    ASSERT_TRUE(a.client.SendShortMsg("bob", "later"));
    // The message is stored once the list is answered; bob's logout reaches the server on his
    // own connection, so his state may still read logged-in for a moment.
    USER_STRU users[kUserCount];
    ASSERT_TRUE(WaitFor([&] { return a.client.FetchUserList(users) && users[1].state == 0; }));
    EXPECT_STREQ(users[1].name, "bob");
    ASSERT_EQ(Login(b, "bob"), LoginResult::Ok);
    ASSERT_TRUE(WaitFor([&] { return b.MessageCount() == 2; }));
    EXPECT_EQ(b.messages[1], "alice:later");
}

TEST_F(Vekcollabd, LoginsThatCannotBeServedAreRefused)
{
    Client c(server.Transport());
    EXPECT_EQ(Login(c, "../etc"), LoginResult::BadUser);
    EXPECT_EQ(Login(c, ""), LoginResult::BadUser);
    EXPECT_EQ(c.client.Login(true, "", "zhang", "2.71.1.9"), LoginResult::VersionMismatch);
    // Nothing listens on another root.
    CollabTransport elsewhere = server.Transport();
    elsewhere.socketPath = vektest::Home() / "none" / "vekcollabd.sock";
    CCollabClient lost(elsewhere);
    EXPECT_EQ(lost.Login(true, "", "zhang", CVekDoc::kProductVersion), LoginResult::CoreWait1);
    // The pipe folder is private.
    struct stat st{};
    ASSERT_EQ(::stat((root / "pipes").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    // A listen pipe of a user who has not logged in is refused.
    CPipe pipe;
    EXPECT_EQ(pipe.Open("\\\\.\\Pipe\\Vek\\mallory_ListenPipe", server.Transport()), PipeOpen::Refused);
}

TEST_F(Vekcollabd, RemoteClientsUseTcpOnLoopback)
{
    server.Kill(SIGTERM);
    ASSERT_TRUE(server.Start(root, {"--port", "0"}));
    Client c(server.Transport());
    ASSERT_EQ(c.client.Login(false, "127.0.0.1", "remote", CVekDoc::kProductVersion), LoginResult::Ok);
    EXPECT_GE(c.client.GetNewHandle(), 0x20u);
}

TEST_F(Vekcollabd, AKilledServerKeepsEveryConfirmedUpload)
{
    std::string error;
    uint32_t node2 = 0;
    {
        Client a(server.Transport());
        ASSERT_EQ(Login(a, "alice"), LoginResult::Ok);
        CTower::SetCurTower(&a.tower);
        auto parts = MakeTower(a.tower, UserBit(0));
        node2 = parts.node2;
        a.tower.Node.FromHandle(node2)->pos.z = 1234;
        // The upload is reported saved only once the server has stored it: killed right after,
        // the server loses nothing of it.
        ASSERT_TRUE(UploadModel(a.client, a.tower, a.pending, 1, &error)) << error;
        server.Kill(SIGKILL);
    }
    ASSERT_TRUE(server.Start(root));
    Client b(server.Transport());
    ASSERT_EQ(Login(b, "bob"), LoginResult::Ok);
    CTower::SetCurTower(&b.tower);
    ASSERT_TRUE(LoadTask(b.client, b.tower, &b.task, &error)) << error;
    ASSERT_NE(b.tower.Node.FromHandle(node2), nullptr);
    EXPECT_EQ(b.tower.Node.FromHandle(node2)->pos.z, 1234.0);
    // Users keep their numbers across the restart.
    Client a(server.Transport());
    ASSERT_EQ(Login(a, "alice"), LoginResult::Ok);
    EXPECT_EQ(a.client.UserNo(), 0);
}

} // namespace
