// DefTable on a grid drawn by the test: each cell found through the host's boundary command,
// new cells defined as POINTs with the cell form or as captions, defined cells edited in place.
#include "plugin_fixture.h"

#include "cadhost/sdk/cad_dxf.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/tables/def_table.h"
#include "platform/process.h"

using namespace plugintest;

namespace {

// Four cells of 20 x 10: x 0..40, y 0..20.
void DrawGrid()
{
    // DrawGrid takes no database argument, so each test creates its PluginHost first and then
    // calls it.
    const Handle space = GetModelSpaceRecord();
    // Every line spans the whole grid, so a cell's edge is only part of a line: the cell around
    // (5,5) is bounded by the halves x 0..20 of two 40 unit lines and by the lower halves of two
    // verticals.
    for (double y : { 0.0, 10.0, 20.0 })
        NewLineWithXrec(space, f3dPoint(0, y), f3dPoint(40, y));
    for (double x : { 0.0, 20.0, 40.0 })
        NewLineWithXrec(space, f3dPoint(x, 0), f3dPoint(x, 20));
}

// Collects handles rather than pointers; GetAs yields null for an entity of another type, which is
// what filters the list.
template <class T>
std::vector<Handle> All(cad::Database& db)
{
    std::vector<Handle> found;
    for (Handle h : db.Entities())
        if (db.GetAs<T>(h))
            found.push_back(h);
    return found;
}

// The record has a name and no entities, which is enough for a hole symbol to be inserted by that
// name. The database takes ownership of it.
void AddBlock(cad::Database& db, const char* name)
{
    auto block = std::make_unique<cad::BlockRecord>();
    block->name = name;
    db.AddRecord(cad::TableKind::Block, std::move(block));
}

} // namespace

// Each string answers one prompt or sets one dialog field, and the last empty one is the Enter
// that ends the command. The third cell gives no DataType because the dialog still holds the 0 set
// for the caption.
TEST(DefTable, NewCellsBecomePointsWithTheCellFormCaptionsOrHoleSymbols)
{
    PluginHost host;
    cad::Database& db = host.Db();
    DrawGrid();
    AddBlock(db, "M20_HOLE");
    ASSERT_EQ(host.Run({ "DefTable",
                         "5,5", "DataType=2", "ContentIndex=7", "TextHigh=3", "OK", // a live-data cell
                         "25,15", "DataType=0", "Content=编号", "Align=0", "TextHigh=2.5", "OK", // a caption
                         "30,5", "ContentIndex=39", "Align=4", "OK", // a hole symbol, no text
                         "100,100", // outside every closed area: asked again
                         "" }),
              0)
        << host.Transcript();
    EXPECT_TRUE(host.Printed("请点表格单元区域内任一点,<Enter退出>: "));
    EXPECT_TRUE(All<cad::LwPolyline>(db).empty()); // the boundaries are gone

    const auto points = All<cad::PointEntity>(db);
    ASSERT_EQ(points.size(), 1u);
    // The point sits at the centre of its cell, (0+20)/2 and (0+10)/2, not at the clicked (5,5).
    EXPECT_EQ(db.GetAs<cad::PointEntity>(points[0])->position, (cad::Point3 { 10, 5, 0 }));
    TABLE_TEMPLATE_CELL form;
    ASSERT_TRUE(GetPointXrecCell(points[0], form));
    EXPECT_EQ(form.dataType, 2);
    EXPECT_EQ(form.itemCode, 7);
    EXPECT_DOUBLE_EQ(form.textHeight, 3.0);
    // No answer in the script sets the width factor, so this is the value a cell gets when the
    // user leaves it alone.
    EXPECT_DOUBLE_EQ(form.widthFactor, 0.65);
    EXPECT_DOUBLE_EQ(form.minX, 0);
    EXPECT_DOUBLE_EQ(form.minY, 0);
    EXPECT_DOUBLE_EQ(form.maxX, 20);
    EXPECT_DOUBLE_EQ(form.maxY, 10);

    const auto texts = All<cad::MText>(db);
    ASSERT_EQ(texts.size(), 1u);
    const auto* text = db.GetAs<cad::MText>(texts[0]);
    EXPECT_EQ(text->contents, "编号");
    // Align=0 is the top left corner, one unit inside the cell x 20..40, y 10..20: 20+1 and 20-1.
    // The width checked below is still the full 20 of the cell, without the margin taken off.
    EXPECT_EQ(text->location, (cad::Point3 { 21, 19, 0 }));
    EXPECT_EQ(text->attachment, 1);
    EXPECT_DOUBLE_EQ(text->width, 20);
    EXPECT_DOUBLE_EQ(text->height, 2.5);
    EXPECT_EQ(text->style, "TITLE_TXT");

    const auto inserts = All<cad::Insert>(db);
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(db.GetAs<cad::Insert>(inserts[0])->block, "M20_HOLE");
    EXPECT_EQ(db.GetAs<cad::Insert>(inserts[0])->position, (cad::Point3 { 30, 5, 0 }));

    // The whole run is one undo step.
    EXPECT_TRUE(db.UndoStep());
    // The point came from the first cell answered, so its absence after a single step shows that
    // the step reaches back to the start of the run.
    EXPECT_TRUE(All<cad::PointEntity>(db).empty());
    EXPECT_TRUE(All<cad::MText>(db).empty());
}

TEST(DefTable, DefinedCellsAreEditedInsteadOfDefinedAgain)
{
    PluginHost host;
    cad::Database& db = host.Db();
    DrawGrid();
    // The new-cell dialog keeps its values from one use to the next: each field is set here.
    ASSERT_EQ(host.Run({ "DefTable", "5,5", "DataType=1", "OK", "25,15", "DataType=0", "ContentIndex=0", "Content=规格", "OK", "" }),
              0);
    // The second run clicks the same two cells and sets only the fields that are to change. The
    // single point and single text counted below show that no duplicates were added.
    ASSERT_EQ(host.Run({ "DefTable", "5,5", "DataType=3", "TextHigh=4", "OK", "25,15", "Content=长度", "Align=2",
                         "TextHigh=2", "OK", "" }),
              0)
        << host.Transcript();
    const auto points = All<cad::PointEntity>(db);
    ASSERT_EQ(points.size(), 1u);
    TABLE_TEMPLATE_CELL form;
    ASSERT_TRUE(GetPointXrecCell(points[0], form));
    EXPECT_EQ(form.dataType, 3);
    EXPECT_DOUBLE_EQ(form.textHeight, 4);
    // The box was not among the answers, so the edit has to carry it over from the stored form.
    EXPECT_DOUBLE_EQ(form.maxX, 20);
    const auto texts = All<cad::MText>(db);
    ASSERT_EQ(texts.size(), 1u);
    const auto* text = db.GetAs<cad::MText>(texts[0]);
    EXPECT_EQ(text->contents, "长度");
    // Align=2 moves the caption to the top right, 40-1 and 20-1. The attachment is the alignment
    // plus one, here 3.
    EXPECT_EQ(text->location, (cad::Point3 { 39, 19, 0 }));
    EXPECT_EQ(text->attachment, 3);
    EXPECT_DOUBLE_EQ(text->height, 2);

    // A cell with both a point and a text opens the editing dialog once for each.
    Handle extra = 0, style = 0;
    // The new text at (3,3) shares the lower left cell with the point at (10,5), so one click
    // there finds both.
    GetTowerTextStyle(style, "TITLE_TXT", 3);
    NewMText(extra, GetModelSpaceRecord(), "注", f3dPoint(3, 3), 10, 2, style, 7);
    // (Both dialogs get the same answers: they come in selection order.)
    ASSERT_EQ(host.Run({ "DefTable", "5,5", "Content=备注", "Align=8", "TextHigh=3", "OK", "Content=备注", "Align=8",
                         "TextHigh=3", "OK", "" }),
              0)
        << host.Transcript();
    EXPECT_EQ(db.GetAs<cad::MText>(extra)->contents, "备注");
    EXPECT_EQ(db.GetAs<cad::MText>(extra)->attachment, 9);
    // The height was 4 after the previous run, so reading 3 shows that the point's own dialog was
    // answered too, not just the text's.
    ASSERT_TRUE(GetPointXrecCell(points[0], form));
    EXPECT_DOUBLE_EQ(form.textHeight, 3);
}

TEST(DefTable, TheTemplateOpensInAnOutsideReaderWithItsCellForms)
{
    PluginHost host;
    DrawGrid();
    ASSERT_EQ(host.Run({ "DefTable", "35,5", "DataType=2", "ContentIndex=11", "TextHigh=3", "OK", "" }), 0);
    const auto path = vektest::Home() / "template.dxf";
    ASSERT_TRUE(cad::WriteDxf(host.Db(), path));
    // The fixed path is preferred when it exists; otherwise the bare program name is passed.
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    StartResult run = RunProgram({ python, EZDXF_CHECK_SCRIPT, path.string() }, true);
    ASSERT_TRUE(run.started && run.exitCode == 0) << run.error << run.output;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(run.output.rfind("errors 0\n", 0), 0u) << run.output;
    // Group 90 holds integers and 40 reals: data type, item code, text height, width factor, then
    // minX, minY, maxX, maxY. ContentIndex=11 is stored as 12 while 7 above was stored as 7, so
    // the list index is not the item code itself.
    EXPECT_NE(run.output.find("TOWER_XREC 90:2 90:12 40:3.0 40:0.65 40:20.0 40:0.0 40:40.0 40:10.0"), std::string::npos)
        << run.output;
}

// Codes 0 to 8 run left to right, then top to bottom: code/3 picks y from 9, 5, 1 and code%3 picks
// x from 1, 10, 19. Code 5 gives row 1 and column 2, so (19,5), with attachment 5+1=6. Code 12
// falls back to the centre and attachment 5.
TEST(CellAlignPoint, NineAlignmentsAndTheCentreForAnyOther)
{
    SCOPE_STRU box;
    box.VerifyVertex(f3dPoint(0, 0, 0));
    box.VerifyVertex(f3dPoint(20, 10, 0));
    struct Case {
        int align;
        double x, y;
        int attachment;
    };
    const Case cases[] = { { 0, 1, 9, 1 }, { 1, 10, 9, 2 }, { 2, 19, 9, 3 }, { 3, 1, 5, 4 }, { 4, 10, 5, 5 },
                           { 5, 19, 5, 6 }, { 6, 1, 1, 7 }, { 7, 10, 1, 8 }, { 8, 19, 1, 9 }, { 12, 10, 5, 5 } };
    for (const Case& c : cases) {
        // No case expects 0, so a call that left the attachment unwritten would fail.
        int attachment = 0;
        const f3dPoint p = CellAlignPoint(box, c.align, &attachment);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.align;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.align;
        EXPECT_EQ(attachment, c.attachment) << c.align;
    }
}
