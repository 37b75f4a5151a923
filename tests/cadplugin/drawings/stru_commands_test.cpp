// The segment structure drawings run from the host's command line: on the hand-worked face tower,
// and on every segment of the example tower with feet, saved for an outside reader and plotted to
// PNG pictures kept in the build folder ("face-drawings/").
#include "stru_tower.h"

#include "cadhost/plot/plotter.h"
#include "cadhost/sdk/cad_dxf.h"
#include "cadplugin/drawings/face_commands.h"
#include "cadplugin/drawings/stru_ls_list.h"
#include "platform/process.h"
#include "qt_app.h"

#include <cmath>
#include <map>

using namespace facetest;

TEST_F(FaceTower, FrontSegStruDrawsTheSegmentsFarLegsAndKeepsTheSystem)
{
    CurSegI = 1;
    ASSERT_EQ(host.Run({ "FrontSegStru", "OK", "0,-50" }), 0) << host.Transcript();
    std::map<std::string, int> lines;
    std::vector<uint32_t> gaugeTags;
    for (const Drawn& d : OfKind(DrawnEntities(host.Db()), "LINE")) {
        ++lines[d.layer];
        if (d.layer == "AXISLINE")
            gaugeTags.push_back(d.tag);
    }
    // j1 and j2 of segment 1; their X legs face away from the viewer (+y): far, solid edges.
    EXPECT_EQ(lines["OUTLINE"], 8);
    EXPECT_EQ(lines["SINGLELINE"], 2);
    EXPECT_EQ(gaugeTags, (std::vector<uint32_t> { j1->handle, j2->handle }));
    EXPECT_TRUE(Near(LastFaceUcs.axis_z, f3dPoint(0, 1, 0)));
    EXPECT_EQ(host.Db().Header().clayer, "0");
    EXPECT_TRUE(host.Printed("输入插入点"));
    // The side face: j1b alone.
    ASSERT_EQ(host.Run({ "SideSegStru", "OK", "0,-50" }), 0);
    EXPECT_EQ(OfKind(DrawnEntities(host.Db()), "LINE").size(), 12u + 6u);
    // Cancel in the normal dialog draws nothing.
    ASSERT_EQ(host.Run({ "FrontSegStru", "CANCEL" }), 0);
    EXPECT_EQ(OfKind(DrawnEntities(host.Db()), "LINE").size(), 18u);
}

namespace {

// The example imported with segment numbers, which it does not carry: two segments by height, the
// cross arms of the middle with the upper body, each node in the segments of its angles.
void ImportExampleInTwoSegments()
{
    ImportVekFile(Example("tower-with-feet.vek"));
    CTower& tower = PluginTower();
    ASSERT_GT(tower.Jg.GetNodeNum(), 0);
    for (CNode* node = tower.Node.GetFirst(); node; node = tower.Node.GetNext())
        node->linkRec.segNo = 0;
    for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext()) {
        jg->segNo = (jg->startPos.z + jg->endPos.z) / 2 < 4020 ? 1 : 2;
        for (CNode* end : { jg->startNode, jg->endNode })
            if (end && end->linkRec.segNo != jg->segNo)
                (end->linkRec.segNo == 0 ? end->linkRec.segNo : end->AppendModuleRec(9)->segNo) = jg->segNo;
    }
}

} // namespace

TEST(StruExampleSegments, FrontSegStruDrawsEverySegmentOfTheExampleWithoutAMessage)
{
    vektest::EnsureQtApp();
    WriteBuiltSupportTowerSys(); // the bolt symbols' blocks
    PluginHost host(false);
    ImportExampleInTwoSegments();

    const std::filesystem::path folder = FACE_DRAWING_PNG_DIR;
    std::filesystem::create_directories(folder);
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    for (int segment = 1; segment <= 2; ++segment) {
        host.Db().Clear();
        const size_t transcript = host.Ed().Transcript().size();
        // The segment chosen in the dialog's list by its text.
        ASSERT_EQ(host.Run({ "SelSegI", "SegNo=" + std::to_string(segment), "OK", "FrontSegStru", "OK", "0,0" }), 0);
        ASSERT_EQ(CurSegI, segment);
        const auto& said = host.Ed().Transcript();
        for (size_t i = transcript; i < said.size(); ++i)
            for (const char* message : { "未绘制", "没有选到", "绘图比例", "指针遭遇失败", "非法" })
                EXPECT_EQ(said[i].find(message), std::string::npos) << segment << ": " << said[i];
        std::map<std::string, int> lines;
        for (const Drawn& d : OfKind(DrawnEntities(host.Db()), "LINE"))
            ++lines[d.layer];
        EXPECT_GE(lines["OUTLINE"], 8) << segment;
        EXPECT_GE(lines["AXISLINE"], 2) << segment;
        EXPECT_FALSE(strutest::EntitiesOf<cad::Insert>(host.Db()).empty()) << segment; // bolt symbols

        const auto dxf = vektest::Home() / ("FrontSegStru-" + std::to_string(segment) + ".dxf");
        ASSERT_TRUE(cad::WriteDxf(host.Db(), dxf));
        StartResult run = RunProgram({ python, EZDXF_CHECK_SCRIPT, dxf.string() }, true);
        ASSERT_TRUE(run.started && run.exitCode == 0) << run.error << run.output;
        EXPECT_EQ(run.output.rfind("errors 0\n", 0), 0u) << run.output.substr(0, 2000);
        EXPECT_NE(run.output.find(" OUTLINE\n"), std::string::npos);

        const auto png = folder / ("FrontSegStru-" + std::to_string(segment) + ".png");
        std::filesystem::remove(png);
        std::string error;
        EXPECT_TRUE(cad::PlotToFile(host.Db(), host.Db().UpdateExtents(), png, &error)) << error;
        EXPECT_GT(std::filesystem::exists(png) ? std::filesystem::file_size(png) : 0, 1000u) << segment;
    }
}

// Bolt symbols were circles of radius 1 (round holes) beside blocks of radius 2 (bolts with a
// washer mark) whatever the scale: 20 and 40 mm at 1:20, so a group 50 to 80 mm apart merged into
// one blob. Each is now its hole at the drawing's scale, and every pair of the example's bolt
// symbols stands apart at 1:20 and at 1:50.
TEST(StruExampleSegments, BoltSymbolsAreTheirHolesAtTheScaleAndStandApart)
{
    vektest::EnsureQtApp();
    WriteBuiltSupportTowerSys();
    PluginHost host(false);
    ImportExampleInTwoSegments();
    const std::filesystem::path folder = DRAWING_PNG_DIR;
    std::filesystem::create_directories(folder);
    for (int scale : { 20, 50 }) {
        host.Db().Clear();
        ASSERT_EQ(host.Run({ "EnvScaleSet", "StruMapScale=" + std::to_string(scale), "OK", "FrontSegStru", "OK", "0,0" }), 0);
        const auto dxf = vektest::Home() / ("bolts-" + std::to_string(scale) + ".dxf");
        ASSERT_TRUE(cad::WriteDxf(host.Db(), dxf));
        // Every symbol's outer circle: a round hole, or the largest circle of a bolt block.
        struct Symbol {
            double x, y, r;
        };
        std::vector<Symbol> symbols;
        std::map<std::pair<long long, long long>, size_t> blockAt;
        for (const DrawnItem& item : DrawingGeometry(dxf)) {
            if (item.layer != "LSLINE" || (item.kind != "CIRCLE" && item.kind != "HOLE"))
                continue;
            if (item.kind == "HOLE" && (item.text.empty() || item.text[0] != 'M'))
                continue;
            const Symbol s { item.v[0], item.v[1], item.v[2] };
            if (item.kind == "HOLE") {
                const auto key = std::make_pair(std::llround(s.x * 1e4), std::llround(s.y * 1e4));
                if (auto found = blockAt.find(key); found != blockAt.end()) {
                    symbols[found->second].r = std::max(symbols[found->second].r, s.r);
                    continue;
                }
                blockAt[key] = symbols.size();
            }
            symbols.push_back(s);
        }
        ASSERT_GT(symbols.size(), 10u) << scale;
        for (const Symbol& s : symbols) // M16 to M24 holes: 17.5 to 25.5 mm
            EXPECT_LE(s.r, 25.5 / 2 / scale + 1e-9) << scale;
        for (size_t i = 0; i < symbols.size(); ++i)
            for (size_t j = i + 1; j < symbols.size(); ++j) {
                const double apart = std::hypot(symbols[i].x - symbols[j].x, symbols[i].y - symbols[j].y);
                if (apart > 1e-3) // a bolt seen through both legs of a joint draws on itself
                    EXPECT_GT(apart, symbols[i].r + symbols[j].r)
                        << scale << ": " << symbols[i].x << "," << symbols[i].y << " and " << symbols[j].x << "," << symbols[j].y;
            }
        const auto png = folder / ("structure-1-" + std::to_string(scale) + ".png");
        std::string error;
        EXPECT_TRUE(cad::PlotToFile(host.Db(), host.Db().UpdateExtents(), png, &error)) << error;
    }
}

TEST_F(FaceTower, ADamagedBoltReferenceEndsTheStructureDrawingWithItsMessage)
{
    CurSegI = 1;
    j2->lsRefList->AppendEmpty();
    ASSERT_EQ(host.Run({ "FrontSegStru", "OK", "0,-50" }), 0);
    EXPECT_TRUE(host.Printed("指针遭遇失败"));
    EXPECT_FALSE(host.Printed("输入插入点")); // the command ended before placing
    EXPECT_NE(host.Db().Header().clayer, "AXISLINE");
}
