// The face drawings of the example tower with feet drawn by the cadhost program with MapZun
// loaded, each plotted to a PNG picture kept in the build folder ("face-drawings/") for a person
// to look at (the front face drawing also for the user's guide).
#include "plugin_fixture.h"

#include "model/parts/angle/jgpart.h"
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

using namespace plugintest;

namespace {

std::string Head(const std::filesystem::path& path, size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(n, '\0');
    in.read(head.data(), std::streamsize(n));
    return head;
}

std::string Point(double x, double y)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f,%.6f", x, y);
    return text;
}

} // namespace

TEST(FaceDrawingPictures, EveryFaceDrawingOfTheExampleTowerIsPlotted)
{
    WriteDefaultTowerSys();
    const std::filesystem::path folder = FACE_DRAWING_PNG_DIR;
    std::filesystem::create_directories(folder);

    // The front face of the example as a view file, and an angle of the front face whose end
    // nodes have partners behind them, picked a quarter along its line in the general drawing.
    const auto view = vektest::Home() / "front.vew";
    std::vector<std::string> spread, spreadStru;
    {
        PluginHost host;
        ImportVekFile(Example("tower-with-feet.vek"));
        CTower& tower = PluginTower();
        std::ofstream out(view);
        out << "0 0 0\n1 0 0\n0 0 -1\n0 1 0\n";
        for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext()) {
            if (jg->layer[2] == 'Q' && jg->startNode && jg->endNode)
                out << std::hex << std::uppercase << jg->handle << "\n" << jg->startNode->handle << "\n"
                    << jg->endNode->handle << "\n";
            if (spread.empty() && jg->startNode && jg->endNode && tower.Node.FromHandle(jg->startNode->mirXHandle)
                && tower.Node.FromHandle(jg->endNode->mirXHandle) && jg->startNode->pos.x < 0 && jg->endNode->pos.x < 0
                && jg->startNode->pos.y < 0 && jg->endNode->pos.y < 0) {
                const f3dPoint a = jg->startNode->pos, b = jg->endNode->pos;
                const f3dPoint at = a + (b - a) * 0.25;
                spread = { "SumFrontFace", "", "SpreadFaceLine", Point(at.x / 100, -at.z / 100),
                           Point(at.x / 100 - 10, -at.z / 100), "" };
                spreadStru = spread;
                spreadStru[2] = "SpreadFaceStru";
                spreadStru.back() = "OK"; // the face dialog, then the insertion point
                spreadStru.push_back("");
            }
        }
    }
    ASSERT_FALSE(spread.empty());

    struct Drawing {
        const char* name;
        std::vector<std::string> lines;
    };
    const std::vector<Drawing> drawings {
        { "SumFrontFace", { "SumFrontFace", "" } },
        { "SumSideFace", { "SumSideFace", "" } },
        { "DimSegI", { "SumFrontFace", "", "DimSegI", "0,0", "0,-50" } }, // a mark a segment
        { "SpreadFaceLine", spread },
        { "RandomFaceLine", { "RandomFaceLine", view.string(), "" } },
        { "SpreadFaceStru", spreadStru },
        { "RandomFaceStru", { "RandomFaceStru", view.string(), "OK", "" } },
    };
    for (const Drawing& drawing : drawings) {
        const auto png = folder / (std::string(drawing.name) + ".png");
        std::filesystem::remove(png);
        const auto script = vektest::Home() / (std::string(drawing.name) + ".scr");
        {
            std::ofstream out(script);
            out << "ImportVek\n" << Example("tower-with-feet.vek") << "\n";
            for (const std::string& line : drawing.lines)
                out << line << "\n";
            out << "-PLOT\nn\n\n" << png.string() << "\n\nQUIT\n";
        }
        StartResult run = RunProgram({ CADHOST_PROGRAM, "--load", MAPZUN_MODULE, "--script", script.string() }, true);
        ASSERT_TRUE(run.started) << run.error;
        EXPECT_EQ(run.exitCode, 0) << drawing.name << run.output;
        EXPECT_EQ(run.output.find("此命令尚未提供"), std::string::npos) << run.output;
        EXPECT_EQ(Head(png, 8), "\x89PNG\r\n\x1a\n") << drawing.name << run.output;
        EXPECT_GT(std::filesystem::exists(png) ? std::filesystem::file_size(png) : 0, 1000u) << drawing.name;
    }
    // The user's guide shows the front face drawing; VEK_WRITE_GUIDE=1 makes its picture anew.
    if (const char* write = std::getenv("VEK_WRITE_GUIDE"); write && *write == '1')
        std::filesystem::copy_file(folder / "SumFrontFace.png",
            std::filesystem::path(CADPLUGIN_SOURCE_DIR).parent_path() / "help" / "pictures" / "plugin-front-face.png",
            std::filesystem::copy_options::overwrite_existing);

    // The example carries no leg members: the leg drawings draw nothing. It is divided into
    // segments: the segment drawings of the current one (the first) are drawn and placed.
    const auto script = vektest::Home() / "segments.scr";
    std::ofstream(script) << "ImportVek\n" << Example("tower-with-feet.vek")
                          << "\nFrontMutiLeg\n\nSideMutiLeg\n\nFrontSegLine\nOK\n0,0\nSideSegLine\nOK\n0,-100\nQUIT\n";
    StartResult run = RunProgram({ CADHOST_PROGRAM, "--load", MAPZUN_MODULE, "--script", script.string() }, true);
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("没有选到足够的合法角钢或节点"), std::string::npos) << run.output;
    size_t placed = 0;
    // The segment drawings' own prompt (the leg drawings ask "请输入插入点").
    for (size_t at = run.output.find("\n输入插入点"); at != std::string::npos; at = run.output.find("\n输入插入点", at + 1))
        ++placed;
    EXPECT_EQ(placed, 2u) << run.output;
}

// The leg joint's wrap angle stood in the single-line drawings as a short stray line beside the
// leg it splices. A single-line drawing shows the members; the joint has its joint line.
TEST(FaceDrawingPictures, TheJointsWrapAnglesStayOutOfTheSingleLineDrawings)
{
    WriteDefaultTowerSys();
    std::set<std::string> wraps, members;
    {
        PluginHost host;
        ImportVekFile(Example("tower-with-feet.vek"));
        for (CJgPart& jg : PluginTower().Jg) {
            char handle[16];
            std::snprintf(handle, sizeof handle, "90:%u", unsigned(jg.handle));
            ((jg.classFlags & JG_CLASS_WRAP) ? wraps : members).insert(handle);
        }
    }
    ASSERT_FALSE(wraps.empty()); // the example's leg joint
    const auto saved = vektest::Home() / "front-lines.dxf";
    const auto script = vektest::Home() / "front-lines.scr";
    std::ofstream(script) << "ImportVek\n" << Example("tower-with-feet.vek") << "\nSumFrontFace\n\nSAVEAS\n" << saved.string()
                          << "\nQUIT\n";
    RunHostScript(script);
    const std::string listing = EzdxfListing(saved);
    size_t memberLines = 0;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("xrecord ", 0) != 0)
            continue;
        const std::string tag = line.substr(line.rfind(' ') + 1);
        EXPECT_FALSE(wraps.count(tag)) << line;
        memberLines += members.count(tag);
    }
    EXPECT_GT(memberLines, 4u) << listing.substr(0, 2000);
}
