// QUIT, EXIT and OPEN in a terminal session do not drop a changed drawing unasked: the question
// stands on the command line and is answered there (Yes saves, No drops, Cancel keeps). A script
// is not asked unless it set ASKSAVE.
#include "terminal_host.h"
#include "test_env.h"

#include "cadhost/sdk/cad_dxf.h"

#include <gtest/gtest.h>

#include <algorithm>


using namespace cad;

namespace {

TEST(SaveQuestion, QuitAndExitInATerminalAskOnTheCommandLine)
{
    const std::string saved = (vektest::Home() / "kept.dxf").string();
    struct Case {
        const char* typed;
        int questions;
        bool saves;
    };
    const Case cases[] = {
        { "PDMODE\n3\nQUIT\nCancel\nQUIT\nNo\n", 2, false }, // the host stays after Cancel
        { "PDMODE\n3\nQUIT\nNo\n", 1, false },
        { "PDMODE\n3\nEXIT\nyes\n", 1, true }, // the drawing has no name yet: SAVE asks for one
        { "PDMODE\n3\nEXIT\n\n", 1, true },    // Enter takes Yes
        { "PDMODE\n3\nQUIT\nYes\n\x1b\nQUIT\nNo\n", 2, false }, // no name given: nothing saved, the host stays
    };
    for (const Case& c : cases) {
        std::filesystem::remove(saved);
        cadtest::TerminalHost host(std::string(c.typed) + (c.saves ? saved + "\n" : ""));
        EXPECT_EQ(host.Run(), 0) << c.typed;
        const auto& lines = host.Ed().Transcript();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Save changes to Drawing1.dxf?"), c.questions) << c.typed;
        EXPECT_TRUE(host.Printed("[Yes No Cancel]: ")) << c.typed;
        EXPECT_TRUE(host.Ed().QuitRequested()) << c.typed;
        EXPECT_EQ(std::filesystem::exists(saved), c.saves) << c.typed;
        if (c.saves) {
            Database db;
            ASSERT_TRUE(ReadDxf(db, saved));
            EXPECT_EQ(db.Header().pdmode, 3);
        }
    }
}

TEST(SaveQuestion, AnUnchangedOrSavedDrawingEndsWithoutAQuestion)
{
    const auto path = cadtest::WriteLinesDrawing(vektest::Home() / "plain.dxf", 1);
    const std::string typings[] = { "QUIT\n", "OPEN\n" + path.string() + "\nQUIT\n",
        "PDMODE\n3\nSAVEAS\n" + path.string() + "\nQUIT\n" };
    for (const std::string& typed : typings) {
        cadtest::TerminalHost host(typed);
        EXPECT_EQ(host.Run(), 0);
        EXPECT_TRUE(host.Ed().QuitRequested()) << typed;
        EXPECT_FALSE(host.Printed("Save changes")) << typed;
    }
}

TEST(SaveQuestion, OpenOverAChangedDrawingAsksFirst)
{
    const auto first = cadtest::WriteLinesDrawing(vektest::Home() / "first.dxf", 2);
    const auto second = cadtest::WriteLinesDrawing(vektest::Home() / "second.dxf", 1);
    // Cancel keeps the changed drawing (QUIT asks again); No opens the other one.
    cadtest::TerminalHost host("OPEN\n" + first.string() + "\nERASE\nALL\n\nOPEN\n" + second.string() + "\nCancel\nQUIT\nNo\n");
    host.Run();
    const auto& lines = host.Ed().Transcript();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Save changes to first.dxf?"), 2);
    EXPECT_EQ(host.Ed().DrawingPath(), first.string());
    EXPECT_TRUE(host.Ed().Db().Entities().empty());

    cadtest::TerminalHost other("OPEN\n" + first.string() + "\nERASE\nALL\n\nOPEN\n" + second.string() + "\nNo\n");
    other.Run();
    EXPECT_EQ(other.Ed().DrawingPath(), second.string());
    EXPECT_EQ(other.Ed().Db().Entities().size(), 1u);
}

TEST(SaveQuestion, AScriptQuitsAtOnceUnlessItAsksForTheQuestion)
{
    cadtest::Host quiet(true);
    quiet.AddLine({ 0, 0, 0 }, { 1, 0, 0 });
    EXPECT_EQ(quiet.Run({ "QUIT" }), 0);
    EXPECT_TRUE(quiet.Ed().QuitRequested());
    EXPECT_FALSE(quiet.Printed("Save changes"));

    cadtest::Host asking(true);
    asking.AddLine({ 0, 0, 0 }, { 1, 0, 0 });
    EXPECT_EQ(asking.Run({ "ASKSAVE", "1", "QUIT", "Cancel" }), 0);
    EXPECT_TRUE(asking.Printed("Save changes to Drawing1.dxf?"));
    EXPECT_FALSE(asking.Ed().QuitRequested());
    EXPECT_EQ(asking.Run({ "QUIT", "No" }), 0);
    EXPECT_TRUE(asking.Ed().QuitRequested());
}

} // namespace
