// The drawing database: tables, entities, extension dictionaries, undo steps, blocks from side
// databases and exploding.
#include "sample_drawing.h"
#include "test_env.h"

#include <gtest/gtest.h>

using namespace cad;

namespace {

std::unique_ptr<Line> MakeLine(Point3 a, Point3 b, const char* layer = "0")
{
    auto line = std::make_unique<Line>();
    line->start = a;
    line->end = b;
    line->layer = layer;
    return line;
}

TEST(Database, ANewDrawingHoldsWhatEveryDrawingNeeds)
{
    Database db;
    EXPECT_NE(db.FindLayer("0"), nullptr);
    EXPECT_NE(db.FindRecord(TableKind::Linetype, "CONTINUOUS"), 0u); // names ignore letter case
    EXPECT_NE(db.FindRecord(TableKind::TextStyle, "Standard"), 0u);
    EXPECT_NE(db.FindRecord(TableKind::DimStyle, "Standard"), 0u);
    EXPECT_EQ(db.FindBlock("*Model_Space"), db.ModelSpace());
    EXPECT_NE(db.GetAs<Dictionary>(db.NamedObjects()), nullptr);
    EXPECT_TRUE(db.Entities().empty());
}

TEST(Database, RecordsWithoutANameOrWithATakenNameAreRefused)
{
    Database db;
    auto unnamed = std::make_unique<LayerRecord>();
    EXPECT_EQ(db.AddRecord(TableKind::Layer, std::move(unnamed)), 0u);
    auto taken = std::make_unique<LayerRecord>();
    taken->name = "0";
    EXPECT_EQ(db.AddRecord(TableKind::Layer, std::move(taken)), 0u);
    EXPECT_EQ(db.AppendEntity(MakeLine({}, { 1, 0, 0 }), 0x7FFFFFFF), 0u); // no such block
}

// Records are found by name through an index the database keeps; a record renamed through a
// pointer opened for write, erased, or put back by undo must be found by its name of the moment.
TEST(Database, RecordsAreFoundByTheNameTheyHaveNow)
{
    Database db;
    auto add = [&](TableKind kind, const char* name) {
        std::unique_ptr<SymbolRecord> record;
        if (kind == TableKind::Block)
            record = std::make_unique<BlockRecord>();
        else
            record = std::make_unique<LayerRecord>();
        record->name = name;
        return db.AddRecord(kind, std::move(record));
    };
    const Handle a = add(TableKind::Block, "CARD-A");
    const Handle b = add(TableKind::Block, "CARD-B");
    const Handle layer = add(TableKind::Layer, "Card-A"); // another table: a name of its own
    ASSERT_NE(a, 0u);
    ASSERT_NE(layer, 0u);
    EXPECT_EQ(db.FindBlock("card-a"), a);
    EXPECT_EQ(db.FindRecord(TableKind::Layer, "CARD-A"), layer);

    // Renamed while open for write, and renamed again through the same pointer later.
    auto* open = db.OpenAs<BlockRecord>(a);
    open->name = "CARD-C";
    EXPECT_EQ(db.FindBlock("CARD-A"), 0u);
    EXPECT_EQ(db.FindBlock("Card-C"), a);
    EXPECT_EQ(add(TableKind::Block, "CARD-C"), 0u); // taken
    open->name = std::string("CARD-D");
    EXPECT_EQ(db.FindBlock("CARD-C"), 0u);
    EXPECT_EQ(db.FindBlock("CARD-D"), a);
    // A copy of a record is no record of the table: renaming it changes nothing.
    std::unique_ptr<Object> copy = db.Get(b)->Clone();
    static_cast<BlockRecord*>(copy.get())->name = "CARD-E";
    EXPECT_EQ(db.FindBlock("CARD-B"), b);
    EXPECT_EQ(db.FindBlock("CARD-E"), 0u);

    // Two records renamed to one name: the first of the table is found, the other once the first
    // has another name again.
    db.OpenAs<BlockRecord>(b)->name = "CARD-D";
    EXPECT_EQ(db.FindBlock("CARD-D"), a);
    db.OpenAs<BlockRecord>(a)->name = "CARD-A";
    EXPECT_EQ(db.FindBlock("CARD-D"), b);
    EXPECT_EQ(db.FindBlock("CARD-A"), a);

    // An erased record is not found and its name can be taken; undo brings back the old one.
    db.BeginUndoStep();
    db.OpenAs<BlockRecord>(b)->name = "CARD-F";
    db.Erase(a);
    EXPECT_EQ(db.FindBlock("CARD-A"), 0u);
    const Handle again = add(TableKind::Block, "CARD-A");
    EXPECT_NE(again, 0u);
    EXPECT_EQ(db.FindBlock("CARD-A"), again);
    db.EndUndoStep();
    ASSERT_TRUE(db.UndoStep());
    EXPECT_EQ(db.FindBlock("CARD-A"), a);
    EXPECT_EQ(db.FindBlock("CARD-D"), b);
    EXPECT_EQ(db.FindBlock("CARD-F"), 0u);
    // The records undo put back tell the index of their renames too.
    db.OpenAs<BlockRecord>(b)->name = "CARD-G";
    EXPECT_EQ(db.FindBlock("CARD-G"), b);
    EXPECT_EQ(db.FindBlock("CARD-D"), 0u);

    // Swapped drawings take their indexes with them; a cleared one keeps only what a new one has.
    Database other;
    db.Swap(other);
    EXPECT_EQ(db.FindBlock("CARD-G"), 0u);
    EXPECT_EQ(other.FindBlock("CARD-G"), b);
    other.OpenAs<BlockRecord>(b)->name = "CARD-H";
    EXPECT_EQ(other.FindBlock("CARD-H"), b);
    EXPECT_EQ(db.FindBlock("CARD-H"), 0u);
    other.Clear();
    EXPECT_EQ(other.FindBlock("CARD-H"), 0u);
    EXPECT_EQ(other.FindBlock("*Model_Space"), other.ModelSpace());
}

TEST(Database, XrecordsAreReplacedByKeyAndGoWithTheirEntity)
{
    Database db;
    const Handle line = db.AppendEntity(MakeLine({}, { 1, 0, 0 }));
    const Handle dictionary = db.GetOrCreateExtensionDictionary(line);
    EXPECT_EQ(db.GetOrCreateExtensionDictionary(line), dictionary);
    db.SetXrecord(dictionary, "TOWER_XREC", { DataItem::Int(90, 5) });
    const Handle second = db.SetXrecord(dictionary, "TOWER_XREC", { DataItem::Int(90, 6), DataItem::Int(90, 1) });
    ASSERT_NE(db.FindXrecord(dictionary, "TOWER_XREC"), nullptr);
    EXPECT_EQ(db.FindXrecord(dictionary, "TOWER_XREC")->handle, second);
    EXPECT_EQ(db.FindXrecord(dictionary, "TOWER_XREC")->data.size(), 2u);
    db.Erase(line);
    EXPECT_EQ(db.Get(dictionary), nullptr);
    EXPECT_EQ(db.Get(second), nullptr);
}

TEST(Database, AnUndoStepPutsBackWhatItsCommandChanged)
{
    Database db;
    const Handle kept = db.AppendEntity(MakeLine({}, { 1, 0, 0 }));
    db.BeginUndoStep();
    const Handle made = db.AppendEntity(MakeLine({}, { 2, 0, 0 }));
    db.OpenAs<Line>(kept)->end = { 5, 5, 0 };
    auto layer = std::make_unique<LayerRecord>();
    layer->name = "NEW";
    db.AddRecord(TableKind::Layer, std::move(layer));
    db.HeaderForWrite().pdmode = 34;
    db.SetXrecord(db.GetOrCreateExtensionDictionary(kept), "K", { DataItem::Int(90, 1) });
    db.EndUndoStep();
    db.BeginUndoStep();
    db.Erase(kept);
    db.EndUndoStep();
    EXPECT_EQ(db.UndoStepCount(), 2u);

    ASSERT_TRUE(db.UndoStep());
    ASSERT_NE(db.GetAs<Line>(kept), nullptr);
    EXPECT_EQ(db.GetAs<Line>(kept)->end, (Point3 { 5, 5, 0 }));
    ASSERT_TRUE(db.UndoStep());
    EXPECT_EQ(db.GetAs<Line>(kept)->end, (Point3 { 1, 0, 0 }));
    EXPECT_EQ(db.GetAs<Line>(kept)->extDictionary, 0u);
    EXPECT_EQ(db.Get(made), nullptr);
    EXPECT_EQ(db.Entities(), std::vector<Handle> { kept });
    EXPECT_EQ(db.FindLayer("NEW"), nullptr);
    EXPECT_EQ(db.Header().pdmode, 0);
    EXPECT_FALSE(db.UndoStep());
    // A step that changed nothing is not kept.
    db.BeginUndoStep();
    db.EndUndoStep();
    EXPECT_EQ(db.UndoStepCount(), 0u);
}

TEST(Database, ASideDatabaseIsInsertedAsABlockAndExplodedBack)
{
    Database side;
    auto layer = std::make_unique<LayerRecord>();
    layer->name = "CARD";
    layer->colour = 4;
    side.AddRecord(TableKind::Layer, std::move(layer));
    const Handle sideLine = side.AppendEntity(MakeLine({ 0, 0, 0 }, { 10, 0, 0 }, "CARD"));
    side.SetXrecord(side.GetOrCreateExtensionDictionary(sideLine), "TOWER_XREC", { DataItem::Int(90, 3) });

    Database db;
    const Handle block = InsertDatabaseAsBlock(db, side, "JgCard");
    ASSERT_NE(block, 0u);
    ASSERT_NE(db.FindLayer("CARD"), nullptr);
    EXPECT_EQ(db.FindLayer("CARD")->colour, 4);
    EXPECT_EQ(db.Entities(block).size(), 1u);

    auto insert = std::make_unique<Insert>();
    insert->block = "JgCard";
    insert->position = { 250, -165, 0 };
    insert->rotation = 90;
    insert->scale = { 2, 2, 2 };
    const Handle ref = db.AppendEntity(std::move(insert));
    const auto made = ExplodeInsert(db, ref);
    ASSERT_EQ(made.size(), 1u);
    auto* line = db.GetAs<Line>(made[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->start.x, 250, 1e-9);
    EXPECT_NEAR(line->end.x, 250, 1e-9);
    EXPECT_NEAR(line->end.y, -145, 1e-9);
    EXPECT_EQ(line->layer, "CARD");
    ASSERT_NE(db.FindXrecord(line->extDictionary, "TOWER_XREC"), nullptr);

    // Inserting again under the same name replaces the content: the second card shows its own.
    Database other;
    other.AppendEntity(MakeLine({ 0, 0, 0 }, { 0, 7, 0 }));
    other.AppendEntity(MakeLine({ 0, 0, 0 }, { 7, 7, 0 }));
    EXPECT_EQ(InsertDatabaseAsBlock(db, other, "JgCard"), block);
    EXPECT_EQ(db.Entities(block).size(), 2u);
}

TEST(Database, LineTypesComeFromLinFiles)
{
    Database db;
    const auto lin = cadtest::WriteLinFile(vektest::Home());
    EXPECT_TRUE(LoadLinetype(db, lin, "hidden"));
    auto* hidden = db.FindRecordAs<LinetypeRecord>(TableKind::Linetype, "HIDDEN");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->pattern, (std::vector<double> { 6.35, -3.175 }));
    EXPECT_TRUE(LoadLinetype(db, lin, "FENCE"));
    EXPECT_EQ(db.FindRecordAs<LinetypeRecord>(TableKind::Linetype, "FENCE")->pattern, (std::vector<double> { 0.25, -0.1, 1 }));
    EXPECT_FALSE(LoadLinetype(db, lin, "NOSUCH"));
    EXPECT_FALSE(LoadLinetype(db, vektest::Home() / "none.lin", "DASHED"));
}

TEST(Database, ExtentsCoverEveryEntityAndBlockReferencesThroughTheirBlock)
{
    Database db;
    cadtest::FillSampleDrawing(db, vektest::Home());
    const Extents box = db.UpdateExtents();
    EXPECT_LE(box.min.y, -98.7654321);
    EXPECT_GE(box.max.x, 1234.5);
    EXPECT_EQ(db.Header().extmin, box.min);
    // The bolt block is 20 wide about its base, inserted at (400, 100) twice its size.
    EXPECT_GE(box.max.y, 100 + 10.75 * 2 * 0.7);
}

// A turned text centred on its anchor lost its far half from the extents: a plot of the extents cut
// "3972" to "397". The extents hold the whole painted box of a text, turned with it, for every
// alignment.
TEST(Database, ExtentsHoldTheWholePaintedBoxOfATurnedText)
{
    struct Case {
        int horizontal, vertical;
        double rotation;
        double minX, minY, maxX, maxY; // the box must reach at least this far
    };
    // "3972" at height 10 is 30 wide as painted; anchored at (100, 100).
    const Case cases[] = {
        { 0, 0, 0, 100, 100, 130, 110 },
        { 1, 2, 0, 85, 95, 115, 105 },
        { 1, 2, 90, 95, 85, 105, 115 },
        { 2, 3, 90, 100, 70, 110, 100 },
        { 0, 0, 90, 90, 100, 100, 130 },
        { 1, 1, 180, 85, 90, 115, 100 },
    };
    for (const Case& c : cases) {
        Database db;
        auto text = std::make_unique<Text>();
        text->text = "3972";
        text->height = 10;
        text->widthFactor = 1.0;
        text->rotation = c.rotation;
        text->horizontalMode = c.horizontal;
        text->verticalMode = c.vertical;
        text->position = text->alignPoint = Point3 { 100, 100, 0 };
        const Handle id = db.AppendEntity(std::move(text));
        const Extents box = db.EntityExtents(*db.GetAs<Entity>(id));
        const double eps = 1e-6;
        EXPECT_LE(box.min.x, c.minX + eps) << c.horizontal << c.vertical << " " << c.rotation;
        EXPECT_LE(box.min.y, c.minY + eps) << c.horizontal << c.vertical << " " << c.rotation;
        EXPECT_GE(box.max.x, c.maxX - eps) << c.horizontal << c.vertical << " " << c.rotation;
        EXPECT_GE(box.max.y, c.maxY - eps) << c.horizontal << c.vertical << " " << c.rotation;
        // and not much beyond: no more than a descent and a rounding further
        EXPECT_LE(box.max.x - box.min.x, (c.maxX - c.minX) + 4) << c.rotation;
    }
}

} // namespace
