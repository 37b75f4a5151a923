// vekcollabd keeping what it confirms: an upload, a grant or a handle the store cannot keep is
// refused to its client with the reason and leaves the shared tower as the store holds it; a
// second server on the same root refuses to start; the root and its database are the server's
// account's alone.
#include "collab/exchange.h"
#include "collab/model_image.h"
#include "collab_server_fixture.h"
#include "collab_tower.h"
#include "collab_write_blocker.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>

namespace collabsavestest {

using namespace collabtest;

struct Member {
    explicit Member(const CollabTransport& t) : client(t) {}
    LoginResult Login(const char* name) { return client.Login(true, "", name, CVekDoc::kProductVersion); }
    // The member's tower, current while a step on it runs.
    bool Upload(std::string* error)
    {
        CTower::SetCurTower(&tower);
        return UploadModel(client, tower, pending, 1, error);
    }
    bool Load(std::string* error)
    {
        CTower::SetCurTower(&tower);
        return LoadTask(client, tower, &task, error);
    }
    CCollabClient client;
    std::atomic<int32_t> dataMask{0};
    std::atomic<int32_t> ownersChanged{0};
    CollabPending pending{dataMask, ownersChanged};
    CTower tower;
    int32_t task = 0;
};

mode_t ModeOf(const std::filesystem::path& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : mode_t(-1);
}

// Adds nodes of the user's to the tower: an upload that needs more room than the last one.
void AddNodes(CTower& tower, uint32_t owner, int count)
{
    for (int i = 0; i < count; ++i) {
        CNode* n = tower.Node.Add(false);
        tower.Node.SetHandle(n, 0x100000u + uint32_t(i));
        n->pos = f3dPoint(i, 0, 5000);
        n->permission = owner;
    }
}

class VekcollabdSaves : public testing::Test {
protected:
    void SetUp() override { root = vektest::Home() / "server"; }
    void TearDown() override { CTower::SetCurTower(nullptr); }
    std::filesystem::path Db() const { return root / "vekcollabd.db"; }
    std::filesystem::path root;
    ServerProcess server;
};

TEST_F(VekcollabdSaves, AnUploadTheFullDiskCannotKeepIsRefusedAndNobodyLoadsIt)
{
    ASSERT_TRUE(server.Start(root));
    std::string error;
    TowerParts parts{};
    {
        Member alice(server.Transport()), bob(server.Transport());
        ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
        ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
        parts = MakeTower(alice.tower, UserBit(0));
        ASSERT_TRUE(alice.Upload(&error)) << error;
    }
    server.Kill(SIGTERM);
    // The disk takes no page more than the database holds now.
    auto pages = int64_t(std::filesystem::file_size(Db()) / 4096);
    ASSERT_TRUE(server.Start(root, {"--store-pages", std::to_string(pages)}));
    {
        Member alice(server.Transport()), bob(server.Transport());
        ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
        ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
        ASSERT_TRUE(alice.Load(&error)) << error;
        alice.tower.Node.FromHandle(parts.node2)->pos.z = 7777;
        AddNodes(alice.tower, UserBit(0), 400);
        // The client says the save failed, and why (before, it said nothing and the server
        // kept the merge in memory).
        EXPECT_FALSE(alice.Upload(&error));
        EXPECT_NE(error.find("磁盘已满"), std::string::npos) << error;
        // Bob loads what the store holds, not the unsaved parts.
        ASSERT_TRUE(bob.Load(&error)) << error;
        EXPECT_EQ(bob.tower.Node.GetNodeNum(), 2);
        EXPECT_EQ(bob.tower.Node.FromHandle(parts.node2)->pos.z, 3000.0);
        // The server still serves Alice's pipe: no "服务器已关闭！" for the next request.
        USER_STRU users[kUserCount];
        EXPECT_TRUE(alice.client.FetchUserList(users));
        EXPECT_GE(alice.client.GetNewHandle(), 0x20u);
    }
    server.Kill(SIGTERM);
    ASSERT_TRUE(server.Start(root));
    Member carol(server.Transport());
    ASSERT_EQ(carol.Login("carol"), LoginResult::Ok);
    ASSERT_TRUE(carol.Load(&error)) << error;
    EXPECT_EQ(carol.tower.Node.GetNodeNum(), 2);
    EXPECT_EQ(carol.tower.Node.FromHandle(parts.node2)->pos.z, 3000.0);
}

TEST_F(VekcollabdSaves, WhatAStoreThatCannotWriteRefusesIsReportedAndLeftOut)
{
    ASSERT_TRUE(server.Start(root));
    std::string error;
    Member alice(server.Transport()), bob(server.Transport());
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    ASSERT_EQ(bob.Login("bob"), LoginResult::Ok);
    TowerParts parts = MakeTower(alice.tower, UserBit(0));
    {
        WriteBlocker blocker(Db());
        ASSERT_TRUE(blocker.held);
        EXPECT_FALSE(alice.Upload(&error));
        EXPECT_NE(error.find("数据未保存"), std::string::npos) << error;
        // No handle whose counter is not stored: two users asking both get the reason.
        for (Member* m : {&alice, &bob}) {
            try {
                m->client.GetNewHandle();
                ADD_FAILURE() << "a handle was given out";
            } catch (const CString& text) {
                EXPECT_NE(text.Str().find("无法分配新构件的句柄"), std::string::npos) << text.Str();
            }
        }
        // A new user cannot be kept either; the login says why.
        Member carol(server.Transport());
        EXPECT_EQ(carol.Login("carol"), LoginResult::BadUser);
        EXPECT_NE(carol.client.LoginReason().find("无法写入数据库"), std::string::npos) << carol.client.LoginReason();
        ASSERT_TRUE(bob.Load(&error)) << error;
        EXPECT_EQ(bob.tower.Node.FromHandle(parts.node1), nullptr);
    }
    // Once the store writes again, so does everyone; the handles go on where they stopped, past
    // those the tower's objects took.
    ASSERT_TRUE(alice.Upload(&error)) << error;
    uint32_t first = alice.client.GetNewHandle(), second = bob.client.GetNewHandle();
    EXPECT_EQ(first, std::max({parts.node1, parts.node2, parts.bolt, parts.angle, parts.group, parts.bent, parts.plate,
                               parts.joint, parts.foot, parts.datumPoint, parts.datumLine, parts.datumPlane}) +
                         1);
    EXPECT_EQ(second, first + 1);
    // A grant the store cannot keep is refused as well, and nobody is told of owners that changed.
    {
        WriteBlocker blocker(Db());
        EXPECT_FALSE(alice.client.GrantOwners({{parts.node1, UserBit(1), UserBit(1), UserBit(1)}}, &error));
        EXPECT_NE(error.find("权限未保存"), std::string::npos) << error;
    }
    std::vector<PermRecord> owners;
    ASSERT_TRUE(bob.client.FetchOwners(owners, &error)) << error;
    for (const PermRecord& r : owners) {
        if (r.handle == parts.node1) {
            EXPECT_EQ(r.mask, UserBit(0));
        }
    }
    server.Kill(SIGKILL);
    ASSERT_TRUE(server.Start(root));
    Member carol(server.Transport());
    ASSERT_EQ(carol.Login("carol"), LoginResult::Ok);
    ASSERT_TRUE(carol.Load(&error)) << error;
    EXPECT_NE(carol.tower.Node.FromHandle(parts.node1), nullptr);
    EXPECT_EQ(carol.tower.Node.FromHandle(parts.node1)->permission, UserBit(0));
}

TEST_F(VekcollabdSaves, ASecondServerOnTheSameRootRefusesToStart)
{
    ASSERT_TRUE(server.Start(root));
    ServerProcess second;
    EXPECT_FALSE(second.Start(root));
    second.Kill(SIGTERM); // collects the process that refused
    // The first one still listens on its socket and serves.
    Member alice(server.Transport());
    ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
    std::string error;
    MakeTower(alice.tower, UserBit(0));
    ASSERT_TRUE(alice.Upload(&error)) << error;
    // Once the first has gone, a server starts there again.
    alice.client.Disconnect();
    server.Kill(SIGTERM);
    EXPECT_TRUE(second.Start(root));
}

TEST_F(VekcollabdSaves, TheRootAndItsDatabaseAreTheServersAccountsAlone)
{
    // An older server left them readable to everybody.
    std::filesystem::create_directories(root);
    ::chmod(root.c_str(), 0755);
    ASSERT_TRUE(server.Start(root));
    std::string error;
    {
        Member alice(server.Transport());
        ASSERT_EQ(alice.Login("alice"), LoginResult::Ok);
        MakeTower(alice.tower, UserBit(0));
        ASSERT_TRUE(alice.Upload(&error)) << error;
    }
    EXPECT_EQ(ModeOf(root), 0700u);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path file = Db().string() + suffix;
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_EQ(ModeOf(file), 0600u) << file;
    }
    // A new root is made private from the start.
    ServerProcess other;
    std::filesystem::path fresh = vektest::Home() / "fresh" / "root";
    ASSERT_TRUE(other.Start(fresh));
    EXPECT_EQ(ModeOf(fresh), 0700u);
    EXPECT_EQ(ModeOf(fresh / "vekcollabd.db"), 0600u);
}

} // namespace collabsavestest
