// Model files that damage or fuzzing made: every read ends soon, and what loads saves and loads
// again to the same model.
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/file/towerfile.h"
#include "model/document/vekdoc.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

std::filesystem::path Fixture(const char* name) { return std::filesystem::path(VEK_TEST_DATA_DIR) / name; }

// Runs the open in a child process, so that a read that ends the process does not end the
// tests: true when the child ended by itself, with status 0. A read that never ends leaves the
// test to its time limit, which names it.
bool OpenEnds(const std::filesystem::path& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        CScriptedUI ui;
        ui.SetFailureHandler([](const std::string&) {});
        CTower tower;
        CTower::SetCurTower(&tower);
        CVekDoc doc(&tower);
        doc.OnOpenDocument(path);
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class TowerFileDamaged : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        savedGauges = JgZhunJuTbl;
        savedCurrent = CTower::SetCurTower(&tower);
    }
    void TearDown() override
    {
        JgZhunJuTbl = savedGauges;
        CTower::SetCurTower(savedCurrent);
    }

    CScriptedUI ui;
    CTower tower;
    CVekDoc doc {&tower};
    JgZhunJuTable savedGauges {};
    CTower* savedCurrent = nullptr;
};

// The active module's body number is a 32-bit word of the file; parts built during the read
// turn it into a bit word. A word of two thousand million once took minutes for every part.
TEST_F(TowerFileDamaged, AHugeBodyNumberDoesNotStallTheRead)
{
    for (const char* name : {"vek-hang-bodyno.vek", "vek-hang-fuzzed-modules.vek"})
        EXPECT_TRUE(OpenEnds(Fixture(name))) << name;
}

} // namespace

namespace {

std::vector<uint32_t> JointHandles(CTower& tower)
{
    std::vector<uint32_t> handles;
    for (CJoint& joint : tower.Joint)
        handles.push_back(joint.handle);
    return handles;
}

// An old file (1.00.00.17) whose joint records hold a zero handle five times, a handle that
// another joint has, and joints whose parts are gone: every joint it holds is kept through any
// number of saves, each with a handle of its own. The fuzzer left 1,911 bytes after its records
// that the layout of its version has no room for, and such a file is refused; cut to its records
// and the handle counter it reads as before.
TEST_F(TowerFileDamaged, AnOldFileKeepsEveryJointThroughSaves)
{
    std::string fixture;
    ASSERT_TRUE(ReadWholeFile(Fixture("vek-joints-lost-per-save.vek"), fixture));
    EXPECT_FALSE(doc.OnOpenDocument(Fixture("vek-joints-lost-per-save.vek")));
    EXPECT_NE(ui.LastMessage().Find("其后还有1911字节"), -1) << ui.LastMessage().Str();
    const std::filesystem::path records = vektest::Home() / "joints-records.vek";
    ASSERT_TRUE(WriteFileAtomically(records, fixture.substr(0, fixture.size() - 1911)));
    ASSERT_TRUE(doc.OnOpenDocument(records)) << ui.LastMessage().Str();
    const std::vector<uint32_t> first = JointHandles(tower);
    EXPECT_EQ(first.size(), 9u);
    std::set<uint32_t> distinct;
    for (uint32_t h : first) {
        EXPECT_GE(h, kFirstHandle);
        EXPECT_TRUE(distinct.insert(h).second) << std::hex << h;
        CJoint* joint = tower.Joint.FromHandle(h);
        ASSERT_NE(joint, nullptr);
        // The tower's lookup tries every other list first: no other object has the handle.
        EXPECT_EQ(tower.FromHandle(h), static_cast<CPart*>(joint)) << std::hex << h;
        EXPECT_EQ(tower.Module.FromHandle(h), nullptr) << std::hex << h;
    }

    std::vector<std::string> saved;
    for (int round = 0; round < 3; ++round) {
        const std::filesystem::path path = vektest::Home() / ("round" + std::to_string(round) + ".vek");
        ASSERT_TRUE(doc.OnSaveDocument(path)) << round;
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        saved.push_back(bytes);
        ASSERT_TRUE(doc.OnOpenDocument(path)) << round;
        EXPECT_EQ(JointHandles(tower), first) << round;
    }
    EXPECT_EQ(saved[1], saved[0]);
    EXPECT_EQ(saved[2], saved[0]);
}

} // namespace
