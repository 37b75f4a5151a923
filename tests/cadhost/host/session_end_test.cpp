// The end of a terminal session nobody answers: SIGTERM and SIGHUP (a logout, the terminal
// closed) keep the changed drawing in a recovery copy under the configuration root, said on the
// command line; the next start offers it, and opened it is the drawing's unsaved work again. The
// signal is sent before the host waits, so the test waits on nothing but the host's own input.
#include "terminal_host.h"
#include "test_env.h"

#include "cadhost/sdk/cad_dxf.h"

#include "platform/session_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace cad;

namespace {

std::filesystem::path WriteOneLineDrawing(const char* name)
{
    Database db;
    cadtest::AddLineTo(db, { 0, 0, 0 }, { 10, 0, 0 });
    const auto path = vektest::Home() / name;
    EXPECT_TRUE(WriteDxf(db, path));
    return path;
}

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

} // namespace
