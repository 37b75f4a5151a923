// Commands given something they cannot use, run by the cadhost program from scripts: each says
// what is wrong instead of drawing nothing (or the wrong thing) without a word; a cancelled
// dialog cancels its command; a list control takes the item whose text the script gives.
#include "plugin_fixture.h"
#include "example_model.h"

#include "cadhost/sdk/cad_dxf.h"
#include "model/parts/plate/footplank.h"

#include <cstdio>

using namespace plugintest;

namespace {

StartResult RunLines(const std::string& name, const std::string& lines)
{
    const auto script = vektest::Home() / (name + ".scr");
    std::ofstream(script) << lines;
    return RunHostScript(script);
}

std::vector<std::string> TextsWith(const std::filesystem::path& drawing, const std::string& piece)
{
    std::vector<std::string> found;
    for (const DrawnItem& item : DrawingGeometry(drawing))
        if ((item.kind == "TEXT" || item.kind == "MTEXT") && item.text.find(piece) != std::string::npos)
            found.push_back(item.text);
    return found;
}

} // namespace

// "SegNo=1" was taken as the list's second item, so segment 2 was drawn; the item "1" is meant.
TEST(CadhostScriptAnswers, AListControlTakesTheItemWhoseTextTheScriptGives)
{
    WriteDefaultTowerSys();
    const auto model = WriteTwoSegmentExample("two.vek");
    for (const char* segment : { "1", "2" }) {
        SCOPED_TRACE(segment);
        const auto saved = vektest::Home() / "segment.dxf";
        const StartResult run = RunLines("segment", "ImportVek\n" + model.string() + "\nSelSegI\nSegNo=" + segment
                                             + "\nOK\nPartMapGroupJg\nSAVEAS\n" + saved.string() + "\nQUIT\n");
        const std::vector<std::string> titles = TextsWith(saved, "件号.");
        ASSERT_EQ(titles.size(), 1u) << run.output;
        EXPECT_NE(titles[0].find(std::string("件号. J") + segment + "*"), std::string::npos) << titles[0];
    }
}

// A segment the model lacks was taken: FrontSegStru then blamed the data file. The number is
// refused with the segments there are, and the current segment stays.
TEST(CadhostScriptAnswers, SelSegIRefusesASegmentTheModelLacks)
{
    WriteDefaultTowerSys();
    const auto model = WriteTwoSegmentExample("two.vek");
    const auto saved = vektest::Home() / "seg6.dxf";
    const StartResult run = RunLines("seg6", "ImportVek\n" + model.string() + "\nSelSegI\nSegNo=2\nOK\nSelSegI\nSegNo=6\nOK\n"
                                                 "PartMapGroupJg\nSAVEAS\n" + saved.string() + "\nQUIT\n");
    EXPECT_NE(run.output.find("模型中没有第6段,当前段仍是第2段(模型中的段号: 1,2)"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("第6段中没有构件"), std::string::npos) << run.output;
    const std::vector<std::string> titles = TextsWith(saved, "件号.");
    ASSERT_EQ(titles.size(), 1u) << run.output;
    EXPECT_NE(titles[0].find("件号. J2*"), std::string::npos);
}

// Cancel on the plate-title dialog went on drawing with the titles the dialog held.
TEST(CadhostScriptAnswers, CancelOnThePlateTitleDialogCancelsTheDrawing)
{
    WriteDefaultTowerSys();
    const auto model = WriteNumberedExample("plates.vek", 0, 2);
    const auto saved = vektest::Home() / "cancelled.dxf";
    const StartResult run = RunLines("cancel", "ImportVek\n" + model.string() + "\nPartMapGroupPlank\nCANCEL\n"
                                                   "PartMapOneByOne\nPartNo=P1\nOK\nCANCEL\nSAVEAS\n" + saved.string() + "\nQUIT\n");
    EXPECT_EQ(run.output.find("请点取构件图的插入点"), std::string::npos) << run.output;
    EXPECT_TRUE(OfKind(DrawingGeometry(saved), "LINE").empty()) << run.output;
    EXPECT_TRUE(OfKind(DrawingGeometry(saved), "TEXT").empty()) << run.output;
}

// Enter at every mark's prompt left every segment's mark in one circle at the drawing's centre:
// a mark not placed is taken back, and the run says which were not drawn.
TEST(CadhostScriptAnswers, DimSegIWithEnterAtEveryPromptStacksNoMarks)
{
    WriteDefaultTowerSys();
    const auto model = WriteTwoSegmentExample("two.vek");
    const auto saved = vektest::Home() / "marks.dxf";
    const StartResult run = RunLines("marks", "ImportVek\n" + model.string() + "\nSumFrontFace\n0,0\nDimSegI\n\n\n"
                                                  "SAVEAS\n" + saved.string() + "\nQUIT\n");
    EXPECT_EQ(Occurrences(run.output, "请输入插入点"), 3u) << run.output; // the face, then two marks
    EXPECT_NE(run.output.find("没有给出插入点的段号标记没有画: 第1、2段"), std::string::npos) << run.output;
    size_t marks = 0;
    for (const DrawnItem& item : DrawingGeometry(saved))
        marks += item.layer == "DIMNO";
    EXPECT_EQ(marks, 0u);
}

// Commands that found nothing they could use drew nothing and said nothing.
TEST(CadhostScriptAnswers, CommandsGivenWhatTheyCannotUseSaySo)
{
    WriteDefaultTowerSys();
    LoadExample();
    char foot[16];
    ASSERT_NE(PluginTower().Foot.GetFirst(), nullptr);
    std::snprintf(foot, sizeof foot, "%X", unsigned(PluginTower().Foot.GetFirst()->handle));
    PluginTower().Empty();
    const auto missing = vektest::Home() / "no-such-view.vew";
    const auto saved = vektest::Home() / "answers.dxf";
    const StartResult run = RunLines(
        "answers", "ImportVek\n" + Example("tower-with-feet.vek") + "\nRandomFaceLine\n" + missing.string()
            + "\nDrawFootPlanform\nView=4\nHandle=" + foot + "\nScale=-5\nOK\nFrontMutiLeg\nSideMutiLeg\n"
            + "SAVEAS\n" + saved.string() + "\nQUIT\n");
    EXPECT_NE(run.output.find("打不开视图文件" + missing.string()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("绘图比例1:-5不合理,比例必须是正数!"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("中没有正面的腿部构件(图层第一个字母为L,第三个字母为Q、1或2)可画"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("中没有侧面的腿部构件(图层第一个字母为L,第三个字母为Y、1或3)可画"), std::string::npos) << run.output;
    EXPECT_TRUE(OfKind(DrawingGeometry(saved), "LINE").empty()) << run.output;
    EXPECT_TRUE(OfKind(DrawingGeometry(saved), "CIRCLE").empty()) << run.output;
}

// The label commands on a drawing the plug-in did not draw (no tags) said nothing.
TEST(CadhostScriptAnswers, LabelCommandsOnADrawingWithoutTagsSaySo)
{
    WriteDefaultTowerSys();
    // A drawing of a line and a point that carry no tags.
    const auto drawing = vektest::Home() / "untagged.dxf";
    {
        cad::Database db;
        auto line = std::make_unique<cad::Line>();
        line->end = { 100, 0, 0 };
        db.AppendEntity(std::move(line));
        auto point = std::make_unique<cad::PointEntity>();
        point->position = { 10, 10, 0 };
        db.AppendEntity(std::move(point));
        ASSERT_TRUE(cad::WriteDxf(db, drawing));
    }
    const StartResult run = RunLines("untagged", "OPEN\n" + drawing.string() + "\nImportVek\n" + Example("tower-with-feet.vek")
                                                     + "\nDimOddment\nALL\n\nDimBoltPad\nALL\n\nDimPartSpec\nALL\n\nOK\nQUIT\n");
    EXPECT_NE(run.output.find("选中的直线中没有用MapZun画出的构件(没有构件标记),没有标注"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("选中的点中没有用MapZun画出的构件(没有构件标记),没有标注"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("选中的对象中没有用MapZun画出的构件(没有构件标记),没有标注"), std::string::npos) << run.output;
}

// A settings file damaged past reading loaded without a word.
TEST(CadhostScriptAnswers, ADamagedSettingsFileIsNamedAndItsUnreadableLinesListed)
{
    WriteDefaultTowerSys();
    const auto scrap = vektest::Home() / "scrap.set";
    std::ofstream(scrap, std::ios::binary) << "\x89PNG\r\n\x1a\n\x01\x02garbage";
    const auto torn = vektest::Home() / "torn.set";
    std::ofstream(torn, std::ios::binary) << "RowHigh=180\nDimTextSize=abc\nPartRowsN=x\n";
    const auto saved = vektest::Home() / "after.set";
    const StartResult run = RunLines("sets", "SysSetImport\n" + scrap.string() + "\nSysSetImport\n" + torn.string()
                                                 + "\nSysSetExport\n" + saved.string() + "\nQUIT\n");
    EXPECT_NE(run.output.find("配置文件" + scrap.string() + "中没有可读的绘图设置,设置保持不变"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("配置文件中以下设置读不出,保留原值:\nDimTextSize=abc\nPartRowsN=x"), std::string::npos)
        << run.output;
    // The readable line was taken, the others kept their values.
    const std::string bytes = ReadFile(saved);
    EXPECT_NE(bytes.find("RowHigh=180"), std::string::npos);
    EXPECT_NE(bytes.find("DimTextSize=2.0"), std::string::npos);
}
