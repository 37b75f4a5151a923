// A plate on its process card: the bent plates of the bent-legs example sat small in the lower left
// of the sketch area, under the tables' height, while the space beside the tables stood empty.
// Each plate now fills the largest place the tables leave (with its dimensions), centred in it,
// and nothing of it lies outside the card.
#include "plugin_fixture.h"
#include "drawn_labels.h"

#include <fstream>
#include <sstream>

using namespace plugintest;

TEST(PlankCardFill, ABentPlateFillsTheSketchAreaBesideTheTablesInsideTheCard)
{
    WriteBuiltSupportTowerSys();
    for (const char* part : { "102", "103" }) {
        SCOPED_TRACE(part);
        const auto saved = vektest::Home() / (std::string("card-") + part + ".dxf");
        const auto script = vektest::Home() / "card.scr";
        std::ofstream(script) << "EnvGeneralSet\nCreatePartCard=1\nPlankCard=" << VEK_SUPPORT_SYS_DIR << "PlankCard.dwg\nOK\n"
                              << "ImportVek\n" << Example("tower-with-bent-legs.vek") << "\nPartMapOneByOne\nPartNo=" << part
                              << "\nOK\n0,0\nSAVEAS\n" << saved.string() << "\nQUIT\n";
        const StartResult run = RunHostScript(script);
        ASSERT_TRUE(run.started);
        // The card: 250 wide; its sketch area 100 high above six rows of 8 (see the support
        // drawings), its title above.
        double cardMaxX = 0, cardMaxY = 0;
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        const std::vector<DrawnItem> drawn = DrawingGeometry(saved);
        for (const DrawnItem& item : drawn)
            if (item.kind == "LINE" && item.layer == "0") {
                cardMaxX = std::max({ cardMaxX, item.v[0], item.v[2] });
                cardMaxY = std::max({ cardMaxY, item.v[1], item.v[3] });
            }
        ASSERT_GT(cardMaxX, 100.0) << run.output;
        for (const DrawnItem& item : drawn) {
            if (item.kind == "LINE" && item.layer != "0") {
                for (int k : { 0, 2 }) {
                    EXPECT_GE(item.v[k], -0.01) << item.layer;
                    EXPECT_LE(item.v[k], cardMaxX + 0.01) << item.layer;
                    EXPECT_GE(item.v[k + 1], -0.01) << item.layer;
                    EXPECT_LE(item.v[k + 1], cardMaxY + 0.01) << item.layer;
                }
                if (item.layer == "OUTLINE") {
                    x0 = std::min({ x0, item.v[0], item.v[2] }), x1 = std::max({ x1, item.v[0], item.v[2] });
                    y0 = std::min({ y0, item.v[1], item.v[3] }), y1 = std::max({ y1, item.v[1], item.v[3] });
                }
            }
        }
        ASSERT_LT(x0, x1);
        // The drawing with its dimensions fills the height of the sketch area (100, less 10
        // free above and below) beside the tables.
        double dimY0 = y0, dimY1 = y1;
        for (const DrawnItem& item : drawn)
            if (item.kind == "DIMTEXT")
                dimY0 = std::min(dimY0, item.v[4]), dimY1 = std::max(dimY1, item.v[6]);
        EXPECT_GE(dimY1 - dimY0, 0.75 * 80) << dimY0 << " to " << dimY1;
    }
}

// On the cards of the same plates the short chain dimensions "14" and "10" stood over each
// other. No two texts of a plate's card (its dimensions', its notes and the card's own) overlap.
TEST(PlankCardFill, NoTwoTextsOfABentPlatesCardOverlap)
{
    WriteBuiltSupportTowerSys();
    for (const char* part : { "102", "103" }) {
        SCOPED_TRACE(part);
        const auto saved = vektest::Home() / (std::string("card-texts-") + part + ".dxf");
        const auto script = vektest::Home() / "card-texts.scr";
        std::ofstream(script) << "EnvGeneralSet\nCreatePartCard=1\nPlankCard=" << VEK_SUPPORT_SYS_DIR << "PlankCard.dwg\nOK\n"
                              << "ImportVek\n" << Example("tower-with-bent-legs.vek") << "\nPartMapOneByOne\nPartNo=" << part
                              << "\nOK\n0,0\nSAVEAS\n" << saved.string() << "\nQUIT\n";
        const StartResult run = RunHostScript(script);
        ASSERT_TRUE(run.started);
        const std::vector<DrawnLabel> labels = DrawnLabels(DrawingGeometry(saved));
        int chain = 0;
        for (const DrawnLabel& label : labels)
            chain += label.kind == "DIMTEXT" && (label.text == "14" || label.text == "10");
        EXPECT_EQ(chain, 2) << run.output;
        EXPECT_EQ(CountOverlappingLabels(labels), 0);
    }
}
