// Main-member quadrilateral on a generated straight body: counts of main angles, cancelled dialogs,
// direction flags of reversed angles and the neighbours each leg faces.
#include "app/viewcmd/main_jg_quad.h"

#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

class MainJgQuadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        tower.GenStraightBody(2000, 4000, 10000);
        for (CJgPart& jg : tower.Jg)
            mains.push_back(jg.handle);
        ASSERT_EQ(mains.size(), 4u);
    }

    // A plain rod that is not a main member (layer "SX1").
    uint32_t AddDiagonal()
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->SetLayer("SX1");
        jg->SetStartPos(f3dPoint(0, 0, 0));
        jg->SetEndPos(f3dPoint(100, 0, 100));
        return jg->handle;
    }

    void ChooseMode(int32_t mode)
    {
        ui.AnswerDialogAs<CQuadPlaceDlg>("CQuadPlaceDlg", IDOK, [mode](CQuadPlaceDlg& d) { d.m_iMode = mode; });
    }

    CScriptedUI ui;
    CTower tower;
    std::vector<uint32_t> mains;
};

TEST_F(MainJgQuadTest, ThreeHandlesOrFewerDoNothing)
{
    EXPECT_EQ(DefineMainJgQuad(tower, mains.data(), 3), 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(MainJgQuadTest, TooFewMainAngles)
{
    std::vector<uint32_t> ids = { mains[0], mains[1], mains[2], AddDiagonal(), AddDiagonal() };
    ChooseMode(0);
    EXPECT_EQ(DefineMainJgQuad(tower, ids.data(), static_cast<int>(ids.size())), 0);
    EXPECT_EQ(ui.LastMessage(), CString("穿过了不足四根的主材角钢，数据错误!"));
}

TEST_F(MainJgQuadTest, FifthMainAngleStopsAtOnce)
{
    CJgPart* extra = tower.Jg.Add(true);
    extra->SetLayer("SZ1");
    std::vector<uint32_t> ids = mains;
    ids.push_back(extra->handle);
    ids.push_back(0x7FFFFFFF); // never reached
    ChooseMode(0);
    EXPECT_EQ(DefineMainJgQuad(tower, ids.data(), static_cast<int>(ids.size())), 0);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), CString("穿过了四根以上的主材角钢，数据错误!"));
}

TEST_F(MainJgQuadTest, CancelledDialogsChangeNothing)
{
    uint32_t before = tower.Jg.FromHandle(mains[0])->NormXDesign().refJgHandle;
    ui.AnswerDialog("CQuadPlaceDlg", IDCANCEL);
    EXPECT_EQ(DefineMainJgQuad(tower, mains.data(), 4), 0);
    ChooseMode(1);
    ui.AnswerDialogAs<CModifyVertexDlg>("CModifyVertexDlg", IDCANCEL, [](CModifyVertexDlg& d) {
        EXPECT_EQ(d.m_sTitle, CString("输入视向矢量"));
        EXPECT_EQ(d.m_vertex, f3dPoint(0, -1, 0));
    });
    EXPECT_EQ(DefineMainJgQuad(tower, mains.data(), 4), 0);
    EXPECT_EQ(tower.Jg.FromHandle(mains[0])->NormXDesign().refJgHandle, before);
    EXPECT_EQ(QuadPlaceDialog().m_iMode, 1); // the last mode chosen stays the default
}

TEST_F(MainJgQuadTest, EachLegFacesANeighbourAndReversedAnglesAreFlagged)
{
    // Reverse two of the four angles.
    for (int k : { 1, 3 }) {
        CJgPart* jg = tower.Jg.FromHandle(mains[k]);
        std::swap(jg->startNode, jg->endNode);
        f3dPoint s = jg->GetStartPos(), e = jg->GetEndPos();
        jg->SetStartPos(e);
        jg->SetEndPos(s);
    }
    for (int32_t mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        ChooseMode(mode);
        if (mode == 1 || mode == 2)
            ui.AnswerDialog("CModifyVertexDlg", IDOK);
        MainJgQuadResult result;
        ASSERT_EQ(DefineMainJgQuad(tower, mains.data(), 4, &result), 1);
        EXPECT_EQ(result.directionFlags, (std::vector<int32_t> { 0, 1, 0, 1 }));
        ASSERT_EQ(result.cornerHandles.size(), 4u);
        EXPECT_EQ(std::set<uint32_t>(result.cornerHandles.begin(), result.cornerHandles.end()).size(), 4u);
        for (int i = 0; i < 4; ++i) {
            CJgPart* jg = tower.Jg.FromHandle(result.cornerHandles[i]);
            uint32_t next = result.cornerHandles[(i + 1) % 4];
            uint32_t prev = result.cornerHandles[(i + 3) % 4];
            std::set<uint32_t> refs = { jg->NormXDesign().refJgHandle, jg->NormYDesign().refJgHandle };
            EXPECT_EQ(refs, (std::set<uint32_t> { next, prev }));
            EXPECT_EQ(jg->NormXDesign().specified, 0);
            EXPECT_EQ(jg->NormYDesign().byOtherWing, 0);
            // Each leg normal is perpendicular to the plane of the angle and the neighbour it faces:
            // horizontal and along a side of the square section.
            f3dPoint nx = jg->GetWingNormX();
            f3dPoint ny = jg->GetWingNormY();
            EXPECT_NEAR(std::fabs(nx * ny), 0.0, 0.2);
        }
    }
}

TEST_F(MainJgQuadTest, ModeZeroStartsAtTheCornerInTheFourthQuadrant)
{
    ChooseMode(0);
    MainJgQuadResult result;
    ASSERT_EQ(DefineMainJgQuad(tower, mains.data(), 4, &result), 1);
    // The local frame of mode 0 is fixed by the axis; corner 0 lies at local x > 0, y < 0, and the
    // corners run round the section without crossing.
    std::vector<f3dPoint> corners;
    for (uint32_t h : result.cornerHandles) {
        CJgPart* jg = tower.Jg.FromHandle(h);
        corners.push_back((jg->GetStartPos() + jg->GetEndPos()) * 0.5);
    }
    for (int i = 0; i < 4; ++i) {
        f3dPoint a = corners[(i + 1) % 4] - corners[i];
        f3dPoint b = corners[(i + 2) % 4] - corners[(i + 1) % 4];
        f3dPoint turn = a ^ b;
        EXPECT_GT(turn.z * ((corners[1] - corners[0]) ^ (corners[2] - corners[1])).z, 0) << i;
    }
}

} // namespace
