// The angle's bolt reference members: place flags, modified flag of the owning tower, lookup, gauges and legs.
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Checks the bolt references an angle holds, on a fixture of one angle 1000 long along +z with one
// bolt at gauge 45 on its X leg. Each test appends references through the angle, then reads back
// places, gauges and legs, or the modified flags and bolt offsets that must follow. A reference
// leads to the tower's own bolt, so moving the bolt through it changes what later queries measure.
class JgLsRefTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](auto& m) { ADD_FAILURE() << m; });
        jg = tower.Jg.Add(true);
        jg->startPos.Set(0, 0, 0);
        jg->endPos.Set(0, 0, 1000);
        jg->normX.Set(0, -1, 0);
        jg->normY.Set(-1, 0, 0);
        bolt = tower.Ls.Add(true);
        bolt->basePos.Set(45, 0, 300);
        bolt->workNorm = jg->normX;
    }

    CScriptedUI ui;
    CTower tower;
    CJgPart* jg = nullptr;
    CLsPart* bolt = nullptr;
};

TEST_F(JgLsRefTest, AppendByPlaceMarksTheAnglesTower)
{
    // Clears what the set-up left in the flag, so the check below can only pass through the
    // append.
    tower.SetModified(0);
    CLsRef* start = jg->AppendStartLsRef(bolt->GetLsRef(3));
    ASSERT_NE(start, nullptr);
    // The low half keeps the 3 given to GetLsRef and the high half holds the place: 1 for start, 2
    // for end.
    EXPECT_EQ(start->GetFlagWord(), 0x10003u);
    EXPECT_EQ(tower.IsModified(), 1);
    EXPECT_EQ(jg->AppendMidLsRef(bolt->GetLsRef(1))->posFlag, LS_REF_MID);
    EXPECT_EQ(jg->AppendEndLsRef(bolt->GetLsRef(2))->GetFlagWord(), 0x20002u);
    EXPECT_EQ(jg->lsRefList->GetNodeNum(), 3);
    // With reuse the bolt already referenced at that place is given back.
    EXPECT_EQ(jg->AppendMidLsRef(bolt->GetLsRef(1), 1), start);
    EXPECT_EQ(jg->lsRefList->GetNodeNum(), 3);
}

// The list follows the angle's own modified flag, not whichever tower is current.
TEST_F(JgLsRefTest, ListMarksTheOwnerFlag)
{
    CJgPart loose;
    int32_t flag = 0;
    loose.modifiedFlag = &flag;
    tower.SetModified(0);
    loose.AppendMidLsRef(bolt->GetLsRef(1));
    EXPECT_EQ(flag, 1);
    // The bolt belongs to this tower, yet referencing it from the loose angle leaves the tower
    // unmarked.
    EXPECT_EQ(tower.IsModified(), 0);
}

TEST_F(JgLsRefTest, FindGaugeAndPlace)
{
    CLsRef* ref = jg->AppendMidLsRef(bolt->GetLsRef(1));
    EXPECT_EQ(jg->FindLsRef(bolt->handle), ref);
    EXPECT_EQ(jg->FindLsRef(0x7777), nullptr);
    EXPECT_NEAR(jg->GetLsG(*bolt), 45, 1e-9);
    EXPECT_NEAR(jg->GetLsRefG(ref), 45, 1e-9);
    // The gauge is signed, and the 10 along the member does not enter it.
    EXPECT_NEAR(jg->GetLsGByPosNorm(jg->normX, f3dPoint(-45, 0, 10)), -45, 1e-9);

    jg->SetLsPosInWingY(ref, 200, 55, 0);
    EXPECT_NEAR(bolt->basePos.y, 55, 1e-9);
    EXPECT_NEAR(bolt->basePos.z, 200, 1e-9);
    bolt->workNorm = jg->normY;
    // Neither leg's index, so a call that fails to write the leg is caught.
    int leg = -1;
    EXPECT_EQ(jg->IsLsInWing(bolt, &leg), 1);
    EXPECT_EQ(leg, 1);
    jg->SetLsPosInWingX(ref, 100, 40, 0);
    bolt->workNorm = jg->normX;
    EXPECT_EQ(jg->IsLsInWing(bolt, &leg), 1);
    EXPECT_EQ(leg, 0);
    EXPECT_EQ(jg->IsLsInWing(nullptr, &leg), 0);
}

} // namespace

// An oddment change asked to move the bolts shifts those measured along the angle from that end.
TEST_F(JgLsRefTest, OddmentChangeMovesTheBoltsOfThatEnd)
{
    CLsPart* fromEnd = tower.Ls.Add(true);
    CLsPart* onNode = tower.Ls.Add(true);
    // Only style 2 bolts shift with an oddment; direction 0 follows the start and 1 the end.
    struct {
        CLsPart* bolt;
        int32_t style;
        int32_t direction;
    } setups[] = {{bolt, 2, 0}, {fromEnd, 2, 1}, {onNode, 1, 0}};
    for (auto& s : setups) {
        s.bolt->EditPosDesign().posStyle = s.style;
        s.bolt->EditPosDesign().direction = s.direction;
        s.bolt->EditPosDesign().lenOffset = 50;
        jg->AppendMidLsRef(s.bolt->GetLsRef(1));
    }

    EXPECT_EQ(jg->SetStartOddment(20, 0), 1);
    EXPECT_DOUBLE_EQ(bolt->PosDesign().lenOffset, 50);

    // The shift is the change, not the new value: 35 - 20 = 15, so 50 becomes 65.
    EXPECT_EQ(jg->SetStartOddment(35, 1), 1);
    EXPECT_DOUBLE_EQ(bolt->PosDesign().lenOffset, 65);
    EXPECT_DOUBLE_EQ(fromEnd->PosDesign().lenOffset, 50);
    EXPECT_DOUBLE_EQ(onNode->PosDesign().lenOffset, 50);

    EXPECT_EQ(jg->SetEndOddment(-10, 1), 1);
    EXPECT_DOUBLE_EQ(fromEnd->PosDesign().lenOffset, 40);
    EXPECT_DOUBLE_EQ(bolt->PosDesign().lenOffset, 65);
}
