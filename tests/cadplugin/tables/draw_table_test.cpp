// DrawTable: the grid lines left open across merged cells, texts placed by the cell alignment,
// block cells, and placing the table with the corner dialog and a drag.
#include "plugin_fixture.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/tables/draw_table.h"

#include <algorithm>

using namespace plugintest;

namespace {

template <class T>
std::vector<const T*> All(cad::Database& db)
{
    std::vector<const T*> found;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* t = dynamic_cast<const T*>(&e))
            found.push_back(t);
    });
    return found;
}

bool HasLine(cad::Database& db, cad::Point3 a, cad::Point3 b)
{
    for (const cad::Line* l : All<cad::Line>(db))
        if ((l->start == a && l->end == b) || (l->start == b && l->end == a))
            return true;
    return false;
}

const cad::MText* TextOf(cad::Database& db, const std::string& contents)
{
    for (const cad::MText* t : All<cad::MText>(db))
        if (t->contents == contents)
            return t;
    return nullptr;
}

} // namespace

TEST(DrawTable, InnerLinesLeaveOutTheMergedCellsAndOuterLinesRunWhole)
{
    PluginHost host;
    CFormatTable table;
    table.Create(3, 2);
    table.CoverLeft(0, 1);
    table.CoverUp(1, 0);
    DrawTable(GetModelSpaceRecord(), table, false, 1.0);
    cad::Database& db = host.Db();
    // Rows 0 and 3 whole; row line 1 only under column 1; row line 2 whole (nothing covered there).
    EXPECT_TRUE(HasLine(db, { 0, 0, 0 }, { 32, 0, 0 }));
    EXPECT_TRUE(HasLine(db, { 0, -18, 0 }, { 32, -18, 0 }));
    EXPECT_TRUE(HasLine(db, { 16, -6, 0 }, { 32, -6, 0 }));
    EXPECT_FALSE(HasLine(db, { 0, -6, 0 }, { 32, -6, 0 }));
    EXPECT_TRUE(HasLine(db, { 0, -12, 0 }, { 32, -12, 0 }));
    // Column line 1 leaves out row 0, where cell (0, 1) is covered from the left.
    EXPECT_TRUE(HasLine(db, { 16, -6, 0 }, { 16, -18, 0 }));
    EXPECT_EQ(All<cad::Line>(db).size(), 7u);
    // One undo step holds the whole table.
    EXPECT_TRUE(db.UndoStep());
    EXPECT_TRUE(All<cad::Line>(db).empty());
}

TEST(DrawTable, TextsArePlacedByTheAlignmentCode)
{
    struct Case {
        int align;
        cad::Point3 location;
        int attachment;
        int flow;
        double column; // the room inside the cell: the side's margin and a unit at the other
    };
    // One cell of 16 x 6 at the origin, scale 2: margins 3 and 1.
    const Case cases[] = {
        { 0, { 13, -3, 0 }, 6, 1, 12 },
        { 1, { 8, -3, 0 }, 5, 1, 15 },
        { 2, { 13, -5, 0 }, 9, 1, 12 },
        { 3, { 3, -1, 0 }, 1, 1, 12 },
        { 13, { 3, -1, 0 }, 1, 3, 12 },
        { 21, { 8, -3, 0 }, 5, 3, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        PluginHost host;
        CFormatTable table;
        table.Create(1, 1);
        table.SetText(0, 0, "规格", c.align);
        // A text that fits the cell keeps its height: painted a line as tall as its em (1.39 of
        // its height) within the cell's 6 less half a unit above and below.
        table.SetTextHigh(0, 0, 1.5);
        DrawTable(GetModelSpaceRecord(), table, false, 2.0);
        const cad::MText* text = TextOf(host.Db(), "规格");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->location, c.location);
        EXPECT_EQ(text->attachment, c.attachment);
        EXPECT_EQ(text->flowDirection, c.flow);
        EXPECT_DOUBLE_EQ(text->height, 3.0);
        EXPECT_DOUBLE_EQ(text->width, c.column);
        EXPECT_EQ(text->style, "TITLE_TEXT");
    }
}

TEST(DrawTable, AnAlignmentOfNoPlacementDrawsNoTextAndAnEmptyTableNothing)
{
    PluginHost host;
    CFormatTable empty;
    DrawTable(GetModelSpaceRecord(), empty, false, 1.0);
    EXPECT_TRUE(host.Db().Entities().empty());
    CFormatTable table;
    table.Create(1, 1);
    table.SetText(0, 0, "x", 4);
    DrawTable(GetModelSpaceRecord(), table, false, 1.0);
    EXPECT_TRUE(All<cad::MText>(host.Db()).empty());
    EXPECT_EQ(All<cad::Line>(host.Db()).size(), 4u);
}

TEST(DrawTable, ABlockCellInsertsTheBlockAtTheCentreAndAMissingBlockLeavesItEmpty)
{
    PluginHost host;
    cad::Database& db = host.Db();
    auto block = std::make_unique<cad::BlockRecord>();
    block->name = "M20X50";
    db.AddRecord(cad::TableKind::Block, std::move(block));
    CFormatTable table;
    table.Create(1, 2);
    table.SetText(0, 0, "M20X50");
    table.GetGridAt(0, 0)->ContentKind = kCellBlock;
    table.SetText(0, 1, "NO_SUCH_BLOCK");
    table.GetGridAt(0, 1)->ContentKind = kCellBlock;
    DrawTable(GetModelSpaceRecord(), table, false, 1.0);
    const auto inserts = All<cad::Insert>(db);
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0]->block, "M20X50");
    EXPECT_EQ(inserts[0]->position, (cad::Point3 { 8, -3, 0 }));
    EXPECT_TRUE(All<cad::MText>(db).empty());
}

TEST(DrawTable, TheChosenCornerBecomesTheStyleAndTheDraggedPointTheBase)
{
    PluginHost host;
    cad::Database& db = host.Db();
    NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(-50, -40), f3dPoint(100, 60));
    host.input.SetLines({ "LocateStyle=0", "OK", "300,200" });
    host.Ed().SetInput(&host.input);
    CFormatTable table;
    table.Create(3, 2);
    table.SetLocateStyle(2);
    DrawTable(GetModelSpaceRecord(), table, true, 1.0);
    EXPECT_EQ(table.GetLocateStyle(), 0);
    EXPECT_EQ(table.GetBasePos().x, 300);
    EXPECT_EQ(table.GetBasePos().y, 200);
    EXPECT_TRUE(HasLine(db, { 300, 200, 0 }, { 332, 200, 0 }));
    EXPECT_TRUE(HasLine(db, { 300, 182, 0 }, { 332, 182, 0 }));
    EXPECT_TRUE(host.Printed("请点材料表位置,<Enter退出>: "));
    // The outline dragged is gone.
    EXPECT_TRUE(All<cad::LwPolyline>(db).empty());
}

TEST(DrawTable, EnterAtTheDragLeavesTheTableAtTheCornerOfTheDrawing)
{
    PluginHost host;
    NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(-50, -40), f3dPoint(100, 60));
    host.input.SetLines({ "OK", "" }); // the preset corner: top right
    host.Ed().SetInput(&host.input);
    CFormatTable table;
    table.Create(3, 2);
    DrawTable(GetModelSpaceRecord(), table, true, 1.0);
    EXPECT_EQ(table.GetLocateStyle(), 1);
    EXPECT_EQ(table.GetBasePos().x, 100);
    EXPECT_EQ(table.GetBasePos().y, 60);
    EXPECT_TRUE(HasLine(host.Db(), { 68, 60, 0 }, { 100, 60, 0 }));
}

TEST(DrawTable, CancellingTheCornerDialogDrawsNothing)
{
    PluginHost host;
    host.input.SetLines({ "CANCEL" });
    host.Ed().SetInput(&host.input);
    CFormatTable table;
    table.Create(2, 2);
    DrawTable(GetModelSpaceRecord(), table, true, 1.0);
    EXPECT_TRUE(host.Db().Entities().empty());
}

TEST(CTblLocateDlg, StartsAtTheTopRightCorner)
{
    CTblLocateDlgRecord record;
    EXPECT_EQ(record.LocateStyle, 1);
}
