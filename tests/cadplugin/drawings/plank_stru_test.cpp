// The plate of a structure drawing, worked out by hand: a flat plate seen in full, a plate bent
// once seen edge-on, the automatic choice between the two, pad plates, bolt rays and their special
// spacings, and the plates that cannot be drawn.
#include "face_tower.h"
#include "example_model.h"

#include "cadplugin/drawings/plank_stru.h"
#include "cadplugin/drawings/stru_ls_list.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <fstream>
#include <tuple>
#include <utility>

using namespace facetest;

namespace {

// The front face as the segment drawings see it: (x, y, z) drawn at (x, -z) before the scale.
const UCS_STRU kFront = MakeUcs(f3dPoint(), f3dPoint(1, 0, 0), f3dPoint(0, 0, -1), f3dPoint(0, 1, 0));
const UCS_STRU kWorld = MakeUcs(f3dPoint(), f3dPoint(1, 0, 0), f3dPoint(0, 1, 0), f3dPoint(0, 0, 1));

f3dPoint Vertex(double x, double y, int face)
{
    f3dPoint v(x, y, 0);
    v.feature = face;
    return v;
}

int CountLines(const std::vector<Drawn>& all, f3dPoint a, f3dPoint b)
{
    int n = 0;
    for (const Drawn& d : all)
        n += IsLineBetween(d, a, b);
    return n;
}

struct PlankStru : ::testing::Test {
    PlankStru()
    {
        tower.Empty();
        ClearStruLsList();
        LsSpaceDimList.Empty();
        g_entSelSet.Reset();
    }
    ~PlankStru() override
    {
        ClearStruLsList();
        LsSpaceDimList.Empty();
        tower.Empty();
    }
    CPlankPart* Plate(const UCS_STRU& ucs, std::vector<f3dPoint> outline, int thick = 10)
    {
        CPlankPart* plate = tower.Plank.Add(true);
        plate->ucs = ucs;
        plate->thick = thick;
        for (const f3dPoint& v : outline)
            plate->vertexList.append(v);
        return plate;
    }
    CLsPart* Bolt(CPlankPart* plate, f3dPoint world, f3dPoint norm, int diameter = 20, uint32_t rays = 1)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->basePos = world;
        bolt->workNorm = norm;
        bolt->diameter = diameter;
        bolt->rayNoWord = rays;
        if (plate)
            plate->lsRefList->Append(bolt, 1);
        return bolt;
    }
    std::vector<Drawn> All() { return DrawnEntities(host.Db()); }

    PluginHost host;
    CTower& tower = PluginTower();
    cad::Handle space = GetModelSpaceRecord();
};

// A plate 200 x 100 on the front face at y = -500, its corner at height 1000, with two bolts.
const UCS_STRU kFrontPlate = MakeUcs(f3dPoint(0, -500, 1000), f3dPoint(1, 0, 0), f3dPoint(0, 0, 1), f3dPoint(0, -1, 0));
const std::vector<f3dPoint> kRectangle { Vertex(0, 0, 1), Vertex(200, 0, 1), Vertex(200, 100, 1), Vertex(0, 100, 1) };

} // namespace

TEST_F(PlankStru, AFlatPlateFacingTheDrawingIsDrawnInFullWithItsTagPointAndBolts)
{
    CPlankPart* plate = Plate(kFrontPlate, kRectangle);
    Bolt(plate, f3dPoint(50, -500, 1050), f3dPoint(0, 1, 0));
    Bolt(plate, f3dPoint(150, -500, 1050), f3dPoint(0, 1, 0));
    SetCurLayer("0");
    // scale 10: plate (x, y) lies at world (x, -500, 1000 + y), drawn at (x / 10, -(1000 + y) / 10)
    EXPECT_EQ(DrawPlankStru(space, *plate, kFront, 10, PLANK_DRAW_AUTO), 1);
    const std::vector<Drawn> all = All();
    ASSERT_EQ(all.size(), 5u);
    const f3dPoint corners[4] = { { 0, -100 }, { 20, -100 }, { 20, -110 }, { 0, -110 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(IsLineBetween(all[size_t(i)], corners[i], corners[(i + 1) % 4])) << i;
        EXPECT_EQ(all[size_t(i)].layer, "OUTLINE");
        EXPECT_EQ(all[size_t(i)].tag, 0u);
    }
    // the wire centroid of the rectangle carries the plate's handle with kind 3
    EXPECT_EQ(all[4].kind, "POINT");
    EXPECT_TRUE(Near(all[4].a, f3dPoint(10, -105)));
    EXPECT_EQ(all[4].tag, plate->handle);
    int32_t kind = 0;
    GetEntXrecHandle(g_entSelSet.Set().Items().back(), &kind);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(host.Db().Header().clayer, "OUTLINE");
    // both bolts listed once, seen end-on
    ASSERT_EQ(StruLsList.GetNodeNum(), 2);
    for (LS_DRAW_STRU* r = StruLsList.GetFirst(); r; r = StruLsList.GetNext())
        EXPECT_EQ(r->sideView, 0);
}

TEST_F(PlankStru, APlateBentOnceAndSeenAlongItsBendIsTwoThickStripsMeetingAtTheBend)
{
    // The plate's origin lies on its base face only: a bent face is placed through its bend line.
    // Base face in the plane y = 0 (normal -y), 100 wide in x and 100 high in z; bent at x = 100 by
    // 90 degrees onto the plane x = 100 (normal +x), 50 wide. Seen from above (drawing = world) the
    // bend line stands end on: the base face is the strip y 0 to -10 from x 0 to 100, the bent face
    // the strip x 100 to 110 from y 0 to 50.
    CPlankPart* plate = Plate(MakeUcs(f3dPoint(), f3dPoint(1, 0, 0), f3dPoint(0, 0, 1), f3dPoint(0, -1, 0)),
                              { Vertex(0, 0, 1), Vertex(100, 0, 12), Vertex(150, 0, 2), Vertex(150, 100, 2),
                                Vertex(100, 100, 12), Vertex(0, 100, 1) });
    plate->faceCount = 2;
    plate->EditBends().huoQuNorm[0] = f3dPoint(1, 0, 0);
    plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(100, 0, 0), f3dPoint(100, 100, 0));
    Bolt(plate, f3dPoint(50, 0, 50), f3dPoint(0, -1, 0));
    EXPECT_EQ(DrawPlankStru(space, *plate, kWorld, 1, PLANK_DRAW_AUTO), 1);
    const std::vector<Drawn> all = All();
    const std::vector<Drawn> lines = OfKind(all, "LINE");
    // base face: both long sides and the free end only (its bend end meets the bent face)
    EXPECT_EQ(CountLines(lines, f3dPoint(100, 0), f3dPoint(0, 0)), 1);
    EXPECT_EQ(CountLines(lines, f3dPoint(100, -10), f3dPoint(0, -10)), 1);
    EXPECT_EQ(CountLines(lines, f3dPoint(0, 0), f3dPoint(0, -10)), 1);
    // bent face: both long sides and its free end
    EXPECT_EQ(CountLines(lines, f3dPoint(100, 50), f3dPoint(100, 0)), 1);
    EXPECT_EQ(CountLines(lines, f3dPoint(110, 50), f3dPoint(110, 0)), 1);
    EXPECT_EQ(CountLines(lines, f3dPoint(100, 50), f3dPoint(110, 50)), 1);
    // and the bend line, seen end on, on HUOQULINE
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6].layer, "HUOQULINE");
    EXPECT_TRUE(IsLineBetween(lines[6], f3dPoint(100, 0), f3dPoint(100, 0)));
    ASSERT_EQ(OfKind(all, "POINT").size(), 1u);
    EXPECT_EQ(OfKind(all, "POINT")[0].tag, plate->handle);
    // an edge-on plate leaves its bolts to the parts that show them
    EXPECT_EQ(StruLsList.GetNodeNum(), 0);

    // tilted so that the bend's direction is 0.9 off the view: only the base face takes part, with
    // its end lines at both ends
    const double c = 0.9, s = std::sqrt(1 - c * c);
    const UCS_STRU tilted = MakeUcs(f3dPoint(), f3dPoint(1, 0, 0), f3dPoint(0, c, -s), f3dPoint(0, s, c));
    EXPECT_EQ(DrawPlankStru(space, *plate, tilted, 1, PLANK_DRAW_EDGE_ON), 1);
    EXPECT_EQ(OfKind(All(), "LINE").size() - lines.size(), 5u); // 4 strip lines and the bend
}

// A bend line is kept as long as the line the bend was designed on (the bend datum angle's), far
// beyond the plate; the drawing shows it only where it crosses the plate's outline, in one piece
// per crossing. Drawn as kept, the bend lines of a tower face's plates ran right across the face,
// on top of each other. The plate lies in z = 0 seen from +z at 1:1, face 2 tilted by 10 degrees.
TEST_F(PlankStru, ABendLineIsDrawnWhereItCrossesThePlatesOutline)
{
    using Stretch = std::pair<f3dPoint, f3dPoint>;
    const struct {
        const char* what;
        std::vector<f3dPoint> outline;
        f3dPoint start, end; // the bend line as kept
        std::vector<Stretch> drawn;
    } cases[] = {
        { "kept long, through its bend vertices",
          { Vertex(0, 0, 1), Vertex(200, 0, 12), Vertex(300, 0, 2), Vertex(300, 150, 2), Vertex(200, 150, 12), Vertex(0, 150, 1) },
          f3dPoint(200, -500), f3dPoint(200, 900), { { f3dPoint(200, 0), f3dPoint(200, 150) } } },
        { "kept short, inside the plate",
          { Vertex(0, 0, 1), Vertex(200, 0, 12), Vertex(300, 0, 2), Vertex(300, 150, 2), Vertex(200, 150, 12), Vertex(0, 150, 1) },
          f3dPoint(200, 30), f3dPoint(200, 100), { { f3dPoint(200, 30), f3dPoint(200, 100) } } },
        { "across a notch: two pieces",
          { Vertex(0, 0, 1), Vertex(300, 0, 1), Vertex(300, 100, 12), Vertex(300, 150, 2), Vertex(250, 150, 2),
            Vertex(250, 100, 12), Vertex(250, 80, 1), Vertex(150, 80, 1), Vertex(150, 100, 12), Vertex(150, 150, 2),
            Vertex(0, 150, 2), Vertex(0, 100, 12) },
          f3dPoint(-400, 100), f3dPoint(700, 100), { { f3dPoint(0, 100), f3dPoint(150, 100) }, { f3dPoint(250, 100), f3dPoint(300, 100) } } },
        { "slanted, through two sides between their corners",
          { Vertex(0, 0, 1), Vertex(300, 0, 1), Vertex(300, 150, 2), Vertex(0, 150, 2) },
          f3dPoint(-100, -30), f3dPoint(500, 270), { { f3dPoint(0, 20), f3dPoint(260, 150) } } },
        { "off the plate", { Vertex(0, 0, 1), Vertex(200, 0, 1), Vertex(200, 150, 1), Vertex(0, 150, 1) },
          f3dPoint(400, -100), f3dPoint(400, 300), {} },
    };
    for (const auto& c : cases) {
        const size_t before = All().size();
        CPlankPart* plate = Plate(kWorld, c.outline);
        plate->faceCount = 2;
        plate->EditBends().huoQuLine[0] = f3dLine(c.start, c.end);
        f3dPoint along = c.end - c.start;
        normalize(along);
        const double tilt = 10 * 3.14159265358979323846 / 180;
        plate->EditBends().huoQuNorm[0] = f3dPoint(0, 0, std::cos(tilt)) - cross_prod(f3dPoint(0, 0, 1), along) * std::sin(tilt);
        ASSERT_EQ(DrawPlankStru(space, *plate, kWorld, 1, PLANK_DRAW_FULL), 1) << c.what;
        const std::vector<Drawn> all = All();
        std::vector<Drawn> bends;
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].layer == "HUOQULINE")
                bends.push_back(all[i]);
        ASSERT_EQ(bends.size(), c.drawn.size()) << c.what;
        for (size_t i = 0; i < bends.size(); ++i) {
            // in order along the line as kept, from its start
            EXPECT_TRUE(Near(bends[i].a, c.drawn[i].first) && Near(bends[i].b, c.drawn[i].second))
                << c.what << ": (" << bends[i].a.x << "," << bends[i].a.y << ")-(" << bends[i].b.x << "," << bends[i].b.y << ")";
            EXPECT_EQ(bends[i].tag, 0u);
        }
    }
}

// A vertex code naming no face of the plate (a damaged file) ends the strip with an end line.
TEST_F(PlankStru, AnEdgeOnVertexCodeOfNoFaceIsAPlainEnd)
{
    CPlankPart* plate = Plate(MakeUcs(f3dPoint(), f3dPoint(1, 0, 0), f3dPoint(0, 0, 1), f3dPoint(0, -1, 0)),
                              { Vertex(0, 0, 1), Vertex(100, 0, 41), Vertex(100, 100, 41), Vertex(0, 100, 1) });
    EXPECT_EQ(DrawPlankStru(space, *plate, kWorld, 1, PLANK_DRAW_EDGE_ON), 1);
    const std::vector<Drawn> lines = OfKind(All(), "LINE");
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(CountLines(lines, f3dPoint(100, 0), f3dPoint(100, -10)), 1);
}

TEST_F(PlankStru, TheAutomaticModeTurnsEdgeOnAtSeventyPointSevenPercent)
{
    struct Case {
        double dot;
        int listed; // bolts registered: only a plate drawn in full registers them
    };
    for (const Case& k : { Case { 0.707, 0 }, Case { 0.708, 1 }, Case { 1.0, 1 } }) {
        ClearStruLsList();
        const double c = k.dot, s = std::sqrt(1 - c * c);
        // plate normal (0, -c, -s) against the front drawing's z (0, 1, 0)
        CPlankPart* plate = Plate(MakeUcs(f3dPoint(), f3dPoint(1, 0, 0), f3dPoint(0, -s, c), f3dPoint(0, -c, -s)), kRectangle);
        Bolt(plate, f3dPoint(50, 0, 0), f3dPoint(0, 1, 0));
        EXPECT_EQ(DrawPlankStru(space, *plate, kFront, 1, PLANK_DRAW_AUTO), 1);
        EXPECT_EQ(StruLsList.GetNodeNum(), k.listed) << k.dot;
    }
}

TEST_F(PlankStru, APlateOfThreeVerticesDrawsNothingButStillListsItsBoltsInFullView)
{
    CPlankPart* plate = Plate(kFrontPlate, { Vertex(0, 0, 1), Vertex(200, 0, 1), Vertex(200, 100, 1) });
    Bolt(plate, f3dPoint(150, -500, 1050), f3dPoint(0, 1, 0));
    EXPECT_EQ(DrawPlankStru(space, *plate, kFront, 10, PLANK_DRAW_FULL), 1);
    EXPECT_TRUE(All().empty());
    EXPECT_EQ(StruLsList.GetNodeNum(), 1);
    // the automatic mode is never resolved for it: nothing is listed
    ClearStruLsList();
    EXPECT_EQ(DrawPlankStru(space, *plate, kFront, 10, PLANK_DRAW_AUTO), 1);
    EXPECT_EQ(StruLsList.GetNodeNum(), 0);
}

// A plate whose outline has no length has no centroid, and a scale of zero no drawing units: each
// stops the plate's drawing with a message instead of drawing at NaN.
TEST_F(PlankStru, AnOutlineOfZeroPerimeterOrAScaleOfZeroStopsThePlateWithAMessage)
{
    CPlankPart* point = Plate(kFrontPlate, { Vertex(5, 5, 1), Vertex(5, 5, 1), Vertex(5, 5, 1), Vertex(5, 5, 1) });
    Bolt(point, f3dPoint(5, -500, 1005), f3dPoint(0, 1, 0));
    CPlankPart* good = Plate(kFrontPlate, kRectangle);
    for (const auto& [plate, scale, message] : { std::tuple { point, 10.0, "轮廓周长为零" },
                                                 std::tuple { good, 0.0, "绘图比例不能为零" } }) {
        const int before = host.CountPrinted(message);
        EXPECT_EQ(DrawPlankStru(space, *plate, kFront, scale, PLANK_DRAW_AUTO), 0);
        EXPECT_EQ(host.CountPrinted(message), before + 1) << host.Transcript();
        EXPECT_TRUE(All().empty());
        EXPECT_EQ(StruLsList.GetNodeNum(), 0);
    }
}

// The pad registers both its bolts while it is drawn; the second, met there for the first time,
// must not draw the pad again inside its own drawing.
TEST_F(PlankStru, APadPlateSharedByTwoBoltsOfAnAngleIsDrawnOnce)
{
    Plate(kFrontPlate, {}); // handles of pad plates start above 0x20
    CPlankPart* pad = Plate(kFrontPlate, kRectangle);
    ASSERT_GT(pad->handle, 0x20u);
    pad->plankStyle = PLANK_STYLE_PAD;
    CLsRefList angleBolts;
    for (double x : { 50.0, 150.0 }) {
        CLsPart* bolt = Bolt(pad, f3dPoint(x, -500, 1050), f3dPoint(0, 1, 0));
        bolt->gasket.gasketType = 1;
        bolt->gasket.padMaster = 1;
        bolt->gasket.padHandle = pad->handle;
        angleBolts.Append(bolt, 1);
    }
    angleBolts.AppendEmpty(); // a reference without a bolt is passed over
    const f3dPoint legNormal(0, -1, 0);
    DrawJgLsRefs(space, angleBolts, kFront, 10, false, &legNormal);
    int marks = 0;
    for (const Drawn& d : OfKind(All(), "POINT"))
        marks += d.tag == pad->handle;
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(OfKind(All(), "LINE").size(), 4u);
    EXPECT_EQ(StruLsList.GetNodeNum(), 2);
    // seen from the side the pad plate is not drawn
    ClearStruLsList();
    g_entSelSet.Reset();
    const size_t before = All().size();
    const f3dPoint side(1, 0, 0);
    DrawJgLsRefs(space, angleBolts, kFront, 10, false, &side);
    EXPECT_EQ(All().size(), before);
    EXPECT_EQ(StruLsList.GetFirst()->sideView, 1);
}

TEST_F(PlankStru, BoltsOfARayAreOrderedAlongItOnceTwoFixItsDirection)
{
    CPlankLsRays rays;
    auto at = [](double x) {
        f3dPoint p(x, 0, 0);
        p.id = int32_t(x + 1000);
        return p;
    };
    for (double x : { 100.0, 0.0, 50.0, 150.0, -50.0 })
        rays.AddLs(1, at(x));
    ASSERT_EQ(rays.groups.size(), 1u);
    std::vector<double> order;
    for (int i = 0; i < rays.groups[0].ptList.GetNodeNum(); ++i)
        order.push_back(rays.groups[0].ptList.GetByIndex(i)->x);
    EXPECT_EQ(order, (std::vector<double> { 150, 100, 50, 0, -50 }));
}

TEST_F(PlankStru, NeighbouringBoltsOffTheLibrarySpacingAreSpecial)
{
    LsSpace space20 {};
    ASSERT_EQ(GetLsSpace(space20, 20), 1);
    const double single = space20.singleRowSpace, end = space20.endSpace;
    struct Case {
        int da, db;
        double distance;
        int special;
    };
    const Case cases[] = {
        { 20, 20, single + 0.4, 0 }, { 20, 20, single + 0.6, 1 }, { 20, 20, single - 0.6, 1 },
        { 20, 16, end + 2.9, 0 }, { 20, 16, end + 3.1, 1 }, { 0, 20, end, 0 }, { 0, 0, 50, 1 },
        { 21, 21, single, 1 }, // a diameter the table lacks
    };
    g_sysSetPara.DimSpecialLsSpace = 1;
    for (const Case& c : cases) {
        LsSpaceDimList.Empty();
        CPlankPart* plate = Plate(kFrontPlate, kRectangle);
        CLsPart* a = Bolt(plate, f3dPoint(20, -500, 1050), f3dPoint(0, 1, 0), c.da);
        CLsPart* b = Bolt(plate, f3dPoint(20 + c.distance, -500, 1050), f3dPoint(0, 1, 0), c.db);
        CPlankLsRays rays;
        rays.Build(*plate);
        ASSERT_EQ(LsSpaceDimList.GetNodeNum(), c.special) << c.da << " " << c.db << " " << c.distance;
        if (c.special) {
            const LS_SPACE_DIM_STRU* r = LsSpaceDimList.GetFirst();
            EXPECT_EQ(uint32_t(r->handleA), a->handle);
            EXPECT_EQ(uint32_t(r->handleB), b->handle);
            EXPECT_NEAR(r->distance, c.distance, 1e-9);
        }
    }
    // switched off in the settings, nothing is collected
    LsSpaceDimList.Empty();
    g_sysSetPara.DimSpecialLsSpace = 0;
    CPlankPart* plate = Plate(kFrontPlate, kRectangle);
    Bolt(plate, f3dPoint(20, -500, 1050), f3dPoint(0, 1, 0));
    Bolt(plate, f3dPoint(77, -500, 1050), f3dPoint(0, 1, 0));
    CPlankLsRays rays;
    rays.Build(*plate);
    EXPECT_EQ(LsSpaceDimList.GetNodeNum(), 0);
    g_sysSetPara.DimSpecialLsSpace = 1;
}

TEST_F(PlankStru, ABoltOnTwoRaysJoinsBothGroupsAndABrokenReferenceThrows)
{
    CPlankPart* plate = Plate(kFrontPlate, kRectangle);
    CLsPart* bolt = Bolt(plate, f3dPoint(20, -500, 1050), f3dPoint(0, 1, 0), 20, 0b101);
    CPlankLsRays rays;
    rays.Build(*plate);
    ASSERT_EQ(rays.groups.size(), 2u);
    EXPECT_EQ(rays.groups[0].rayNo, 1);
    EXPECT_EQ(rays.groups[1].rayNo, 3);
    EXPECT_EQ(uint32_t(rays.groups[1].ptList.GetFirst()->id), bolt->handle);
    EXPECT_EQ(rays.groups[1].ptList.GetFirst()->feature, 20);
    plate->lsRefList->AppendEmpty();
    CPlankLsRays broken;
    EXPECT_THROW(broken.Build(*plate), CPtrException);
}

// A plate bent once at the top of the hand-worked face tower's left leg, drawn by FrontSegStru: its
// outline in full, the bend line on HUOQULINE and its tag point.
TEST_F(FaceTower, FrontSegStruDrawsANodePlateWithItsBendLineAndTag)
{
    CPlankPart* plate = tower.Plank.Add(true);
    plate->thick = 8;
    plate->ucs = MakeUcs(n3->pos, f3dPoint(1, 0, 0), f3dPoint(0, 0, 1), f3dPoint(0, -1, 0));
    for (const f3dPoint& v : { Vertex(0, 0, 1), Vertex(200, 0, 12), Vertex(300, 0, 2), Vertex(300, 150, 2),
                               Vertex(200, 150, 12), Vertex(0, 150, 1) })
        plate->vertexList.append(v);
    // bent by 30 degrees about the line x = 200 of the plate
    plate->faceCount = 2;
    plate->EditBends().huoQuNorm[0] = f3dPoint(0.5, -std::sqrt(3.0) / 2, 0);
    plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(200, 0, 0), f3dPoint(200, 150, 0));
    n3->linkRec.plankHandle[0] = plate->handle;
    CurSegI = 1;
    ASSERT_EQ(host.Run({ "FrontSegStru", "OK", "" }), 0) << host.Transcript();
    // the front: (x, y, z) drawn at (x / s, -z / s); the bent face reaches x = -300 + 100 cos 30
    const double s = g_sysSetPara.StruMapScale, far = -300 + 100 * std::sqrt(3.0) / 2;
    const std::vector<Drawn> all = DrawnEntities(host.Db());
    std::vector<Drawn> bends;
    for (const Drawn& d : all)
        if (d.layer == "HUOQULINE")
            bends.push_back(d);
    ASSERT_EQ(bends.size(), 1u);
    EXPECT_TRUE(IsLineBetween(bends[0], f3dPoint(-300 / s, -2000 / s), f3dPoint(-300 / s, -2150 / s)));
    EXPECT_EQ(bends[0].tag, 0u);
    EXPECT_EQ(CountLines(all, f3dPoint(far / s, -2000 / s), f3dPoint(far / s, -2150 / s)), 1);
    EXPECT_EQ(CountLines(all, f3dPoint(-300 / s, -2000 / s), f3dPoint(far / s, -2000 / s)), 1);
    int tags = 0;
    for (const Drawn& d : OfKind(all, "POINT"))
        tags += d.tag == plate->handle;
    EXPECT_EQ(tags, 1);
}

// The same node plate with its bend line kept as long as a bend datum angle would give it (1600 mm,
// the plate is 150 high), drawn by the cadhost program from a script and read back with ezdxf: the
// front structure drawing shows the bend line from one bend corner of the plate's outline to the
// other, inside the outline, not right across the tower face.
TEST_F(FaceTower, TheCadhostProgramDrawsABendLineWithinItsPlatesOutline)
{
    CPlankPart* plate = tower.Plank.Add(true);
    plate->thick = 8;
    plate->segNo = 1;
    plate->ucs = MakeUcs(n3->pos, f3dPoint(1, 0, 0), f3dPoint(0, 0, 1), f3dPoint(0, -1, 0));
    const std::vector<f3dPoint> outline { Vertex(0, 0, 1), Vertex(200, 0, 12), Vertex(300, 0, 2),
                                          Vertex(300, 150, 2), Vertex(200, 150, 12), Vertex(0, 150, 1) };
    for (const f3dPoint& v : outline)
        plate->vertexList.append(v);
    plate->faceCount = 2;
    plate->EditBends().huoQuNorm[0] = f3dPoint(0.5, -std::sqrt(3.0) / 2, 0);
    plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(200, -700, 0), f3dPoint(200, 900, 0));
    n3->linkRec.plankHandle[0] = plate->handle;
    const double s = g_sysSetPara.StruMapScale;
    const auto model = SaveTestModel("bent-plate.vek");

    WriteBuiltSupportTowerSys();
    const auto saved = vektest::Home() / "bent-plate.dxf";
    const auto script = vektest::Home() / "bent-plate.scr";
    std::ofstream(script) << "ImportVek\n" << model.string() << "\nFrontSegStru\nOK\n\nSAVEAS\n" << saved.string() << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    const std::string listing = EzdxfListing(saved);
    EXPECT_EQ(listing.rfind("errors 0\n", 0), 0u) << listing.substr(0, 2000);
    const std::vector<DrawnItem> items = DrawingGeometry(saved);

    // The plate's outline as drawn, (x, y, z) at (x / s, -z / s): the bent face folded by 30 degrees
    // reaches x = -300 + 100 cos 30.
    const double far = -300 + 100 * std::sqrt(3.0) / 2;
    const std::vector<f3dPoint> corners { { -500 / s, -2000 / s }, { -300 / s, -2000 / s }, { far / s, -2000 / s },
                                          { far / s, -2150 / s },  { -300 / s, -2150 / s }, { -500 / s, -2150 / s } };
    auto near = [](double x, double y, const f3dPoint& p) { return std::fabs(x - p.x) < 1e-3 && std::fabs(y - p.y) < 1e-3; };
    auto isLine = [&](const DrawnItem& l, const f3dPoint& a, const f3dPoint& b) {
        return (near(l.v[0], l.v[1], a) && near(l.v[2], l.v[3], b)) || (near(l.v[0], l.v[1], b) && near(l.v[2], l.v[3], a));
    };
    std::vector<DrawnItem> bends;
    for (const DrawnItem& item : items)
        if (item.kind == "LINE" && item.layer == "HUOQULINE")
            bends.push_back(item);
    // Every side of the outline is drawn, in pieces where a part in front hides it (the piece
    // over the leg is dashed).
    for (size_t i = 0; i < corners.size(); ++i) {
        const f3dPoint& a = corners[i];
        const f3dPoint& b = corners[(i + 1) % corners.size()];
        const double ex = b.x - a.x, ey = b.y - a.y, length2 = ex * ex + ey * ey;
        std::vector<std::pair<double, double>> pieces;
        for (const DrawnItem& l : items) {
            if (l.kind != "LINE" || (l.layer != "OUTLINE" && l.layer != "DASHLINE2"))
                continue;
            auto along = [&](double x, double y) { return ((x - a.x) * ex + (y - a.y) * ey) / length2; };
            auto off = [&](double x, double y) { return std::fabs((x - a.x) * ey - (y - a.y) * ex) / std::sqrt(length2); };
            if (off(l.v[0], l.v[1]) < 1e-3 && off(l.v[2], l.v[3]) < 1e-3)
                pieces.push_back(std::minmax(along(l.v[0], l.v[1]), along(l.v[2], l.v[3])));
        }
        std::sort(pieces.begin(), pieces.end());
        const double gap = 1e-3 / std::sqrt(length2); // the drawing file keeps 4 decimals
        double reached = 0.0;
        for (const auto& [from, to] : pieces)
            if (from <= reached + gap)
                reached = std::max(reached, to);
        EXPECT_GE(reached, 1.0 - gap) << "outline side " << i;
    }
    ASSERT_EQ(bends.size(), 1u) << run.output;
    // Both ends and every point between on the plate: inside the outline or on it.
    auto onPlate = [&](double x, double y) {
        bool inside = false;
        for (size_t i = 0; i < corners.size(); ++i) {
            const f3dPoint& a = corners[i];
            const f3dPoint& b = corners[(i + 1) % corners.size()];
            const double ex = b.x - a.x, ey = b.y - a.y;
            const double t = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
            if (std::hypot(a.x + ex * t - x, a.y + ey * t - y) < 1e-3)
                return true;
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey)
                inside = !inside;
        }
        return inside;
    };
    const DrawnItem& bend = bends[0];
    for (int k = 0; k <= 10; ++k) {
        const double x = bend.v[0] + (bend.v[2] - bend.v[0]) * k / 10, y = bend.v[1] + (bend.v[3] - bend.v[1]) * k / 10;
        EXPECT_TRUE(onPlate(x, y)) << "(" << x << "," << y << ") of the bend line (" << bend.v[0] << "," << bend.v[1]
                                   << ")-(" << bend.v[2] << "," << bend.v[3] << ")";
    }
    // and it crosses the whole plate: from bend corner to bend corner
    EXPECT_TRUE(isLine(bend, corners[1], corners[4]));
}
