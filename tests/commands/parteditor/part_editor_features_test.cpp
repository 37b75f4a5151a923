// The part editor's feature picks: deleting vertices, bend lines and bolts, inserting vertices,
// moving bend points, measuring, the work coordinate system and the vertex and line properties.
#include "editor_fixture.h"

using namespace editortest;

namespace {

// Builds small plates in memory, makes one the edited part and hands the part editor's finish
// functions a pick made from bare coordinates, then checks the return value, the message and the
// plate itself. A return of 1 means the pick was accepted, which need not change the plate, and 0
// means it was refused. Answers to dialogs are set on the host or the ui before the call that asks
// for them. Several tests swap tower.m_pEditPart halfway, so later picks act on the new part.
class EditorFeatures : public EditorTest {
protected:
    // A three-face plate: base face bottom left, face 2 right of x = 100, face 3 above y = 80.
    CPlankPart* ThreeFace()
    {
        // The third number of a vertex is its face code: 1, 2 or 3 for a plain vertex of that
        // face, 12 and 13 for a bend point shared by the base face and face 2 or 3. So the points
        // at x = 100 on the bottom and top edges carry 12, and the two at y = 80 carry 13.
        CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 12 }, { 200, 0, 2 }, { 200, 100, 2 }, { 100, 100, 12 },
                                  { 50, 100, 3 }, { 0, 100, 3 }, { 0, 80, 13 }, { 100, 80, 13 } },
            3);
        // Slot 0 of the line and normal arrays belongs to face 2 and slot 1 to face 3, so a line
        // and its normal must go in under the same index.
        p->EditBends().huoQuLine[0] = f3dLine(f3dPoint(100, 0, 0), f3dPoint(100, 100, 0));
        p->EditBends().huoQuLine[1] = f3dLine(f3dPoint(0, 80, 0), f3dPoint(100, 80, 0));
        p->EditBends().huoQuNorm[0] = f3dPoint(1, 0, 0);
        p->EditBends().huoQuNorm[1] = f3dPoint(0, 1, 0);
        return p;
    }
    std::vector<int32_t> Faces(CPlankPart* p)
    {
        std::vector<int32_t> out;
        for (const f3dPoint& v : PlankOutline(*p))
            out.push_back(v.feature);
        return out;
    }
};

TEST_F(EditorFeatures, DeletingTheFace2BendLineRenumbersTheFaces)
{
    CPlankPart* p = ThreeFace();
    Edit(p);
    // The codes start as 1, 12, 2, 2, 12, 3, 3, 13, 13; the first five fall to 1, the 3s turn into
    // 2 and the 13s into 12.
    ASSERT_EQ(FinishDeleteFeature(host, tower, LinePick({ 100, 0, 0 }, { 100, 100, 0 }, 2, 1)), 1);
    EXPECT_TRUE(Said("成功删除火曲面!"));
    EXPECT_EQ(p->faceCount, 2);
    // Face-2 vertices and bend points of face 2 become the base face; face 3 becomes face 2.
    EXPECT_EQ(Faces(p), (std::vector<int32_t> { 1, 1, 1, 1, 1, 2, 2, 12, 12 }));
    // Face 3's normal and line have moved down from slot 1, and the freed normal slot is zero.
    EXPECT_EQ(p->Bends().huoQuNorm[0], f3dPoint(0, 1, 0));
    EXPECT_EQ(p->Bends().huoQuNorm[1], f3dPoint(0, 0, 0));
    EXPECT_EQ(p->Bends().huoQuLine[0].startPt, f3dPoint(0, 80, 0));
}

TEST_F(EditorFeatures, DeletingABendLineWithoutBendPointsChangesNothing)
{
    CPlankPart* p = ThreeFace();
    Edit(p);
    tower.SetModified(0);
    const std::vector<int32_t> before = Faces(p);
    // The line x = 150 runs across face 2 but passes through neither bend point at x = 100.
    EXPECT_EQ(FinishDeleteFeature(host, tower, LinePick({ 150, -50, 0 }, { 150, 150, 0 }, 2, 1)), 0);
    EXPECT_TRUE(Said("不是火曲点"));
    EXPECT_EQ(p->faceCount, 3);
    EXPECT_EQ(Faces(p), before);
    EXPECT_EQ(tower.IsModified(), 0);
}

TEST_F(EditorFeatures, VerticesAreDeletedButBendPointsAreNot)
{
    CPlankPart* p = ThreeFace();
    Edit(p);
    // A vertex of a bent face goes.
    EXPECT_EQ(FinishDeleteFeature(host, tower, PointPick(200, 100)), 1);
    EXPECT_EQ(p->vertexList.GetNodeNum(), 8);
    EXPECT_EQ(FinishDeleteFeature(host, tower, PointPick(100, 0)), 0);
    EXPECT_TRUE(Said("火曲点不能删除!"));
    EXPECT_EQ(p->vertexList.GetNodeNum(), 8);
    // Nothing there: refused silently.
    EXPECT_EQ(FinishDeleteFeature(host, tower, PointPick(7, 7)), 0);
    // An angle's drawing points are no features.
    CJgPart* jg = tower.Jg.Add(true);
    jg->SetEndPos(f3dPoint(0, 0, 1000));
    // The part is swapped without going through Edit; the refusal below rests on the edited part
    // being an angle, since the same pick on the plate would name a vertex.
    tower.m_pEditPart = jg;
    EXPECT_EQ(FinishDeleteFeature(host, tower, PointPick(0, 0)), 0);
    EXPECT_TRUE(Said("角钢特征点不能删除!"));
}

TEST_F(EditorFeatures, DeletingABoltAsksWhetherOtherPartsLoseItToo)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 100, 1 } });
    CPlankPart* other = Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 100, 1 } });
    CLsPart* b = Bolt(p, 50, 20);
    // Both plates now refer to one and the same bolt in the tower; a reference is added here, not
    // a second bolt.
    other->AppendLsRef(b->GetLsRef(1), 0);
    Edit(p);
    ui.AnswerMessage(IDNO, "是否将所有其它构件上的相关螺栓");
    // No still counts as done: p drops its reference while the bolt lives on for the other plate.
    EXPECT_EQ(FinishDeleteFeature(host, tower, CirclePick(b)), 1);
    EXPECT_EQ(p->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(other->lsRefList->GetNodeNum(), 1);
    ASSERT_NE(tower.Ls.FromHandle(b->handle), nullptr);
    // Yes removes the bolt from the tower and from every part.
    tower.m_pEditPart = other;
    // The handle is copied first because Yes removes the bolt, and b must not be read after the
    // call.
    const uint32_t h = b->handle;
    ui.AnswerMessage(IDYES, "是否将所有其它构件上的相关螺栓");
    EXPECT_EQ(FinishDeleteFeature(host, tower, CirclePick(b)), 1);
    EXPECT_EQ(tower.Ls.FromHandle(h), nullptr);
    EXPECT_EQ(other->lsRefList->GetNodeNum(), 0);
}

TEST_F(EditorFeatures, InsertedVertexGoesBeforeTheEdgeEndWithItsFace)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 12 }, { 200, 0, 2 }, { 200, 100, 2 }, { 100, 100, 12 },
                              { 0, 100, 1 } },
        2);
    Edit(p);
    host.editVertex = [](double& x, double& y) {
        x = 150;
        y = -10;
        return true;
    };
    ASSERT_EQ(FinishAddVertex(host, tower, LinePick({ 100, 0, 0 }, { 200, 0, 0 })), 1);
    std::vector<f3dPoint> v = PlankOutline(*p);
    ASSERT_EQ(v.size(), 7u);
    // The edge's end was entry 2 with code 2, so the new vertex takes that place and that code
    // rather than the start's 12.
    EXPECT_EQ(v[2], f3dPoint(150, -10, 0));
    EXPECT_EQ(v[2].feature, 2);
    // The closing edge: before the first vertex; the end's face 1.
    host.editVertex = [](double& x, double& y) {
        x = -10;
        y = 50;
        return true;
    };
    // This edge ends at entry 0, so the new vertex becomes the first and the former first moves to
    // entry 1.
    ASSERT_EQ(FinishAddVertex(host, tower, LinePick({ 0, 100, 0 }, { 0, 0, 0 })), 1);
    v = PlankOutline(*p);
    EXPECT_EQ(v[0], f3dPoint(-10, 50, 0));
    EXPECT_EQ(v[0].feature, 1);
    // A bend line takes no vertex.
    EXPECT_EQ(FinishAddVertex(host, tower, LinePick({ 100, 0, 0 }, { 100, 100, 0 }, 2, 1)), 0);
    EXPECT_TRUE(Said("火曲线上不能添加轮廓点!"));
}

TEST_F(EditorFeatures, BendPointMovesOntoItsBendLineUnlessItsNeighboursRunParallel)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 90, 0, 12 }, { 200, 0, 2 }, { 200, 100, 2 }, { 100, 100, 12 },
                              { 0, 100, 1 } },
        2);
    // The bend point at (90, 0) lies 10 off this line; its neighbours (0, 0) and (200, 0) lie on y
    // = 0, which meets x = 100 in (100, 0).
    p->EditBends().huoQuLine[0] = f3dLine(f3dPoint(100, 0, 0), f3dPoint(100, 100, 0));
    Edit(p);
    EXPECT_EQ(FinishCalHuoQuPoint(host, tower, PointPick(90, 0)), 1);
    EXPECT_EQ(PlankOutline(*p)[1], f3dPoint(100, 0, 0));
    EXPECT_EQ(FinishCalHuoQuPoint(host, tower, PointPick(0, 0)), 0);
    EXPECT_TRUE(Said("选择节点不是火曲点!"));
    // Neighbours on a line parallel to the bend line: no intersection, the point stays.
    CPlankPart* q = Plank({ { 100, 0, 1 }, { 90, 50, 12 }, { 100, 100, 1 } }, 2);
    q->EditBends().huoQuLine[0] = f3dLine(f3dPoint(50, 0, 0), f3dPoint(50, 100, 0));
    tower.m_pEditPart = q;
    // The return is 1 although nothing moves: the pick was a bend point, but both neighbours lie
    // on x = 100, parallel to the bend line x = 50.
    EXPECT_EQ(FinishCalHuoQuPoint(host, tower, PointPick(90, 50)), 1);
    EXPECT_EQ(PlankOutline(*q)[1], f3dPoint(90, 50, 0));
}

TEST_F(EditorFeatures, MeasuringTakesPointsAndCirclesAlike)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 100, 1 } });
    CLsPart* a = Bolt(p, 30, 40);
    Edit(p);
    EditorPick circle = CirclePick(a);
    // Puts the circle's position at the bolt centre, so the distance to the origin is the root of
    // 30² + 40², which is 50.
    circle.pos = f3dPoint(30, 40, 0);
    EXPECT_EQ(FinishMeasureVertexDist(host, PointPick(0, 0), circle), 1);
    EXPECT_TRUE(Said("两点间距离为50.0mm "));
    EXPECT_EQ(ui.LastMessage(), CString("两点间距离为50.0mm "));
    EXPECT_EQ(FinishMeasureVertexDist(host, PointPick(0, 0), LinePick({ 0, 0, 0 }, { 1, 0, 0 })), 0);
}

TEST_F(EditorFeatures, WorkSystemFromAPickedOriginAndXAxisPoint)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 100, 1 } });
    Edit(p);
    EditorPick origin = PointPick(100, 0);
    origin.pos.z = 5; // the drawing's z is not kept
    ASSERT_EQ(FinishWorkUcsPick(host, tower, origin, kPickWorkUcsOrigin), 1);
    // The x axis is (100, 100) minus the origin, (0, 100, 0), scaled to length 1; with z upright
    // the y axis follows as z cross x, (-1, 0, 0).
    ASSERT_EQ(FinishWorkUcsPick(host, tower, PointPick(100, 100), kPickWorkUcsAxisX), 1);
    const UCS_STRU& w = WorkUcsOf(tower);
    EXPECT_EQ(w.origin, f3dPoint(100, 0, 0));
    EXPECT_EQ(w.axis_x, f3dPoint(0, 1, 0));
    EXPECT_EQ(w.axis_y, f3dPoint(-1, 0, 0));
    EXPECT_EQ(host.server.workUcs.origin, f3dPoint(100, 0, 0));
    EXPECT_EQ(FinishWorkUcsPick(host, tower, LinePick({ 0, 0, 0 }, { 1, 0, 0 }), kPickWorkUcsOrigin), 0);
}

TEST_F(EditorFeatures, VertexDialogMovesAPlateVertexAndOnlyShowsAnAnglePoint)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 100, 1 } });
    Edit(p);
    // Moves the work origin so that plate point (100, 100) shows as (0, 100), and the typed (10,
    // 120) goes back as (110, 120).
    WorkUcsOf(tower).origin = f3dPoint(100, 0, 0);
    host.editPoint = [](f3dPoint& pt, bool canEdit) {
        EXPECT_TRUE(canEdit);
        EXPECT_EQ(pt, f3dPoint(0, 100, 0)); // in the work system
        pt = f3dPoint(10, 120, 0);
        return true;
    };
    EXPECT_EQ(FinishFeatureProp(host, tower, PointPick(100, 100)), 1);
    EXPECT_EQ(PlankOutline(*p)[2], f3dPoint(110, 120, 0));

    CJgPart* jg = tower.Jg.Add(true);
    jg->SetEndPos(f3dPoint(0, 0, 1000));
    tower.m_pEditPart = jg;
    host.editPoint = [](f3dPoint& pt, bool canEdit) {
        EXPECT_FALSE(canEdit);
        pt = f3dPoint(1, 2, 3);
        return true;
    };
    EXPECT_EQ(FinishFeatureProp(host, tower, PointPick(0, 0)), 1);
}

TEST_F(EditorFeatures, LineDialogStoresTheBendRadiusOfABendLine)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 12 }, { 200, 0, 2 }, { 200, 100, 2 }, { 100, 100, 12 } }, 2);
    p->EditBends().huoQuLine[0] = f3dLine(f3dPoint(100, 0, 0), f3dPoint(100, 100, 0));
    // The bend radius is kept in the feature field of the bend line, which is where the dialog's 3
    // comes from and its 12 goes.
    p->EditBends().huoQuLine[0].feature = 3;
    Edit(p);
    host.editLine = [](EditorLineProp& line) {
        EXPECT_TRUE(line.hasRadius);
        EXPECT_EQ(line.kind, 2);
        EXPECT_EQ(line.radius, 3);
        EXPECT_DOUBLE_EQ(line.length, 100);
        line.radius = 12;
        return true;
    };
    EXPECT_EQ(FinishFeatureProp(host, tower, LinePick({ 100, 0, 0 }, { 100, 100, 0 }, 2, 1)), 1);
    EXPECT_EQ(p->Bends().huoQuLine[0].feature, 12);
    // An outline line shows no radius and writes nothing.
    host.editLine = [](EditorLineProp& line) {
        EXPECT_FALSE(line.hasRadius);
        EXPECT_EQ(line.kind, 0);
        // A radius entered for an outline line must not reach the bend line, which keeps its 12.
        line.radius = 99;
        return true;
    };
    EXPECT_EQ(FinishFeatureProp(host, tower, LinePick({ 0, 0, 0 }, { 100, 0, 0 })), 1);
    EXPECT_EQ(p->Bends().huoQuLine[0].feature, 12);
}

} // namespace
