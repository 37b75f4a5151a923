// The straight and bent angles' drawings as entities, the group command of angles and the one-part
// command through the host: scale, layers, dimension texts, titles and cells, the part-number
// dialog and the drag into place; the example tower drawn segment-wide.
#include "plugin_fixture.h"
#include "partmap/bent_tower.h"

#include "cadplugin/partmap/jg_part_map_output.h"
#include "cadplugin/partmap/part_map_commands.h"
#include "cadhost/sdk/cad_dxf.h"
#include "platform/process.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

using namespace plugintest;

namespace {

struct Drawn {
    std::vector<const cad::Line*> lines;
    std::vector<const cad::Text*> texts;
    std::vector<const cad::Dimension*> dims;
    std::vector<const cad::Insert*> inserts;
};

Drawn Collect(cad::Database& db)
{
    Drawn drawn;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* l = dynamic_cast<const cad::Line*>(&e))
            drawn.lines.push_back(l);
        else if (auto* t = dynamic_cast<const cad::Text*>(&e))
            drawn.texts.push_back(t);
        else if (auto* d = dynamic_cast<const cad::Dimension*>(&e))
            drawn.dims.push_back(d);
        else if (auto* b = dynamic_cast<const cad::Insert*>(&e))
            drawn.inserts.push_back(b);
    });
    return drawn;
}

struct PartMapTower : ::testing::Test {
    PartMapTower()
    {
        PluginTower().Empty();
        PluginTower().m_sTaType[0] = 0;
    }
    ~PartMapTower() override
    {
        PluginTower().Empty();
        PluginTower().m_sTaType[0] = 0;
        CurSegI = 1;
    }
    CJgPart* Angle(const char* partNo, double length, int32_t seg = 1)
    {
        CJgPart* jg = PluginTower().Jg.Add(true);
        std::strcpy(jg->partNo, partNo);
        jg->segNo = seg;
        jg->startPos = f3dPoint(0, 0, 0);
        jg->endPos = f3dPoint(0, 0, length);
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        return jg;
    }
    void Bolt(CJgPart* jg, double z, double g, int diameter)
    {
        CLsPart* bolt = PluginTower().Ls.Add(true);
        bolt->SetDiameter(diameter);
        bolt->SetWorkNorm(jg->GetWingNormX());
        bolt->SetBasePoint(f3dPoint(g, 0, z));
        jg->lsRefList->Append(bolt, 0);
    }
};

} // namespace

TEST(ComparePartNo, TextOrderWithoutCase)
{
    EXPECT_LT(ComparePartNo("10", "1A"), 0);
    EXPECT_LT(ComparePartNo("1a", "9"), 0);
    EXPECT_EQ(ComparePartNo("a1", "A1"), 0);
    EXPECT_LT(ComparePartNo("A", "A1"), 0);
    EXPECT_NE(ComparePartNo("\xb0\x41", "\xb0\x61"), 0); // the second byte of a character keeps its case
}

TEST_F(PartMapTower, OneAngleAtScaleFiveWithItsDimensionTextsAndTitle)
{
    PluginHost host;
    g_sysSetPara.ModulateLongJg = 0;
    std::strcpy(PluginTower().m_sTaType, "ZM1");
    CJgPart* jg = Angle("101", 1000);
    Bolt(jg, 47.3, 45.6, 20);
    Bolt(jg, 94.5, 45.6, 22);
    DrawJgPartMap(jg, 5, 3);
    const Drawn drawn = Collect(host.Db());
    const f3dPoint origin(250, -165, 0);
    // Outline: two end lines and five edges, the thickness lines dashed; the ridge 200 long.
    int outline = 0, dashed = 0, axis = 0;
    for (const cad::Line* l : drawn.lines) {
        outline += l->layer == "OUTLINE";
        dashed += l->layer == "DASHLINE";
        axis += l->layer == "AXISLINE";
    }
    EXPECT_EQ(outline, 5);
    EXPECT_EQ(dashed, 2);
    EXPECT_EQ(axis, 1); // one gauge row
    bool ridge = false;
    for (const cad::Line* l : drawn.lines)
        ridge |= l->start.x == 250 && l->start.y == -165 && l->end.x == 450 && l->end.y == -165;
    EXPECT_TRUE(ridge);
    // Chain 47.3 -> "47.3", 47.2 -> "47.2" (tenths, as the NC data give a hole), the rest to the
    // end; the gauge 45.6 -> "45.6" (as the NC data give it).
    std::multiset<std::string> dimTexts;
    for (const cad::Dimension* d : drawn.dims) {
        dimTexts.insert(d->text);
        EXPECT_EQ(d->layer, "SIZEDIM");
    }
    EXPECT_EQ(dimTexts, (std::multiset<std::string> { "47.3", "47.2", "905.5", "45.6" }));
    std::string title;
    std::vector<std::string> labels;
    for (const cad::Text* t : drawn.texts) {
        if (t->text.find("件号") != std::string::npos) {
            title = t->text;
            EXPECT_EQ(t->layer, "SIZEDIM");
            EXPECT_DOUBLE_EQ(t->position.x, 275);
            EXPECT_DOUBLE_EQ(t->position.y, -215);
        } else {
            labels.push_back(t->text);
            EXPECT_EQ(t->layer, "DIMTEXT");
        }
    }
    // The size with its grade, as the bills of material give it (an angle without a material
    // letter is Q345); the title said "L100X10" only.
    EXPECT_EQ(title, "塔型-ZM1 件号. 101* 3  Q345L100X10 长度=1000 mm");
    EXPECT_EQ(labels, (std::vector<std::string> { "47.3", "94.5", "1000" }));
    // The 20 hole is the support folder's symbol at 1.2; no symbol drawing of 22: no block.
    ASSERT_EQ(drawn.inserts.size(), 1u);
    EXPECT_EQ(drawn.inserts[0]->block, "M20");
    EXPECT_EQ(drawn.inserts[0]->layer, "SINGLELINE");
    EXPECT_DOUBLE_EQ(drawn.inserts[0]->scale.x, 1.2);
    g_sysSetPara.SetDefaults();
}

// An angle 1000.34 long: its title gives the length 1000 (whole millimetres, as the bills and the
// NC data), its end's label gave 1000.3. The end's labels now give the length as the title, the
// holes keep their tenths, and the chain's last link is the difference of the printed labels.
TEST_F(PartMapTower, TheEndsLabelOfAnAngleGivesItsLengthAsTheTitle)
{
    PluginHost host;
    g_sysSetPara.ModulateLongJg = 0;
    CJgPart* jg = Angle("101", 1000.34);
    Bolt(jg, 47.3, 45, 20);
    Bolt(jg, 94.5, 45, 20);
    DrawJgPartMap(jg, 5, 1);
    const Drawn drawn = Collect(host.Db());
    std::vector<std::string> labels;
    bool title = false;
    for (const cad::Text* t : drawn.texts) {
        if (t->text.find("件号") != std::string::npos)
            title |= t->text.find("长度=1000 mm") != std::string::npos;
        else
            labels.push_back(t->text);
    }
    EXPECT_TRUE(title);
    EXPECT_EQ(labels, (std::vector<std::string> { "47.3", "94.5", "1000" }));
    std::multiset<std::string> dims;
    for (const cad::Dimension* d : drawn.dims)
        dims.insert(d->text);
    EXPECT_EQ(dims, (std::multiset<std::string> { "47.3", "47.2", "905.5", "45" }));
    g_sysSetPara.SetDefaults();
}

TEST_F(PartMapTower, TheGroupCommandDrawsTheSegmentsAnglesInTextOrderIntoCells)
{
    PluginHost host;
    Angle("9", 1000);
    Angle("10", 1000);
    Angle("1A", 1000);
    Angle("1a", 1000); // a second piece of 1A
    Angle("77", 1000, 2); // another segment
    CJgPart* split = Angle("88", 1000);
    split->classFlags = JG_CLASS_SPLIT;
    ASSERT_EQ(CollectSegmentJgPartNos(), (std::vector<std::string> { "10", "1A", "9" }));
    ASSERT_EQ(host.Run({ "PartMapGroupJg" }), 0);
    std::map<std::string, std::pair<double, double>> titles;
    for (const cad::Text* t : Collect(host.Db()).texts)
        if (t->text.find("件号") != std::string::npos)
            titles[t->text] = { t->position.x, t->position.y };
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles["塔型- 件号. 10* 1  Q345L100X10 长度=1000 mm"], std::make_pair(25.0, -50.0));
    EXPECT_EQ(titles["塔型- 件号. 1A* 2  Q345L100X10 长度=1000 mm"], std::make_pair(25.0, -215.0));
    EXPECT_EQ(titles["塔型- 件号. 9* 1  Q345L100X10 长度=1000 mm"], std::make_pair(25.0, -380.0));
}

TEST_F(PartMapTower, AnAngleThatCannotBeDrawnIsReportedAndTheOthersAreDrawn)
{
    PluginHost host;
    Angle("1", 1000)->lsRefList->AppendEmpty();
    Angle("2", 1000);
    ASSERT_EQ(host.Run({ "PartMapGroupJg" }), 0);
    EXPECT_TRUE(host.Printed("构件1: 指针遭遇失败"));
    EXPECT_TRUE(host.Printed("1个构件未能绘制构件图"));
    int titles = 0;
    for (const cad::Text* t : Collect(host.Db()).texts)
        titles += t->text.find("件号. 2*") != std::string::npos;
    EXPECT_EQ(titles, 1);
}

TEST(PartMapGroupJgExample, DrawsEveryAngleOfTheTowerWithFeetAndLeavesTheModelAlone)
{
    PluginHost host;
    ImportVekFile(Example("tower-with-feet.vek"));
    // The example is not numbered: every angle gets a number of its own, as numbering would give.
    for (CJgPart& jg : PluginTower().Jg) {
        jg.segNo = 1;
        std::snprintf(jg.partNo, sizeof jg.partNo, "%X", jg.handle);
    }
    CurSegI = 1;
    const std::vector<std::string> numbers = CollectSegmentJgPartNos();
    ASSERT_GT(numbers.size(), 10u);
    std::vector<double> oddments;
    for (CJgPart& jg : PluginTower().Jg)
        oddments.push_back(jg.startOddment + jg.endOddment);
    ASSERT_EQ(host.Run({ "PartMapGroupJg" }), 0);
    size_t titles = 0;
    for (const cad::Text* t : Collect(host.Db()).texts)
        titles += t->text.find("件号") != std::string::npos;
    EXPECT_EQ(titles, numbers.size()) << (host.Printed("未能绘制") ? "some parts failed" : "");
    size_t i = 0;
    for (CJgPart& jg : PluginTower().Jg)
        EXPECT_EQ(jg.startOddment + jg.endOddment, oddments[i++]);
    CurSegI = 1;
}

TEST_F(PartMapTower, TheDrawnAngleOpensInAnOutsideReader)
{
    PluginHost host;
    Angle("101", 1000);
    ASSERT_EQ(host.Run({ "PartMapGroupJg" }), 0);
    const auto path = vektest::Home() / "partmap.dxf";
    ASSERT_TRUE(cad::WriteDxf(host.Db(), path));
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    StartResult run = RunProgram({ python, EZDXF_CHECK_SCRIPT, path.string() }, true);
    ASSERT_TRUE(run.started && run.exitCode == 0) << run.error << run.output;
    EXPECT_EQ(run.output.rfind("errors 0\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("text 塔型- 件号. 101* 1  Q345L100X10 长度=1000 mm\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("entity LINE"), std::string::npos);
    EXPECT_NE(run.output.find(" DASHLINE\n"), std::string::npos);
}

TEST_F(PartMapTower, APartScaleOfZeroDrawsAtFullSizeInsteadOfInfinity)
{
    PluginHost host;
    g_sysSetPara.ModulateLongJg = 0;
    g_sysSetPara.PartMapScale = 0; // the scales dialog's value, never a divisor of 0
    CJgPart* jg = Angle("101", 1000);
    Bolt(jg, 500, 45, 20);
    DrawJgPartMap(jg, 0, 1);
    const Drawn drawn = Collect(host.Db());
    ASSERT_FALSE(drawn.lines.empty());
    for (const cad::Line* l : drawn.lines) {
        EXPECT_TRUE(std::isfinite(l->start.x) && std::isfinite(l->end.x) && std::isfinite(l->start.y));
        EXPECT_LE(l->end.x, 1000 + 15);
    }
    g_sysSetPara.SetDefaults();
}

TEST_F(PartMapTower, TheGroupCommandDrawsABentAngleDevelopedWithItsTitleAndTheModelStays)
{
    PluginHost host;
    g_sysSetPara.ModulateLongJg = 0;
    std::strcpy(PluginTower().m_sTaType, "T1");
    Angle("104", 1000);
    CHuoQuJgPart* bent = benttest::AddBentAngle("105", 63, 5, 2000, 2500);
    benttest::AddBentAngle("105", 63, 5, 2000, 2500); // a second piece
    CJgPart* first = *bent->segList.GetFirst();
    first->endOddment = 12; // at the bend
    ASSERT_EQ(host.Run({ "PartMapGroupJg" }), 0);
    const Drawn drawn = Collect(host.Db());
    const cad::Text* title = nullptr;
    for (const cad::Text* t : drawn.texts)
        if (t->text.find("需要制弯") != std::string::npos)
            title = t;
    ASSERT_NE(title, nullptr) << host.Transcript();
    EXPECT_EQ(title->text, "塔型-T1 件号. 105* 2  L63X5 长度=4500 mm 需要制弯");
    // Cell 1; the title (63 + 100) / 5 below the origin, on the layer the output leaves current.
    EXPECT_DOUBLE_EQ(title->position.x, 0);
    EXPECT_NEAR(title->position.y, -165 - 32.6, 1e-9);
    EXPECT_EQ(title->layer, "OUTLINE");
    // The developed bar 4500 long at scale 5: the ridge from the cell's origin to x 900.
    bool ridge = false;
    for (const cad::Line* l : drawn.lines)
        ridge |= l->layer == "OUTLINE" && l->start.x == 0 && l->end.x == 900 && l->start.y == -165 && l->end.y == -165;
    EXPECT_TRUE(ridge);
    EXPECT_EQ(first->endOddment, 12);
    EXPECT_FALSE(host.Printed("未能绘制"));
    g_sysSetPara.SetDefaults();
}

TEST_F(PartMapTower, TheBentAnglesBendLineAndNoteAndTheLayersItsOutputLeavesCurrent)
{
    PluginHost host;
    g_sysSetPara.ModulateLongJg = 0;
    benttest::AddBentAngle("105", 63, 5, 2000, 2500, 1, 15);
    ASSERT_EQ(host.Run({ "PartMapGroupJg" }), 0);
    const Drawn drawn = Collect(host.Db());
    // The bend at 2000 / 5 across the X leg: from the ridge to two leg widths below it.
    int bendLines = 0;
    for (const cad::Line* l : drawn.lines)
        if (l->layer == "HUOQULINE") {
            ++bendLines;
            EXPECT_DOUBLE_EQ(l->start.x, 400);
            EXPECT_DOUBLE_EQ(l->start.y, 0);
            EXPECT_DOUBLE_EQ(l->end.y, -2 * 63 / 5.0);
        }
    EXPECT_EQ(bendLines, 1);
    const cad::Text* note = nullptr;
    std::set<std::string> labelLayers;
    for (const cad::Text* t : drawn.texts) {
        if (t->text == "X肢内曲15.0度")
            note = t;
        else if (t->text.find("件号") == std::string::npos)
            labelLayers.insert(t->layer);
    }
    ASSERT_NE(note, nullptr);
    EXPECT_DOUBLE_EQ(note->position.x, 400);
    EXPECT_DOUBLE_EQ(note->position.y, -5 / 5.0 - (g_sysSetPara.DimTextSize + 0.5));
    EXPECT_DOUBLE_EQ(note->height, g_sysSetPara.DimTextSize);
    // Dimensions stay on the holes' layer, labels on the layer the gauge lines leave current.
    for (const cad::Dimension* d : drawn.dims)
        EXPECT_EQ(d->layer, "SINGLELINE") << d->text;
    EXPECT_EQ(labelLayers, (std::set<std::string> { "OUTLINE" }));
    g_sysSetPara.SetDefaults();
}

TEST_F(PartMapTower, ABentAngleThatCannotBeDrawnIsReportedDrawsNothingAndTheOthersAreDrawn)
{
    PluginHost host;
    CHuoQuJgPart* bent = benttest::AddBentAngle("105", 63, 5, 1000, 1000);
    CJgPart* first = *bent->segList.GetFirst();
    first->endOddment = 9;
    (*bent->segList.GetNext())->lsRefList->AppendEmpty();
    Angle("2", 1000);
    ASSERT_EQ(host.Run({ "PartMapGroupJg" }), 0);
    EXPECT_TRUE(host.Printed("构件105: 指针遭遇失败"));
    int titles = 0, bentTitles = 0;
    for (const cad::Text* t : Collect(host.Db()).texts) {
        titles += t->text.find("件号. 2*") != std::string::npos;
        bentTitles += t->text.find("需要制弯") != std::string::npos;
    }
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(bentTitles, 0);
    EXPECT_EQ(first->endOddment, 9); // the bend the drawing had passed keeps its oddment
}

TEST_F(PartMapTower, OneByOneFindsThePartWithoutCaseDrawsItAndDragsItIntoPlace)
{
    PluginHost host;
    Angle("1A", 1000);
    Angle("1a", 1000);
    Angle("1A", 1000);
    // The number typed in lower case; the drawing dragged from the origin to (100, 50).
    ASSERT_EQ(host.Run({ "PartMapOneByOne", "PartNo=1a", "OK", "100,50" }), 0);
    std::vector<const cad::Text*> titles;
    for (const cad::Text* t : Collect(host.Db()).texts)
        if (t->text.find("件号") != std::string::npos)
            titles.push_back(t);
    ASSERT_EQ(titles.size(), 1u) << host.Transcript();
    EXPECT_EQ(titles[0]->text, "塔型- 件号. 1A* 3  Q345L100X10 长度=1000 mm");
    EXPECT_DOUBLE_EQ(titles[0]->position.x, 25 + 100);
    EXPECT_DOUBLE_EQ(titles[0]->position.y, -50 + 50);
    EXPECT_TRUE(host.Printed("请点取构件图的插入点"));
    // The dialog shows the number entered last: OK alone draws it again, the drag cancelled
    // leaves the new drawing at the origin.
    ASSERT_EQ(host.Run({ "PartMapOneByOne", "OK", "^C" }), 0);
    int atOrigin = 0;
    for (const cad::Text* t : Collect(host.Db()).texts)
        atOrigin += t->text.find("件号. 1A* 3") != std::string::npos && t->position.x == 25 && t->position.y == -50;
    EXPECT_EQ(atOrigin, 1);
}

// A bent angle's drawing gave its length twice: the title 8305 (whole millimetres, as the card, the
// bills and the NC data give it), the end's label 8304.5; and its holes at half millimetres. Its
// holes now stand where the NC data put them (tenths: 2076.3, 6228.6), its bend and its end in
// whole millimetres as its length (4153, 8305); each link of a chain is the difference of the
// labels at its ends, so that the chain adds up to the labels; its gauge 31.5 as the NC data.
TEST_F(PartMapTower, ABentAnglesHolesAreWhereItsNcDataPutThemAndItsEndIsItsLength)
{
    PluginHost host;
    benttest::AddBentAngle("B8", 63, 5, 4152.6, 4152); // a bolt halfway along each segment
    ASSERT_EQ(host.Run({ "PartMapOneByOne", "PartNo=B8", "OK", "0,0" }), 0);
    const Drawn drawn = Collect(host.Db());
    std::set<std::string> texts;
    for (const cad::Text* t : drawn.texts)
        texts.insert(t->text);
    EXPECT_EQ(texts.count("塔型- 件号. B8* 1  L63X5 长度=8305 mm 需要制弯"), 1u) << host.Transcript();
    for (const char* label : { "2076.3", "4153", "6228.6", "8305" })
        EXPECT_EQ(texts.count(label), 1u) << label;
    std::multiset<std::string> dims;
    for (const cad::Dimension* d : drawn.dims)
        dims.insert(d->text);
    // The leg width, the chain 0 - 2076.3 - 4153 - 6228.6 - 8305 and the gauge.
    EXPECT_EQ(dims, (std::multiset<std::string> { "63", "2076.3", "2076.7", "2075.6", "2076.4", "31.5" }));
    for (const std::string& text : texts)
        EXPECT_EQ(text.find(".5"), std::string::npos) << text;
}

TEST_F(PartMapTower, OneByOneDrawsABentAngleAndRefusesWhatItCannotDraw)
{
    PluginHost host;
    benttest::AddBentAngle("B7", 63, 5, 1000, 1000);
    ASSERT_EQ(host.Run({ "PartMapOneByOne", "PartNo=b7", "OK", "0,0" }), 0);
    int bentTitles = 0;
    for (const cad::Text* t : Collect(host.Db()).texts)
        bentTitles += t->text == "塔型- 件号. B7* 1  L63X5 长度=2000 mm 需要制弯";
    EXPECT_EQ(bentTitles, 1) << host.Transcript();

    auto entities = [&] {
        size_t n = 0;
        host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity&) { ++n; });
        return n;
    };
    const size_t before = entities();
    ASSERT_EQ(host.Run({ "PartMapOneByOne", "PartNo=nothing", "OK" }), 0);
    EXPECT_TRUE(host.Printed("没有找到指定编号的构件"));
    ASSERT_EQ(host.Run({ "PartMapOneByOne", "PartNo=B7", "CANCEL" }), 0);
    EXPECT_EQ(entities(), before);
}

// Two angles of different length under one number: the part drawing showed the first one under the
// number of both. The drawing of the number is refused, and the group command draws the other
// numbers and names the one left out.
TEST_F(PartMapTower, ANumberHeldByAnglesOfDifferentLengthGetsNoDrawing)
{
    PluginHost host;
    Angle("7", 1000);
    Angle("7", 2000);
    Angle("8", 1000);
    ASSERT_EQ(host.Run({ "PartMapOneByOne", "PartNo=7", "OK" }), 0);
    EXPECT_TRUE(host.Printed("以下构件编号下有尺寸不同的构件,没有绘制构件图:")) << host.Transcript();
    EXPECT_TRUE(Collect(host.Db()).texts.empty());
    ASSERT_EQ(host.Run({ "PartMapGroupJg" }), 0);
    int seven = 0, eight = 0;
    for (const cad::Text* t : Collect(host.Db()).texts) {
        seven += t->text.find("件号. 7*") != std::string::npos;
        eight += t->text.find("件号. 8*") != std::string::npos;
    }
    EXPECT_EQ(seven, 0);
    EXPECT_EQ(eight, 1);
    EXPECT_EQ(host.CountPrinted("以下构件编号下有尺寸不同的构件,没有绘制构件图:"), 2) << host.Transcript();
}
