// The texts of part drawings kept apart: every angle and plate of the shipped examples drawn by
// the group commands of the cadhost program with the shipped settings, read back by ezdxf, with
// no two texts (titles, labels, notes and the texts of dimensions) over each other.
#include "plugin_fixture.h"
#include "drawn_labels.h"
#include "example_model.h"

#include "model/file/towerfile.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/plankpart.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

using namespace plugintest;

namespace {

// A shipped example with every angle, bent angle and plate numbered, all in segment 1.
std::filesystem::path WriteAllNumbered(const char* example, const std::string& name)
{
    PluginTower().Empty();
    CArchive in(ReadModelFileBytes(Example(example)));
    LoadTowerFile(in, PluginTower(), "Vekora", "65535.65535.65535.65535");
    CTower& tower = PluginTower();
    for (CNode& node : tower.Node)
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            rec->segNo = 1;
    int n = 0;
    for (CJgPart& jg : tower.Jg) {
        jg.segNo = 1;
        std::snprintf(jg.partNo, sizeof jg.partNo, "J%d", ++n);
    }
    for (CHuoQuJgPart& bent : tower.HuoQuJg)
        std::snprintf(bent.partNo, sizeof bent.partNo, "H%d", ++n);
    for (CPlankPart& plate : tower.Plank) {
        plate.segNo = 1;
        std::snprintf(plate.partNo, sizeof plate.partNo, "P%d", ++n);
    }
    tower.m_nSegNum = 1;
    return SaveTestModel(name);
}

} // namespace

// A bent plate's "137" stood over its "外曲6.9°", two 12 mm spans read "1212", a title ran over
// a dimension. With the shipped settings no two texts of a part drawing overlap.
TEST(PartMapTexts, NoTwoTextsOfTheShippedExamplesPartDrawingsOverlap)
{
    WriteBuiltSupportTowerSys();
    for (const char* example : { "tower-with-feet.vek", "tower-with-bent-legs.vek" }) {
        SCOPED_TRACE(example);
        const auto model = WriteAllNumbered(example, "numbered.vek");
        for (const char* command : { "PartMapGroupJg", "PartMapGroupPlank\nOK" }) {
            SCOPED_TRACE(command);
            const auto saved = vektest::Home() / "texts.dxf";
            const auto script = vektest::Home() / "texts.scr";
            std::ofstream(script) << "ImportVek\n" << model.string() << "\n" << command << "\nSAVEAS\n" << saved.string() << "\nQUIT\n";
            const StartResult run = RunHostScript(script);
            EXPECT_EQ(run.output.find("未能绘制"), std::string::npos) << run.output;
            const std::vector<DrawnLabel> labels = DrawnLabels(DrawingGeometry(saved));
            EXPECT_GT(labels.size(), 20u);
            EXPECT_EQ(CountOverlappingLabels(labels), 0);
        }
    }
}

namespace {

// Whether segment ab crosses the turned rectangle (shrunk by a tenth to let a border touch it).
bool LineCrossesRect(const cad::Point3& a, const cad::Point3& b, const TEXT_RECT& rect)
{
    cad::Point3 c { 0, 0, 0 };
    for (const cad::Point3& p : rect)
        c = { c.x + p.x / 4, c.y + p.y / 4, 0 };
    TEXT_RECT in;
    for (size_t k = 0; k < 4; ++k) {
        const double dx = c.x - rect[k].x, dy = c.y - rect[k].y, d = std::hypot(dx, dy);
        in[k] = d > 0.2 ? cad::Point3 { rect[k].x + dx / d * 0.1, rect[k].y + dy / d * 0.1, 0 } : c;
    }
    auto cross = [](const cad::Point3& o, const cad::Point3& p, const cad::Point3& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    int inside = 0;
    for (size_t k = 0; k < 4; ++k) {
        const cad::Point3 &p = in[k], &q = in[(k + 1) % 4];
        const double d1 = cross(p, q, a), d2 = cross(p, q, b), d3 = cross(a, b, p), d4 = cross(a, b, q);
        if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0)
            return true;
        inside += d1 > 0;
    }
    return inside == 4 || inside == 0; // the line's first end inside
}

} // namespace

// Settings that do not fit the cards: the plate card's coordinate tables at PartNoTextSize 7 ran
// over the card's cells, DimTextSize 10 overprinted the angle cards' dimensions ("60" over "30" at
// an end), PartMapScale 200 crowded the angle drawings' labels, all without a word. The tables are
// made small enough to stand in the sketch area, an angle drawing's dimensions are laid apart as
// a plate's are, and a part drawing whose texts still stand over each other is named with what to
// change.
TEST(PartMapTexts, APartDrawingWhoseTextsDoNotFitIsNamed)
{
    WriteBuiltSupportTowerSys();
    const auto model = WriteNumberedExample("fit.vek", 4, 6);
    const std::string cards = std::string("CreatePartCard=1\nJgCard=") + VEK_SUPPORT_SYS_DIR + "JgCard.dwg\nPlankCard="
        + VEK_SUPPORT_SYS_DIR + "PlankCard.dwg\n";
    // The form's own texts ("件号", "备注" …): what the plate card's tables must leave alone.
    std::set<std::string> form;
    for (const DrawnItem& item : DrawingGeometry(std::string(VEK_SUPPORT_SYS_DIR) + "PlankCard.dwg"))
        if (item.kind == "TEXT" || item.kind == "MTEXT")
            form.insert(item.text);
    ASSERT_TRUE(form.count("件号") && form.count("备注"));
    struct Case {
        const char* name;
        std::string settings, command;
        int crowded; // 1 texts over each other, 0 none, -1 either
    };
    const Case cases[] = {
        { "plate tables 7", "EnvGeneralSet\n" + cards + "PartNoTextSize=7\nOK\n", "PartMapGroupPlank", 0 },
        { "plate tables 20", "EnvGeneralSet\n" + cards + "PartNoTextSize=20\nOK\n", "PartMapGroupPlank", 0 },
        { "angle dimensions", "EnvGeneralSet\n" + cards + "DimTextSize=10\nOK\n", "PartMapGroupJg", 0 },
        { "angle scale", "EnvGeneralSet\n" + cards + "OK\nEnvScaleSet\nPartMapScale=200\nOK\n", "PartMapGroupJg", 0 },
        { "shipped angle cards", "EnvGeneralSet\n" + cards + "OK\n", "PartMapGroupJg", 0 },
        { "shipped plate cards", "EnvGeneralSet\n" + cards + "OK\n", "PartMapGroupPlank", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from the shipped settings: OK in a settings dialog keeps what the case before set.
        std::filesystem::remove(ProgramFolder() / "map.set");
        const auto saved = vektest::Home() / "fit.dxf";
        const auto script = vektest::Home() / "fit.scr";
        std::ofstream(script) << c.settings << "ImportVek\n" << model.string() << "\n" << c.command << "\nSAVEAS\n"
                              << saved.string() << "\nQUIT\n";
        const StartResult run = RunHostScript(script);
        ASSERT_TRUE(run.started);
        const std::vector<DrawnItem> drawn = DrawingGeometry(saved);
        const std::vector<DrawnLabel> labels = DrawnLabels(drawn);
        ASSERT_GT(labels.size(), 20u) << run.output;
        int overlaps = 0;
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                overlaps += QuadsOverlap(labels[i].rect, labels[j].rect);
        if (c.crowded >= 0) {
            EXPECT_EQ(overlaps > 0, c.crowded == 1) << overlaps;
        }
        const bool named = run.output.find("文字相互重叠") != std::string::npos;
        EXPECT_EQ(named, overlaps > 0) << overlaps << " overlapping texts\n" << run.output;
        // No line of a drawing or a table runs over the form's texts.
        if (c.command != "PartMapGroupPlank")
            continue;
        int crossed = 0;
        for (const DrawnLabel& label : labels) {
            if (label.kind != "MTEXT" || !form.count(label.text))
                continue;
            for (const DrawnItem& line : OfKind(drawn, "LINE"))
                crossed += LineCrossesRect({ line.v[0], line.v[1], 0 }, { line.v[2], line.v[3], 0 }, label.rect);
        }
        EXPECT_EQ(crossed, 0);
    }
}

// The cards of every angle and plate of the three shipped examples, each run from the settings as
// shipped (a run that kept the dimension text size of the run before printed an angle card's end
// dimensions "60" over "30" and named it): no two texts of a card stand over each other and none
// is named. At a large dimension text or a small part drawing scale the dimensions are laid apart
// where the card has room, and a card whose texts still meet is named.
TEST(PartMapTexts, TheShippedExamplesCardsKeepTheirTextsApart)
{
    WriteBuiltSupportTowerSys();
    const std::string cards = std::string("CreatePartCard=1\nJgCard=") + VEK_SUPPORT_SYS_DIR + "JgCard.dwg\nPlankCard="
        + VEK_SUPPORT_SYS_DIR + "PlankCard.dwg\n";
    struct Setting {
        const char* name;
        std::string script;
        bool shipped;
    };
    const Setting settings[] = {
        { "shipped", "EnvGeneralSet\n" + cards + "OK\n", true },
        { "dimension text 10", "EnvGeneralSet\n" + cards + "DimTextSize=10\nOK\n", false },
        { "scale 1:200", "EnvGeneralSet\n" + cards + "OK\nEnvScaleSet\nPartMapScale=200\nOK\n", false },
    };
    for (const char* example : { "tower.vek", "tower-with-feet.vek", "tower-with-bent-legs.vek" }) {
        SCOPED_TRACE(example);
        const auto model = WriteAllNumbered(example, "cards.vek");
        for (const Setting& setting : settings) {
            SCOPED_TRACE(setting.name);
            for (const char* command : { "PartMapGroupJg", "PartMapGroupPlank" }) {
                SCOPED_TRACE(command);
                std::filesystem::remove(ProgramFolder() / "map.set");
                const auto saved = vektest::Home() / "cards.dxf";
                const auto script = vektest::Home() / "cards.scr";
                std::ofstream(script) << setting.script << "ImportVek\n" << model.string() << "\n" << command << "\nSAVEAS\n"
                                      << saved.string() << "\nQUIT\n";
                const StartResult run = RunHostScript(script);
                EXPECT_EQ(run.output.find("未能绘制"), std::string::npos) << run.output;
                const std::vector<DrawnLabel> labels = DrawnLabels(DrawingGeometry(saved));
                if (run.output.find("没有可画的钢板构件图") != std::string::npos)
                    continue; // the example without plates
                ASSERT_GT(labels.size(), 20u) << run.output;
                const bool named = run.output.find("文字相互重叠") != std::string::npos;
                if (setting.shipped) {
                    EXPECT_EQ(CountOverlappingLabels(labels), 0);
                    EXPECT_FALSE(named) << run.output;
                    continue;
                }
                int overlaps = 0;
                for (size_t i = 0; i < labels.size(); ++i)
                    for (size_t j = i + 1; j < labels.size(); ++j)
                        overlaps += QuadsOverlap(labels[i].rect, labels[j].rect);
                EXPECT_EQ(named, overlaps > 0) << overlaps << " overlapping texts\n" << run.output;
            }
        }
    }
}
