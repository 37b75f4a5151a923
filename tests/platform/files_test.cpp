// Tests of the whole-file helpers: atomic replacement and reported failures.
#include "platform/files.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
