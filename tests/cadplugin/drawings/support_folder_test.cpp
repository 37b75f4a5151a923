// Without a support folder, or without "Tower.sys" that names it, the structure drawing lost every
// bolt symbol and InsertMapFrm drew no frame without a word (or after "系统文件读取错误！" twice).
// The cadhost program now names the missing file or folder and the blocks not drawn, once a
// command; with the folder the same script draws them.
#include "plugin_fixture.h"

#include <optional>
#include <set>

using namespace plugintest;

namespace {

// The front structure drawing of the example and the A0 frame, saved.
StartResult DrawStructureAndFrame(const std::filesystem::path& saved)
{
    const auto script = vektest::Home() / "support.scr";
    std::ofstream(script) << "ImportVek\n" << Example("tower-with-feet.vek") << "\nFrontSegStru\nOK\n0,0\n"
                          << "InsertMapFrm\nFrame=0\nOK\n0,0\nSAVEAS\n" << saved.string() << "\nQUIT\n";
    return RunHostScript(script);
}

// The lines of the run that report blocks not drawn.
std::vector<std::string> MissingLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.find("没有画出") != std::string::npos)
            lines.push_back(line);
    return lines;
}

// The block names of a report line: between "图块" and "没有画出", parted by "、".
std::vector<std::string> BlockNames(const std::string& line)
{
    const std::string first = "图块", last = "没有画出", comma = "、";
    const size_t from = line.find(first) + first.size();
    const std::string list = line.substr(from, line.find(last) - from);
    std::vector<std::string> names;
    for (size_t at = 0;;) {
        const size_t next = list.find(comma, at);
        names.push_back(list.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos)
            return names;
        at = next + comma.size();
    }
}

size_t Inserts(const std::filesystem::path& drawing)
{
    return OfKind(DrawingGeometry(drawing), "INSERT").size();
}

} // namespace

TEST(SupportFolder, WithoutTowerSysTheFileAndTheBlocksNotDrawnAreNamedOnce)
{
    std::filesystem::remove(GetSystemFolder() / "Tower.sys");
    const auto saved = vektest::Home() / "no-sys.dxf";
    const StartResult run = DrawStructureAndFrame(saved);
    EXPECT_EQ(Occurrences(run.output, "系统文件读取错误！"), 1u) << run.output;
    const std::vector<std::string> lines = MissingLines(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output; // one a command
    const std::string sys = (GetSystemFolder() / "Tower.sys").string();
    for (const std::string& line : lines)
        EXPECT_NE(line.find("没有支持文件夹(系统文件" + sys + "缺少或没有第2行)"), std::string::npos) << line;
    EXPECT_NE(lines[0].find("图块M"), std::string::npos) << lines[0]; // the bolt symbols
    const std::vector<std::string> names = BlockNames(lines[0]);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << lines[0]; // each once
    EXPECT_NE(lines[1].find("图块A0没有画出"), std::string::npos) << lines[1];
    EXPECT_EQ(Inserts(saved), 0u);
}

TEST(SupportFolder, AMissingFolderIsNamedWithTheBlocksItShouldHaveGiven)
{
    std::filesystem::create_directories(ProgramFolder());
    const std::string folder = (vektest::Home() / "gone" / "Sys").string() + "/";
    WriteTowerSys(ProgramFolder().string() + "/\n" + folder);
    const auto saved = vektest::Home() / "no-folder.dxf";
    const StartResult run = DrawStructureAndFrame(saved);
    EXPECT_EQ(run.output.find("系统文件读取错误！"), std::string::npos) << run.output;
    const std::vector<std::string> lines = MissingLines(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    for (const std::string& line : lines)
        EXPECT_NE(line.find("支持文件夹" + folder + "不存在"), std::string::npos) << line;
    EXPECT_NE(lines[1].find("图块A0.dwg没有画出"), std::string::npos) << lines[1];
}

TEST(SupportFolder, WithTheBuiltFolderTheSymbolsAndTheFrameAreDrawnWithoutAWord)
{
    WriteBuiltSupportTowerSys();
    const auto saved = vektest::Home() / "with-folder.dxf";
    const StartResult run = DrawStructureAndFrame(saved);
    EXPECT_TRUE(MissingLines(run.output).empty()) << run.output;
    size_t frames = 0, symbols = 0;
    for (const DrawnItem& item : OfKind(DrawingGeometry(saved), "INSERT")) {
        frames += item.text == "A0";
        symbols += item.text.rfind("M", 0) == 0;
    }
    EXPECT_EQ(frames, 1u);
    EXPECT_GT(symbols, 10u);
}

// A missing or damaged "Tower.lin" turned the bend, axis and hidden lines solid without a word,
// while a missing bolt symbol or frame was named. The file and the line types not read are now
// named when the drawing is loaded and at the end of each command that made the layers.
TEST(SupportFolder, AMissingOrDamagedLineTypeFileIsNamedWithTheLineTypesNotRead)
{
    const std::string shipped = ReadFile(std::string(MAPZUN_SUPPORT_DIR) + "Tower.lin");
    // The shipped file cut after its first line type, and the pattern lines dropped.
    const std::string firstTypeOnly = shipped.substr(0, shipped.find("*DASHDOT2X"));
    std::string namesOnly;
    {
        std::istringstream in(shipped);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("A,", 0) != 0)
                namesOnly += line + "\n";
    }
    struct Case {
        const char* name;
        std::optional<std::string> text; // none: no file
        const char* why;                 // empty: nothing said
        std::vector<std::string> notRead;
    };
    const Case cases[] = {
        { "missing", std::nullopt, "不存在", { "DIVIDE", "DASHDOT2X", "HIDDEN", "HIDDEN2" } },
        { "garbage", std::string("\x01\x02 not a line type file \xff\n"), "已损坏或缺少线型", { "DIVIDE", "DASHDOT2X", "HIDDEN", "HIDDEN2" } },
        { "cut", firstTypeOnly, "已损坏或缺少线型", { "DASHDOT2X", "HIDDEN", "HIDDEN2" } },
        { "no patterns", namesOnly, "已损坏或缺少线型", { "DIVIDE", "DASHDOT2X", "HIDDEN", "HIDDEN2" } },
        { "shipped", shipped, "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = vektest::Home() / ("lin-" + std::to_string(&c - cases)) / "Sys";
        std::filesystem::create_directories(folder);
        if (c.text)
            std::ofstream(folder / "Tower.lin", std::ios::binary) << *c.text;
        std::filesystem::create_directories(ProgramFolder());
        WriteTowerSys(ProgramFolder().string() + "/\n" + folder.string() + "/");
        const auto saved = vektest::Home() / "lin.dxf";
        const StartResult run = DrawStructureAndFrame(saved);
        std::vector<std::string> said;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);)
            if (line.find("Tower.lin") != std::string::npos)
                said.push_back(line);
        if (!*c.why) {
            EXPECT_TRUE(said.empty()) << run.output;
            continue;
        }
        // Once when the drawing is loaded, once for ImportVek, FrontSegStru and InsertMapFrm each.
        ASSERT_FALSE(said.empty()) << run.output;
        EXPECT_NE(said[0].find((folder / "Tower.lin").string() + c.why), std::string::npos) << said[0];
        for (const char* type : { "DIVIDE", "DASHDOT2X", "HIDDEN2" }) {
            const bool named = said[0].find(type) != std::string::npos;
            EXPECT_EQ(named, std::find(c.notRead.begin(), c.notRead.end(), type) != c.notRead.end()) << type << ": " << said[0];
        }
    }
}
