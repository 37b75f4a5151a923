// The plug-in's start-up: title, commands of "VEK-MENU" in order, "map.set" and "Tower.sys"
// missing, the profile's library paths, the layers of every loaded drawing, unload.
#include "plugin_fixture.h"

#include "cadplugin/settings/sys_set_para.h"
#include "cadhost/sdk/cad_dxf.h"
#include "model/library/library_files.h"
#include "platform/settings.h"

using namespace plugintest;

namespace {

// The expected order of the command table, compared entry by entry below, so a command added to
// the plug-in or moved in its table needs the same change at the same place here.
const std::vector<std::string> kCommandOrder {
    "ImportVek", "CloseVek", "FileProp", "SumFrontFace", "SumSideFace", "FrontMutiLeg", "SideMutiLeg", "DimSegI",
    "SumTaMat", "SelModuleNo", "SelSegI", "FrontSegLine", "SideSegLine", "FrontSegStru", "SideSegStru",
    "SpreadFaceLine", "SpreadFaceStru", "RandomFaceLine", "RandomFaceStru", "DrawFootPlanform", "PartBOM",
    "BoltPadBOM", "DimSpaceSize", "DimMapSize", "DimLsInfo", "DimSimPolyCfg", "DimSimPoly", "DimOddment",
    "DimPartSpec", "DimBoltPad", "PartMapOneByOne", "PartMapGroupJg", "PartMapGroupPlank", "BatchPlotPartMap",
    "PolarCsys", "DefTable", "EnvScaleSet", "EnvGeneralSet", "SysSetImport", "SysSetExport", "JgGuiGeFileImport",
    "LsGuiGeFileImport", "InsertMapFrm",
};

} // namespace

TEST(PluginStartUp, SetsTheTitleRegistersTheCommandsInOrderAndTurnsRunningSnapOff)
{
    PluginHost host;
    EXPECT_EQ(cad::HostTitle(), "Vekora");
    EXPECT_EQ(CurSegI, 1);
    // The sizes must match before the loop starts: it runs over the expected names and uses the
    // same index on the plug-in's table, so a shorter table would be read past its end.
    ASSERT_EQ(PluginCommands().size(), kCommandOrder.size());
    for (size_t i = 0; i < kCommandOrder.size(); ++i) {
        EXPECT_EQ(PluginCommands()[i].name, kCommandOrder[i]);
        EXPECT_TRUE(host.Ed().HasCommand(kCommandOrder[i])) << kCommandOrder[i];
        // DimPartSpec is the one command expected to carry flag value 2; the others must have 0.
        EXPECT_EQ(PluginCommands()[i].flags, kCommandOrder[i] == "DimPartSpec" ? 2 : 0);
    }
    EXPECT_EQ(host.Db().Header().osmode, 0);
    EXPECT_EQ(SupportPath, CString(MAPZUN_SUPPORT_DIR));
}

// A fresh configuration folder has no "map.set" yet: the host started on it with a message box
// that said the settings file could not be opened. It takes the defaults without a word now.
TEST(PluginStartUp, AFreshConfigurationStartsQuietlyOnTheDefaults)
{
    PluginHost host;
    EXPECT_FALSE(host.Printed("打不开指定的配置文件!")) << host.Transcript();
    // Two values stand for the whole set of defaults. The settings exported in the cadhost script
    // test also hold RowHigh=165, so a changed default has to be changed in both tests.
    EXPECT_EQ(g_sysSetPara.RowHigh, 165);
    EXPECT_EQ(g_sysSetPara.SingleLineScale, 100);
}

TEST(PluginStartUp, ReadsTheSettingsFileOfTheProgramFolder)
{
    WriteDefaultTowerSys();
    // The file must be there before the host is built, because the settings are read during
    // start-up. Its single line has to reach two places: the settings value DimLine and the colour
    // of the layer DIMLINE, both 5.
    std::ofstream(ProgramFolder() / "map.set") << "DimLine=5 ;标注线颜色\n";
    PluginHost host;
    EXPECT_FALSE(host.Printed("打不开指定的配置文件!"));
    EXPECT_EQ(g_sysSetPara.DimLine, 5);
    EXPECT_EQ(host.Db().FindLayer("DIMLINE")->colour, 5);
}

TEST(PluginStartUp, AMissingTowerSysIsReportedAndTheHostGoesOnWithoutASupportFolder)
{
    // With false the host starts without a Tower.sys; the commands must still be registered, and
    // CloseVek must run with no model imported.
    PluginHost host(false);
    // Said once, not once for each line the start-up reads.
    EXPECT_EQ(host.CountPrinted("系统文件读取错误！"), 1);
    EXPECT_TRUE(SupportPath.IsEmpty());
    EXPECT_TRUE(host.Ed().HasCommand("ImportVek"));
    EXPECT_EQ(host.Run({ "CloseVek" }), 0);
}

TEST(PluginStartUp, ALastLineWithoutLineFeedIsReadWhole)
{
    WriteTowerSys("/a/b/\n/support/folder/");
    CString line;
    ASSERT_TRUE(ReadTowerSysLine2(line));
    EXPECT_EQ(line, CString("/support/folder/"));
    ASSERT_TRUE(ReadTowerSysLine1(line));
    EXPECT_EQ(line, CString("/a/b/"));
}

TEST(PluginStartUp, RegistryPathsUpToTheLargestBufferAreRead)
{
    // The 150 characters come back whole, while the 60000 give an empty path and not one cut
    // short, which could name a different file.
    const std::string mid(150, 'a'), huge(60000, 'b');
    ASSERT_TRUE(WriteRegistryString(kPluginRegistryKey, "JgGuiGeFile", CString(mid)));
    ASSERT_TRUE(WriteRegistryString(kPluginRegistryKey, "LsGuiGeFile", CString(huge)));
    EXPECT_EQ(ReadJgGuiGeFilePath().Str(), mid);
    EXPECT_TRUE(ReadLsGuiGeFilePath().IsEmpty());
}

TEST(PluginStartUp, UnloadingRemovesTheCommands)
{
    auto host = std::make_unique<PluginHost>();
    // The entry point is called directly while the host object stays alive, so its command list
    // can still be queried afterwards. The two names checked are the first and the last of the
    // expected order.
    MapZunEntryPoint(cad::kUnloadAppMsg, host.get());
    EXPECT_FALSE(host->Ed().HasCommand("ImportVek"));
    EXPECT_FALSE(host->Ed().HasCommand("InsertMapFrm"));
}

TEST(PluginCommandFrame, ACommandThatThrowsIsReportedAndItsLayerAndPointModeGoBack)
{
    PluginHost host;
    host.Db().HeaderForWrite().clayer = "OUTLINE";
    host.Db().HeaderForWrite().pdmode = 0;
    // The handler changes layer and point mode before it throws, so the old values, OUTLINE and 0,
    // can only return if RunPluginCommand restores them on the exception path too. The lambda
    // captures nothing and reaches the drawing through cad::Ed().
    static const PluginCommand failing { "Failing", 0, [] {
        cad::Ed().Db().HeaderForWrite().clayer = "DIMLINE";
        cad::Ed().Db().HeaderForWrite().pdmode = 3;
        throw CString("指针遭遇失败");
    } };
    RunPluginCommand(failing);
    EXPECT_TRUE(host.Printed("指针遭遇失败"));
    EXPECT_EQ(host.Db().Header().clayer, "OUTLINE");
    EXPECT_EQ(host.Db().Header().pdmode, 0);
}

// Every command of the table has its handler; one without says so when it is typed.
TEST(PluginCommandFrame, EveryCommandIsBuiltAndOneWithoutAHandlerSaysSo)
{
    for (const PluginCommand& c : PluginCommands())
        EXPECT_NE(c.handler, nullptr) << c.name;
    PluginHost host;
    // A null handler must end in a message holding the command's name, not in a call through the
    // null pointer.
    RunPluginCommand(PluginCommand { "Unbuilt", 0, nullptr });
    EXPECT_TRUE(host.Printed("Unbuilt: 此命令尚未提供"));
}

TEST(PluginStartUp, LoadsTheProfilesSizeLibrariesAndImportsChosenOnes)
{
    const auto jgt = vektest::Home() / "Tower.jgt";
    const auto lst = vektest::Home() / "Tower.lst";
    // The last argument 1 makes these calls write the libraries; the assertion below makes sure
    // both files exist before the registry points to one of them.
    ReadWriteJgGuiGeFile(jgt.c_str(), 1);
    ReadWriteLsGuiGeFile(lst.c_str(), 1);
    ASSERT_TRUE(std::filesystem::exists(jgt) && std::filesystem::exists(lst));
    ASSERT_TRUE(WriteRegistryString(kPluginRegistryKey, "JgGuiGeFile", CString(jgt.string())));
    // The bolt library's path names a file that was never written, the angle library's an existing
    // one, so start-up must report the first and stay quiet about the second.
    ASSERT_TRUE(WriteRegistryString(kPluginRegistryKey, "LsGuiGeFile", CString((vektest::Home() / "none.lst").string())));
    PluginHost host;
    EXPECT_FALSE(host.Printed("打不开角钢规格库文件"));
    EXPECT_TRUE(host.Printed("打不开螺栓规格库文件,螺栓规格将缺省"));
    // Three imports with one answer each: an existing bolt library, an empty answer, and an angle
    // library that does not exist.
    ASSERT_EQ(host.Run({ "LsGuiGeFileImport", lst.string(), "JgGuiGeFileImport", "", "JgGuiGeFileImport",
                         (vektest::Home() / "gone").string() }),
              0);
    // The count is still the 1 from start-up, so importing the existing bolt library added no
    // second message.
    EXPECT_EQ(host.CountPrinted("打不开螺栓规格库文件"), 1);
    EXPECT_TRUE(host.Printed("打不开角钢规格库文件,角钢规格将缺省"));
}
