// Drawings whose blocks insert themselves, or whose nested references stand for more lines than
// the host could draw in a moment, are refused when opened, naming the block, and the drawing
// open before stays as it was; where the stack or the clock used to run out.
#include "host_fixture.h"
#include "test_env.h"

#include "cadhost/sdk/cad_drawing.h"
#include "cadhost/sdk/cad_dxf.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace cad;

namespace {

void AddBlock(Database& db, const std::string& name)
{
    auto record = std::make_unique<BlockRecord>();
    record->name = name;
    ASSERT_NE(db.AddRecord(TableKind::Block, std::move(record)), 0u);
}

void AddInsert(Database& db, const std::string& block, const std::string& into = "", double x = 0)
{
    auto insert = std::make_unique<Insert>();
    insert->block = block;
    insert->position = { x, 0, 0 };
    ASSERT_NE(db.AppendEntity(std::move(insert), into.empty() ? db.ModelSpace() : db.FindBlock(into)), 0u);
}

void AddLine(Database& db, const std::string& into)
{
    auto line = std::make_unique<Line>();
    line->end = { 1, 1, 0 };
    ASSERT_NE(db.AppendEntity(std::move(line), db.FindBlock(into)), 0u);
}

// Blocks L0 … L<levels-1>, each inserting the next `fan` times, the last holding one line;
// model space inserts L0 `roots` times.
void AddNestedBlocks(Database& db, int levels, int fan, int roots = 1)
{
    for (int i = 0; i < levels; ++i)
        AddBlock(db, "L" + std::to_string(i));
    for (int i = 0; i + 1 < levels; ++i)
        for (int k = 0; k < fan; ++k)
            AddInsert(db, "L" + std::to_string(i + 1), "L" + std::to_string(i), k);
    AddLine(db, "L" + std::to_string(levels - 1));
    for (int k = 0; k < roots; ++k)
        AddInsert(db, "L0", "", k * 100);
}

// The file a database makes (the writer follows no reference).
std::string DxfFileOf(const Database& db, const char* name)
{
    const auto path = vektest::Home() / name;
    EXPECT_TRUE(WriteDxf(db, path));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DxfBlockReferences, BlocksThatInsertThemselvesOrStandForTooMuchAreRefusedByName)
{
    struct Case {
        const char* what;
        std::function<void(Database&)> make;
        const char* message;
    };
    const Case cases[] = {
        { "a block inserting itself",
            [](Database& db) {
                AddBlock(db, "LOOP");
                AddLine(db, "LOOP");
                AddInsert(db, "LOOP", "LOOP");
                AddInsert(db, "LOOP");
            },
            "block LOOP refers to itself" },
        { "two blocks inserting each other",
            [](Database& db) {
                AddBlock(db, "A");
                AddBlock(db, "B");
                AddInsert(db, "B", "A");
                AddInsert(db, "A", "B");
                AddInsert(db, "A");
            },
            "block A refers to itself through block B" },
        { "a ring of three nobody inserts",
            [](Database& db) {
                for (const char* name : { "P", "Q", "R" })
                    AddBlock(db, name);
                AddInsert(db, "Q", "P");
                AddInsert(db, "R", "Q");
                AddInsert(db, "p", "R"); // block names ignore letter case
            },
            "block P refers to itself through block Q, R" },
        { "ten levels of ten references: a billion lines",
            [](Database& db) { AddNestedBlocks(db, 10, 10); }, "block L0 stands for more than 1000000 entities" },
        { "a million lines each in two references of model space",
            [](Database& db) { AddNestedBlocks(db, 7, 10, 2); },
            "the block references of model space stand for more than 1000000 entities" },
    };
    for (const Case& c : cases) {
        Database made;
        c.make(made);
        EXPECT_EQ(BlockReferenceFault(made), c.message) << c.what;
        const std::string bytes = DxfFileOf(made, "refused.dxf");
        Database open;
        cadtest::AddLineTo(open, { 0, 0, 0 }, { 5, 5, 0 });
        std::string error;
        EXPECT_FALSE(ReadDxfBytes(open, bytes, &error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_EQ(open.Entities().size(), 1u) << c.what;
    }
}

TEST(DxfBlockReferences, AMillionLinesInOneReferenceStillOpenAndNestedReferencesMeasureWhole)
{
    Database million;
    AddNestedBlocks(million, 7, 10);
    EXPECT_EQ(BlockReferenceFault(million), "");
    Database open;
    std::string error;
    EXPECT_TRUE(ReadDxfBytes(open, DxfFileOf(million, "million.dxf"), &error)) << error;

    Database nested;
    AddNestedBlocks(nested, 4, 10);
    ASSERT_TRUE(ReadDxfBytes(open, DxfFileOf(nested, "nested.dxf"), &error)) << error;
    const Extents box = open.UpdateExtents();
    EXPECT_EQ(box.min, (Point3 { 0, 0, 0 }));
    EXPECT_EQ(box.max, (Point3 { 28, 1, 0 })); // shifted by up to nine at each of three levels, plus the line
}

TEST(DxfBlockReferences, OpenOfADrawingWhoseBlockInsertsItselfKeepsTheDrawingWithItsEdits)
{
    Database loop;
    AddBlock(loop, "LOOP");
    AddLine(loop, "LOOP");
    AddInsert(loop, "LOOP", "LOOP");
    AddInsert(loop, "LOOP");
    const auto path = vektest::Home() / "loop.dxf";
    ASSERT_TRUE(WriteDxf(loop, path));

    cadtest::Host host;
    host.AddLine({ 0, 0, 0 }, { 3, 4, 0 });
    host.Run({ "OPEN", path.string() });
    EXPECT_TRUE(host.Printed("The drawing cannot be opened: loop.dxf: block LOOP refers to itself"));
    EXPECT_EQ(host.All<Line>().size(), 1u);
    EXPECT_EQ(host.Ed().DrawingPath(), "");

    // The program opening it at its start says so and ends its script as a failed one, where it
    // used to run out of stack.
    const auto script = vektest::Home() / "q.scr";
    std::ofstream(script) << "QUIT\n";
    StartResult run = RunProgram({ CADHOST_PROGRAM, "--script", script.string(), path.string() }, true);
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("The drawing cannot be opened: loop.dxf: block LOOP refers to itself"), std::string::npos)
        << run.output;
}

} // namespace
