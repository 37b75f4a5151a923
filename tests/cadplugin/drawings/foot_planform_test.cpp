// The foot-plate planform run from the host's command line: a foot worked
// out by hand (base plate with four anchor bolts, a square rib, a rib at 60 degrees, a base angle
// rising from it and one running down), and the example tower's feet in a frame, plotted and read
// back by an outside reader.
#include "face_tower.h"

#include "cadplugin/drawings/foot_planform.h"
#include "cadplugin/drawings/stru_ls_list.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "platform/process.h"

#include <cstdio>
#include <fstream>

using namespace facetest;

namespace {

const Drawn* FindLine(const std::vector<Drawn>& all, f3dPoint a, f3dPoint b)
{
    for (const Drawn& d : all)
        if (IsLineBetween(d, a, b))
            return &d;
    return nullptr;
}

std::string Hex(uint32_t h)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", h);
    return text;
}

bool AllFinite(const std::vector<Drawn>& all)
{
    for (const Drawn& d : all)
        if (!std::isfinite(d.a.x) || !std::isfinite(d.a.y) || !std::isfinite(d.b.x) || !std::isfinite(d.b.y))
            return false;
    return true;
}

const char* Python() { return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

} // namespace

// The foot stands at (1000, 1000, 0) with the world's axes; everything below is in foot
// coordinates, which the plan draws divided by the scale.
struct FootPlan : ::testing::Test {
    FootPlan()
    {
        tower.Empty();
        base = tower.Node.Add(true);
        base->pos = f3dPoint(1000, 1000, 0);
        foot = tower.Foot.Add(true);
        foot->ucs = MakeUcs(base->pos, f3dPoint(1, 0, 0), f3dPoint(0, 1, 0), f3dPoint(0, 0, 1));
        foot->baseNodeHandle = base->handle;
        // base plate 400 x 400 about the origin, M20 anchor bolts at (+-100, +-100)
        plate = Plate(foot->ucs, { { -200, -200 }, { 200, -200 }, { 200, 200 }, { -200, 200 } }, 20);
        for (const f3dPoint& at : { f3dPoint(100, 100), f3dPoint(-100, 100), f3dPoint(-100, -100), f3dPoint(100, -100) }) {
            CLsPart* bolt = tower.Ls.Add(true);
            bolt->basePos = base->pos + at;
            bolt->workNorm = f3dPoint(0, 0, 1);
            bolt->diameter = 20;
            bolt->holeDIncrement = 1.5;
            plate->lsRefList->Append(bolt, 1);
        }
        // a square rib in the plane x = 50, 300 long, 10 thick
        rib = Plate(MakeUcs(base->pos + f3dPoint(50, 0, 0), f3dPoint(0, 1, 0), f3dPoint(0, 0, 1), f3dPoint(1, 0, 0)),
                    { { -150, 0 }, { 150, 0 }, { 150, 200 }, { -150, 200 } }, 10);
        // a rib through x = -100 leaning at 60 degrees to the foot plate, 200 long
        const double s = std::sqrt(3.0) / 2;
        leaning = Plate(MakeUcs(base->pos + f3dPoint(-100, 0, 0), f3dPoint(0, 1, 0), f3dPoint(-0.5, 0, s), f3dPoint(s, 0, 0.5)),
                        { { -100, 0 }, { 100, 0 }, { 100, 150 }, { -100, 150 } }, 10);
        up = Angle(base->pos + f3dPoint(0, 0, 1000));
        down = Angle(base->pos + f3dPoint(0, 0, -1000));
        foot->baseJgHandle = up->handle;
        foot->secondJgHandle = down->handle;
    }
    ~FootPlan() override
    {
        ClearStruLsList();
        tower.Empty();
    }
    CPlankPart* Plate(const UCS_STRU& ucs, std::vector<f3dPoint> outline, int thick)
    {
        CPlankPart* p = tower.Plank.Add(true);
        p->ucs = ucs;
        p->thick = thick;
        for (f3dPoint v : outline) {
            v.feature = 1;
            p->vertexList.append(v);
        }
        foot->plankList.Append(p->handle);
        return p;
    }
    // An angle 100 x 10 from the foot's node, its legs along +x and +y.
    CJgPart* Angle(f3dPoint end)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = base;
        jg->startPos = base->pos;
        jg->endPos = end;
        const bool rising = end.z > base->pos.z;
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        if (!rising) // running down, the X leg lies along +y and the Y leg along +x
            std::swap(jg->normX, jg->normY);
        jg->wingWide = 100;
        jg->wingThick = 10;
        return jg;
    }
    std::vector<Drawn> Plan(const std::string& handle, const char* scale)
    {
        EXPECT_EQ(host.Run({ "DrawFootPlanform", "View=4", "Handle=" + handle, std::string("Scale=") + scale, "OK", "" }), 0);
        return DrawnEntities(host.Db());
    }

    PluginHost host;
    CTower& tower = PluginTower();
    CNode* base;
    CFootPlank* foot;
    CPlankPart *plate, *rib, *leaning;
    CJgPart *up, *down;
};

TEST_F(FootPlan, ThePlanShowsTheBasePlateItsBoltsRibsAndBaseAngles)
{
    const std::vector<Drawn> all = Plan(Hex(foot->handle), "10");
    ASSERT_TRUE(AllFinite(all));
    // the base plate: four sides, the closing one tagged with the plate (kind 3)
    const f3dPoint c[4] = { { -20, -20 }, { 20, -20 }, { 20, 20 }, { -20, 20 } };
    for (int i = 0; i < 4; ++i) {
        const Drawn* side = FindLine(all, c[i], c[(i + 1) % 4]);
        ASSERT_NE(side, nullptr) << i;
        EXPECT_EQ(side->layer, "OUTLINE");
        EXPECT_EQ(side->tag, i == 3 ? plate->handle : 0u) << i;
    }
    // the anchor bolt holes, (20 + 1.5) / 2 / 10 across, untagged
    const std::vector<Drawn> holes = OfKind(all, "CIRCLE");
    ASSERT_EQ(holes.size(), 4u);
    EXPECT_TRUE(Near(holes[0].a, f3dPoint(10, 10)));
    EXPECT_NEAR(holes[0].b.x, 1.075, 1e-9);
    EXPECT_EQ(holes[0].layer, "LSLINE");
    EXPECT_EQ(holes[0].tag, 0u);
    // the centre cross, 5 / 10 x (20 + 1.5) each way
    for (const auto& [a, b] : { std::pair { f3dPoint(-10.75, 0), f3dPoint(10.75, 0) },
                                std::pair { f3dPoint(0, -10.75), f3dPoint(0, 10.75) } }) {
        const Drawn* arm = FindLine(all, a, b);
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->layer, "AXISLINE");
    }
    // the square rib's footprint: 10 thick at x = 50, from y = -150 to 150
    const Drawn* footprint = FindLine(all, f3dPoint(5, -15), f3dPoint(5, 15));
    ASSERT_NE(footprint, nullptr);
    EXPECT_EQ(footprint->tag, rib->handle);
    EXPECT_NE(FindLine(all, f3dPoint(6, -15), f3dPoint(6, 15)), nullptr);
    EXPECT_NE(FindLine(all, f3dPoint(5, -15), f3dPoint(6, -15)), nullptr);
    EXPECT_NE(FindLine(all, f3dPoint(5, 15), f3dPoint(6, 15)), nullptr);
    // the leaning rib: 10 / sin 60 wide in the plane
    const double w = 10 / (std::sqrt(3.0) / 2) / 10;
    const Drawn* leaningPrint = FindLine(all, f3dPoint(-10, -10), f3dPoint(-10, 10));
    ASSERT_NE(leaningPrint, nullptr);
    EXPECT_EQ(leaningPrint->tag, leaning->handle);
    EXPECT_NE(FindLine(all, f3dPoint(-10 + w, -10), f3dPoint(-10 + w, 10)), nullptr);
    // the base angles cut by the foot's plane: the L of 100 x 10, visible rising, hidden running down
    const f3dPoint l[6] = { { 0, 0 }, { 0, 10 }, { 1, 10 }, { 1, 1 }, { 10, 1 }, { 10, 0 } };
    for (int i = 0; i < 6; ++i) {
        int outline = 0, dashed = 0;
        for (const Drawn& d : all)
            if (IsLineBetween(d, l[i], l[(i + 1) % 6])) {
                outline += d.layer == "OUTLINE";
                dashed += d.layer == "DASHLINE";
            }
        EXPECT_EQ(outline, 1) << i;
        EXPECT_EQ(dashed, 1) << i;
    }
    EXPECT_EQ(all.size(), 4u + 4 + 2 + 4 + 4 + 12);
    EXPECT_EQ(host.CountPrinted("输入插入点"), 1);
}

// A combined base angle shows two of its sub-angles, four when they cross; a bent angle and a
// missing one show nothing.
TEST_F(FootPlan, CombinedBaseAnglesShowTheirSubAnglesAndBentOnesNone)
{
    CGroupJgPart* group = tower.GroupJg.Add(true);
    for (uint32_t& son : group->sonJgHandle)
        son = Angle(base->pos + f3dPoint(0, 0, 1000))->handle;
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    foot->baseJgHandle = group->handle;
    struct Case {
        int32_t style;
        uint32_t second;
        size_t angleLines;
    };
    for (const Case& c : { Case { GROUP_JG_DIAGONAL, down->handle, 12u + 6 }, Case { GROUP_JG_T, 0, 12u },
                           Case { GROUP_JG_CROSS, bent->handle, 24u } }) {
        group->groupStyle = c.style;
        foot->secondJgHandle = c.second;
        const size_t before = DrawnEntities(host.Db()).size();
        const size_t drawn = Plan(Hex(foot->handle), "10").size() - before;
        EXPECT_EQ(drawn, 4u + 4 + 2 + 4 + 4 + c.angleLines) << c.style;
    }
}

TEST_F(FootPlan, TheDialogKeepsItsEntriesAndAScaleOfTenHalvesThePlanOfFive)
{
    std::vector<Drawn> all = Plan("0X" + Hex(foot->handle), "5");
    EXPECT_NE(FindLine(all, f3dPoint(-40, -40), f3dPoint(40, -40)), nullptr);
    const size_t first = all.size();
    // the next use starts from the last entries: only the scale changes
    ASSERT_EQ(host.Run({ "DrawFootPlanform", "Scale=10", "OK", "" }), 0);
    all = DrawnEntities(host.Db());
    ASSERT_EQ(all.size(), 2 * first);
    EXPECT_NE(FindLine(std::vector<Drawn>(all.begin() + long(first), all.end()), f3dPoint(-20, -20), f3dPoint(20, -20)),
              nullptr);
    // Cancel draws nothing
    ASSERT_EQ(host.Run({ "DrawFootPlanform", "CANCEL" }), 0);
    EXPECT_EQ(DrawnEntities(host.Db()).size(), 2 * first);
}

TEST_F(FootPlan, AHandleOfNoFootAndAScaleOfZeroDrawNothingWithAMessage)
{
    EXPECT_TRUE(Plan("FFFF", "10").empty());
    EXPECT_TRUE(host.Printed("找不到指定句柄的底脚板！")) << host.Transcript();
    // a scale of zero would put every point at infinity
    EXPECT_TRUE(Plan(Hex(foot->handle), "0").empty());
    EXPECT_TRUE(host.Printed("绘图比例不能为零!")) << host.Transcript();
}

// No bolt gives the cross its size: it is drawn as for an M20 bolt in its hole.
TEST_F(FootPlan, APlateWithoutBoltsDrawsItsCentreCrossAtTheSizeOfAnM20Hole)
{
    plate->EmptyLsRefList();
    const std::vector<Drawn> all = Plan(Hex(foot->handle), "10");
    EXPECT_TRUE(OfKind(all, "CIRCLE").empty());
    EXPECT_NE(FindLine(all, f3dPoint(-10.75, 0), f3dPoint(10.75, 0)), nullptr);
    EXPECT_NE(FindLine(all, f3dPoint(0, -10.75), f3dPoint(0, 10.75)), nullptr);
    ASSERT_TRUE(AllFinite(all));
}

TEST_F(FootPlan, AnOutlineOfZeroPerimeterAndABrokenBoltReferenceStopWithAMessage)
{
    for (f3dPoint* v = plate->vertexList.GetFirst(); v; v = plate->vertexList.GetNext())
        v->Set(0, 0, 0);
    std::vector<Drawn> all = Plan(Hex(foot->handle), "10");
    EXPECT_TRUE(host.Printed("轮廓周长为零")) << host.Transcript();
    EXPECT_TRUE(AllFinite(all));
    EXPECT_EQ(FindLine(all, f3dPoint(0, 0), f3dPoint(0, 0)), nullptr);
    // the base plate is the one with bolts: a reference without its bolt ends the command
    plate->vertexList.GetFirst()->Set(-200, -200);
    plate->vertexList.GetNext()->Set(200, -200);
    plate->lsRefList->AppendEmpty();
    Plan(Hex(foot->handle), "10");
    EXPECT_TRUE(host.Printed("指针遭遇失败")) << host.Transcript();
}

TEST_F(FootPlan, TheElevationsAreSeenFromTheFourSidesThroughTheFootsOrigin)
{
    struct View {
        f3dPoint x, y, z;
    };
    const View views[4] = {
        { { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
        { { 0, -1, 0 }, { 0, 0, -1 }, { 1, 0, 0 } },
        { { -1, 0, 0 }, { 0, 0, -1 }, { 0, -1, 0 } },
        { { 0, 1, 0 }, { 0, 0, -1 }, { -1, 0, 0 } },
    };
    for (int view = 0; view < 4; ++view) {
        const UCS_STRU ucs = FootElevationUcs(*foot, view);
        EXPECT_TRUE(ucs.axis_x == views[view].x && ucs.axis_y == views[view].y && ucs.axis_z == views[view].z) << view;
        EXPECT_TRUE(ucs.origin == foot->ucs.origin);
        ASSERT_EQ(host.Run({ "DrawFootPlanform", "View=" + std::to_string(view), "Handle=" + Hex(foot->handle),
                             "Scale=10", "OK", "" }),
                  0);
        EXPECT_TRUE(AllFinite(DrawnEntities(host.Db()))) << view;
    }
    EXPECT_EQ(host.CountPrinted("输入插入点"), 4);
}

// From the front the base plate and both ribs stand edge-on: strips of their thickness. From the
// right the square rib faces the viewer: its outline in full and its tag point.
TEST_F(FootPlan, TheElevationsDrawThePlatesEdgeOnOrInFull)
{
    ASSERT_EQ(host.Run({ "DrawFootPlanform", "View=0", "Handle=" + Hex(foot->handle), "Scale=10", "OK", "" }), 0);
    std::vector<Drawn> all = DrawnEntities(host.Db());
    // (x, y, z) from the foot's origin drawn at (x / 10, -z / 10)
    for (const auto& [a, b] : { std::pair { f3dPoint(-20, 0), f3dPoint(20, 0) }, std::pair { f3dPoint(-20, -2), f3dPoint(20, -2) },
                                std::pair { f3dPoint(5, 0), f3dPoint(5, -20) }, std::pair { f3dPoint(6, 0), f3dPoint(6, -20) } }) {
        const Drawn* line = FindLine(all, a, b);
        ASSERT_NE(line, nullptr) << a.x << "," << a.y << " " << b.x << "," << b.y;
        EXPECT_NE(line->layer, "0");
    }
    const size_t front = all.size();
    ASSERT_EQ(host.Run({ "DrawFootPlanform", "View=1", "OK", "" }), 0);
    all = DrawnEntities(host.Db());
    const std::vector<Drawn> right(all.begin() + long(front), all.end());
    // seen along +x: (x, y, z) drawn at (-y / 10, -z / 10)
    const f3dPoint c[4] = { { 15, 0 }, { -15, 0 }, { -15, -20 }, { 15, -20 } };
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(FindLine(right, c[i], c[(i + 1) % 4]), nullptr) << i;
    bool tagged = false;
    for (const Drawn& d : OfKind(right, "POINT"))
        tagged |= d.tag == rib->handle && Near(d.a, f3dPoint(0, -10));
    EXPECT_TRUE(tagged);
}

// Every foot of the example in plan and from the front, drawn by the cadhost program, saved,
// read back by ezdxf and plotted to a PNG kept in the build folder ("face-drawings/").
TEST(FootPlanformExample, TheFeetOfTheExampleTowerArePlottedAndReadBack)
{
    std::filesystem::create_directories(ProgramFolder());
    WriteTowerSys(ProgramFolder().string() + "/\n" + VEK_SUPPORT_SYS_DIR);
    std::vector<uint32_t> feet;
    size_t bolts = 0, ribs = 0;
    {
        PluginHost host(false);
        ImportVekFile(Example("tower-with-feet.vek"));
        for (CFootPlank& foot : PluginTower().Foot) {
            feet.push_back(foot.handle);
            for (CPlankPart* p = foot.GetFirstPlank(); p; p = foot.GetNextPlank()) {
                if (std::fabs(p->ucs.axis_z * foot.ucs.axis_z) > 0.97)
                    bolts += p->lsRefList->GetNodeNum();
                else
                    ribs += 1;
            }
        }
    }
    ASSERT_FALSE(feet.empty());
    ASSERT_GT(bolts, 0u);
    ASSERT_GT(ribs, 0u);
    const std::filesystem::path folder = FACE_DRAWING_PNG_DIR;
    std::filesystem::create_directories(folder);
    for (const char* view : { "4", "0" }) {
        const std::string name = std::string("DrawFootPlanform-") + (view[0] == '4' ? "plan" : "front");
        const auto png = folder / (name + ".png");
        const auto dxf = vektest::Home() / (name + ".dxf");
        std::filesystem::remove(png);
        const auto script = vektest::Home() / (name + ".scr");
        {
            std::ofstream out(script);
            out << "ImportVek\n" << Example("tower-with-feet.vek") << "\n";
            // each foot placed 100 drawing units right of the one before
            for (size_t i = 0; i < feet.size(); ++i)
                out << "DrawFootPlanform\nView=" << view << "\nHandle=" << Hex(feet[i]) << "\nScale=10\nOK\n"
                    << 100 * i << ",0\n";
            out << "InsertMapFrm\nFrame=1\nOK\n-300,-300\n";
            out << "SAVEAS\n" << dxf.string() << "\n-PLOT\nn\n\n" << png.string() << "\n\nQUIT\n";
        }
        StartResult run = RunProgram({ CADHOST_PROGRAM, "--load", MAPZUN_MODULE, "--script", script.string() }, true);
        ASSERT_TRUE(run.started) << run.error;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("此命令尚未提供"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("找不到"), std::string::npos) << run.output;
        EXPECT_GT(std::filesystem::exists(png) ? std::filesystem::file_size(png) : 0, 1000u) << name << run.output;
        StartResult read = RunProgram({ Python(), EZDXF_CHECK_SCRIPT, dxf.string() }, true);
        ASSERT_TRUE(read.started && read.exitCode == 0) << read.error << read.output;
        EXPECT_EQ(read.output.rfind("errors 0\n", 0), 0u) << read.output;
        EXPECT_NE(read.output.find("entity INSERT"), std::string::npos) << read.output; // the frame
        EXPECT_NE(read.output.find("block A1 "), std::string::npos) << read.output;
        if (view[0] == '4') {
            // bolt holes, centre crosses and the plates' tags
            EXPECT_NE(read.output.find("entity CIRCLE"), std::string::npos) << read.output;
            EXPECT_NE(read.output.find(" AXISLINE\n"), std::string::npos) << read.output;
            size_t tags = 0;
            for (size_t at = read.output.find(" TOWER_XREC 90:"); at != std::string::npos;
                 at = read.output.find(" TOWER_XREC 90:", at + 1))
                ++tags;
            EXPECT_GE(tags, feet.size()) << read.output;
        }
    }
}
