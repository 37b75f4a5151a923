// The process cards of angles: the values of straight and bent angles' cards, and the drawings
// fitted into the card's sketch area instead of standing with a title in their cells.
#include "plugin_fixture.h"
#include "partmap/bent_tower.h"

#include "cadplugin/partmap/huoqu_jg_part_map.h"
#include "cadplugin/partmap/jg_part_map.h"
#include "cadplugin/partmap/jg_part_map_card.h"
#include "cadplugin/partmap/jg_part_map_output.h"
#include "cadplugin/partmap/part_map_commands.h"
#include "cadplugin/partmap/part_map_grid.h"
#include "cadplugin/partmap/process_card.h"
#include "platform/paths.h"
#include "cadhost/sdk/cad_dxf.h"

#include <cmath>
#include <cstring>
#include <numbers>

using namespace plugintest;

namespace {

// Every test here works on the plug-in's one tower and the global settings, so the fixture empties
// the tower and restores the defaults both before and after each test. Angles are added straight
// to that tower and stay there until the test ends.
struct AngleCard : ::testing::Test {
    AngleCard()
    {
        PluginTower().Empty();
        g_sysSetPara.SetDefaults();
        // Has to follow SetDefaults, which would overwrite it. With length modulation off,
        // positions along the bar are drawn true, so the expected coordinates can be worked out
        // from the plain length.
        g_sysSetPara.ModulateLongJg = 0;
    }
    // Runs even when an ASSERT leaves a test early and skips the SetDefaults at its end, so
    // changed card settings do not reach the next test.
    ~AngleCard() override
    {
        PluginTower().Empty();
        g_sysSetPara.SetDefaults();
    }
    // Along z, X leg along +x, the legs at the given angle in degrees.
    CJgPart* Angle(double length, double legAngle = 90)
    {
        CJgPart* jg = PluginTower().Jg.Add(true);
        std::strcpy(jg->partNo, "301");
        jg->segNo = 1;
        jg->startPos = f3dPoint(0, 0, 0);
        jg->endPos = f3dPoint(0, 0, length);
        // Only the deviation from square turns the Y leg's normal; the X leg's stays fixed. At 90
        // the deviation is 0 and the normal is (-1, 0, 0), at 93.5 it is turned by 3.5 degrees,
        // which opens the legs.
        const double d = (legAngle - 90) * std::numbers::pi / 180;
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-std::cos(d), -std::sin(d), 0);
        return jg;
    }
};

} // namespace

TEST_F(AngleCard, LengthsOfStraightAndBentAngles)
{
    // A map that was never created has no open/close zones, which is enough for the card values
    // checked here.
    CJgPartMap none;
    // Whole millimetres, as the tables give them.
    EXPECT_EQ(FillJgCard(Angle(1234.3), 1, none).length, "1234");
    // Together with 1234.3 this pins the rounding: a half goes up, so the length is neither cut
    // off nor rounded to the even number.
    EXPECT_EQ(FillJgCard(Angle(1234.5), 1, none).length, "1235");
    // The two segment lengths add up to 1234.6, and the card gives the bar's total as 1235.
    CHuoQuJgPart* bent = benttest::AddBentAngle("B1", 63, 5, 1000, 234.6);
    const JG_CARD_STRU card = FillHuoQuJgCard(bent, 2);
    EXPECT_EQ(card.length, "1235");
    EXPECT_EQ(card.partNo, "B1");
    EXPECT_EQ(card.designSize, "L63X5");
    EXPECT_EQ(card.pieceCount, "2");
    EXPECT_EQ(card.holes175, "2");
    EXPECT_EQ(card.holesAll, "2");
    EXPECT_EQ(card.firstBend, "√");
    // A bend that is not needed is one blank, not an empty string, so the comparison must keep the
    // space.
    EXPECT_EQ(card.secondBend, " ");
    EXPECT_EQ(card.backShovelRadius, 0);
}

TEST_F(AngleCard, CutMarksAndDataOfBothEnds)
{
    CJgPart* jg = Angle(1000);
    // The start end gets a cut leg and the finish end a cut corner. The cut leg fills two data
    // fields, "60=30" from the first and third values and "20<60" from the second and first, but
    // ticks only the first mark. The corner is written width before length, "20X50".
    jg->cutWingSide[0] = 1;
    jg->cutWing[0] = { 60, 20, 30 }; // L, W, H
    jg->cutAngle[4] = 50;            // end X leg: length
    jg->cutAngle[5] = 20;            //            width
    // Position 2 comes out as the end "终", leg 1 as Y, and the length follows the slash.
    jg->flatPos = 2;
    jg->flatWing = 1;
    jg->flatLength = 120;
    CJgPartMap none;
    const JG_CARD_STRU card = FillJgCard(jg, 1, none);
    EXPECT_EQ(card.cutMark[0], "√");
    EXPECT_EQ(card.cutData[0], "60=30");
    EXPECT_EQ(card.cutMark[1], "");
    EXPECT_EQ(card.cutData[1], "20<60");
    EXPECT_EQ(card.cutMark[2], "√");
    EXPECT_EQ(card.cutData[2], "20X50");
    EXPECT_EQ(card.cutMark[3], "");
    EXPECT_EQ(card.cutData[3], "");
    EXPECT_EQ(card.flatten, "终-Y/120");
}

TEST_F(AngleCard, RootTreatmentInTheCustomersStyle)
{
    // Must be set before the card is filled, since FillJgCard takes the style from the global
    // settings. The root treatment is then marked with "V" instead of the tick used for cuts and
    // bends.
    g_sysSetPara.PartMapStyle = 1;
    CJgPart* jg = Angle(1000);
    jg->rootProcess = 32;
    jg->SetNotes("N1");
    CJgPartMap none;
    const JG_CARD_STRU card = FillJgCard(jg, 1, none);
    EXPECT_EQ(card.rootClean, " ");
    EXPECT_EQ(card.backShovel, "V");
    EXPECT_EQ(card.backShovelRadius, 3);
    EXPECT_EQ(card.remark, "N1");
}

TEST_F(AngleCard, OpenAndCloseAnglesOfStraightAndBentAngles)
{
    struct Straight {
        double legAngle;
        bool zones;
        const char *open, *close, *leg;
    };
    // Straight angles give the deviation with one decimal: 93.5 - 90 = 3.5 open, 90 - 87 = 3.0
    // closed. The last row repeats 93.5 without zones: all three fields stay empty, because a leg
    // angle is only reported when the drawing has a zone to open or close.
    const Straight straight[] = {
        { 93.5, true, "3.5", "", "93.5" },
        { 87, true, "", "3.0", "87.0" },
        { 93.5, false, "", "", "" },
    };
    for (const Straight& s : straight) {
        CJgPartMap map;
        // One default zone will do: its contents do not matter, as the expected values follow from
        // the angle's own legs.
        if (s.zones)
            map.kaiHeZones.emplace_back();
        const JG_CARD_STRU card = FillJgCard(Angle(1000, s.legAngle), 1, map);
        EXPECT_EQ(card.openAngle, s.open) << s.legAngle;
        EXPECT_EQ(card.closeAngle, s.close) << s.legAngle;
        EXPECT_EQ(card.wingAngle, s.leg) << s.legAngle;
    }
    struct Bent {
        double legAngle;
        const char *open, *close;
    };
    // Bent angles follow another rule: no zones are passed in, and the deviation is given in whole
    // degrees. 4.5 is still left out, 5.25 gives "5" and 6 closed gives "6". The leg angle field
    // stays empty throughout.
    const Bent bents[] = { { 94.5, "", "" }, { 95.25, "5", "" }, { 84, "", "6" } };
    for (const Bent& b : bents) {
        CHuoQuJgPart* bent = benttest::AddBentAngle("B2", 63, 5, 1000, 1000);
        // Only the first segment is turned, so the card's value has to come from that one.
        const double d = (b.legAngle - 90) * std::numbers::pi / 180;
        (*bent->segList.GetFirst())->normY = f3dPoint(-std::cos(d), -std::sin(d), 0);
        const JG_CARD_STRU card = FillHuoQuJgCard(bent, 1);
        EXPECT_EQ(card.openAngle, b.open) << b.legAngle;
        EXPECT_EQ(card.closeAngle, b.close) << b.legAngle;
        EXPECT_EQ(card.wingAngle, "");
    }
}

namespace {

// A template of the sketch area (0, 0)-(236, 110), with a part-number and an open-angle cell above.
std::filesystem::path WriteSmallAngleTemplate()
{
    cad::Database db;
    // A template cell is a point entity whose extension dictionary holds a "TOWER_XREC" record:
    // type, code, two reals, then the rectangle's corners. The order of the items matters, because
    // several share the group codes 90 and 40. Type 3 is the sketch area, type 1 a cell filled
    // with the value named by its code.
    auto mark = [&db](int32_t type, int32_t code, double x0, double y0, double x1, double y1) {
        auto point = std::make_unique<cad::PointEntity>();
        // The point is appended first because the extension dictionary is attached through the
        // handle this returns.
        const cad::Handle h = db.AppendEntity(std::move(point));
        using cad::DataItem;
        db.SetXrecord(db.GetOrCreateExtensionDictionary(h), "TOWER_XREC",
                      { DataItem::Int(90, type), DataItem::Int(90, code), DataItem::Real(40, 3), DataItem::Real(40, 0.7),
                        DataItem::Real(40, x0), DataItem::Real(40, y0), DataItem::Real(40, x1), DataItem::Real(40, y1) });
    };
    mark(3, 0, 0, 0, 236, 110);
    mark(1, CARD_PART_NO, 0, 110, 40, 120);
    mark(1, CARD_OPEN_ANGLE, 40, 110, 80, 120);
    // The content is DXF in spite of the extension, like the shipped JgCard.dwg, which is also
    // read with ReadDxf.
    const auto path = vektest::Home() / "small-card.dwg";
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(cad::WriteDxf(db, path));
    return path;
}

} // namespace

// Without a template the drawing went without card, title and part number, quietly: it is
// drawn as without cards, with its title, and the missing template is named.
TEST_F(AngleCard, WithoutATemplateTheDrawingGetsItsTitleAndTheTemplateIsNamed)
{
    PluginHost host;
    g_sysSetPara.ModulateLongJg = 0;
    g_sysSetPara.CreatePartCard = 1;
    g_sysSetPara.JgCard = "";
    CJgPart* jg = Angle(1000);
    DrawJgPartMap(jg, 5, 1);
    DrawHuoQuJgPartMap(benttest::AddBentAngle("B3", 63, 5, 1000, 1000), 6, 1);
    int titles = 0;
    host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
        if (auto* t = dynamic_cast<const cad::Text*>(&e))
            titles += t->text.find("件号") != std::string::npos;
    });
    EXPECT_EQ(titles, 2);
    EXPECT_EQ(host.CountPrinted("角钢工艺卡模板没有设置,构件图不带工艺卡绘制,件号写在图的标题中"), 2); // one a drawing
    // Nothing was fitted, so both scales still have their plain values after the second drawing.
    EXPECT_EQ(g_PartMapScale, 5);
    EXPECT_EQ(g_PartMapYScale, 1);
    g_sysSetPara.SetDefaults();
}

TEST_F(AngleCard, WithACardTheDrawingIsFittedIntoItsSketchAreaAndHasNoTitle)
{
    PluginHost host;
    g_sysSetPara.ModulateLongJg = 0;
    g_sysSetPara.CreatePartCard = 1;
    g_sysSetPara.JgCard = WriteSmallAngleTemplate().string().c_str();
    CJgPart* jg = Angle(1000);
    // Cell 5 has its origin at (250, -165) in the default grid. That puts the ridge's start at 250
    // + 10 = 260 and its end at 260 + 216 = 476, at the sketch area's mid height, -165 + 55 =
    // -110.
    DrawJgPartMap(jg, 5, 1);
    CHuoQuJgPart* bent = benttest::AddBentAngle("B3", 63, 5, 1000, 1000);
    DrawHuoQuJgPartMap(bent, 6, 1);
    bool ridge = false;
    int titles = 0;
    host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
        if (auto* l = dynamic_cast<const cad::Line*>(&e))
            // 1000 x 200 into 216 x 75: the scale 1000 / 216, the ridge 216 long from 10 inside.
            ridge |= std::fabs(l->start.x - 260) < 1e-9 && std::fabs(l->end.x - 476) < 1e-9 && std::fabs(l->start.y + 110) < 1e-9;
        else if (auto* t = dynamic_cast<const cad::Text*>(&e))
            titles += t->text.find("件号") != std::string::npos;
    });
    EXPECT_TRUE(ridge);
    EXPECT_EQ(titles, 0);
    // The bent angle's drawing, limited by its width too.
    CHuoQuJgPartMap map;
    // The global scale belongs to the last drawing, here the bent angle's, so it is compared
    // before anything else is drawn. The map is built again only to get the width that had to fit
    // into 216.
    map.Create(bent);
    const f2dRect box = map.GetMapRect(5);
    EXPECT_NEAR(g_PartMapScale, (box.endPt.x - box.startPt.x) / 216, 1e-9);
    // The next drawing without a card is drawn at the part scale, unstretched.
    g_sysSetPara.CreatePartCard = 0;
    // Shows that the fitted scale does not carry over: the same angle, drawn without a card, sets
    // both global scales back.
    DrawJgPartMap(jg, 0, 1);
    EXPECT_EQ(g_PartMapScale, 5);
    EXPECT_EQ(g_PartMapYScale, 1);
    g_sysSetPara.SetDefaults();
}

TEST_F(AngleCard, TheGroupCommandDrawsEveryAngleInsideItsOwnShippedCard)
{
    PluginHost host;
    g_sysSetPara.ModulateLongJg = 0;
    g_sysSetPara.CreatePartCard = 1;
    const auto shipped = GetProgramFolder() / "Sys" / "JgCard.dwg";
    g_sysSetPara.JgCard = shipped.string().c_str();
    cad::Database templateDrawing;
    ASSERT_TRUE(cad::ReadDxf(templateDrawing, shipped));
    const CARD_CELL* sketch = nullptr;
    // The shipped template is read here as well, so the expected position follows its sketch area
    // instead of a fixed number. The vector has to outlive the pointer taken into it below.
    const std::vector<CARD_CELL> cells = ReadCardTemplate(templateDrawing);
    for (const CARD_CELL& cell : cells)
        if (cell.dataType == 3)
            sketch = &cell;
    ASSERT_NE(sketch, nullptr);
    Angle(1000);
    // The numbers must differ, as angles sharing one number get a single card. The lengths differ
    // too, yet both drawings must start at the same left edge.
    std::strcpy(Angle(1500)->partNo, "302");
    ASSERT_EQ(host.Run({ "PartMapGroupJg" }), 0);
    std::vector<std::string> partNos;
    std::vector<double> ridgeStarts;
    host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
        // Card values are MText and must match exactly, so a number inside a longer text is not
        // counted. For lines, the layer, the horizontal run and the length over 50 leave the long
        // outline edges.
        if (auto* t = dynamic_cast<const cad::MText*>(&e); t && (t->contents == "301" || t->contents == "302"))
            partNos.push_back(t->contents);
        else if (auto* l = dynamic_cast<const cad::Line*>(&e); l && l->layer == "OUTLINE" && l->start.y == l->end.y
                 && l->end.x - l->start.x > 50)
            ridgeStarts.push_back(l->start.x);
    });
    // Sorted because the order in which the cards are drawn is not what this test checks.
    std::sort(partNos.begin(), partNos.end());
    EXPECT_EQ(partNos, (std::vector<std::string> { "301", "302" }));
    // Both drawings (cells 0 and 1 of a column) start 10 inside their cards' sketch areas: their
    // three outline edges each.
    const double left = sketch->minX + 10;
    // Cells 0 and 1 both have their origin at x = 0, so one left edge serves both cards: 2
    // drawings with 3 edges each make 6.
    EXPECT_EQ(std::count_if(ridgeStarts.begin(), ridgeStarts.end(), [&](double x) { return std::fabs(x - left) < 1e-6; }), 6);
    g_sysSetPara.SetDefaults();
}
