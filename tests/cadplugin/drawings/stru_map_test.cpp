// The structure drawing driver, the angle structure drawing and the near and far lists on the
// hand-worked drawing; the segment structure commands through the host's command line.
#include "stru_tower.h"

#include "cadplugin/drawings/face_commands.h"
#include "cadplugin/drawings/jg_list_stru.h"
#include "cadplugin/drawings/jg_stru.h"

using namespace strutest;

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

TEST_F(StruTower, TheHandWorkedDrawingHasItsOutlinesGaugesSectionAndHiddenStretches)
{
    Draw();
    auto layers = LinesByLayer(host.Db());
    // T = MinWingThick 12 (the legs are 10): 1.2 drawing units. A's outline from x -2 (oddment
    // +20) to 99 (oddment -10); B (drawn last, far) covers x 40 to 50 and dashes A's long edges
    // there. C's section at (200, -300): R (20, -30), tips (30, -30) and (20, -20), inner tip
    // corners (30, -28.8) and (21.2, -20), inner corner (21.2, -28.8).
    const std::multiset<Seg> outline {
        MakeSeg({ -2, -10 }, { 40, -10 }), MakeSeg({ 50, -10 }, { 99, -10 }), MakeSeg({ -2, 0 }, { 40, 0 }),
        MakeSeg({ 50, 0 }, { 99, 0 }), MakeSeg({ -2, -10 }, { -2, 0 }), MakeSeg({ 99, -10 }, { 99, 0 }),
        MakeSeg({ 40, -50 }, { 40, 50 }), MakeSeg({ 50, -50 }, { 50, 50 }), MakeSeg({ 40, -50 }, { 50, -50 }),
        MakeSeg({ 40, 50 }, { 50, 50 }),
        MakeSeg({ 20, -30 }, { 30, -30 }), MakeSeg({ 20, -30 }, { 20, -20 }), MakeSeg({ 30, -28.8 }, { 30, -30 }),
        MakeSeg({ 21.2, -20 }, { 20, -20 }), MakeSeg({ 30, -28.8 }, { 21.2, -28.8 }), MakeSeg({ 21.2, -20 }, { 21.2, -28.8 }),
    };
    EXPECT_EQ(layers["OUTLINE"], outline) << Describe(layers["OUTLINE"]);
    const std::multiset<Seg> hidden { MakeSeg({ 40, -10 }, { 50, -10 }), MakeSeg({ 40, 0 }, { 50, 0 }) };
    EXPECT_EQ(layers["DASHLINE2"], hidden) << Describe(layers["DASHLINE2"]);
    // The other leg's thickness: behind A's face-on leg (dashed), in front of B's (solid).
    EXPECT_EQ(layers["DASHLINE"], std::multiset<Seg>({ MakeSeg({ -2, -1.2 }, { 99, -1.2 }) }));
    EXPECT_EQ(layers["SINGLELINE"], std::multiset<Seg>({ MakeSeg({ 48.8, -50 }, { 48.8, 50 }) }));
    // Gauge lines 30 past the ends (50 before A's start: oddment 20 + 30), tagged; the section's
    // gauge marks across each leg, the X mark tagged.
    const std::multiset<Seg> axis {
        MakeSeg({ -5, -4 }, { 103, -4 }, a->handle), MakeSeg({ 45, -53 }, { 45, 53 }, b->handle),
        MakeSeg({ 24, -32.4 }, { 24, -27.6 }, c->handle), MakeSeg({ 17.6, -26 }, { 22.4, -26 }),
    };
    EXPECT_EQ(layers["AXISLINE"], axis) << Describe(layers["AXISLINE"]);
    EXPECT_EQ(host.Db().Header().clayer, "0");
    EXPECT_EQ(NearWingJgList.GetNodeNum(), 1);
    EXPECT_EQ(FarWingJgList.GetNodeNum(), 1);
}

TEST_F(StruTower, BoltsAreListedOnceAndDrawnAsBlocksWasherMarksAndCircles)
{
    Draw();
    ASSERT_EQ(StruLsList.GetNodeNum(), 3);
    EXPECT_EQ(StruLsList.FindLs(sideOn)->sideView, 1);
    EXPECT_EQ(StruLsList.FindLs(endOn)->sideView, 0);
    const auto inserts = EntitiesOf<cad::Insert>(host.Db());
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0]->block, "M20X45");
    EXPECT_TRUE(Near(FromCadPoint(inserts[0]->position), f3dPoint(30, -4)));
    EXPECT_EQ(inserts[0]->rotation, 0.0);
    EXPECT_EQ(GetEntXrecHandle(inserts[0]->handle), endOn->handle);
    // The side view turns along the bolt's axis (+y: 90 degrees) and carries no tag.
    EXPECT_EQ(inserts[1]->block, "LS_SIDE");
    EXPECT_TRUE(Near(FromCadPoint(inserts[1]->position), f3dPoint(70, -4)));
    EXPECT_NEAR(inserts[1]->rotation, 90.0, 1e-9);
    EXPECT_EQ(GetEntXrecHandle(inserts[1]->handle), 0u);
    const auto points = EntitiesOf<cad::PointEntity>(host.Db());
    ASSERT_EQ(points.size(), 2u); // washer marks of the two bolts listed with flag 1
    EXPECT_TRUE(Near(FromCadPoint(points[0]->position), f3dPoint(30, -4)));
    const auto circles = EntitiesOf<cad::Circle>(host.Db());
    ASSERT_EQ(circles.size(), 1u); // the plain end-on bolt without washer mark, symbol style 0
    EXPECT_TRUE(Near(FromCadPoint(circles[0]->centre), f3dPoint(45, 30)));
    EXPECT_NEAR(circles[0]->radius, 21.5 / 2 / 10, 1e-12); // the M20 bolt's hole at 1:10
    EXPECT_EQ(circles[0]->layer, "LSLINE");
    // The symbol beside it has the same outer circle: a block of radius 1 scaled to the hole.
    EXPECT_NEAR(inserts[0]->scale.x, 21.5 / 2 / 10, 1e-12);
    int32_t kind = 0;
    EXPECT_EQ(GetEntXrecHandle(circles[0]->handle, &kind), plain->handle);
    EXPECT_EQ(kind, 2);
}

TEST_F(StruTower, SymbolStylesOneAndTwoInsertEveryBoltScaled)
{
    for (int style : { 1, 2 }) {
        g_sysSetPara.LsKongStyle = style;
        Draw(20);
        const auto inserts = EntitiesOf<cad::Insert>(host.Db());
        ASSERT_EQ(inserts.size(), style == 1 ? 3u : 6u);
        EXPECT_EQ(inserts.back()->scale.x, style == 2 ? 16.0 / 20 : 1.0);
    }
    g_sysSetPara.LsKongStyle = 0;
}

TEST_F(StruTower, TheDrawingLegCodeChoosesTheLegAndTheSectionNode)
{
    UCS_STRU z = ucs;
    EXPECT_EQ(StruDrawLeg(*a, z.axis_z), 0);
    DrawLegCode(*a) = 2; // the Y leg, whose normal is square to the view: far
    EXPECT_EQ(StruDrawLeg(*a, z.axis_z), 1);
    EXPECT_TRUE(ClassifyStruJg(a, z));
    EXPECT_EQ(FarWingJgList.GetNodeNum(), 1);
    DrawLegCode(*b) = 1; // B's X leg faces away whatever the code
    EXPECT_TRUE(ClassifyStruJg(b, z));
    EXPECT_EQ(FarWingJgList.GetNodeNum(), 2);
    DrawLegCode(*a) = -int32_t(node->handle); // a negative node handle names the node too
    EXPECT_FALSE(ClassifyStruJg(a, z));
    EXPECT_EQ(StruDrawLeg(*a, z.axis_z), -1);
    EXPECT_FALSE(ClassifyStruJg(nullptr, z));
    // A section at a node that does not exist draws nothing, without a message.
    DrawLegCode(*c) = 0x7FFF;
    g_entSelSet.Reset();
    EXPECT_EQ(DrawJgStru(GetModelSpaceRecord(), c, z, 10), 0);
    EXPECT_EQ(DrawJgStru(GetModelSpaceRecord(), nullptr, z, 10), 0);
    EXPECT_EQ(g_entSelSet.Set().Length(), 0u);
    EXPECT_FALSE(host.Printed("未绘制"));
}

TEST_F(StruTower, AThinLegIsDrawnAtTheLeastThicknessAndAWrapAngleTagsItsThicknessEdge)
{
    struct Case {
        double thick;
        double edge; // drawn y of the thickness edge at 1:10
    };
    for (const Case& k : { Case { 8, -1.2 }, Case { 12, -1.2 }, Case { 14, -1.4 } }) {
        a->wingThick = k.thick;
        a->classFlags = JG_CLASS_WRAP;
        g_entSelSet.Reset();
        host.Db().Clear();
        InitDrawingLayers();
        UCS_STRU z = ucs;
        ASSERT_EQ(DrawJgStru(GetModelSpaceRecord(), a, z, 10), 1);
        auto layers = LinesByLayer(host.Db());
        EXPECT_EQ(layers["DASHLINE"], std::multiset<Seg>({ MakeSeg({ -2, k.edge }, { 99, k.edge }, a->handle) })) << k.thick;
        EXPECT_EQ(layers["AXISLINE"], std::multiset<Seg>({ MakeSeg({ -5, -4 }, { 103, -4 }) })) << k.thick;
    }
}

TEST_F(StruTower, ASubAngleDrawsItsGaugeOnAxisLine2AndACombinedAngleItsRidge)
{
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->startPos = f3dPoint(0, 200, 0);
    group->endPos = f3dPoint(1000, 200, 0);
    group->sonJgHandle[0] = a->handle;
    group->sonJgHandle[1] = c->handle;
    a->classFlags = JG_CLASS_SON;
    angles.Empty();
    angles.Append(group);
    Draw();
    auto layers = LinesByLayer(host.Db());
    // The ridge on AXISLINE untagged, the section sub-angle at once, the other through the list.
    EXPECT_EQ(layers["AXISLINE"], std::multiset<Seg>({ MakeSeg({ 0, 20 }, { 100, 20 }), MakeSeg({ 24, -32.4 }, { 24, -27.6 }, c->handle),
                                                      MakeSeg({ 17.6, -26 }, { 22.4, -26 }) }));
    EXPECT_EQ(layers["AXISLINE2"], std::multiset<Seg>({ MakeSeg({ -5, -4 }, { 103, -4 }, a->handle) }));
}

TEST_F(StruTower, ShortAnglesAndJointsOfTheNodesAreDrawnBetweenTheLists)
{
    // A and B become the short angle of the node and the angle of its joint; only C is listed.
    a->classFlags = JG_CLASS_SHORT;
    node->AppendShortJg(a->handle);
    CJoint* joint = tower.Joint.Add(true);
    joint->AppendJgHandle(b->handle, 'A');
    node->linkRec.jointHandle = joint->handle;
    joint->ucs.axis_z = f3dPoint(0, std::sqrt(1 - 0.16), 0.4); // |cos| 0.4 with the view: drawn
    angles.Empty();
    angles.Append(c);
    Draw();
    auto layers = LinesByLayer(host.Db());
    EXPECT_EQ(layers["AXISLINE"].size(), 4u) << Describe(layers["AXISLINE"]);
    // A drawn before B: B still dashes A.
    EXPECT_EQ(layers["DASHLINE2"].size(), 2u);
    joint->ucs.axis_z = f3dPoint(0, std::sqrt(1 - 0.41 * 0.41), 0.41);
    host.Db().Clear();
    Draw();
    layers = LinesByLayer(host.Db());
    EXPECT_EQ(layers["AXISLINE"].size(), 3u);
}

TEST_F(StruTower, FaultyPartsStopWithAMessageAndNeverDrawNaN)
{
    // A zero-length angle and a section whose angle runs in the drawing plane (no crossing).
    a->endPos = a->startPos;
    c->endPos = f3dPoint(1200, -300, 0);
    c->normY = f3dPoint(0, 0, 1);
    Draw();
    EXPECT_TRUE(host.Printed("角钢长度为零,未绘制其结构图!"));
    EXPECT_TRUE(host.Printed("角钢截面与绘图面无交点,未绘制其结构图!"));
    bool finite = true;
    host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
        cad::Extents box;
        e.AddExtents(box);
        finite = finite && std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x)
            && std::isfinite(box.max.y);
    });
    EXPECT_TRUE(finite);
    EXPECT_FALSE(LinesByLayer(host.Db())["OUTLINE"].empty()); // B is still drawn
    // A scale of zero draws nothing at all.
    host.Db().Clear();
    Draw(0);
    EXPECT_TRUE(host.Printed("绘图比例必须大于零,不能绘制结构图!"));
    EXPECT_TRUE(LinesByLayer(host.Db()).empty());
}

TEST_F(StruTower, TheStructureListsAreEmptiedWithTheModel)
{
    Draw();
    ASSERT_GT(StruLsList.GetNodeNum(), 0);
    ASSERT_GT(NearWingJgList.GetNodeNum() + FarWingJgList.GetNodeNum(), 0);
    LsSpaceDimList.Append()->handleA = int32_t(endOn->handle);
    CloseVek();
    EXPECT_EQ(StruLsList.GetNodeNum(), 0);
    EXPECT_EQ(LsSpaceDimList.GetNodeNum(), 0);
    EXPECT_EQ(NearWingJgList.GetNodeNum(), 0);
    EXPECT_EQ(FarWingJgList.GetNodeNum(), 0);
    EXPECT_EQ(FaceJgList().GetNodeNum(), 0);
}

TEST_F(StruTower, ANodePlateIsDrawnBetweenTheListsDashingTheNearAngleWithItsTagAndBolt)
{
    // A plate in the drawing plane at the section's node: (600, -150) to (800, 50), with an end-on
    // bolt of its own.
    CPlankPart* plate = tower.Plank.Add(true);
    plate->thick = 8;
    plate->ucs.origin = f3dPoint(600, -150, 0);
    plate->ucs.axis_x = f3dPoint(1, 0, 0);
    plate->ucs.axis_y = f3dPoint(0, 1, 0);
    plate->ucs.axis_z = f3dPoint(0, 0, 1);
    for (auto [x, y] : { std::pair { 0.0, 0.0 }, { 200.0, 0.0 }, { 200.0, 200.0 }, { 0.0, 200.0 } })
        plate->vertexList.append(x, y, 0)->feature = 1;
    CLsPart* own = Bolt(f3dPoint(750, 30, 0), f3dPoint(0, 0, 1));
    plate->lsRefList->Append(own, 1);
    node->linkRec.plankHandle[0] = plate->handle;
    Draw();
    auto layers = LinesByLayer(host.Db());
    // A (near) first, then the plate dashes A's long edges under it, then B (far) dashes A's edges
    // under its leg; the plate's own edges stay whole.
    std::multiset<Seg> hidden, outline;
    for (double y : { 0.0, -10.0 }) {
        hidden.insert(MakeSeg({ 40, y }, { 50, y }));
        hidden.insert(MakeSeg({ 60, y }, { 80, y }));
        for (auto [x1, x2] : { std::pair { -2.0, 40.0 }, { 50.0, 60.0 }, { 80.0, 99.0 } })
            outline.insert(MakeSeg({ x1, y }, { x2, y }));
    }
    EXPECT_EQ(layers["DASHLINE2"], hidden) << Describe(layers["DASHLINE2"]);
    for (const Seg& edge : { MakeSeg({ 60, -15 }, { 80, -15 }), MakeSeg({ 80, -15 }, { 80, 5 }), MakeSeg({ 80, 5 }, { 60, 5 }),
             MakeSeg({ 60, 5 }, { 60, -15 }), MakeSeg({ 99, -10 }, { 99, 0 }) })
        outline.insert(edge);
    std::multiset<Seg> drawnLong;
    for (const Seg& s : layers["OUTLINE"])
        if ((s.y1 == 0 && s.y2 == 0) || (s.y1 == -10 && s.y2 == -10) || s.x1 >= 60)
            drawnLong.insert(s);
    EXPECT_EQ(drawnLong, outline) << Describe(layers["OUTLINE"]);
    // The plate's marker point at the middle of its outline, tagged with kind 3; its bolt end-on.
    bool marked = false;
    for (const cad::PointEntity* p : EntitiesOf<cad::PointEntity>(host.Db())) {
        int32_t kind = 0;
        if (GetEntXrecHandle(p->handle, &kind) == plate->handle) {
            marked = kind == 3 && Near(FromCadPoint(p->position), f3dPoint(70, -5));
        }
    }
    EXPECT_TRUE(marked);
    ASSERT_NE(StruLsList.FindLs(own), nullptr);
    EXPECT_EQ(StruLsList.FindLs(own)->sideView, 0);
}
