// Process cards: the plate card's values, the values by content code, damaged cell marks, the
// shipped templates filled and inserted as blocks of their own, the default sketch area without a
// template, and two plate cards in a row read back by an outside reader.
#include "plugin_fixture.h"
#include "partmap/plank_tower.h"
#include "example_model.h"

#include "cadhost/sdk/cad_dxf.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/partmap/plank_part_map_card.h"
#include "cadplugin/partmap/process_card.h"
#include "model/parts/plate/plankpart.h"
#include "platform/clock.h"
#include "platform/process.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

using namespace plugintest;

namespace {

std::filesystem::path ShippedTemplate(const char* name) { return GetProgramFolder() / "Sys" / (std::string(name) + ".dwg"); }

std::time_t FixedDay()
{
    std::tm day {};
    day.tm_year = 2024 - 1900;
    day.tm_mon = 2;
    day.tm_mday = 5;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    return std::mktime(&day);
}

std::vector<const cad::MText*> MTexts(cad::Database& db)
{
    std::vector<const cad::MText*> found;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* t = dynamic_cast<const cad::MText*>(&e))
            found.push_back(t);
    });
    return found;
}

const cad::MText* MTextOf(cad::Database& db, const std::string& contents)
{
    for (const cad::MText* t : MTexts(db))
        if (t->contents == contents)
            return t;
    return nullptr;
}

size_t CountPoints(cad::Database& db)
{
    size_t n = 0;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) { n += dynamic_cast<const cad::PointEntity*>(&e) != nullptr; });
    return n;
}

// A template of marks: each (data type, code, height, box) as a POINT with its cell form.
void MakeTemplate(cad::Database& db, const std::vector<CARD_CELL>& cells)
{
    for (const CARD_CELL& c : cells) {
        auto point = std::make_unique<cad::PointEntity>();
        const cad::Handle h = db.AppendEntity(std::move(point));
        using cad::DataItem;
        db.SetXrecord(db.GetOrCreateExtensionDictionary(h), "TOWER_XREC",
                      { DataItem::Int(90, c.dataType), DataItem::Int(90, c.code), DataItem::Real(40, c.textHeight),
                        DataItem::Real(40, 0.65), DataItem::Real(40, c.minX), DataItem::Real(40, c.minY),
                        DataItem::Real(40, c.maxX), DataItem::Real(40, c.maxY) });
    }
}

struct CardTest : ::testing::Test {
    CardTest()
    {
        PluginTower().Empty();
        SetClock([] { return FixedDay(); });
    }
    ~CardTest() override
    {
        PluginTower().Empty();
        PluginTower().m_nTaNum = 1;
        SetClock(nullptr);
        g_sysSetPara.SetDefaults();
        CurSegI = 1;
    }
    CPlankPart* Plate(const char* partNo, double w, double h, int thick = 8)
    {
        return planktest::AddRectPlate(partNo, w, h, 1, thick);
    }
};

} // namespace

// The plate's size as every document gives it: the shorter side of its smallest enclosing
// rectangle is its width, the longer its length, both in whole millimetres.
TEST_F(CardTest, ThePlateCardGivesThePlatesRoundedSizeAndWeight)
{
    PluginTower().m_nTaNum = 3;
    CPlankPart* plate = Plate("P1", 250.4, 180.6);
    plate->faceCount = 2;
    plate->SetNotes("N");
    const PLANK_CARD_STRU card = FillPlankCard(plate, 2);
    EXPECT_EQ(card.length, "250");
    EXPECT_EQ(card.designSize, "-8X181");
    EXPECT_EQ(card.unitWeight, "2.8"); // 250 x 181 x 8 mm3
    EXPECT_EQ(card.processCount, "6");
    EXPECT_EQ(card.sumWeight, "16.8"); // the printed unit weight times the pieces, as the bills total it: 2.8 x 6
    EXPECT_EQ(card.designMaterial, "Q235");
    EXPECT_EQ(card.firstBend, "√");
    EXPECT_EQ(card.secondBend, "");
    EXPECT_EQ(card.remark, "N");
    // A plate of 7.85 kg (400 x 250 x 10 mm3): its unit weight is the one its total is built
    // from, 7.9 x 6. The unit weight was printed from the exact weight and read 7.8.
    const PLANK_CARD_STRU half = FillPlankCard(Plate("P3", 400, 250, 10), 2);
    EXPECT_EQ(half.unitWeight, "7.9");
    EXPECT_EQ(half.sumWeight, "47.4");
    // A plate of 3 m x 3 m x 300 mm: its volume leaves an int's range, its weight does not.
    const PLANK_CARD_STRU big = FillPlankCard(Plate("P2", 3000, 3000, 300), 1);
    EXPECT_EQ(big.unitWeight, "21195.0");
}

TEST_F(CardTest, EachContentCodeGivesTheCardsValue)
{
    JG_CARD_STRU jg;
    jg.remark = "N1";
    jg.rootClean = " ";
    jg.backShovel = "V";
    jg.backShovelRadius = 3;
    jg.openAngle = "3.5";
    jg.wingAngle = "93.5";
    jg.cutMark[0] = "√";
    jg.cutData[0] = "60=30";
    auto value = [&](int dataType, int code) { return JgCardValue(jg, CARD_CELL { dataType, code, 3, 0, 0, 1, 1, 0 }); };
    EXPECT_EQ(value(1, CARD_REMARK).text, "N1");
    EXPECT_TRUE(value(1, CARD_REMARK).atLeft);
    g_sysSetPara.PartMapStyle = 1;
    EXPECT_EQ(value(1, CARD_REMARK).text, "N1,铲背R=3");
    jg.remark.clear();
    EXPECT_EQ(value(1, CARD_REMARK).text, "铲背R=3");
    EXPECT_EQ(value(1, CARD_OPEN_ANGLE).text, "3.5");
    EXPECT_EQ(value(2, CARD_OPEN_ANGLE).text, "93.5");
    EXPECT_EQ(value(2, CARD_CLOSE_ANGLE).text, "93.5");
    EXPECT_EQ(value(1, CARD_CUT_START_X).text, "√");
    EXPECT_EQ(value(2, CARD_CUT_START_X).text, "60=30");
    EXPECT_EQ(value(1, CARD_WELD).text, ""); // the mark goes, an empty text stays
    EXPECT_FALSE(value(1, CARD_SCALE).text.has_value()); // the mark stays
    EXPECT_FALSE(value(1, CARD_EDGE_SHOVEL).text.has_value());
    EXPECT_EQ(value(1, CARD_DATE).text, "2024.03.05");
    EXPECT_DOUBLE_EQ(value(1, CARD_DATE).textHeight, 2.0);

    PLANK_CARD_STRU plate;
    plate.remark = "R";
    auto plank = [&](int code) { return PlankCardValue(plate, CARD_CELL { 1, code, 3, 0, 0, 1, 1, 0 }); };
    EXPECT_TRUE(plank(CARD_SCALE).eraseOnly);
    EXPECT_FALSE(plank(CARD_ROOT_CLEAN).text.has_value());
    EXPECT_FALSE(plank(CARD_CUT_END_Y).text.has_value());
    EXPECT_EQ(plank(CARD_REMARK).text, "R");
    EXPECT_FALSE(plank(CARD_REMARK).atLeft);
    EXPECT_EQ(plank(CARD_DATE).text, "2024-03-05");
    EXPECT_EQ(CardContentItems().size(), 42u);
}

TEST_F(CardTest, WithoutATemplateNothingIsDrawnAndTheDefaultSketchAreaIsHandedBack)
{
    PluginHost host;
    for (const char* path : { "", "/nonexistent/PlankCard.dwg" }) {
        g_sysSetPara.PlankCard = path;
        g_entSelSet.AddEntById(NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(), f3dPoint(1, 1)));
        const f2dRect rect = DrawPlankCard(GetModelSpaceRecord(), f2dPoint(250, -165), PLANK_CARD_STRU());
        EXPECT_DOUBLE_EQ(rect.startPt.x, 250);
        EXPECT_DOUBLE_EQ(rect.startPt.y, -55);
        EXPECT_DOUBLE_EQ(rect.endPt.x, 486);
        EXPECT_DOUBLE_EQ(rect.endPt.y, -165);
        EXPECT_EQ(g_entSelSet.Set().Length(), 0);
    }
}

TEST_F(CardTest, DamagedMarksAreNoCellsAndTheSketchCellIsMovedByTheOrigin)
{
    PluginHost host;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    cad::Database damaged;
    MakeTemplate(damaged, { { 1, CARD_LENGTH, nan, 0, 10, 20, 20, 0 }, { 1, CARD_LENGTH, 3, 0, 10, inf, 20, 0 },
                            { 1, CARD_LENGTH, 3, 0, 10, 20, nan, 0 }, { 1, CARD_LENGTH, -inf, 0, 10, 20, 20, 0 } });
    EXPECT_TRUE(ReadCardTemplate(damaged).empty());

    const auto path = vektest::Home() / "card.dwg";
    cad::Database drawn;
    MakeTemplate(drawn, { { 3, 0, 3, 10, 5, 150, 95, 0 },
                          { 1, CARD_PART_NO, 3, 0, 0, 20, 10, 0 },
                          { 1, CARD_LENGTH, 3, 0, 20, -20, 30, 0 },
                          { 1, CARD_LENGTH, 0, 0, 30, 20, 40, 0 },
                          { 2, CARD_LENGTH, 3, 0, 40, 20, 40, 0 },
                          { 4, CARD_LENGTH, 3, 0, 40, 20, 50, 0 } });
    ASSERT_TRUE(cad::WriteDxf(drawn, path));
    cad::Database side;
    ASSERT_TRUE(cad::ReadDxf(side, path));
    const std::vector<CARD_CELL> cells = ReadCardTemplate(side);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].code, CARD_PART_NO);

    g_sysSetPara.PlankCard = path.string().c_str();
    PLANK_CARD_STRU card;
    card.partNo = "P7";
    const f2dRect rect = DrawPlankCard(GetModelSpaceRecord(), f2dPoint(250, -165), card);
    EXPECT_DOUBLE_EQ(rect.startPt.x, 260);
    EXPECT_DOUBLE_EQ(rect.startPt.y, -70);
    EXPECT_DOUBLE_EQ(rect.endPt.x, 400);
    EXPECT_DOUBLE_EQ(rect.endPt.y, -160);
    const cad::MText* partNo = MTextOf(host.Db(), "P7");
    ASSERT_NE(partNo, nullptr);
    EXPECT_DOUBLE_EQ(partNo->location.x, 260);
    EXPECT_DOUBLE_EQ(partNo->location.y, -160);
    EXPECT_EQ(partNo->style, "TOWER_TXT");
    // The sketch mark and the four damaged marks stay; the part number's mark is gone.
    EXPECT_EQ(CountPoints(host.Db()), 5u);
    EXPECT_EQ(g_entSelSet.Set().Length(), 6);
}

// A run of cards reads its template once: a card drawn after the file is gone is still filled
// from the bytes the run read; without a run each card reads the file, and a missing one draws
// nothing.
TEST_F(CardTest, ARunOfCardsReadsItsTemplateOnce)
{
    PluginHost host;
    const auto path = vektest::Home() / "card.dwg";
    cad::Database drawn;
    MakeTemplate(drawn, { { 3, 0, 3, 10, 5, 150, 95, 0 }, { 1, CARD_PART_NO, 3, 0, 0, 20, 10, 0 } });
    ASSERT_TRUE(cad::WriteDxf(drawn, path));
    g_sysSetPara.PlankCard = path.string().c_str();
    PLANK_CARD_STRU card;
    {
        CCardTemplateRun run;
        card.partNo = "P1";
        DrawPlankCard(GetModelSpaceRecord(), f2dPoint(0, 0), card);
        std::filesystem::remove(path);
        card.partNo = "P2";
        const f2dRect rect = DrawPlankCard(GetModelSpaceRecord(), f2dPoint(250, 0), card);
        EXPECT_DOUBLE_EQ(rect.startPt.x, 260) << "the sketch cell of the template, not the default one";
        EXPECT_NE(MTextOf(host.Db(), "P1"), nullptr);
        EXPECT_NE(MTextOf(host.Db(), "P2"), nullptr);
    }
    card.partNo = "P3";
    const f2dRect rect = DrawPlankCard(GetModelSpaceRecord(), f2dPoint(500, 0), card);
    EXPECT_DOUBLE_EQ(rect.endPt.x, 500 + 236) << "the default sketch area: the template is read again and is gone";
    EXPECT_EQ(MTextOf(host.Db(), "P3"), nullptr);
}

TEST_F(CardTest, TheShippedAngleCardTakesItsValuesWithTheRemarkAtTheLeftAndASmallDate)
{
    PluginHost host;
    std::strcpy(PluginTower().m_sTaType, "ZM");
    g_sysSetPara.JgCard = ShippedTemplate("JgCard").string().c_str();
    JG_CARD_STRU card;
    card.partNo = "101";
    card.length = "1234.5";
    card.remark = "N1";
    card.rootClean = card.backShovel = " ";
    const f2dRect rect = DrawJgCard(GetModelSpaceRecord(), f2dPoint(0, 0), card);
    EXPECT_GT(rect.Width(), 200);
    EXPECT_NE(MTextOf(host.Db(), "101"), nullptr);
    EXPECT_NE(MTextOf(host.Db(), "1234.5"), nullptr);
    EXPECT_NE(MTextOf(host.Db(), "ZM"), nullptr);
    const cad::MText* remark = MTextOf(host.Db(), "N1");
    ASSERT_NE(remark, nullptr);
    EXPECT_EQ(remark->attachment, 4);
    const cad::MText* date = MTextOf(host.Db(), "2024.03.05");
    ASSERT_NE(date, nullptr);
    EXPECT_DOUBLE_EQ(date->height, 2.0);
    EXPECT_EQ(CountPoints(host.Db()), 1u); // the sketch area's mark
}

TEST_F(CardTest, TwoPlateCardsInARowEachShowTheirOwnValuesInTheirOwnCells)
{
    PluginHost host;
    g_sysSetPara.CreatePartCard = 1;
    g_sysSetPara.DimPlankOutline = 0; // the outline alone, measured against the sketch area below
    g_sysSetPara.PlankCard = ShippedTemplate("PlankCard").string().c_str();
    PluginTower().m_nTaNum = 2;
    Plate("A1", 250.4, 180.6);
    Plate("A2", 400, 100, 12);
    ASSERT_EQ(host.Run({ "PartMapGroupPlank" }), 0) << host.Transcript();
    EXPECT_TRUE(host.Db().FindBlock("PlankCard"));
    EXPECT_TRUE(host.Db().FindBlock("PlankCard_2"));
    const cad::MText* first = MTextOf(host.Db(), "A1");
    const cad::MText* second = MTextOf(host.Db(), "A2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(second->location.x, first->location.x);
    EXPECT_DOUBLE_EQ(second->location.y, first->location.y - 165);
    ASSERT_NE(MTextOf(host.Db(), "-8X181"), nullptr);
    ASSERT_NE(MTextOf(host.Db(), "-12X100"), nullptr);
    EXPECT_EQ(MTextOf(host.Db(), "-8X181")->location.y, MTextOf(host.Db(), "-12X100")->location.y + 165);
    EXPECT_NE(MTextOf(host.Db(), "2.8"), nullptr);
    EXPECT_EQ(CountPoints(host.Db()), 2u); // one sketch mark a card
    // The drawing stands inside its card's sketch area, 10 in from its left and bottom.
    double lowest = 1e9;
    host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
        auto* l = dynamic_cast<const cad::Line*>(&e);
        if (l && l->layer == "OUTLINE" && l->start.y > -7 && l->end.y > -7) // the first cell
            lowest = std::min(lowest, l->start.y);
    });
    EXPECT_NEAR(lowest, 58, 1e-6);

    const auto path = vektest::Home() / "cards.dxf";
    ASSERT_TRUE(cad::WriteDxf(host.Db(), path));
    const std::string listing = EzdxfListing(path);
    EXPECT_EQ(listing.rfind("errors 0\n", 0), 0u) << listing.substr(0, 2000);
    EXPECT_NE(listing.find("mtext A1\n"), std::string::npos);
    EXPECT_NE(listing.find("mtext A2\n"), std::string::npos);
    EXPECT_NE(listing.find("block PlankCard_2 "), std::string::npos);
}

namespace {

// Two boxes (x0, y0, x1, y1) that share more than a touch.
bool Overlap(const std::vector<double>& a, size_t i, const std::vector<double>& b, size_t j)
{
    constexpr double touch = 0.01;
    return a[i] + touch < b[j + 2] && b[j] + touch < a[i + 2] && a[i + 1] + touch < b[j + 3] && b[j + 1] + touch < a[i + 3];
}

// PartMapGroupJg of five numbered angles of the example with angle cards from the shipped
// template, run by the cadhost program; the drawing saved and the first cell plotted.
StartResult DrawAngleCards(const std::filesystem::path& dxf, const std::string& settings, const std::filesystem::path& png)
{
    WriteBuiltSupportTowerSys();
    const auto model = WriteNumberedExample("cards.vek", 5, 0);
    const auto script = vektest::Home() / "cards.scr";
    std::ofstream(script) << "EnvGeneralSet\nCreatePartCard=1\nJgCard=" << ShippedTemplate("JgCard").string() << "\n"
                          << settings << "OK\nImportVek\n" << model.string() << "\nPartMapGroupJg\nSAVEAS\n" << dxf.string()
                          << "\n" << PlotWindowLines("0,0", "250,165", png) << "QUIT\n";
    return RunHostScript(script);
}

} // namespace

// The shipped angle card was 174 high in rows of 165: each card's title covered the bottom row
// of the card above. With the shipped settings a card stays inside its cell of the grid.
TEST(ProcessCardGrid, ShippedAngleCardsStayInTheirCellsOfTheDefaultGrid)
{
    const std::filesystem::path folder = DRAWING_PNG_DIR;
    std::filesystem::create_directories(folder);
    const auto dxf = vektest::Home() / "cards.dxf";
    const StartResult run = DrawAngleCards(dxf, "", folder / "angle-card.png");
    EXPECT_EQ(run.output.find("工艺卡模板"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("未能绘制"), std::string::npos) << run.output;
    const auto drawn = DrawingGeometry(dxf);
    const CSysSetPara shipped; // the defaults
    // The card's ruling, from the template: its captions and its lines' height.
    std::set<std::string> captions;
    double cardHeight = 0, top = -1e9, bottom = 1e9;
    for (const DrawnItem& item : DrawingGeometry(ShippedTemplate("JgCard")))
        if (item.kind == "MTEXT")
            captions.insert(item.text);
        else if (item.kind == "LINE")
            cardHeight = std::max({ cardHeight, item.v[1], item.v[3] });
    EXPECT_LE(cardHeight, shipped.RowHigh);
    // Five cards down the first column (four a column: the fifth starts the next one).
    std::vector<std::vector<double>> boxes;
    int titles = 0;
    for (const DrawnItem& item : OfKind(drawn, "MTEXT"))
        if (captions.count(item.text)) {
            boxes.push_back({ item.v[3], item.v[4], item.v[5], item.v[6] });
            titles += item.text == "角钢加工工艺卡";
        }
    EXPECT_EQ(titles, 5);
    for (const DrawnItem& item : OfKind(drawn, "LINE"))
        if (item.v[0] < 250.5 && item.v[2] < 250.5) {
            top = std::max({ top, item.v[1], item.v[3] });
            bottom = std::min({ bottom, item.v[1], item.v[3] });
        }
    // Cell 0 is (0, 0) to (250, 165) above the origin, cell 3's bottom at -3 rows.
    EXPECT_LE(top, shipped.RowHigh + 0.01);
    EXPECT_GE(bottom, -3.0 * shipped.RowHigh - 0.01);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(boxes[i], 0, boxes[j], 0))
                << boxes[i][0] << "," << boxes[i][1] << " and " << boxes[j][0] << "," << boxes[j][1];
    EXPECT_GT(std::filesystem::exists(folder / "angle-card.png") ? std::filesystem::file_size(folder / "angle-card.png") : 0,
              1000u);
}

TEST(ProcessCardGrid, ACardTallerThanTheRowIsToldWithTheRowItNeeds)
{
    const StartResult run = DrawAngleCards(vektest::Home() / "tall.dxf", "RowHigh=150\n", vektest::Home() / "tall.png");
    EXPECT_NE(run.output.find("大于构件图行高150或列宽250"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("行高设为不小于164"), std::string::npos) << run.output;
}
