// ImportVek, CloseVek and FileProp: the shipped model files read into the plug-in's tower, files
// of another kind, a second import, and the tower properties.
#include "plugin_fixture.h"

#include "model/tower/tower.h"
#include "platform/archive.h"

#include <sys/resource.h>

using namespace plugintest;

TEST(ImportVek, ReadsTheShippedExamplesWithTheirMessages)
{
    for (const char* name : { "tower.vek", "tower-with-feet.vek", "tower-with-bent-legs.vek" }) {
        PluginHost host;
        host.Db().HeaderForWrite().ltscale = 1.0;
        ASSERT_EQ(host.Run({ "ImportVek", Example(name) }), 0);
        EXPECT_TRUE(host.Printed("数据顺利导入")) << host.Transcript();
        EXPECT_TRUE(host.Printed("文件顺利导入,你可以绘制铁塔工程图了"));
        EXPECT_GT(PluginTower().Jg.GetNodeNum(), 0) << name;
        EXPECT_GT(PluginTower().Node.GetNodeNum(), 0);
        EXPECT_EQ(host.Db().Header().pdmode, 1);
        EXPECT_TRUE(cad::SameName(host.Db().Header().textstyle, "standard"));
        EXPECT_EQ(host.Db().Header().ltscale, 20.0);
        EXPECT_NE(host.Db().FindLayer("DASHLINE2"), nullptr);
        EXPECT_EQ(g_sysSetPara.ModelFilePath, CString(Example(name)).Left(Example(name).rfind('.')));
    }
}

TEST(ImportVek, AFileOfAnotherKindIsRefusedAndLeavesNoModel)
{
    PluginHost host;
    const auto other = vektest::Home() / "other.vek";
    std::ofstream(other, std::ios::binary) << std::string("\x05Other\x04" "1.00", 11) << std::string(64, '\0');
    host.Db().HeaderForWrite().ltscale = 1.0;
    ASSERT_EQ(host.Run({ "ImportVek", other.string() }), 0);
    EXPECT_TRUE(host.Printed("非预期的文件格式"));
    EXPECT_FALSE(host.Printed("数据顺利导入"));
    EXPECT_EQ(PluginTower().Node.GetNodeNum(), 0);
    EXPECT_EQ(host.Db().Header().ltscale, 20.0); // the layers were made before the file was read
    EXPECT_FALSE(IsModelFileOpen());
    ASSERT_EQ(host.Run({ "CloseVek" }), 0);
    EXPECT_FALSE(host.Printed("原文件已关闭,以后不能再对其进行操作"));
}

// Files the plug-in refuses, each imported over a model in use: the model and its file stay.
TEST(ImportVek, ARefusedFileKeepsTheModelInUse)
{
    const std::string whole = ReadFile(Example("tower.vek"));
    // The head of a model file: the title and the version, each with its one-byte length.
    const auto head = [](const std::string& version) {
        return std::string("\x06Vekora", 7) + char(version.size()) + version;
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        { "other.vek", std::string("\x05Other\x04" "1.00", 11) + std::string(64, '\0'), "非预期的文件格式" },
        { "newer.vek", head("9.0.0.0") + std::string(64, '\0'), "此文件版本号太高,不能读取此文件" },
        { "cut.vek", whole.substr(0, whole.size() / 2), nullptr },
        { "empty.vek", std::string(), nullptr },
    };
    for (const auto& c : cases) {
        PluginHost host;
        ASSERT_EQ(host.Run({ "ImportVek", Example("tower.vek") }), 0);
        const int nodes = PluginTower().Node.GetNodeNum();
        const int angles = PluginTower().Jg.GetNodeNum();
        ASSERT_GT(angles, 0);
        const CString pathStem = g_sysSetPara.ModelFilePath;
        const auto file = vektest::Home() / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        const int imported = host.CountPrinted("数据顺利导入");
        ASSERT_EQ(host.Run({ "ImportVek", file.string() }), 0);
        if (c.message)
            EXPECT_TRUE(host.Printed(c.message)) << c.name << host.Transcript();
        EXPECT_EQ(host.CountPrinted("数据顺利导入"), imported) << c.name;
        EXPECT_FALSE(host.Printed("原文件已关闭,以后不能再对其进行操作")) << c.name;
        EXPECT_EQ(PluginTower().Node.GetNodeNum(), nodes) << c.name;
        EXPECT_EQ(PluginTower().Jg.GetNodeNum(), angles) << c.name;
        EXPECT_TRUE(IsModelFileOpen()) << c.name;
        EXPECT_EQ(g_sysSetPara.ModelFilePath, pathStem) << c.name;
        EXPECT_EQ(CTower::GetCurTower(), &PluginTower());
    }
}

TEST(ImportVek, AHugeFileOfAnotherKindIsRefusedByItsHead)
{
    PluginHost host;
    // A gigabyte of zeros that takes no room on the disk: only its head is read.
    const auto zeros = vektest::Home() / "zeros.vek";
    std::ofstream(zeros, std::ios::binary).close();
    std::filesystem::resize_file(zeros, uintmax_t(1) << 30);
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const long held = usage.ru_maxrss;
    ASSERT_EQ(host.Run({ "ImportVek", zeros.string() }), 0);
    EXPECT_TRUE(host.Printed("非预期的文件格式"));
    EXPECT_FALSE(IsModelFileOpen());
    // Read whole, the zeros would have taken a gigabyte.
    ::getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss - held, 256L * 1024);
}

TEST(ImportVek, ASecondImportClosesTheFirstFileAndACancelledDialogKeepsTheModel)
{
    PluginHost host;
    ASSERT_EQ(host.Run({ "ImportVek", Example("tower.vek") }), 0);
    const int angles = PluginTower().Jg.GetNodeNum();
    ASSERT_EQ(host.Run({ "ImportVek", "" }), 0);
    EXPECT_EQ(PluginTower().Jg.GetNodeNum(), angles);
    ASSERT_EQ(host.Run({ "ImportVek", Example("tower.vek") }), 0);
    EXPECT_EQ(host.CountPrinted("原文件已关闭,以后不能再对其进行操作"), 1);
    EXPECT_EQ(PluginTower().Jg.GetNodeNum(), angles);
}

TEST(ImportVek, AFileThatCannotBeOpenedGivesAMessage)
{
    PluginHost host;
    ASSERT_EQ(host.Run({ "ImportVek", (vektest::Home() / "none.vek").string() }), 0);
    EXPECT_TRUE(host.Printed("打不开指定文件！"));
    EXPECT_FALSE(IsModelFileOpen());
}

TEST(ImportVek, ADamagedBodyShowsItsErrorAndSkipsTheSuccessMessages)
{
    PluginHost host;
    const std::string whole = ReadFile(Example("tower.vek"));
    const auto cut = vektest::Home() / "cut.vek";
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
    ASSERT_EQ(host.Run({ "ImportVek", cut.string() }), 0);
    EXPECT_FALSE(host.Printed("数据顺利导入"));
    EXPECT_EQ(host.Db().Header().ltscale, 20.0);
    EXPECT_FALSE(IsModelFileOpen());
    EXPECT_EQ(PluginTower().Node.GetNodeNum(), 0);
}

// A model file cut short used to leave whatever had been read in the tower: at half its length
// the segment bill listed one row of five and the part drawings drew one part, without a word
// after the read error. However far the read comes, nothing of it is kept, and the drawings say
// that no model is imported.
TEST(ImportVek, AModelFileCutShortIsNotKeptAtAnyLength)
{
    const std::string whole = ReadFile(Example("tower-with-feet.vek"));
    for (const double part : { 0.1, 0.25, 0.5, 0.75, 0.95 }) {
        PluginHost host;
        const auto cut = vektest::Home() / "cut.vek";
        const size_t length = size_t(double(whole.size()) * part);
        std::ofstream(cut, std::ios::binary | std::ios::trunc) << whole.substr(0, length);
        ASSERT_EQ(host.Run({ "ImportVek", cut.string() }), 0);
        EXPECT_FALSE(host.Printed("数据顺利导入")) << part;
        EXPECT_TRUE(host.Printed("没有完整读出,模型没有导入")) << part << host.Transcript();
        EXPECT_EQ(PluginTower().Jg.GetNodeNum(), 0) << part;
        EXPECT_EQ(PluginTower().Plank.GetNodeNum(), 0) << part;
        EXPECT_EQ(PluginTower().Node.GetNodeNum(), 0) << part;
        ASSERT_EQ(host.Run({ "PartMapGroupJg" }), 0);
        EXPECT_TRUE(host.Printed("没有导入模型")) << part << host.Transcript();
    }
}

TEST(ImportVek, AWholeFileReadAfterACutOneIsKept)
{
    PluginHost host;
    const std::string whole = ReadFile(Example("tower-with-feet.vek"));
    const auto cut = vektest::Home() / "cut.vek";
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
    ASSERT_EQ(host.Run({ "ImportVek", cut.string(), "ImportVek", Example("tower-with-feet.vek") }), 0);
    EXPECT_TRUE(host.Printed("数据顺利导入"));
    EXPECT_GT(PluginTower().Jg.GetNodeNum(), 0);
}

TEST(ModelPathStem, KeepsTheFolderWhenAFolderNameHoldsADot)
{
    EXPECT_EQ(ModelPathStem("/home/a.b/tower.vek"), CString("/home/a.b/tower"));
    EXPECT_EQ(ModelPathStem("/home/a/tower.v2.vek"), CString("/home/a/tower"));
    EXPECT_EQ(ModelPathStem("/home/a.b/tower"), CString());
}

TEST(FileProp, ShowsTheModelAndCopiesTheEditedTextsBack)
{
    PluginHost host;
    ASSERT_EQ(host.Run({ "ImportVek", Example("tower.vek") }), 0);
    ASSERT_EQ(host.Run({ "FileProp", "m_sPrjName=线路工程", "m_nTaNum=3", "m_sTabulator=张三", "OK" }), 0);
    EXPECT_STREQ(PluginTower().m_sPrjName, "线路工程");
    EXPECT_EQ(PluginTower().m_nTaNum, 3);
    EXPECT_EQ(TowerTabulator(), CString("张三"));
    // The tabulator outlives closing the model; the edit takes no more than the field holds.
    ASSERT_EQ(host.Run({ "CloseVek", "FileProp", "m_sTaType=" + std::string(50, 'x'), "OK" }), 0);
    EXPECT_EQ(std::string(PluginTower().m_sTaType), std::string(49, 'x'));
    EXPECT_EQ(TowerTabulator(), CString("张三"));
}
