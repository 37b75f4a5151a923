// SAVE over a drawing file that another host saved in the meantime asks first: Yes overwrites,
// No saves under another name, Cancel saves nothing. Answered on the command line of a host that
// asks (a script asks only with ASKSAVE set); an unchanged file is saved without a word.
#include "host_fixture.h"
#include "test_env.h"

#include "cadhost/sdk/cad_dxf.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace cad;

namespace {

TEST(SaveOverChangedFile, AnotherHostsSaveIsNotWrittenOverUnasked)
{
    const auto drawing = vektest::Home() / "d.dxf";
    const auto other = vektest::Home() / "mine.dxf";
    const auto offered = vektest::Home() / "d-2.dxf";
    struct Case {
        std::vector<std::string> answers;
        std::size_t inDrawing; // lines in d.dxf afterwards
        std::filesystem::path savedAs; // where A's drawing went instead; empty: nowhere else
        int refused = 0;               // names refused as the declined file
    };
    const Case cases[] = {
        { { "Yes" }, 1, {} },
        { { "No", other.string() }, 3, other },
        { { "Cancel" }, 3, {} },
        { { "", other.string() }, 3, other }, // Enter takes No: nobody's work is lost by a hurried key
        // No never ends in the file it declined: Enter takes the free name offered beside it, and
        // the declined file typed (as it is or by another path) is refused and asked for again.
        { { "No", "" }, 3, offered },
        { { "No", drawing.string(), (vektest::Home() / "." / "d").string(), other.string() }, 3, other, 2 },
        { { "No", drawing.string(), "\x1b" }, 3, {}, 1 },
    };
    for (const Case& c : cases) {
        std::filesystem::remove(other);
        std::filesystem::remove(offered);
        cadtest::WriteLinesDrawing(drawing, 2);
        cadtest::Host a;
        EXPECT_EQ(a.Run({ "ASKSAVE", "1", "OPEN", drawing.string(), "ERASE", "ALL", "" }), 0);
        a.AddLine({ 0, 0, 0 }, { 5, 5, 0 });
        cadtest::WriteLinesDrawing(drawing, 3); // host B draws into the same file and saves it
        std::vector<std::string> lines { "SAVE" };
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        const std::string what = c.answers.front() + " " + std::to_string(c.answers.size());
        EXPECT_EQ(a.Run(lines), 0) << what;
        EXPECT_TRUE(a.Printed("The file " + drawing.string() + " was changed by another program")) << what;
        EXPECT_EQ(cadtest::EntitiesIn(drawing), c.inDrawing) << what;
        for (const auto& elsewhere : { other, offered }) {
            EXPECT_EQ(std::filesystem::exists(elsewhere), elsewhere == c.savedAs) << what << " " << elsewhere;
        }
        if (!c.savedAs.empty()) {
            EXPECT_EQ(cadtest::EntitiesIn(c.savedAs), 1u) << what;
            EXPECT_EQ(a.Ed().DrawingPath(), c.savedAs.string()) << what;
        }
        if (c.answers.front() != "Yes" && c.answers.front() != "Cancel") {
            EXPECT_TRUE(a.Printed("Enter file name <" + offered.string() + ">: ")) << what;
        }
        const auto refusals = std::count_if(a.Ed().Transcript().begin(), a.Ed().Transcript().end(), [&](const std::string& l) {
            return l.find("The file " + drawing.string() + " is the one not to be written over; enter another name.") != std::string::npos;
        });
        EXPECT_EQ(refusals, c.refused) << what;
        EXPECT_EQ(a.Ed().DrawingChanged(), c.inDrawing == 3 && c.savedAs.empty()) << what;
    }
}

// The desk case with two real hosts on one root: B (the cadhost program) opens the drawing A has
// open, erases a line and saves; A's SAVE asks, No and Enter put A's drawing beside it, and B's
// save stays as B left it.
TEST(SaveOverChangedFile, NoToAnotherHostsSaveThenEnterKeepsThatSave)
{
    const auto drawing = vektest::Home() / "front.dxf";
    cadtest::WriteLinesDrawing(drawing, 3);
    cadtest::Host a;
    EXPECT_EQ(a.Run({ "ASKSAVE", "1", "OPEN", drawing.string(), "ERASE", "ALL", "" }), 0);
    a.AddLine({ 0, 0, 0 }, { 5, 5, 0 });

    const auto script = vektest::Home() / "b.scr";
    std::ofstream(script) << "OPEN\n" << drawing.string() << "\nERASE\nL\n\nSAVE\nQUIT\n";
    const StartResult b = RunProgram({ CADHOST_PROGRAM, "--script", script.string() }, true);
    ASSERT_TRUE(b.started) << b.error;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    ASSERT_EQ(cadtest::EntitiesIn(drawing), 2u);

    EXPECT_EQ(a.Run({ "SAVE", "No", "" }), 0);
    EXPECT_EQ(cadtest::EntitiesIn(drawing), 2u);
    const auto beside = vektest::Home() / "front-2.dxf";
    EXPECT_EQ(cadtest::EntitiesIn(beside), 1u);
    EXPECT_EQ(a.Ed().DrawingPath(), beside.string());
    EXPECT_FALSE(a.Ed().DrawingChanged());
}

TEST(SaveOverChangedFile, AFileUnchangedOnDiskOrAScriptThatDoesNotAskIsSavedAtOnce)
{
    const auto drawing = vektest::Home() / "d.dxf";
    cadtest::WriteLinesDrawing(drawing, 2);
    cadtest::Host asking;
    EXPECT_EQ(asking.Run({ "ASKSAVE", "1", "OPEN", drawing.string(), "ERASE", "ALL", "", "SAVE" }), 0);
    EXPECT_EQ(cadtest::EntitiesIn(drawing), 0u);
    // Its own save is no one else's: the next one is not asked about either.
    asking.AddLine({ 0, 0, 0 }, { 5, 5, 0 });
    EXPECT_EQ(asking.Run({ "SAVE" }), 0);
    EXPECT_EQ(cadtest::EntitiesIn(drawing), 1u);
    EXPECT_FALSE(asking.Printed("was changed by another program"));

    cadtest::Host script(true);
    EXPECT_EQ(script.Run({ "OPEN", drawing.string(), "ERASE", "ALL", "" }), 0);
    cadtest::WriteLinesDrawing(drawing, 3);
    EXPECT_EQ(script.Run({ "SAVE" }), 0);
    EXPECT_EQ(cadtest::EntitiesIn(drawing), 0u);
}

} // namespace
