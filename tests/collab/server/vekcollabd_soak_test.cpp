// vekcollabd under a team: twenty-four clients that log in at once, then save, grant, update and
// message in turns for a fixed number of rounds. Every login gets in, every message arrives, and
// every save and grant a client was told of is in the store after a restart.
#include "collab_member.h"

#include <map>
#include <thread>

namespace collabsoaktest {

using namespace collabtest;

TEST(VekcollabdSoak, ATeamSavingGrantingAndMessagingLosesNothing)
{
    const std::filesystem::path root = vektest::Home() / "server";
    ServerProcess server;
    ASSERT_TRUE(server.Start(root));
    constexpr int kTeam = 24, kRounds = 6;
    std::vector<std::unique_ptr<Member>> team;
    for (int i = 0; i < kTeam; ++i)
        team.push_back(std::make_unique<Member>(server.Transport()));
    const std::vector<LoginResult> results = LogInTogether(team, "m");
    for (int i = 0; i < kTeam; ++i)
        ASSERT_EQ(results[size_t(i)], LoginResult::Ok) << i << ": " << team[size_t(i)]->client.LoginReason();

    struct Confirmed {
        double z;
        uint32_t mask;
    };
    std::map<uint32_t, Confirmed> confirmed;
    std::string error;
    uint32_t everyone = 0;
    for (auto& m : team)
        everyone |= m->client.GetCurUserPerm();
    for (auto& m : team)
        ASSERT_TRUE(m->Load(&error)) << error;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kTeam; ++i) {
            Member& m = *team[size_t(i)];
            Member& next = *team[size_t((i + 1) % kTeam)];
            const uint32_t mine = m.client.GetCurUserPerm();
            // Every third round the member first takes in what the others did.
            if (round % 3 == 2) {
                ASSERT_TRUE(m.Update(everyone, &error)) << error;
            }
            CNode* n = m.NewNode(i * 1000.0 + round);
            const uint32_t handle = n->handle;
            ASSERT_TRUE(m.Upload(&error)) << i << "/" << round << ": " << error;
            confirmed[handle] = {n->pos.z, mine};
            // Every other node is shared with the next member, who may not have it yet.
            if (round % 2 == 0) {
                const uint32_t both = mine | next.client.GetCurUserPerm();
                ASSERT_TRUE(m.client.GrantOwners({{handle, both, both, both}}, &error)) << error;
                m.tower.Node.FromHandle(handle)->permission = both;
                confirmed[handle].mask = both;
            }
            ASSERT_TRUE(m.client.SendShortMsg(next.client.UserName(), FormatText("round %d", round)));
        }
    }
    for (auto& m : team)
        ASSERT_TRUE(WaitFor([&] { return m->Messages().size() == size_t(kRounds); }));
    for (auto& m : team)
        EXPECT_EQ(m->stopped.load(), 0);

    server.Kill(SIGKILL);
    ASSERT_TRUE(server.Start(root));
    Loaded after(server.Transport());
    ASSERT_TRUE(after.ok) << after.error;
    EXPECT_EQ(after.member.tower.Node.GetNodeNum(), int(confirmed.size()));
    for (const auto& [handle, c] : confirmed) {
        CNode* n = after.member.tower.Node.FromHandle(handle);
        ASSERT_NE(n, nullptr) << std::hex << handle;
        EXPECT_EQ(n->pos.z, c.z) << std::hex << handle;
        EXPECT_EQ(n->permission, c.mask) << std::hex << handle;
    }
}

} // namespace collabsoaktest
