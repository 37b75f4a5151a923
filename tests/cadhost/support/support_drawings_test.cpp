// The support folder the build makes beside the programs: every drawing the plug-in asks for by
// name opens, inserts as a block of the expected size, and reads clean in ezdxf.
#include "ezdxf_reader.h"

#include "cadhost/sdk/cad_drawing.h"
#include "cadhost/sdk/cad_dxf.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace cad;

namespace {

std::filesystem::path SupportFolder() { return GetProgramFolder() / "Sys"; }

// The drawing name inserted as a block into a new drawing, and the reference's extents.
Extents InsertedExtents(const std::string& name, double scale)
{
    Database source;
    std::string error;
    EXPECT_TRUE(ReadDxf(source, SupportFolder() / (name + ".dwg"), &error)) << name << ": " << error;
    Database db;
    EXPECT_NE(InsertDatabaseAsBlock(db, source, name), 0u) << name;
    auto ref = std::make_unique<Insert>();
    ref->block = name;
    ref->scale = { scale, scale, scale };
    const Handle h = db.AppendEntity(std::move(ref));
    return db.EntityExtents(*db.GetAs<Entity>(h));
}

TEST(SupportDrawings, EveryNamedDrawingOpensAsABlock)
{
    // Bolt symbols by size (the longest of the library too), hole symbols of the process cards
    // and of part drawings (odd diameters among them), the vertex mark.
    for (const char* name : { "LS_SIDE", "NAIL_SIDE", "NAIL_FRONT", "M12X30", "M20X45", "M24X240", "M16X180",
             "M12_HOLE", "M16_HOLE", "M20_HOLE", "M24_HOLE", "M12", "M16", "M18", "M20", "M24", "M27", "VERTEX" }) {
        const Extents box = InsertedExtents(name, 1.0);
        EXPECT_FALSE(box.IsEmpty()) << name;
        // A symbol sits about its insertion point.
        EXPECT_LT(box.min.x, 0.0) << name;
        EXPECT_GT(box.max.x, 0.0) << name;
    }
    // Hole symbols of part drawings have radius 1, so the hole's radius as scale draws it true.
    const Extents hole = InsertedExtents("M20", 10.0);
    EXPECT_NEAR(hole.min.x, -10.0, 1e-9);
    EXPECT_NEAR(hole.max.y, 10.0, 1e-9);
}

TEST(SupportDrawings, FramesAreTheirSheetSizes)
{
    struct Sheet {
        const char* name;
        double width, height;
    };
    for (const Sheet& sheet : { Sheet { "A0", 1189, 841 }, Sheet { "A1", 841, 594 }, Sheet { "A4-1", 297, 210 },
             Sheet { "A4-2", 210, 297 } }) {
        const Extents box = InsertedExtents(sheet.name, 1.0);
        EXPECT_NEAR(box.min.x, 0.0, 1e-9) << sheet.name;
        EXPECT_NEAR(box.min.y, 0.0, 1e-9) << sheet.name;
        EXPECT_NEAR(box.max.x, sheet.width, 1e-9) << sheet.name;
        EXPECT_NEAR(box.max.y, sheet.height, 1e-9) << sheet.name;
    }
}

TEST(SupportDrawings, AnOutsideReaderReadsThemClean)
{
    for (const char* name : { "A4-2", "M20X45" }) {
        const auto facts = cadtest::EzdxfFacts(SupportFolder() / (std::string(name) + ".dwg"));
        ASSERT_FALSE(facts.empty());
        EXPECT_EQ(facts[0], "errors 0") << name << ": " << facts[0];
        if (std::string(name) == "A4-2") {
            EXPECT_NE(std::find(facts.begin(), facts.end(), "text 工程名称"), facts.end());
        }
    }
}

} // namespace
