// The cadhost program: a script loads the test plug-in, runs its commands (prompts answered, a
// point picked, a drag ended, a crossing selection with a filter), saves, and the DXF holds it.
#include "ezdxf_reader.h"
#include "host_fixture.h"
#include "test_env.h"

#include "cadhost/sdk/cad_dxf.h"
#include "cadhost/sdk/cad_host.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace cad;

namespace {

// Runs the host program as a child process on script files written to the test home, then judges
// it by exit code, printed output and the drawing it saved. Each string becomes one line of the
// script, so an empty string is the blank line that ends a selection. The saved drawing is read
// back into a separate database, and for the drawing commands also by an independent reader. The
// last test loads the same plug-in inside the test process instead, where commands and module
// counts can be inspected directly.
std::filesystem::path WriteScript(const std::string& name, const std::vector<std::string>& lines)
{
    const auto path = vektest::Home() / name;
    std::ofstream out(path);
    for (const auto& line : lines)
        out << line << "\n";
    return path;
}

TEST(Script, RunsThePlugInsCommandsAndSavesTheResult)
{
    const auto saved = vektest::Home() / "result.dxf";
    // Commands and their answers share one list, so an answer too many or too few shifts
    // everything after it. TestDraw takes the count, the text and the point; the empty string
    // closes the crossing selection of TestSelect.
    const auto script = WriteScript("draw.scr",
        { "TestDraw", "3", "M20 bolts", "10,20", "TestDrag", "100,50", "TestSelect", "C", "5,5", "60,35", "", "TestAsk", "y",
            "OK", "SAVEAS", saved.string(), "QUIT" });
    StartResult run = RunProgram({ CADHOST_PROGRAM, "--load", CAD_TEST_PLUGIN, "--script", script.string() }, true);
    // Asserted first because the exit code and output mean nothing if the program never started.
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Recoloured 2"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("dialog OK"), std::string::npos);

    Database db;
    std::string error;
    ASSERT_TRUE(ReadDxf(db, saved, &error)) << error;
    // These pointers refer to entities owned by db and are good only while it lives. The checks by
    // index below rely on the entities being visited in drawing order.
    std::vector<const Line*> lines;
    const Circle* circle = nullptr;
    const Text* label = nullptr;
    db.ForEachEntity(db.ModelSpace(), [&](const Entity& e) {
        if (auto* l = dynamic_cast<const Line*>(&e))
            lines.push_back(l);
        else if (auto* c = dynamic_cast<const Circle*>(&e))
            circle = c;
        else if (auto* t = dynamic_cast<const Text*>(&e))
            label = t;
    });
    ASSERT_EQ(lines.size(), 3u);
    // The lines start at the picked point 10,20 and rise by 10 each, so the third is at y 20 + 2 *
    // 10 = 40.
    EXPECT_EQ(lines[2]->start, (Point3 { 10, 40, 0 }));
    // The crossing caught the lines at y 20 and 30 (the filter keeps the text out).
    EXPECT_EQ(lines[0]->colour, 1);
    EXPECT_EQ(lines[1]->colour, 1);
    // The crossing box ends at y 35, below this line, so it keeps its layer's colour.
    EXPECT_EQ(lines[2]->colour, kColourByLayer);
    // The record is reached through the line's extension dictionary, so this also checks that the
    // link between them survived saving and reading.
    auto* tag = db.FindXrecord(lines[1]->extDictionary, "TOWER_XREC");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->data, (DataList { DataItem::Int(90, 0x101), DataItem::Int(90, 1) }));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->centre, (Point3 { 100, 50, 0 }));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "M20 bolts");
    EXPECT_NE(db.FindLayer("FRAME"), nullptr);
    EXPECT_EQ(db.Header().ltscale, 20); // the plug-in's drawing message ran
    const auto facts = cadtest::EzdxfFacts(saved);
    ASSERT_FALSE(facts.empty());
    // When python or ezdxf cannot run, the first entry starts with "failed:", so the test fails
    // here rather than passing unchecked.
    EXPECT_EQ(facts[0], "errors 0");
}

TEST(Script, OpensTheDrawingFirstAndFailsWithTheMessageWhenALineIsNotTaken)
{
    const auto drawing = vektest::Home() / "start.dxf";
    {
        Database db;
        auto line = std::make_unique<Line>();
        line->end = { 5, 5, 0 };
        db.AppendEntity(std::move(line));
        ASSERT_TRUE(WriteDxf(db, drawing));
    }
    // There is no QUIT: running out of lines after a completed command is a normal end with exit
    // code 0. SAVE writes back to the opened file, which is read again below.
    const auto erase = WriteScript("erase.scr", { "ERASE", "ALL", "", "SAVE" });
    StartResult ok = RunProgram({ CADHOST_PROGRAM, "--script", erase.string(), drawing.string() }, true);
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    Database db;
    ASSERT_TRUE(ReadDxf(db, drawing));
    EXPECT_TRUE(db.Entities().empty());

    const auto bad = WriteScript("bad.scr", { "PDMODE", "many" });
    StartResult refused = RunProgram({ CADHOST_PROGRAM, "--script", bad.string() }, true);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.output.find("Requires an integer value."), std::string::npos) << refused.output;

    // QUIT ends the session with PDMODE and its value still unread, which are the 2 lines the
    // message counts.
    const auto early = WriteScript("early.scr", { "QUIT", "PDMODE", "1" });
    StartResult left = RunProgram({ CADHOST_PROGRAM, "--script", early.string() }, true);
    EXPECT_NE(left.exitCode, 0);
    EXPECT_NE(left.output.find("2 lines of the script were not taken."), std::string::npos) << left.output;

    StartResult missing = RunProgram({ CADHOST_PROGRAM, "--load", "/nonexistent/module.arx", "--script", erase.string() }, true);
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("cannot load /nonexistent/module.arx"), std::string::npos) << missing.output;
}

TEST(PlugIns, LoadInitialiseGetDrawingMessagesAndTakeTheirCommandsAlongWhenUnloaded)
{
    cadtest::Host host;
    std::string error;
    ASSERT_TRUE(host.session.Plugins().Load(CAD_TEST_PLUGIN, &error)) << error;
    EXPECT_EQ(HostTitle(), "Vekora");
    EXPECT_TRUE(host.Ed().HasCommand("TestDraw"));
    EXPECT_EQ(host.Db().Header().osmode, 0);
    // The plug-in was loaded after the session had started, so the drawing message is sent by hand
    // here, before TestLoaded prints the count.
    host.session.Plugins().DrawingLoaded();
    host.Run({ "TestLoaded" });
    EXPECT_TRUE(host.Printed("Drawings loaded: 1"));
    // A load file names modules one a line; a missing one is reported, the others load.
    const auto rx = vektest::Home() / "Acad.rx";
    // The temporary stream closes at the end of this statement, so the list is fully on disk
    // before LoadListed reads it.
    std::ofstream(rx) << CAD_TEST_PLUGIN << "\n\n/nonexistent/other.arx\n";
    std::vector<std::string> errors;
    host.session.Plugins().LoadListed(rx, errors);
    // Only the missing module is an error; the blank line and the module that is already loaded
    // add none.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/other.arx"), std::string::npos);
    // Listing a module that is already loaded does not count it twice.
    EXPECT_EQ(host.session.Plugins().Count(), 1u);
    host.session.Plugins().UnloadAll();
    EXPECT_FALSE(host.Ed().HasCommand("TestDraw"));
    // Unloading removes the plug-in's commands but leaves the host's own in place.
    EXPECT_TRUE(host.Ed().HasCommand("ZOOM"));
}

} // namespace
