// Bolt information labels and washer leaders from the host's command line, on bolt symbols and
// washer marks tagged as the structure drawings tag them.
#include "plugin_fixture.h"

#include "label_drawing.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/labels/label_commands.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "platform/text.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

using namespace plugintest;

namespace {

struct BoltDrawing : ::testing::Test {
    BoltDrawing() { tower.Empty(); }
    ~BoltDrawing() override { tower.Empty(); }
    CLsPart* Bolt(int d, double length)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->diameter = d;
        bolt->validLen = length;
        return bolt;
    }
    cad::Handle Symbol(double x, double y, uint32_t bolt)
    {
        EXPECT_EQ(InsertBlockDwg(GetModelSpaceRecord(), f3dPoint(x, y), "M20", 1.0, 0.0, bolt), 1);
        return host.Db().LastEntity();
    }
    cad::Handle Mark(double x, double y, uint32_t bolt, int32_t kind, const char* washer)
    {
        auto point = std::make_unique<cad::PointEntity>();
        point->position = { x, y, 0 };
        const cad::Handle h = host.Db().AppendEntity(std::move(point));
        if (bolt)
            SetEntXrec(h, bolt, kind, washer);
        return h;
    }
    std::vector<const cad::Text*> Texts() { return labeltest::Drawn<cad::Text>(host.Db()); }
    std::vector<const cad::Line*> Lines() { return labeltest::Drawn<cad::Line>(host.Db()); }
    PluginHost host;
    CTower& tower = PluginTower();
};

} // namespace

TEST_F(BoltDrawing, TheLabelCountsTheBoltsOfTheFirstOnesSizeAndIsDraggedIntoPlace)
{
    CLsPart* m20 = Bolt(20, 60);
    CLsPart* other = Bolt(20, 60);
    CLsPart* m16 = Bolt(16, 50);
    const cad::Handle first = Symbol(0, 0, m20->handle);
    const cad::Handle second = Symbol(-10, 0, other->handle); // to the left: the text still reads left to right
    const cad::Handle third = Symbol(10, 10, m16->handle);
    const cad::Handle untagged = Symbol(20, 0, 0);
    const cad::Handle missing = Symbol(30, 0, 0x7777);
    const cad::Handle point = Mark(40, 0, m20->handle, 2, "");
    ASSERT_EQ(host.Run({ "DimLsInfo", labeltest::Pick({ untagged, missing, point, first, second, third }), "", "5,5" }), 0)
        << host.Transcript();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "2M20X60");
    EXPECT_NEAR(texts[0]->position.x, 5, 1e-9);
    EXPECT_NEAR(texts[0]->position.y, 5, 1e-9);
    EXPECT_NEAR(texts[0]->rotation, 0, 1e-9);
    EXPECT_EQ(texts[0]->horizontalMode, 1);
    EXPECT_EQ(texts[0]->verticalMode, 1);
    EXPECT_EQ(texts[0]->layer, "DIMLINE");
    EXPECT_EQ(texts[0]->style, "TOWER_TXT");
    EXPECT_DOUBLE_EQ(texts[0]->height, g_sysSetPara.DimTextSize);
    EXPECT_DOUBLE_EQ(texts[0]->widthFactor, 0.75);
    EXPECT_TRUE(host.Printed("请选择螺栓文本标注信息插入点:"));
    EXPECT_EQ(host.Db().Header().osmode, 0);
}

TEST_F(BoltDrawing, TheTextTurnsWithTheFirstTwoBoltsAndReadsFromLeftToRight)
{
    struct Case {
        double x, y;     // the second bolt, the first at (0, 0)
        double rotation; // degrees
    };
    const Case cases[] = { { 10, 0, 0 }, { 10, 10, 45 }, { 0, 10, 90 }, { -10, 10, -45 }, { -10, 0, 0 }, { 0, -10, 90 }, { 10, -10, 315 } };
    CLsPart* bolt = Bolt(16, 45);
    for (const Case& c : cases) {
        const cad::Handle a = Symbol(0, 0, bolt->handle);
        const cad::Handle b = Symbol(c.x, c.y, bolt->handle);
        ASSERT_EQ(host.Run({ "DimLsInfo", labeltest::Pick({ a, b }), "", "0,0" }), 0);
        EXPECT_EQ(Texts().back()->text, "2M16X45");
        EXPECT_NEAR(std::fmod(Texts().back()->rotation + 360, 360), std::fmod(c.rotation + 360, 360), 1e-9) << c.x << "," << c.y;
    }
    // one bolt: count 1 and no turn
    const cad::Handle a = Symbol(3, 4, bolt->handle);
    ASSERT_EQ(host.Run({ "DimLsInfo", labeltest::Pick({ a }), "", "" }), 0);
    EXPECT_EQ(Texts().back()->text, "1M16X45");
    EXPECT_NEAR(Texts().back()->rotation, 0, 1e-9);
    EXPECT_NEAR(Texts().back()->position.x, 3, 1e-9); // Enter at the drag: the text stays
}

TEST_F(BoltDrawing, ACancelledSelectionOrOneWithoutBoltsDrawsNothing)
{
    ASSERT_EQ(host.Run({ "DimLsInfo" }), 0);
    EXPECT_TRUE(Texts().empty());
    const cad::Handle untagged = Symbol(0, 0, 0);
    ASSERT_EQ(host.Run({ "DimLsInfo", labeltest::Pick({ untagged }), "" }), 0);
    EXPECT_TRUE(Texts().empty());
    EXPECT_FALSE(host.Printed("请选择螺栓文本标注信息插入点"));
}

TEST_F(BoltDrawing, WasherLeadersFollowTheCursorUntilAPickAndStayAtTheEndOfAScript)
{
    CLsPart* bolt = Bolt(20, 60);
    const cad::Handle noText = Mark(0, 0, bolt->handle, 2, "");
    const cad::Handle otherKind = Mark(5, 0, bolt->handle, 1, "-4X1");
    const cad::Handle noBolt = Mark(6, 0, 0x7777, 2, "-4X1");
    const cad::Handle first = Mark(10, 0, bolt->handle, 2, "-4X2");
    const cad::Handle second = Mark(50, 0, bolt->handle, 2, "-3X1");
    ASSERT_EQ(host.Run({ "DimBoltPad", labeltest::Pick({ noText, otherKind, noBolt, first, second }), "", "20,30" }), 0)
        << host.Transcript();
    const auto lines = Lines();
    const auto texts = Texts();
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(texts.size(), 2u);
    // the first one picked at (20, 30)
    EXPECT_EQ(texts[0]->text, "-4X2");
    EXPECT_EQ(lines[0]->start, (cad::Point3 { 10, 0, 0 }));
    EXPECT_EQ(lines[0]->end, (cad::Point3 { 20, 30, 0 }));
    EXPECT_EQ(lines[1]->start, (cad::Point3 { 20, 30, 0 }));
    EXPECT_EQ(lines[1]->end, (cad::Point3 { 27, 30, 0 }));
    EXPECT_EQ(texts[0]->position, (cad::Point3 { 20.5, 30.5, 0 }));
    EXPECT_EQ(texts[0]->horizontalMode, 0);
    EXPECT_DOUBLE_EQ(texts[0]->height, g_sysSetPara.LsGuigeTextSize);
    // the script ended in the second one's loop: it stays at its corner (W + (-7, 12))
    EXPECT_EQ(texts[1]->text, "-3X1");
    EXPECT_EQ(lines[2]->end, (cad::Point3 { 43, 12, 0 }));
    EXPECT_EQ(lines[3]->end, (cad::Point3 { 50, 12, 0 }));
    EXPECT_EQ(texts[1]->position, (cad::Point3 { 43, 12.5, 0 }));
    EXPECT_EQ(lines[0]->layer, "DIMLINE");
    EXPECT_EQ(host.Db().Header().pdmode, 1);
}

TEST_F(BoltDrawing, AWasherTextFromTheDrawingIsCutToItsBuffer)
{
    // Mend: a tag read from a drawing may hold any length; the washer text keeps 19 bytes.
    CLsPart* bolt = Bolt(20, 60);
    const cad::Handle mark = Mark(0, 0, bolt->handle, 2, "-4X2-4X2-4X2-4X2-4X2-4X2-4X2");
    ASSERT_EQ(host.Run({ "DimBoltPad", labeltest::Pick({ mark }), "", "1,1" }), 0);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->text, "-4X2-4X2-4X2-4X2-4X");
}

TEST_F(BoltDrawing, ACancelledWasherSelectionStillSetsThePointModeBack)
{
    ASSERT_EQ(host.Run({ "DimBoltPad" }), 0);
    EXPECT_EQ(host.Db().Header().pdmode, 1);
    EXPECT_TRUE(Lines().empty());
}

// The example tower with feet, drawn by the cadhost program from a script: the front structure
// drawing of its first segment, then DimBoltPad on every point of the drawing. Each horizontal's
// end lies on the leg, bolted through leg and plate; beside the leg it stands off the plate by the
// leg's thickness, which a washer fills under one bolt, a pad plate under two. Each washer mark of
// the drawing that names its washers gets its leader and its text (the washers, or the pad by its
// part number), left at its corner by the script's empty answers: one label per washer and one for
// the pad plate (each of its bolts carried its name before, and it was labelled twice, the labels on
// top of each other); ezdxf reads the drawing back without errors.
TEST(WashersExample, TheCadhostProgramLabelsTheWashersOfTheFrontStructureDrawing)
{
    // The washers and pad plates of the example's bolts, as the structure drawing names them.
    std::set<std::string> washers, pads;
    std::set<uint32_t> padBolts, padMasters; // the bolts over the pad plate, its master bolt
    {
        PluginHost host;
        ImportVekFile(Example("tower-with-feet.vek"));
        for (CLsPart& bolt : PluginTower().Ls) {
            if (bolt.gasket.gasketType == 0 && bolt.gasket.count > 0) {
                washers.insert(FormatText("-%dX%d", int(bolt.gasket.thick), int(bolt.gasket.count)).Str());
            } else if (const CPlankPart* pad = bolt.gasket.gasketType == 1 ? PluginTower().Plank.FromHandle(bolt.gasket.padHandle) : nullptr) {
                pads.insert(std::string("垫板") + pad->partNo);
                padBolts.insert(bolt.handle);
                if (bolt.gasket.padMaster)
                    padMasters.insert(bolt.handle);
            }
        }
    }
    ASSERT_EQ(washers, (std::set<std::string> { "-10X1" }));
    ASSERT_EQ(pads.size(), 1u);
    ASSERT_EQ(padBolts.size(), 2u);
    ASSERT_EQ(padMasters.size(), 1u);

    WriteBuiltSupportTowerSys();
    const auto saved = vektest::Home() / "washers.dxf";
    const auto script = vektest::Home() / "washers.scr";
    {
        std::ofstream out(script);
        out << "ImportVek\n" << Example("tower-with-feet.vek") << "\nFrontSegStru\nOK\n0,0\nDimBoltPad\nALL\n\n";
        for (int i = 0; i < 40; ++i) // every leader stays at its corner; empty lines at the prompt do nothing
            out << "\n";
        out << "SAVEAS\n" << saved.string() << "\nQUIT\n";
    }
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    const std::string listing = EzdxfListing(saved);
    EXPECT_EQ(listing.rfind("errors 0\n", 0), 0u) << listing.substr(0, 2000);

    // The washer marks, where the structure drawing put them; the leaders' lines and texts.
    const std::vector<DrawnItem> items = DrawingGeometry(saved);
    std::vector<DrawnItem> marks, texts, lines;
    for (const DrawnItem& item : items) {
        if (item.kind == "POINT")
            marks.push_back(item);
        else if (item.kind == "TEXT" && item.layer == "DIMLINE")
            texts.push_back(item);
        else if (item.kind == "LINE" && item.layer == "DIMLINE")
            lines.push_back(item);
    }
    // The washer marks that carry a text: at the front face's middle nodes, the second bolt of the
    // right horizontal's end over its washer, and one of the second and third of the left one's over
    // its pad plate: the pad is one part, named once, on its master bolt's mark. The other pad bolt
    // keeps its mark, without the name.
    size_t washerMarks = 0, padMarks = 0;
    std::set<uint32_t> padNamedOn;
    std::istringstream listed(listing);
    std::string entity; // the kind of the entity listed last: its records follow it
    for (std::string line; std::getline(listed, line);) {
        std::istringstream words(line);
        std::string fact, kind, handle, key, bolt, boltKind, text;
        words >> fact;
        if (fact == "entity" && words >> kind)
            entity = kind;
        if (fact != "xrecord" || entity != "POINT" || !(words >> handle >> key >> bolt >> boltKind) || key != "TOWER_XREC"
            || bolt.rfind("90:", 0) != 0 || boltKind != "90:2")
            continue;
        const bool named = bool(words >> text) && text.rfind("1:", 0) == 0;
        washerMarks += named;
        if (padBolts.count(uint32_t(std::stoul(bolt.substr(3))))) {
            ++padMarks;
            if (named)
                padNamedOn.insert(uint32_t(std::stoul(bolt.substr(3))));
        }
    }
    EXPECT_EQ(washerMarks, 2u) << listing.substr(0, 3000);
    EXPECT_EQ(padMarks, 2u) << listing.substr(0, 3000);
    EXPECT_EQ(padNamedOn, padMasters);
    ASSERT_EQ(texts.size(), washerMarks) << run.output;
    std::multiset<std::string> drawn;
    for (const DrawnItem& text : texts)
        drawn.insert(text.text);
    EXPECT_EQ(drawn.count("-10X1"), 1u);
    EXPECT_EQ(drawn.count(*pads.begin()), 1u) << "one label for the one pad plate";
    // Each washer text stands on its shoulder, the leader from a washer mark to the shoulder's
    // start: 7 to the left of and 12 above the mark, unless the text would stand over another
    // text there (the pad's name stood over a dimension), then at the nearest corner around the
    // mark where it covers none. The drag asks for the place.
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
    for (const DrawnItem& text : texts) {
        EXPECT_EQ(washers.count(text.text) + pads.count(text.text), 1u) << text.text;
        EXPECT_NE(run.output.find("请点取" + text.text + "的标注位置<Enter保持当前位置>:"), std::string::npos) << run.output;
        const double kx = text.v[0], ky = text.v[1] - 0.5;
        bool leader = false, shoulder = false;
        for (const DrawnItem& l : lines) {
            bool fromMark = false;
            for (const DrawnItem& p : marks)
                fromMark = fromMark || (near(p.v[0], l.v[0]) && near(p.v[1], l.v[1]));
            leader = leader || (fromMark && near(l.v[2], kx) && near(l.v[3], ky) && std::fabs(l.v[0] - kx) >= 7 - 1e-3);
            shoulder = shoulder || (near(l.v[0], kx) && near(l.v[1], ky) && near(l.v[2], kx + 7) && near(l.v[3], ky));
        }
        EXPECT_TRUE(leader && shoulder) << text.text << " at " << kx << "," << ky;
        for (const DrawnItem& other : items)
            if ((other.kind == "TEXT" || other.kind == "MTEXT" || other.kind == "DIMTEXT") && &other != &text
                && !(other.kind == "TEXT" && other.text == text.text && near(other.v[0], text.v[0]))) {
                const bool over = text.v[3] + 0.05 < other.v[5] && other.v[3] + 0.05 < text.v[5] && text.v[4] + 0.05 < other.v[6]
                    && other.v[4] + 0.05 < text.v[6];
                EXPECT_FALSE(over) << text.text << " over " << other.kind << " " << other.text;
            }
    }
    EXPECT_EQ(lines.size(), 2 * texts.size());
}

// Segment 2 of the example with feet has no washer: DimBoltPad on its structure drawing said the
// points picked were not drawn by the plug-in, although they are its plates' marks. It now says
// there is no washer, and draws nothing.
TEST(DimBoltPadScript, ADrawingWithoutWashersIsToldSo)
{
    WriteBuiltSupportTowerSys();
    const auto drawing = vektest::Home() / "no-washers.dxf", labelled = vektest::Home() / "no-washers-labelled.dxf";
    const auto script = vektest::Home() / "no-washers.scr";
    std::ofstream(script) << "ImportVek\n" << Example("tower-with-feet.vek") << "\nSelSegI\nSegNo=2\nOK\nFrontSegStru\nOK\n0,0\n"
                          << "SAVEAS\n" << drawing.string() << "\nDimBoltPad\nALL\n\nSAVEAS\n" << labelled.string() << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    EXPECT_NE(run.output.find("选中的点中没有垫圈"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("没有用MapZun画出的构件"), std::string::npos) << run.output;
    const size_t drawn = DrawingGeometry(drawing).size();
    EXPECT_GT(drawn, 0u);
    EXPECT_EQ(DrawingGeometry(labelled).size(), drawn);
}
