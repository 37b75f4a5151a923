// The part editor's bolt commands: the bolt dialog on a picked hole, importing and making bolts, ray
// numbers of the selected bolts, pad plates under bolts of one leg and filler plates.
#include "editor_fixture.h"

#include "dialogs/props/part_props.h"

using namespace editortest;

namespace {

// Supplies the two parts the bolt commands are tried on: a one-face plate of 200 x 100 and an
// angle standing along Z.
class EditorBolts : public EditorTest {
protected:
    CPlankPart* Flat() { return Plank({ { 0, 0, 1 }, { 200, 0, 1 }, { 200, 100, 1 }, { 0, 100, 1 } }); }
    // The angle runs from z = 0 to z = 1000. Its X leg has the normal -Y and its Y leg the normal
    // -X, so a bolt's normal tells which leg it belongs to.
    CJgPart* Angle()
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->SetStartPos(f3dPoint(0, 0, 0));
        jg->SetEndPos(f3dPoint(0, 0, 1000));
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        jg->wingWide = 63;
        jg->wingThick = 5;
        return jg;
    }
};

TEST_F(EditorBolts, BoltDialogShowsTheHoleAndWritesItBack)
{
    CPlankPart* p = Flat();
    CLsPart* b = Bolt(p, 50, 40, 20);
    Edit(p);
    // The callback acts while the dialog is open: it first checks what the command filled in, then
    // types new values for the command to write back.
    ui.AnswerDialogAs<CLsPropDlg>("CLsPropDlg", IDOK, [b](CLsPropDlg& d) {
        CString handle;
        handle.Format("0X%X", b->handle);
        EXPECT_EQ(d.m_sHandle, handle);
        EXPECT_EQ(d.m_pos, f3dPoint(50, 40, 0));
        // The size text carries grade, diameter and length: 8.8M16X45 must come back as diameter
        // 16 and length 45.
        d.m_sGuiGe = "8.8M16X45";
        d.m_fHoleD = 17.5;
        d.m_pos = f3dPoint(60, 40, 0);
        d.m_bFootNail = 1;
    });
    EXPECT_EQ(EditBoltProp(host, tower, CirclePick(b)), 1);
    EXPECT_EQ(b->diameter, 16);
    EXPECT_DOUBLE_EQ(b->validLen, 45);
    // The dialog takes the whole hole diameter while the bolt stores only the excess over its own:
    // 17.5 - 16 = 1.5.
    EXPECT_DOUBLE_EQ(b->holeDIncrement, 1.5);
    EXPECT_EQ(b->basePos, f3dPoint(60, 40, 0));
    EXPECT_EQ(b->footNail, 1);
}

TEST_F(EditorBolts, ABoltOfThreePartsKeepsItsPlaceAndABadSizeKeepsItsSize)
{
    CPlankPart* p = Flat();
    CLsPart* b = Bolt(p, 50, 40, 20);
    // Each call to Flat makes another plate, so with p three plates now refer to the same bolt.
    Flat()->AppendLsRef(b->GetLsRef(1), 0);
    Flat()->AppendLsRef(b->GetLsRef(1), 0);
    ASSERT_GT(b->refCount, 2);
    Edit(p);
    // One dialog mixes values that must be refused with one that must be taken, to show that a
    // refused size or position does not discard the rest.
    ui.AnswerDialogAs<CLsPropDlg>("CLsPropDlg", IDOK, [](CLsPropDlg& d) {
        d.m_sGuiGe = "M?";
        d.m_pos = f3dPoint(0, 0, 0);
        d.m_fThroughThick = 33;
    });
    // The result is still 1 although the size was refused. The diameter stays 20 and the position
    // (50, 40), while the through thickness of 33 is written.
    EXPECT_EQ(EditBoltProp(host, tower, CirclePick(b)), 1);
    EXPECT_TRUE(Said("螺栓规格"));
    EXPECT_EQ(b->basePos, f3dPoint(50, 40, 0));
    EXPECT_EQ(b->diameter, 20);
    EXPECT_DOUBLE_EQ(b->throughThick, 33);
}

TEST_F(EditorBolts, ImportedBoltWhoseDialogIsCancelledIsTakenAway)
{
    CPlankPart* p = Flat();
    CPlankPart* other = Flat();
    // The bolt belongs to another plate, so importing it gives p a reference it did not have, and
    // cancelling has to take that reference away again.
    CLsPart* b = Bolt(other, 50, 40);
    Edit(p);
    host.askHandle = b->handle;
    ui.AnswerDialog("CLsPropDlg", IDCANCEL);
    OnImportBolt(host, tower);
    EXPECT_EQ(p->lsRefList->GetNodeNum(), 0);
    EXPECT_TRUE(host.server.drawnCircles.empty() || host.server.drawnCircles.size() == 1);
    // A bolt the plate already had keeps its hole when the dialog is cancelled.
    CLsPart* own = Bolt(p, 20, 20);
    host.askHandle = own->handle;
    ui.AnswerDialog("CLsPropDlg", IDCANCEL);
    OnImportBolt(host, tower);
    EXPECT_EQ(p->lsRefList->GetNodeNum(), 1);
    // Not found.
    host.askHandle = 0x7777;
    // No dialog answer is scripted here: the lookup of the handle has to fail before any dialog is
    // opened.
    OnImportBolt(host, tower);
    EXPECT_TRUE(Said("没有找到此句柄所指向的螺栓"));
}

TEST_F(EditorBolts, NewBoltOnAnAngleAtYZeroGoesOntoTheXLeg)
{
    CJgPart* jg = Angle();
    Edit(jg);
    const int before = tower.Ls.GetNodeNum();
    ui.AnswerDialogAs<CLsPropDlg>("CLsPropDlg", IDOK, [](CLsPropDlg& d) {
        d.m_sGuiGe = "6.8M20X50";
        d.m_fHoleD = 21.5;
        // The position is typed in the frame of the unfolded angle, where x runs along its length.
        // That is why 300 here must end up as z = 300 in the model.
        d.m_pos = f3dPoint(300, 0, 0);
        // Equal to the angle's normX, the normal of the X leg.
        d.m_norm = f3dPoint(0, -1, 0);
    });
    OnNewBolt(host, tower);
    ASSERT_EQ(tower.Ls.GetNodeNum(), before + 1);
    ASSERT_EQ(jg->lsRefList->GetNodeNum(), 1);
    CLsPart* b = jg->lsRefList->GetFirst()->pLs;
    EXPECT_NEAR(b->basePos.z, 300, 1e-6);
    // A size that does not parse makes no bolt.
    ui.AnswerDialogAs<CLsPropDlg>("CLsPropDlg", IDOK, [](CLsPropDlg& d) { d.m_sGuiGe = "abc"; });
    OnNewBolt(host, tower);
    EXPECT_TRUE(Said("输入螺栓规格非法,螺栓生成失败!"));
    // Compared with the count from before both attempts, so only the first one may have added a
    // bolt.
    EXPECT_EQ(tower.Ls.GetNodeNum(), before + 1);
}

TEST_F(EditorBolts, RayNumberOfTheSelectedBolts)
{
    CPlankPart* p = Flat();
    CLsPart* a = Bolt(p, 10, 10);
    CLsPart* b = Bolt(p, 20, 10);
    b->rayNoWord = (1u << 2) | (1u << 6); // rays 3 and 7
    Edit(p);
    // The plate's handle stands between the two bolts, so the command has to pass over it and
    // still reach the second bolt.
    host.selected = { a->handle, p->handle, b->handle };
    // Ray n is bit n - 1 and the number typed is limited to 1 to 32, except that 0 clears the
    // word. So 40 becomes 32 and sets bit 31, -3 becomes 1 and sets bit 0, and 5 sets bit 4.
    const struct {
        int32_t typed;
        uint32_t bits;
    } rows[] = { { 40, 1u << 31 }, { 0, 0 }, { -3, 1 }, { 5, 1u << 4 } };
    host.inputAnswer = rows[0].typed;
    OnSetLsRayNo(host, tower);
    EXPECT_EQ(host.inputLabel, CString("螺栓射线号1~32"));
    // The prompt starts from the lowest ray of b, 3 out of 3 and 7. This can only be checked after
    // the first call, since that call overwrites the words of both bolts.
    EXPECT_EQ(host.inputInitial, 3);
    for (const auto& row : rows) {
        host.inputAnswer = row.typed;
        OnSetLsRayNo(host, tower);
        EXPECT_EQ(a->rayNoWord, row.bits) << row.typed;
        EXPECT_EQ(b->rayNoWord, row.bits) << row.typed;
    }
    // Closed without OK: unchanged.
    host.inputAnswer.reset();
    OnSetLsRayNo(host, tower);
    // Still bit 4, left by the last row of the table.
    EXPECT_EQ(a->rayNoWord, 1u << 4);
}

TEST_F(EditorBolts, PadPlateForBoltsOfOneLegOnly)
{
    CJgPart* jg = Angle();
    CLsPart* y1 = tower.Ls.Add(true);
    y1->basePos = f3dPoint(-3, 30, 200);
    // The normal -X puts this bolt on the Y leg; x1 below, with the normal -Y, sits on the X leg.
    // Selecting both is the mixed case that must be refused.
    y1->SetWorkNorm(f3dPoint(-1, 0, 0));
    CLsPart* x1 = tower.Ls.Add(true);
    x1->basePos = f3dPoint(30, -3, 300);
    x1->SetWorkNorm(f3dPoint(0, -1, 0));
    jg->AppendMidLsRef(y1->GetLsRef(1), 0);
    jg->AppendMidLsRef(x1->GetLsRef(1), 0);
    Edit(jg);
    host.selected = { y1->handle, x1->handle };
    OnAddPadPlank(host, tower);
    EXPECT_TRUE(Said("所选螺栓不在同一角钢肢上!无法设计螺栓垫板!"));
    host.selected = {};
    OnAddPadPlank(host, tower);
    EXPECT_TRUE(Said("未选中螺栓无法添加垫板!"));

    host.selected = { y1->handle };
    // Set only now, after the two refused calls. It fills in thickness and part number and leaves
    // the other values as the command proposed them.
    host.editPad = [](EditorPadPlank& pad) {
        pad.thick = 6;
        pad.partNo = "DB1";
        return true;
    };
    const int planks = tower.Plank.GetNodeNum();
    OnAddPadPlank(host, tower);
    ASSERT_EQ(tower.Plank.GetNodeNum(), planks + 1);
    CPlankPart* pad = nullptr;
    // Runs to the end of the list to get the last plate, which relies on a new plate being added
    // at the end.
    for (CPlankPart& p : tower.Plank)
        pad = &p;
    EXPECT_EQ(pad->plankStyle, PLANK_STYLE_PAD);
    EXPECT_EQ(pad->thick, 6);
    EXPECT_EQ(pad->datumJgHandle, jg->handle);
    // The origin lies on the angle's own axis at the height of the bolt: (-3, 30, 200) gives (0,
    // 0, 200). The plate's Z axis is the normal of the bolt's leg.
    EXPECT_EQ(pad->ucs.origin, f3dPoint(0, 0, 200));
    EXPECT_EQ(pad->ucs.axis_z, f3dPoint(-1, 0, 0));
    EXPECT_EQ(y1->gasket.gasketType, 1);
    // Bolt and pad are tied by handle, so the pad can be found again from the bolt.
    EXPECT_EQ(y1->gasket.padHandle, pad->handle);
    EXPECT_GE(pad->vertexList.GetNodeNum(), 4);
}

TEST_F(EditorBolts, FillerPlateTakesTheGapWhenNoThicknessIsGiven)
{
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->SetEndPos(f3dPoint(0, 0, 1000));
    group->normX = f3dPoint(0, -1, 0);
    group->normY = f3dPoint(-1, 0, 0);
    group->jgSpace = 12;
    Edit(group);
    host.editFill = [](EditorFillPlank& fill) {
        // The dialog opens with the gap between the angles, 12, as thickness. The callback leaves
        // it alone, so the plate must come out 12 thick.
        EXPECT_DOUBLE_EQ(fill.thick, 12);
        fill.width = 100;
        fill.height = 60;
        fill.partNo = "T1";
        return true;
    };
    OnAddFillPlank(host, tower);
    ASSERT_EQ(group->GetAttachPlankCount(), 1);
    // The group's list holds handles, not pointers, so the plate has to be looked up in the tower.
    CPlankPart* fill = tower.Plank.FromHandle(*group->attachPlankList->GetFirst());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->thick, 12);
    EXPECT_EQ(fill->material, 'S');
    EXPECT_EQ(fill->datumJgHandle, group->handle);
    std::vector<f3dPoint> v = PlankOutline(*fill);
    ASSERT_EQ(v.size(), 4u);
    // The outline is centred on the plate's origin: 100 wide and 60 high gives corners at 50 and
    // 30 to either side. Vertices 0 and 2 are opposite corners, so the two together fix the size.
    EXPECT_EQ(v[0], f3dPoint(-50, 30, 0));
    EXPECT_EQ(v[2], f3dPoint(50, -30, 0));
}

} // namespace
