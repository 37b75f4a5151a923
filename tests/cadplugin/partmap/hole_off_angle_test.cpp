// A bolt past an angle's end: angle 212 of the example with feet given a bolt beyond its length (as
// a damaged model holds one) was drawn with the hole off the angle, its end marked at the bolt's
// distance plus the rest and the spacing over the next; the NC data refuse such a hole. The part
// drawing now refuses it too and names the hole: one by one nothing is drawn, in a group run the
// other angles are. Drawn by the cadhost program, read back with ezdxf.
#include "example_model.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/part_size.h"
#include "model/tower/tower.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace plugintest;

namespace {

// The example with angle 212's first bolt moved along the angle to 3000 mm past its end; the
// segment of 212 and the bolt's handle are handed back.
std::filesystem::path WriteBoltPastEnd(int& segment, unsigned& boltHandle)
{
    LoadExample();
    CJgPart* angle = nullptr;
    for (CJgPart& jg : PluginTower().Jg)
        if (std::string(jg.partNo) == "212" && !angle)
            angle = &jg;
    EXPECT_NE(angle, nullptr);
    if (!angle || !angle->lsRefList || !angle->lsRefList->GetFirst())
        return {};
    segment = angle->segNo;
    CLsPart* bolt = angle->lsRefList->GetFirst()->GetLsPtr();
    boltHandle = bolt->handle;
    const f3dPoint along = (angle->GetEndPos() - angle->GetStartPos()).normalized();
    bolt->SetBasePoint(bolt->GetBasePoint() + along * (AngleSize(*angle).length + 3000));
    return SaveTestModel("bolt-past-end.vek");
}

} // namespace

TEST(HoleOffAngle, ABoltPastTheAnglesEndIsRefusedAndNamed)
{
    WriteBuiltSupportTowerSys();
    int segment = 0;
    unsigned boltHandle = 0;
    const auto model = WriteBoltPastEnd(segment, boltHandle);
    ASSERT_FALSE(model.empty());
    char hole[32];
    std::snprintf(hole, sizeof hole, "螺栓0X%X的孔位置", boltHandle);
    struct Case {
        const char* name;
        std::string lines;
        bool othersDrawn;
    };
    const Case cases[] = {
        { "one", "PartMapOneByOne\nPartNo=212\nOK\n^C\n", false },
        { "group", "SelSegI\nSegNo=" + std::to_string(segment) + "\nOK\nPartMapGroupJg\n", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto saved = vektest::Home() / (std::string("past-end-") + c.name + ".dxf");
        const auto script = vektest::Home() / (std::string("past-end-") + c.name + ".scr");
        std::ofstream(script) << "ImportVek\n" << model.string() << "\n" << c.lines << "SAVEAS\n" << saved.string() << "\nQUIT\n";
        const StartResult run = RunHostScript(script);
        ASSERT_TRUE(run.started);
        const size_t said = run.output.find(hole);
        ASSERT_NE(said, std::string::npos) << run.output;
        EXPECT_NE(run.output.find("之外,不能绘制构件图", said), std::string::npos) << run.output;
        if (c.othersDrawn) {
            EXPECT_NE(run.output.find("构件212: "), std::string::npos) << run.output;
        }
        // No hole drawn off an angle: the end's mark never reaches past the bolt.
        const std::vector<DrawnItem> drawn = DrawingGeometry(saved);
        size_t texts = 0;
        for (const DrawnItem& item : drawn) {
            if (item.kind != "TEXT" && item.kind != "DIMTEXT")
                continue;
            ++texts;
            const double value = std::atof(item.text.c_str());
            EXPECT_LT(value, 9000) << item.text;
        }
        EXPECT_EQ(texts > 0, c.othersDrawn) << run.output;
    }
}
