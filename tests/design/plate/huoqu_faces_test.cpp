// Bent faces of a node plate: the turn between a bent face and face 1, the division of a
// three-face plate's angle sets, and the bend line with its control points.
#include "design_fixture.h"

#include "design/plate/plank_designer.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"

#include <cmath>
#include <string>
#include <vector>

using namespace designtest;

namespace {

class HuoQuFacesTest : public DesignTest {
protected:
    // A two-face plate at the vertical's middle node: face 1 the vertical and ray 1, face 2 ray 2.
    CPlankPart* TwoFacePlate(const VerticalWithRays& t)
    {
        CPlankPart* plate = tower.Plank.Add(true);
        plate->faceCount = 2;
        plate->datumNodeHandle = t.mid->handle;
        designer.plank = plate;
        designer.datumNode = t.mid;
        designer.datumJg = t.vertical;
        designer.faceJgList[0] = { t.vertical, t.ray1 };
        designer.faceJgList[1] = { t.ray2 };
        return plate;
    }

    CPlankDesigner designer { ctx };
};

TEST_F(HuoQuFacesTest, FacePointsTurnAboutTheBendLineAndBack)
{
    CPlankPart* plate = tower.Plank.Add(true);
    plate->faceCount = 2;
    designer.plank = plate;
    // Face 2 is face 1 turned by 30 degrees about the plate's X axis.
    const double s = std::sin(M_PI / 6), c = std::cos(M_PI / 6);
    plate->EditBends().huoQuNorm[0] = f3dPoint(0, -s, c);
    plate->EditBends().huoQuLine[0].startPt = f3dPoint(-100, 0, 0);
    plate->EditBends().huoQuLine[0].endPt = f3dPoint(100, 0, 0);

    // A point of face 2 unfolds onto face 1 on its own side of the bend line.
    f3dPoint unfolded = designer.RotateFacePoint(f3dPoint(20, 50 * c, 50 * s), 2, 1);
    EXPECT_NEAR(unfolded.x, 20, 1e-9);
    EXPECT_NEAR(unfolded.y, 50, 1e-9);
    EXPECT_NEAR(unfolded.z, 0, 1e-9);
    // Folding back returns the point it started from.
    const f3dPoint back = designer.RotateFacePoint(unfolded, 2, 0);
    EXPECT_NEAR(back.y, 50 * c, 1e-9);
    EXPECT_NEAR(back.z, 50 * s, 1e-9);
    // A point on the bend line stays; face 1 points are not turned.
    const f3dPoint onLine = designer.RotateFacePoint(f3dPoint(40, 0, 0), 2, 1);
    EXPECT_NEAR(onLine.y, 0, 1e-9);
    EXPECT_NEAR(onLine.z, 0, 1e-9);
    const f3dPoint face1 = designer.RotateFacePoint(f3dPoint(1, 2, 3), 1, 1);
    EXPECT_EQ(face1.z, 3);
}

// A node at the origin of the front face with angles in the directions named by their far end.
class HuoQuDivisionTest : public HuoQuFacesTest {
protected:
    void SetUp() override
    {
        node = Node(0, 0, 0);
        const f3dPoint front(0, -1, 0);
        down = Jg(node, Node(0, 0, 1000), 100, 10, front);
        right = Jg(node, Node(1000, 0, 0), 63, 6, front);
        downRight = Jg(node, Node(1000, 0, 1000), 63, 6, front);
        downLeft = Jg(node, Node(-1000, 0, 1000), 63, 6, front);
        upRight = Jg(node, Node(1000, 0, -1000), 63, 6, front);
        node->fatherJgHandle = down->handle;
        downRight->EditStartPosPara().basePosStyle = 2; // on the datum X-leg gauge line: no question
        plate = tower.Plank.Add(true);
        plate->faceCount = 3;
        plate->datumNodeHandle = node->handle;
        designer.plank = plate;
        designer.datumNode = node;
        designer.datumJg = down;
    }
    void Enter(CJgPart* bend1, CJgPart* bend2, std::vector<CJgPart*> f1, std::vector<CJgPart*> f2, std::vector<CJgPart*> f3)
    {
        plate->EditBends().huoQuDatum[0].jg = bend1;
        plate->EditBends().huoQuDatum[1].jg = bend2;
        designer.faceJgList[0] = f1;
        designer.faceJgList[1] = f2;
        designer.faceJgList[2] = f3;
    }
    CNode* node = nullptr;
    CJgPart *down = nullptr, *right = nullptr, *downRight = nullptr, *downLeft = nullptr, *upRight = nullptr;
    CPlankPart* plate = nullptr;
};

TEST_F(HuoQuDivisionTest, SetsMoveToTheFacesTheirDirectionsLieIn)
{
    // Face 1 lies between the two bend datum angles (down and right); face 2 beyond the first
    // bend datum angle (down-left), face 3 beyond the second (up-right).
    const struct {
        const char* name;
        std::vector<CJgPart*> entered[3];
        CJgPart* want[3];
    } rows[] = {
        { "as entered", { { down, downRight }, { downLeft }, { upRight } }, { down, downLeft, upRight } },
        { "faces 2 and 3 exchanged", { { down, downRight }, { upRight }, { downLeft } }, { down, downLeft, upRight } },
        { "faces 1 and 2 exchanged", { { downLeft }, { down, downRight }, { upRight } }, { down, downLeft, upRight } },
    };
    for (const auto& row : rows) {
        for (bool swapped : { false, true }) {
            CPlankDesigner d(ctx);
            d.plank = plate;
            d.datumNode = node;
            d.datumJg = down;
            designer.faceJgList[0].clear();
            plate->EditBends().huoQuDatum[0].jg = swapped ? right : down;
            plate->EditBends().huoQuDatum[1].jg = swapped ? down : right;
            for (int f = 0; f < 3; ++f)
                d.faceJgList[f] = row.entered[f];
            d.DivideHuoQuFaceJgs();
            for (int f = 0; f < 3; ++f)
                EXPECT_EQ(d.faceJgList[f].front(), row.want[f]) << row.name << " face " << f + 1 << (swapped ? " swapped" : "");
            // The bend records come out in the same turning order whichever was picked first.
            EXPECT_EQ(plate->Bends().huoQuDatum[0].jg, down) << row.name;
            EXPECT_EQ(plate->Bends().huoQuDatum[1].jg, right) << row.name;
        }
    }
}

TEST_F(HuoQuDivisionTest, RefusedDivisions)
{
    const struct {
        const char* name;
        CJgPart* bend2;
        std::vector<CJgPart*> f3;
        const char* want;
    } rows[] = {
        // Two sets pointing the same way cannot be told apart.
        { "same direction", right, { downLeft }, "数据错误,无法划分火曲面角钢集" },
        { "no second bend datum angle", nullptr, { upRight }, "缺少火曲角钢" },
        // An empty third set is refused before the division reads its first angle.
        { "empty third face", right, {}, "缺少第二面上的射线角钢,数据错误!" },
    };
    for (const auto& row : rows) {
        Enter(down, row.bend2, { down, downRight }, { downLeft }, row.f3);
        try {
            designer.DivideHuoQuFaceJgs();
            ADD_FAILURE() << row.name << ": no refusal";
        } catch (const char* text) {
            EXPECT_STREQ(text, row.want) << row.name;
        } catch (const CString& text) {
            EXPECT_EQ(text.Str(), row.want) << row.name;
        }
    }
}

// Faces bent out of face 1's plane: face 2 along the horizontal (right) carries a leg piece and a
// diagonal leaning back from the front face, face 3 along the leg (down) carries a plan member that
// runs back from the node, away from face 1, lying across face 1's plane (seen there along the
// line of the horizontal, a hair above or below it). Each bent face keeps the bend datum angle it
// was picked with, and lies in the plane of that angle and its rays.
TEST_F(HuoQuDivisionTest, BentFacesFollowTheBendDatumAnglesPicked)
{
    CJgPart* upLeg = Jg(node, Node(100, 200, -1000), 100, 10, f3dPoint(0, -1, 0));
    CJgPart* upDiagonal = Jg(node, Node(800, 160, -800), 63, 6, f3dPoint(0, -1, 0));
    right->EditStartPosPara().basePosStyle = 2; // on the datum X-leg gauge line: no question
    for (double rise : { -2.0, 0.0, 2.0 }) {
        CJgPart* plan = Jg(node, Node(-500, -1000, rise), 63, 6, f3dPoint(0, 0, -1));
        for (bool swapped : { false, true }) {
            CPlankDesigner d(ctx);
            d.plank = plate;
            d.datumNode = node;
            d.datumJg = down;
            plate->EditBends().huoQuDatum[0].jg = swapped ? down : right;
            plate->EditBends().huoQuDatum[1].jg = swapped ? right : down;
            d.faceJgList[0] = { down, right };
            d.faceJgList[swapped ? 2 : 1] = { upLeg, upDiagonal };
            d.faceJgList[swapped ? 1 : 2] = { plan };
            d.DivideHuoQuFaceJgs();
            EXPECT_EQ(d.faceJgList[0].front(), down) << rise;
            for (int k = 0; k < 2; ++k) {
                const bool alongRight = plate->Bends().huoQuDatum[k].jg == right;
                EXPECT_EQ(plate->Bends().huoQuDatum[k].jg, alongRight ? right : down) << rise;
                const std::vector<CJgPart*> want = alongRight ? std::vector<CJgPart*> { upLeg, upDiagonal } : std::vector<CJgPart*> { plan };
                EXPECT_EQ(d.faceJgList[k + 1], want) << rise << " face " << k + 2 << (swapped ? " swapped" : "");
                f3dPoint n = plate->Bends().huoQuNorm[k];
                normalize(n);
                for (CJgPart* jg : want) {
                    f3dPoint u = jg->GetEndPos() - jg->GetStartPos();
                    normalize(u);
                    EXPECT_LT(std::fabs(u * n), 0.01) << rise << " face " << k + 2;
                }
            }
        }
    }
}

// A plan member leading back over face 1 (to the horizontal's side of the leg) taken into the face
// bent along the leg: that face folds past a right angle, which the bent faces are not laid for
// (its bolts and outline went to face 1's side, the outline crossing itself). Refused before any
// dialog, naming the angle.
TEST_F(HuoQuDivisionTest, FaceFoldedBackOverFace1IsRefused)
{
    CJgPart* upLeg = Jg(node, Node(100, 200, -1000), 100, 10, f3dPoint(0, -1, 0));
    CJgPart* plan = Jg(node, Node(500, -1000, 0), 63, 6, f3dPoint(0, 0, -1));
    right->EditStartPosPara().basePosStyle = 2;
    Enter(right, down, { down, right }, { upLeg }, { plan });
    std::string refusal;
    try {
        designer.DivideHuoQuFaceJgs();
    } catch (const CString& text) {
        refusal = text.Str();
    }
    EXPECT_NE(refusal.find(FormatText("第3面射线角钢0X%X折向第一面一侧", plan->handle).Str()), std::string::npos) << refusal;
}

TEST_F(HuoQuFacesTest, BendAlongTheDatumAngleGivesControlPointsBesideItsRidge)
{
    VerticalWithRays t = MakeVerticalWithRays();
    t.ray1->EditStartPosPara().basePosStyle = 2;
    CPlankPart* plate = TwoFacePlate(t);
    plate->EditBends().huoQuDatum[0].jg = t.vertical;
    designer.SelectDatumWing();
    designer.DesignHuoQuLine();

    // The rays leave the vertical on the side its X leg runs to (+x, 100 wide): face 2 folds the
    // bend gap beyond the leg's edge.
    EXPECT_EQ(designer.GetHuoQuFaceSide(0), 0);
    const f3dPoint want(105, 0, 1500);
    for (const f3dPoint& p : designer.huoQuCtrlPt) {
        EXPECT_NEAR(p.x, want.x, 1e-6);
        EXPECT_NEAR(p.y, want.y, 1e-6);
        EXPECT_NEAR(p.z, want.z, 1e-6);
    }
    f3dPoint local = want;
    coord_trans(local, plate->ucs, 0);
    for (const f3dPoint& p : { plate->Bends().huoQuLine[0].startPt, plate->Bends().huoQuLine[0].endPt }) {
        EXPECT_NEAR(p.x, local.x, 1e-6);
        EXPECT_EQ(p.z, 0);
    }
    // The face-2 ray is designed against bend line 1.
    EXPECT_EQ(t.ray2->StartPosPara().bendDatumJgHandle, t.vertical->handle);
    EXPECT_EQ(t.ray2->StartPosPara().bendGap, 5);
}

TEST_F(HuoQuFacesTest, SingleFacePlateKeepsItsAngles)
{
    VerticalWithRays t = MakeVerticalWithRays();
    CPlankPart* plate = tower.Plank.Add(true);
    plate->faceCount = 1;
    designer.plank = plate;
    designer.datumNode = t.mid;
    designer.datumJg = t.vertical;
    designer.faceJgList[0] = { t.vertical, t.ray1, t.ray2 };
    const f3dPoint start = t.ray1->GetStartPos();
    designer.DesignHuoQuLine();
    EXPECT_EQ(t.ray1->StartPosPara().bendDatumJgHandle, 0u);
    EXPECT_EQ(t.ray1->GetStartPos().x, start.x);
    EXPECT_EQ(plate->Bends().huoQuLine[0].startPt.x, 0);
}

// A bend datum angle placed by control points is moved and both its ends locked; a design that is
// then given up puts it back where it was, unlocked as it was (the locks kept it moved before).
TEST_F(HuoQuFacesTest, GivenUpBendByControlPointsPutsTheBendAngleBackUnlocked)
{
    VerticalWithRays t = MakeVerticalWithRays();
    CPlankPart* plate = TwoFacePlate(t);
    designer.allJgList = { t.vertical, t.ray1, t.ray2 };
    plate->EditBends().huoQuDatum[0].jg = t.ray1;
    designer.huoQuByCtrlPt = 1;
    const f3dPoint start = t.ray1->GetStartPos(), end = t.ray1->GetEndPos();
    designer.SaveJgSnapshots();
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢(YES),否则以Y肢(NO)?");
    designer.SelectDatumWing();
    designer.DesignHuoQuLine();
    ASSERT_EQ(t.ray1->startLocked, 1);
    ASSERT_EQ(t.ray1->endLocked, 1);
    ASSERT_FALSE(t.ray1->GetStartPos() == start);

    designer.RestoreJgSnapshots();
    EXPECT_EQ(t.ray1->GetStartPos(), start);
    EXPECT_EQ(t.ray1->GetEndPos(), end);
    EXPECT_EQ(t.ray1->startLocked, 0);
    EXPECT_EQ(t.ray1->endLocked, 0);
}

// A bend datum angle of the bent face (R2 itself) gives no bend line beside face 1: it is refused
// before any question, and a bend datum angle of face 1 or the datum angle is taken.
TEST_F(HuoQuFacesTest, BendDatumAngleOfTheBentFaceIsRefused)
{
    VerticalWithRays t = MakeVerticalWithRays();
    t.ray1->EditStartPosPara().basePosStyle = 2; // on the datum X-leg gauge line: no question
    CPlankPart* plate = TwoFacePlate(t);
    for (CJgPart* bend : { t.ray2, t.ray1, t.vertical }) {
        plate->EditBends().huoQuDatum[0].jg = bend;
        std::string refusal;
        try {
            designer.SelectDatumWing();
        } catch (const char* text) {
            refusal = text;
        }
        EXPECT_EQ(refusal, bend == t.ray2 ? "没有这个火曲基准角钢,数据输入错误!" : "") << std::hex << bend->handle;
    }
}

} // namespace
