// The bolt: defaults, reference counts, setters, frame, copying, the data check and the normal design.
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"

#include "geometry/algorithms/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Bolts are checked in two settings: alone on the stack for setters, counts, frame and copying,
// and inside a local tower where a datum handle must be looked up, as in the data check and the
// normal design. Design records are read through PosDesign and NormDesign and written through
// EditPosDesign and EditNormDesign, so a test that only reads leaves the bolt without records. A
// new bolt starts with solidDirty at 1, so tests that watch for the mark clear it first.
TEST(LsPart, NewBoltDefaults)
{
    CLsPart ls;
    EXPECT_EQ(ls.partType, PART_TYPE_BOLT);
    EXPECT_EQ(ls.diameter, 20);
    EXPECT_DOUBLE_EQ(ls.validLen, 60.0);
    EXPECT_STREQ(ls.grade, "6.8");
    EXPECT_DOUBLE_EQ(ls.holeDIncrement, 1.5);
    EXPECT_EQ(ls.refCount, 1);
    EXPECT_EQ(ls.permission, 0x80000000u);
    EXPECT_EQ(ls.PosDesign().posStyle, 0);
    EXPECT_EQ(ls.solidDirty, 1);
    EXPECT_EQ(ls.gasket.gasketType, 0);
    EXPECT_EQ(ls.gasket.thick, 0);
    EXPECT_EQ(ls.gasket.count, 0);
    EXPECT_EQ(ls.gasket.padMaster, 0);
    EXPECT_EQ(ls.NormDesign().hDatumPart, 0);
    EXPECT_EQ(ls.body, nullptr);
}

// The design records are made when first edited; until then the bolt reads the default records.
// Storing the default records into a bolt without records makes none; a made record stays made.
TEST(LsPart, DesignRecordsMadeOnFirstEdit)
{
    CLsPart ls;
    EXPECT_FALSE(ls.HasDesignRecords());
    EXPECT_EQ(ls.PosDesign().posStyle, LS_POS_NONE);
    EXPECT_EQ(ls.PosDesign().datumJg1Handle, 0u);
    EXPECT_EQ(ls.NormDesign().hDatumPart, 0);
    EXPECT_EQ(ls.NormDesign().bManual, 0);
    EXPECT_EQ(ls.NormDesign().vector, f3dPoint());
    EXPECT_EQ(ls.NormDesign().vector.atom_type, ATOM_POINT);
    ls.SetDesignRecords(CDesignVector(), CLsPosPara());
    EXPECT_FALSE(ls.HasDesignRecords());

    CLsPosPara negativeZero;
    negativeZero.normOffset = -0.0; // written back as it was read, so it is kept
    ls.SetDesignRecords(CDesignVector(), negativeZero);
    EXPECT_TRUE(ls.HasDesignRecords());
    // The sign bit is tested because -0.0 == 0.0 is true, so comparing values could not tell a
    // kept negative zero from a default one.
    EXPECT_TRUE(std::signbit(ls.PosDesign().normOffset));

    CLsPart edited;
    edited.EditNormDesign().bManual = 1;
    EXPECT_TRUE(edited.HasDesignRecords());
    EXPECT_EQ(edited.PosDesign().posStyle, LS_POS_NONE);
    // Defaults stored over made records do overwrite the values, so bManual falls from 1 back to 0
    // while the records themselves remain.
    edited.SetDesignRecords(CDesignVector(), CLsPosPara());
    EXPECT_TRUE(edited.HasDesignRecords());
    EXPECT_EQ(edited.NormDesign().bManual, 0);
}

// Forgetting a part that is gone writes only the bolts whose records name it.
TEST(LsPart, ForgettingAPartMakesNoDesignRecords)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    CLsPart* plain = tower.Ls.Add(true);
    CLsPart* designed = tower.Ls.Add(true);
    designed->EditPosDesign().posStyle = LS_POS_NODE;
    designed->EditPosDesign().datumNodeHandle = 0x555;
    designed->EditNormDesign().hDatumPart = 0x555;
    // Only the number matters here: the test adds no part with handle 0x555, and the bolts are
    // matched by what their records hold.
    vek::towerdel::ForgetHandle(tower, 0x555);
    EXPECT_FALSE(plain->HasDesignRecords());
    EXPECT_EQ(designed->PosDesign().posStyle, LS_POS_NONE);
    EXPECT_EQ(designed->PosDesign().datumNodeHandle, 0u);
    EXPECT_EQ(designed->NormDesign().hDatumPart, 0);
    // Switching to manual lets the bolt keep its direction without a datum; with bManual 0 and no
    // datum CheckData would return -4.
    EXPECT_EQ(designed->NormDesign().bManual, 1);
    // The tower is a local object, so the current-tower pointer is cleared before it goes out of
    // scope.
    CTower::SetCurTower(nullptr);
}

TEST(LsPart, ListGivesHandleAndModifiedLink)
{
    CTower tower;
    tower.SetModified(0);
    CLsPart* ls = tower.Ls.Add(true);
    EXPECT_GE(ls->handle, kFirstHandle);
    EXPECT_EQ(ls->modifiedFlag, &tower.m_bModified);
    // Cleared again after Add, so that the flag seen at the end can only come from SetBasePoint
    // writing through modifiedFlag.
    tower.SetModified(0);
    ls->SetBasePoint(f3dPoint(1, 2, 3));
    EXPECT_EQ(tower.IsModified(), 1);
}

// Release returns the new count and does nothing at zero: 1 goes to 0, then -1, and AddRef brings
// it back to 0. This bolt lives on the stack, so a Release that deleted it at zero would break the
// test.
TEST(LsPart, ReleaseCountsDownPastZero)
{
    CLsPart ls;
    EXPECT_EQ(ls.Release(), 0);
    EXPECT_EQ(ls.Release(), -1);
    ls.AddRef();
    EXPECT_EQ(ls.refCount, 0);
}

TEST(LsPart, SetWorkNormIgnoresTinyVectorButMarksSolid)
{
    int32_t modified = 0;
    CLsPart ls;
    ls.modifiedFlag = &modified;
    // A usable vector is scaled to length 1, here from 5.
    ls.SetWorkNorm(f3dPoint(0, 0, 5));
    EXPECT_EQ(ls.workNorm, f3dPoint(0, 0, 1));
    ls.solidDirty = 0;
    modified = 0;
    // A length of 1e-12 is too short to give a direction, so the old normal stays and is returned.
    // The solid and the model are marked as changed all the same.
    f3dPoint kept = ls.SetWorkNorm(f3dPoint(0, 0, 1e-12));
    EXPECT_EQ(kept, f3dPoint(0, 0, 1));
    EXPECT_EQ(ls.solidDirty, 1);
    EXPECT_EQ(modified, 1);
}

TEST(LsPart, SettersRefuseValuesNotAboveZero)
{
    struct Case {
        int d;
        double L;
        int wantD;
        double wantL;
    };
    // In the last case the diameter 1 is accepted but the length 1e-10 is refused, since lengths
    // are held against a small tolerance and not against zero. A refused value leaves the defaults
    // 20 and 60.
    const Case cases[] = {{24, 80, 24, 80}, {0, 0, 20, 60}, {-16, -5, 20, 60}, {1, 1e-10, 1, 60}};
    for (const Case& c : cases) {
        CLsPart ls;
        ls.solidDirty = 0;
        EXPECT_EQ(ls.SetDiameter(c.d), c.wantD) << c.d;
        EXPECT_DOUBLE_EQ(ls.SetLength(c.L), c.wantL) << c.L;
        // One accepted value is enough to mark the solid: the last case expects 1 from its
        // diameter alone, while 0 with 0 and -16 with -5 expect 0.
        EXPECT_EQ(ls.solidDirty, (c.d >= 1 || c.L > 1e-9) ? 1 : 0) << c.d;
    }
}

TEST(LsPart, LengthHelpers)
{
    CLsPart ls;
    ls.solidDirty = 0;
    // AddLength changes the length, 60 - 15 = 45, without marking the solid; RestoreOrgLength
    // below does mark it.
    EXPECT_DOUBLE_EQ(ls.AddLength(-15), 45);
    EXPECT_EQ(ls.solidDirty, 0);
    // The saved length is the argument, not the current length of 45, so restoring gives 70.
    ls.SaveOrgLength(70);
    EXPECT_DOUBLE_EQ(ls.GetOrgLength(), 70);
    ls.RestoreOrgLength();
    EXPECT_DOUBLE_EQ(ls.GetLength(), 70);
    EXPECT_EQ(ls.solidDirty, 1);
}

TEST(LsPart, GetLsRefTakesLowWordOfRay)
{
    CLsPart ls;
    // The low word of 0x20003 is 3, the ray. The high word 2 is dropped here and posFlag stays 0,
    // whereas CLsRefList::Append turns the same word into a position flag.
    CLsRef ref = ls.GetLsRef(0x20003);
    EXPECT_EQ(ref.pLs, &ls);
    EXPECT_EQ(ref.rayNo, 3);
    EXPECT_EQ(ref.posFlag, 0);
    EXPECT_EQ(ref.attr1, 0);
    EXPECT_EQ(ref.attr2, 0);
}

TEST(LsPart, UcsIsRightHandedAroundAxis)
{
    CLsPart ls;
    // A new bolt has no work normal yet, so there is no axis to build a frame on; set the normal
    // before asking for the frame.
    EXPECT_THROW(ls.GetUcs(), const char*);
    // The length is 5, so the frame's z axis becomes (0, 3/5, 4/5).
    ls.SetWorkNorm(f3dPoint(0, 3, 4));
    ls.SetBasePoint(f3dPoint(10, 20, 30));
    UCS_STRU ucs = ls.GetUcs();
    EXPECT_EQ(ucs.origin, f3dPoint(10, 20, 30));
    EXPECT_EQ(ucs.axis_z, f3dPoint(0, 0.6, 0.8));
    EXPECT_NEAR(ucs.axis_x * ucs.axis_z, 0, 1e-12);
    EXPECT_NEAR(ucs.axis_y * ucs.axis_z, 0, 1e-12);
    EXPECT_NEAR(ucs.axis_x * ucs.axis_y, 0, 1e-12);
    EXPECT_GT(((ucs.axis_x ^ ucs.axis_y) * ucs.axis_z), 0);  // right-handed; x and y keep their lengths
    EXPECT_EQ(ls.GetUcs().axis_x, ucs.axis_x); // made afresh each time, the same frame
}

// Nearly every source field gets a value other than the default, so a field that is copied and one
// that is left alone give different results in the target.
TEST(LsPart, CopyPropertyLeavesDesignAndCounts)
{
    CLsPart src;
    src.diameter = 24;
    std::strcpy(src.grade, "8.8");
    src.validLen = 90;
    src.orgLen = 55;
    src.throughThick = 44;
    src.gasket.gasketType = 1;
    src.gasket.padMaster = 1;
    src.gasket.padHandle = 0x77;
    src.doubleNut = 1;
    src.antiTheft = 1;
    src.nonStatHole = 1;
    src.rayNoWord = 5;
    src.refCount = 4;
    src.EditPosDesign().posStyle = 2;
    src.EditNormDesign().bManual = 1;
    src.workNorm.Set(1, 0, 0);
    src.basePos.Set(5, 6, 7);
    src.handle = 0x99;

    CLsPart dst;
    dst.handle = 0x40;
    dst.solidDirty = 0;
    dst.CopyProperty(src);
    EXPECT_EQ(dst.diameter, 24);
    EXPECT_STREQ(dst.grade, "8.8");
    EXPECT_DOUBLE_EQ(dst.validLen, 90);
    EXPECT_DOUBLE_EQ(dst.throughThick, 44);
    EXPECT_EQ(dst.gasket.padHandle, 0x77u);
    EXPECT_EQ(dst.doubleNut, 1);
    EXPECT_EQ(dst.rayNoWord, 5u);
    EXPECT_EQ(dst.basePos, f3dPoint(5, 6, 7));
    // not copied
    EXPECT_EQ(dst.antiTheft, 0);
    EXPECT_EQ(dst.nonStatHole, 0);
    EXPECT_DOUBLE_EQ(dst.orgLen, 0);
    // The count tells how many hold this very object, so taking over the source's 4 would make it
    // wrong for the target.
    EXPECT_EQ(dst.refCount, 1);
    EXPECT_EQ(dst.PosDesign().posStyle, 0);
    EXPECT_EQ(dst.NormDesign().bManual, 0);
    EXPECT_EQ(dst.handle, 0x40u);
    // Copying does not mark the solid even though the diameter and length changed, so the marking
    // is left to the caller.
    EXPECT_EQ(dst.solidDirty, 0);
}

TEST(LsPart, CheckDataCodesInOrder)
{
    CTower tower;
    CJgPart* jg = tower.Jg.Add(true);
    CGroupJgPart* group = tower.GroupJg.Add(true);
    CNode* node = tower.Node.Add(true);
    CLsPart* datum = tower.Ls.Add(true);
    CLsPart* ls = tower.Ls.Add(true);

    EXPECT_EQ(ls->CheckData(), -4);  // new bolt: normal design not manual, no datum part
    ls->EditNormDesign().bManual = 1;
    EXPECT_EQ(ls->CheckData(), 0);
    ls->EditNormDesign().bManual = 0;
    // The record stores the datum as a signed 32-bit number while handles are unsigned, hence the
    // cast.
    ls->EditNormDesign().hDatumPart = int32_t(group->handle);
    EXPECT_EQ(ls->CheckData(), 0);  // a combined angle is a datum as well (a conversion keeps the handle)
    ls->EditNormDesign().hDatumPart = 0x999;
    EXPECT_EQ(ls->CheckData(), -4);
    ls->EditNormDesign().hDatumPart = int32_t(jg->handle);
    // The normal design is left valid from here on, so any code other than 0 in the table below
    // comes from the position design.
    EXPECT_EQ(ls->CheckData(), 0);

    struct Case {
        int style;
        uint32_t jg1, jg2, node, bolt;
        int code;
    };
    const uint32_t J = jg->handle, N = node->handle, B = datum->handle, G = group->handle;
    // Style 1 needs both angles, 2 one angle, 3 an angle and a node, 4 to 6 a bolt, and 0 nothing.
    // Handles a style does not use are ignored, as the 0x999 in the style 6 row that passes. With
    // angle and node both missing, style 3 reports -1, so the angle is checked before the node.
    const Case cases[] = {
        {1, J, J, 0, 0, 0},  {1, J, 0x999, 0, 0, -1}, {1, G, J, 0, 0, 0}, {1, 0x999, G, 0, 0, -1}, {2, J, 0, 0, 0, 0},
        {2, 0x10, 0, 0, 0, -1}, {2, G, 0, 0, 0, 0}, {3, J, 0, 0x999, 0, -2}, {3, J, 0, N, 0, 0}, {3, 0x999, 0, 0x999, 0, -1},
        {4, 0, 0, 0, B, 0},  {5, 0, 0, 0, 0x999, -3},  {6, 0x999, 0, 0, B, 0}, {6, 0, 0, 0, 0, -3},
        {0, 0x999, 0, 0, 0, 0},
    };
    // One bolt serves all cases, so each round writes the style and all four handles; otherwise a
    // handle from the round before could decide the result.
    for (const Case& c : cases) {
        ls->EditPosDesign().posStyle = c.style;
        ls->EditPosDesign().datumJg1Handle = c.jg1;
        ls->EditPosDesign().datumJg2Handle = c.jg2;
        ls->EditPosDesign().datumNodeHandle = c.node;
        ls->EditPosDesign().datumLsHandle = c.bolt;
        EXPECT_EQ(ls->CheckData(), c.code) << "style " << c.style << " jg1 " << c.jg1;
    }
}

TEST(LsPart, CheckMessages)
{
    // The handle is printed in upper-case hexadecimal with the prefix 0X, and the line break is
    // part of the message.
    EXPECT_STREQ(LsCheckMessage(-1, 0x2A).GetString(), "0X2A螺栓位置设计缺少基准角钢,数据有误!\n");
    EXPECT_STREQ(LsCheckMessage(-2, 0x2A).GetString(), "0X2A螺栓位置设计缺少基准节点,数据有误!\n");
    EXPECT_STREQ(LsCheckMessage(-3, 0x2A).GetString(), "0X2A螺栓位置设计缺少基准螺栓,数据有误!\n");
    EXPECT_STREQ(LsCheckMessage(-4, 0x2A).GetString(), "0X2A螺栓法线设计缺少基准角钢,数据有误!\n");
    EXPECT_STREQ(LsCheckMessage(0, 0x2A).GetString(), "");
    EXPECT_STREQ(LsPosStyleText(6), "6.螺栓相对螺栓");
    // Past the last style there is no text but a null pointer, so a caller must test the result
    // before using it as a string.
    EXPECT_EQ(LsPosStyleText(7), nullptr);
}

TEST(LsPart, NormalDesignFromDatumLegs)
{
    CTower tower;
    CJgPart* jg = tower.Jg.Add(true);
    jg->startPos.Set(0, 0, 0);
    jg->endPos.Set(0, 0, 1000);
    jg->normX.Set(0, -1, 0);
    jg->normY.Set(-1, 0, 0);
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->startPos.Set(0, 0, 0);
    group->endPos.Set(1000, 0, 0);
    group->normX.Set(0, 0, 1);
    group->normY.Set(0, 1, 0);
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);

    struct Case {
        uint32_t datum;
        int wing, direction, manual;
        f3dPoint want;
    };
    // Leg 0 takes normX and leg 1 takes normY; direction 1 reverses it, so (-1,0,0) becomes
    // (1,0,0). The last three cases keep the bolt's own normal: a manual design, a bent angle as
    // datum, and a handle that names no part.
    const Case cases[] = {
        {jg->handle, 0, 0, 0, f3dPoint(0, -1, 0)},    {jg->handle, 1, 0, 0, f3dPoint(-1, 0, 0)},
        {jg->handle, 1, 1, 0, f3dPoint(1, 0, 0)},     {group->handle, 0, 0, 0, f3dPoint(0, 0, 1)},
        {jg->handle, 0, 0, 1, f3dPoint(0.6, 0.8, 0)}, {bent->handle, 0, 0, 0, f3dPoint(0.6, 0.8, 0)},
        {0x999, 0, 0, 0, f3dPoint(0.6, 0.8, 0)},
    };
    for (const Case& c : cases) {
        CLsPart* ls = tower.Ls.Add(true);
        // (3,4,0) becomes (0.6,0.8,0), which equals no leg normal in either direction, so an
        // unchanged normal cannot be mistaken for a calculated one.
        ls->SetWorkNorm(f3dPoint(3, 4, 0));
        ls->EditNormDesign().hDatumPart = int32_t(c.datum);
        ls->EditNormDesign().norm_wing = c.wing;
        ls->EditNormDesign().direction = c.direction;
        ls->EditNormDesign().bManual = c.manual;
        ls->CalWorkNorm();
        EXPECT_EQ(ls->workNorm, c.want) << c.datum << " " << c.wing << " " << c.direction;
        EXPECT_EQ(ls->NormDesign().vector, f3dPoint(0, 0, 0));  // the record's vector is not updated
    }
}

} // namespace
