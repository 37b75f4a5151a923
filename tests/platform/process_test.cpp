// Tests of program start: literal arguments, exit codes, working folder, failures and the viewer.
#include "fifo_record.h"
#include "platform/process.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

// Starts real programs and checks what the caller gets back: an exit code, the captured output or
// an error text. Commands are lists of words and no shell reads them, so shell syntax in an
// argument has to arrive unchanged. RunProgram waits for the end and gives the exit code, while
// StartProgram returns with a process id.
TEST(Process, ArgumentsArePassedLiterally)
{
    std::vector<std::string> args = {
        "a b", "$(echo hi)", "`id`", ";rm -rf /nonexistent", "*", "'quoted'", "\"dq\"", "x|y&z>out", "", "角钢",
    };
    // printf repeats its format until the arguments run out, so each one comes back in brackets on
    // its own line; the empty one gives "[]".
    std::vector<std::string> command = {"printf", "[%s]\\n"};
    command.insert(command.end(), args.begin(), args.end());
    StartResult r = RunProgram(command, true);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.exitCode, 0);
    std::string expected;
    for (const std::string& a : args)
        expected += "[" + a + "]\n";
    EXPECT_EQ(r.output, expected);
    // A shell would have taken ">out" as a redirection and made this file.
    EXPECT_FALSE(std::filesystem::exists("out"));
}

TEST(Process, ExitCodesAndWorkingFolder)
{
    struct Case {
        std::vector<std::string> command;
        int exitCode;
    } cases[] = {
        {{"true"}, 0},
        {{"false"}, 1},
        {{"/bin/sh", "-c", "exit 7"}, 7},
        {{"/bin/sh", "-c", "kill -TERM $$"}, 128 + 15},
    };
    // A program ended by a signal reports 128 plus the signal number: SIGTERM is 15, so 143.
    for (const Case& c : cases) {
        StartResult r = RunProgram(c.command);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.command.back();
    }
    StartResult r = RunProgram({"pwd"}, true, vektest::Home());
    ASSERT_TRUE(r);
    EXPECT_EQ(r.output, std::filesystem::canonical(vektest::Home()).string() + "\n");
}

TEST(Process, MissingProgramIsReported)
{
    for (const char* name : {"vek-no-such-program", "/nonexistent/tool"}) {
        StartResult r = RunProgram({name, "x"});
        EXPECT_FALSE(r) << name;
        EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
    }
    EXPECT_FALSE(StartProgram({}));
    EXPECT_FALSE(FindProgram("vek-no-such-program"));
    EXPECT_TRUE(FindProgram("sh"));
}

TEST(Process, ProgramStartedWithoutWaitingRuns)
{
    vektest::FifoRecord marker(vektest::Home() / "started");
    ASSERT_TRUE(marker.Made());
    // "sh" fills $0, so the path arrives as $1.
    StartResult r = StartProgram({"/bin/sh", "-c", "echo ok > \"$1\"", "sh", marker.Path().string()});
    ASSERT_TRUE(r) << r.error;
    EXPECT_GT(r.pid, 0);
    EXPECT_EQ(marker.Read(), "ok\n");
}

TEST(Process, TextViewer)
{
    const char* saved = std::getenv("VEK_TEXT_VIEWER");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards saved only
    // tells whether the variable was set.
    std::string savedValue = saved ? saved : "";
    std::string error;
    setenv("VEK_TEXT_VIEWER", "", 1);
    EXPECT_FALSE(OpenInTextViewer("report.txt", &error));
    // The message the report is shown with names its path once; the reason does not repeat it.
    EXPECT_EQ(error, "没有找到文本查看程序");
    setenv("VEK_TEXT_VIEWER", "vek-no-such-viewer", 1);
    EXPECT_FALSE(OpenInTextViewer("report.txt", &error));
    setenv("VEK_TEXT_VIEWER", "true", 1);
    EXPECT_TRUE(OpenInTextViewer("report.txt", &error)) << error;
    if (saved)
        setenv("VEK_TEXT_VIEWER", savedValue.c_str(), 1);
    else
        unsetenv("VEK_TEXT_VIEWER");
}
