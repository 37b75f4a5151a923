// The labels of segment drawings kept apart: every segment of the shipped examples drawn by
// FrontSegStru and SideSegStru in the cadhost program with the shipped settings, its parts and
// oddments labelled (in either order), read back by ezdxf, with no two texts over each other.
#include "plugin_fixture.h"
#include "drawn_labels.h"

#include <fstream>
#include <sstream>

using namespace plugintest;

// A splice angle's length "310" stood over the leg's oddment "+170" at a joint: the oddment's
// place was taken as free although it covered the length text, which the host keeps a box of
// from its insertion point up while it is painted centred and hung below it.
TEST(SegmentDrawingLabels, NoTwoLabelsOfTheShippedExamplesSegmentDrawingsOverlap)
{
    WriteBuiltSupportTowerSys();
    struct Shipped {
        const char* file;
        std::vector<int> segments;
    };
    const Shipped examples[] = { { "tower-with-feet.vek", { 1, 2 } }, { "tower-with-bent-legs.vek", { 1 } } };
    const char* orders[] = { "DimPartSpec\nALL\n\nOK\nDimOddment\nALL\n\n", "DimOddment\nALL\n\nDimPartSpec\nALL\n\nOK\n" };
    for (const Shipped& example : examples) {
        SCOPED_TRACE(example.file);
        // Each drawing labelled and saved, then erased before the next.
        std::ostringstream lines;
        lines << "ImportVek\n" << Example(example.file) << "\n";
        std::vector<std::pair<std::string, std::filesystem::path>> drawings;
        for (int segment : example.segments)
            for (const char* command : { "FrontSegStru", "SideSegStru" })
                for (int order = 0; order < 2; ++order) {
                    const std::string name = std::string(command) + "-" + std::to_string(segment) + "-" + std::to_string(order);
                    drawings.push_back({ name, vektest::Home() / (name + ".dxf") });
                    lines << "SelSegI\nSegNo=" << segment << "\nOK\n" << command << "\nOK\n0,0\n" << orders[order] << "SAVEAS\n"
                          << drawings.back().second.string() << "\nERASE\nALL\n\n";
                }
        lines << "QUIT\n";
        const auto script = vektest::Home() / "labels.scr";
        std::ofstream(script) << lines.str();
        const StartResult run = RunHostScript(script);
        // Every label found its own place: none was left for the user to drag.
        EXPECT_EQ(run.output.find("标注位置"), std::string::npos) << run.output;
        for (const auto& [name, dxf] : drawings) {
            SCOPED_TRACE(name);
            const std::vector<DrawnLabel> labels = DrawnLabels(DrawingGeometry(dxf));
            EXPECT_GT(labels.size(), 12u);
            EXPECT_EQ(CountOverlappingLabels(labels), 0);
        }
    }
}
