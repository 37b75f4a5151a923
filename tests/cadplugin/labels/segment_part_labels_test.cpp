// Every part of a segment labelled or named: the example with feet, each foot's plates numbered
// on their own (as a rectangular base numbers them), segment 2 drawn by FrontSegStru and SideSegStru
// and labelled by DimPartSpec with either symmetry. The foot drawn in neither view had its plates
// on no label, and the left face's members were left out silently unless the side drawing was
// labelled with the left/right counterparts. A foot plate now gets its counterpart's number as an
// angle does, and DimPartSpec names the parts of the segment that no label carries. Drawn by the
// cadhost program, read back with ezdxf.
#include "example_model.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

using namespace plugintest;

namespace {

// The example with the plates of foot k numbered "F<k>1", "F<k>2" …; the numbers of every foot
// plate and of every numbered angle and plate of segment 2 handed back.
std::filesystem::path WriteFeetNumberedApart(std::set<std::string>& footPlates, std::set<std::string>& segmentParts)
{
    LoadExample();
    CTower& tower = PluginTower();
    int k = 0;
    for (CFootPlank& foot : tower.Foot) {
        ++k;
        int i = 0;
        for (CPlankPart* plate = foot.GetFirstPlank(); plate; plate = foot.GetNextPlank()) {
            std::snprintf(plate->partNo, sizeof plate->partNo, "F%d%d", k, ++i);
            footPlates.insert(plate->partNo);
        }
    }
    for (CJgPart& jg : tower.Jg)
        if (jg.segNo == 2 && jg.partNo[0] && !jg.isVirtual && !(jg.classFlags & (JG_CLASS_HIDDEN | JG_CLASS_SPLIT | JG_CLASS_GROUP)))
            segmentParts.insert(jg.partNo);
    for (CPlankPart& plate : tower.Plank)
        if (plate.segNo == 2 && plate.partNo[0])
            segmentParts.insert(plate.partNo);
    return SaveTestModel("feet-apart.vek");
}

// The numbers a drawing's labels carry: a part's own, and in a split circle "Q<own>" over
// "H<counterpart>".
std::set<std::string> LabelledNumbers(const std::filesystem::path& drawing)
{
    std::set<std::string> numbers;
    for (const DrawnItem& item : DrawingGeometry(drawing)) {
        if (item.kind != "TEXT")
            continue;
        numbers.insert(item.text);
        if (item.text.size() > 1 && (item.text[0] == 'Q' || item.text[0] == 'H'))
            numbers.insert(item.text.substr(1));
    }
    return numbers;
}

// The numbers DimPartSpec named as not labelled: "第2段的构件A、B没有标注".
std::set<std::string> NamedLeftOut(const std::string& output)
{
    std::set<std::string> numbers;
    const std::string lead = "第2段的构件", tail = "没有标注:";
    for (size_t at = output.find(lead); at != std::string::npos; at = output.find(lead, at + 1)) {
        const size_t from = at + lead.size(), to = output.find(tail, from);
        if (to == std::string::npos)
            break;
        const std::string list = output.substr(from, to - from);
        for (size_t p = 0;;) {
            const size_t comma = list.find("、", p);
            numbers.insert(list.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
            if (comma == std::string::npos)
                break;
            p = comma + std::string("、").size();
        }
    }
    return numbers;
}

} // namespace

TEST(SegmentPartLabels, EveryPartOfTheSegmentIsLabelledOrNamedAndEveryFootPlateLabelled)
{
    WriteBuiltSupportTowerSys();
    std::set<std::string> footPlates, segmentParts;
    const auto model = WriteFeetNumberedApart(footPlates, segmentParts);
    ASSERT_GE(footPlates.size(), 8u);
    ASSERT_FALSE(segmentParts.empty());
    std::set<std::string> footPlatesLabelled;
    for (const char* command : { "FrontSegStru", "SideSegStru" })
        for (int symMode : { 0, 1 }) {
            const std::string name = std::string(command) + "-" + std::to_string(symMode);
            SCOPED_TRACE(name);
            const auto saved = vektest::Home() / (name + ".dxf");
            const auto script = vektest::Home() / (name + ".scr");
            std::ofstream(script) << "ImportVek\n" << model.string() << "\nSelSegI\nSegNo=2\nOK\n" << command << "\nOK\n0,0\n"
                                  << "DimPartSpec\nALL\n\nSymMode=" << symMode << "\nOK\nSAVEAS\n" << saved.string() << "\nQUIT\n";
            const StartResult run = RunHostScript(script);
            ASSERT_TRUE(run.started);
            const std::set<std::string> labelled = LabelledNumbers(saved), named = NamedLeftOut(run.output);
            for (const std::string& number : segmentParts)
                EXPECT_TRUE(labelled.count(number) || named.count(number)) << number << " neither labelled nor named\n" << run.output;
            for (const std::string& number : named)
                EXPECT_FALSE(labelled.count(number)) << number << " named as left out but labelled";
            // The front drawing labelled with the front/back counterparts and the side drawing
            // with the left/right ones show every foot.
            if ((symMode == 0) == (std::string(command) == "FrontSegStru"))
                for (const std::string& number : footPlates)
                    if (labelled.count(number))
                        footPlatesLabelled.insert(number);
        }
    EXPECT_EQ(footPlatesLabelled, footPlates);
}

// A number held by parts of different size (two angles of segment 2 of different length under
// one number) is left out of the bills and cards, but DimPartSpec labelled it without a word. The
// label is drawn and the number named with its parts.
TEST(SegmentPartLabels, ALabelWhoseNumberHoldsPartsOfDifferentSizeIsNamed)
{
    WriteBuiltSupportTowerSys();
    LoadExample();
    CJgPart* first = nullptr;
    std::string other;
    for (CJgPart& jg : PluginTower().Jg) {
        if (jg.segNo != 2 || !jg.partNo[0] || jg.isVirtual || (jg.classFlags & ~uint32_t(JG_CLASS_PLAIN)))
            continue;
        if (!first)
            first = &jg;
        else if (other.empty() && std::fabs(jg.GetLength() - first->GetLength()) > 10 && std::string(jg.partNo) != first->partNo)
            other = jg.partNo;
    }
    ASSERT_TRUE(first && !other.empty());
    const std::string number = first->partNo;
    // Every part of the other number takes the first's.
    for (CJgPart& jg : PluginTower().Jg)
        if (other == jg.partNo)
            std::snprintf(jg.partNo, sizeof jg.partNo, "%s", number.c_str());
    const auto model = SaveTestModel("clash.vek");
    const auto saved = vektest::Home() / "clash.dxf";
    const auto script = vektest::Home() / "clash.scr";
    std::ofstream(script) << "ImportVek\n" << model.string() << "\nSelSegI\nSegNo=2\nOK\nFrontSegStru\nOK\n0,0\n"
                          << "DimPartSpec\nALL\n\nOK\nSAVEAS\n" << saved.string() << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(LabelledNumbers(saved).count(number)) << run.output;
    const size_t said = run.output.find("以下标注的构件编号下有尺寸不同的构件");
    ASSERT_NE(said, std::string::npos) << run.output;
    EXPECT_NE(run.output.find(number, said), std::string::npos) << run.output;
}
