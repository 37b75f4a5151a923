// vekcollabd's sessions: a logout closes every pipe of the session and a pipe of an ended session
// does nothing more; a name serves one client at a time and a second one is told why, without
// a storm; logins whose pipes never come give their names and numbers up; a burst of honest
// logins gets in while a large tower is saved; names are text, not blanks, and shown whole.
#include "collab_member.h"
#include "collab_tower.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <thread>

namespace collabsessionstest {

using namespace collabtest;

// The login reply to a name sent on a fresh core pipe (no pipes follow): the user's number or why
// there is none.
int32_t BareLogin(const CollabTransport& transport, const std::string& name, const char* server = "")
{
    CPipe core;
    if (core.Open(FormatCorePipeName(*server == 0, server), transport) != PipeOpen::Opened)
        return INT32_MIN;
    uint8_t reply[4] = {};
    if (!core.WriteFull(EncodeHeader({int32_t(name.size()), PIPE_REQ_LOGIN, 0}) + name) || !core.ReadFull(reply, 4))
        return INT32_MIN;
    return int32_t(reply[0] | reply[1] << 8 | reply[2] << 16 | uint32_t(reply[3]) << 24);
}

class VekcollabdSessions : public testing::Test {
protected:
    void SetUp() override { root = vektest::Home() / "server"; }
    void TearDown() override { CTower::SetCurTower(nullptr); }
    std::filesystem::path root;
    ServerProcess server;
    std::string error;
};

TEST_F(VekcollabdSessions, ALogoutClosesThePipesOfItsSessionOverTcp)
{
    ASSERT_TRUE(server.Start(root, {"--port", "0"}));
    CollabTransport tcp = server.Transport();
    Member alice(tcp), bob(server.Transport());
    ASSERT_EQ(alice.client.Login(false, "127.0.0.1", "alice", CVekDoc::kProductVersion), LoginResult::Ok);
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    TowerParts parts = MakeTower(alice.tower, UserBit(0));
    ASSERT_TRUE(alice.Upload(&error)) << error;
    // A second listen pipe of Alice's session, from her address.
    CPipe old;
    ASSERT_EQ(old.Open(FormatListenPipeName(false, "127.0.0.1", "alice"), tcp), PipeOpen::Opened);
    bool waitFailed = false, openFailed = false;
    alice.client.Logout(&waitFailed, &openFailed);
    USER_STRU users[kUserCount];
    ASSERT_TRUE(WaitFor([&] { return bob.client.FetchUserList(users) && users[0].state == 0; }));

    // The old pipe neither grants her parts away nor speaks in her name: the server closed it.
    const std::vector<std::pair<const char*, std::string>> requests = {
        {"grant", EncodeHeader({0, PIPE_REQ_GRANT, 0}) + EncodeFrameStream(EncodePermStream(
                                                              {{parts.node1, UserBit(1), UserBit(1), UserBit(1)}}))},
        {"message", EncodeHeader({int32_t(EncodeShortMsg("bob", "from alice").size()), PIPE_REQ_SHORT_MSG, 0}) +
                        EncodeShortMsg("bob", "from alice")},
        {"handle", EncodeHeader({0, PIPE_REQ_NEW_HANDLE, 0})},
    };
    for (const auto& [what, bytes] : requests) {
        old.WriteFull(bytes); // may already fail: the server shut the pipe
        uint8_t reply;
        EXPECT_FALSE(old.ReadFull(&reply, 1)) << what;
    }
    // Alice logs in again from elsewhere; her parts are hers and no message came from the old pipe.
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    std::vector<PermRecord> owners;
    ASSERT_TRUE(bob.client.FetchOwners(owners, &error)) << error;
    for (const PermRecord& r : owners)
        EXPECT_EQ(r.mask, UserBit(0)) << r.handle;
    ASSERT_TRUE(alice.client.SendShortMsg("bob", "from alice, really"));
    ASSERT_TRUE(WaitFor([&] { return !bob.Messages().empty(); }));
    EXPECT_EQ(bob.Messages(), std::vector<std::string>{"alice:from alice, really"});
}

TEST_F(VekcollabdSessions, ASecondClientUnderANameInUseIsToldWhyAndNoStormFollows)
{
    ASSERT_TRUE(server.Start(root, {"--port", "0"}));
    struct Case {
        const char* what;
        bool tcp;
    };
    for (const Case& c : {Case{"two windows on one machine", false}, Case{"two clients at one address", true}}) {
        const std::string name = c.tcp ? "bob" : "alice";
        auto login = [&](Member& m) {
            return c.tcp ? m.client.Login(false, "127.0.0.1", name.c_str(), CVekDoc::kProductVersion)
                         : m.Login(name);
        };
        Member first(server.Transport()), second(server.Transport()), other(server.Transport());
        ASSERT_EQ(login(first), LoginResult::Ok) << c.what;
        ASSERT_EQ(other.Login(std::string("other-") + name), LoginResult::Ok) << c.what;
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_EQ(login(second), LoginResult::BadUser) << c.what;
            EXPECT_EQ(second.client.LoginReason(), LoginRefusalText(kLoginNameInUse)) << c.what;
        }
        // The first client keeps its pipes and hears what is sent to it.
        EXPECT_GE(first.client.GetNewHandle(), 0x20u) << c.what;
        ASSERT_TRUE(other.client.SendShortMsg(name.c_str(), "still there"));
        ASSERT_TRUE(WaitFor([&] { return first.Messages().size() == 1; }));
        EXPECT_EQ(first.stopped.load(), 0) << c.what;
        // A client that logs in again (as after a lost listener) takes its own name back at once.
        ASSERT_EQ(login(first), LoginResult::Ok) << c.what;
        EXPECT_GE(first.client.GetNewHandle(), 0x20u) << c.what;
        // Once the first client has gone, the second gets in.
        first.client.Disconnect();
        EXPECT_EQ(login(second), LoginResult::Ok) << c.what;
        EXPECT_EQ(first.stopped.load(), 0) << c.what;
        EXPECT_EQ(second.stopped.load(), 0) << c.what;
    }
}

TEST_F(VekcollabdSessions, LoginsWhosePipesNeverComeGiveTheirNamesAndNumbersUp)
{
    struct Case {
        const char* limit;
        bool expire;
    };
    for (const Case& c : {Case{"0", true}, Case{"600000", false}}) {
        std::filesystem::path at = root / c.limit;
        ASSERT_TRUE(server.Start(at, {"--port", "0", "--login-timeout", c.limit}));
        CollabTransport tcp = server.Transport();
        // Thirty-one logins from one address that never open a pipe take every number.
        for (int i = 0; i < kUserCount; ++i)
            ASSERT_EQ(BareLogin(tcp, "ghost" + std::to_string(i), "127.0.0.1"), i) << c.limit;
        Member ghost(server.Transport()), fresh(server.Transport());
        if (c.expire) {
            EXPECT_EQ(ghost.Login("ghost3"), LoginResult::Ok);
            EXPECT_EQ(fresh.Login("fresh"), LoginResult::Ok);
        } else {
            EXPECT_EQ(ghost.Login("ghost3"), LoginResult::BadUser);
            EXPECT_EQ(ghost.client.LoginReason(), LoginRefusalText(kLoginNameInUse));
            EXPECT_EQ(fresh.Login("fresh"), LoginResult::BadUser);
            EXPECT_EQ(fresh.client.LoginReason(), LoginRefusalText(kLoginNoNumber));
        }
        ghost.client.Disconnect();
        fresh.client.Disconnect();
        server.Kill(SIGTERM);
    }
}

TEST_F(VekcollabdSessions, ABurstOfLoginsGetsInWhileALargeTowerIsSaved)
{
    ASSERT_TRUE(server.Start(root));
    Member builder(server.Transport());
    ASSERT_EQ(builder.Login("builder"), LoginResult::Ok);
    for (int i = 0; i < 20000; ++i) {
        CNode* n = builder.tower.Node.Add(false);
        builder.tower.Node.SetHandle(n, 0x100u + uint32_t(i));
        n->pos = f3dPoint(i, 0, 0);
        n->permission = UserBit(0);
    }
    bool saved = false;
    std::thread save([&] { saved = builder.Upload(&error); });
    constexpr int kTeam = 20;
    std::vector<std::unique_ptr<Member>> team;
    for (int i = 0; i < kTeam; ++i)
        team.push_back(std::make_unique<Member>(server.Transport()));
    const std::vector<LoginResult> results = LogInTogether(team, "member");
    save.join();
    EXPECT_TRUE(saved) << error;
    for (int i = 0; i < kTeam; ++i)
        EXPECT_EQ(results[size_t(i)], LoginResult::Ok) << i << ": " << team[size_t(i)]->client.LoginReason();
    USER_STRU users[kUserCount];
    ASSERT_TRUE(builder.client.FetchUserList(users));
    int online = 0;
    for (const USER_STRU& u : users)
        online += u.state != 0;
    EXPECT_EQ(online, kTeam + 1);
}

TEST_F(VekcollabdSessions, NamesAreTextNotBlanksAndTheListShowsThemWhole)
{
    ASSERT_TRUE(server.Start(root));
    const std::string fifty(kUserNameBytes, 'n');
    struct Case {
        std::string name;
        int32_t reply; // the login reply, or -100 for any number
    };
    const std::vector<Case> cases = {
        {"   ", kLoginBadName},
        {"\xA1\xA1\xA1\xA1", kLoginBadName}, // ideographic spaces
        {"\x81", kLoginBadName},             // a lead byte without its partner
        {"\xFF\xFF", kLoginBadName},
        {fifty + "x", kLoginBadName},
        {fifty, -100},
        {" \xD5\xC5\xC8\xFD ", -100},
    };
    for (const Case& c : cases) {
        int32_t reply = BareLogin(server.Transport(), c.name);
        if (c.reply == -100)
            EXPECT_GE(reply, 0) << c.name;
        else
            EXPECT_EQ(reply, c.reply) << c.name;
    }
    // Through the client a blank name never reaches the server, and the long name is listed whole.
    Member blank(server.Transport()), listed(server.Transport());
    EXPECT_EQ(blank.Login("  "), LoginResult::BadUser);
    ASSERT_EQ(listed.Login("lister"), LoginResult::Ok);
    USER_STRU users[kUserCount];
    ASSERT_TRUE(listed.client.FetchUserList(users));
    bool whole = false;
    for (const USER_STRU& u : users)
        whole = whole || std::string(u.name) == fifty;
    EXPECT_TRUE(whole);
}

} // namespace collabsessionstest
