// The end of a terminal session nobody answers: SIGTERM and SIGHUP (a logout, the terminal
// closed) keep the changed drawing in a recovery copy under the configuration root, said on the
// command line; the next start offers it, and opened it is the drawing's unsaved work again. The
// signal is sent before the host waits, so the test waits on nothing but the host's own input.
#include "env_var.h"
#include "terminal_host.h"
#include "test_env.h"

#include "cadhost/sdk/cad_dxf.h"

#include "platform/session_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace cad;

namespace {

std::filesystem::path WriteOneLineDrawing(const char* name) { return cadtest::WriteLinesDrawing(vektest::Home() / name, 1); }

// Runs the typed text in a terminal that stays open, with the signal sent before: the host takes
// it once the typing is done. The signal the session ended with, or 0.
int EndedBy(cadtest::TerminalHost& host, int signal)
{
    int ended = 0;
    host.session.SetEndFunction([&ended](int s) { ended = s; });
    host.terminal->WatchSignals(CatchSessionEndSignals(), [&host](int s) { host.session.EndUnanswered(s); });
    EXPECT_EQ(::kill(::getpid(), signal), 0);
    EXPECT_EQ(host.Run(), 0);
    ReleaseSessionEndSignals();
    return ended;
}

TEST(SessionEnd, SigtermKeepsANewDrawingAndTheNextStartOffersIt)
{
    const auto copy = vektest::Home() / "recovery" / "Drawing1.recover.dxf";
    {
        cadtest::TerminalHost host("PDMODE\n3\n", true);
        EXPECT_EQ(EndedBy(host, SIGTERM), SIGTERM);
        EXPECT_EQ(host.session.LastRecoveryCopy(), copy);
        EXPECT_TRUE(host.Printed("The unsaved changes of the drawing were kept in " + copy.string()));
    }
    Database kept;
    ASSERT_TRUE(ReadDxf(kept, copy));
    EXPECT_EQ(kept.Header().pdmode, 3);

    // Opened at the next start, it is the new drawing's unsaved work: QUIT asks about it.
    cadtest::TerminalHost next("Yes\nQUIT\nNo\n");
    EXPECT_EQ(next.Run(), 0);
    EXPECT_TRUE(next.Printed("A new drawing had unsaved changes when the host was ended. They were kept in"));
    EXPECT_TRUE(next.Printed(copy.string()));
    EXPECT_EQ(next.Ed().Db().Header().pdmode, 3);
    EXPECT_EQ(next.Ed().DrawingPath(), "");
    EXPECT_TRUE(next.Printed("Save changes to Drawing1.dxf?"));
    EXPECT_FALSE(std::filesystem::exists(copy));

    // Offered once only.
    cadtest::TerminalHost third("QUIT\n");
    EXPECT_EQ(third.Run(), 0);
    EXPECT_FALSE(third.Printed("unsaved changes"));
}

TEST(SessionEnd, SighupKeepsANamedDrawingWhoseFileStaysAsItWasAndNoLeavesTheCopy)
{
    const auto drawing = WriteOneLineDrawing("tower.dxf");
    const auto copy = vektest::Home() / "recovery" / "tower.recover.dxf";
    {
        cadtest::TerminalHost host("OPEN\n" + drawing.string() + "\nERASE\nALL\n\n", true);
        EXPECT_EQ(EndedBy(host, SIGHUP), SIGHUP);
        EXPECT_EQ(host.session.LastRecoveryCopy(), copy);
    }
    Database file;
    ASSERT_TRUE(ReadDxf(file, drawing));
    EXPECT_EQ(file.Entities().size(), 1u);

    cadtest::TerminalHost declined("No\n");
    EXPECT_EQ(declined.Run(), 0);
    EXPECT_TRUE(declined.Printed("The drawing " + drawing.string() + " had unsaved changes"));
    EXPECT_TRUE(declined.Ed().Db().Entities().empty() && declined.Ed().DrawingPath().empty());
    EXPECT_TRUE(std::filesystem::exists(copy));

    // The copy opened by hand later is a drawing like any other.
    cadtest::TerminalHost yes("OPEN\n" + copy.string() + "\nQUIT\n");
    EXPECT_EQ(yes.Run(), 0);
    EXPECT_FALSE(yes.Printed("had unsaved changes"));
    EXPECT_TRUE(yes.Ed().Db().Entities().empty());
}

TEST(SessionEnd, NothingChangedKeepsNothingAndTheInputEndingUnderAPersonKeepsTheChanges)
{
    {
        cadtest::TerminalHost host("", true);
        EXPECT_EQ(EndedBy(host, SIGTERM), SIGTERM);
        EXPECT_TRUE(host.session.LastRecoveryCopy().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "recovery"));

    // The terminal closed (Ctrl+D) with changes: nobody to ask, so they are kept.
    cadtest::TerminalHost closed("PDMODE\n3\n");
    EXPECT_EQ(closed.Run(), 0);
    EXPECT_EQ(closed.session.LastRecoveryCopy(), vektest::Home() / "recovery" / "Drawing1.recover.dxf");
}

// A recovery folder that cannot be made (a file stands in its place) keeps the copy beside the
// drawing; a configuration root that takes nothing at all (it would lie under a file) keeps the
// copy beside the drawing, or for a new drawing in the user's temporary folder, with its note
// there too. Every place is said, and the next start offers the copy.
TEST(SessionEnd, WhereTheRecoveryFolderTakesNothingTheCopyGoesBesideTheDrawingOrToTheTemporaryFolder)
{
    const auto temporary = vektest::Home() / "tmp";
    std::filesystem::create_directories(temporary);
    vektest::EnvVar tmpdir("TMPDIR", temporary.c_str());
    const auto privateFolder = temporary / ("vek-" + std::to_string(::geteuid()));
    std::ofstream(vektest::Home() / "blocker") << "a file, not a folder\n";
    struct Case {
        const char* what;
        std::filesystem::path root;
        bool named;        // the drawing has a file
        const char* kept;  // where the copy goes: "beside" or "temporary"
    };
    const Case cases[] = {
        { "recovery folder taken by a file", vektest::Home() / "root1", true, "beside" },
        { "root under a file, named drawing", vektest::Home() / "blocker" / "root", true, "beside" },
        { "root under a file, new drawing", vektest::Home() / "blocker" / "root", false, "temporary" },
    };
    std::filesystem::create_directories(cases[0].root);
    std::ofstream(cases[0].root / "recovery") << "a file, not a folder\n";
    for (const Case& c : cases) {
        vektest::EnvVar home("VEK_HOME", c.root.c_str());
        const auto drawing = cadtest::WriteLinesDrawing(vektest::Home() / "proj" / (c.named ? "front.dxf" : "unused.dxf"), 2);
        const std::string typed = c.named ? "OPEN\n" + drawing.string() + "\nERASE\nL\n\n" : "PDMODE\n3\n";
        std::filesystem::path copy;
        {
            cadtest::TerminalHost host(typed, true);
            EXPECT_EQ(EndedBy(host, SIGTERM), SIGTERM) << c.what;
            copy = host.session.LastRecoveryCopy();
            EXPECT_TRUE(host.Printed("The unsaved changes of the drawing cannot be kept in " + (c.root / "recovery").string()))
                << c.what;
            EXPECT_TRUE(host.Printed("The unsaved changes of the drawing were kept in " + copy.string())) << c.what;
            EXPECT_FALSE(host.Printed("The next start cannot offer the copy")) << c.what;
        }
        const std::string expected = std::string(c.kept) == "beside" ? (drawing.parent_path() / "front.recover.dxf").string()
                                                                       : (privateFolder / "Drawing1.recover.dxf").string();
        EXPECT_EQ(copy.string(), expected) << c.what;

        cadtest::TerminalHost next("Yes\nQUIT\nNo\n");
        EXPECT_EQ(next.Run(), 0) << c.what;
        EXPECT_TRUE(next.Printed(copy.string())) << c.what;
        EXPECT_EQ(next.Ed().DrawingPath(), c.named ? drawing.string() : "") << c.what;
        if (c.named) {
            EXPECT_EQ(next.Ed().Db().Entities().size(), 1u) << c.what;
        } else {
            EXPECT_EQ(next.Ed().Db().Header().pdmode, 3) << c.what;
        }
        EXPECT_FALSE(std::filesystem::exists(copy)) << c.what;
    }
    // The private folder is the user's alone.
    struct stat info {};
    ASSERT_EQ(::lstat(privateFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

} // namespace
