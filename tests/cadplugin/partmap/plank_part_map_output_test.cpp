// The plate drawing as entities and the group command of plates through the host: layers, hole
// circles, ray lines and spacings, titles of both styles, cells, the options dialog, the example
// tower drawn segment-wide and read back by an outside reader.
#include "plugin_fixture.h"
#include "partmap/plank_tower.h"

#include "cadhost/sdk/cad_dxf.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/partmap/part_map_commands.h"
#include "cadplugin/partmap/plank_part_map_output.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "platform/process.h"

#include <cstring>
#include <map>

using namespace plugintest;

namespace {

struct PlankDrawing {
    std::vector<const cad::Line*> lines;
    std::vector<const cad::Circle*> circles;
    std::vector<const cad::Text*> texts;
    std::vector<const cad::Dimension*> dims;
};

PlankDrawing CollectPlankDrawing(cad::Database& db)
{
    PlankDrawing drawn;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* l = dynamic_cast<const cad::Line*>(&e))
            drawn.lines.push_back(l);
        else if (auto* c = dynamic_cast<const cad::Circle*>(&e))
            drawn.circles.push_back(c);
        else if (auto* t = dynamic_cast<const cad::Text*>(&e))
            drawn.texts.push_back(t);
        else if (auto* d = dynamic_cast<const cad::Dimension*>(&e))
            drawn.dims.push_back(d);
    });
    return drawn;
}

const cad::Text* FindText(const PlankDrawing& drawn, const std::string& part)
{
    for (const cad::Text* t : drawn.texts)
        if (t->text.find(part) != std::string::npos)
            return t;
    return nullptr;
}

struct PlankOutputTest : ::testing::Test {
    PlankOutputTest() { ResetTower(); }
    ~PlankOutputTest() override
    {
        ResetTower();
        CurSegI = 1;
        g_sysSetPara.SetDefaults();
    }
    static void ResetTower()
    {
        CTower& tower = PluginTower();
        tower.Empty();
        tower.m_sPrjName[0] = tower.m_sTaAlias[0] = tower.m_sTaType[0] = tower.m_sTaStampNo[0] = 0;
        tower.m_nTaNum = 1;
    }
    CPlankPart* Rect(const char* partNo, double w, double h, int32_t seg = 1)
    {
        return planktest::AddRectPlate(partNo, w, h, seg);
    }
    void Bolt(CPlankPart* plate, double x, double y, int diameter, uint32_t rays = 1)
    {
        planktest::AddPlateBolt(plate, x, y, diameter, rays);
    }
};

} // namespace

TEST_F(PlankOutputTest, AFlatPlateAtScaleFiveInItsCellWithHolesRayAndStandardTitle)
{
    PluginHost host;
    g_sysSetPara.DimPlankOutline = 1;
    std::strcpy(PluginTower().m_sPrjName, "P");
    std::strcpy(PluginTower().m_sTaAlias, "C");
    std::strcpy(PluginTower().m_sTaType, "T");
    CPlankPart* plate = Rect("101", 200, 100);
    plate->thick = 10;
    plate->material = 'h';
    Bolt(plate, 50, 50, 20);
    Bolt(plate, 150, 50, 20);
    Bolt(plate, 100, 20, 16, 2);
    Bolt(plate, 100, 80, 16, 2);
    PLANK_MAP_OPT_STRU all { 1, 1, 1, 1, 1, 1, 1, 1, 1, 0 };
    DrawPlankPartMap(plate, 5, 3, &all);
    const PlankDrawing drawn = CollectPlankDrawing(host.Db());
    int outline = 0, axis = 0, single = 0;
    for (const cad::Line* l : drawn.lines) {
        outline += l->layer == "OUTLINE";
        axis += l->layer == "AXISLINE";
        single += l->layer == "SINGLELINE";
    }
    EXPECT_EQ(outline, 4);
    EXPECT_EQ(single, 8); // a cross through each hole
    ASSERT_EQ(axis, 2);
    std::vector<const cad::Line*> rays;
    for (const cad::Line* l : drawn.lines)
        if (l->layer == "AXISLINE")
            rays.push_back(l);
    // Each ray 20 beyond its end holes: 30..170 along y = 50, at 1:5 from the cell (250, -165).
    EXPECT_DOUBLE_EQ(rays[0]->start.x, 256);
    EXPECT_DOUBLE_EQ(rays[0]->end.x, 284);
    EXPECT_DOUBLE_EQ(rays[0]->start.y, -155);
    EXPECT_DOUBLE_EQ(rays[1]->start.y, -165);
    EXPECT_DOUBLE_EQ(rays[1]->end.y, -145);
    ASSERT_EQ(drawn.circles.size(), 4u);
    EXPECT_DOUBLE_EQ(drawn.circles[0]->radius, (10 + 0.05 * 15) / 5); // clearance 1.5 widens the hole
    EXPECT_EQ(drawn.circles[0]->layer, "SINGLELINE");
    std::multiset<std::string> dimTexts;
    for (const cad::Dimension* d : drawn.dims)
        dimTexts.insert(d->text);
    EXPECT_EQ(dimTexts, (std::multiset<std::string> { "200", "100", "200" }));
    const cad::Text* spacing = FindText(drawn, "100");
    ASSERT_NE(spacing, nullptr);
    EXPECT_DOUBLE_EQ(spacing->alignPoint.x, 270);
    EXPECT_DOUBLE_EQ(spacing->alignPoint.y, -156.5);
    // An upright ray counts as pointing backwards: its text 1.5 to its left, turned by 270.
    const cad::Text* upright = FindText(drawn, "60");
    ASSERT_NE(upright, nullptr);
    EXPECT_DOUBLE_EQ(upright->alignPoint.x, 268.5);
    EXPECT_NEAR(upright->rotation, 270, 1e-9);
    const cad::Text* title = FindText(drawn, "单重");
    ASSERT_NE(title, nullptr);
    // The total is the pieces times the unit weight as the bills print it (1.6 x 3), as in every
    // document, and the unit weight printed beside it is that one: the title read "单重:1.57(kg)"
    // beside a total of 4.80 kg.
    EXPECT_EQ(title->text, "P  C T 101*3  Q345 -10 外接矩形100*200(mm) 单重:1.60(kg)总重:4.80(kg)");
    // With the outline sizes around the plate the title stands level under the whole drawing
    // (its extents -80 to 200 across, down to the bottom sizes at -80), its height and 1 below;
    // along the longest edge it ran through the sizes. It is as high as an angle's title (it was
    // 1.5, three fifths of that, at the part scale 5).
    EXPECT_DOUBLE_EQ(title->alignPoint.x, 250 + 60.0 / 5);
    EXPECT_DOUBLE_EQ(title->alignPoint.y, -165 - 80.0 / 5 - 2.5 - 1);
    EXPECT_DOUBLE_EQ(title->rotation, 0);
    EXPECT_DOUBLE_EQ(title->height, g_sysSetPara.PartNoTextSize);
    // The spacings along the rays as high as the other dimensions' texts (they were 1.2).
    EXPECT_DOUBLE_EQ(spacing->height, g_sysSetPara.DimTextSize);
}

TEST_F(PlankOutputTest, TheCustomerStyleWritesSixLinesAndAnyOtherStyleNone)
{
    PluginHost host;
    g_sysSetPara.PartMapStyle = 1;
    std::strcpy(PluginTower().m_sPrjName, "工程");
    CPlankPart* plate = Rect("7", 200, 100);
    plate->material = 'G';
    Bolt(plate, 50, 50, 16);
    Bolt(plate, 100, 50, 20);
    Bolt(plate, 150, 50, 20);
    DrawPlankPartMap(plate, 0, 2, nullptr);
    std::vector<std::pair<std::string, double>> lines;
    for (const cad::Text* t : CollectPlankDrawing(host.Db()).texts)
        if (t->height == g_sysSetPara.PartNoTextSize)
            lines.emplace_back(t->text, t->alignPoint.y);
    ASSERT_EQ(lines.size(), 6u);
    const std::vector<std::string> expected { "工程 ", "7#_8 Q390", "2件", "%%c17.5X1 %%c21.5X2 ", " ", " " };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[i].first, expected[i]);
        EXPECT_DOUBLE_EQ(lines[i].second, -3.5 * double(i)); // a line's height and 1 apart
    }

    const size_t before = CollectPlankDrawing(host.Db()).texts.size();
    g_sysSetPara.PartMapStyle = 2;
    DrawPlankPartMap(plate, 0, 2, nullptr);
    // Only the ray's two spacings again, and its first hole's distance from the plate's edge.
    EXPECT_EQ(CollectPlankDrawing(host.Db()).texts.size(), before + 3);
}

TEST_F(PlankOutputTest, TheGroupCommandAsksOnceAndDrawsThePlatesInTextOrderIntoCells)
{
    PluginHost host;
    g_sysSetPara.DimPlankOutline = 0; // without outline sizes the title stands along the longest edge
    Rect("9", 100, 50);
    Rect("10", 100, 50);
    Rect("1A", 100, 50);
    Rect("1a", 100, 50); // a second piece of 1A
    Rect("77", 100, 50, 2); // another segment
    Rect("55", 100, 50);
    std::strcpy(PluginTower().Jg.Add(true)->partNo, "55"); // an angle answers the lookup of 55 first
    ASSERT_EQ(CollectSegmentPlankPartNos(), (std::vector<std::string> { "10", "1A", "55", "9" }));
    ASSERT_EQ(host.Run({ "PartMapGroupPlank", "Thick=0", "OK" }), 0) << host.Transcript();
    std::map<std::string, double> titles;
    for (const cad::Text* t : CollectPlankDrawing(host.Db()).texts)
        titles[t->text] = t->alignPoint.y;
    ASSERT_EQ(titles.size(), 3u);
    // The bottom edge of each plate at its cell's top left, the title 2 above it.
    EXPECT_EQ(titles.at("    10*1  Q235 外接矩形50*100(mm) 单重:0.30(kg)总重:0.30(kg)"), 2.0);
    EXPECT_EQ(titles.at("    1A*2  Q235 外接矩形50*100(mm) 单重:0.30(kg)总重:0.60(kg)"), -163.0);
    EXPECT_EQ(titles.at("    9*1  Q235 外接矩形50*100(mm) 单重:0.30(kg)总重:0.30(kg)"), -493.0);

    // The options are kept; the customer style asks nothing.
    EXPECT_EQ(PlankMapOptDialog().Thick, 0);
    const size_t before = CollectPlankDrawing(host.Db()).texts.size();
    g_sysSetPara.PartMapStyle = 1;
    ASSERT_EQ(host.Run({ "PartMapGroupPlank" }), 0);
    EXPECT_EQ(CollectPlankDrawing(host.Db()).texts.size(), before + 18);
}

TEST_F(PlankOutputTest, APlateThatCannotBeDrawnIsNamedAndTheOthersAreDrawn)
{
    PluginHost host;
    g_sysSetPara.PartMapStyle = 1;
    Rect("1", 100, 50)->lsRefList->AppendEmpty();
    Rect("2", 100, 50);
    ASSERT_EQ(host.Run({ "PartMapGroupPlank" }), 0);
    EXPECT_TRUE(host.Printed("构件1: 指针遭遇失败"));
    EXPECT_TRUE(host.Printed("1个构件未能绘制构件图"));
    EXPECT_NE(FindText(CollectPlankDrawing(host.Db()), "2#_8"), nullptr);
}

TEST(PartMapGroupPlankExample, DrawsEveryPlateOfTheTowerWithFeetAndOpensInAnOutsideReader)
{
    PluginHost host;
    ImportVekFile(Example("tower-with-feet.vek"));
    // The example is not numbered and lies in segment 0: the plates are moved into segment 2.
    for (CPlankPart& plate : PluginTower().Plank) {
        plate.segNo = 2;
        std::snprintf(plate.partNo, sizeof plate.partNo, "P%X", plate.handle);
    }
    CurSegI = 2;
    const std::vector<std::string> numbers = CollectSegmentPlankPartNos();
    ASSERT_GT(numbers.size(), 10u);
    ASSERT_EQ(host.Run({ "PartMapGroupPlank", "OK" }), 0);
    EXPECT_FALSE(host.Printed("未能绘制")) << host.Transcript();
    size_t titles = 0;
    for (const cad::Text* t : CollectPlankDrawing(host.Db()).texts)
        titles += t->text.find("单重:") != std::string::npos;
    EXPECT_EQ(titles, numbers.size());
    const auto path = vektest::Home() / "plates.dxf";
    ASSERT_TRUE(cad::WriteDxf(host.Db(), path));
    const std::string listing = EzdxfListing(path);
    EXPECT_EQ(listing.rfind("errors 0\n", 0), 0u) << listing.substr(0, 2000);
    EXPECT_NE(listing.find(" OUTLINE\n"), std::string::npos);
    CurSegI = 1;
}

TEST_F(PlankOutputTest, OneByOneDrawsAPlateWithTheOptionsItAsksUnlessACardChoosesThem)
{
    PluginHost host;
    g_sysSetPara.DimPlankOutline = 0; // without outline sizes the title stands along the longest edge
    Rect("p1", 100, 50);
    ResetPlankMapOptDialog();
    ASSERT_EQ(host.Run({ "PartMapOneByOne", "PartNo=P1", "OK", "Guige=0", "OK", "100,50" }), 0) << host.Transcript();
    const cad::Text* title = FindText(CollectPlankDrawing(host.Db()), "p1*1");
    ASSERT_NE(title, nullptr) << host.Transcript();
    EXPECT_EQ(title->text.find("(mm)"), std::string::npos);
    // Dragged from the origin to the picked point: the bottom edge's middle (10, 0) + 2 up.
    EXPECT_DOUBLE_EQ(title->alignPoint.x, 110);
    EXPECT_DOUBLE_EQ(title->alignPoint.y, 52);
}
