// CJgSolidMaker: plain angles, oddments, open legs, flattening, colours, caching and failures.
#include "closed_solid.h"
#include "solid_fixture.h"
#include "solids/jg_solid_maker.h"

#include "geometry/algorithms/vector_math.h"

#include <cmath>

using solidtest::ClosedSolidProblems;
using solidtest::SignedVolume;
using solidtest::SolidTest;

namespace {

f3dPoint V(fBody* body, int i)
{
    return *body->vertices.GetByIndex(i);
}

void ExpectPoint(const f3dPoint& p, double x, double y, double z, const char* what = "")
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
    EXPECT_NEAR(p.z, z, 1e-9) << what;
}

} // namespace

using JgSolid = SolidTest;

TEST_F(JgSolid, PlainAngleHasTwelveVerticesAndEightOutwardFaces)
{
    CJgPart* jg = MakeJg();
    CJgSolidMaker maker;
    maker.CreateJgSolid(jg);
    ASSERT_NE(jg->body, nullptr);
    EXPECT_EQ(jg->body->vertices.GetNodeNum(), 12);
    EXPECT_EQ(jg->body->faces.GetNodeNum(), 8);
    EXPECT_EQ(ClosedSolidProblems(*jg->body), "");
    EXPECT_NEAR(SignedVolume(*jg->body), (100 * 10 + 90 * 10) * 1000.0, 1e-6);
    ExpectPoint(V(jg->body, 0), 0, 0, 0);
    ExpectPoint(V(jg->body, 1), 0, 100, 0);
    ExpectPoint(V(jg->body, 2), 10, 100, 0);
    ExpectPoint(V(jg->body, 3), 10, 10, 0);
    ExpectPoint(V(jg->body, 4), 100, 10, 0);
    ExpectPoint(V(jg->body, 5), 100, 0, 0);
    ExpectPoint(V(jg->body, 11), 100, 0, 1000);
    const uint32_t c = uint32_t(sys.partColor[kColorJg]);
    const uint32_t e = uint32_t(sys.partColor[kColorJgEdge]);
    const uint32_t colours[8] = { c, c, c, c, c, c, e, e };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(jg->body->faces.GetByIndex(i)->color, colours[i]) << i;
    EXPECT_EQ(jg->isModified, 0);
    EXPECT_EQ(maker.length, 1000);
    EXPECT_EQ(maker.material, 'S');
    EXPECT_EQ(maker.wingWide, 100);
}

TEST_F(JgSolid, OddmentsLengthenTheBody)
{
    CJgPart* jg = MakeJg();
    jg->startOddment = 20;
    jg->endOddment = -30;
    CJgSolidMaker maker;
    maker.CreateJgSolid(jg);
    EXPECT_NEAR(V(jg->body, 0).z, -20, 1e-9);
    EXPECT_NEAR(V(jg->body, 6).z, 970, 1e-9);
    EXPECT_NEAR(SignedVolume(*jg->body), 1900.0 * 990, 1e-6);
}

// Legs opened to 100 degrees: the inner root lies on the bisector, t from both outer faces.
TEST_F(JgSolid, OpenLegsKeepTheirThickness)
{
    CJgPart* jg = MakeJg();
    const double phi = 100 * DEGREE_TO_RAD;
    const f3dPoint vY(std::cos(phi), std::sin(phi), 0);
    jg->normY.Set(-std::sin(phi), std::cos(phi), 0);
    CJgSolidMaker maker;
    maker.CreateJgSolid(jg);
    EXPECT_EQ(ClosedSolidProblems(*jg->body), "");
    const f3dPoint root = V(jg->body, 3);
    EXPECT_NEAR(root.y, 10, 1e-9); // t from the X leg's outer face
    EXPECT_NEAR(std::fabs(root * jg->normY), 10, 1e-9); // t from the Y leg's outer face
    const f3dPoint tip = V(jg->body, 1);
    ExpectPoint(tip, 100 * vY.x, 100 * vY.y, 0);
    EXPECT_GT(SignedVolume(*jg->body), 0);
}

// The angle's own system is placed on the member: a member along world +y with oddments.
TEST_F(JgSolid, BodyIsMovedIntoModelCoordinates)
{
    CJgPart* jg = MakeJg();
    jg->startPos.Set(100, 200, 300);
    jg->endPos.Set(100, 1200, 300);
    jg->normX.Set(0, 0, -1);
    jg->normY.Set(1, 0, 0);
    jg->startOddment = 10;
    CJgSolidMaker maker;
    maker.CreateJgSolid(jg);
    ExpectPoint(V(jg->body, 0), 100, 190, 300, "heel");
    // The X leg runs along (end - start) x normX = +y x -z = -x.
    ExpectPoint(V(jg->body, 5), 0, 190, 300, "X tip");
    EXPECT_EQ(ClosedSolidProblems(*jg->body), "");
    EXPECT_NEAR(SignedVolume(*jg->body), 1900.0 * 1010, 1e-6);
}

struct FlatCase {
    int pos; // 1 start, 2 end
    int wing; // 0 X, 1 Y
    int outerTip;
    double outerShift;
    int innerTip;
    double innerShift;
};

TEST_F(JgSolid, FlatteningAddsEightPointsAndTwelveFaces)
{
    const FlatCase cases[] = {
        { 1, 0, 5, 200, 4, 220 },
        { 1, 1, 1, 200, 2, 210 },
        { 2, 0, 11, -200, 10, -210 },
        { 2, 1, 7, -200, 8, -210 },
    };
    for (const FlatCase& c : cases) {
        CJgPart* jg = MakeJg();
        jg->flatPos = c.pos;
        jg->flatWing = c.wing;
        jg->flatLength = 80;
        CJgSolidMaker maker;
        maker.CreateJgSolid(jg);
        const std::string what = "pos " + std::to_string(c.pos) + " wing " + std::to_string(c.wing);
        ASSERT_NE(jg->body, nullptr);
        EXPECT_EQ(jg->body->vertices.GetNodeNum(), 20) << what;
        EXPECT_EQ(jg->body->faces.GetNodeNum(), 19) << what;
        EXPECT_EQ(ClosedSolidProblems(*jg->body), "") << what;
        // The plain sections sit a from the flattened end, the flat end face at the member's end.
        const double plainZ = c.pos == 1 ? 80 : 920;
        const double flatZ = c.pos == 1 ? 0 : 1000;
        EXPECT_NEAR(V(jg->body, c.outerTip).z, plainZ + c.outerShift, 1e-9) << what;
        EXPECT_NEAR(V(jg->body, c.innerTip).z, plainZ + c.innerShift, 1e-9) << what;
        EXPECT_NEAR(V(jg->body, 12).z, flatZ, 1e-9) << what;
        EXPECT_NEAR(V(jg->body, 17).z, plainZ, 1e-9) << what;
        // The flat bar is 2t thick: point 14 lies 2t off the other leg's outer face.
        const f3dPoint p14 = V(jg->body, 14);
        EXPECT_NEAR(c.wing == 0 ? p14.x : p14.y, 20, 1e-9) << what;
    }
}

struct CutCase {
    const char* what;
    int end; // 0 start, 1 end
    int kind;
    double L, W, H;
};

TEST_F(JgSolid, CutLegsRemoveALegEndAndCapTheCut)
{
    const CutCase cases[] = {
        { "start X", 0, 1, 60, 30, 20 },
        { "start Y", 0, 2, 60, 30, 20 },
        { "end X", 1, 1, 60, 30, 20 },
        { "end Y", 1, 2, 60, 30, 20 },
        { "end other kind", 1, 3, 60, 30, 20 },
    };
    const uint32_t cutColour = uint32_t(sys.partColor[kColorHuoQu]);
    for (const CutCase& c : cases) {
        CJgPart* jg = MakeJg();
        jg->cutWingSide[c.end] = c.kind;
        jg->cutWing[c.end].L = c.L;
        jg->cutWing[c.end].W = c.W;
        jg->cutWing[c.end].H = c.H;
        CJgSolidMaker maker;
        maker.CreateJgSolid(jg);
        EXPECT_EQ(ClosedSolidProblems(*jg->body), "") << c.what;
        const double volume = SignedVolume(*jg->body);
        EXPECT_LT(volume, 1900.0 * 1000 - 1000) << c.what;
        EXPECT_GT(volume, 1900.0 * 1000 - 100 * 10 * 60 - 30 * 10 * 60) << c.what;
        int caps = 0;
        jg->body->faces.ForEach([&](f3dPolyFace& f) {
            caps += f.color == cutColour;
            return true;
        });
        EXPECT_GE(caps, 1) << c.what;
        // The cut leg's outer tip edge is gone up to the tip length from the end.
        const bool xLeg = c.kind == 1;
        const double tipZ = c.end == 0 ? c.H - 1e-6 : 1000 - c.H + 1e-6;
        // (The cut leaves the cut-off vertices in the list; only those the faces use count.)
        bool tipLeft = false;
        jg->body->faces.ForEach([&](f3dPolyFace& f) {
            f.outerEdges.ForEach([&](f3dAtomLine& edge) {
            const f3dPoint& p = *edge.pStart;
            const double tipCoord = xLeg ? p.x : p.y;
            const double outerCoord = xLeg ? p.y : p.x; // on the leg's outer face
            const bool beyond = c.end == 0 ? p.z < tipZ : p.z > tipZ;
            if (tipCoord > 100 - 1e-6 && outerCoord < 1e-6 && beyond)
                tipLeft = true;
            return true;
            });
            return true;
        });
        EXPECT_FALSE(tipLeft) << c.what;
    }
}

TEST_F(JgSolid, CutAnglesClipTheLegTipCorners)
{
    // {start X L, X W, start Y L, Y W, end X L, X W, end Y L, Y W}
    for (int slot = 0; slot < 4; ++slot) {
        CJgPart* jg = MakeJg();
        jg->cutAngle[2 * slot] = 40;
        jg->cutAngle[2 * slot + 1] = 30;
        CJgSolidMaker maker;
        maker.CreateJgSolid(jg);
        EXPECT_EQ(ClosedSolidProblems(*jg->body), "") << slot;
        // A triangle of 40 x 30 through the leg thickness 10.
        EXPECT_NEAR(SignedVolume(*jg->body), 1900.0 * 1000 - 0.5 * 40 * 30 * 10, 1e-6) << slot;
    }
    // A zero or negative cut length cuts nothing.
    CJgPart* jg = MakeJg();
    jg->cutAngle[0] = -40;
    jg->cutAngle[1] = 30;
    jg->cutAngle[6] = 0;
    jg->cutAngle[7] = 30;
    CJgSolidMaker maker;
    maker.CreateJgSolid(jg);
    EXPECT_EQ(jg->body->faces.GetNodeNum(), 8);
}

TEST_F(JgSolid, BodyColourFollowsTheClassFlags)
{
    struct Case {
        uint32_t flags;
        int colour;
    };
    const Case cases[] = {
        { JG_CLASS_PLAIN, kColorJg },
        { JG_CLASS_WRAP, kColorJoint },
        { JG_CLASS_WRAP | JG_CLASS_PLAIN, kColorJg },
        { JG_CLASS_SHORT, kColorShortJg },
        { JG_CLASS_SHORT | JG_CLASS_WRAP, kColorJoint },
        { JG_CLASS_SHORT | JG_CLASS_PLAIN, kColorJg },
    };
    for (const Case& c : cases) {
        CJgPart* jg = MakeJg();
        jg->classFlags = c.flags;
        CJgSolidMaker maker;
        maker.CreateJgSolid(jg);
        EXPECT_EQ(jg->body->faces.GetByIndex(0)->color, uint32_t(sys.partColor[c.colour])) << c.flags;
    }
}

TEST_F(JgSolid, UnchangedAngleKeepsItsCachedBody)
{
    CJgPart* jg = MakeJg();
    CJgSolidMaker maker;
    maker.CreateJgSolid(jg);
    fBody* body = jg->body;
    f3dPoint* first = body->vertices.GetByIndex(0);
    first->x = 12345; // a mark that a rebuild would wipe out
    tower.m_bModified = 0;
    maker.CreateJgSolid(jg);
    EXPECT_EQ(jg->body, body);
    EXPECT_EQ(body->vertices.GetByIndex(0), first);
    EXPECT_EQ(first->x, 12345);
    EXPECT_EQ(body->faces.GetNodeNum(), 8);
    // Marked modified, the same body object is emptied and rebuilt.
    jg->SetModified(1);
    maker.CreateJgSolid(jg);
    EXPECT_EQ(jg->body, body);
    EXPECT_EQ(body->vertices.GetNodeNum(), 12);
    EXPECT_EQ(body->faces.GetNodeNum(), 8);
    EXPECT_EQ(body->vertices.GetByIndex(0)->x, 0);
    EXPECT_EQ(jg->isModified, 0);
}

TEST_F(JgSolid, CoincidentLegsAreRefused)
{
    CJgPart* jg = MakeJg();
    jg->normY.Set(0, 1, 0); // the Y leg folded onto the X leg
    CJgSolidMaker maker;
    try {
        maker.CreateJgSolid(jg);
        ADD_FAILURE() << "no failure";
    } catch (const char* text) {
        EXPECT_STREQ(text, "角钢两肢方向重合,数据错误");
    }
    EXPECT_EQ(jg->isModified, 1);
    ASSERT_NE(jg->body, nullptr);
    EXPECT_EQ(jg->body->vertices.GetNodeNum(), 0);
}

TEST_F(JgSolid, TransToModelStopsAtAnInvalidSystem)
{
    fBody body;
    body.vertices.append(1, 2, 3);
    body.vertices.append(4, 5, 6);
    CJgSolidMaker maker;
    maker.ucs.origin.Set(10, 0, 0);
    maker.ucs.axis_x.Set(0, 1, 0);
    maker.ucs.axis_y.Set(-1, 0, 0);
    maker.ucs.axis_z.Set(0, 0, 1);
    EXPECT_EQ(maker.TransToModel(&body), 1);
    ExpectPoint(*body.vertices.GetByIndex(0), 8, 1, 3);
    maker.ucs.axis_y.Set(1, 1, 0); // not orthogonal to x
    EXPECT_EQ(maker.TransToModel(&body), 0);
    ExpectPoint(*body.vertices.GetByIndex(0), 8, 1, 3);
    EXPECT_EQ(maker.TransToModel(nullptr), 0);
}
