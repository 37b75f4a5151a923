// The batch of NC files: every file reaches its target only after the one flush of the batch, and
// a batch that fails or is never committed leaves neither a file nor a temporary file behind.
#include "output/nc/nc_files.h"

#include "platform/files.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The tests stage files into a batch built with a flush function of their own, then compare the
// folder before and after Commit. Two such functions share this counter, one reporting success and
// one failure, so a test sees both how often the batch flushed and how it handles the result. The
// counter outlives a single test, so the fixture sets it back to zero each time.
int g_flushes = 0;

int CountedFlush(int)
{
    ++g_flushes;
    return 0;
}

int FailedFlush(int)
{
    ++g_flushes;
    // Follows the POSIX convention of -1 with errno set, so a reason built from errno has a
    // defined value.
    errno = EIO;
    return -1;
}

class NcFileBatch : public ::testing::Test {
protected:
    NcFileBatch()
    {
        g_flushes = 0;
        fs::create_directories(Folder());
    }
    static fs::path Folder() { return vektest::Home() / "NC"; }
    // Nothing is filtered out, so a leftover temporary file shows up as an extra name. A set is
    // used because directory iteration has no fixed order.
    static std::set<std::string> Entries()
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
            names.insert(entry.path().filename().string());
        return names;
    }
    static std::string Read(const fs::path& path)
    {
        std::string bytes;
        // ASSERT_TRUE would not compile here: it returns without a value, and this function
        // returns a string.
        EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
};

TEST_F(NcFileBatch, EveryFileIsWrittenWithOneFlushAndAReplacedFileKeepsItsPermissions)
{
    ASSERT_TRUE(WriteFileAtomically(Folder() / "A1.dat", "old"));
    // chmod is not subject to the umask, so the old file has exactly 0640: read and write for the
    // owner, read for the group.
    ASSERT_EQ(::chmod((Folder() / "A1.dat").c_str(), 0640), 0);
    CNcFileBatch batch(CountedFlush);
    std::string error;
    for (int i = 1; i <= 50; ++i)
        ASSERT_TRUE(batch.Stage(Folder() / ("A" + std::to_string(i) + ".dat"), "part " + std::to_string(i), &error)) << error;
    // A2.dat did not exist before and is checked by its absence; A1.dat did, so its old content is
    // the evidence.
    EXPECT_FALSE(fs::exists(Folder() / "A2.dat")) << "nothing reaches its target before the commit";
    EXPECT_EQ(Read(Folder() / "A1.dat"), "old");
    EXPECT_TRUE(batch.Commit().empty());
    EXPECT_EQ(g_flushes, 1);
    // A1.dat is replaced rather than added, so A1 to A50 make 50 entries; one leftover would make
    // 51.
    EXPECT_EQ(Entries().size(), 50u) << "no temporary file is left";
    EXPECT_EQ(Read(Folder() / "A1.dat"), "part 1");
    EXPECT_EQ(Read(Folder() / "A50.dat"), "part 50");
    EXPECT_EQ(fs::status(Folder() / "A1.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(NcFileBatch, AFailedFlushLeavesNoFileAndNoTemporary)
{
    ASSERT_TRUE(WriteFileAtomically(Folder() / "A1.dat", "old"));
    CNcFileBatch batch(FailedFlush);
    std::string error;
    for (const char* name : { "A1.dat", "A2.dat", "LIST.TXT" })
        ASSERT_TRUE(batch.Stage(Folder() / name, "new", &error)) << error;
    const auto failed = batch.Commit();
    EXPECT_EQ(g_flushes, 1);
    // Has to be an ASSERT, since failed[0] is read below.
    ASSERT_EQ(failed.size(), 3u) << "every file of the batch is reported as not written";
    for (const auto& [path, reason] : failed)
        EXPECT_NE(reason.find("cannot flush"), std::string::npos) << reason;
    EXPECT_EQ(failed[0].first, Folder() / "A1.dat");
    EXPECT_EQ(Entries(), std::set<std::string> { "A1.dat" }) << "no new file and no temporary file";
    EXPECT_EQ(Read(Folder() / "A1.dat"), "old") << "the file the batch would have replaced is untouched";
}

TEST_F(NcFileBatch, ABatchNeverCommittedLeavesNoTemporary)
{
    {
        // The inner scope destroys the batch before the folder is checked again, so the cleanup is
        // that of its destructor.
        CNcFileBatch batch(CountedFlush);
        std::string error;
        ASSERT_TRUE(batch.Stage(Folder() / "A1.dat", "new", &error)) << error;
        ASSERT_TRUE(batch.Stage(Folder() / "A2.dat", "new", &error)) << error;
        EXPECT_EQ(Entries().size(), 2u) << "the staged files wait as temporary files";
    }
    EXPECT_EQ(g_flushes, 0);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(NcFileBatch, AFileThatCannotBeStagedIsReportedAndTheOthersGoOn)
{
    CNcFileBatch batch(CountedFlush);
    std::string error;
    // The parent folder does not exist and is not made: the final listing has no "missing" in it.
    // The failure is told here alone, as Commit later returns an empty list.
    EXPECT_FALSE(batch.Stage(Folder() / "missing" / "A1.dat", "new", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    ASSERT_TRUE(batch.Stage(Folder() / "A2.dat", "new", &error)) << error;
    EXPECT_TRUE(batch.Commit().empty());
    EXPECT_EQ(Entries(), std::set<std::string> { "A2.dat" });
}

} // namespace
