// CJgPart and CRodPart: defaults, size setters, oddments, locks, leg normals, end designs and checks.
#include "model/library/library_lookup.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// An angle of the tower between two new nodes, its ridge on the nodes.
CJgPart* MakeJg(CTower& t, const f3dPoint& a, const f3dPoint& b)
{
    // The ends are stored twice, on the nodes and on the angle itself, so a test that moves one
    // must move the other. The fields are written directly, past the locks that SetStartPos and
    // SetEndPos respect.
    CNode* na = t.Node.Add(true);
    CNode* nb = t.Node.Add(true);
    na->pos = a;
    nb->pos = b;
    CJgPart* jg = t.Jg.Add(true);
    jg->startNode = na;
    jg->endNode = nb;
    jg->startPos = a;
    jg->endPos = b;
    // Unit normals perpendicular to the Z axis. They fit the angles built here because those run
    // along Z; an inclined angle would need other normals.
    jg->normX.Set(0, -1, 0);
    jg->normY.Set(-1, 0, 0);
    return jg;
}

TEST(JgPart, NewAngleDefaults)
{
    CTower tower;
    CJgPart* jg = tower.Jg.Add(true);
    EXPECT_EQ(jg->partType, PART_TYPE_ROD);
    EXPECT_EQ(jg->classFlags, JG_CLASS_PLAIN);
    EXPECT_DOUBLE_EQ(jg->wingWide, 100);
    EXPECT_DOUBLE_EQ(jg->wingThick, 10);
    EXPECT_EQ(jg->reserved2, 1);
    EXPECT_EQ(jg->statMatCoef, 1);
    EXPECT_EQ(jg->cfgWord, 1u);
    // The pointer to const picks the reading form of LsLine1(), so the loop makes no bolt-line
    // record. With the editing form, the HasLsLines() check further down would fail.
    for (const CJgEndLinkPara* link : { &jg->startLink, &jg->MidLink(), &jg->endLink }) {
        EXPECT_EQ(link->lsDiameter, 20);
        EXPECT_EQ(link->lsCount, 2);
        EXPECT_EQ(link->lsRows, 1);
        EXPECT_EQ(link->extraWord0, 0);
        EXPECT_EQ(link->LsLine1().atom_type, ATOM_LINE);
        EXPECT_EQ(link->extraWords[3], 0);
    }
    EXPECT_EQ(jg->StartPosPara().flatPlaneNorm, f3dPoint(0, 0, 1));
    EXPECT_EQ(jg->EndPosPara().flatPlaneNorm, f3dPoint(0, 0, 1));
    EXPECT_EQ(jg->StartPosPara().ridgeStyle, 0);
    ASSERT_NE(jg->lsRefList, nullptr);
    EXPECT_EQ(jg->attachPlankList, nullptr); // made with the first attached plate
    EXPECT_EQ(jg->GetAttachPlankCount(), 0);
    EXPECT_FALSE(jg->startLink.HasLsLines());
    EXPECT_FALSE(jg->HasPreBendPoints());
    // Checked after the reads of StartPosPara() and EndPosPara() above, so it also shows that
    // reading a design record does not make one.
    EXPECT_FALSE(jg->HasNormXDesign() || jg->HasNormYDesign() || jg->HasStartPosPara() || jg->HasEndPosPara());
    EXPECT_EQ(jg->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(jg->groupJgHandle, 1u);
    EXPECT_EQ(jg->openWing, 2);
    EXPECT_EQ(jg->NormXDesign().refJgHandle, 0u);
    EXPECT_EQ(jg->permission, 0x80000000u);
    EXPECT_EQ(jg->startPermission, 0x80000000u);
    EXPECT_EQ(jg->endPermission, 0x80000000u);
    EXPECT_EQ(jg->material, 0); // set by the creating command
    EXPECT_EQ(jg->rootProcess, 0);
    EXPECT_EQ(jg->isModified, 0);
    EXPECT_EQ(jg->body, nullptr);
    EXPECT_EQ(jg->startNode, nullptr);
    EXPECT_EQ(jg->sonJgHandle[3], 0u);
    // The expected gauges come from the library for the default width 100 instead of being written
    // out as numbers, so the test follows the table if its values change.
    JgZhunJu zj {};
    ASSERT_EQ(GetJgZhunJu(&zj, 100), 1);
    EXPECT_EQ(jg->gaugeX[0], zj.g);
    EXPECT_EQ(jg->gaugeX[1], zj.g1);
    EXPECT_EQ(jg->gaugeY[2], zj.g2);
    EXPECT_EQ(jg->gaugeY[3], zj.g3);
    // zj starts zeroed, so the equalities alone would also hold if both sides were 0. This line
    // rules that out.
    EXPECT_GT(jg->gaugeX[0], 0);
}

TEST(RodPart, LinearMemberDefaults)
{
    CHuoQuJgPart bent; // a rod that keeps the linear-member defaults
    EXPECT_EQ(bent.partType, PART_TYPE_ROD);
    EXPECT_EQ(bent.classFlags, JG_CLASS_BENT);
    EXPECT_DOUBLE_EQ(bent.wingWide, 100);
    EXPECT_DOUBLE_EQ(bent.wingThick, 10);
    // A bent angle starts out marked as modified, while the plain angle in the test above starts
    // with 0.
    EXPECT_EQ(bent.isModified, 1);
    EXPECT_EQ(bent.rootProcess, 3);
    EXPECT_EQ(bent.material, 'S');
    EXPECT_EQ(bent.rodAttrChar, 'S');
    EXPECT_EQ(bent.permission, 0x80000000u);
    EXPECT_EQ(bent.segList.GetNodeNum(), 0);
}

// The accepted range is open at both ends: 0 < t < width. With the default width 100, 99.9 passes
// while 100 and 0 are refused. The setter returns the thickness in force afterwards, which after a
// refusal is the old one.
TEST(RodPart, ThicknessMustLieInsideTheWidth)
{
    const struct {
        double t;
        double result;
    } cases[] = { { 12, 12 }, { 100, 10 }, { 150, 10 }, { 0, 10 }, { -3, 10 }, { 99.9, 99.9 } };
    for (const auto& c : cases) {
        // A new angle for each case, so that a refused value falls back to the default 10 and not
        // to the thickness of the case before.
        CJgPart jg;
        jg.isModified = 0;
        EXPECT_DOUBLE_EQ(jg.SetThick(c.t), c.result) << c.t;
        EXPECT_DOUBLE_EQ(jg.GetThick(), c.result);
        // A refused thickness must leave the modified flag alone. Comparing result with t tells
        // the two outcomes apart because no refused case asks for 10.
        EXPECT_EQ(jg.isModified, c.result == c.t ? 1 : 0) << c.t;
    }
}

TEST(RodPart, WidthMustBePositive)
{
    CJgPart jg;
    // Refused widths return the current width, still 100 here, so a caller can notice a refusal
    // only by comparing the result with what it asked for.
    EXPECT_DOUBLE_EQ(jg.SetWidth(0), 100);
    EXPECT_DOUBLE_EQ(jg.SetWidth(-5), 100);
    EXPECT_DOUBLE_EQ(jg.SetWidth(63), 63);
    EXPECT_DOUBLE_EQ(jg.GetWidth(), 63);
}

TEST(RodPart, IsSubType)
{
    CJgPart jg;
    CGroupJgPart group;
    CHuoQuJgPart bent;
    CJgPart son;
    son.classFlags = JG_CLASS_PLAIN | JG_CLASS_SON;
    EXPECT_EQ(jg.IsSubType(JG_CLASS_PLAIN), 1);
    // The whole flag word is compared: 129 is 128 + 1, so a group carries two bits and still does
    // not count as a plain angle.
    EXPECT_EQ(group.classFlags, 129u);
    EXPECT_EQ(group.IsSubType(JG_CLASS_PLAIN), 0);
    EXPECT_EQ(group.IsSubType(JG_CLASS_GROUP), 1);
    EXPECT_EQ(bent.IsSubType(JG_CLASS_PLAIN), 0);
    EXPECT_EQ(son.IsSubType(JG_CLASS_SON), 1);
    EXPECT_EQ(son.IsSubType(JG_CLASS_PLAIN), 1);
    EXPECT_EQ(jg.IsSubType(JG_CLASS_SON), 0);
    // One shared flag is enough for a match: son was given PLAIN and SON but not SPLIT, and the
    // combined mask still answers 1.
    EXPECT_EQ(son.IsSubType(JG_CLASS_SPLIT | JG_CLASS_SON), 1);
}

TEST(JgPart, OddmentChangeBelowThresholdIsNoModification)
{
    CTower tower;
    CJgPart* jg = tower.Jg.Add(true);
    // Both flags are cleared first, so that a mark seen later can only come from the oddment
    // setters.
    jg->isModified = 0;
    tower.SetModified(0);
    // A small change is still stored and reported as success; only the marking is left out. The
    // steps here put the threshold between 0.029, which does not mark, and 0.04, which does.
    EXPECT_EQ(jg->SetStartOddment(0.02), 1);
    EXPECT_DOUBLE_EQ(jg->startOddment, 0.02);
    EXPECT_EQ(jg->isModified, 0);
    EXPECT_EQ(tower.IsModified(), 0);
    EXPECT_EQ(jg->SetEndOddment(-0.029), 1);
    EXPECT_EQ(jg->isModified, 0);
    EXPECT_EQ(jg->SetStartOddment(0.06), 1); // 0.04 from 0.02
    EXPECT_EQ(jg->isModified, 1);
    EXPECT_EQ(tower.IsModified(), 1);
    jg->isModified = 0;
    EXPECT_EQ(jg->SetEndOddment(-20), 1);
    EXPECT_EQ(jg->isModified, 1);
    // No end positions were set, so the ends coincide and the length is the sum of the oddments: 0
    // + 0.06 - 20 = -19.94. A negative length is not clamped to 0.
    EXPECT_DOUBLE_EQ(jg->GetLength(), 0.06 - 20);
}

TEST(JgPart, LockedBentEndRefusesOddments)
{
    CJgPart jg;
    // Locking reports whether it changed anything: 1 the first time, 0 when the end is already
    // locked.
    EXPECT_EQ(jg.LockStart(), 1);
    EXPECT_EQ(jg.LockStart(), 0);
    EXPECT_EQ(jg.SetStartOddment(5), 1); // locked but not bent
    jg.startBent = 1;
    // The refusal needs both conditions, lock and bend. It returns 0 and keeps the earlier value
    // 5. The end side below meets the same two conditions in the opposite order.
    EXPECT_EQ(jg.SetStartOddment(7), 0);
    EXPECT_DOUBLE_EQ(jg.startOddment, 5);
    jg.endBent = 1;
    EXPECT_EQ(jg.SetEndOddment(3), 1); // bent but not locked
    EXPECT_EQ(jg.LockEnd(), 1);
    EXPECT_EQ(jg.SetEndOddment(4), 0);
    EXPECT_DOUBLE_EQ(jg.endOddment, 3);
}

TEST(JgPart, CombinedAngleOddmentReachesItsSubAngles)
{
    CTower tower;
    CGroupJgPart* group = tower.GroupJg.Add(true);
    CJgPart* son1 = tower.Jg.Add(true);
    CJgPart* son2 = tower.Jg.Add(true);
    // The group names its sub-angles by handle, so the setter has to look them up in the tower. A
    // slot that resolves to nothing does not stop the others or change the return value 1.
    group->sonJgHandle[0] = son1->handle;
    group->sonJgHandle[1] = son2->handle;
    group->sonJgHandle[2] = 0x999; // not found: skipped
    EXPECT_EQ(group->SetStartOddment(15), 1);
    EXPECT_EQ(group->SetEndOddment(-8), 1);
    for (CJgPart* son : { son1, son2 }) {
        EXPECT_DOUBLE_EQ(son->startOddment, 15);
        EXPECT_DOUBLE_EQ(son->endOddment, -8);
    }
}

TEST(JgPart, CombinedAngleSlotsNamingCombinedAnglesDoNotRecurse)
{
    CTower tower;
    CGroupJgPart* a = tower.GroupJg.Add(true);
    CGroupJgPart* b = tower.GroupJg.Add(true);
    // These handles form two cycles: a names itself, and a and b name each other. A setter that
    // passed the oddment on to groups as well would never return.
    a->sonJgHandle[0] = b->handle;
    a->sonJgHandle[1] = a->handle;
    b->sonJgHandle[0] = a->handle;
    EXPECT_EQ(a->SetStartOddment(10), 1);
    EXPECT_EQ(a->SetEndOddment(10), 1);
    // The group in the slot is skipped altogether, not just kept from recursing: b does not even
    // receive the value 10.
    EXPECT_DOUBLE_EQ(b->startOddment, 0);
}

TEST(JgPart, EndPointsRespectLocks)
{
    CTower tower;
    CJgPart* jg = tower.Jg.Add(true);
    tower.SetModified(0);
    jg->SetStartPos(f3dPoint(0, 0, 1000));
    EXPECT_EQ(jg->GetStartPos(), f3dPoint(0, 0, 1000));
    EXPECT_EQ(tower.IsModified(), 1);
    jg->LockStart();
    // For positions the lock alone is enough; the end need not be bent as it must be for an
    // oddment to be refused. The call returns nothing here, so a caller has to read the position
    // back to see that it was ignored.
    jg->SetStartPos(f3dPoint(5, 5, 5));
    EXPECT_EQ(jg->GetStartPos(), f3dPoint(0, 0, 1000));
    jg->SetEndPos(f3dPoint(0, 0, 4000));
    EXPECT_EQ(jg->GetEndPos(), f3dPoint(0, 0, 4000));
    // The start stayed at z 1000 because of the lock, so the length is 4000 - 1000 = 3000.
    EXPECT_DOUBLE_EQ(jg->GetLength(), 3000);
}

TEST(JgPart, SetModifiedMarksTheBentAngle)
{
    CTower tower;
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    CJgPart* seg = tower.Jg.Add(true);
    // The segment finds its bent angle through this handle, looked up in the tower.
    seg->bentJgHandle = bent->handle;
    bent->isModified = 0;
    // Only setting the mark travels up to the bent angle. Clearing it on one segment says nothing
    // about the bent angle as a whole, so that flag is left as it was.
    seg->SetModified(0);
    EXPECT_EQ(bent->isModified, 0);
    seg->SetModified(1);
    EXPECT_EQ(seg->isModified, 1);
    EXPECT_EQ(bent->isModified, 1);
}

TEST(JgPart, LegNormalsAreKeptPerpendicularToTheAxis)
{
    CJgPart jg;
    jg.startPos.Set(0, 0, 0);
    jg.endPos.Set(0, 0, 1000);
    // The axis is (0,0,1). Taking the part along it out of (0,-2,1) leaves (0,-2,0), which has
    // unit length as (0,-1,0). The second argument goes into the design record as specified.
    f3dPoint n = jg.SetWingNormX(f3dPoint(0, -2, 1), 1);
    EXPECT_EQ(n, f3dPoint(0, -1, 0));
    EXPECT_EQ(jg.normX, f3dPoint(0, -1, 0));
    EXPECT_EQ(jg.NormXDesign().specified, 1);
    EXPECT_EQ(jg.isModified, 1);
    // A zero normal changes nothing but the flag.
    EXPECT_EQ(jg.SetWingNormX(f3dPoint(0, 0, 0), 0), f3dPoint(0, -1, 0));
    EXPECT_EQ(jg.NormXDesign().specified, 0);
    // The getter repairs the stored value as well as returning it: (-3,0,4) loses its axis part 4,
    // becomes (-1,0,0), and is written back to normY. Reading a normal can therefore change the
    // angle.
    jg.normY.Set(-3, 0, 4); // stored off the perpendicular
    EXPECT_EQ(jg.GetWingNormY(), f3dPoint(-1, 0, 0));
    EXPECT_EQ(jg.normY, f3dPoint(-1, 0, 0));
    // The operands of the cross product swap places between the two legs. That makes the X vector
    // point against normY and the Y vector against normX, so both run from the ridge along their
    // legs.
    EXPECT_EQ(jg.GetWingVecX(), f3dPoint(1, 0, 0)); // (0,0,1) x (0,-1,0)
    EXPECT_EQ(jg.GetWingVecY(), f3dPoint(0, 1, 0)); // (-1,0,0) x (0,0,1)
}

TEST(JgPart, InnerCornerOfARightAngle)
{
    CJgPart jg;
    jg.startPos.Set(0, 0, 0);
    jg.endPos.Set(0, 0, 1000);
    jg.normX.Set(0, -1, 0);
    jg.normY.Set(-1, 0, 0);
    // The normals point outward, so the inner corner is reached by going the thickness against
    // both: -8 * (0,-1,0) - 8 * (-1,0,0) = (8,8,0). The Z of the end is unchanged.
    jg.wingThick = 8;
    // The corner lies 8 inside both legs: (8, 8) from the ridge.
    EXPECT_EQ(jg.GetStartInnerBerPos(), f3dPoint(8, 8, 0));
    EXPECT_EQ(jg.GetEndInnerBerPos(), f3dPoint(8, 8, 1000));
}

TEST(JgPosPara, Groups)
{
    // Codes 1 to 12 form four groups of three: ridge, X leg, Y leg. Codes 13 and 14 form group 5
    // with only the two legs. Code 0 stands alone as group 0, and 15 shares group 6 with
    // out-of-range values such as 16 and -1.
    const struct {
        int code;
        int group;
        int ber, wingX, wingY, huoQu, offset;
    } cases[] = {
        { 0, 0, 0, 0, 0, 0, 0 },
        { 1, 1, 1, 0, 0, 0, 0 },
        { 2, 1, 0, 1, 0, 0, 0 },
        { 6, 2, 0, 0, 1, 0, 0 },
        { 7, 3, 1, 0, 0, 1, 0 },
        { 11, 4, 0, 1, 0, 1, 0 },
        { 12, 4, 0, 0, 1, 1, 0 },
        { 13, 5, 0, 1, 0, 0, 1 },
        { 14, 5, 0, 0, 1, 0, 1 },
        { 15, 6, 0, 0, 0, 0, 0 },
        { 16, 6, 0, 0, 0, 0, 0 },
        { -1, 6, 0, 0, 0, 0, 0 },
    };
    // At most one of the ber, wingX and wingY answers is 1 for a code, while huoQu and offset
    // depend on the group: huoQu is 1 in groups 3 and 4, offset in group 5.
    for (const auto& c : cases) {
        CJgPosPara para;
        para.basePosStyle = c.code;
        EXPECT_EQ(para.GetPosGroup(), c.group) << c.code;
        EXPECT_EQ(para.IsInDatumJgBer(), c.ber) << c.code;
        EXPECT_EQ(para.IsInDatumJgWingX(), c.wingX) << c.code;
        EXPECT_EQ(para.IsInDatumJgWingY(), c.wingY) << c.code;
        EXPECT_EQ(para.IsHuoQuPos(), c.huoQu) << c.code;
        EXPECT_EQ(para.IsOffsetZhunLine(), c.offset) << c.code;
    }
}

TEST(JgPosPara, SetPosGroupKeepsTheColumn)
{
    // For groups 1 to 4 the new code is 3 * (group - 1) + 1 + column, with column 0 for the ridge,
    // 1 for X and 2 for Y. Code 2 is column 1, so group 4 gives 9 + 1 + 1 = 11. Group 5 gives 12 +
    // column, so code 8 becomes 13. Code 1 is refused there, because group 5 has no ridge column.
    const struct {
        int code;
        int group;
        int result;
        int after;
    } cases[] = {
        { 1, 5, 0, 1 },
        { 8, 5, 1, 13 },
        { 9, 5, 1, 14 },
        { 0, 3, 0, 0 },
        { 15, 1, 0, 15 },
        { 15, 6, 0, 15 },
        { 2, 4, 1, 11 },
        { 12, 1, 1, 3 },
        { 13, 2, 1, 5 },
        { 14, 3, 1, 9 },
        { 4, 0, 1, 0 },
        { 5, 6, 1, 15 },
        { 5, 7, 0, 5 },
        { 5, -1, 0, 5 },
        { 10, 4, 1, 10 },
        { 1, 2, 1, 4 },
        { 13, 5, 1, 13 },
    };
    // A refused change returns 0 and leaves the code alone. Codes 0 and 15 have no column to carry
    // over, so the changes tried from them are refused, even 15 to its own group 6. Moving 13 or
    // 10 to its own group succeeds without changing the code.
    for (const auto& c : cases) {
        CJgPosPara para;
        para.basePosStyle = c.code;
        EXPECT_EQ(para.SetPosGroup(c.group), c.result) << c.code << " to " << c.group;
        EXPECT_EQ(para.basePosStyle, c.after) << c.code << " to " << c.group;
    }
    // The one-digit base style number is padded with a space, the ridge style number is not. A
    // caller that compares or parses these texts has to allow for it.
    EXPECT_STREQ(JgBasePosStyleText(8), " 8.投影X肢心线火曲线");
    EXPECT_STREQ(JgRidgeStyleText(3), "3.直接指定楞点坐标");
    // A code past the last style gives a null pointer, not an empty text, so the result must be
    // tested before it is used as a string.
    EXPECT_EQ(JgBasePosStyleText(16), nullptr);
}

TEST(JgPart, DatumAngleFallsBackToTheNodesFather)
{
    CTower tower;
    CJgPart* jg = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000));
    CJgPart* datum = tower.Jg.Add(true);
    CJgPart* father = tower.Jg.Add(true);
    // The two nodes get different fathers so that the results below show which node the fallback
    // went through.
    jg->startNode->fatherJgHandle = father->handle;
    jg->endNode->fatherJgHandle = jg->handle;

    // A datum handle in the position record comes first; the node's father is used only when that
    // handle is too low or cannot be found.
    jg->EditStartPosPara().datumJgHandle = datum->handle;
    EXPECT_EQ(jg->GetStartDatumJg(), datum);
    jg->EditStartPosPara().datumJgHandle = 0x20; // not above 0x20: ignored
    EXPECT_EQ(jg->GetStartDatumJg(), father);
    jg->EditStartPosPara().datumJgHandle = 0x999; // not found
    EXPECT_EQ(jg->GetStartDatumJg(), father);
    EXPECT_EQ(jg->GetEndDatumJg(), jg); // the end node lies on this angle
    // Without a node there is no father to fall back to, so callers must be ready for a null datum
    // angle.
    jg->endNode = nullptr;
    EXPECT_EQ(jg->GetEndDatumJg(), nullptr);
}

TEST(JgPart, SelfOffsetsUseTheOtherLegsGauges)
{
    CJgPart jg;
    // Keeps the gauges written below. With 0 the offset getters would refill them from the
    // library, as the last check shows.
    jg.useOwnGauge = 1;
    const int32_t gx[4] = { 55, 40, 80, 0 };
    const int32_t gy[4] = { 60, 45, 85, 1 };
    std::memcpy(jg.gaugeX, gx, sizeof(gx));
    std::memcpy(jg.gaugeY, gy, sizeof(gy));
    // Styles 0 to 2 are used here as an index into the other leg's gauges: X style 1 reads
    // gaugeY[1] = 45, Y style 2 reads gaugeX[2] = 80, and Y style 0 reads gaugeX[0] = 55. Style 4
    // takes the distance from the record instead, here -12.5, with its sign kept.
    jg.EditStartPosPara().offsetXStyle = 1;
    jg.EditStartPosPara().offsetYStyle = 2;
    jg.EditEndPosPara().offsetXStyle = 4;
    jg.EditEndPosPara().offsetXDist = -12.5;
    jg.EditEndPosPara().offsetYStyle = 0;
    EXPECT_DOUBLE_EQ(jg.GetStartWingXNormOffset(), 45);
    EXPECT_DOUBLE_EQ(jg.GetStartWingYNormOffset(), 80);
    EXPECT_DOUBLE_EQ(jg.GetEndWingXNormOffset(), -12.5);
    EXPECT_DOUBLE_EQ(jg.GetEndWingYNormOffset(), 55);
    jg.useOwnGauge = 0; // refilled from the library for width 100
    JgZhunJu zj {};
    GetJgZhunJu(&zj, 100);
    // Style 1 is still set, so only the source of the gauge has changed: g1 of the library
    // replaces the 45 written above.
    EXPECT_DOUBLE_EQ(jg.GetStartWingXNormOffset(), zj.g1);
}

TEST(JgPart, NodesOnTheMember)
{
    CTower tower;
    CJgPart* jg = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000));
    // A loose node that is not in the tower; the test only needs its position.
    CNode probe;
    const struct {
        f3dPoint p;
        int code;
    } cases[] = { { f3dPoint(0, 0, 0), 1 }, { f3dPoint(0, 0, 500), 2 }, { f3dPoint(0, 0, -1), -2 },
        { f3dPoint(0, 0, 1001), -1 }, { f3dPoint(1, 0, 500), 0 } };
    for (const auto& c : cases) {
        probe.pos = c.p;
        // The sign tells whether the point lies within the member. 1 is on an end point and 2
        // between the ends; -2 is beyond the start, -1 beyond the end, and 0 is off the line
        // altogether.
        EXPECT_EQ(jg->IsNodeInJg(&probe), c.code) << c.p.z;
    }
    jg->startNode = nullptr;
    EXPECT_EQ(jg->IsNodeInJg(&probe), 0);
}

TEST(JgPart, ResetInsideNodeFather)
{
    CTower tower;
    CJgPart* jg = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, 0, 3000));
    CJgPart* other = MakeJg(tower, f3dPoint(0, 0, 1000), f3dPoint(0, 0, 2000));
    // These nodes also lie inside jg, at 1000 and 2000 of 0 to 3000. They sit on their own
    // father's segment, so they must keep it and stay out of the count below.
    other->startNode->fatherJgHandle = other->handle; // end points of their own father
    other->endNode->fatherJgHandle = other->handle;
    CNode* inside = tower.Node.Add(true); // father missing
    inside->pos.Set(0, 0, 500);
    inside->fatherJgHandle = 0x999;
    CNode* onOther = tower.Node.Add(true); // lies on its own father's segment
    onOther->pos.Set(0, 0, 1500);
    onOther->fatherJgHandle = other->handle;
    CNode* offFather = tower.Node.Add(true); // its father's segment does not hold it
    // Inside jg but past the end of other at 2000, so the father it names does not hold it and jg
    // takes over.
    offFather->pos.Set(0, 0, 2500);
    offFather->fatherJgHandle = other->handle;
    CNode* outside = tower.Node.Add(true);
    outside->pos.Set(0, 0, 3500);
    CNode* offLine = tower.Node.Add(true);
    offLine->pos.Set(10, 0, 1500);
    // The result counts the nodes whose father changed: inside, whose father cannot be found, and
    // offFather. A node with a valid father that holds it is left alone.
    EXPECT_EQ(jg->ResetInsideNodeFather(), 2);
    EXPECT_EQ(inside->fatherJgHandle, jg->handle);
    EXPECT_EQ(onOther->fatherJgHandle, other->handle);
    EXPECT_EQ(offFather->fatherJgHandle, jg->handle);
    EXPECT_EQ(outside->fatherJgHandle, 0u);
    EXPECT_EQ(offLine->fatherJgHandle, 0u);
    EXPECT_EQ(jg->startNode->fatherJgHandle, 0u); // end nodes are not inside
    // A second run finds nothing to change, so the call can be repeated without harm to the
    // result.
    EXPECT_EQ(jg->ResetInsideNodeFather(), 0);
    jg->endNode = nullptr;
    EXPECT_EQ(jg->ResetInsideNodeFather(), 0);
}

TEST(JgPart, CutTest)
{
    CJgPart jg;
    EXPECT_EQ(jg.IsCutAngleOrWing(), 0);
    jg.cutWingSide[1] = 2;
    EXPECT_EQ(jg.IsCutAngleOrWing(), 1);
    // Cleared again so that the next check depends on cutAngle alone. One non-zero element in
    // either array is enough, wherever it stands.
    jg.cutWingSide[1] = 0;
    jg.cutAngle[6] = 15;
    EXPECT_EQ(jg.IsCutAngleOrWing(), 1);
}

TEST(JgPart, CopyFromKeepsOwnObjects)
{
    CTower tower;
    CJgPart* from = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000));
    from->MakeAttachPlankList().Append(0x300u);
    from->MakeAttachPlankList().Append(0x301u);
    from->lsRefList->AppendNode();
    std::strcpy(from->partNo, "A7");
    from->EditStartPosPara().basePosStyle = 9;
    from->endLink.lsCount = 5;
    CJgPart* to = tower.Jg.Add(true);
    // Old content of the target, to show that the copy replaces the list and does not append to
    // it: the count below is 2, not 3.
    to->MakeAttachPlankList().Append(0x999u);
    // The list objects belong to their angle. If CopyFrom took over the pointers, two angles would
    // hold the same list and the target's own would be lost, so the addresses are kept for
    // comparison.
    CLsRefList* ownRefs = to->lsRefList;
    CHandleList<uint32_t>* ownPlanks = to->attachPlankList;
    to->CopyFrom(*from);
    EXPECT_EQ(to->lsRefList, ownRefs);
    EXPECT_EQ(to->lsRefList->GetNodeNum(), 0); // bolt references are not copied
    EXPECT_EQ(to->attachPlankList, ownPlanks);
    EXPECT_EQ(to->GetAttachPlankCount(), 2);
    EXPECT_EQ(*to->attachPlankList->GetByIndex(1), 0x301u);
    EXPECT_STREQ(to->partNo, "A7");
    EXPECT_EQ(to->StartPosPara().basePosStyle, 9);
    EXPECT_EQ(to->endLink.lsCount, 5);
    // Unlike the lists, the node pointers are copied as they stand, so both angles now end on the
    // same nodes.
    EXPECT_EQ(to->startNode, from->startNode);
    EXPECT_EQ(to->endPos, f3dPoint(0, 0, 1000));
}

// The middle connection record is made when first written; until then the angle reads the
// default one, and copying an angle carries the record over or drops it.
TEST(JgPart, MiddleLinkRecordMadeOnFirstUseAndCopied)
{
    CTower tower;
    CJgPart* from = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000));
    // Constness chooses between the two forms of MidLink(): through this reference a read gives
    // the default record while none has been made.
    const CJgPart& readOnly = *from;
    EXPECT_EQ(readOnly.MidLink().lsDiameter, 20);
    EXPECT_EQ(readOnly.MidLink().lsCount, 2);
    EXPECT_EQ(readOnly.MidLink().lsRows, 1);
    from->MidLink().lsCount = 5;
    from->MidLink().LsLine1().feature = 40;
    EXPECT_EQ(readOnly.MidLink().lsCount, 5);

    CJgPart* to = tower.Jg.Add(true);
    to->CopyFrom(*from);
    // to is not const, so as_const is needed to get the reading form; a plain call would pick the
    // one meant for writing.
    EXPECT_EQ(std::as_const(*to).MidLink().lsCount, 5);
    EXPECT_EQ(std::as_const(*to).MidLink().LsLine1().feature, 40);
    to->MidLink().lsCount = 7; // the copy has a record of its own
    EXPECT_EQ(readOnly.MidLink().lsCount, 5);

    CJgPart* fresh = tower.Jg.Add(true);
    // fresh has no middle record, so the copy must drop the one in to. Values left over from
    // before would show as 7 and 40.
    to->CopyFrom(*fresh);
    EXPECT_EQ(std::as_const(*to).MidLink().lsCount, 2);
    EXPECT_EQ(std::as_const(*to).MidLink().LsLine1().feature, 0);
}

// The end connections' bolt lines and the pre-bend points are made when first written; until then
// the angle reads zero lines and points with their usual headers, and copying an angle carries
// the records over (each copy its own) or drops them.
TEST(JgPart, EndLinesAndPreBendPointsMadeOnFirstUseAndCopied)
{
    CTower tower;
    CJgPart* from = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000));
    const CJgPart& readOnly = *from;
    // Both links are reached through const pointers, so these reads make no lines, and the headers
    // come from the shared default values.
    for (const CJgEndLinkPara* link : { &readOnly.startLink, &readOnly.endLink }) {
        EXPECT_FALSE(link->HasLsLines());
        EXPECT_EQ(link->LsLine1().atom_type, ATOM_LINE);
        EXPECT_EQ(link->LsLine2().feature, 0);
        EXPECT_EQ(link->LsLine2().endPt, f3dPoint());
        EXPECT_EQ(link->LsLine1().startPt.atom_type, ATOM_POINT);
    }
    EXPECT_FALSE(readOnly.HasPreBendPoints());
    EXPECT_EQ(readOnly.PreBendStart(), f3dPoint());
    EXPECT_EQ(readOnly.PreBendEnd().atom_type, ATOM_POINT);

    from->endLink.LsLine2().feature = 35;
    from->endLink.LsLine2().endPt.Set(1, 2, 3);
    from->PreBendEnd().Set(4, 5, 6);
    EXPECT_TRUE(readOnly.endLink.HasLsLines());
    EXPECT_FALSE(readOnly.startLink.HasLsLines());
    EXPECT_EQ(readOnly.endLink.LsLine1().atom_type, ATOM_LINE); // the other line of the record
    EXPECT_EQ(readOnly.PreBendStart(), f3dPoint());

    CJgPart* to = tower.Jg.Add(true);
    to->CopyFrom(*from);
    // A const view of the same object as to. It is read again after the second CopyFrom, so it
    // shows the later state as well.
    const CJgPart& copy = *to;
    EXPECT_EQ(copy.endLink.LsLine2().feature, 35);
    EXPECT_EQ(copy.endLink.LsLine2().endPt, f3dPoint(1, 2, 3));
    EXPECT_EQ(copy.PreBendEnd(), f3dPoint(4, 5, 6));
    // A missing record stays missing in the copy; CopyFrom does not make an empty one for it.
    EXPECT_FALSE(copy.startLink.HasLsLines());
    to->endLink.LsLine2().endPt.Set(7, 7, 7); // the copy's records are its own
    to->PreBendEnd().Set(8, 8, 8);
    EXPECT_EQ(readOnly.endLink.LsLine2().endPt, f3dPoint(1, 2, 3));
    EXPECT_EQ(readOnly.PreBendEnd(), f3dPoint(4, 5, 6));

    // This goes through the copy of the connection record itself, not through CopyFrom, so the
    // record must duplicate its lines wherever it is copied.
    CJgEndLinkPara link = readOnly.endLink; // a copied connection record holds its own lines too
    link.LsLine2().feature = 1;
    EXPECT_EQ(readOnly.endLink.LsLine2().feature, 35);

    CJgPart* fresh = tower.Jg.Add(true);
    to->CopyFrom(*fresh);
    EXPECT_FALSE(copy.endLink.HasLsLines());
    EXPECT_FALSE(copy.HasPreBendPoints());
    EXPECT_EQ(copy.endLink.LsLine2().feature, 0);
    EXPECT_EQ(copy.PreBendEnd(), f3dPoint());
}

// The four design records through their accessors, for the tests that treat them alike: a
// handle of each is written through the editing form and read through the const one, and a whole
// record is stored with one field -0.0 (other than the default record bit for bit).
struct DesignRecordAccess {
    // Printed with a failed check, since the same checks run for the four records in a loop.
    const char* name;
    bool (CJgPart::*has)() const;
    // Returns a reference into the record and makes the record if there is none. Use it at once:
    // storing the default record lets the record go, and the reference with it.
    uint32_t& (*edit)(CJgPart&);
    // Takes the angle as const, so only the reading accessor can be called and a check cannot make
    // the record it is looking for.
    uint32_t (*read)(const CJgPart&);
    void (*storeDefault)(CJgPart&);
    // -0.0 equals 0.0 in a numeric comparison but has a different sign bit. A test for the default
    // by value would drop such a record and lose the sign, so the comparison has to be bit for
    // bit.
    void (*storeNegativeZero)(CJgPart&);
};

// The start and end positions use different handle fields, datumJgHandle and lineEndJgHandle, so
// the handle walks tested below are checked on both.
const DesignRecordAccess kDesignRecords[] = {
    { "X-leg normal", &CJgPart::HasNormXDesign, [](CJgPart& j) -> uint32_t& { return j.EditNormXDesign().refJgHandle; },
        [](const CJgPart& j) { return j.NormXDesign().refJgHandle; }, [](CJgPart& j) { j.SetNormXDesign(CJgNormPara()); },
        [](CJgPart& j) {
            CJgNormPara p;
            p.nearNorm.z = -0.0;
            j.SetNormXDesign(p);
        } },
    { "Y-leg normal", &CJgPart::HasNormYDesign, [](CJgPart& j) -> uint32_t& { return j.EditNormYDesign().refJgHandle; },
        [](const CJgPart& j) { return j.NormYDesign().refJgHandle; }, [](CJgPart& j) { j.SetNormYDesign(CJgNormPara()); },
        [](CJgPart& j) {
            CJgNormPara p;
            p.nearNorm.x = -0.0;
            j.SetNormYDesign(p);
        } },
    { "start position", &CJgPart::HasStartPosPara, [](CJgPart& j) -> uint32_t& { return j.EditStartPosPara().datumJgHandle; },
        [](const CJgPart& j) { return j.StartPosPara().datumJgHandle; }, [](CJgPart& j) { j.SetStartPosPara(CJgPosPara()); },
        [](CJgPart& j) {
            CJgPosPara p;
            p.baseNormOffset = -0.0;
            j.SetStartPosPara(p);
        } },
    { "end position", &CJgPart::HasEndPosPara, [](CJgPart& j) -> uint32_t& { return j.EditEndPosPara().lineEndJgHandle; },
        [](const CJgPart& j) { return j.EndPosPara().lineEndJgHandle; }, [](CJgPart& j) { j.SetEndPosPara(CJgPosPara()); },
        [](CJgPart& j) {
            // The x component is used because the default plane normal is (0,0,1): x is 0 there,
            // so -0.0 changes only the sign bit, while in z it would change the value too.
            CJgPosPara p;
            p.flatPlaneNorm.x = -0.0;
            j.SetEndPosPara(p);
        } },
};

int MadeDesignRecords(const CJgPart& jg)
{
    // Counting the made records shows that an edit of one leaves the other three unmade, which
    // has() of the edited record could not tell.
    int made = 0;
    for (const DesignRecordAccess& r : kDesignRecords)
        made += (jg.*r.has)() ? 1 : 0;
    return made;
}

// The design records are made when first edited, each alone; until then the angle reads the
// default records. Copying an angle carries the records over (each copy its own) or drops them;
// storing the default record lets it go, storing one that differs only by -0.0 keeps it.
TEST(JgPart, DesignRecordsMadeOnFirstEditAndCopied)
{
    // A new tower for each record, so that nothing made in one pass is counted in the next.
    for (const DesignRecordAccess& r : kDesignRecords) {
        CTower tower;
        CJgPart* from = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000));
        const CJgPart& readOnly = *from;
        EXPECT_EQ(r.read(readOnly), 0u) << r.name;
        EXPECT_EQ(readOnly.EndPosPara().flatPlaneNorm, f3dPoint(0, 0, 1)) << r.name;
        EXPECT_EQ(MadeDesignRecords(readOnly), 0) << r.name;

        r.edit(*from) = 0x777;
        EXPECT_TRUE((readOnly.*r.has)()) << r.name;
        EXPECT_EQ(MadeDesignRecords(readOnly), 1) << r.name; // the others stay unmade
        EXPECT_EQ(r.read(readOnly), 0x777u) << r.name;

        CJgPart* to = tower.Jg.Add(true);
        to->CopyFrom(*from);
        EXPECT_EQ(MadeDesignRecords(*to), 1) << r.name;
        EXPECT_EQ(r.read(*to), 0x777u) << r.name;
        r.edit(*to) = 0x778; // the copy's record is its own
        EXPECT_EQ(r.read(readOnly), 0x777u) << r.name;

        r.storeDefault(*from);
        EXPECT_FALSE((readOnly.*r.has)()) << r.name;
        EXPECT_EQ(r.read(readOnly), 0u) << r.name;
        r.storeNegativeZero(*from);
        EXPECT_TRUE((readOnly.*r.has)()) << r.name;
        // Puts from back to having no record, so that the next CopyFrom has to drop the one still
        // held by to.
        r.storeDefault(*from);

        to->CopyFrom(*from);
        EXPECT_EQ(MadeDesignRecords(*to), 0) << r.name;
        EXPECT_EQ(r.read(*to), 0u) << r.name;
    }
}

// Writing an angle, checking it and walking the handles of the tower (renaming, forgetting a
// part that is gone) make no design record on an angle without them; the walks write the records
// that name the handle.
TEST(JgPart, WritingCheckingAndHandleWalksMakeNoDesignRecords)
{
    CTower tower;
    // Makes the local tower the current one for the calls below. It is reset at the end, so that
    // the current tower does not refer to an object that has gone out of scope.
    CTower::SetCurTower(&tower);
    CJgPart* plain = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000));
    // Its four records name 0x555, so the walks have something to rewrite. plain goes through the
    // same walks with no records and must come out the same.
    CJgPart* designed = MakeJg(tower, f3dPoint(1000, 0, 0), f3dPoint(1000, 0, 1000));
    for (const DesignRecordAccess& r : kDesignRecords)
        r.edit(*designed) = 0x555;

    CArchive ar(CArchive::store);
    plain->Serialize(ar);
    plain->CheckData();
    plain->CalWingOddment(0, 0);
    tower.ReplaceHandleRef(0x555, 0x556);
    for (const DesignRecordAccess& r : kDesignRecords)
        EXPECT_EQ(r.read(*designed), 0x556u) << r.name;
    // The handle to forget is the renamed one; after the replacement the records no longer name
    // 0x555. Forgetting sets the reference to 0.
    vek::towerdel::ForgetHandle(tower, 0x556);
    for (const DesignRecordAccess& r : kDesignRecords)
        EXPECT_EQ(r.read(*designed), 0u) << r.name;
    EXPECT_EQ(MadeDesignRecords(*plain), 0);
    CTower::SetCurTower(nullptr);
}

// The attached-plate list is made with the first handle; the walks, counts and deletions of an
// angle without one see an empty list, and copying an angle with no plates makes none.
TEST(JgPart, AttachPlankListMadeWithTheFirstHandle)
{
    CTower tower;
    CJgPart* jg = tower.Jg.Add(true);
    EXPECT_EQ(jg->GetFirstAttachPlank(), nullptr);
    EXPECT_EQ(jg->GetNextAttachPlank(), nullptr);
    EXPECT_EQ(jg->GetFirstAttachPlankHandle(), nullptr);
    EXPECT_EQ(jg->GetNextAttachPlankHandle(), nullptr);
    // Deleting the whole set is harmless when there is no list, but deleting one plate that is not
    // there throws a C string, so callers of DeleteAttachPlank have to catch const char*.
    jg->DeleteAttachPlanks();
    EXPECT_THROW(jg->DeleteAttachPlank(0x7001), const char*);
    // 0x20 is refused, as it is for datum handles, and the refusal comes before the list is made.
    EXPECT_EQ(jg->AppendAttachPlankHandle(0x20), 0);
    EXPECT_EQ(jg->attachPlankList, nullptr);

    CJgPart* copy = tower.Jg.Add(true);
    copy->CopyFrom(*jg);
    EXPECT_EQ(copy->attachPlankList, nullptr);

    // The handle is stored without a part behind it: no plate 0x7001 exists in this tower.
    EXPECT_EQ(jg->AppendAttachPlankHandle(0x7001), 1);
    ASSERT_NE(jg->attachPlankList, nullptr);
    EXPECT_EQ(jg->GetAttachPlankCount(), 1);
    copy->CopyFrom(*jg);
    ASSERT_NE(copy->attachPlankList, nullptr);
    EXPECT_NE(copy->attachPlankList, jg->attachPlankList);
    EXPECT_EQ(*copy->GetFirstAttachPlankHandle(), 0x7001u);
}

TEST(JgPart, SetPermissionCoversBothEnds)
{
    CJgPart jg;
    // One call overwrites the three permission words, which start out as 0x80000000.
    jg.SetPermission(0x10);
    EXPECT_EQ(jg.permission, 0x10u);
    EXPECT_EQ(jg.startPermission, 0x10u);
    EXPECT_EQ(jg.endPermission, 0x10u);
    // Set to non-zero first, so that the clearing can be seen.
    jg.startCalculated = jg.endCalculated = 1;
    jg.normCalCount = 2;
    jg.ClearCalFlags();
    EXPECT_EQ(jg.startCalculated + jg.endCalculated + jg.normCalCount, 0);
}

TEST(JgPart, CheckDataCodes)
{
    CTower tower;
    CJgPart* ref = tower.Jg.Add(true);
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    // Three kinds of handle: R is in the angle list, B only in the bent-angle list, and missing in
    // neither. They separate the checks that want an angle from those that accept any rod.
    const uint32_t R = ref->handle, B = bent->handle, missing = 0x999;
    CNode* a = tower.Node.Add(true);
    CNode* b = tower.Node.Add(true);

    // A new angle that passes the node and normal tests, so that each block breaks only what it is
    // about. CheckData returns the code of the first failing test, so an earlier fault would hide
    // a later one.
    auto fresh = [&]() {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = a;
        jg->endNode = b;
        jg->EditNormXDesign().refJgHandle = R;
        jg->EditNormYDesign().refJgHandle = R;
        return jg;
    };
    // Start ridge style 0 with a non-bend base style ends the test at 0.
    EXPECT_EQ(fresh()->CheckData(), 0);
    {
        CJgPart* jg = fresh();
        // The same missing end node gives -1 for a short angle and -2 for a plain one.
        jg->classFlags = JG_CLASS_SHORT;
        jg->endNode = nullptr;
        EXPECT_EQ(jg->CheckData(), -1);
        jg->classFlags = JG_CLASS_PLAIN;
        EXPECT_EQ(jg->CheckData(), -2);
    }
    {
        CJgPart* jg = fresh();
        delete jg->lsRefList;
        // The list was deleted by hand, so the pointer must be cleared as well; otherwise it would
        // dangle for CheckData and for the cleanup of the angle.
        jg->lsRefList = nullptr;
        EXPECT_EQ(jg->CheckData(), -3);
    }
    {
        CJgPart* jg = fresh();
        // Style 8 is in a bend group, so the start record needs a bend datum, and it must be an
        // angle: B exists but still gives -4.
        jg->EditStartPosPara().basePosStyle = 8;
        jg->EditStartPosPara().bendDatumJgHandle = B; // a bent angle is not in the angle list
        EXPECT_EQ(jg->CheckData(), -4);
        jg->EditStartPosPara().bendDatumJgHandle = R;
        EXPECT_EQ(jg->CheckData(), 0);
    }
    {
        CJgPart* jg = fresh();
        // This ridge style needs both line handles to resolve. B is accepted as the first, so the
        // -5 comes from the second.
        jg->EditStartPosPara().ridgeStyle = JG_RIDGE_LINE_FLAT;
        jg->EditStartPosPara().lineStartJgHandle = B; // any rod will do
        jg->EditStartPosPara().lineEndJgHandle = missing;
        EXPECT_EQ(jg->CheckData(), -5);
        jg->EditStartPosPara().lineEndJgHandle = R;
        EXPECT_EQ(jg->CheckData(), 0);
    }
    {
        CJgPart* jg = fresh();
        // Ridge style 0 at the start would end the test with 0 before the end record is looked at;
        // a specified ridge lets it go on.
        jg->EditStartPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
        // Style 14 belongs to the offset group, not a bend group, yet it needs the bend datum
        // handle as well.
        jg->EditEndPosPara().basePosStyle = 14;
        jg->EditEndPosPara().bendDatumJgHandle = missing;
        EXPECT_EQ(jg->CheckData(), -6);
        jg->EditEndPosPara().basePosStyle = 0;
        EXPECT_EQ(jg->CheckData(), 0); // the end record passes: the normals are not tested
        jg->EditEndPosPara().ridgeStyle = JG_RIDGE_LINE_PROJ;
        EXPECT_EQ(jg->CheckData(), -7);
    }
    {
        CJgPart* jg = fresh();
        jg->EditStartPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
        // Both ends are specified, because only then does the test get as far as the normals.
        jg->EditEndPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
        EXPECT_EQ(jg->CheckData(), 0);
        jg->EditNormXDesign().refJgHandle = missing;
        EXPECT_EQ(jg->CheckData(), -8);
        // A normal derived from the other leg needs no reference angle, so the X fault is passed
        // over and the Y fault shows up as -9. A specified normal is excused in the same way.
        jg->EditNormXDesign().byOtherWing = 1;
        jg->EditNormYDesign().refJgHandle = missing;
        EXPECT_EQ(jg->CheckData(), -9);
        jg->EditNormYDesign().specified = 1;
        EXPECT_EQ(jg->CheckData(), 0);
    }
    // The message is made from the code and the handle, which is printed in hex after 0X, and it
    // ends with a line break of its own.
    EXPECT_STREQ(JgCheckMessage(-8, 0x30), "0X30角钢X肢法线计算过程中缺少参照角钢,数据有误!\n");
    EXPECT_STREQ(JgCheckMessage(-1, 0x30), "");
}

} // namespace
