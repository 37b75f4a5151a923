// Cut angle and cut leg: the cut of a ray angle against a datum angle on either side and face, its
// pick step's refusals, and the cut by a plane.
#include "command_fixture.h"

#include "commands/cut_angle.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/tower/tower_tables.h"
#include "model/library/library_lookup.h"
#include "model/library/library_tables.h"
#include "model/settings/syspara.h"

#include <cmath>

using namespace cmdtest;

namespace {

class CutAngleTest : public CommandTest {
protected:
    CutAngleTest()
    {
        ResetLibraryTables();
        saved = sys;
        sys.vertexGap = 5;
        // The datum: a main angle up the z axis, its X leg along +x, its Y leg along +y.
        datum = Jg(Node(0, 0, 0), Node(0, 0, 3000), "SZ1");
        datum->normX = f3dPoint(0, -1, 0);
        datum->normY = f3dPoint(-1, 0, 0);
    }
    ~CutAngleTest() override { sys = saved; }
    // A ray in the plane of the datum's X leg from a node on the datum, its X leg lying on it.
    CJgPart* Ray(f3dPoint start, f3dPoint end)
    {
        CJgPart* ray = Jg(Node(start.x, start.y, start.z), Node(end.x, end.y, end.z), "SXQ");
        ray->normX = f3dPoint(0, -1, 0);
        f3dPoint d = end - start;
        ray->normY = f3dPoint(-d.z, 0, d.x).normalized();
        return ray;
    }
    void ExpectClearanceAsked(int preset)
    {
        ui.AnswerDialogAs<CInputDlg>("CInputDlg", IDCANCEL, [=](CInputDlg& d) {
            EXPECT_EQ(d.m_sValueTitle, CString("切割间隙"));
            EXPECT_EQ(d.m_nValue, preset);
        });
    }
    CSysPara saved;
    CJgPart* datum = nullptr;
};

TEST_F(CutAngleTest, RayOnTheOuterFaceIsCutBeyondTheLegWidth)
{
    CJgPart* ray = Ray(f3dPoint(0, 0, 1000), f3dPoint(1000, 0, 2000));
    ray->cutAngle[2] = 7; // an old value of the end being cut is cleared
    ExpectClearanceAsked(5);
    ASSERT_EQ(CalCutJg(datum, ray, 1, 5, 1), 1);
    // The cutting line lies 100 + 5 from the datum's ridge; the ridge crosses it 105 * sqrt(2)
    // = 148.5 from the end: taken up to 149.
    EXPECT_EQ(ray->cutWingSide[0], 2);
    EXPECT_EQ(ray->cutWing[0].L, 149);
    EXPECT_EQ(ray->cutWing[0].H, 159);
    EXPECT_EQ(ray->cutWing[0].W, 0);
    // The leg edge from (70.7, 0, 929.3) crosses it 34.3 * sqrt(2) = 48.5 along: 49.
    EXPECT_EQ(ray->cutAngle[0], 49);
    EXPECT_EQ(ray->cutAngle[2], 0);
}

TEST_F(CutAngleTest, RayOnTheInnerFaceIsCutBeyondThicknessAndTwoThirdsOfTheRadius)
{
    CJgPart* ray = Ray(f3dPoint(0, 8, 1000), f3dPoint(1000, 8, 2000));
    const int preset = static_cast<int>(2.0 / 3.0 * QueryJgInnerR(100));
    ExpectClearanceAsked(preset);
    ASSERT_EQ(CalCutJg(datum, ray, 1, 5, 1), 1);
    const double c = 10 + preset;
    EXPECT_EQ(ray->cutWing[0].L, std::ceil(c * std::sqrt(2.0) - 1e-9));
}

TEST_F(CutAngleTest, RayRunningAwayFromTheLegIsCutAtTheClearanceSetting)
{
    CJgPart* ray = Ray(f3dPoint(0, 0, 1000), f3dPoint(-1000, 0, 2000));
    ray->normX = f3dPoint(0, -1, 0);
    // Without asking: the clearance setting 5; the ridge crosses x = -5 at 5 * sqrt(2) = 7.07.
    ASSERT_EQ(CalCutJg(datum, ray, 1, 9, 0), 1);
    EXPECT_EQ(ray->cutWing[0].L, 8);
    EXPECT_EQ(ray->cutWing[0].H, 18);
}

TEST_F(CutAngleTest, OppositeLegNormalsNeedNoCut)
{
    CJgPart* ray = Ray(f3dPoint(0, 0, 1000), f3dPoint(1000, 0, 2000));
    ray->normX = f3dPoint(0, 1, 0);
    ray->cutWingSide[0] = 1;
    EXPECT_EQ(CalCutJg(datum, ray, 1, 5, 0), 0);
    // Refused before the end's values were touched.
    EXPECT_EQ(ray->cutWingSide[0], 1);
}

TEST_F(CutAngleTest, PickStepRefusals)
{
    CJgPart* ray = Ray(f3dPoint(0, 0, 1000), f3dPoint(1000, 0, 2000));
    CJgPart* far = Ray(f3dPoint(500, 0, 500), f3dPoint(1000, 0, 2000));
    const struct {
        CPart* first;
        CPart* second;
        const char* message;
    } rows[] = {
        { datum->startNode, datum, "选择了错误类型的塔构件!" },
        { ray, datum->startNode, "选择了不恰当的塔构件！" },
        { far, datum, "此射线角钢不需要切角切肢" },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FinishCutJg(host, tower, row.first, row.second), 0);
        EXPECT_EQ(ui.LastMessage(), CString(row.message));
    }
    ray->normX = f3dPoint(0, 1, 0);
    EXPECT_EQ(FinishCutJg(host, tower, ray, datum), 0);
    EXPECT_EQ(ui.LastMessage(), CString("此射线角钢不需要切角切肢,或输入信息有误！"));
    EXPECT_EQ(host.modified, 0);
}

TEST_F(CutAngleTest, PickStepCutsTheEndOnTheDatum)
{
    // The ray's end node lies inside the datum's segment.
    CJgPart* ray = Ray(f3dPoint(1000, 0, 2000), f3dPoint(0, 0, 1000));
    ray->normY = ray->normY * -1.0;
    ui.AnswerDialog("CInputDlg", IDOK);
    EXPECT_EQ(FinishCutJg(host, tower, ray, datum), 1);
    EXPECT_EQ(ray->cutWingSide[1], 2);
    EXPECT_EQ(ray->cutWing[1].L, 149);
    EXPECT_EQ(ray->cutWingSide[0], 0);
    EXPECT_EQ(host.modified, 1);
}

class CutByPlaneTest : public CommandTest {
protected:
    CutByPlaneTest()
    {
        // Along x, the X leg along +y and the Y leg along +z, 100 wide.
        jg = Jg(Node(0, 0, 0), Node(1000, 0, 0), "SXQ");
        jg->normX = f3dPoint(0, 0, -1);
        jg->normY = f3dPoint(0, -1, 0);
    }
    CJgPart* jg = nullptr;
};

TEST_F(CutByPlaneTest, PlaneMidwayCutsTheStartLeg)
{
    EXPECT_EQ(CutJgsByPlane(tower, { jg->handle }, f3dPoint(500, 0, 0), f3dPoint(1, 0, 0), 0), 1);
    EXPECT_EQ(jg->cutWingSide[0], 1);
    EXPECT_EQ(jg->cutWing[0].L, 500);
    EXPECT_EQ(jg->cutWing[0].H, 500);
    EXPECT_EQ(jg->cutWingSide[1], 0);
}

TEST_F(CutByPlaneTest, PlaneThroughOneCornerCutsThatCornerOnly)
{
    // x - y = -79.5: it crosses the X leg's edge at x = 20.5 and its end edge at y = 79.5.
    EXPECT_EQ(CutJgsByPlane(tower, { jg->handle }, f3dPoint(0, 79.5, 0), f3dPoint(1, -1, 0), 0), 1);
    EXPECT_EQ(jg->cutWingSide[0], 0);
    EXPECT_EQ(jg->cutAngle[0], 20);
    EXPECT_EQ(jg->cutAngle[1], 20);
    EXPECT_EQ(jg->cutAngle[2], 0);
    EXPECT_EQ(jg->cutAngle[3], 0);
}

TEST_F(CutByPlaneTest, ParallelPlanesAndOtherPartsAreSkipped)
{
    CNode* node = jg->startNode;
    EXPECT_EQ(CutJgsByPlane(tower, { jg->handle, node->handle }, f3dPoint(0, 0, 50), f3dPoint(0, 0, 1), 0), 0);
    EXPECT_EQ(jg->cutWingSide[0], 0);
    // The clearance moves the plane towards the body: at the start along v.
    EXPECT_EQ(CutJgsByPlane(tower, { jg->handle }, f3dPoint(100, 0, 0), f3dPoint(-1, 0, 0), 10), 1);
    EXPECT_EQ(jg->cutWing[0].L, 110);
}

TEST_F(CutByPlaneTest, CommandAsksPlaneAndClearanceAndReportsTheCount)
{
    CSysPara saved = sys;
    sys.vertexGap = 5;
    host.selected = { jg->handle, jg->startNode->handle };
    ui.AnswerDialogAs<CCutPlaneDlg>("CCutPlaneDlg", IDOK, [](CCutPlaneDlg& d) {
        d.m_fBaseX = 490;
        d.m_fNormX = 1;
        d.m_fOffset = 10; // the base point moves along the normal
    });
    ui.AnswerDialogAs<CInputDlg>("CInputDlg", IDOK, [](CInputDlg& d) {
        EXPECT_EQ(d.m_sValueTitle, CString("切割间隙"));
        EXPECT_EQ(d.m_nValue, 2); // half the clearance setting, cut to a whole number
        d.m_nValue = 0;
    });
    OnCutJgByPlane(host, tower);
    EXPECT_EQ(ui.LastMessage(), CString("1根角钢被切角或切肢！"));
    EXPECT_EQ(jg->cutWing[0].L, 500);
    EXPECT_EQ(host.modified, 1);
    // Cancel of the plane asks nothing more; the plane is kept for the next use.
    ui.AnswerDialogAs<CCutPlaneDlg>("CCutPlaneDlg", IDCANCEL, [](CCutPlaneDlg& d) { EXPECT_EQ(d.m_fBaseX, 500); });
    OnCutJgByPlane(host, tower);
    sys = saved;
}

} // namespace
