// CCollabStore on its own: a handle given out only once its counter is stored, files private to
// the server's account, and a store that cannot write keeping what it had and saying why.
#include "collab/server/store.h"
#include "collab_write_blocker.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace collabstoretest {

using collabtest::WriteBlocker;

mode_t ModeOf(const std::filesystem::path& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : mode_t(-1);
}

class CollabStore : public testing::Test {
protected:
    std::filesystem::path db = vektest::Home() / "vekcollabd.db";
};

TEST_F(CollabStore, AHandleIsGivenOutOnlyOnceItsCounterIsStored)
{
    CCollabStore store;
    ASSERT_TRUE(store.Open(db, nullptr));
    ASSERT_EQ(store.NextHandle(), std::optional<uint32_t>(0x20));
    {
        // Two requests while nothing can be written: neither gets a handle (before, both got
        // 0x21, which was never stored, and two users' new parts shared it).
        WriteBlocker blocker(db);
        ASSERT_TRUE(blocker.held);
        EXPECT_EQ(store.NextHandle(), std::nullopt);
        EXPECT_EQ(store.NextHandle(), std::nullopt);
        EXPECT_FALSE(store.LastError().empty());
        EXPECT_FALSE(store.LastErrorFull());
    }
    EXPECT_EQ(store.NextHandle(), std::optional<uint32_t>(0x21));
    // The counter is where the last handle given out left it, after a restart too.
    CCollabStore reopened;
    ASSERT_TRUE(reopened.Open(db, nullptr));
    EXPECT_EQ(reopened.NextHandle(), std::optional<uint32_t>(0x22));
}

TEST_F(CollabStore, TheDatabaseAndItsSideFilesAreTheServersAlone)
{
    // Whatever the process's mask, and also when an older server left the files readable.
    mode_t previous = ::umask(022);
    {
        CCollabStore store;
        ASSERT_TRUE(store.Open(db, nullptr));
        ASSERT_TRUE(store.SaveTower("image", 0, "upload", {}));
        for (const char* suffix : {"", "-wal", "-shm"}) {
            ASSERT_TRUE(std::filesystem::exists(db.string() + suffix)) << suffix;
            EXPECT_EQ(ModeOf(db.string() + suffix), 0600u) << suffix;
        }
    }
    ::chmod(db.c_str(), 0644);
    {
        CCollabStore store;
        ASSERT_TRUE(store.Open(db, nullptr));
        ASSERT_TRUE(store.SaveTower("image 2", 0, "upload 2", {}));
        for (const char* suffix : {"", "-wal", "-shm"})
            EXPECT_EQ(ModeOf(db.string() + suffix), 0600u) << suffix;
    }
    ::umask(previous);
}

TEST_F(CollabStore, AFullStoreRefusesAChangeWholeAndSaysWhy)
{
    std::string error;
    {
        CCollabStore store;
        ASSERT_TRUE(store.Open(db, &error)) << error;
        ASSERT_TRUE(store.SaveTower("first", 0, "first upload", {}));
    }
    // No page more than the database has now.
    auto pages = int64_t(std::filesystem::file_size(db) / 4096);
    CCollabStore store;
    ASSERT_TRUE(store.Open(db, &error, pages)) << error;
    const std::string big(256 * 1024, 'x');
    EXPECT_FALSE(store.SaveTower(big, 0, big, {}));
    EXPECT_TRUE(store.LastErrorFull());
    EXPECT_EQ(store.LastError(), "协同服务器磁盘已满");
    EXPECT_EQ(store.TowerImage(), "first");
    // What fits still goes in.
    EXPECT_TRUE(store.SaveTower("second", 0, "x", {}));
    EXPECT_EQ(store.TowerImage(), "second");
}

} // namespace collabstoretest
