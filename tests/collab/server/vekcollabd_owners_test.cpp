// vekcollabd and the client's exchanges keeping other users' work: a part handed to a user is
// deleted only by a client that knows it holds it, so a grant made while the grantee was away, or
// before his client took in the owners notice, reaches his model as his and stays in the store;
// and an upload whose deletion would change another user's part is refused, naming it.
#include "collab_member.h"
#include "collab_tower.h"
#include "model/tower/tower_delete_support.h"

#include <memory>

namespace collabownerstest {

using namespace collabtest;

class VekcollabdOwners : public testing::Test {
protected:
    void SetUp() override
    {
        root = vektest::Home() / "server";
        ASSERT_TRUE(server.Start(root));
    }
    void TearDown() override { CTower::SetCurTower(nullptr); }

    // The tower as a fresh client loads it from the store.
    std::unique_ptr<Loaded> Stored()
    {
        auto loaded = std::make_unique<Loaded>(server.Transport());
        EXPECT_TRUE(loaded->ok) << loaded->error;
        return loaded;
    }
    // Alice and bob logged in, each with the task loaded (the tower as it stands).
    void LogInBoth(Member& alice, Member& bob)
    {
        ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
        ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
        ASSERT_TRUE(alice.Load(&error)) << error;
        ASSERT_TRUE(bob.Load(&error)) << error;
    }
    std::filesystem::path root;
    ServerProcess server;
    std::string error;
};

// Alice hands her node to bob while his connection is down; bob logs in again and runs the update
// with alice chosen, then saves with no edit of that node. Before, the update deleted the node from
// his model (her image no longer had it and his model still gave it to her), and his save deleted
// it from the store, since the server counted it as his and as sent to him. Now the update takes
// the owners first and brings the node as the server holds it, his, with her last edit.
TEST_F(VekcollabdOwners, AGrantMadeWhileTheGranteeWasAwayReachesHisModelAndStaysInTheStore)
{
    Member alice(server.Transport()), bob(server.Transport());
    LogInBoth(alice, bob);
    const uint32_t a = UserBit(0), b = UserBit(1);
    const uint32_t granted = alice.NewNode(100)->handle;
    const uint32_t kept = alice.NewNode(200)->handle;
    ASSERT_TRUE(alice.Upload(&error)) << error;
    ASSERT_TRUE(bob.Update(a, &error)) << error;

    // Bob's connection goes; alice moves the node, saves and hands it to him.
    bob.client.Disconnect();
    alice.tower.Node.FromHandle(granted)->pos.z = 150;
    ASSERT_TRUE(alice.Upload(&error)) << error;
    ASSERT_TRUE(alice.client.GrantOwners({{granted, b, b, b}}, &error)) << error;
    alice.tower.Node.FromHandle(granted)->permission = b; // as the grant command leaves it

    // Bob is back; no owners notice reached him while he was away.
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    EXPECT_EQ(bob.ownersChanged.load(), 0);
    ASSERT_TRUE(bob.Update(a, &error)) << error;
    CNode* node = bob.tower.Node.FromHandle(granted);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->permission, b);
    EXPECT_EQ(node->pos.z, 150.0);
    ASSERT_NE(bob.tower.Node.FromHandle(kept), nullptr);
    ASSERT_TRUE(bob.Upload(&error)) << error;

    auto stored = Stored();
    CTower& t = stored->member.tower;
    ASSERT_NE(t.Node.FromHandle(granted), nullptr);
    EXPECT_EQ(t.Node.FromHandle(granted)->permission, b);
    EXPECT_EQ(t.Node.FromHandle(granted)->pos.z, 150.0);
    EXPECT_NE(t.Node.FromHandle(kept), nullptr);
}

// The same without the update: bob's first save after logging in again takes in the owners and the
// node handed to him, so the image carries it instead of leaving it out to be deleted.
TEST_F(VekcollabdOwners, AfterALoginAgainTheFirstSaveTakesInWhatWasGrantedMeanwhile)
{
    Member alice(server.Transport()), bob(server.Transport());
    LogInBoth(alice, bob);
    const uint32_t b = UserBit(1);
    const uint32_t granted = alice.NewNode(100)->handle;
    ASSERT_TRUE(alice.Upload(&error)) << error;
    ASSERT_TRUE(bob.Update(UserBit(0), &error)) << error;
    bob.client.Disconnect();
    ASSERT_TRUE(alice.client.GrantOwners({{granted, b, b, b}}, &error)) << error;

    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    const uint32_t own = bob.NewNode(900)->handle;
    ASSERT_TRUE(bob.Upload(&error)) << error;
    ASSERT_NE(bob.tower.Node.FromHandle(granted), nullptr);
    EXPECT_EQ(bob.tower.Node.FromHandle(granted)->permission, b);

    auto stored = Stored();
    CTower& t = stored->member.tower;
    ASSERT_NE(t.Node.FromHandle(granted), nullptr);
    EXPECT_EQ(t.Node.FromHandle(granted)->permission, b);
    EXPECT_NE(t.Node.FromHandle(own), nullptr);
}

// Alice hands her node to bob, and bob saves before his client has taken in the owners notice: in
// his model the node is still hers, so his image leaves it out. Before, the server took that for a
// deletion (the node was his and had been sent to him); now it keeps the node, since bob's client
// was never told that it holds it. Taking in the owners afterwards brings the node as his.
TEST_F(VekcollabdOwners, ASaveBeforeTheOwnersNoticeIsTakenInDeletesNothingGranted)
{
    Member alice(server.Transport()), bob(server.Transport());
    LogInBoth(alice, bob);
    const uint32_t a = UserBit(0), b = UserBit(1);
    const uint32_t granted = alice.NewNode(100)->handle;
    ASSERT_TRUE(alice.Upload(&error)) << error;
    ASSERT_TRUE(bob.Update(a, &error)) << error;

    ASSERT_TRUE(alice.client.GrantOwners({{granted, b, b, b}}, &error)) << error;
    ASSERT_TRUE(WaitFor([&] { return bob.ownersChanged.load() == 1; }));
    bob.ownersChanged.store(0); // the save comes before the client takes the notice in
    bob.NewNode(900);
    ASSERT_TRUE(bob.Upload(&error)) << error;
    EXPECT_EQ(bob.tower.Node.FromHandle(granted)->permission, a);
    {
        auto stored = Stored();
        ASSERT_NE(stored->member.tower.Node.FromHandle(granted), nullptr);
        EXPECT_EQ(stored->member.tower.Node.FromHandle(granted)->permission, b);
    }

    // The owners taken in (as the status bar's "更新权限" does), the node is his, and saves keep it.
    CTower::SetCurTower(&bob.tower);
    ASSERT_TRUE(FetchPartPermissions(bob.client, bob.tower, &error)) << error;
    EXPECT_EQ(bob.tower.Node.FromHandle(granted)->permission, b);
    ASSERT_TRUE(bob.Upload(&error)) << error;
    auto stored = Stored();
    EXPECT_NE(stored->member.tower.Node.FromHandle(granted), nullptr);
}

// Bob holds a node that alice's angle ends at, and a client that does not stop him deletes it and
// saves. Before, the server cut the angle's end in the store (alice's angle without an end node)
// and told bob the angle was not stored; now the upload is refused whole, naming her angle, and
// the store keeps the node and the angle's end.
TEST_F(VekcollabdOwners, AnUploadWhoseDeletionWouldChangeAnotherUsersPartIsRefusedNamingIt)
{
    Member alice(server.Transport()), bob(server.Transport());
    LogInBoth(alice, bob);
    const uint32_t a = UserBit(0), b = UserBit(1);
    CNode* start = alice.NewNode(0);
    CNode* end = alice.NewNode(3000);
    const uint32_t node = end->handle;
    CJgPart* jg = alice.tower.Jg.Add(false);
    alice.tower.Jg.SetHandle(jg, alice.client.GetNewHandle());
    jg->startNode = start;
    jg->endNode = end;
    jg->startPos = start->pos;
    jg->endPos = end->pos;
    jg->wingWide = 63;
    jg->wingThick = 5;
    jg->SetPermission(a);
    const uint32_t angle = jg->handle;
    ASSERT_TRUE(alice.Upload(&error)) << error;
    ASSERT_TRUE(alice.client.GrantOwners({{node, b, b, b}}, &error)) << error;
    // The node was handed to bob before his client ever had it: the update brings it all the same.
    ASSERT_TRUE(bob.Update(a, &error)) << error;
    ASSERT_NE(bob.tower.Node.FromHandle(node), nullptr);
    ASSERT_EQ(bob.tower.Node.FromHandle(node)->permission, b);

    // Bob's tower has no gate (no session): the node goes with the angle that ends at it.
    CTower::SetCurTower(&bob.tower);
    bob.tower.DelNode(node);
    vek::towerdel::RemoveNode(bob.tower, node);
    ASSERT_EQ(bob.tower.Node.FromHandle(node), nullptr);
    EXPECT_FALSE(bob.Upload(&error));
    EXPECT_NE(error.find("删除会改变其他用户的构件"), std::string::npos) << error;
    char named[32];
    std::snprintf(named, sizeof named, "角钢0X%X", angle);
    EXPECT_NE(error.find(named), std::string::npos) << error;

    auto stored = Stored();
    CTower& t = stored->member.tower;
    ASSERT_NE(t.Node.FromHandle(node), nullptr);
    ASSERT_NE(t.Jg.FromHandle(angle), nullptr);
    ASSERT_NE(t.Jg.FromHandle(angle)->endNode, nullptr);
    EXPECT_EQ(t.Jg.FromHandle(angle)->endNode->handle, node);
}

} // namespace collabownerstest
