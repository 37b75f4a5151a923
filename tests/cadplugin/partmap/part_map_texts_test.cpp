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

#include <cstdio>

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
