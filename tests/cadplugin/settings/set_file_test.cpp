// The settings file: its 42 lines written exactly, its reading rules, the checked values that
// later divide, and the two commands through their file dialogs.
#include "plugin_fixture.h"

#include "cadplugin/settings/sys_set_para.h"
#include "platform/codepage.h"

#include <cstring>

using namespace plugintest;

namespace {

// The file of the defaults, line by line as the settings file holds it.
const char* const kDefaultLines[] = {
    "结构图设置",
    "MinWingThick=12 ;最小肢厚值",
    "LsKongStyle=0 ;螺栓孔处理方式",
    "DimSpecialLsSpace=1 ;特殊螺栓间距",
    "DimSpecialJgZhunJu=1 ;特殊螺栓间距",
    "DimStruJgLen=1 ;特殊螺栓间距",
    "构件图设置",
    "DimPlankOutline=1 ;标连接板外轮廓", // plate drawings carry their outline sizes
    "DimPlankRayLs=1 ;标注连接板螺栓间隙",
    "GenDecarlCoord=1 ;生成笛卡尔坐标",
    "GenPolarCoord=0 ;生成螺栓极坐标",
    "ModulateLongJg=1 ;调整长角钢",
    "LsDistThreshold=80.0 ;螺栓间隙阈值",
    "nColumnWidth=250 ;构件图列宽",
    "RowHigh=165 ;构件图行宽",
    "CardLayoutBaseRow=1;//构件图以行为基准进行排列",
    "PartRowsN=4 ;构件图每列最多行数",
    "JgCard= ;角钢工艺卡目录",
    "PlankCard= ;板工卡目录",
    "PartMapStyle=0 ;构件图风格样式设置",
    "HoleAugmentInNC=0 ;孔径增大值",
    "CreatePartCard=0;//是否生成工艺卡图框",
    "DimPlankCoord=1;//生成板螺栓、顶点坐标",
    "标注设置",
    "TblHeaderTextSize=6.0 ;表头文本大小",
    "TblContentTextSize=3.0 ;表格内容文本大小",
    "TblCommonTextSize=4.0 ;表格中副标题文本大小",
    "DimArrowSize=1.0 ;尺寸标注箭头大小",
    "DimTextSize=2.0 ;尺寸标注文本大小",
    "JgOddmentTextSize=2.5 ;角钢正负头文本大小",
    "PartGuigeTextSize=2.5 ;构件规格文本大小",
    "PartNoTextSize=2.5 ;构件编号文本大小",
    "SimTriScale=0.300 ;相似形缩放比例",
    "LsGuigeTextSize=2.0 ;螺栓规格信息文本大小",
    "画笔颜色设置",
    "VisibleOutline=7 ;可见轮廓线颜色",
    "DashLine=1 ;虚线颜色",
    "AxisLine=3 ;轴线、对称线颜色",
    "SingleLine=7 ;单线图、总图颜色",
    "LsHoleLine=3 ;螺栓孔颜色",
    "HuoQuLine=6 ;火曲线颜色",
    "DimLine=1 ;标注线颜色",
};

CSysSetPara Parsed(const std::string& utf8Text, std::vector<CString>* refused = nullptr)
{
    CSysSetPara set;
    ParseDrawSetFile(Utf8ToCp936(utf8Text), set, refused);
    return set;
}

} // namespace

TEST(SettingsFile, TheDefaultsAreWrittenAsTheFortyTwoLinesInCodePage936WithTextModeLineEnds)
{
    std::string expected;
    for (const char* line : kDefaultLines)
        expected += Utf8ToCp936(line) + "\r\n";
    ASSERT_EQ(std::size(kDefaultLines), 42u);
    const auto path = vektest::Home() / "defaults.set";
    CSysSetPara set;
    ASSERT_TRUE(WriteDrawSetFilePath(path, set));
    EXPECT_EQ(ReadFile(path), expected);
}

TEST(SettingsFile, SwitchLinesAndRoundingAsWritten)
{
    CSysSetPara set;
    set.CardLayoutBaseRow = 0;
    set.CreatePartCard = 1;
    set.HoleAugmentInNC = 1.5;
    set.LsDistThreshold = 80.5;
    set.JgCard = "/cards/角钢.dwg";
    const std::string text = DrawSetFileText(set).Str();
    EXPECT_NE(text.find("\nCardLayoutBaseRow=0;//构件图以列为基准进行排列\n"), std::string::npos);
    EXPECT_NE(text.find("\nCreatePartCard=1;//是否生成工艺卡图框\n"), std::string::npos);
    EXPECT_NE(text.find("\nHoleAugmentInNC=2 ;孔径增大值\n"), std::string::npos);
    EXPECT_NE(text.find("\nLsDistThreshold=80.5 ;螺栓间隙阈值\n"), std::string::npos);
    EXPECT_NE(text.find("\nJgCard=/cards/角钢.dwg ;角钢工艺卡目录\n"), std::string::npos);

    const CSysSetPara back = Parsed(text);
    EXPECT_EQ(back.CardLayoutBaseRow, 0);
    EXPECT_EQ(back.CreatePartCard, 1);
    EXPECT_EQ(back.HoleAugmentInNC, 2.0);
    EXPECT_EQ(back.LsDistThreshold, 80.0); // read back as a whole number
    // The blank before the comment is not part of the path.
    EXPECT_EQ(back.JgCard, CString("/cards/角钢.dwg"));
}

TEST(SettingsFile, WritingThenReadingGivesBackEverySettingButTheScales)
{
    CSysSetPara set;
    set.MinWingThick = 10;
    set.LsKongStyle = 2;
    set.DimSpecialJgZhunJu = 0;
    set.PartRowsN = 7;
    set.RowHigh = 200;
    set.nColumnWidth = 300;
    set.GenPolarCoord = 1;
    set.PartMapStyle = 1;
    set.PlankCard = "/cards/plate card.dwg";
    set.TblHeaderTextSize = 7.5;
    set.SimTriScale = 0.25;
    set.VisibleOutline = 2;
    set.DimLine = 4;
    set.SingleLineScale = 50;
    const CSysSetPara back = Parsed(DrawSetFileText(set).Str());
    EXPECT_EQ(back.MinWingThick, 10);
    EXPECT_EQ(back.LsKongStyle, 2);
    EXPECT_EQ(back.DimSpecialJgZhunJu, 0);
    EXPECT_EQ(back.PartRowsN, 7);
    EXPECT_EQ(back.RowHigh, 200);
    EXPECT_EQ(back.nColumnWidth, 300);
    EXPECT_EQ(back.GenPolarCoord, 1);
    EXPECT_EQ(back.PartMapStyle, 1);
    EXPECT_EQ(back.PlankCard, CString("/cards/plate card.dwg"));
    EXPECT_EQ(back.TblHeaderTextSize, 7.5);
    EXPECT_EQ(back.SimTriScale, 0.25);
    EXPECT_EQ(back.VisibleOutline, 2);
    EXPECT_EQ(back.DimLine, 4);
    EXPECT_EQ(back.SingleLineScale, 100);
}

TEST(SettingsFile, ReadingRules)
{
    struct Case {
        const char* text;
        std::function<bool(const CSysSetPara&)> holds;
    };
    const Case cases[] = {
        { "DimLine=5 ;标注线颜色\n", [](auto& s) { return s.DimLine == 5 && s.VisibleOutline == 7; } },
        { "dimline=6\n", [](auto& s) { return s.DimLine == 6; } },
        { " DimLine=6\n", [](auto& s) { return s.DimLine == 1; } },
        { "DimLine =6\n", [](auto& s) { return s.DimLine == 1; } },
        { "LsKongStyle=7\n", [](auto& s) { return s.LsKongStyle == 0; } },
        { "LsKongStyle=2\n", [](auto& s) { return s.LsKongStyle == 2; } },
        { "GenPolarCoord=-3\n", [](auto& s) { return s.GenPolarCoord == 1; } },
        { "LsDistThreshold=80.5\n", [](auto& s) { return s.LsDistThreshold == 80.0; } },
        { "HoleAugmentInNC=1.5\n", [](auto& s) { return s.HoleAugmentInNC == 1.5; } },
        { "DimLine=\n", [](auto& s) { return s.DimLine == 1; } },
        { "JgCard=\n", [](auto& s) { return s.JgCard.IsEmpty(); } },
        { "JgCard=/a/b,c.dwg ;x\n", [](auto& s) { return s.JgCard == CString("/a/b"); } },
        { "JgCard=/a/b.dwg", [](auto& s) { return s.JgCard == CString("/a/b.dwg"); } },
        { "PartMapStyle=1'x\n", [](auto& s) { return s.PartMapStyle == 1; } },
        { "PartMapStyle= 1\n", [](auto& s) { return s.PartMapStyle == 0; } },
        { "DimLine=5\nDimLine=9\n", [](auto& s) { return s.DimLine == 9; } },
        { "DimLine=5\r\nAxisLine=4\r\n", [](auto& s) { return s.DimLine == 5 && s.AxisLine == 4; } },
        { "VisibleOutline=999\n", [](auto& s) { return s.VisibleOutline == 999; } }, // colours unchecked
        { "结构图设置\n;comment\n\nOther=3\n", [](auto& s) { return s.DimLine == 1 && s.RowHigh == 165; } },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(Parsed(c.text))) << c.text;
}

TEST(SettingsFile, ALineLongerThanTheReaderTakesIsReadInPieces)
{
    // The first 259 bytes are one line, the rest another: the key at the start of the rest counts.
    const std::string padding(259 - std::string("JgCard=").size(), 'x');
    const CSysSetPara set = Parsed("JgCard=" + padding + "DimLine=8\n");
    EXPECT_EQ(set.JgCard.GetLength(), int(padding.size()));
    EXPECT_EQ(set.DimLine, 8);
}

TEST(SettingsFile, ValuesThatLaterDivideAreCheckedAndReported)
{
    std::vector<CString> refused;
    const CSysSetPara set = Parsed("RowHigh=0\nnColumnWidth=-5\nPartRowsN=0\nTblHeaderTextSize=0\n"
                                   "DimTextSize=nan\nSimTriScale=-1\nPartNoTextSize=3.5\n",
                                   &refused);
    EXPECT_EQ(set.RowHigh, 165);
    EXPECT_EQ(set.nColumnWidth, 250);
    EXPECT_EQ(set.PartRowsN, 4);
    EXPECT_EQ(set.TblHeaderTextSize, 6.0);
    EXPECT_EQ(set.DimTextSize, 2.0);
    EXPECT_EQ(set.SimTriScale, 0.3);
    EXPECT_EQ(set.PartNoTextSize, 3.5);
    EXPECT_EQ(refused.size(), 6u);
    EXPECT_EQ(refused[0], CString("RowHigh=0"));
}

TEST(SettingsFile, AFileThatCannotBeReadOrWrittenKeepsTheRecordWithItsMessage)
{
    PluginHost host;
    g_sysSetPara.DimLine = 4;
    EXPECT_FALSE(ReadDrawSetFilePath(vektest::Home() / "missing.set", g_sysSetPara));
    EXPECT_EQ(g_sysSetPara.DimLine, 4);
    EXPECT_EQ(host.CountPrinted("打不开指定的配置文件!"), 1);
    // A file that cannot be written says so, and why (a folder that is a file here: read-only
    // for anyone, root too).
    std::ofstream(vektest::Home() / "plain") << "x";
    EXPECT_FALSE(WriteDrawSetFilePath(vektest::Home() / "plain" / "x.set", g_sysSetPara));
    EXPECT_TRUE(host.Printed("配置文件不能写入,设置没有保存:")) << host.Transcript();
    EXPECT_TRUE(host.Printed((vektest::Home() / "plain" / "x.set").string())) << host.Transcript();
    EXPECT_TRUE(host.Printed("路径中有一项不是文件夹")) << host.Transcript();
    EXPECT_EQ(host.CountPrinted("打不开指定的配置文件!"), 1);
}

// Without "Tower.sys" the settings sheet saved "map.set" into whatever folder the host was
// started from; the settings go to the configuration root instead, and are read from there.
TEST(SettingsFile, WithoutTowerSysTheSettingsLiveInTheConfigurationRoot)
{
    const auto cwd = vektest::Home() / "work";
    std::filesystem::create_directories(cwd);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(cwd);
    {
        PluginHost host(false);
        ASSERT_EQ(host.Run({ "EnvGeneralSet", "DimLine=5", "OK" }), 0) << host.Transcript();
        EXPECT_FALSE(host.Printed("不能写入")) << host.Transcript();
    }
    std::filesystem::current_path(previous);
    EXPECT_FALSE(std::filesystem::exists(cwd / "map.set"));
    ASSERT_TRUE(std::filesystem::exists(GetConfigRoot() / "map.set"));
    PluginHost again(false);
    EXPECT_EQ(g_sysSetPara.DimLine, 5);
}

TEST(SettingsFile, ExportAndImportThroughTheirFileDialogs)
{
    PluginHost host;
    const auto chosen = vektest::Home() / "mine";
    g_sysSetPara.DimLine = 6;
    ASSERT_EQ(host.Run({ "SysSetExport", chosen.string() }), 0);
    EXPECT_TRUE(std::filesystem::exists(chosen.string() + ".set"));
    g_sysSetPara.DimLine = 2;
    ASSERT_EQ(host.Run({ "SysSetImport", chosen.string() + ".set" }), 0);
    EXPECT_EQ(g_sysSetPara.DimLine, 6);
    // Import does not write "map.set"; a cancelled dialog changes nothing.
    EXPECT_FALSE(std::filesystem::exists(ProgramFolder() / "map.set"));
    ASSERT_EQ(host.Run({ "SysSetImport", "" }), 0);
    EXPECT_EQ(g_sysSetPara.DimLine, 6);
}

// A settings file cut inside a value was read without a word and the cut value used: "RowHigh=300"
// cut to "RowHigh=3" stacked the angle drawings 3 units apart. A file that stops inside a value,
// or before its closing lines, is named as damaged; its whole lines are read (the user's settings
// in them must not give way to the defaults that the next save would write) but never the line
// cut inside its value. A file whose last line only lacks its line end is read whole.
TEST(SettingsFile, AFileCutShortIsReportedAsDamagedAndOnlyItsWholeLinesAreRead)
{
    CSysSetPara written;
    written.nColumnWidth = 260;
    written.RowHigh = 300;
    written.DimLine = 4;
    const auto whole = vektest::Home() / "whole.set";
    ASSERT_TRUE(WriteDrawSetFilePath(whole, written));
    const std::string bytes = ReadFile(whole);
    const size_t rowHigh = bytes.find("RowHigh=300");
    ASSERT_NE(rowHigh, std::string::npos);
    const size_t afterRowHigh = bytes.find('\n', rowHigh) + 1;
    const CSysSetPara defaults;
    struct Case {
        const char* name;
        std::string text;
        const char* said; // empty: read without a word
        int rowHigh;
        int dimLine;
    };
    const Case cases[] = {
        { "inside a value", bytes.substr(0, rowHigh + std::strlen("RowHigh=3")), "数值中间截断", defaults.RowHigh, defaults.DimLine },
        { "after a key", bytes.substr(0, rowHigh + std::strlen("RowHigh=")), "数值中间截断", defaults.RowHigh, defaults.DimLine },
        { "at a line end", bytes.substr(0, afterRowHigh), "缺少结尾的设置行DimLine", 300, defaults.DimLine },
        { "without the last line end", bytes.substr(0, bytes.size() - 2), "", 300, 4 },
        { "whole", bytes, "", 300, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginHost host;
        const auto path = vektest::Home() / "cut.set";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        CSysSetPara set;
        EXPECT_TRUE(ReadDrawSetFilePath(path, set));
        EXPECT_EQ(host.Printed("配置文件" + path.string() + "已损坏("), *c.said != 0) << host.Transcript();
        if (*c.said) {
            EXPECT_TRUE(host.Printed(c.said)) << host.Transcript();
            EXPECT_TRUE(host.Printed("已读入其中完整的设置行,其余设置保持不变")) << host.Transcript();
        }
        EXPECT_EQ(set.nColumnWidth, 260);
        EXPECT_EQ(set.RowHigh, c.rowHigh);
        EXPECT_EQ(set.DimLine, c.dimLine);
        // Only the plug-in's own "map.set" is kept aside.
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".bad"));
    }
}

// The plug-in's "map.set" of a user's settings cut short: its start reads the whole lines and
// keeps the file as "map.set.bad", named in the message, so that EnvGeneralSet → OK, which writes
// the settings whole, loses neither the user's values nor the damaged file.
TEST(SettingsFile, ADamagedMapSetIsKeptAsideAndItsValuesSurviveTheNextSave)
{
    CSysSetPara users;
    users.nColumnWidth = 260;
    users.RowHigh = 180;
    users.DimLine = 4;
    const auto mapSet = GetConfigRoot() / "map.set";
    ASSERT_TRUE(WriteDrawSetFilePath(mapSet, users));
    std::string bytes = ReadFile(mapSet);
    bytes.resize(bytes.find("PartRowsN=") + std::strlen("PartRowsN=")); // cut in the middle of a line
    std::ofstream(mapSet, std::ios::binary | std::ios::trunc) << bytes;

    PluginHost host(false);
    const auto kept = GetConfigRoot() / "map.set.bad";
    EXPECT_TRUE(host.Printed("配置文件" + mapSet.string() + "已损坏(")) << host.Transcript();
    EXPECT_TRUE(host.Printed("原文件已保留为 " + kept.string())) << host.Transcript();
    EXPECT_EQ(ReadFile(kept), bytes);
    EXPECT_EQ(g_sysSetPara.RowHigh, 180);
    ASSERT_EQ(host.Run({ "EnvGeneralSet", "OK" }), 0) << host.Transcript();
    CSysSetPara saved;
    const int damaged = host.CountPrinted("已损坏");
    EXPECT_TRUE(ReadDrawSetFilePath(mapSet, saved));
    EXPECT_EQ(host.CountPrinted("已损坏"), damaged) << host.Transcript();
    EXPECT_EQ(saved.nColumnWidth, 260);
    EXPECT_EQ(saved.RowHigh, 180);
    EXPECT_EQ(saved.DimLine, CSysSetPara().DimLine); // cut off: the default, as the start said
    EXPECT_EQ(ReadFile(kept), bytes);
}
