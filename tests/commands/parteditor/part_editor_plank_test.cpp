// The part editor's plate commands: bending along a new bend line, rolling an edge, cutting by a plane,
// moving the part, stacked and rib plates and taking over another plate's outline.
#include "editor_fixture.h"

#include "dialogs/parteditor/editor_dialogs.h"

#include <cmath>

using namespace editortest;

namespace {

// Runs the plate commands on one flat plate and reads back its outline, face codes, bend data and
// position. A test first installs the answer a command will ask for, either a function on the host
// such as chooseMode or cutPlane or a queued dialog on the ui, because the command asks while it
// runs. Commands that create a plate leave it as the edited part, so those tests pick the result
// up from tower.m_pEditPart. Refusals are checked by their message, several of them also by an
// unchanged plate.
class EditorPlank : public EditorTest {
protected:
    // 200 x 100, counter-clockwise from the origin, with the middle points of the long edges.
    CPlankPart* Flat()
    {
        CPlankPart* p = Plank({ { 0, 0, 1 }, { 100, 0, 1 }, { 200, 0, 1 }, { 200, 100, 1 }, { 100, 100, 1 },
            { 0, 100, 1 } });
        // Rolling presets its offset from this thickness, and a rib takes it as the height it
        // stands at.
        p->SetThick(10);
        return p;
    }
    std::vector<int32_t> Faces(CPlankPart* p)
    {
        std::vector<int32_t> out;
        for (const f3dPoint& v : PlankOutline(*p))
            out.push_back(v.feature);
        return out;
    }
    void BendByAngle(double degrees)
    {
        // degrees is captured by value because the function is stored on the host and runs after
        // this method has returned.
        host.chooseMode = [degrees](EditorHuoQuFaceMode& m) {
            m.mode = 0;
            m.angle = degrees;
            return true;
        };
    }
};

TEST_F(EditorPlank, BendingMarksTheStretchAfterTheFirstPick)
{
    CPlankPart* p = Flat();
    Edit(p);
    BendByAngle(90);
    // Between the first pick, entry 1, and the second, entry 4, lie entries 2 and 3: these become
    // face 2 and the picks themselves become bend points coded 12.
    ASSERT_EQ(FinishHuoQuPlank(host, tower, PointPick(100, 0), PointPick(100, 100)), 1);
    EXPECT_EQ(p->faceCount, 2);
    EXPECT_EQ(Faces(p), (std::vector<int32_t> { 1, 12, 2, 2, 12, 1 }));
    EXPECT_EQ(p->Bends().huoQuLine[0].startPt, f3dPoint(100, 0, 0));
    // (0, 0, 1) turned 90 degrees about +y.
    EXPECT_NEAR(p->Bends().huoQuNorm[0].x, 1, 1e-9);
    EXPECT_NEAR(p->Bends().huoQuNorm[0].z, 0, 1e-9);

    // Picks swapped bend the other part.
    CPlankPart* q = Flat();
    Edit(q);
    ASSERT_EQ(FinishHuoQuPlank(host, tower, PointPick(100, 100), PointPick(100, 0)), 1);
    // From entry 4 the stretch wraps past the end of the list, so entries 5 and 0 go to face 2.
    EXPECT_EQ(Faces(q), (std::vector<int32_t> { 2, 12, 1, 1, 12, 2 }));
}

TEST_F(EditorPlank, TwoBendsMakeAThreeFacePlateAndAThirdIsRefused)
{
    CPlankPart* p = Flat();
    Edit(p);
    BendByAngle(30);
    ASSERT_EQ(FinishHuoQuPlank(host, tower, PointPick(100, 0), PointPick(100, 100)), 1);
    // Entries 5 and 0 are neighbours across the closing edge, so no vertex lies between them: face
    // 3 shows in its two 13 bend points alone.
    ASSERT_EQ(FinishHuoQuPlank(host, tower, PointPick(0, 100), PointPick(0, 0)), 1);
    EXPECT_EQ(p->faceCount, 3);
    EXPECT_EQ(p->designType, 5);
    EXPECT_EQ(Faces(p), (std::vector<int32_t> { 13, 12, 2, 2, 12, 13 }));
    EXPECT_EQ(FinishHuoQuPlank(host, tower, PointPick(200, 0), PointPick(200, 100)), 0);
    EXPECT_TRUE(Said("本系统现不能处理三面以上的火曲板,钢板火曲失败!"));
}

TEST_F(EditorPlank, BendingRefusesBadPicksBeforeChangingAnything)
{
    CPlankPart* p = Flat();
    Edit(p);
    BendByAngle(90);
    ASSERT_EQ(FinishHuoQuPlank(host, tower, PointPick(100, 0), PointPick(100, 100)), 1);
    tower.SetModified(0);
    const std::vector<int32_t> before = Faces(p);
    // (100, 0) became a bend point above, so it can't end a second bend line.
    EXPECT_EQ(FinishHuoQuPlank(host, tower, PointPick(0, 0), PointPick(100, 0)), 0);
    EXPECT_TRUE(Said("选择了火曲点为新火曲线端点,钢板火曲失败!"));
    // A pick on no vertex: refused, no walk round the outline, nothing changed.
    EXPECT_EQ(FinishHuoQuPlank(host, tower, PointPick(0, 0), PointPick(50, 50)), 0);
    EXPECT_TRUE(Said("钢板火曲失败!"));
    EXPECT_EQ(FinishHuoQuPlank(host, tower, PointPick(0, 0), PointPick(0, 0)), 0);
    EXPECT_TRUE(Said("钢板火曲失败!"));
    // Cancelled dialog.
    host.chooseMode = [](EditorHuoQuFaceMode&) { return false; };
    // Both picks are plain base vertices and pass the checks, so here the cancelled dialog is what
    // stops the bend.
    EXPECT_EQ(FinishHuoQuPlank(host, tower, PointPick(0, 0), PointPick(0, 100)), 0);
    EXPECT_EQ(Faces(p), before);
    EXPECT_EQ(p->faceCount, 2);
    EXPECT_EQ(tower.IsModified(), 0);
}

TEST_F(EditorPlank, RelativeNormalModeIsPresetFromFace2InThePlateSystem)
{
    CPlankPart* p = Flat();
    // The plate's x axis is world y and its y axis is world -x, so a normal reads differently in
    // the two systems.
    p->ucs.axis_x = f3dPoint(0, 1, 0);
    p->ucs.axis_y = f3dPoint(-1, 0, 0);
    Edit(p);
    host.chooseMode = [](EditorHuoQuFaceMode& m) {
        m.mode = 1;
        // Its length is 5, so it is stored as (0, 0.6, 0.8); mode 1 takes it in world axes.
        m.normal = f3dPoint(0, 3, 4);
        return true;
    };
    ASSERT_EQ(FinishHuoQuPlank(host, tower, PointPick(100, 0), PointPick(100, 100)), 1);
    EXPECT_NEAR(p->Bends().huoQuNorm[0].y, 0.6, 1e-9); // absolute, normalised
    // The next use keeps the mode and offers face 2's normal as stored ...
    f3dPoint seen;
    host.chooseMode = [&seen](EditorHuoQuFaceMode& m) {
        seen = m.normal;
        // The mode set here is kept although the dialog returns false, and so the next call opens
        // in the relative mode 2.
        m.mode = 2;
        return false;
    };
    EXPECT_EQ(FinishHuoQuPlank(host, tower, PointPick(0, 0), PointPick(0, 100)), 0);
    EXPECT_NEAR(seen.y, 0.6, 1e-9);
    EXPECT_NEAR(seen.z, 0.8, 1e-9);
    // ... and in the relative mode in the plate's axes, the stored normal unchanged.
    EXPECT_EQ(FinishHuoQuPlank(host, tower, PointPick(0, 0), PointPick(0, 100)), 0);
    // World (0, 0.6, 0.8) has 0.6 along the plate's x axis (0, 1, 0) and 0 along its y axis (-1,
    // 0, 0).
    EXPECT_NEAR(seen.x, 0.6, 1e-9);
    EXPECT_NEAR(seen.y, 0, 1e-9);
    EXPECT_NEAR(p->Bends().huoQuNorm[0].y, 0.6, 1e-9);
}

TEST_F(EditorPlank, RollingAnEdgeAddsAFaceWithTwoNewVertices)
{
    CPlankPart* p = Flat();
    Edit(p);
    ui.AnswerDialogAs<CRollEdgeDlg>("CRollEdgeDlg", IDOK, [](CRollEdgeDlg& d) {
        EXPECT_DOUBLE_EQ(d.m_fRollLineOffset, 10); // the plate's thickness
        d.m_fRollHeight = 40;
    });
    // The bottom edge (0,0)-(100,0): its right side is -y.
    ASSERT_EQ(FinishRollEdge(host, tower, LinePick({ 0, 0, 0 }, { 100, 0, 0 })), 1);
    std::vector<f3dPoint> v = PlankOutline(*p);
    ASSERT_EQ(v.size(), 8u);
    // The old corners move out by the offset 10 to y = -10 and become the bend points; the two new
    // vertices lie a further 40 out, at y = -50.
    EXPECT_EQ(v[0], f3dPoint(0, -10, 0));
    EXPECT_EQ(v[0].feature, 12);
    EXPECT_EQ(v[1], f3dPoint(0, -50, 0));
    EXPECT_EQ(v[2], f3dPoint(100, -50, 0));
    EXPECT_EQ(v[1].feature, 2);
    EXPECT_EQ(v[3], f3dPoint(100, -10, 0));
    EXPECT_EQ(v[3].feature, 12);
    EXPECT_EQ(p->faceCount, 2);
    EXPECT_EQ(p->Bends().huoQuLine[0].startPt, f3dPoint(0, -10, 0));
}

TEST_F(EditorPlank, RollingTheClosingEdgeAppendsAtTheEndAndTheHeightIsKept)
{
    CPlankPart* p = Flat();
    Edit(p);
    // Height kept from the dialog's last use (40 typed in the test before is not assumed here).
    double height = 0;
    ui.AnswerDialogAs<CRollEdgeDlg>("CRollEdgeDlg", IDOK, [&height](CRollEdgeDlg& d) {
        d.m_fRollHeight = 25;
    });
    // This edge runs down, so its right side is -x: the bend lands at -10 and the new vertices at
    // -10 - 25 = -35, appended as entries 6 and 7.
    ASSERT_EQ(FinishRollEdge(host, tower, LinePick({ 0, 100, 0 }, { 0, 0, 0 })), 1);
    std::vector<f3dPoint> v = PlankOutline(*p);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[5], f3dPoint(-10, 100, 0));
    EXPECT_EQ(v[6], f3dPoint(-35, 100, 0));
    EXPECT_EQ(v[7], f3dPoint(-35, 0, 0));
    EXPECT_EQ(v[0], f3dPoint(-10, 0, 0));
    // The cancelled dialog serves to read the height it was opened with.
    ui.AnswerDialogAs<CRollEdgeDlg>("CRollEdgeDlg", IDCANCEL, [&height](CRollEdgeDlg& d) {
        height = d.m_fRollHeight;
    });
    EXPECT_EQ(FinishRollEdge(host, tower, LinePick({ 100, 0, 0 }, { 200, 0, 0 })), 0);
    EXPECT_DOUBLE_EQ(height, 25);
    // A bend line is not an edge; a three-face plate takes no more.
    EXPECT_EQ(FinishRollEdge(host, tower, LinePick({ -10, 100, 0 }, { -10, 0, 0 }, 2, 1)), 0);
    EXPECT_TRUE(Said("选择的不是连接板边！"));
    p->faceCount = 3;
    EXPECT_FALSE(OnRollEdge(host, tower));
    EXPECT_TRUE(Said("此板现在已是三面板"));
}

TEST_F(EditorPlank, CuttingByAPlane)
{
    // The plane x = 150 with its normal +x removes the right end and cuts the two long edges.
    CPlankPart* p = Flat();
    Edit(p);
    // The part of the plate on the side the normal points to is cut away.
    host.cutPlane = [](f3dPoint& base, f3dPoint& normal) {
        base = f3dPoint(150, 0, 0);
        normal = f3dPoint(1, 0, 0);
        return true;
    };
    OnCutPlankByPlane(host, tower);
    EXPECT_TRUE(Said("钢板切割成功!"));
    std::vector<f3dPoint> v = PlankOutline(*p);
    // The two vertices at x = 200 go and two cut points at x = 150 come in, so the count stays 6.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[2], f3dPoint(150, 0, 0));
    EXPECT_EQ(v[2].feature, 0);
    EXPECT_EQ(v[3], f3dPoint(150, 100, 0));

    // A plane through a vertex only changes nothing; one on the vertices x = 100 keeps them.
    host.cutPlane = [](f3dPoint& base, f3dPoint& normal) {
        base = f3dPoint(100, 0, 0);
        normal = f3dPoint(1, 0, 0);
        return true;
    };
    OnCutPlankByPlane(host, tower);
    EXPECT_TRUE(Said("钢板切割成功!"));
    v = PlankOutline(*p);
    // The plate ended at x = 150 after the first cut; its two points there go, and those lying
    // exactly on x = 100 stay.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1], f3dPoint(100, 0, 0));
    EXPECT_EQ(v[2], f3dPoint(100, 100, 0));

    // Everything on the removed side: the outline goes.
    host.cutPlane = [](f3dPoint& base, f3dPoint& normal) {
        base = f3dPoint(-100, 0, 0);
        normal = f3dPoint(1, 0, 0);
        return true;
    };
    OnCutPlankByPlane(host, tower);
    EXPECT_TRUE(Said("钢板被全部切割掉!"));
    EXPECT_EQ(p->vertexList.GetNodeNum(), 0);
}

TEST_F(EditorPlank, CuttingRefusesAZeroNormalAndThreeFacePlates)
{
    CPlankPart* p = Flat();
    Edit(p);
    host.cutPlane = [](f3dPoint& base, f3dPoint& normal) {
        base = f3dPoint(0, 0, 0);
        normal = f3dPoint(0, 0, 0);
        return true;
    };
    OnCutPlankByPlane(host, tower);
    EXPECT_TRUE(Said("指定切割面法线为空,为非法切割面!"));
    EXPECT_EQ(p->vertexList.GetNodeNum(), 6);
    p->faceCount = 3;
    // The host function still gives the zero normal, yet the face count is what gets reported.
    OnCutPlankByPlane(host, tower);
    EXPECT_TRUE(Said("很抱歉,目前暂不能切割三面板!"));
}

TEST_F(EditorPlank, MovingAPlateShiftsItsOriginAndMarksItModified)
{
    CPlankPart* p = Flat();
    p->ucs.axis_x = f3dPoint(0, 1, 0);
    p->ucs.axis_y = f3dPoint(-1, 0, 0);
    Edit(p);
    tower.SetModified(0);
    ui.AnswerDialogAs<CModifyPartPosDlg>("CModifyPartPosDlg", IDOK, [](CModifyPartPosDlg& d) {
        EXPECT_EQ(d.m_bJg, 0);
        d.m_fOffsetX1 = 10;
        d.m_fOffsetZ1 = 5;
    });
    OnModifyPartPos(host, tower);
    // Offsets are in the plate's axes: 10 along its x is world y, and 5 along its z stays world z.
    EXPECT_EQ(p->ucs.origin, f3dPoint(0, 10, 5));
    EXPECT_EQ(PlankOutline(*p).size(), 6u);
    // Not in the Part's words, but a moved plate that is not marked would be lost on closing.
    EXPECT_EQ(tower.IsModified(), 1);
}

TEST_F(EditorPlank, StackedPlateCopiesTheOutlineAndBoltsAndBecomesTheEditedPart)
{
    CPlankPart* p = Flat();
    p->material = 'H';
    p->segNo = 4;
    CLsPart* b = Bolt(p, 50, 50);
    Edit(p);
    ui.AnswerDialogAs<CStackPlankDlg>("CStackPlankDlg", IDOK, [](CStackPlankDlg& d) {
        // Index 1 in the dialog stands for material 'H'.
        EXPECT_EQ(d.m_iMaterial, 1);
        EXPECT_EQ(d.m_nThick, 10);
        d.m_sPartNo = "D-12";
        d.m_nThick = 6;
        d.m_fNormOffset = 20;
    });
    OnAddStackPlank(host, tower);
    CPlankPart* s = static_cast<CPlankPart*>(tower.m_pEditPart);
    // The new plate replaced p as the edited part; it takes thickness and number from the dialog
    // but material and segment number from p.
    ASSERT_NE(s, p);
    EXPECT_EQ(s->ucs.origin, f3dPoint(0, 0, 20));
    EXPECT_EQ(s->thick, 6);
    EXPECT_EQ(s->material, 'H');
    EXPECT_EQ(s->segNo, 4);
    EXPECT_STREQ(s->partNo, "D-12");
    EXPECT_EQ(s->vertexList.GetNodeNum(), 6);
    ASSERT_EQ(s->lsRefList->GetNodeNum(), 1);
    // The bolt is shared, not copied: both plates refer to b.
    EXPECT_EQ(s->lsRefList->GetFirst()->pLs, b);
    ASSERT_EQ(p->attachPlankList->GetNodeNum(), 1);
    EXPECT_EQ(host.backList.back(), p->handle);
}

TEST_F(EditorPlank, UprightRibStandsOnThePlate)
{
    CPlankPart* p = Flat();
    Edit(p);
    ui.AnswerDialogAs<CSlopeRibPlankDlg>("CSlopeRibPlankDlg", IDOK, [](CSlopeRibPlankDlg& d) {
        d.m_fStartX = 10;
        d.m_fStartY = 20;
        d.m_fEndX = 110;
        d.m_fEndY = 20;
        d.m_fHeight = 40;
    });
    OnAddSlopeRibPlank(host, tower);
    CPlankPart* r = static_cast<CPlankPart*>(tower.m_pEditPart);
    ASSERT_NE(r, p);
    // The start (10, 20) is lifted by the plate's thickness of 10, so the rib stands on its upper
    // face.
    EXPECT_EQ(r->ucs.origin, f3dPoint(10, 20, 10));
    EXPECT_NEAR(r->ucs.axis_y.z, 1, 1e-9); // Y along the plate's normal
    EXPECT_NEAR(r->ucs.axis_x.x, 1, 1e-9);
    std::vector<f3dPoint> v = PlankOutline(*r);
    ASSERT_EQ(v.size(), 4u);
    // The far upper corner in the rib's own system: from (10, 20) to (110, 20) is a length of 100,
    // with height 40.
    EXPECT_EQ(v[2], f3dPoint(100, 40, 0));
    // Not a plate: the commands say so.
    tower.m_pEditPart = nullptr;
    OnAddSlopeRibPlank(host, tower);
    EXPECT_TRUE(Said("构件编辑器中没有导入钢板!"));
}

TEST_F(EditorPlank, ImportedOutlineIsKeptOnlyWhenConfirmed)
{
    CPlankPart* p = Flat();
    CPlankPart* other = Plank({ { 0, 0, 1 }, { 10, 0, 1 }, { 10, 10, 1 }, { 5, 15, 1 }, { 0, 10, 1 } });
    other->designType = 5;
    Edit(p);
    host.askHandle = other->handle;
    ui.AnswerMessage(IDNO, "你确认这种板外形吗?(Y/N)");
    OnImportPlankProfile(host, tower);
    // The foreign outline has five vertices, so 6 shows that p kept its own after No.
    EXPECT_EQ(p->vertexList.GetNodeNum(), 6);
    ui.AnswerMessage(IDYES, "你确认这种板外形吗?(Y/N)");
    OnImportPlankProfile(host, tower);
    EXPECT_EQ(p->vertexList.GetNodeNum(), 5);
    EXPECT_EQ(p->designType, 5);
}

} // namespace
