// vekcollabd keeping each user's parts: an upload deletes only what its client heard of (loaded,
// updated or uploaded, whoever owned it then), and after a login again what it had; a grant hands on mask by mask only what its user holds, and one
// that changes nothing writes nothing; new objects under handles nobody was given move the
// counter past them; user 0 keeps the tower header. Every save a client was told of is in the
// store after a restart.
#include "collab_member.h"
#include "collab_tower.h"

#include <sqlite3.h>

#include <array>
#include <functional>
#include <map>

namespace collabsharingtest {

using namespace collabtest;

class VekcollabdSharing : public testing::Test {
protected:
    void SetUp() override
    {
        root = vektest::Home() / "server";
        ASSERT_TRUE(server.Start(root));
    }
    void TearDown() override { CTower::SetCurTower(nullptr); }

    // The tower as a new client loads it after the server was stopped and started again.
    std::unique_ptr<Loaded> AfterRestart()
    {
        server.Kill(SIGKILL);
        EXPECT_TRUE(server.Start(root));
        auto loaded = std::make_unique<Loaded>(server.Transport());
        EXPECT_TRUE(loaded->ok) << loaded->error;
        return loaded;
    }
    int64_t Count(const char* sql)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2((root / "vekcollabd.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(db);
        return n;
    }
    std::filesystem::path root;
    ServerProcess server;
    std::string error;
};

TEST_F(VekcollabdSharing, AnUploadDeletesOnlyWhatItsClientHeld)
{
    Member alice(server.Transport()), bob(server.Transport());
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    const uint32_t a = UserBit(0), b = UserBit(1);
    ASSERT_TRUE(bob.Load(&error)) << error; // the empty tower

    // Alice saves a node and shares it with Bob, who has not updated since.
    const uint32_t shared = alice.NewNode(100)->handle;
    ASSERT_TRUE(alice.Upload(&error)) << error;
    ASSERT_TRUE(alice.client.GrantOwners({{shared, a | b, a | b, a | b}}, &error)) << error;
    alice.tower.Node.FromHandle(shared)->permission = a | b; // as the grant command leaves it
    ASSERT_TRUE(WaitFor([&] { return bob.ownersChanged.load() == 1; }));
    // Bob saves a node of his own: the shared node stays, nobody having deleted it.
    const uint32_t bobs = bob.NewNode(200)->handle;
    ASSERT_TRUE(bob.Upload(&error)) << error;
    {
        Loaded carol(server.Transport(), "carol");
        ASSERT_TRUE(carol.ok) << carol.error;
        ASSERT_NE(carol.member.tower.Node.FromHandle(shared), nullptr);
        EXPECT_EQ(carol.member.tower.Node.FromHandle(shared)->permission, a | b);
    }

    // Alice moves the shared node.
    alice.tower.Node.FromHandle(shared)->pos.z = 150;
    ASSERT_TRUE(alice.Upload(&error)) << error;

    // What a client held it may still delete: Bob updates, gets the shared node and deletes it.
    ASSERT_TRUE(bob.Update(a, &error)) << error;
    ASSERT_NE(bob.tower.Node.FromHandle(shared), nullptr);
    const uint32_t doomed = alice.NewNode(300)->handle;
    ASSERT_TRUE(alice.Upload(&error)) << error;
    ASSERT_TRUE(bob.Update(a, &error)) << error;
    CTower::SetCurTower(&bob.tower);
    bob.tower.Node.DeleteByHandle(bobs);
    ASSERT_TRUE(bob.Upload(&error)) << error;

    auto after = AfterRestart();
    CTower& t = after->member.tower;
    ASSERT_NE(t.Node.FromHandle(shared), nullptr);
    EXPECT_EQ(t.Node.FromHandle(shared)->pos.z, 150.0);
    EXPECT_EQ(t.Node.FromHandle(shared)->permission, a | b);
    EXPECT_NE(t.Node.FromHandle(doomed), nullptr);
    EXPECT_EQ(t.Node.FromHandle(bobs), nullptr);
}

TEST_F(VekcollabdSharing, OneUserOnTwoClientsKeepsWhatEachSaved)
{
    Member first(server.Transport());
    ASSERT_EQ(first.Login("alice"), LoginResult::Ok);
    ASSERT_TRUE(first.Load(&error)) << error;
    const uint32_t early = first.NewNode(1)->handle;
    ASSERT_TRUE(first.Upload(&error)) << error;
    // The first client goes without a word; a second one of the same user loads and adds a node.
    first.client.Disconnect();
    Member second(server.Transport());
    ASSERT_EQ(second.Login("alice"), LoginResult::Ok);
    ASSERT_TRUE(second.Load(&error)) << error;
    const uint32_t late = second.NewNode(2)->handle;
    ASSERT_TRUE(second.Upload(&error)) << error;
    second.client.Disconnect();
    // The first comes back and saves what it has, which lacks the second's node.
    ASSERT_EQ(first.Login("alice"), LoginResult::Ok);
    first.tower.Node.FromHandle(early)->pos.z = 11;
    ASSERT_TRUE(first.Upload(&error)) << error;

    auto after = AfterRestart();
    ASSERT_NE(after->member.tower.Node.FromHandle(early), nullptr);
    EXPECT_EQ(after->member.tower.Node.FromHandle(early)->pos.z, 11.0);
    EXPECT_NE(after->member.tower.Node.FromHandle(late), nullptr);
}

// A deletion the client was told is saved is in the store: of a part granted to its user after
// the client had it, and of its own part after the client logged in again (before, both stayed:
// the server deleted only what the pipe had been sent of the user's own since its last load).
TEST_F(VekcollabdSharing, DeletionsOfGrantedPartsAndAfterALoginAgainAreStored)
{
    Member alice(server.Transport()), bob(server.Transport());
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    const uint32_t a = UserBit(0), b = UserBit(1);
    ASSERT_TRUE(alice.Load(&error)) << error;
    ASSERT_TRUE(bob.Load(&error)) << error;
    const uint32_t granted = alice.NewNode(100)->handle;
    const uint32_t own = alice.NewNode(200)->handle;
    const uint32_t kept = alice.NewNode(300)->handle;
    ASSERT_TRUE(alice.Upload(&error)) << error;

    // Bob gets Alice's node with an update; she hands it to him alone; he fetches the owners,
    // deletes it and saves.
    ASSERT_TRUE(bob.Update(a, &error)) << error;
    ASSERT_TRUE(alice.client.GrantOwners({{granted, b, b, b}}, &error)) << error;
    alice.tower.Node.FromHandle(granted)->permission = b; // as the grant command leaves it
    ASSERT_TRUE(WaitFor([&] { return bob.ownersChanged.load() == 1; }));
    ASSERT_TRUE(FetchPartPermissions(bob.client, bob.tower, &error)) << error;
    CTower::SetCurTower(&bob.tower);
    ASSERT_EQ(bob.tower.Node.DeleteByHandle(granted), 1);
    ASSERT_TRUE(bob.Upload(&error)) << error;

    // Alice's connection breaks; she logs in again, deletes her own node and saves.
    alice.client.Disconnect();
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    CTower::SetCurTower(&alice.tower);
    ASSERT_EQ(alice.tower.Node.DeleteByHandle(own), 1);
    ASSERT_TRUE(alice.Upload(&error)) << error;

    auto after = AfterRestart();
    CTower& t = after->member.tower;
    EXPECT_EQ(t.Node.FromHandle(granted), nullptr);
    EXPECT_EQ(t.Node.FromHandle(own), nullptr);
    EXPECT_NE(t.Node.FromHandle(kept), nullptr);
}

TEST_F(VekcollabdSharing, AGrantHandsOnEachMaskOnlyByItsHolder)
{
    Member alice(server.Transport()), bob(server.Transport()), carol(server.Transport());
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    ASSERT_EQ(carol.Login("carol"), LoginResult::Ok);
    const uint32_t a = UserBit(0), b = UserBit(1), c = UserBit(2);
    TowerParts parts = MakeTower(alice.tower, a);
    ASSERT_TRUE(alice.Upload(&error)) << error;
    // Bob is given the end of Alice's angle, nothing else.
    ASSERT_TRUE(alice.client.GrantOwners({{parts.angle, a, a, b}}, &error)) << error;
    ASSERT_TRUE(WaitFor([&] { return bob.ownersChanged.load() == 1; }));

    // A grant that would change a mask its user does not hold is refused whole, with the reason
    // (before, it was answered as done).
    struct Case {
        const char* what;
        PermRecord sent;
        std::array<uint32_t, 3> after; // main, start, end
        bool granted;
    };
    const std::vector<Case> cases = {
        {"takes all three masks", {parts.angle, b, b, b}, {a, a, b}, false},
        {"takes the main section alone", {parts.angle, b, a, b}, {a, a, b}, false},
        {"hands the end he holds to Carol", {parts.angle, a, a, c}, {a, a, c}, true},
        {"takes the end back from Carol", {parts.angle, a, a, b}, {a, a, c}, false},
        {"takes Alice's node", {parts.node1, b, b, b}, {a, a, a}, false},
    };
    for (const Case& k : cases) {
        error.clear();
        EXPECT_EQ(bob.client.GrantOwners({k.sent}, &error), k.granted) << k.what << ": " << error;
        if (!k.granted)
            EXPECT_NE(error.find("无权授权"), std::string::npos) << k.what << ": " << error;
        std::vector<PermRecord> owners;
        ASSERT_TRUE(carol.client.FetchOwners(owners, &error)) << error;
        PermRecord now{};
        for (const PermRecord& r : owners)
            if (r.handle == k.sent.handle)
                now = r;
        EXPECT_EQ((std::array<uint32_t, 3>{now.mask, now.startMask, now.endMask}), k.after) << k.what;
    }
    // Carol holds the end now; Bob, holding nothing of the angle, cannot move it with an upload.
    ASSERT_TRUE(bob.Load(&error)) << error;
    bob.ownersChanged = 0; // he loaded the owners as they are
    CJgPart* angle = bob.tower.Jg.FromHandle(parts.angle);
    angle->SetPermission(b);
    angle->startPos.x = 77;
    EXPECT_FALSE(bob.Upload(&error));
    EXPECT_NE(error.find(FormatText("0X%X", parts.angle).Str()), std::string::npos) << error;

    auto after = AfterRestart();
    CJgPart* stored = after->member.tower.Jg.FromHandle(parts.angle);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->permission, a);
    EXPECT_EQ(stored->startPermission, a);
    EXPECT_EQ(stored->endPermission, c);
    EXPECT_EQ(stored->startPos.x, 0.0);
}

TEST_F(VekcollabdSharing, AGrantThatChangesNothingWritesNothing)
{
    Member alice(server.Transport()), bob(server.Transport());
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    const uint32_t a = UserBit(0), b = UserBit(1);
    TowerParts parts = MakeTower(alice.tower, a);
    ASSERT_TRUE(alice.Upload(&error)) << error;
    ASSERT_TRUE(alice.client.GrantOwners({{parts.node1, a | b, a | b, a | b}}, &error)) << error;
    ASSERT_EQ(Count("SELECT count(*) FROM grants"), 1);
    const int64_t pages = Count("PRAGMA page_count");

    // What changes nothing is answered as done; what he may not do, or what names no part, is
    // refused with the reason (before, answered as done too). Neither writes anything.
    struct Idle {
        const char* what;
        std::vector<PermRecord> records;
        const char* refusal; // null: answered as done
    };
    const std::vector<Idle> idle = {
        {"no record", {}, nullptr},
        {"the masks as they are", {{parts.node1, a | b, a | b, a | b}}, nullptr},
        {"what he does not hold", {{parts.node2, b, b, b}}, "无权授权"},
        {"a handle nobody has", {{0x7777, b, b, b}}, "没有这样的构件：构件0X7777"},
        {"to nobody", {{parts.node1, 0, 0, 0}}, "授权后无人拥有"},
    };
    for (int round = 0; round < 50; ++round)
        for (const Idle& k : idle) {
            error.clear();
            ASSERT_EQ(bob.client.GrantOwners(k.records, &error), k.refusal == nullptr) << k.what << ": " << error;
            if (k.refusal)
                ASSERT_NE(error.find(k.refusal), std::string::npos) << k.what << ": " << error;
        }
    EXPECT_EQ(Count("SELECT count(*) FROM grants"), 1);
    EXPECT_EQ(Count("PRAGMA page_count"), pages);
    // Handles are still given at once, and a grant that changes something is kept.
    EXPECT_GE(bob.client.GetNewHandle(), 0x20u);
    ASSERT_TRUE(bob.client.GrantOwners({{parts.node1, b, b, b}}, &error)) << error;
    EXPECT_EQ(Count("SELECT count(*) FROM grants"), 2);
}

TEST_F(VekcollabdSharing, NewObjectsUnderHandlesNobodyWasGivenMoveTheCounterPast)
{
    Member bob(server.Transport()), carol(server.Transport());
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    ASSERT_EQ(carol.Login("carol"), LoginResult::Ok);
    const uint32_t given = bob.client.GetNewHandle();
    // Bob saves a node under a handle the server has not given out yet.
    const uint32_t squatted = given + 3;
    CNode* n = bob.tower.Node.Add(false);
    bob.tower.Node.SetHandle(n, squatted);
    n->permission = UserBit(bob.client.UserNo());
    ASSERT_TRUE(bob.Upload(&error)) << error;
    // Carol is never given it: her handles come after it, and she saves under them.
    uint32_t next = carol.client.GetNewHandle();
    EXPECT_GT(next, squatted);
    CNode* hers = carol.NewNode(5);
    ASSERT_TRUE(carol.Upload(&error)) << error;
    // A handle near the end of them all is refused, and the counter stays where it was.
    CNode* far = bob.tower.Node.Add(false);
    bob.tower.Node.SetHandle(far, 0x70000000u);
    far->permission = UserBit(bob.client.UserNo());
    EXPECT_FALSE(bob.Upload(&error));
    EXPECT_NE(error.find("0X70000000"), std::string::npos) << error;
    EXPECT_LT(carol.client.GetNewHandle(), 0x70000000u);

    auto after = AfterRestart();
    EXPECT_NE(after->member.tower.Node.FromHandle(squatted), nullptr);
    EXPECT_NE(after->member.tower.Node.FromHandle(hers->handle), nullptr);
    EXPECT_EQ(after->member.tower.Node.FromHandle(0x70000000u), nullptr);
    EXPECT_GT(after->member.client.GetNewHandle(), hers->handle);
}

TEST_F(VekcollabdSharing, UserZeroKeepsTheTowerHeaderWhenNumbersRunOut)
{
    {
        Member alice(server.Transport());
        ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
        ASSERT_EQ(alice.client.UserNo(), 0);
        std::strcpy(alice.tower.m_sPrjName, "西线工程");
        ASSERT_TRUE(alice.Upload(&error)) << error; // the header and no part
        bool waitFailed = false, openFailed = false;
        alice.client.Logout(&waitFailed, &openFailed);
    }
    // Thirty users come and go owning nothing; every number has been used.
    for (int i = 1; i <= 30; ++i) {
        Member m(server.Transport());
        ASSERT_EQ(m.Login("user" + std::to_string(i)), LoginResult::Ok) << i;
        bool waitFailed = false, openFailed = false;
        m.client.Logout(&waitFailed, &openFailed);
    }
    Member stranger(server.Transport());
    ASSERT_TRUE(WaitFor([&] { return stranger.Login("stranger") == LoginResult::Ok; }));
    EXPECT_NE(stranger.client.UserNo(), 0);
    Member alice(server.Transport());
    ASSERT_TRUE(WaitFor([&] { return alice.Login("alice") == LoginResult::Ok; }));
    EXPECT_EQ(alice.client.UserNo(), 0);
    auto after = AfterRestart();
    EXPECT_STREQ(after->member.tower.m_sPrjName, "西线工程");
}

} // namespace collabsharingtest
