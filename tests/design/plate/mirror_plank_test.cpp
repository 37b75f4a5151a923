// Mirror plates on the leg square: a plate at the front middle node of quadrant 4, mid[3]
// (1000, -1000, 1500), with the leg there, the front ring angle (its own mirror in x) and a
// diagonal from mid[3] up to top[0], copied by mirror type 1 to mid[2], by type 3 to mid[1], and
// turned onto the side face. Checked: the plate's data, the reversed outline, the copied bolts and
// their design records, and each angle's end data by case (same or other end, legs swapped or not,
// locks).
#include "design_fixture.h"

#include "design/plate/mirror_plank.h"
#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "model/parts/bolt/lspart.h"

#include <cmath>
#include <cstring>

using namespace designtest;

namespace {

class MirrorPlankTest : public DesignTest {
protected:
    MirrorPlankTest()
        : src(ctx)
        , dst(ctx)
    {
        sq = MakeLegSquare();
        diag = Jg(sq.mid[3], sq.top[0], 75, 6, f3dPoint(1, 0, 0));
        diagMir = Jg(sq.mid[2], sq.top[1], 75, 6, f3dPoint(-1, 0, 0));
        // Copies go only onto the images of the plate's angles: the legs looking out, and the
        // diagonal's partner with both legs mirrored.
        LegsLookOut(sq);
        f3dPoint mirY = diag->normY;
        mirY.x = -mirY.x;
        diagMir->SetWingNormY(mirY, 1);

        ps = tower.Plank.Add(true);
        ps->datumNodeHandle = sq.mid[3]->handle;
        ps->SetThick(10);
        std::strcpy(ps->partNo, "P1");
        ps->designType = 2;
        ps->faceCount = 1;
        ps->material = 'H';
        ps->ucs.origin = sq.mid[3]->pos;
        ps->ucs.axis_x = f3dPoint(1, 0, 0);
        ps->ucs.axis_y = f3dPoint(0, 0, 1);
        ps->ucs.axis_z = f3dPoint(0, -1, 0);
        ps->EditBends().huoQuNorm[0] = f3dPoint(0.6, -0.8, 0);
        ps->EditBends().huoQuLine[0].startPt = f3dPoint(1, 2, 0);
        ps->EditBends().huoQuLine[0].endPt = f3dPoint(3, 4, 0);
        ps->EditBends().huoQuPoint = f3dPoint(5, 6, 0);
        for (const f3dPoint& v : { f3dPoint(10, 20, 0), f3dPoint(30, 40, 0), f3dPoint(-50, 60, 0) }) {
            f3dPoint* added = ps->vertexList.append(v, 0);
            added->feature = 1;
        }
        src.plank = ps;
        src.faceJgList[0] = { sq.leg[3], sq.front, diag };

        // Bolts of the plate: on the ring's end, in the leg's middle, on the diagonal's start; and
        // one bolt of the leg that is not on the plate.
        ringBolt = Bolt(f3dPoint(900, -1000, 1500), 1);
        sq.front->AppendEndLsRef(ringBolt->GetLsRef(1));
        legBolt = Bolt(f3dPoint(1000, -1000, 1400), 2);
        sq.leg[3]->AppendMidLsRef(legBolt->GetLsRef(2));
        diagBolt = Bolt(f3dPoint(1000, -950, 1450), 3);
        diag->AppendStartLsRef(diagBolt->GetLsRef(3));
        CLsPart* other = tower.Ls.Add(true);
        other->SetBasePoint(f3dPoint(1000, -1000, 500));
        other->SetWorkNorm(f3dPoint(0, -1, 0));
        sq.leg[3]->AppendMidLsRef(other->GetLsRef(1));

        pd = tower.Plank.Add(true);
        dst.plank = pd;
    }

    CLsPart* Bolt(f3dPoint pos, int ray)
    {
        CLsPart* b = tower.Ls.Add(true);
        b->SetBasePoint(pos);
        b->SetWorkNorm(f3dPoint(0, -1, 0));
        b->EditNormDesign().norm_wing = 0;
        b->EditNormDesign().hDatumPart = 0x77;
        ps->AppendLsRef(b->GetLsRef(ray), 1);
        return b;
    }
    // The bolt of the copy at a point, with its place on the angle.
    CLsRef* RefAt(CJgPart* jg, f3dPoint pos)
    {
        return jg->lsRefList->FindLsByPosNorm(pos, f3dPoint(0, 1, 0), 0.03);
    }
    static void ExpectPoint(const f3dPoint& p, double x, double y, double z, const char* what)
    {
        EXPECT_NEAR(p.x, x, 1e-9) << what;
        EXPECT_NEAR(p.y, y, 1e-9) << what;
        EXPECT_NEAR(p.z, z, 1e-9) << what;
    }

    LegSquare sq;
    CJgPart* diag;
    CJgPart* diagMir;
    CPlankPart* ps;
    CPlankPart* pd;
    CLsPart* ringBolt;
    CLsPart* legBolt;
    CLsPart* diagBolt;
    CPlankDesigner src;
    CPlankDesigner dst;
};

TEST_F(MirrorPlankTest, MirrorInXCopiesThePlateReversedAndItsBolts)
{
    ASSERT_EQ(DesignMirPlank(src, dst, 1), 1);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    EXPECT_EQ(pd->GetThick(), 10);
    EXPECT_STREQ(pd->partNo, "P1");
    EXPECT_EQ(pd->designType, 2);
    EXPECT_EQ(pd->faceCount, 1);
    EXPECT_EQ(pd->material, 'H');
    EXPECT_EQ(pd->datumNodeHandle, sq.mid[2]->handle);
    ExpectPoint(pd->ucs.origin, -1000, -1000, 1500, "origin");
    ExpectPoint(pd->ucs.axis_x, 1, 0, 0, "X turned back to a right-handed frame");
    ExpectPoint(pd->ucs.axis_y, 0, 0, 1, "Y");
    ExpectPoint(pd->ucs.axis_z, 0, -1, 0, "Z");
    ExpectPoint(pd->Bends().huoQuNorm[0], -0.6, -0.8, 0, "face 2 normal");
    ExpectPoint(pd->Bends().huoQuPoint, -5, 6, 0, "bend point");
    ExpectPoint(pd->Bends().huoQuLine[0].startPt, -1, 2, 0, "bend line start");
    ExpectPoint(pd->Bends().huoQuLine[0].endPt, -3, 4, 0, "bend line end");
    // Last to first, x negated, the face number kept.
    ASSERT_EQ(pd->vertexList.GetNodeNum(), 3);
    ExpectPoint(pd->vertexList[0], 50, 60, 0, "vertex 0");
    ExpectPoint(pd->vertexList[1], -30, 40, 0, "vertex 1");
    ExpectPoint(pd->vertexList[2], -10, 20, 0, "vertex 2");
    EXPECT_EQ(pd->vertexList[0].feature, 1);

    // Every bolt of the plate copied to its mirror, with its ray number.
    ASSERT_EQ(pd->lsRefList->GetLsCount(), 3);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 7);
    CLsRef* r = pd->lsRefList->FindLsByPosNorm(f3dPoint(-900, -1000, 1500), f3dPoint(0, -1, 0), 0.03);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->rayNo, 1);

    // The face list of the copy's designer: the mirror angles in order.
    EXPECT_EQ(dst.faceJgList[0], (std::vector<CJgPart*> { sq.leg[2], sq.front, diagMir }));

    // The leg's bolt on the mirror leg's middle, as a symmetric bolt of its source.
    CLsRef* onLeg = RefAt(sq.leg[2], f3dPoint(-1000, -1000, 1400));
    ASSERT_NE(onLeg, nullptr);
    EXPECT_EQ(onLeg->posFlag, LS_REF_MID);
    EXPECT_EQ(onLeg->pLs->PosDesign().posStyle, LS_POS_LS_MIRROR);
    EXPECT_EQ(onLeg->pLs->PosDesign().datumLsHandle, legBolt->handle);
    EXPECT_EQ(onLeg->pLs->PosDesign().direction, 1);
    EXPECT_EQ(onLeg->pLs->NormDesign().hDatumPart, static_cast<int32_t>(sq.leg[2]->handle));
    // The leg's bolt that is not on the plate is not copied.
    EXPECT_EQ(sq.leg[2]->lsRefList->GetLsCount(), 1);
    // The ring angle is its own mirror: the copy joins its references at the same place.
    EXPECT_EQ(sq.front->lsRefList->GetLsCount(), 2);
    ASSERT_NE(RefAt(sq.front, f3dPoint(-900, -1000, 1500)), nullptr);
    EXPECT_EQ(RefAt(sq.front, f3dPoint(-900, -1000, 1500))->posFlag, LS_REF_END);
    ASSERT_NE(RefAt(diagMir, f3dPoint(-1000, -950, 1450)), nullptr);
    EXPECT_EQ(RefAt(diagMir, f3dPoint(-1000, -950, 1450))->posFlag, LS_REF_START);
}

TEST_F(MirrorPlankTest, EndDataByCase)
{
    // The ring ends at mid[3]; its mirror is itself, starting at mid[2]: the other end, legs stay.
    CJgPart* ring = sq.front;
    ring->endLocked = 1;
    ring->endOddment = -20;
    ring->cutWingSide[1] = 1;
    ring->cutWing[1] = CJgCutWing { 10, 20, 30 };
    const double ringCuts[4] = { 1, 2, 3, 4 };
    std::copy(ringCuts, ringCuts + 4, ring->cutAngle + 4);
    ring->EditEndPosPara().offsetXStyle = 4;
    ring->EditEndPosPara().offsetXDist = -8;
    // The diagonal starts at mid[3]; its mirror starts at mid[2]: the same end, legs swap. The
    // mirror's start is locked already at a ridge point of its own.
    diag->startOddment = 15;
    diag->cutWingSide[0] = 2;
    const double diagCuts[4] = { 5, 6, 7, 8 };
    std::copy(diagCuts, diagCuts + 4, diag->cutAngle);
    diag->EditStartPosPara().offsetXStyle = 4;
    diag->EditStartPosPara().offsetXDist = -3;
    diag->EditStartPosPara().bendDatumJgHandle = sq.leg[3]->handle;
    diag->EditStartPosPara().bendGap = 7;
    diag->EditStartPosPara().specBasePos = f3dPoint(1, 2, 3);
    diag->EditStartPosPara().offsetGauge = 9;
    diagMir->startPos = f3dPoint(-1000, -1000, 1490);
    diagMir->startLocked = 1;

    ASSERT_EQ(DesignMirPlank(src, dst, 1), 1);

    EXPECT_DOUBLE_EQ(ring->startOddment, -20);
    EXPECT_EQ(ring->startLocked, 1);
    EXPECT_EQ(ring->cutWingSide[0], 1);
    EXPECT_DOUBLE_EQ(ring->cutWing[0].H, 30);
    EXPECT_EQ(std::vector<double>(ring->cutAngle, ring->cutAngle + 4), (std::vector<double> { 1, 2, 3, 4 }));
    EXPECT_EQ(ring->StartPosPara().offsetYStyle, 4); // other end: the offsets change legs
    EXPECT_DOUBLE_EQ(ring->StartPosPara().offsetYDist, -8);
    EXPECT_EQ(ring->StartPosPara().offsetXStyle, 0);

    EXPECT_DOUBLE_EQ(diagMir->startOddment, 15);
    EXPECT_EQ(diagMir->cutWingSide[0], 1);
    EXPECT_EQ(std::vector<double>(diagMir->cutAngle, diagMir->cutAngle + 4), (std::vector<double> { 7, 8, 5, 6 }));
    EXPECT_EQ(diagMir->StartPosPara().offsetYStyle, 4); // legs swap: the offsets change legs
    EXPECT_DOUBLE_EQ(diagMir->StartPosPara().offsetYDist, -3);
    EXPECT_EQ(diagMir->StartPosPara().bendDatumJgHandle, sq.leg[2]->handle);
    EXPECT_DOUBLE_EQ(diagMir->StartPosPara().bendGap, 7);
    ExpectPoint(diagMir->StartPosPara().specBasePos, -1, 2, 3, "base point");
    EXPECT_DOUBLE_EQ(diagMir->StartPosPara().offsetGauge, 9);
    EXPECT_EQ(diagMir->startLocked, 1);
    ExpectPoint(diagMir->startPos, -1000, -1000, 1490, "a locked end keeps its ridge point");
}

TEST_F(MirrorPlankTest, DiagonalMirrorKeepsTheOutlineAndTheFrame)
{
    // Type 3 carries mid[3] to mid[1]; the diagonal has no partner there, so the face list holds
    // the leg and the ring only.
    src.faceJgList[0] = { sq.leg[3], sq.front };
    ASSERT_EQ(DesignMirPlank(src, dst, 3), 1);
    EXPECT_EQ(pd->datumNodeHandle, sq.mid[1]->handle);
    ExpectPoint(pd->ucs.axis_x, -1, 0, 0, "X");
    ExpectPoint(pd->ucs.axis_z, 0, 1, 0, "Z");
    ExpectPoint(pd->Bends().huoQuLine[0].startPt, 1, 2, 0, "bend line");
    ExpectPoint(pd->vertexList[0], 10, 20, 0, "vertex 0");
    ExpectPoint(pd->vertexList[2], -50, 60, 0, "vertex 2");
    EXPECT_EQ(dst.faceJgList[0], (std::vector<CJgPart*> { sq.leg[1], sq.ring[0] }));
    // The ring's bolt on ring[0], which runs from mid[0] to mid[1].
    ASSERT_NE(RefAt(sq.ring[0], f3dPoint(-900, 1000, 1500)), nullptr);
}

TEST_F(MirrorPlankTest, TurnedCopyGoesToTheSideFaceWithTheDesignTypeOfANewPlate)
{
    src.faceJgList[0] = { sq.leg[3], sq.front };
    sq.front->endOddment = -12;
    ASSERT_EQ(DesignRotMirPlank(src, pd, 1), 1);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    EXPECT_EQ(pd->designType, 0);
    EXPECT_EQ(pd->GetThick(), 10);
    EXPECT_EQ(pd->datumNodeHandle, sq.mid[2]->handle);
    ExpectPoint(pd->ucs.origin, -1000, -1000, 1500, "origin");
    ExpectPoint(pd->ucs.axis_x, 0, -1, 0, "X");
    ExpectPoint(pd->ucs.axis_z, -1, 0, 0, "Z");
    ExpectPoint(pd->vertexList[0], 10, 20, 0, "outline kept");
    ExpectPoint(pd->Bends().huoQuPoint, 5, 6, 0, "bend point kept");
    EXPECT_EQ(pd->lsRefList->GetLsCount(), 3);
    // The front ring's end at mid[3] goes to the left ring's end at mid[2].
    CJgPart* left = sq.ring[1];
    EXPECT_DOUBLE_EQ(left->endOddment, -12);
    CLsRef* r = left->lsRefList->FindLsByPosNorm(f3dPoint(-1000, -900, 1500), f3dPoint(1, 0, 0), 0.03);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->posFlag, LS_REF_END);
    EXPECT_EQ(r->pLs->PosDesign().posStyle, LS_POS_LS_QUAD);
    EXPECT_EQ(r->pLs->PosDesign().datumLsHandle, ringBolt->handle);
    EXPECT_EQ(r->pLs->PosDesign().direction, 1);
    EXPECT_EQ(r->pLs->NormDesign().hDatumPart, static_cast<int32_t>(left->handle));
    // The leg's bolt on the turned leg, which is leg[2].
    EXPECT_NE(sq.leg[2]->lsRefList->FindLsByPosNorm(f3dPoint(-1000, -1000, 1400), f3dPoint(1, 0, 0), 0.03), nullptr);
}

TEST_F(MirrorPlankTest, Failures)
{
    EXPECT_EQ(DesignMirPlank(src, dst, 4), 0);
    EXPECT_EQ(pd->GetThick(), 8); // nothing written
    EXPECT_TRUE(ui.Messages().empty());

    // An angle without a partner.
    CJgPart* lone = Jg(sq.mid[3], Node(500, -1000, 0), 63, 6, f3dPoint(0, -1, 0));
    src.faceJgList[0].push_back(lone);
    EXPECT_EQ(DesignMirPlank(src, dst, 1), 0);
    EXPECT_EQ(ui.LastMessage(), CString("对称角钢不存在数据错误"));
    CPlankPart* turned = tower.Plank.Add(true);
    EXPECT_EQ(DesignRotMirPlank(src, turned, 1), 0);
    EXPECT_EQ(ui.LastMessage(), CString("对称角钢不存在数据错误"));

    // A plate without its datum node.
    ps->datumNodeHandle = 0x7777;
    CPlankPart* third = tower.Plank.Add(true);
    CPlankDesigner other(ctx);
    other.plank = third;
    EXPECT_EQ(DesignMirPlank(src, other, 1), 0);
    EXPECT_EQ(ui.LastMessage(), CString("系统暂时还能处理没有基准节点的连接板"));
    EXPECT_EQ(third->lsRefList->GetLsCount(), 0);
}

// A partner that is not the angle's image (here the diagonal's, turned about its axis; then a
// partner of another size) would take bolts that stand in nothing of it: refused before anything
// is written, naming both angles.
TEST_F(MirrorPlankTest, APartnerThatIsNotTheImageIsRefusedBeforeAnythingIsWritten)
{
    const int bolts = tower.Ls.GetNodeNum();
    const f3dPoint start = diagMir->GetStartPos();
    const CString refusal = FormatText(
        "0X%X角钢与对称位置的0X%X角钢不对称(位置、规格或肢朝向不同),不能对称连接板", diag->handle, diagMir->handle);
    diagMir->SetWingNormY(diagMir->normY * -1.0, 1);
    EXPECT_EQ(DesignMirPlank(src, dst, 1), 0);
    EXPECT_EQ(ui.LastMessage(), refusal);
    diagMir->SetWingNormY(diagMir->normY * -1.0, 1);
    diagMir->wingWide = 63;
    EXPECT_EQ(DesignMirPlank(src, dst, 1), 0);
    EXPECT_EQ(ui.LastMessage(), refusal);
    EXPECT_EQ(pd->GetThick(), 8);
    EXPECT_EQ(pd->lsRefList->GetLsCount(), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), bolts);
    EXPECT_EQ(diagMir->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(diagMir->GetStartPos(), start);
    EXPECT_TRUE(dst.faceJgList[0].empty());
}

TEST_F(MirrorPlankTest, AReferenceWithoutItsBoltAbandonsTheCopyWithAMessage)
{
    // A damaged model: the plate holds a reference whose bolt is gone.
    ps->lsRefList->AppendEmpty();
    EXPECT_EQ(DesignMirPlank(src, dst, 1), 0);
    EXPECT_EQ(ui.LastMessage(), CString("指针遭遇失败"));
    CPlankPart* turned = tower.Plank.Add(true);
    EXPECT_EQ(DesignRotMirPlank(src, turned, 1), 0);
    EXPECT_EQ(ui.LastMessage(), CString("指针遭遇失败"));
    EXPECT_EQ(turned->lsRefList->GetLsCount(), 0);
}

TEST_F(MirrorPlankTest, MissingCounterpartBoltIsReportedAndTheWalkGoesOn)
{
    // The copy of the leg's bolt is taken off the mirror plate before the angles are walked.
    CPlankPart* target = tower.Plank.Add(true);
    MirPlankLs(tower, ps, target, 1);
    ASSERT_EQ(target->lsRefList->GetLsCount(), 3);
    CLsRef* copy = target->lsRefList->FindLsByPosNorm(f3dPoint(-1000, -1000, 1400), f3dPoint(0, -1, 0), 0.03);
    ASSERT_NE(copy, nullptr);
    target->lsRefList->DeleteByLsHandle(copy->pLs->handle);
    MirJgLsRef(tower, sq.leg[3], sq.leg[2], ps, target, 1);
    EXPECT_EQ(ui.LastMessage(), CString("相应位置螺栓丢失！"));
    EXPECT_EQ(sq.leg[2]->lsRefList->GetLsCount(), 0);
    MirJgLsRef(tower, diag, diagMir, ps, target, 1);
    EXPECT_EQ(diagMir->lsRefList->GetLsCount(), 1);
}

TEST(MirrorPlankHooks, TheNodePlateCommandOffersTheMirrorPlatesOfThisFile)
{
    EXPECT_EQ(MirrorPlankDesignHooks().designMirPlank, &DesignMirPlank);
    EXPECT_EQ(MirrorPlankDesignHooks().designRotMirPlank, &DesignRotMirPlank);
}

} // namespace
