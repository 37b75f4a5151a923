// The cadhost program with MapZun.arx loaded, driven by a script: import a shipped model, set the
// scales, export the settings, close the model.
#include "plugin_fixture.h"
#include "example_model.h"

#include "cadhost/sdk/cad_dxf.h"
#include "platform/codepage.h"
#include "platform/process.h"

#include <sstream>

using namespace plugintest;

TEST(CadhostScript, ImportsAModelSetsTheScalesExportsTheSettingsAndClosesTheModel)
{
    WriteDefaultTowerSys();
    const auto exported = vektest::Home() / "drawing.set";
    const auto script = vektest::Home() / "run.scr";
    {
        std::ofstream out(script);
        for (const std::string& line : { std::string("ImportVek"), Example("tower-with-feet.vek"), std::string("EnvScaleSet"),
                                         std::string("StruMapScale=30"), std::string("OK"), std::string("SysSetExport"),
                                         exported.string(), std::string("CloseVek"), std::string("QUIT") })
            out << line << "\n";
    }
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    const std::string& out = run.output;
    const size_t title = out.find("Title: Vekora");
    const size_t missing = out.find("打不开指定的配置文件!");
    const size_t read = out.find("数据顺利导入");
    const size_t ready = out.find("文件顺利导入,你可以绘制铁塔工程图了");
    const size_t closed = out.find("原文件已关闭,以后不能再对其进行操作");
    ASSERT_NE(title, std::string::npos) << out;
    EXPECT_EQ(missing, std::string::npos) << out; // a fresh configuration starts on the defaults quietly
    ASSERT_NE(read, std::string::npos) << out;
    ASSERT_NE(ready, std::string::npos) << out;
    ASSERT_NE(closed, std::string::npos) << out;
    EXPECT_LT(read, ready);
    EXPECT_LT(ready, closed);

    // The exported file holds the defaults (the scales are never written).
    const std::string bytes = ReadFile(exported);
    EXPECT_EQ(bytes.substr(0, Utf8ToCp936("结构图设置\r\n").size()), Utf8ToCp936("结构图设置\r\n"));
    EXPECT_NE(bytes.find(Utf8ToCp936("RowHigh=165 ;构件图行宽\r\n")), std::string::npos);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 42);
    EXPECT_EQ(bytes.find("Scale=30"), std::string::npos);
}

TEST(CadhostScript, EveryOpenedDrawingGetsTheLayersAndLineTypeScaleButNoSecondStartUp)
{
    WriteDefaultTowerSys();
    const auto plain = vektest::Home() / "plain.dxf";
    const auto saved = vektest::Home() / "saved.dxf";
    {
        cad::Database db;
        db.HeaderForWrite().ltscale = 1;
        ASSERT_TRUE(cad::WriteDxf(db, plain));
    }
    const auto script = vektest::Home() / "open.scr";
    std::ofstream(script) << "OPEN\n" << plain.string() << "\nSAVEAS\n" << saved.string() << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    size_t titles = 0;
    for (size_t at = run.output.find("Title: Vekora"); at != std::string::npos; at = run.output.find("Title: Vekora", at + 1))
        ++titles;
    EXPECT_EQ(titles, 1u);
    cad::Database db;
    ASSERT_TRUE(cad::ReadDxf(db, saved));
    EXPECT_EQ(db.Header().ltscale, 20.0);
    const auto* layer = db.FindLayer("HUOQULINE");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->colour, 6);
    EXPECT_TRUE(cad::SameName(layer->linetype, "DIVIDE"));
}

TEST(CadhostScript, TheTableCommandsRunFromAScriptAndTheSavedDrawingHoldsTheTable)
{
    WriteDefaultTowerSys();
    const auto saved = vektest::Home() / "bolts.dxf";
    const auto script = vektest::Home() / "tables.scr";
    {
        std::ofstream out(script);
        // The example is divided into segments: the summary of the tower and the bolt table of
        // segment 1, each placed by its corner; the tables stand on their own layer whatever the
        // last command left current.
        for (const std::string& line : { std::string("ImportVek"), Example("tower-with-feet.vek"), std::string("SumTaMat"),
                                         std::string("LocateStyle=0"), std::string("OK"), std::string("0,0"),
                                         std::string("-LAYER"), std::string("S"), std::string("SINGLELINE"), std::string(""),
                                         std::string("BoltPadBOM"), std::string("LocateStyle=2"), std::string("OK"),
                                         std::string("10,20"), std::string("SAVEAS"), saved.string(), std::string("QUIT") })
            out << line << "\n";
    }
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    EXPECT_NE(run.output.find("请点材料表位置,<Enter退出>: "), std::string::npos) << run.output;
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    StartResult read = RunProgram({ python, EZDXF_CHECK_SCRIPT, saved.string() }, true);
    ASSERT_TRUE(read.started && read.exitCode == 0) << read.error << read.output;
    EXPECT_EQ(read.output.rfind("errors 0\n", 0), 0u) << read.output;
    for (const char* text : { "材料汇总表", "螺栓、脚钉、垫圈明细表", "名称", "备注", "合    计", "M16X45" })
        EXPECT_NE(read.output.find(std::string("mtext ") + text + "\n"), std::string::npos) << text << "\n" << read.output;
    std::istringstream facts(read.output);
    size_t tableEntities = 0;
    for (std::string fact; std::getline(facts, fact);)
        if (fact.rfind("entity ", 0) == 0) {
            EXPECT_EQ(fact.substr(fact.rfind(' ') + 1), "DIMTEXT") << fact;
            ++tableEntities;
        }
    EXPECT_GT(tableEntities, 20u);
}

// On a model whose parts were never given segments the segment commands drew an empty table or
// did nothing without a word, and RandomFaceStru without a model spoke of the view file. Each
// now says what is missing and how to give it.
TEST(CadhostScript, CommandsThatFindNothingToDrawSayWhatIsMissing)
{
    WriteDefaultTowerSys();
    const auto model = WriteUnsegmentedExample("unsegmented.vek");
    const auto saved = vektest::Home() / "nothing.dxf";
    const auto script = vektest::Home() / "nothing.scr";
    std::ofstream(script) << "RandomFaceStru\nImportVek\n" << model.string()
                          << "\nPartBOM\nPartMapGroupJg\nPartMapGroupPlank\nDimSegI\nSelSegI\nSAVEAS\n" << saved.string()
                          << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    const std::string& out = run.output;
    const size_t noModel = out.find("没有导入模型,请先用ImportVek导入塔模型文件");
    EXPECT_NE(noModel, std::string::npos) << out;
    EXPECT_EQ(out.find("视图文件中没有节点"), std::string::npos) << out;
    size_t told = 0;
    for (size_t at = out.find("模型中的构件还没有分段号"); at != std::string::npos; at = out.find("模型中的构件还没有分段号", at + 1))
        ++told;
    EXPECT_EQ(told, 5u) << out; // PartBOM, both group commands, DimSegI, SelSegI
    EXPECT_NE(out.find("绘图>指定构件分段号"), std::string::npos) << out;
    // Nothing was drawn: no empty table.
    const std::string listing = EzdxfListing(saved);
    EXPECT_EQ(listing.find("entity MTEXT"), std::string::npos) << listing;
}
