// Direction flags the main-member quadrilateral leaves on its angles: set only when the step goes
// through, against the first main angle found; combined main angles take part.
#include "app/viewcmd/main_jg_quad.h"

#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MainJgQuadFlagsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        previous = CTower::SetCurTower(&tower);
        tower.GenStraightBody(2000, 4000, 10000);
        for (CJgPart& jg : tower.Jg)
            mains.push_back(jg.handle);
        ASSERT_EQ(mains.size(), 4u);
    }
    void TearDown() override { CTower::SetCurTower(previous); }

    CJgPart* Jg(int k) { return tower.Jg.FromHandle(mains[k]); }
    void Reverse(int k)
    {
        CJgPart* jg = Jg(k);
        std::swap(jg->startNode, jg->endNode);
        f3dPoint s = jg->GetStartPos(), e = jg->GetEndPos();
        jg->SetStartPos(e);
        jg->SetEndPos(s);
    }
    std::vector<int32_t> Flags()
    {
        std::vector<int32_t> flags;
        for (int k = 0; k < 4; ++k)
            flags.push_back(Jg(k)->dirFlag);
        return flags;
    }
    void ChooseMode(int32_t mode)
    {
        ui.AnswerDialogAs<CQuadPlaceDlg>(
            "CQuadPlaceDlg", IDOK, [mode](CQuadPlaceDlg& d) { d.m_iMode = mode; });
    }

    CScriptedUI ui;
    CTower tower;
    CTower* previous = nullptr;
    std::vector<uint32_t> mains;
};

TEST_F(MainJgQuadFlagsTest, NewPartsRunTheSameWay)
{
    EXPECT_EQ(Flags(), (std::vector<int32_t> { 0, 0, 0, 0 }));
    CPart part;
    EXPECT_EQ(part.dirFlag, 0);
}

TEST_F(MainJgQuadFlagsTest, ReversedAnglesAreFlaggedOnTheAnglesThemselves)
{
    Reverse(2);
    Reverse(3);
    ChooseMode(0);
    MainJgQuadResult result;
    ASSERT_EQ(DefineMainJgQuad(tower, mains.data(), 4, &result), 1);
    EXPECT_EQ(Flags(), (std::vector<int32_t> { 0, 0, 1, 1 }));
    EXPECT_EQ(Flags(), result.directionFlags);
    // Taken against the first angle of the fence: with a reversed one first, the others are against it.
    std::vector<uint32_t> order = { mains[2], mains[0], mains[1], mains[3] };
    ChooseMode(3);
    ASSERT_EQ(DefineMainJgQuad(tower, order.data(), 4), 1);
    EXPECT_EQ(Flags(), (std::vector<int32_t> { 1, 1, 1, 0 }));
    EXPECT_EQ(Jg(2)->dirFlag, 1); // the first angle's own flag is left as it was
}

TEST_F(MainJgQuadFlagsTest, RefusalsAndCancelsLeaveTheFlags)
{
    Reverse(1);
    for (int k = 0; k < 4; ++k)
        Jg(k)->dirFlag = 5; // a value no run writes
    // Too few main angles.
    ChooseMode(0);
    EXPECT_EQ(
        DefineMainJgQuad(tower, std::vector<uint32_t> { mains[0], mains[1], mains[2], 0x7FFF0 }.data(), 4),
        0);
    // The view vector dialog cancelled after four were found.
    ChooseMode(1);
    ui.AnswerDialog("CModifyVertexDlg", IDCANCEL);
    EXPECT_EQ(DefineMainJgQuad(tower, mains.data(), 4), 0);
    // The placement dialog cancelled.
    ui.AnswerDialog("CQuadPlaceDlg", IDCANCEL);
    EXPECT_EQ(DefineMainJgQuad(tower, mains.data(), 4), 0);
    EXPECT_EQ(Flags(), (std::vector<int32_t> { 5, 5, 5, 5 }));
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "穿过了不足四根的主材角钢，数据错误!" }));
}

TEST_F(MainJgQuadFlagsTest, ACombinedMainAngleCounts)
{
    // The fourth corner carried by a combined angle in place of the plain one.
    CJgPart* plain = Jg(3);
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->SetLayer("SZQ");
    group->startNode = plain->startNode;
    group->endNode = plain->endNode;
    group->SetStartPos(plain->GetStartPos());
    group->SetEndPos(plain->GetEndPos());
    group->normX = plain->normX;
    group->normY = plain->normY;
    plain->SetLayer("SXQ"); // no longer a main member
    std::vector<uint32_t> ids = { mains[0], mains[1], mains[2], mains[3], group->handle };
    ChooseMode(0);
    MainJgQuadResult result;
    ASSERT_EQ(DefineMainJgQuad(tower, ids.data(), 5, &result), 1);
    EXPECT_EQ(result.fenceHandles.back(), group->handle);
    EXPECT_NE(group->NormXDesign().refJgHandle, 0u);
}

} // namespace
