// The plate designer frame: thickness from the connected angles, the faces of angles, work legs,
// the order round the node, the datum angle's connection record, and the snapshots that put every
// angle back and take away what a failed design made.
#include "design_fixture.h"

#include "design/plate/plank_designer.h"

using namespace designtest;

namespace {

// Each test fills by hand the designer fields that its method reads (datum angle, node, face
// lists, plate), in place of the user's picks, so a method that starts reading another field needs
// that field set here too.
class PlankDesignerTest : public DesignTest {
protected:
    CPlankDesigner designer { ctx };
};

TEST_F(PlankDesignerTest, ThicknessIsTheSecondThickestOfTheConnectedAngles)
{
    const struct {
        std::vector<double> thick;
        int want;
    } rows[] = {
        { { 8, 10, 12 }, 10 },
        { { 10 }, 10 },
        { { 8, 8, 8 }, 8 },
        { { 12, 12, 6 }, 12 }, // two equal thickest
        { { 6, 12, 12 }, 12 },
    };
    CNode* a = Node(0, 0, 0);
    for (const auto& row : rows) {
        // A fresh designer per row: the loop below appends to the face lists, so a shared one
        // would still rank the angles of earlier rows.
        CPlankDesigner d(ctx);
        for (double t : row.thick) {
            CJgPart* jg = Jg(a, Node(1000, 0, t * 100), 100, t, f3dPoint(0, -1, 0));
            // The first two angles go to face 1 and the rest to face 2, so the ranking has to span
            // both faces. For 8, 10, 12 face 1 alone would give 8, not 10.
            d.faceJgList[d.faceJgList[0].size() < 2 ? 0 : 1].push_back(jg);
        }
        d.datumJg = d.faceJgList[0].front();
        d.CalPlankThick();
        EXPECT_EQ(d.plankThick, row.want) << row.thick.size();
    }
}

TEST_F(PlankDesignerTest, CombinedDatumAngleGivesItsGap)
{
    CNode* a = Node(0, 0, 0);
    CNode* b = Node(0, 0, 3000);
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->startNode = a;
    group->endNode = b;
    // The gap differs from what the ranking would give: legs of 8 and 6 have 6 as second thickest,
    // so a result of 12 can come from jgSpace alone.
    group->jgSpace = 12;
    group->wingThick = 8;
    CJgPart* ray = Jg(a, Node(1000, 0, 0), 63, 6, f3dPoint(0, -1, 0));
    designer.datumJg = group;
    designer.faceJgList[0] = { group, ray };
    designer.CalPlankThick();
    EXPECT_EQ(designer.plankThick, 12);
    // A sub-angle takes its combined angle's gap; one whose combined angle is gone takes t2.
    CJgPart* son = Jg(a, b, 100, 8, f3dPoint(0, -1, 0));
    son->classFlags = JG_CLASS_SON;
    son->groupJgHandle = group->handle;
    designer.datumJg = son;
    designer.faceJgList[0] = { son, ray };
    designer.CalPlankThick();
    EXPECT_EQ(designer.plankThick, 12);
    // With no combined angle behind this handle the ranking applies again, and 8 and 6 give 6. The
    // 12 left in plankThick by the previous call must be overwritten.
    son->groupJgHandle = 0x7777;
    designer.CalPlankThick();
    EXPECT_EQ(designer.plankThick, 6);
}

TEST_F(PlankDesignerTest, FacesOfAnglesAndLinkEnds)
{
    VerticalWithRays t = MakeVerticalWithRays();
    designer.datumNode = t.mid;
    designer.datumJg = t.vertical;
    designer.faceJgList[0] = { t.vertical, t.ray1 };
    designer.faceJgList[1] = { t.ray2 };
    // Faces are numbered from 1, while faceJgList is indexed from 0.
    EXPECT_EQ(designer.GetJgLinkFace(t.vertical), 1);
    EXPECT_EQ(designer.GetJgLinkFace(t.ray2), 2);
    // The link end is 0 for an angle that starts at datumNode, 1 for one that passes through it
    // and 2 for one that ends there.
    EXPECT_EQ(designer.GetJgLinkEnd(t.ray1), 0);
    EXPECT_EQ(designer.GetJgLinkEnd(t.vertical), 1);
    CJgPart* back = Jg(t.rayTop, t.mid, 63, 6, f3dPoint(0, -1, 0));
    EXPECT_EQ(designer.GetJgLinkEnd(back), 2);
    try {
        // This angle does meet the node, so its link end was found above, but it was never put in
        // a face list and therefore has no face.
        designer.GetJgLinkFace(back);
        ADD_FAILURE() << "no refusal";
    } catch (const char* text) {
        EXPECT_STREQ(text, "无法判断不在连接角钢集中的角钢所在连接面!");
    }
}

TEST_F(PlankDesignerTest, WorkLegIsTheLegOnTheFace)
{
    VerticalWithRays t = MakeVerticalWithRays();
    CPlankPart* plate = tower.Plank.Add(true);
    designer.plank = plate;
    designer.datumJg = t.vertical;
    designer.faceJgList[0] = { t.vertical };
    plate->ucs.axis_z = f3dPoint(0, -1, 0);
    // Starts at a value that is no leg index, so a call that leaves it unwritten fails the check.
    int wing = -1;
    EXPECT_EQ(designer.GetJgWorkWing(t.vertical, &wing), 1);
    EXPECT_EQ(wing, 0);
    // Reversing the plate normal changes the result from 1 to 0 but not the leg: the result tells
    // which way the leg faces, wing tells which leg it is.
    plate->ucs.axis_z = f3dPoint(0, 1, 0);
    EXPECT_EQ(designer.GetJgWorkWing(t.vertical, &wing), 0);
    EXPECT_EQ(wing, 0);
    plate->ucs.axis_z = t.vertical->normY;
    EXPECT_EQ(designer.GetJgWorkWing(t.vertical, &wing), 1);
    EXPECT_EQ(wing, 1);
}

TEST_F(PlankDesignerTest, AnglesSortedByDirectionRoundTheNode)
{
    VerticalWithRays t = MakeVerticalWithRays();
    CPlankPart* plate = tower.Plank.Add(true);
    // The origin lies 50 to the side of the node, which puts the vertical's start at x = -50 and
    // its direction at 268 degrees instead of 270.
    plate->ucs.origin = f3dPoint(50, 0, 1500);
    plate->ucs.axis_x = f3dPoint(1, 0, 0);
    plate->ucs.axis_y = f3dPoint(0, 0, 1);
    plate->ucs.axis_z = f3dPoint(0, -1, 0);
    designer.plank = plate;
    designer.datumNode = t.mid;
    // Entered in exactly the reverse of the expected order, so a sort that does nothing fails.
    designer.allJgList = { t.ray1, t.vertical, t.ray2 };
    designer.SortJgByAngle();
    // Far ends in the plate: ray 2 at (1450, 1500), the vertical's start at (-50, -1500), ray 1
    // at (1450, -1500): about 46, 268 and 314 degrees.
    EXPECT_EQ(designer.allJgList, (std::vector<CJgPart*> { t.ray2, t.vertical, t.ray1 }));
}

TEST_F(PlankDesignerTest, DatumAngleThroughTheNodeTakesTheLargestRayBolts)
{
    VerticalWithRays t = MakeVerticalWithRays();
    designer.datumNode = t.mid;
    designer.datumJg = t.vertical;
    designer.allJgList = { t.ray1, t.vertical, t.ray2 };
    t.ray1->startLink.lsDiameter = 16;
    t.ray1->startLink.lsCount = 3;
    t.ray2->startLink.lsDiameter = 20;
    t.ray2->startLink.lsCount = 3;
    // curJg decides whether anything is written: the datum angle takes its record from the rays,
    // here the larger diameter of 16 and 20.
    designer.curJg = t.vertical;
    designer.SetDatumJgEndLinkPara();
    EXPECT_EQ(t.vertical->MidLink().lsDiameter, 20);
    EXPECT_EQ(t.vertical->MidLink().lsCount, 5); // 3, then 3 x 1.5 = 4.5 rounded up
    // A ray's own end is left alone.
    designer.curJg = t.ray1;
    // Zeroed so that a write would show, since the same rays would bring the count back to 5.
    t.vertical->MidLink().lsCount = 0;
    designer.SetDatumJgEndLinkPara();
    EXPECT_EQ(t.vertical->MidLink().lsCount, 0);
}

TEST_F(PlankDesignerTest, RestoreBringsEveryAngleBackAndRemovesWhatTheDesignMade)
{
    VerticalWithRays t = MakeVerticalWithRays();
    designer.datumJg = t.vertical;
    designer.allJgList = { t.vertical, t.ray1 };
    // Set before the snapshot, so the restore has to bring back 5 and not a default of 0.
    t.ray1->startOddment = 5;
    designer.SaveJgSnapshots();
    // A flag, not a count: two angles were saved and it is 1.
    EXPECT_EQ(designer.snapshotsHeld, 1);

    // The design changes the angles ...
    t.ray1->SetStartOddment(-40);
    t.ray1->cutAngle[0] = 20;
    t.ray1->EditStartPosPara().basePosStyle = 2;
    t.ray1->startLink.lsCount = 4;
    t.vertical->SetEndPos(f3dPoint(0, 0, 3100));
    // ... saves the ray once more after a first change (the first snapshot wins) ...
    designer.SaveJgSnapshot(t.ray1);
    // If the second snapshot won, the restore would end at -40 instead of 5.
    t.ray1->SetStartOddment(-80);
    // ... and makes a bolt, a pad plate and a reference from an old bolt to the ray.
    CLsPart* bolt = tower.Ls.Add(true);
    // The handle is kept because the restore deletes the bolt, after which the pointer must not be
    // used.
    const uint32_t hBolt = bolt->handle;
    t.vertical->lsRefList->Append(bolt, 1);
    designer.NoteNewBolt(hBolt);
    CPlankPart* pad = tower.Plank.Add(true);
    designer.NoteNewPlank(pad->handle);
    CLsPart* old = tower.Ls.Add(true);
    t.ray1->lsRefList->Append(old, 1);
    // Noted as a reference and not as a new bolt, so the restore unhooks it from the ray but
    // leaves the bolt in the tower. What is deleted depends on these notes, not on when a part was
    // made.
    designer.NoteNewLsRef(t.ray1->handle, old->handle);

    designer.RestoreJgSnapshots();
    EXPECT_EQ(designer.snapshotsHeld, 0);
    EXPECT_EQ(t.ray1->startOddment, 5);
    EXPECT_EQ(t.ray1->cutAngle[0], 0);
    EXPECT_EQ(t.ray1->StartPosPara().basePosStyle, 0);
    EXPECT_EQ(t.ray1->startLink.lsCount, 2);
    EXPECT_EQ(t.vertical->GetEndPos().z, 3000);
    EXPECT_EQ(tower.Ls.FromHandle(hBolt), nullptr);
    // The deleted bolt's reference has to leave the angle's list as well, or the list would point
    // to a part that no longer exists.
    EXPECT_EQ(t.vertical->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_NE(tower.Ls.FromHandle(old->handle), nullptr);
    EXPECT_EQ(t.ray1->lsRefList->GetNodeNum(), 0);
    // Restoring again does nothing.
    t.ray1->SetStartOddment(7);
    designer.RestoreJgSnapshots();
    EXPECT_EQ(t.ray1->startOddment, 7);
}

TEST_F(PlankDesignerTest, ClearedSnapshotsMakeTheDesignFinal)
{
    VerticalWithRays t = MakeVerticalWithRays();
    designer.datumJg = t.vertical;
    designer.allJgList = { t.vertical };
    designer.SaveJgSnapshots();
    CLsPart* bolt = tower.Ls.Add(true);
    designer.NoteNewBolt(bolt->handle);
    t.vertical->SetEndOddment(30);
    // Clearing drops the saved angles and the notes of new parts together, so the restore that
    // follows finds nothing to undo: the oddment stays 30 and the bolt remains.
    designer.ClearJgSnapshots();
    designer.RestoreJgSnapshots();
    EXPECT_EQ(t.vertical->endOddment, 30);
    EXPECT_NE(tower.Ls.FromHandle(bolt->handle), nullptr);
}

TEST_F(PlankDesignerTest, SnapshotsAreNeverDroppedForLackOfRoom)
{
    VerticalWithRays t = MakeVerticalWithRays();
    designer.datumJg = t.vertical;
    designer.allJgList = { t.ray1 };
    t.ray1->SetStartOddment(10);
    designer.SaveJgSnapshot(t.ray1);
    // Every round changes the oddment before saving, so the snapshots hold 10, 100, 101 and so on
    // up to 2199, and the final value shows which of them won.
    for (int i = 0; i < 2100; ++i) {
        t.ray1->SetStartOddment(100 + i);
        designer.SaveJgSnapshot(t.ray1);
    }
    // Repeated saves of one angle are each stored, 1 + 2100 here, yet the earliest one decides the
    // restored state.
    EXPECT_EQ(designer.SnapshotCount(), 2101u);
    designer.RestoreJgSnapshots();
    EXPECT_EQ(t.ray1->startOddment, 10);
}

TEST(PlankDesignerEdgeSpace, ByDiameter)
{
    // Diameter, then edge distance. From 12 to 24 the distance is 1.25 times the diameter; 10 gets
    // the 15 of size 12 rather than 12.5.
    const int rows[][2] = { { 12, 15 }, { 16, 20 }, { 20, 25 }, { 24, 30 }, { 10, 15 } };
    for (const auto& row : rows)
        EXPECT_EQ(GetLsEdgeSpace(row[0]), row[1]) << row[0];
}

} // namespace
