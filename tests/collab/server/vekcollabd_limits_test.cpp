// vekcollabd as a real process on a temporary root, at its limits: TCP only when asked for, silent
// connections that keep nobody out, one short-message limit for server and client, a listener that
// says when it loses the server, one bound on what unfinished frame streams hold, and user numbers
// given up by users who are away and own nothing.
#include "collab/exchange.h"
#include "collab_member.h"
#include "collab_server_fixture.h"
#include "collab_tower.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <sstream>

namespace {

using namespace collabtest;

struct Peer {
    explicit Peer(const CollabTransport& t) : client(t)
    {
        CollabNotices n;
        n.shortMsg = [this](const CString& s, const CString& t) {
            std::lock_guard<std::mutex> lock(mutex);
            messages.push_back(s.Str() + ":" + t.Str());
        };
        n.listenerStopped = [this] { ++stopped; };
        client.SetNotices(n);
    }
    std::vector<std::string> Messages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
    CCollabClient client;
    std::mutex mutex;
    std::vector<std::string> messages;
    std::atomic<int> stopped{0};
};

// A grant request whose frame stream carries no record and `frames` frames; the last one ends the
// stream only when `finish` is set.
std::string GrantStream(size_t frames, bool finish)
{
    std::string out = EncodeHeader({0, PIPE_REQ_GRANT, 0});
    std::string frame(kPipeFrameBytes, '\0');
    for (size_t i = 0; i < frames; ++i) {
        frame[kPipeFrameData] = finish && i + 1 == frames ? 0 : 1;
        out += frame;
    }
    return out;
}

// The last frame of an unfinished stream.
std::string LastFrame() { return std::string(kPipeFrameBytes, '\0'); }

// A handle asked for and answered on the pipe: the server is still serving it.
bool HandleAnswered(CPipe& pipe)
{
    uint8_t reply[4];
    return pipe.WriteFull(EncodeHeader({0, PIPE_REQ_NEW_HANDLE, 0})) && pipe.ReadFull(reply, 4);
}

class VekcollabdLimits : public testing::Test {
protected:
    void SetUp() override { root = vektest::Home() / "server"; }
    void TearDown() override { CTower::SetCurTower(nullptr); }
    LoginResult Login(Peer& c, const std::string& name)
    {
        return c.client.Login(true, "", name.c_str(), CVekDoc::kProductVersion);
    }
    std::filesystem::path root;
    ServerProcess server;
};

TEST_F(VekcollabdLimits, TcpOpensOnlyWhenAsked)
{
    // By default only the local socket, which checks its peer's account.
    ASSERT_TRUE(server.Start(root));
    EXPECT_EQ(server.Port(), -1);
    EXPECT_TRUE(TcpListenPorts(server.Pid()).empty());
    EXPECT_FALSE(std::filesystem::exists(root / "pipes" / "vekcollabd.port"));
    server.Kill(SIGTERM);

    // --port opens it, on the loopback address unless --bind says otherwise.
    ASSERT_TRUE(server.Start(root, {"--port", "0"}));
    ASSERT_GT(server.Port(), 0);
    EXPECT_EQ(TcpListenPorts(server.Pid()), std::set<int>{server.Port()});
    Peer c(server.Transport());
    ASSERT_EQ(c.client.Login(false, "127.0.0.1", "remote", CVekDoc::kProductVersion), LoginResult::Ok);
    EXPECT_GE(c.client.GetNewHandle(), 0x20u);
    c.client.Disconnect();
    server.Kill(SIGTERM);

    ASSERT_TRUE(server.Start(root, {"--bind", "127.0.0.1", "--port", "0"}));
    EXPECT_EQ(TcpListenPorts(server.Pid()), std::set<int>{server.Port()});
}

TEST_F(VekcollabdLimits, ConnectionsThatNeverGreetKeepNoUserOrLoginOut)
{
    ASSERT_TRUE(server.Start(root));
    Peer alice(server.Transport());
    ASSERT_EQ(Login(alice, "alice"), LoginResult::Ok);
    // More silent connections than the server serves at once, all accepted before the login
    // below asks.
    std::vector<int> silent;
    for (int i = 0; i < 100; ++i) {
        int fd = ConnectSilently(DefaultCollabSocketPath(root));
        ASSERT_GE(fd, 0);
        silent.push_back(fd);
    }
    Peer bob(server.Transport());
    ASSERT_EQ(Login(bob, "bob"), LoginResult::Ok);
    EXPECT_GE(alice.client.GetNewHandle(), 0x20u);
    ASSERT_TRUE(alice.client.SendShortMsg("bob", "hello"));
    ASSERT_TRUE(WaitFor([&] { return bob.Messages().size() == 1; }));
    EXPECT_EQ(bob.Messages()[0], "alice:hello");
    for (int fd : silent)
        ::close(fd);
}

TEST_F(VekcollabdLimits, AGreetingThatDoesNotComeInTimeEndsTheConnection)
{
    // The time limit is a setting; the connections are closed by the server, whatever the
    // limit of a request.
    ASSERT_TRUE(server.Start(root, {"--greeting-timeout", "1500", "--timeout", "600000"}));
    int silent = ConnectSilently(DefaultCollabSocketPath(root));
    int halfway = ConnectSilently(DefaultCollabSocketPath(root));
    ASSERT_GE(silent, 0);
    ASSERT_GE(halfway, 0);
    // The greeting's length and part of its name: a greeting spread out ends the same way.
    ASSERT_EQ(::send(halfway, "\x0c\x00Vek", 5, MSG_NOSIGNAL), 5);
    for (int fd : {silent, halfway}) {
        char c;
        EXPECT_EQ(::recv(fd, &c, 1, 0), 0); // the server hung up
        ::close(fd);
    }
    Peer alice(server.Transport());
    EXPECT_EQ(Login(alice, "alice"), LoginResult::Ok);
}

TEST_F(VekcollabdLimits, AShortMessageTheReceiverCouldNotTakeIsRefused)
{
    ASSERT_TRUE(server.Start(root));
    // The sender's name is longer than the receiver's: the notice is longer than the request.
    const std::string sender(kUserNameBytes, 'x');
    Peer a(server.Transport()), b(server.Transport());
    ASSERT_EQ(Login(a, sender), LoginResult::Ok);
    ASSERT_EQ(Login(b, "bob"), LoginResult::Ok);
    const std::string text(kMaxNoticeBytes - 8 - 3 - 10, 'a');
    ASSERT_LE(EncodeShortMsg("bob", text).size(), kMaxNoticeBytes);
    ASSERT_GT(EncodeShortMsg(sender, text).size(), kMaxNoticeBytes);

    // The client does not send it...
    std::string error;
    EXPECT_FALSE(a.client.SendShortMsg("bob", text.c_str(), &error));
    EXPECT_EQ(error, "短消息太长，未发送");
    // ... and the server does not take it from a client that does.
    CPipe raw;
    ASSERT_EQ(raw.Open(FormatListenPipeName(true, "", sender.c_str()), server.Transport()), PipeOpen::Opened);
    std::string payload = EncodeShortMsg("bob", text);
    ASSERT_TRUE(raw.WriteFull(EncodeHeader({int32_t(payload.size()), PIPE_REQ_SHORT_MSG, 0}) + payload));
    EXPECT_TRUE(HandleAnswered(raw));

    // Bob still hears what comes next, and the refused message never reached him.
    ASSERT_TRUE(a.client.SendShortMsg("bob", "after"));
    ASSERT_TRUE(WaitFor([&] { return !b.Messages().empty(); }));
    EXPECT_EQ(b.Messages(), std::vector<std::string>{sender.substr(0, kShortMsgSenderKept) + ":after"});
    EXPECT_EQ(b.stopped.load(), 0);
}

TEST_F(VekcollabdLimits, AListenerThatLosesTheServerSaysSoAndALoginStartsItAgain)
{
    ASSERT_TRUE(server.Start(root));
    Peer alice(server.Transport()), bob(server.Transport());
    ASSERT_EQ(Login(alice, "alice"), LoginResult::Ok);
    ASSERT_EQ(Login(bob, "bob"), LoginResult::Ok);
    server.Kill(SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return alice.stopped.load() == 1 && bob.stopped.load() == 1; }));

    ASSERT_TRUE(server.Start(root));
    ASSERT_EQ(Login(alice, "alice"), LoginResult::Ok);
    ASSERT_EQ(Login(bob, "bob"), LoginResult::Ok);
    ASSERT_TRUE(bob.client.SendShortMsg("alice", "back"));
    ASSERT_TRUE(WaitFor([&] { return alice.Messages().size() == 1; }));
    EXPECT_EQ(alice.Messages()[0], "bob:back");
    // A logout is no loss.
    bool waitFailed = false, openFailed = false;
    alice.client.Logout(&waitFailed, &openFailed);
    EXPECT_EQ(alice.stopped.load(), 1);
}

TEST_F(VekcollabdLimits, UnfinishedFrameStreamsShareOneBound)
{
    constexpr size_t kBound = 4u << 20;
    ASSERT_TRUE(server.Start(root, {"--stream-memory", std::to_string(kBound), "--timeout", "600000"}));
    Peer alice(server.Transport()), bob(server.Transport());
    ASSERT_EQ(Login(alice, "alice"), LoginResult::Ok);
    ASSERT_EQ(Login(bob, "bob"), LoginResult::Ok);
    CollabTransport t = server.Transport(600000);
    auto open = [&](const char* user, CPipe& pipe) {
        return pipe.Open(FormatListenPipeName(true, "", user), t) == PipeOpen::Opened;
    };
    const size_t framesInBound = kBound / kPipeFrameData;

    // One stream past the bound is refused.
    {
        CPipe pipe;
        ASSERT_TRUE(open("alice", pipe));
        bool served = pipe.WriteFull(GrantStream(framesInBound + 16, true)) && HandleAnswered(pipe);
        EXPECT_FALSE(served);
    }
    // Three quarters held by Alice's unfinished stream, taken in whole by the server, leave no
    // room for Bob's half...
    CPipe held;
    ASSERT_TRUE(open("alice", held));
    ASSERT_TRUE(held.WriteFull(GrantStream(framesInBound * 3 / 4, false)));
    ASSERT_TRUE(WaitFor([&] {
        int unread = -1;
        return ::ioctl(held.Fd(), SIOCOUTQ, &unread) == 0 && unread == 0;
    }));
    {
        CPipe pipe;
        ASSERT_TRUE(open("bob", pipe));
        bool served = pipe.WriteFull(GrantStream(framesInBound / 2, true)) && HandleAnswered(pipe);
        EXPECT_FALSE(served);
    }
    // ... until her stream is finished.
    ASSERT_TRUE(held.WriteFull(LastFrame()));
    EXPECT_TRUE(HandleAnswered(held));
    CPipe pipe;
    ASSERT_TRUE(open("bob", pipe));
    EXPECT_TRUE(pipe.WriteFull(GrantStream(framesInBound / 2, true)) && HandleAnswered(pipe));
}

TEST_F(VekcollabdLimits, AUserWhoIsAwayAndOwnsNothingGivesUpTheNumber)
{
    ASSERT_TRUE(server.Start(root));
    std::string error;
    bool waitFailed = false, openFailed = false;
    // Alice owns part of the tower.
    {
        Peer alice(server.Transport());
        ASSERT_EQ(Login(alice, "alice"), LoginResult::Ok);
        ASSERT_EQ(alice.client.UserNo(), 0);
        CTower tower;
        CTower::SetCurTower(&tower);
        MakeTower(tower, UserBit(0));
        std::atomic<int32_t> mask{0}, owners{0};
        ASSERT_TRUE(UploadModel(alice.client, tower, {mask, owners}, 1, &error)) << error;
        ASSERT_GE(alice.client.GetNewHandle(), 0x20u); // the upload is in
        CTower::SetCurTower(nullptr);
        alice.client.Logout(&waitFailed, &openFailed);
    }
    // Every other number is taken once; the last user stays and watches the others leave.
    Peer watcher(server.Transport());
    for (int i = 1; i < kUserCount - 1; ++i) {
        Peer c(server.Transport());
        ASSERT_EQ(Login(c, "user" + std::to_string(i)), LoginResult::Ok);
        ASSERT_EQ(c.client.UserNo(), i);
        c.client.Logout(&waitFailed, &openFailed);
    }
    ASSERT_EQ(Login(watcher, "watcher"), LoginResult::Ok);
    ASSERT_EQ(watcher.client.UserNo(), kUserCount - 1);
    USER_STRU users[kUserCount];
    ASSERT_TRUE(WaitFor([&] {
        if (!watcher.client.FetchUserList(users))
            return false;
        for (int i = 0; i < kUserCount - 1; ++i)
            if (users[i].state != 0)
                return false;
        return true;
    }));

    // A new name takes the lowest number of a user who owns nothing; Alice keeps hers.
    Peer newcomer(server.Transport());
    ASSERT_EQ(Login(newcomer, "newcomer"), LoginResult::Ok);
    EXPECT_EQ(newcomer.client.UserNo(), 1);
    ASSERT_TRUE(watcher.client.FetchUserList(users));
    EXPECT_STREQ(users[1].name, "newcomer");
    Peer alice(server.Transport());
    ASSERT_EQ(Login(alice, "alice"), LoginResult::Ok);
    EXPECT_EQ(alice.client.UserNo(), 0);
    // The number is given up for good: the old name comes back with the next free one.
    Peer back(server.Transport());
    ASSERT_EQ(Login(back, "user1"), LoginResult::Ok);
    EXPECT_EQ(back.client.UserNo(), 2);
}

// A new part is its uploader's alone, and the tower the server keeps has a cap: an upload of new
// parts in other users' names, an upload past the cap and one that would take the stored tower
// past it are each refused with the reason, the stored tower as it was. Before, all were stored:
// one user's tower of 491 MiB took the server to 3.7 GB, and every task load after it carried it.
TEST(VekcollabdTower, NewPartsAreTheUploadersAloneAndTheTowerHasACap)
{
    const size_t cap = 200000;
    ServerProcess server;
    ASSERT_TRUE(server.Start(vektest::Home() / "capped", {"--tower-bytes", std::to_string(cap)}));
    Member alice(server.Transport()), bob(server.Transport());
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    std::string error;

    CNode* shared = alice.NewNode(10);
    shared->permission = UserBit(0) | UserBit(1);
    EXPECT_FALSE(alice.Upload(&error));
    EXPECT_NE(error.find(FormatText("0X%X", shared->handle).Str()), std::string::npos) << error;
    shared->permission = UserBit(0);
    ASSERT_TRUE(alice.Upload(&error)) << error;

    // What one node takes in an image.
    size_t perNode = 0;
    {
        CTower sample;
        CTower::SetCurTower(&sample);
        for (int i = 0; i < 100; ++i)
            sample.Node.Add(false)->permission = UserBit(1);
        CMemBuffer buf(0);
        WriteModelImage(sample, buf, UploadLayout(1), 0);
        perNode = size_t(buf.GetLength()) / 100;
    }
    // Nodes under handles of the user's own choosing (the server moves its counter past them).
    auto addNodes = [](Member& m, uint32_t first, size_t count) {
        CTower::SetCurTower(&m.tower);
        for (size_t i = 0; i < count; ++i) {
            CNode* n = m.tower.Node.Add(false);
            m.tower.Node.SetHandle(n, first + uint32_t(i));
            n->permission = UserBit(m.client.UserNo());
        }
    };
    addNodes(alice, 0x100000, cap / perNode + 10);
    EXPECT_FALSE(alice.Upload(&error));
    // A cap below one MiB is given in bytes (it read "0 MB").
    EXPECT_NE(error.find("超出服务器的上限（200000 字节）"), std::string::npos) << error;
    // Each of two uploads within the cap, together past it: the second is refused.
    CTower::SetCurTower(&alice.tower);
    alice.tower.Node.Empty();
    addNodes(alice, 0x200000, cap * 6 / 10 / perNode);
    ASSERT_TRUE(alice.Upload(&error)) << error;
    addNodes(bob, 0x300000, cap * 6 / 10 / perNode);
    EXPECT_FALSE(bob.Upload(&error));
    EXPECT_NE(error.find("超出服务器的上限"), std::string::npos) << error;

    Loaded checker(server.Transport());
    ASSERT_TRUE(checker.ok) << checker.error;
    EXPECT_EQ(checker.member.tower.Node.FromHandle(shared->handle), nullptr); // gone with alice's last upload
    EXPECT_NE(checker.member.tower.Node.FromHandle(0x200000), nullptr);
    EXPECT_EQ(checker.member.tower.Node.FromHandle(0x100000), nullptr);
    EXPECT_EQ(checker.member.tower.Node.FromHandle(0x300000), nullptr);
    CTower::SetCurTower(nullptr);
}

// The server is started again with a cap below the tower it stores. Before, it said nothing and
// then refused every save, deletions too; now it says so at start, keeps serving the tower, and a
// save that makes the tower smaller goes through, while one that makes it larger is refused.
TEST(VekcollabdTower, ACapBelowTheStoredTowerIsToldAtStartAndASaveThatShrinksItIsTaken)
{
    const std::filesystem::path root = vektest::Home() / "lowered";
    ServerProcess server;
    ASSERT_TRUE(server.Start(root));
    std::string error;
    std::vector<uint32_t> nodes;
    {
        Member alice(server.Transport());
        ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
        ASSERT_TRUE(alice.Load(&error)) << error;
        for (int i = 0; i < 200; ++i)
            nodes.push_back(alice.NewNode(10.0 * i)->handle);
        ASSERT_TRUE(alice.Upload(&error)) << error;
        alice.client.Disconnect();
    }
    server.Kill(SIGTERM);
    server.errorLog = vektest::Home() / "lowered.err";
    ASSERT_TRUE(server.Start(root, {"--tower-bytes", "4000"}));
    std::string said;
    {
        std::ifstream in(server.errorLog);
        std::getline(in, said, '\0');
    }
    EXPECT_NE(said.find("larger than --tower-bytes (4000)"), std::string::npos) << said;

    Member alice(server.Transport());
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    ASSERT_TRUE(alice.Load(&error)) << error;
    CTower::SetCurTower(&alice.tower);
    for (size_t i = 0; i < 50; ++i)
        ASSERT_EQ(alice.tower.Node.DeleteByHandle(nodes[i]), 1);
    EXPECT_TRUE(alice.Upload(&error)) << error;
    for (int i = 0; i < 100; ++i)
        alice.NewNode(5000.0 + i);
    EXPECT_FALSE(alice.Upload(&error));
    EXPECT_NE(error.find("超出服务器的上限（4000 字节）"), std::string::npos) << error;

    Loaded checker(server.Transport());
    ASSERT_TRUE(checker.ok) << checker.error;
    EXPECT_EQ(checker.member.tower.Node.FromHandle(nodes[0]), nullptr);
    EXPECT_NE(checker.member.tower.Node.FromHandle(nodes[199]), nullptr);
    EXPECT_EQ(checker.member.tower.Node.GetNodeNum(), 150);
    CTower::SetCurTower(nullptr);
}

} // namespace
