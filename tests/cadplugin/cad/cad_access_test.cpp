// The access layer: layers and line types, the tag of drawn entities (kept through a drawing
// file), styles, dimensions, texts and block drawings of the support folder.
#include "plugin_fixture.h"

#include "cadhost/sdk/cad_dxf.h"
#include "cadplugin/cad/cad_access.h"
#include "platform/process.h"

#include <cstdio>
#include <cstring>

using namespace plugintest;

// The drawing starts with one layer of its own, OUTLINE, which is frozen. InitDrawingLayers must
// bring it into use beside the layers it adds, so the test covers both an existing record and new
// ones.
TEST(InitDrawingLayers, MakesTheFifteenLayersWithTheSettingsColoursAndLineTypes)
{
    PluginHost host;
    host.Ed().SetDrawing(std::make_unique<cad::Database>(), "");
    // Settings have to be in place before InitDrawingLayers runs; DASHLINE is expected in colour 5
    // below.
    g_sysSetPara.DashLine = 5;
    auto layer = std::make_unique<cad::LayerRecord>();
    layer->name = "OUTLINE";
    layer->colour = 2;
    layer->frozen = true;
    // AddRecord takes over the record through the move, so later checks fetch the layer again by
    // name.
    host.Db().AddRecord(cad::TableKind::Layer, std::move(layer));
    host.Db().HeaderForWrite().ltscale = 1;
    InitDrawingLayers();
    EXPECT_EQ(host.Db().Header().ltscale, 20.0);
    struct Expected {
        const char* name;
        int colour;
        const char* lineType;
    };
    // Nine of the fifteen layers are sampled; the table size at the end covers the number of the
    // rest.
    const Expected expected[] = {
        { "OUTLINE", 2, "Continuous" }, { "DIMTEXT", 1, "Continuous" }, { "SINGLELINE", 7, "Continuous" },
        { "HUOQULINE", 6, "DIVIDE" }, { "AXISLINE2", 3, "DASHDOT2X" }, { "LSLINE", 3, "Continuous" },
        { "DASHLINE", 5, "HIDDEN" }, { "WELDLINE", 5, "HIDDEN2" }, { "SIMPOLY", 1, "Continuous" },
    };
    for (const Expected& e : expected) {
        const cad::LayerRecord* l = host.Db().FindLayer(e.name);
        ASSERT_NE(l, nullptr) << e.name;
        EXPECT_EQ(l->colour, e.colour) << e.name;
        EXPECT_TRUE(cad::SameName(l->linetype, e.lineType)) << e.name << " " << l->linetype;
        // For OUTLINE this shows the thaw: the layer went in with frozen set to true.
        EXPECT_FALSE(l->frozen);
    }
    // Fifteen layers and layer "0" make 16. OUTLINE existed before the call, so a second record of
    // that name would give 17.
    EXPECT_EQ(host.Db().Table(cad::TableKind::Layer).size(), 16u); // with layer "0"
}

// Tags are written in each form, the drawing goes out to a DXF file and is opened again, and the
// tags are read by the handles taken before. The file must therefore keep entity handles as well
// as the tags.
TEST(DrawingTags, PartAndCellFormsReadBackAndSurviveADrawingFile)
{
    PluginHost host;
    g_entSelSet.Reset();
    const Handle ms = GetModelSpaceRecord();
    // No handle is passed here, so the line gets no tag: its extension dictionary stays 0, and
    // reading it gives handle 0 and kind -1.
    const Handle plain = NewLineWithXrec(ms, f3dPoint(0, 0), f3dPoint(10, 0));
    const Handle angle = NewLineWithXrec(ms, f3dPoint(0, 5), f3dPoint(10, 5), 0x2A, 1);
    // No kind is passed for the circle, yet 2 is read back below, while the line above names its
    // kind 1.
    const Handle circle = NewCircleWithXrec(ms, f3dPoint(3, 3), 2, 0x40);
    const Handle single = NewLineWithXrec(ms, f3dPoint(0, 9), f3dPoint(10, 9));
    // The line was drawn untagged and gets its tag afterwards with a handle alone, so its kind
    // reads back as kXrecKindUnset.
    SetEntXrec(single, 0x51);
    auto point = std::make_unique<cad::PointEntity>();
    Handle cellPoint = 0;
    g_entSelSet.AppendEntity(ms, cellPoint, std::move(point));
    TABLE_TEMPLATE_CELL cell { 1, 1003, 3.0, 0.65, 0, 0, 20, 8 };
    SetPointXrecCell(cellPoint, cell);
    const Handle washer = NewLineWithXrec(ms, f3dPoint(0, 20), f3dPoint(1, 20));
    SetEntXrec(washer, 0x60, 2, "-3X20");
    // Four lines, a circle and a point make six. The drawing helpers put their entities in the set
    // themselves; the point enters through AppendEntity, and tagging adds nothing.
    EXPECT_EQ(g_entSelSet.Set().Length(), 6u);
    EXPECT_EQ(host.Db().Get(plain)->extDictionary, 0u);

    const auto path = vektest::Home() / "tags.dxf";
    std::string error;
    ASSERT_TRUE(cad::WriteDxf(host.Db(), path, &error)) << error;
    ASSERT_EQ(host.Run({ "OPEN", path.string() }), 0);
    int32_t kind = 0;
    EXPECT_EQ(GetEntXrecHandle(plain, &kind), 0u);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(GetEntXrecHandle(angle, &kind), 0x2Au);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(GetEntXrecHandle(circle, &kind), 0x40u);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(GetEntXrecHandle(single, &kind), 0x51u);
    EXPECT_EQ(kind, kXrecKindUnset);
    TABLE_TEMPLATE_CELL back;
    ASSERT_TRUE(GetPointXrecCell(cellPoint, back));
    EXPECT_EQ(back.itemCode, 1003);
    EXPECT_EQ(back.maxX, 20.0);
    // The angle line has a tag, but of the handle form, so reading it as a cell must fail rather
    // than return leftover values.
    EXPECT_FALSE(GetPointXrecCell(angle, back));
    // Four bytes hold three characters and the terminating zero, so the five characters of "-3X20"
    // come back as "-3X" and the call still succeeds.
    char label[4];
    ASSERT_TRUE(GetEntXrecString(washer, label, sizeof label));
    EXPECT_STREQ(label, "-3X"); // cut to the buffer
    EXPECT_FALSE(GetEntXrecString(angle, label, sizeof label));
}

// The set only refers to entities by handle, so emptying it leaves the database as it was. A
// handle no entity carries is not added, and AddEntById answers 0.
TEST(CEntSelSet, ResetEmptiesTheSetButKeepsTheEntities)
{
    PluginHost host;
    g_entSelSet.Reset();
    EXPECT_FALSE(g_entSelSet.Contains(0x30));
    const Handle line = NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(), f3dPoint(1, 1));
    EXPECT_TRUE(g_entSelSet.Contains(line));
    g_entSelSet.Reset();
    EXPECT_FALSE(g_entSelSet.Contains(line));
    EXPECT_NE(host.Db().Get(line), nullptr);
    EXPECT_EQ(g_entSelSet.AddEntById(0x7FFFFF), 0);
}

// The dimension style record is shared by the dimensions drawn with it, and drawing them changes
// it. Its settings are therefore checked before the first NewLinearDim, and dimtix once more after
// the last.
TEST(TowerStyles, TextStyleMadeOnceAndDimensionStyleRewritten)
{
    PluginHost host;
    Handle style = 0;
    GetTowerTextStyle(style, nullptr, 3.0);
    // The second call must reach the existing TOWER_TXT record and bring its height from 3.0 to
    // 2.5.
    GetTowerTextStyle(style, nullptr, 2.5);
    const auto* text = host.Db().GetAs<cad::TextStyleRecord>(style);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->name, "TOWER_TXT");
    EXPECT_EQ(text->height, 2.5);
    EXPECT_EQ(text->bigFont, "hztxt.shx");
    EXPECT_EQ(text->widthFactor, 0.75);
    EXPECT_EQ(host.Db().Header().textstyle, "TOWER_TXT");

    Handle dim = 0;
    GetTowerDimStyle(dim, nullptr, 3.5);
    const auto* ds = host.Db().GetAs<cad::DimStyleRecord>(dim);
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->name, "TOWERBZ");
    EXPECT_EQ(ds->dimblk, "_ARCHTICK");
    EXPECT_EQ(ds->dimtxt, 3.5);
    EXPECT_EQ(ds->dimtxsty, "DIM_TXT");
    EXPECT_EQ(ds->dimdli, 6.0);
    EXPECT_TRUE(ds->dimtix);

    Handle a = 0, b = 0, c = 0;
    // The two points lie above each other, so the rotated dimension gets 90 degrees; the level
    // pair of c gets 0. The diagonal b passes false at the end and becomes an aligned dimension.
    NewLinearDim(a, GetModelSpaceRecord(), f3dPoint(0, 0), f3dPoint(0, 10), f3dPoint(5, 5), "", dim, -3);
    NewLinearDim(b, GetModelSpaceRecord(), f3dPoint(0, 0), f3dPoint(10, 10), f3dPoint(5, 5), "", dim, 2, false);
    NewLinearDim(c, GetModelSpaceRecord(), f3dPoint(0, 0), f3dPoint(10, 0), f3dPoint(5, 5), "", dim, 1);
    EXPECT_EQ(host.Db().GetAs<cad::Dimension>(a)->kind, cad::DimensionKind::Rotated);
    EXPECT_NEAR(host.Db().GetAs<cad::Dimension>(a)->rotation, 90.0, 1e-9);
    EXPECT_EQ(host.Db().GetAs<cad::Dimension>(b)->kind, cad::DimensionKind::Aligned);
    EXPECT_EQ(host.Db().GetAs<cad::Dimension>(c)->rotation, 0.0);
    EXPECT_FALSE(host.Db().GetAs<cad::DimStyleRecord>(dim)->dimtix); // off until the style is got again
    EXPECT_EQ(host.Db().Header().dimstyle, "TOWERBZ");
}

// The order of steps carries the test: the block file and the settings naming its folder exist
// before the host starts, and the file is deleted between two insertions to show that the second
// uses the block already in the drawing.
TEST(InsertBlockDwg, ReadsTheBlockDrawingOfTheSupportFolderOnce)
{
    const auto support = vektest::Home() / "support";
    std::filesystem::create_directories(support);
    {
        cad::Database block;
        auto circle = std::make_unique<cad::Circle>();
        circle->radius = 8;
        block.AppendEntity(std::move(circle));
        // The file has the .dwg name but holds DXF text, so the block reader has to accept DXF
        // content under that extension.
        ASSERT_TRUE(cad::WriteDxf(block, support / "M20X60.dwg"));
    }
    std::filesystem::create_directories(ProgramFolder());
    WriteTowerSys(ProgramFolder().string() + "/\n" + support.string() + "/");
    PluginHost host(false);
    const Handle ms = GetModelSpaceRecord();
    EXPECT_EQ(InsertBlockDwg(ms, f3dPoint(10, 10), "M20X60", 2.0, 0.0, 0x33), 1);
    std::filesystem::remove(support / "M20X60.dwg");
    EXPECT_EQ(InsertBlockDwg(ms, f3dPoint(30, 10), "M20X60", 1.0, 0.0), 1); // not read again
    EXPECT_EQ(InsertBlockDwg(ms, f3dPoint(30, 10), "NAIL_SIDE", 1.0, 0.0), 0);
    // A name with a path in it is refused even though block M20X60 is already loaded.
    EXPECT_EQ(InsertBlockDwg(ms, f3dPoint(30, 10), "../M20X60", 1.0, 0.0), 0);
    const auto inserts = [&] {
        std::vector<const cad::Insert*> found;
        host.Db().ForEachEntity(ms, [&](const cad::Entity& e) {
            if (auto* i = dynamic_cast<const cad::Insert*>(&e))
                found.push_back(i);
        });
        return found;
    }();
    // Four calls were made, and the two that returned 0 must leave no insert behind.
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0]->scale.x, 2.0);
    int32_t kind = 0;
    EXPECT_EQ(GetEntXrecHandle(inserts[0]->handle, &kind), 0x33u);
    EXPECT_EQ(kind, 2);
}

TEST(NewText, SetsJustificationAndTheStyle)
{
    PluginHost host;
    Handle style = 0, text = 0, mtext = 0;
    GetTowerTextStyle(style, nullptr, 3.0);
    // The angle goes in as radians and is stored in degrees: kPi / 2 becomes 90. With
    // justification 1, 2 the given point is checked as the alignment point.
    NewText(text, GetModelSpaceRecord(), f3dPoint(5, 5), "L63X5", style, 3.0, cad::kPi / 2, 1, 2);
    const auto* t = host.Db().GetAs<cad::Text>(text);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->alignPoint, (cad::Point3 { 5, 5, 0 }));
    EXPECT_NEAR(t->rotation, 90.0, 1e-9);
    EXPECT_EQ(t->style, "TOWER_TXT");
    EXPECT_EQ(t->widthFactor, 0.75);
    NewMText(mtext, GetModelSpaceRecord(), "材料表", f3dPoint(0, 0), 40, 4, style, 5);
    // Attachment 5 is middle centre in DXF.
    EXPECT_EQ(host.Db().GetAs<cad::MText>(mtext)->attachment, 5);
}

// A Python script reads the written file with a separate DXF library, so an error that the writer
// and the host's own reader share would still show.
TEST(DrawingTags, AnOutsideReaderFindsTheLayersStylesAndTagsOfAPreparedDrawing)
{
    PluginHost host;
    g_entSelSet.Reset();
    SetCurLayer("OUTLINE");
    const Handle line = NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(0, 0), f3dPoint(10, 0), 0x2A, 1);
    Handle dimStyle = 0, dim = 0, text = 0, textStyle = 0;
    GetTowerDimStyle(dimStyle, nullptr, 2.5);
    NewLinearDim(dim, GetModelSpaceRecord(), f3dPoint(0, 0), f3dPoint(10, 0), f3dPoint(5, 5), "", dimStyle, 0);
    GetTowerTextStyle(textStyle, nullptr, 3.0);
    NewText(text, GetModelSpaceRecord(), f3dPoint(0, -5), "角钢 L63X5", textStyle, 3.0, 0.0);
    const auto path = vektest::Home() / "prepared.dxf";
    ASSERT_TRUE(cad::WriteDxf(host.Db(), path));

    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    StartResult run = RunProgram({ python, EZDXF_CHECK_SCRIPT, path.string() }, true);
    ASSERT_TRUE(run.started && run.exitCode == 0) << run.error << run.output;
    const std::string& facts = run.output;
    // rfind with start position 0 matches only at the beginning, so the output must open with the
    // zero error count.
    EXPECT_EQ(facts.rfind("errors 0\n", 0), 0u) << facts;
    char handle[32];
    // DXF writes handles as upper-case hexadecimal without a prefix, which is the form searched
    // for below.
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(line));
    // The tag values are printed in decimal: 0x2A appears as 42, followed by kind 1, both under
    // group code 90.
    EXPECT_NE(facts.find(std::string("xrecord ") + handle + " TOWER_XREC 90:42 90:1"), std::string::npos) << facts;
    EXPECT_NE(facts.find("layer HUOQULINE 6 DIVIDE"), std::string::npos) << facts;
    EXPECT_NE(facts.find("layer DASHLINE2 1 HIDDEN2"), std::string::npos) << facts;
    EXPECT_NE(facts.find("text 角钢 L63X5"), std::string::npos) << facts;
}
