// The part editor's drawing: plates of one to three faces with bend lines and bolt holes, an angle
// unfolded into its legs, the handle bar and the history of edited parts.
#include "editor_fixture.h"

#include "geometry/algorithms/ucs_funcs.h"

using namespace editortest;

namespace {

// Supplies a plate that can be drawn with one, two or three faces, for the tests of bend lines and
// of their ends.
class EditorDisplay : public EditorTest {
protected:
    // A 200 x 100 plate bent along x = 100 (face 2 on the right), optionally again along y = 80 (face 3
    // on the top left).
    CPlankPart* BentPlank(int faces)
    {
        // Vertices on a bend carry both faces: 12 on x = 100 and 13 at (0, 80). With one face the
        // right-hand vertices fall back to face 1, while the two on x = 100 keep the word 12.
        CPlankPart* p = faces == 3
            ? Plank({ { 0, 0, 1 }, { 100, 0, 12 }, { 200, 0, 2 }, { 200, 100, 2 }, { 100, 100, 12 }, { 50, 100, 3 },
                        { 0, 100, 3 }, { 0, 80, 13 } },
                  3)
            : Plank({ { 0, 0, 1 }, { 100, 0, 12 }, { 200, 0, faces == 2 ? 2.0 : 1.0 },
                        { 200, 100, faces == 2 ? 2.0 : 1.0 }, { 100, 100, 12 }, { 0, 100, 1 } },
                  faces);
        // Both lines and the meeting point are set whatever the number of faces, so that faceCount
        // alone decides what gets drawn.
        p->EditBends().huoQuLine[0] = f3dLine(f3dPoint(100, 0, 0), f3dPoint(100, 100, 0));
        p->EditBends().huoQuLine[1] = f3dLine(f3dPoint(0, 80, 0), f3dPoint(100, 80, 0));
        p->EditBends().huoQuPoint = f3dPoint(100, 80, 0);
        return p;
    }
};

TEST_F(EditorDisplay, PlatesOfOneTwoAndThreeFacesShowTheirBendLines)
{
    const struct {
        int faces;
        std::vector<int32_t> bendIds;
    } rows[] = { { 1, {} }, { 2, { 1 } }, { 3, { 1, 2 } } };
    // All rows share one host, so each pass also relies on the redraw having cleared the drawing
    // of the plate before.
    for (const auto& row : rows) {
        CPlankPart* p = BentPlank(row.faces);
        Edit(p);
        std::vector<f3dLine> bends = host.server.BendLines();
        // An assertion rather than an expectation, because the loop below uses the same index for
        // both lists.
        ASSERT_EQ(bends.size(), row.bendIds.size()) << row.faces;
        for (size_t i = 0; i < bends.size(); ++i) {
            EXPECT_EQ(bends[i].id, row.bendIds[i]);
            // 255 is pure red, as red sits in the lowest byte of a Windows colour value.
            EXPECT_EQ(bends[i].pen.crColor, 255u);
            EXPECT_EQ(bends[i].pen.style, 4);
        }
        // Every vertex a point naming the plate; the meeting point of a three-face plate first.
        const size_t n = static_cast<size_t>(p->vertexList.GetNodeNum());
        // The plate of three faces has 8 vertices and so 9 points; the other two have 6 vertices
        // and 6 points.
        ASSERT_EQ(host.server.drawnPoints.size(), n + (row.faces == 3 ? 1 : 0));
        for (const f3dPoint& pt : host.server.drawnPoints)
            EXPECT_EQ(pt.id, static_cast<int32_t>(p->handle));
        if (row.faces == 3) {
            EXPECT_EQ(host.server.drawnPoints[0], f3dPoint(100, 80, 0));
        }
        CString text;
        text.Format("0X%X", p->handle);
        EXPECT_EQ(host.handleText, text);
    }
}

TEST_F(EditorDisplay, ThreeFacePlateRoutesTheFace3ToFace2EdgeThroughTheMeetingPoint)
{
    // The outline steps straight from (0, 100) on face 3 to (200, 100) on face 2, with no shared
    // vertex between them. That is the edge that has to be led through the meeting point.
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 0, 80, 13 }, { 0, 100, 3 }, { 200, 100, 2 }, { 100, 0, 12 } }, 3);
    p->EditBends().huoQuLine[0] = f3dLine(f3dPoint(100, 0, 0), f3dPoint(100, 100, 0));
    p->EditBends().huoQuLine[1] = f3dLine(f3dPoint(0, 80, 0), f3dPoint(100, 80, 0));
    p->EditBends().huoQuPoint = f3dPoint(100, 80, 0);
    Edit(p);
    // Picks the untagged lines, which leaves out the bend lines. It reads the server's list at
    // each call, so it can be used again after the second redraw.
    auto plain = [&] {
        std::vector<f3dLine> out;
        for (const f3dLine& l : host.server.drawnLines)
            if (l.feature == 0)
                out.push_back(l);
        return out;
    };
    // Five edges, one of them (0,100)-(200,100) drawn as two lines through (100,80).
    std::vector<f3dLine> lines = plain();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].startPt, f3dPoint(0, 100, 0));
    EXPECT_EQ(lines[2].endPt, f3dPoint(100, 80, 0));
    EXPECT_EQ(lines[3].startPt, f3dPoint(100, 80, 0));
    EXPECT_EQ(lines[3].endPt, f3dPoint(200, 100, 0));

    // Outline style 5: no meeting point and the edge drawn straight.
    p->designType = 5;
    RedrawEditPart(host, tower);
    EXPECT_EQ(host.server.drawnPoints.size(), 5u);
    EXPECT_EQ(plain().size(), 5u);
}

TEST_F(EditorDisplay, BendLinesEndOnTheVerticesWithinTheirTolerance)
{
    CPlankPart* p = BentPlank(3);
    // The face-3 line is moved 0.01 off the vertex (0, 80): that vertex still ends it.
    p->EditBends().huoQuLine[1] = f3dLine(f3dPoint(-30, 80.01, 0), f3dPoint(130, 80.01, 0));
    Edit(p);
    std::vector<f3dLine> bends = host.server.BendLines();
    ASSERT_EQ(bends.size(), 2u);
    EXPECT_EQ(bends[0].startPt, f3dPoint(100, 0, 0));
    EXPECT_EQ(bends[0].endPt, f3dPoint(100, 100, 0));
    // The stored start at x = -30 is replaced by the vertex itself, in y as well: 80 and not
    // 80.01.
    EXPECT_EQ(bends[1].startPt, f3dPoint(0, 80, 0));
    // The same 0.01 off the face-2 line: its stored ends stay.
    p->EditBends().huoQuLine[0] = f3dLine(f3dPoint(100.01, -20, 0), f3dPoint(100.01, 120, 0));
    RedrawEditPart(host, tower);
    bends = host.server.BendLines();
    EXPECT_EQ(bends[0].startPt, f3dPoint(100.01, -20, 0));
    EXPECT_EQ(bends[0].endPt, f3dPoint(100.01, 120, 0));
}

TEST_F(EditorDisplay, BoltHolesAreCirclesNamingTheirBolts)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 100, 1 } });
    // An x this close to zero must be drawn as exactly zero.
    CLsPart* a = Bolt(p, 1e-10, 5, 20);
    CLsPart* b = Bolt(p, 50, 20, 16);
    b->footNail = 1;
    Edit(p);
    ASSERT_EQ(host.server.drawnCircles.size(), 2u);
    const f3dCircle& ca = host.server.drawnCircles[0];
    EXPECT_EQ(ca.centre, f3dPoint(0, 5, 0));
    // Compares the coordinate by itself, so the check does not depend on how points are compared.
    EXPECT_EQ(ca.centre.x, 0.0);
    // The hole is wider than the bolt by an increment of 1.5, which the test never sets: (20 +
    // 1.5) / 2 = 10.75.
    EXPECT_DOUBLE_EQ(ca.radius, (20 + 1.5) / 2);
    EXPECT_EQ(ca.id, static_cast<int32_t>(a->handle));
    EXPECT_EQ(ca.pen.width, 1);
    EXPECT_EQ(ca.norm, f3dPoint(0, 0, 1));
    // The bolt marked as a foot nail is drawn with a pen of width 2, an ordinary one with width 1.
    EXPECT_EQ(host.server.drawnCircles[1].pen.width, 2);
}

TEST_F(EditorDisplay, BrokenBoltReferenceStopsTheDrawing)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 100, 1 } });
    // Adds a reference that points to no bolt.
    p->lsRefList->AppendEmpty();
    // Sets the part directly, because Edit would already redraw and throw outside the expectation
    // below.
    tower.m_pEditPart = p;
    EXPECT_THROW(RedrawEditPart(host, tower), CPtrException);
}

TEST_F(EditorDisplay, AngleIsDrawnUnfoldedWithItsBoltsOnTheirLegs)
{
    CJgPart* jg = tower.Jg.Add(true);
    jg->SetStartPos(f3dPoint(0, 0, 0));
    jg->SetEndPos(f3dPoint(0, 0, 1000));
    jg->normX = f3dPoint(0, -1, 0);
    jg->normY = f3dPoint(-1, 0, 0);
    jg->wingWide = 63;
    jg->wingThick = 5;
    jg->startOddment = 10;
    jg->endOddment = 20;
    Edit(jg);
    // The drawing runs along x with the allowances added at both ends: from 0 - 10 = -10 to 1000 +
    // 20 = 1020. One leg reaches down to y = -63, the leg width.
    ASSERT_EQ(host.server.drawnPoints.size(), 10u);
    EXPECT_EQ(host.server.drawnPoints[0], f3dPoint(-10, 0, 0));
    EXPECT_EQ(host.server.drawnPoints[9], f3dPoint(1020, -63, 0));
    ASSERT_EQ(host.server.drawnLines.size(), 7u);
    EXPECT_EQ(host.server.drawnLines[0].startPt, f3dPoint(-10, -63, 0));
    // The last line runs at y = 0, where the two legs meet, and has a pen style of its own.
    EXPECT_EQ(host.server.drawnLines[6].startPt, f3dPoint(-10, 0, 0));
    EXPECT_EQ(host.server.drawnLines[6].pen.style, 1);
    EXPECT_EQ(host.server.drawnLines[0].pen.style, 0);
    CString text;
    text.Format("0X%X", jg->handle);
    EXPECT_EQ(host.handleText, text);
}

TEST_F(EditorDisplay, NoEditedPartShowsNothing)
{
    tower.m_pEditPart = nullptr;
    // A point left over from an earlier drawing, to show that the redraw clears the server even
    // when there is no part to draw.
    host.server.drawnPoints.push_back(f3dPoint());
    RedrawEditPart(host, tower);
    EXPECT_TRUE(host.server.drawnPoints.empty());
    EXPECT_EQ(host.handleText, CString("无"));
    EXPECT_TRUE(host.handleList.empty());
}

TEST_F(EditorDisplay, AssemblySystemOfAPlateIsItsSystemReversed)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 100, 1 } });
    p->ucs.origin = f3dPoint(1000, 2000, 3000);
    p->ucs.axis_x = f3dPoint(0, 1, 0);
    p->ucs.axis_y = f3dPoint(-1, 0, 0);
    Edit(p);
    // A model point goes into the drawing frame through the assembly system.
    f3dPoint world(1000, 2100, 3000);
    // Changes the point in place; the last argument chooses the direction, here from the model
    // into the frame.
    coord_trans(world, tower.m_partEditorAcs, 1);
    EXPECT_NEAR(world.x, 100, 1e-9);
    EXPECT_NEAR(world.y, 0, 1e-9);
}

TEST_F(EditorDisplay, HistoryKeepsTheNewestHundredAndStepsBackAndForth)
{
    std::vector<CPlankPart*> planks;
    // Each load puts the part shown before it on the back list. The first of 102 has none before
    // it, so 101 handles go in and one has to drop out at the limit of 100.
    for (int i = 0; i < 102; ++i)
        planks.push_back(Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 100, 1 } }));
    for (CPlankPart* p : planks)
        LoadEditPart(host, tower, p);
    // 101 parts were shown before the last: the oldest dropped.
    ASSERT_EQ(host.backList.size(), 100u);
    EXPECT_EQ(host.backList.front(), planks[1]->handle);
    EXPECT_EQ(host.backList.back(), planks[100]->handle);

    // Stepping back moves the current part to the forward list, and stepping forward returns it.
    // Afterwards planks[100] is again the newest entry behind.
    OnPrevPart(host, tower);
    EXPECT_EQ(tower.m_pEditPart, planks[100]);
    EXPECT_EQ(host.forwardList.back(), planks[101]->handle);
    OnNextPart(host, tower);
    EXPECT_EQ(tower.m_pEditPart, planks[101]);
    EXPECT_TRUE(host.forwardList.empty());

    // A part deleted meanwhile leaves the editor with none.
    tower.Plank.DeleteByHandle(planks[100]->handle);
    OnPrevPart(host, tower);
    EXPECT_EQ(tower.m_pEditPart, nullptr);
    EXPECT_EQ(host.handleText, CString("无"));
    // Work system back to the default frame at every load.
    EXPECT_EQ(WorkUcsOf(tower).origin, f3dPoint(0, 0, 0));
}

TEST_F(EditorDisplay, PropertiesWithoutAPartSayThereIsNone)
{
    tower.m_pEditPart = nullptr;
    OnEditPartProp(host, tower);
    EXPECT_TRUE(Said("当前没有合法构件."));
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 100, 1 } });
    tower.m_pEditPart = p;
    OnEditPartProp(host, tower);
    // Covers both calls. The host would have recorded a 0 for a missing part, so a single entry
    // shows that the first call never asked for the property view.
    ASSERT_EQ(host.shownProperty.size(), 1u);
    EXPECT_EQ(host.shownProperty[0], p->handle);
}

TEST_F(EditorDisplay, AssemblySystemDialogWritesOnlyAPlate)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 100, 1 } });
    tower.m_pEditPart = p;
    // The assembly frame may be edited with its Z row, and the result goes into the plate's own
    // frame.
    host.editUcs = [](UCS_STRU& ucs, bool editZ) {
        EXPECT_TRUE(editZ);
        ucs.origin = f3dPoint(5, 6, 7);
        return true;
    };
    OnAssemblyUcs(host, tower);
    EXPECT_EQ(p->ucs.origin, f3dPoint(5, 6, 7));
    // The work system: Z row fixed, handed to the server.
    host.editUcs = [](UCS_STRU& ucs, bool editZ) {
        EXPECT_FALSE(editZ);
        ucs.origin = f3dPoint(1, 2, 0);
        return true;
    };
    // The new work frame has to reach two places, the tower's stored copy and the draw server, and
    // both are checked.
    OnWorkUcs(host, tower);
    EXPECT_EQ(WorkUcsOf(tower).origin, f3dPoint(1, 2, 0));
    EXPECT_EQ(host.server.workUcs.origin, f3dPoint(1, 2, 0));
}

} // namespace
