// The parts of other users changed in a client, which no save of its user stores, against the real
// vekcollabd: named after each save until an update brings them back as the server holds them;
// parts whose owners changed on the server, or that the user saved and then gave away, are not
// taken for changes.
#include "collab/exchange.h"
#include "collab/server_records.h"
#include "collab_member.h"
#include "collab_server_fixture.h"
#include "collab_tower.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace collabtest;

class ServerRecords : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(started);
        ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
        ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
        CTower::SetCurTower(&bob.tower);
        parts = MakeTower(bob.tower, UserBit(1));
        ASSERT_TRUE(bob.Upload(&error)) << error;
        ASSERT_TRUE(alice.Load(&error)) << error;
    }
    void TearDown() override { CTower::SetCurTower(nullptr); }
    HandleSet Unsent() { return UnsentChanges(alice.client, alice.tower); }
    double StoredZ(uint32_t node)
    {
        Loaded fresh(server.Transport());
        EXPECT_TRUE(fresh.ok) << fresh.error;
        CNode* n = fresh.member.tower.Node.FromHandle(node);
        return n ? n->pos.z : -1;
    }
    ServerProcess server;
    // The members take the server's transport when they are made: it is started first.
    bool started = server.Start(vektest::Home() / "server");
    Member alice{server.Transport()}, bob{server.Transport()};
    TowerParts parts{};
    std::string error;
};

// Alice moves bob's node and one of her own and saves: hers is stored, his is named as not stored
// (and is not), at every save, until an update of bob's data brings it back.
TEST_F(ServerRecords, AChangedPartOfAnotherUserIsNamedAfterEachSaveUntilAnUpdate)
{
    EXPECT_TRUE(Unsent().empty());
    const double z = alice.tower.Node.FromHandle(parts.node2)->pos.z;
    alice.tower.Node.FromHandle(parts.node2)->pos.z = z + 10;
    CNode* mine = alice.NewNode(100);
    const uint32_t mineHandle = mine->handle;
    ASSERT_TRUE(alice.Upload(&error)) << error;
    EXPECT_EQ(Unsent(), HandleSet{parts.node2});
    EXPECT_DOUBLE_EQ(StoredZ(parts.node2), z);
    EXPECT_DOUBLE_EQ(StoredZ(mineHandle), 100);

    mine->pos.z = 200;
    ASSERT_TRUE(alice.Upload(&error)) << error;
    EXPECT_EQ(Unsent(), HandleSet{parts.node2});
    EXPECT_DOUBLE_EQ(StoredZ(mineHandle), 200);

    ASSERT_TRUE(alice.Update(UserBit(1), &error)) << error;
    EXPECT_DOUBLE_EQ(alice.tower.Node.FromHandle(parts.node2)->pos.z, z);
    EXPECT_TRUE(Unsent().empty());
}

// Owner masks that change on the server change the records the client holds: that is no change of
// the client's. A part alice changed first stays named across the fetch of the owners.
TEST_F(ServerRecords, OwnersChangedOnTheServerAreNoChangeOfTheClients)
{
    Member carol(server.Transport());
    ASSERT_EQ(carol.Login("carol"), LoginResult::Ok);
    const uint32_t c = carol.client.GetCurUserPerm();
    alice.tower.Node.FromHandle(parts.node2)->pos.z += 10;
    ASSERT_TRUE(bob.client.GrantOwners({{parts.node1, c, c, c}, {parts.node2, c, c, c}}, &error)) << error;
    CTower::SetCurTower(&alice.tower);
    ASSERT_TRUE(FetchPartPermissions(alice.client, alice.tower, &error)) << error;
    EXPECT_EQ(alice.tower.Node.FromHandle(parts.node1)->permission, c);
    EXPECT_EQ(Unsent(), HandleSet{parts.node2});
    ASSERT_TRUE(alice.Upload(&error)) << error;
    EXPECT_EQ(Unsent(), HandleSet{parts.node2});
}

// A node alice saved and then gave to bob is as the server holds it: not named.
TEST_F(ServerRecords, APartSavedAndThenGivenAwayIsNotNamed)
{
    CNode* mine = alice.NewNode(100);
    const uint32_t handle = mine->handle;
    ASSERT_TRUE(alice.Upload(&error)) << error;
    ASSERT_TRUE(alice.client.GrantOwners({{handle, UserBit(1), UserBit(1), UserBit(1)}}, &error)) << error;
    CTower::SetCurTower(&alice.tower);
    ASSERT_TRUE(FetchPartPermissions(alice.client, alice.tower, &error)) << error;
    EXPECT_EQ(alice.tower.Node.FromHandle(handle)->permission, UserBit(1));
    ASSERT_TRUE(alice.Upload(&error)) << error;
    EXPECT_TRUE(Unsent().empty());
}

} // namespace
