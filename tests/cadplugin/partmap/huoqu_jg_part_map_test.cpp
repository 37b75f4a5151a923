// The bent angle's drawing record: segments laid end to end, turned into the drawing direction,
// bend allowances off the developed positions, bend notes and lines, and the model left alone.
#include "plugin_fixture.h"

#include "cadplugin/partmap/huoqu_jg_part_map.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "platform/process.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>

using namespace plugintest;

namespace {

constexpr double kRad = std::numbers::pi / 180;

struct BentTower : ::testing::Test {
    BentTower()
    {
        PluginTower().Empty();
        g_sysSetPara.SetDefaults();
        g_sysSetPara.ModulateLongJg = 0;
    }
    ~BentTower() override
    {
        PluginTower().Empty();
        g_sysSetPara.SetDefaults();
    }
    // A segment from a to b with the given leg normals.
    CJgPart* Segment(f3dPoint a, f3dPoint b, f3dPoint normX, f3dPoint normY)
    {
        CJgPart* jg = PluginTower().Jg.Add(true);
        std::strcpy(jg->partNo, "105");
        jg->classFlags = JG_CLASS_SEGMENT;
        jg->segNo = 1;
        jg->startPos = a;
        jg->endPos = b;
        jg->normX = normX;
        jg->normY = normY;
        return jg;
    }
    // Straight up the z axis from z0 to z1: X leg along +x, Y leg along +y.
    CJgPart* Upright(double z0, double z1) { return Segment({ 0, 0, z0 }, { 0, 0, z1 }, { 0, -1, 0 }, { -1, 0, 0 }); }
    CHuoQuJgPart* Bent(std::initializer_list<CJgPart*> segs)
    {
        CHuoQuJgPart* bent = PluginTower().HuoQuJg.Add(true);
        std::strcpy(bent->partNo, "105");
        for (CJgPart* seg : segs)
            bent->segList.Append(seg);
        return bent;
    }
    // A bolt on the leg whose normal is n, at the point p.
    void Bolt(CJgPart* jg, f3dPoint p, f3dPoint n)
    {
        CLsPart* bolt = PluginTower().Ls.Add(true);
        bolt->SetDiameter(20);
        bolt->SetWorkNorm(n);
        bolt->SetBasePoint(p);
        jg->lsRefList->Append(bolt, 0);
    }
    static std::vector<double> Labels(const CHuoQuJgPartMap& map, int below)
    {
        std::vector<double> out;
        for (const POS_LABEL_STRU& label : map.posLabels)
            if (label.below == below)
                out.push_back(label.dist);
        return out;
    }
};

} // namespace

TEST(HuoQuAllowance, RightAngleStraightAndRadiusZero)
{
    EXPECT_NEAR(HuoQuAllowance(std::numbers::pi / 2, 20), 2 * 20 * (1 - std::numbers::pi / 4), 1e-12); // 8.58
    EXPECT_NEAR(HuoQuAllowance(std::numbers::pi, 20), 0, 1e-12);
    EXPECT_EQ(HuoQuAllowance(std::numbers::pi / 3, 0), 0);
}

TEST_F(BentTower, SegmentsInOneLineAddUpWithoutBendNotesAndTheModelKeepsItsOddments)
{
    CJgPart* c = Upright(0, 1000);
    CJgPart* n = Upright(1000, 2000);
    c->startOddment = 10;
    c->endOddment = 7; // at the bend: the drawing counts it 0, the model keeps it
    n->startOddment = 5;
    n->endOddment = -3;
    Bolt(n, { 45, 0, 1500 }, n->normX);
    CHuoQuJgPartMap map;
    ASSERT_TRUE(map.Create(Bent({ c, n })));
    EXPECT_TRUE(map.huoQuNotes.empty());
    EXPECT_TRUE(map.huoQuLines.empty());
    // First segment 1010 long; the hole 500 into the second; the end 1010 + 997.
    const std::vector<double> labels = Labels(map, 1);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_NEAR(labels[0], 1510, 1e-9);
    EXPECT_NEAR(labels[1], 2007, 1e-9);
    EXPECT_EQ(c->startOddment, 10);
    EXPECT_EQ(c->endOddment, 7);
    EXPECT_EQ(n->startOddment, 5);
    EXPECT_EQ(n->endOddment, -3);
    // The outline runs from the first start to the last end; the width dimension stands before it.
    EXPECT_DOUBLE_EQ(map.outlinePt[4].x, 0);
    EXPECT_DOUBLE_EQ(map.outlinePt[5].x, 2007);
    ASSERT_FALSE(map.sizeDims.empty());
    EXPECT_DOUBLE_EQ(map.sizeDims[0].dist, 100);
    EXPECT_DOUBLE_EQ(map.sizeDims[0].dimLinePos.x, -35);
    // A second drawing of the same bent angle is the same drawing.
    CHuoQuJgPartMap again;
    again.Create(PluginTower().HuoQuJg.GetFirst());
    EXPECT_EQ(Labels(again, 1), labels);
}

TEST_F(BentTower, AnXLegBendOfFifteenDegreesGivesItsNoteAndBendLine)
{
    const double s = std::sin(15 * kRad), co = std::cos(15 * kRad);
    CJgPart* c = Upright(0, 1000);
    CJgPart* n = Segment({ 0, 0, 1000 }, { 0, 1000 * s, 1000 + 1000 * co }, { 0, -co, s }, { -1, 0, 0 });
    c->bendDatumWing = 0;
    c->wingThick = 8;
    CHuoQuJgPartMap map;
    map.Create(Bent({ c, n }));
    ASSERT_EQ(map.huoQuNotes.size(), 1u);
    EXPECT_STREQ(map.huoQuNotes[0].note, "X肢内曲15.0度");
    EXPECT_EQ(map.huoQuNotes[0].below, 1);
    EXPECT_DOUBLE_EQ(map.huoQuNotes[0].pos.x, 1000);
    EXPECT_DOUBLE_EQ(map.huoQuNotes[0].pos.y, -8);
    ASSERT_EQ(map.huoQuLines.size(), 1u);
    EXPECT_DOUBLE_EQ(map.huoQuLines[0].startPt.y, 0);
    EXPECT_DOUBLE_EQ(map.huoQuLines[0].endPt.y, -200);
    f3dLine line;
    EXPECT_TRUE(map.GetHuoQuLine(&line, 0));
    EXPECT_FALSE(map.GetHuoQuLine(&line, 1));
}

TEST_F(BentTower, TheNotesOfBendsAndTwists)
{
    // The bend seen from the first segment, whose system is the world's: v the next segment's
    // direction, wx its X leg turned back by the bend, so that the twist reads as given.
    struct Case {
        int datum;
        double a, b; // X leg, degrees
        double ay;   // Y leg bend, for datum 2
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        { 0, 15, 2.0, 0, { "X肢内曲15.0度,同时内扭2度" } },
        { 0, 15, 1.9, 0, { "X肢内曲15.0度" } },
        { 0, -15, -3, 0, { "X肢外曲15.0度,同时外扭3度" } },
        { 0, 1.0, 0.9, 0, {} },
        { 0, 1.0, 1.0, 0, { "X肢内曲1.0度" } },
        { 2, 0.6, 0, 0.4, { "X肢内曲0.6度" } },
    };
    for (const Case& k : cases) {
        CJgPart* c = Upright(0, 1000);
        c->bendDatumWing = k.datum;
        CHuoQuJgPartMap map;
        map.width = 100;
        map.thick = 10;
        const double a = k.a * kRad, ay = k.ay * kRad;
        f3dPoint v(std::sin(ay), std::sin(a), 0);
        v.z = std::sqrt(1 - v.x * v.x - v.y * v.y);
        f3dPoint wx(std::cos(k.b * kRad), std::sin(k.b * kRad), 0);
        RotateVectorAroundVector(wx, -a, f3dPoint(1, 0, 0));
        map.AddHuoQuNotes(c, c, 1000, v, wx, f3dPoint(0, 1, 0));
        std::vector<std::string> notes;
        for (const HUOQU_NOTE_STRU& note : map.huoQuNotes)
            notes.push_back(note.note);
        EXPECT_EQ(notes, k.notes) << k.a << " " << k.b;
        EXPECT_EQ(map.huoQuLines.size(), k.notes.size());
        PluginTower().Empty();
    }
}

TEST_F(BentTower, ARightAngleBendTakesHalfItsAllowanceOffBothSides)
{
    CJgPart* c = Upright(0, 1000);
    CJgPart* n = Segment({ 0, 0, 1000 }, { 0, 1000, 1000 }, { 0, 0, 1 }, { -1, 0, 0 });
    c->bendRadius = 20;
    Bolt(c, { 45, 0, 500 }, c->normX);
    Bolt(n, { 45, 300, 1000 }, n->normX);
    CHuoQuJgPartMap map;
    map.Create(Bent({ c, n }));
    const double half = 20 * (1 - std::numbers::pi / 4); // 4.29
    const std::vector<double> labels = Labels(map, 1);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_NEAR(labels[0], 500, 1e-9);
    EXPECT_NEAR(labels[1], 1000 - half, 1e-9);
    EXPECT_NEAR(labels[2], 1300 - 2 * half, 1e-9);
    EXPECT_NEAR(labels[3], 2000 - 2 * half, 1e-9);
    std::vector<double> spacings;
    for (const SIZE_DIM_STRU& dim : map.sizeDims)
        if (dim.angle == 0)
            spacings.push_back(dim.dist);
    EXPECT_EQ(spacings.size(), 4u);
    EXPECT_NEAR(spacings[1], 500 - half, 1e-9);
    EXPECT_NEAR(spacings[2], 300 - half, 1e-9);
    // The bent X leg: its note and its bend line at the end of the first segment.
    ASSERT_EQ(map.huoQuNotes.size(), 1u);
    EXPECT_STREQ(map.huoQuNotes[0].note, "X肢内曲90.0度");
}

TEST_F(BentTower, HolesCloserThanTwoGetNoSpacingAndTheNextGapCountsFromTheFirst)
{
    CJgPart* c = Upright(0, 1000);
    CJgPart* n = Upright(1000, 2000);
    Bolt(c, { 45, 0, 100 }, c->normX);
    Bolt(c, { 45, 0, 101.5 }, c->normX);
    Bolt(c, { 45, 0, 300 }, c->normX);
    CHuoQuJgPartMap map;
    map.Create(Bent({ c, n }));
    EXPECT_EQ(map.xLegHoles.size(), 3u);
    const std::vector<double> labels = Labels(map, 1);
    EXPECT_EQ(labels, (std::vector<double> { 100, 300, 1000 }));
}

TEST_F(BentTower, AFirstSegmentWhoseStartLiesAtTheBendIsTurned)
{
    // Running down from the bend: its free end's oddment starts the drawing and its X leg becomes
    // the drawing's Y leg.
    CJgPart* c = Segment({ 0, 0, 1000 }, { 0, 0, 0 }, { -1, 0, 0 }, { 0, -1, 0 });
    CJgPart* n = Upright(1000, 2000);
    c->endOddment = 20;
    c->startOddment = 15;
    Bolt(c, { 0, 45, 800 }, c->normX);
    CHuoQuJgPartMap map;
    map.Create(Bent({ c, n }));
    EXPECT_TRUE(map.xLegHoles.empty());
    ASSERT_EQ(map.yLegHoles.size(), 1u);
    EXPECT_EQ(Labels(map, 0), (std::vector<double> { 820, 1020 }));
    EXPECT_EQ(c->startOddment, 15);
}

TEST_F(BentTower, ATurnedSegmentTakesItsCutsFromTheOtherEndAndLeg)
{
    // The free end of a turned first segment is its end: its X-leg cut there becomes a Y-leg cut
    // at the drawing's start, and its X-leg cut angle there the start's Y-leg cut angle.
    CJgPart* c = Segment({ 0, 0, 1000 }, { 0, 0, 0 }, { -1, 0, 0 }, { 0, -1, 0 });
    CJgPart* n = Upright(1000, 2000);
    c->cutAngle[4] = 30; // end, X leg: length
    c->cutAngle[5] = 20; //            width
    c->cutWingSide[1] = 1;
    c->cutWing[1].L = 40;
    c->cutWing[1].W = 15;
    c->cutWing[1].H = 60;
    CHuoQuJgPartMap map;
    map.Create(Bent({ c, n }));
    // A cut of the Y leg at the start: its outer corner at the root length H, the mirror in y.
    EXPECT_DOUBLE_EQ(map.outlinePt[0].x, 60);
    EXPECT_DOUBLE_EQ(map.outlinePt[0].y, 100);
    EXPECT_DOUBLE_EQ(map.outlinePt[4].x, 40);
    // The start's X-leg cut angle (the segment's Y leg at its end: none) leaves the corner square.
    EXPECT_DOUBLE_EQ(map.outlinePt[8].x, 0);
    std::vector<double> dims;
    for (const SIZE_DIM_STRU& dim : map.sizeDims)
        dims.push_back(dim.dist);
    EXPECT_NE(std::find(dims.begin(), dims.end(), 15.0), dims.end());
    EXPECT_NE(std::find(dims.begin(), dims.end(), 40.0), dims.end());
    EXPECT_EQ(std::find(dims.begin(), dims.end(), 30.0), dims.end()); // a cut leg has no cut angle of its own
}

TEST_F(BentTower, ABentAngleWithOneSegmentDrawsNothing)
{
    CHuoQuJgPartMap map;
    EXPECT_FALSE(map.Create(nullptr));
    EXPECT_TRUE(map.Create(Bent({ Upright(0, 1000) })));
    EXPECT_TRUE(map.sizeDims.empty());
    EXPECT_TRUE(map.startContour.empty());
}

// The example tower with bent legs, drawn by the cadhost program from a script: every angle of its
// segment, the four bent legs among them (one part number), each with its bend line on layer
// HUOQULINE and the notes of its legs' bends; ezdxf reads the drawing back without errors.
TEST(BentLegsExample, TheCadhostProgramDrawsTheBentLegsWithTheirBendLinesAndNotes)
{
    WriteDefaultTowerSys();
    const auto saved = vektest::Home() / "bent-legs.dxf";
    const auto script = vektest::Home() / "bent-legs.scr";
    std::ofstream(script) << "ImportVek\n" << Example("tower-with-bent-legs.vek") << "\nPartMapGroupJg\nSAVEAS\n" << saved.string()
                          << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.output.find("未能绘制"), std::string::npos) << run.output;
    const std::string listing = EzdxfListing(saved);
    EXPECT_EQ(listing.rfind("errors 0\n", 0), 0u) << listing.substr(0, 2000);
    EXPECT_NE(listing.find(" HUOQULINE\n"), std::string::npos) << listing.substr(0, 2000);
    // The legs rise at 1:8 above the bend and 1:4 below it: each leg of the angle turns by about
    // seven degrees.
    size_t notes = 0, titles = 0;
    std::istringstream lines(listing);
    const std::regex note(R"(^text [XY]肢(内|外)曲([0-9]+\.[0-9])度)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, note)) {
            ++notes;
            const double degrees = std::stod(m[2].str());
            EXPECT_GT(degrees, 5.0) << line;
            EXPECT_LT(degrees, 9.0) << line;
        }
        titles += line.rfind("text ", 0) == 0 && line.find("件号") != std::string::npos;
    }
    EXPECT_GE(notes, 1u) << listing.substr(0, 3000);
    EXPECT_EQ(titles, 2u) << listing.substr(0, 3000); // the bent leg and the horizontal
}

// The example's bent node plates on the front structure drawing: each front plate's bend line, drawn
// where it crosses the plate, runs along the horizontal just above its axis line (where the leg's
// two pieces meet), from the upper piece's axis inwards across the plate; then the plates' part
// drawings, each with its bend line and its bend note. ezdxf reads both drawings without errors.
TEST(BentLegsExample, TheCadhostProgramDrawsTheBentPlatesWithTheirBendLines)
{
    WriteBuiltSupportTowerSys();
    const auto saved = vektest::Home() / "bent-plates-stru.dxf";
    const auto script = vektest::Home() / "bent-plates-stru.scr";
    std::ofstream(script) << "ImportVek\n" << Example("tower-with-bent-legs.vek") << "\nFrontSegStru\nOK\n0,0\nSAVEAS\n"
                          << saved.string() << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    const std::string listing = EzdxfListing(saved);
    EXPECT_EQ(listing.rfind("errors 0\n", 0), 0u) << listing.substr(0, 2000);
    double axis = 0;
    std::vector<DrawnItem> bendLines;
    for (const DrawnItem& item : DrawingGeometry(saved)) {
        if (item.kind == "LINE" && item.layer == "HUOQULINE")
            bendLines.push_back(item);
        // The horizontal's axis: the one level axis line.
        if (item.kind == "LINE" && item.layer == "AXISLINE" && std::fabs(item.v[1] - item.v[3]) < 1e-6)
            axis = item.v[1];
    }
    ASSERT_EQ(bendLines.size(), 2u) << run.output; // the two front plates'
    EXPECT_NEAR(axis, 0.97, 0.05);
    for (const DrawnItem& line : bendLines) {
        // Level, 11.6 mm (at 1:20) above the horizontal's axis.
        EXPECT_NEAR(line.v[1], 1.55, 0.05);
        EXPECT_NEAR(line.v[3], 1.55, 0.05);
        // Across one plate at a leg, not across the face.
        const double inner = std::min(std::fabs(line.v[0]), std::fabs(line.v[2]));
        const double outer = std::max(std::fabs(line.v[0]), std::fabs(line.v[2]));
        EXPECT_GT(inner, 55);
        EXPECT_NEAR(outer, 72.6, 0.2);
    }

    const auto plates = vektest::Home() / "bent-plates.dxf";
    const auto plateScript = vektest::Home() / "bent-plates.scr";
    std::ofstream(plateScript) << "ImportVek\n" << Example("tower-with-bent-legs.vek") << "\nPartMapGroupPlank\nOK\nSAVEAS\n" << plates.string()
                               << "\nQUIT\n";
    const StartResult drawn = RunHostScript(plateScript);
    ASSERT_TRUE(drawn.started);
    EXPECT_EQ(drawn.output.find("未能绘制"), std::string::npos) << drawn.output;
    const std::string plateListing = EzdxfListing(plates);
    EXPECT_EQ(plateListing.rfind("errors 0\n", 0), 0u) << plateListing.substr(0, 2000);
    size_t plateBendLines = 0, bendNotes = 0, titles = 0;
    const std::regex note(R"(^text (内|外)曲([0-9]+\.[0-9])°)");
    std::istringstream lines(plateListing);
    for (std::string line; std::getline(lines, line);) {
        plateBendLines += line.rfind("entity LINE ", 0) == 0 && line.size() > 10 && line.substr(line.size() - 10) == " HUOQULINE";
        // The plate turns where the leg does: by about seven degrees.
        std::smatch m;
        if (std::regex_search(line, m, note)) {
            ++bendNotes;
            EXPECT_GT(std::stod(m[2].str()), 5.0) << line;
            EXPECT_LT(std::stod(m[2].str()), 9.0) << line;
        }
        titles += line.rfind("text ", 0) == 0 && line.find("单重:") != std::string::npos;
    }
    EXPECT_EQ(titles, 2u) << plateListing.substr(0, 3000); // the plates of the left and right legs' faces, mirror images
    EXPECT_EQ(plateBendLines, titles);
    EXPECT_EQ(bendNotes, titles);
}

// The example's level at the legs' bend, drawn as a spread face (the front horizontal picked on the
// general front drawing with the viewpoint above it: the face spanned by it and its mirror behind,
// seen from above), is a panel closed by the four horizontals' axis lines. DimSimPoly at a point
// inside gives it a similar polygon of four sides, each labelled with the true distance between the
// opposite horizontals' gauge lines: the middle nodes' spacing less each horizontal's gauge line
// inset from its nodes, worked out here from the model. The first point lies in no region: the
// command asked again with every layer shown, and the panel then closed on the horizontals'
// outlines (a polygon of 20 corners).
TEST(BentLegsExample, TheLevelAtTheBendIsLabelledWithASimilarPolygonOfItsTrueSides)
{
    WriteBuiltSupportTowerSys();
    // The model: each horizontal's gauge line on its level leg, as a distance in from its nodes'
    // face of the body.
    double pickX = 0, pickY = 0;
    std::vector<double> expected; // front to back, then left to right
    {
        PluginHost host(false);
        ImportVekFile(Example("tower-with-bent-legs.vek"));
        double gaugeFront = 0, gaugeBack = 0, gaugeLeft = 0, gaugeRight = 0, nodeFront = 0, nodeBack = 0, nodeLeft = 0, nodeRight = 0;
        int horizontals = 0;
        for (CJgPart& jg : PluginTower().Jg) {
            if (jg.layer[1] != 'H' || !jg.startNode || !jg.endNode)
                continue;
            ++horizontals;
            const bool xLevel = std::fabs(jg.GetWingNormX().z) > std::fabs(jg.GetWingNormY().z);
            const f3dPoint v = xLevel ? jg.GetWingVecX() : jg.GetWingVecY();
            JgZhunJu library {};
            ASSERT_TRUE(GetJgZhunJu(library, jg.GetWidth()));
            const double g = jg.useOwnGauge ? (xLevel ? jg.gaugeX[0] : jg.gaugeY[0]) : library.g;
            const f3dPoint a = jg.GetStartPos(), b = jg.GetEndPos();
            const f3dPoint n = jg.startNode->pos;
            const bool alongX = std::fabs(b.x - a.x) > std::fabs(b.y - a.y);
            // Level, square to the body's axis: the gauge line is the same at both ends.
            if (alongX) {
                EXPECT_NEAR(a.y + v.y * g, b.y + v.y * g, 1e-6);
                (n.y > 0 ? gaugeFront : gaugeBack) = a.y + v.y * g;
                (n.y > 0 ? nodeFront : nodeBack) = n.y;
                if (n.y > 0) {
                    // The pick on the general front drawing (1:100, drawing y = -z): on the
                    // horizontal's line, three quarters of the way from its start node.
                    const f3dPoint m = jg.startNode->pos + (jg.endNode->pos - jg.startNode->pos) * 0.75;
                    pickX = m.x / 100;
                    pickY = -m.z / 100;
                }
            } else {
                EXPECT_NEAR(a.x + v.x * g, b.x + v.x * g, 1e-6);
                (n.x > 0 ? gaugeRight : gaugeLeft) = a.x + v.x * g;
                (n.x > 0 ? nodeRight : nodeLeft) = n.x;
            }
        }
        ASSERT_EQ(horizontals, 4);
        // The nodes' spacing, less the two horizontals' insets.
        expected.push_back((nodeFront - nodeBack) - (nodeFront - gaugeFront) - (gaugeBack - nodeBack));
        expected.push_back((nodeRight - nodeLeft) - (nodeRight - gaugeRight) - (gaugeLeft - nodeLeft));
        EXPECT_NEAR(nodeFront - nodeBack, 3000, 1e-6);
        EXPECT_GT(expected[0], 2900);
        EXPECT_LT(expected[0], 3000);
    }
    char pick[96];
    std::snprintf(pick, sizeof pick, "%.6f,%.6f\n%.6f,%.6f\n", pickX, pickY, pickX, pickY + 10);
    const std::string spread = std::string("ImportVek\n") + Example("tower-with-bent-legs.vek") + "\nSumFrontFace\n\nSpreadFaceStru\n"
        + pick + "OK\n0,0\n";

    // The spread face alone: where its axis lines lie.
    const auto plain = vektest::Home() / "bend-level.dxf";
    const auto plainScript = vektest::Home() / "bend-level.scr";
    std::ofstream(plainScript) << spread << "SAVEAS\n" << plain.string() << "\nQUIT\n";
    const StartResult drawn = RunHostScript(plainScript);
    ASSERT_TRUE(drawn.started);
    std::vector<DrawnItem> axes;
    for (const DrawnItem& item : DrawingGeometry(plain))
        if (item.kind == "LINE" && item.layer == "AXISLINE")
            axes.push_back(item);
    ASSERT_EQ(axes.size(), 4u) << drawn.output; // the four horizontals'
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const DrawnItem& axis : axes) {
        const bool level = std::fabs(axis.v[1] - axis.v[3]) < 1e-6;
        EXPECT_TRUE(level || std::fabs(axis.v[0] - axis.v[2]) < 1e-6);
        if (level)
            minY = std::min(minY, axis.v[1]), maxY = std::max(maxY, axis.v[1]);
        else
            minX = std::min(minX, axis.v[0]), maxX = std::max(maxX, axis.v[0]);
    }
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;

    // The same drawing labelled: first a point beside it, in no region, then the panel's middle; the
    // polygon is dragged off the drawing when its texts would lie over other lines.
    const auto saved = vektest::Home() / "bend-level-labelled.dxf";
    const auto script = vektest::Home() / "bend-level-labelled.scr";
    std::ofstream(script) << spread << "DimSimPoly\n" << (maxX + 100) << "," << cy << "\n" << cx << "," << cy << "\n" << (maxX + 200) << "," << cy
                          << "\n\nSAVEAS\n" << saved.string() << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    const std::string listing = EzdxfListing(saved);
    EXPECT_EQ(listing.rfind("errors 0\n", 0), 0u) << listing.substr(0, 2000);
    std::vector<DrawnItem> polygons, texts;
    for (const DrawnItem& item : DrawingGeometry(saved)) {
        if (item.layer == "SIMPOLY" && item.kind == "POLYLINE")
            polygons.push_back(item);
        if (item.layer == "SIMPOLY" && item.kind == "TEXT")
            texts.push_back(item);
    }
    ASSERT_EQ(polygons.size(), 1u) << run.output;
    // Four corners: the panel reduced by the polygon scale, its sides in the drawing's directions.
    const std::vector<double>& v = polygons[0].v;
    ASSERT_EQ(v.size(), 4u + 8u) << run.output;
    const double scale = 0.3;
    for (size_t i = 0; i < 4; ++i) {
        const double dx = v[4 + 2 * ((i + 1) % 4)] - v[4 + 2 * i], dy = v[5 + 2 * ((i + 1) % 4)] - v[5 + 2 * i];
        const bool level = std::fabs(dy) < 1e-3;
        EXPECT_TRUE(level || std::fabs(dx) < 1e-3) << i;
        EXPECT_NEAR(std::hypot(dx, dy), (level ? maxX - minX : maxY - minY) * scale, 1e-3) << i;
    }
    // The texts: the true lengths in millimetres, the drawing being at 1:20.
    ASSERT_EQ(texts.size(), 4u) << run.output;
    std::vector<double> labelled;
    for (const DrawnItem& text : texts)
        labelled.push_back(std::stod(text.text));
    std::sort(labelled.begin(), labelled.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_NEAR(labelled[0], expected[0], 1.0);
    EXPECT_NEAR(labelled[1], expected[0], 1.0);
    EXPECT_NEAR(labelled[2], expected[1], 1.0);
    EXPECT_NEAR(labelled[3], expected[1], 1.0);
}
