// vekcollabd keeping users to what is theirs: uploads checked against the owner masks record by
// record, a name in use kept from other TCP peers with its pipes and its logout, listen pipes and
// greetings bounded so that nobody keeps the others' logins out, and a bounded message queue for a
// user who is away.
#include "collab/exchange.h"
#include "collab/model_image.h"
#include "collab_server_fixture.h"
#include "collab_tower.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <mutex>

namespace collabaccesstest {

using namespace collabtest;

struct User {
    explicit User(const CollabTransport& t) : client(t)
    {
        CollabNotices n;
        n.shortMsg = [this](const CString& s, const CString& t) {
            std::lock_guard<std::mutex> lock(mutex);
            messages.push_back(s.Str() + ":" + t.Str());
        };
        client.SetNotices(n);
    }
    LoginResult Login(const std::string& name) { return client.Login(true, "", name.c_str(), CVekDoc::kProductVersion); }
    std::vector<std::string> Messages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
    bool Load(std::string* error)
    {
        CTower::SetCurTower(&tower);
        return LoadTask(client, tower, &task, error);
    }
    bool Upload(std::string* error)
    {
        CTower::SetCurTower(&tower);
        std::atomic<int32_t> mask{0}, owners{0};
        return UploadModel(client, tower, {mask, owners}, 1, error);
    }
    CCollabClient client;
    std::mutex mutex;
    std::vector<std::string> messages;
    CTower tower;
    int32_t task = 0;
};

std::string Hex(uint32_t handle) { return FormatText("0X%X", handle).Str(); }

// A TCP connection to the server's port from a source address of the loopback network: a peer
// on another machine, as far as the server can tell.
int ConnectFrom(const char* source, int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Names a pipe on an open connection; the server's answer byte, -1 when none came.
int Greet(CPipe& pipe, const std::string& name)
{
    std::string hello{char(name.size() & 0xFF), char(name.size() >> 8)};
    uint8_t answer = 0;
    if (!pipe.WriteFull(hello + name) || !pipe.ReadFull(&answer, 1))
        return -1;
    return answer;
}

class VekcollabdAccess : public testing::Test {
protected:
    void SetUp() override { root = vektest::Home() / "server"; }
    void TearDown() override { CTower::SetCurTower(nullptr); }
    std::filesystem::path root;
    ServerProcess server;
};

TEST_F(VekcollabdAccess, AnUploadThatTouchesWhatItsUserDoesNotHoldIsRefusedNamingTheParts)
{
    ASSERT_TRUE(server.Start(root));
    std::string error;
    User alice(server.Transport()), bob(server.Transport());
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    const uint32_t a = UserBit(0), b = UserBit(1);
    TowerParts parts = MakeTower(alice.tower, a);
    ASSERT_TRUE(alice.Upload(&error)) << error;
    // Bob is given the start of the angle, nothing else.
    ASSERT_TRUE(alice.client.GrantOwners({{parts.angle, a, b, a}}, &error)) << error;

    struct Case {
        const char* what;
        std::function<void(CTower&)> change;
        uint32_t refused; // 0: the upload is Bob's to make
    };
    const std::vector<Case> cases = {
        {"gives himself Alice's node and moves it",
         [&](CTower& t) {
             t.Node.FromHandle(parts.node1)->permission = b;
             t.Node.FromHandle(parts.node1)->pos.z = 99;
         },
         parts.node1},
        {"takes the angle whose start alone is his",
         [&](CTower& t) { t.Jg.FromHandle(parts.angle)->permission = b; }, parts.angle},
        {"makes a node of his under the handle of Alice's plate",
         [&](CTower& t) {
             CNode* n = t.Node.Add(false);
             t.Node.SetHandle(n, parts.plate);
             n->permission = b;
         },
         parts.plate},
        {"deletes the angle whose start alone is his",
         [&](CTower& t) {
             CJgPart* jg = t.Jg.FromHandle(parts.angle);
             t.HuoQuJg.FromHandle(parts.bent)->segList.Empty();
             for (CHuoQuDatum& d : t.Plank.FromHandle(parts.plate)->EditBends().huoQuDatum)
                 if (d.jg == jg)
                     d.jg = nullptr;
             t.Jg.DeleteByHandle(parts.angle);
         },
         parts.angle},
        {"moves the start he holds",
         [&](CTower& t) { t.Jg.FromHandle(parts.angle)->startPos.x = 50; }, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(bob.Load(&error)) << error;
        c.change(bob.tower);
        bool stored = bob.Upload(&error);
        if (c.refused) {
            EXPECT_FALSE(stored) << c.what;
            EXPECT_NE(error.find(Hex(c.refused)), std::string::npos) << c.what << ": " << error;
        } else {
            EXPECT_TRUE(stored) << c.what << ": " << error;
        }
        // What the server holds is Alice's as she left it, but for the start Bob holds.
        ASSERT_TRUE(alice.Load(&error)) << error;
        CNode* node1 = alice.tower.Node.FromHandle(parts.node1);
        CJgPart* angle = alice.tower.Jg.FromHandle(parts.angle);
        ASSERT_NE(node1, nullptr) << c.what;
        ASSERT_NE(angle, nullptr) << c.what;
        EXPECT_EQ(node1->permission, a) << c.what;
        EXPECT_EQ(node1->pos.z, 0.0) << c.what;
        EXPECT_EQ(angle->permission, a) << c.what;
        EXPECT_EQ(angle->startPermission, b) << c.what;
        EXPECT_EQ(alice.tower.Plank.FromHandle(parts.plate) != nullptr, true) << c.what;
        EXPECT_EQ(alice.tower.Node.FromHandle(parts.plate), nullptr) << c.what;
        EXPECT_EQ(angle->startPos.x, c.refused ? 0.0 : 50.0) << c.what;
    }
}

TEST_F(VekcollabdAccess, ANameInUseOverTcpStaysWithThePeerThatLoggedItIn)
{
    ASSERT_TRUE(server.Start(root, {"--port", "0"}));
    const int port = server.Port();
    User alice(server.Transport()), bob(server.Transport());
    ASSERT_EQ(alice.client.Login(false, "127.0.0.1", "alice", CVekDoc::kProductVersion), LoginResult::Ok);
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    const int32_t number = alice.client.UserNo();

    // Mallory, at another address, asks for her name, her pipes and her logout.
    {
        CPipe core(ConnectFrom("127.0.0.2", port));
        ASSERT_EQ(Greet(core, "Vek\\CorePipe"), kPipeAnswerOpen);
        uint8_t reply[4] = {};
        ASSERT_TRUE(core.WriteFull(EncodeHeader({5, PIPE_REQ_LOGIN, 0}) + "alice") && core.ReadFull(reply, 4));
        EXPECT_EQ(int32_t(reply[0] | reply[1] << 8 | reply[2] << 16 | uint32_t(reply[3]) << 24), kLoginNameInUse);
    }
    for (const char* pipe : {"Vek\\alice_ListenPipe", "Vek\\alice_SendPipe"}) {
        CPipe stolen(ConnectFrom("127.0.0.2", port));
        EXPECT_EQ(Greet(stolen, pipe), kPipeAnswerNone) << pipe;
    }
    {
        CPipe logout(ConnectFrom("127.0.0.2", port));
        ASSERT_EQ(Greet(logout, "Vek\\CorePipe"), kPipeAnswerOpen);
        ASSERT_TRUE(logout.WriteFull(EncodeHeader({0, PIPE_REQ_LOGOUT, uint8_t(number)})));
        char byte;
        EXPECT_FALSE(logout.ReadFull(&byte, 1)); // the server is done with it
    }
    // Alice is still logged in and still hears her messages.
    USER_STRU users[kUserCount];
    ASSERT_TRUE(bob.client.FetchUserList(users));
    EXPECT_NE(users[number].state, 0);
    ASSERT_TRUE(bob.client.SendShortMsg("alice", "still yours"));
    ASSERT_TRUE(WaitFor([&] { return alice.Messages().size() == 1; }));
    EXPECT_EQ(alice.Messages()[0], "bob:still yours");
    // Through the client the refusal says why.
    CCollabClient mallory(server.Transport());
    EXPECT_EQ(mallory.Login(true, "", "alice", CVekDoc::kProductVersion), LoginResult::BadUser);
    EXPECT_EQ(mallory.LoginReason(), LoginRefusalText(kLoginNameInUse));
}

TEST_F(VekcollabdAccess, ListenPipesAreBoundedPerUserAndKeepNoLoginOut)
{
    ASSERT_TRUE(server.Start(root));
    // Seventeen users with four listen pipes each: more than the connections the server serves
    // at once, and before, enough to keep every login out.
    std::vector<std::unique_ptr<User>> users;
    std::vector<CPipe> extra;
    for (int i = 0; i < 17; ++i) {
        users.push_back(std::make_unique<User>(server.Transport()));
        std::string name = "user" + std::to_string(i);
        ASSERT_EQ(users.back()->Login(name), LoginResult::Ok);
        for (int k = 0; k < 3; ++k) {
            extra.emplace_back();
            ASSERT_EQ(extra.back().Open(FormatListenPipeName(true, "", name.c_str()), server.Transport()),
                      PipeOpen::Opened);
        }
    }
    // A fifth is refused, and the server says why.
    CPipe fifth;
    EXPECT_EQ(fifth.Open(FormatListenPipeName(true, "", "user0"), server.Transport()), PipeOpen::Refused);
    EXPECT_EQ(fifth.LastAnswer(), kPipeAnswerBusy);
    User again(server.Transport());
    EXPECT_EQ(again.Login("user0"), LoginResult::BadUser);
    EXPECT_EQ(again.client.LoginReason(), LoginRefusalText(kLoginNameInUse));
    // Others still log in and are served.
    User late(server.Transport());
    ASSERT_EQ(late.Login("late"), LoginResult::Ok);
    EXPECT_GE(late.client.GetNewHandle(), 0x20u);
}

TEST_F(VekcollabdAccess, AGreetingFloodFromOnePeerPushesOutOnlyItsOwn)
{
    ASSERT_TRUE(server.Start(root, {"--port", "0", "--greeting-timeout", "600000"}));
    const int port = server.Port();
    // A local client has connected and not yet named its pipe...
    CPipe waiting(ConnectSilently(DefaultCollabSocketPath(root)));
    ASSERT_TRUE(waiting.IsOpen());
    // ... when one TCP peer opens more silent connections than the server holds waiting, all of
    // them accepted before the client goes on.
    std::vector<int> flood;
    for (int i = 0; i < 100; ++i) {
        int fd = ConnectFrom("127.0.0.1", port);
        ASSERT_GE(fd, 0);
        flood.push_back(fd);
    }
    ASSERT_TRUE(WaitFor([&] {
        std::map<int, int> listeners = TcpListeners(server.Pid());
        return listeners.count(port) && listeners[port] == 0;
    }));
    // The local client was not pushed out by them.
    EXPECT_EQ(Greet(waiting, "Vek\\CorePipe"), kPipeAnswerOpen);
    for (int fd : flood)
        ::close(fd);
}

TEST_F(VekcollabdAccess, MessagesForAUserWhoIsAwayAreBoundedAndTheSenderTold)
{
    ASSERT_TRUE(server.Start(root));
    User alice(server.Transport()), bob(server.Transport());
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    bool waitFailed = false, openFailed = false;
    bob.client.Logout(&waitFailed, &openFailed);
    USER_STRU users[kUserCount];
    ASSERT_TRUE(WaitFor([&] { return alice.client.FetchUserList(users) && users[1].state == 0; }));

    // 1 MiB waits for one user at most: 17 of these fit, the rest do not.
    const std::string text(60 * 1024, 'm');
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(alice.client.SendShortMsg("bob", text.c_str()));
    ASSERT_TRUE(alice.client.FetchUserList(users)); // the server has taken them all
    ASSERT_TRUE(WaitFor([&] { return alice.Messages().size() == 8; }));
    for (const std::string& m : alice.Messages())
        EXPECT_EQ(m, "协同服务器:用户bob的待收消息已满，这条消息未能送达。");
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    ASSERT_TRUE(WaitFor([&] { return bob.Messages().size() == 17; }));
}

} // namespace collabaccesstest
