// Tests of the whole-file helpers: atomic replacement and reported failures.
#include "platform/files.h"
#include "platform/temporary_files.h"

#include "ended_process.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

TEST(Files, WriteReplacesWholeAndLeavesNoTemporaryFile)
{
    auto path = vektest::Home() / "vek.cfg";
    ASSERT_TRUE(WriteFileAtomically(path, std::string("first")));
    ::chmod(path.c_str(), 0640);
    std::vector<uint8_t> bytes{'s', 0, 'c'};
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, bytes);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // a replaced file keeps its permissions
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(vektest::Home())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(Files, FailuresAreReported)
{
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(vektest::Home() / "missing" / "x.txt", std::string("x"), &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    std::string content = "kept";
    error.clear();
    EXPECT_FALSE(ReadWholeFile(vektest::Home() / "none.txt", content, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(content, "kept");
}

namespace {

void Touch(const std::filesystem::path& path) { std::ofstream(path) << "partial"; }

} // namespace

// A write killed before its rename leaves ".<name>.<pid>.<n>.tmp"; the next write of that file
// removes the ones whose process is gone, and nothing else.
TEST(Files, NextWriteRemovesTemporaryFilesOfEndedWrites)
{
    const std::filesystem::path home = vektest::Home();
    const std::filesystem::path target = home / "tower.vek";
    const std::string dead = std::to_string(vektest::EndedProcessId());
    const std::string self = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {".tower.vek." + dead + ".0.tmp", true},
        {".tower.vek." + dead + ".17.tmp", true},
        {".tower.vek." + self + ".3.tmp", false},   // this process may be writing it
        {".tower.vek." + parent + ".0.tmp", false}, // a living process
        {".other.vek." + dead + ".0.tmp", false},   // another file's
        {".tower.vek.x" + dead + ".0.tmp", false},
        {".tower.vek." + dead + ".tmp", false},
        {".tower.vek." + dead + ".0.tmp.keep", false},
        {"tower.vek." + dead + ".0.tmp", false},
    };
    for (const Case& c : cases)
        Touch(home / c.name);
    std::filesystem::create_directory(home / (".tower.vek." + dead + ".9.tmp")); // not a file

    ASSERT_TRUE(WriteFileAtomically(target, std::string("whole")));
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(home / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(home / (".tower.vek." + dead + ".9.tmp")));
    std::string back;
    ASSERT_TRUE(ReadWholeFile(target, back));
    EXPECT_EQ(back, "whole");

    Touch(home / (".tower.vek." + dead + ".1.tmp"));
    EXPECT_EQ(RemoveStaleTemporaryFiles(target), 1);
    EXPECT_EQ(RemoveStaleTemporaryFiles(target), 0);
}

// A device or a FIFO never ends: it is refused at once, not read without limit.
TEST(Files, OnlyRegularFilesAreRead)
{
    const std::filesystem::path fifo = vektest::Home() / "pipe.vek";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& path : {std::filesystem::path("/dev/zero"), fifo, vektest::Home()}) {
        std::string bytes = "kept";
        std::string error;
        EXPECT_FALSE(ReadWholeFile(path, bytes, &error)) << path;
        EXPECT_NE(error.find("不是普通文件"), std::string::npos) << error;
        EXPECT_EQ(bytes, "kept");
    }
}

// Why a write failed is said in the interface's language, with the file it concerns.
TEST(Files, AFailedWriteSaysWhyInChinese)
{
    const std::filesystem::path missing = vektest::Home() / "no such folder" / "a.vek";
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(missing, std::string("bytes"), &error));
    EXPECT_NE(error.find("文件或文件夹不存在"), std::string::npos) << error;
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    const std::pair<int, const char*> reasons[] = {
        { ENOSPC, "磁盘空间不足" }, { EACCES, "没有访问权限" }, { EROFS, "文件系统是只读的" }, { EDQUOT, "超出磁盘配额" },
    };
    for (auto [err, text] : reasons)
        EXPECT_EQ(SystemErrorText(err), text) << err;
    EXPECT_EQ(SystemErrorText(std::make_error_code(std::errc::no_space_on_device)), "磁盘空间不足");
}
