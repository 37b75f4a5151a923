// One hole, one printed position: the angle's process card gave 4389.5 where the NC file of the
// same angle gives 4389.4 (the card rounded to half millimetres, the NC data to tenths). The card
// drawn by the cadhost program, read back with ezdxf, and the NC file the angle NC writer renders
// for the same angle now give every hole position alike.
#include "example_model.h"

#include "model/file/towerfile.h"

#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/tower/part_size.h"
#include "output/nc/jg_nc_writer.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

using namespace plugintest;

namespace {

// Every hole position of the angle's NC file in text mode, one line per hole: "X <pos>" or
// "Y <pos>".
std::string NcHoleLines(CJgPart* jg)
{
    CJgNcWriter w;
    w.driver.LoadDriverText("PRINT_MODE TEXT\n<N %PART_NO%>\n</WING_X_HOLE>\n<X %HOLE_LEN_POS%>\n<WING_X_HOLE>\n"
                            "</WING_Y_HOLE>\n<Y %HOLE_LEN_POS%>\n<WING_Y_HOLE>\n");
    w.SetPart(jg);
    return w.RenderPartFile("");
}

// The positions of an NC file's hole lines, as printed.
std::set<std::string> NcPositions(const std::string& file)
{
    std::set<std::string> positions;
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 2 && (line[0] == 'X' || line[0] == 'Y') && line[1] == ' ')
            positions.insert(line.substr(2));
    }
    return positions;
}

// Numbers as the card prints them: the NC file's "4389.0" is the card's "4389".
std::string WithoutNeedlessZero(std::string text)
{
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return text;
}

} // namespace

TEST(HolePosition, IsTenthsOfAMillimetreHalfAwayFromZero)
{
    EXPECT_DOUBLE_EQ(HolePosition(4389.44), 4389.4);
    EXPECT_DOUBLE_EQ(HolePosition(4389.46), 4389.5);
    EXPECT_DOUBLE_EQ(HolePosition(12.25), 12.3);
    EXPECT_DOUBLE_EQ(HolePosition(-12.25), -12.3);
    EXPECT_FALSE(std::signbit(HolePosition(-0.01)));
    EXPECT_DOUBLE_EQ(HolePosition(std::nan("")), 0);
}

namespace {

// Every text of the process card of the part of that number in the model file, drawn by the
// cadhost program and read back with ezdxf.
std::multiset<std::string> CardTexts(const std::string& model, const std::string& partNo, std::string& output)
{
    WriteBuiltSupportTowerSys();
    const auto saved = vektest::Home() / ("card-" + partNo + ".dxf");
    const auto script = vektest::Home() / ("card-" + partNo + ".scr");
    std::ofstream(script) << "EnvGeneralSet\nCreatePartCard=1\nJgCard=" << VEK_SUPPORT_SYS_DIR << "JgCard.dwg\nOK\n"
                          << "ImportVek\n" << model << "\nPartMapOneByOne\nPartNo=" << partNo << "\nOK\n0,0\n"
                          << "SAVEAS\n" << saved.string() << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    output = run.output;
    std::multiset<std::string> texts;
    for (const DrawnItem& item : DrawingGeometry(saved))
        if (item.kind == "TEXT" || item.kind == "DIMTEXT")
            texts.insert(item.text);
    return texts;
}

} // namespace

// Angle 212 of the example with feet has holes at 2855.7 and 2930.7 from its start: the card gave
// 2855.5 and 2930.5.
TEST(HolePosition, TheAnglesCardPrintsEveryHoleWhereItsNcFileHasIt)
{
    WriteBuiltSupportTowerSys();
    const auto saved = vektest::Home() / "card-212.dxf";
    const auto script = vektest::Home() / "card-212.scr";
    std::ofstream(script) << "EnvGeneralSet\nCreatePartCard=1\nJgCard=" << VEK_SUPPORT_SYS_DIR << "JgCard.dwg\nOK\n"
                          << "ImportVek\n" << Example("tower-with-feet.vek") << "\nPartMapOneByOne\nPartNo=212\nOK\n0,0\n"
                          << "SAVEAS\n" << saved.string() << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    std::multiset<std::string> texts;
    for (const DrawnItem& item : DrawingGeometry(saved))
        if (item.kind == "TEXT" || item.kind == "DIMTEXT")
            texts.insert(item.text);
    ASSERT_FALSE(texts.empty()) << run.output;

    PluginTower().Empty();
    CArchive in(ReadModelFileBytes(Example("tower-with-feet.vek")));
    LoadTowerFile(in, PluginTower(), "Vekora", "65535.65535.65535.65535");
    CJgPart* angle = nullptr;
    for (CJgPart& jg : PluginTower().Jg)
        if (std::string(jg.partNo) == "212" && !angle)
            angle = &jg;
    ASSERT_NE(angle, nullptr);
    const std::string nc = NcHoleLines(angle);
    PluginTower().Empty();
    const std::set<std::string> positions = NcPositions(nc);
    ASSERT_FALSE(positions.empty()) << nc;
    EXPECT_EQ(positions.count("2855.7"), 1u) << nc;
    for (const std::string& position : positions) {
        const std::string printed = WithoutNeedlessZero(position);
        EXPECT_GE(texts.count(printed), 1u) << printed << " of the NC file is not on the card";
        // The same hole rounded to half millimetres, as the card gave it, is not there.
        const double half = std::round(2 * std::atof(position.c_str())) / 2;
        char other[32];
        std::snprintf(other, sizeof other, half == std::floor(half) ? "%.0f" : "%.1f", half);
        if (other != printed) {
            EXPECT_EQ(texts.count(other), 0u) << other << " beside " << printed;
        }
    }
}

// A bent angle's card: its hole position labels were whole millimetres (and its gauges too), where
// its NC file gives tenths. The bent angle of the example with bent legs, the oddments of its first
// segment made 0.34 longer so that its holes lie off whole millimetres: every hole position, gauge
// and the length of its NC file stand on its card as printed there; its end's labels give the
// length too (8305 of the title, not 8304.9).
TEST(HolePosition, ABentAnglesCardPrintsEveryHoleAndGaugeWhereItsNcFileHasThem)
{
    PluginTower().Empty();
    CArchive in(ReadModelFileBytes(Example("tower-with-bent-legs.vek")));
    LoadTowerFile(in, PluginTower(), "Vekora", "65535.65535.65535.65535");
    ASSERT_GT(PluginTower().HuoQuJg.GetNodeNum(), 0);
    CHuoQuJgPart& bent = *PluginTower().HuoQuJg.GetFirst();
    CJgPart** first = bent.segList.GetFirst();
    ASSERT_TRUE(first && *first);
    const std::string partNo = (*first)->partNo;
    (*first)->startOddment += 0.34;
    (*first)->endOddment += 0.34;
    CJgNcWriter w;
    w.driver.LoadDriverText("PRINT_MODE TEXT\n<N %PART_NO%>\n<L %LENGTH%>\n</WING_X_HOLE>\n<X %HOLE_LEN_POS%>\n"
                            "<G %HOLE_G_POS%>\n<WING_X_HOLE>\n</WING_Y_HOLE>\n<Y %HOLE_LEN_POS%>\n<G %HOLE_G_POS%>\n"
                            "<WING_Y_HOLE>\n");
    w.SetPart(&bent);
    const std::string nc = w.RenderPartFile("");
    const auto model = SaveTestModel("bent-off-whole.vek");

    std::string output;
    const std::multiset<std::string> texts = CardTexts(model.string(), partNo, output);
    ASSERT_FALSE(texts.empty()) << output;
    std::istringstream lines(nc);
    int holes = 0, fractional = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 3 || line[1] != ' ' || (line[0] != 'X' && line[0] != 'Y' && line[0] != 'G' && line[0] != 'L'))
            continue;
        const std::string printed = WithoutNeedlessZero(line.substr(2));
        holes += line[0] == 'X' || line[0] == 'Y';
        fractional += printed.find('.') != std::string::npos;
        EXPECT_GE(texts.count(printed), 1u) << line << " of the NC file is not on the card\n" << nc;
    }
    EXPECT_GT(holes, 0) << nc;
    EXPECT_GT(fractional, 0) << nc; // the holes lie off whole millimetres
    EXPECT_GE(texts.count("8305"), 2u); // the card's length and the end's label
    EXPECT_EQ(texts.count("8304.9"), 0u);
}
