// CLsHoleMaker: holes through a box body, refusals, orientation of the loops and frame completion.
#include "closed_solid.h"
#include "solids/ls_hole_maker.h"
#include "solids/solid_faces.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>

using solidtest::ClosedSolidProblems;
using solidtest::SignedVolume;

namespace {

// A box [0, 100] x [0, 100] x [0, 10]; faces 0 bottom (z = 0), 1 top (z = 10), then the four sides.
void MakePlate(fBody& body)
{
    const double z[2] = { 0, 10 };
    for (double h : z) {
        body.vertices.append(0, 0, h);
        body.vertices.append(100, 0, h);
        body.vertices.append(100, 100, h);
        body.vertices.append(0, 100, h);
    }
    const std::vector<f3dPoint*> v = BodyVertexTable(body);
    AppendCycleFace(body, v, { 3, 2, 1, 0 }, 7);
    AppendCycleFace(body, v, { 4, 5, 6, 7 }, 7);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        AppendCycleFace(body, v, { i, j, j + 4, i + 4 }, 7);
    }
}

UCS_STRU Frame(const f3dPoint& origin, const f3dPoint& z)
{
    UCS_STRU ucs;
    ucs.origin = origin;
    ucs.axis_z = z;
    return ucs;
}

struct LoopEdge {
    f3dPoint start;
    f3dPoint end;
};

LoopEdge FirstLoopEdge(f3dPolyFace* face)
{
    fLoop* loop = face->innerLoops.GetFirst();
    f3dAtomLine* e = loop->GetFirst();
    return { *e->pStart, *e->pEnd };
}

} // namespace

TEST(LsHoleMaker, TwelveSidedHoleThroughAPlate)
{
    fBody body;
    MakePlate(body);
    const double before = SignedVolume(body);
    UCS_STRU ucs = Frame(f3dPoint(50, 50, 0), f3dPoint(0, 0, 5));
    CLsHoleMaker maker;
    ASSERT_EQ(maker.CreateLsHole(ucs, 20, body.faces.GetByIndex(0), body.faces.GetByIndex(1), &body, 12), 1);
    EXPECT_EQ(body.vertices.GetNodeNum(), 8 + 24);
    EXPECT_EQ(body.faces.GetNodeNum(), 6 + 12);
    for (int f : { 0, 1 }) {
        f3dPolyFace* face = body.faces.GetByIndex(f);
        ASSERT_EQ(face->innerLoops.GetNodeNum(), 1);
        EXPECT_EQ(face->innerLoops.GetFirst()->GetNodeNum(), 12);
    }
    for (int f = 6; f < 18; ++f) {
        EXPECT_EQ(body.faces.GetByIndex(f)->outerEdges.GetNodeNum(), 4);
        EXPECT_EQ(body.faces.GetByIndex(f)->color, 7u);
    }
    EXPECT_EQ(ClosedSolidProblems(body), "");
    // The wall of a regular 12-gon of circumradius 10: area 3 r^2, through 10 mm.
    EXPECT_NEAR(before - SignedVolume(body), 3 * 100 * 10, 1e-6);
    // Rim points lie on the two face planes, A1 (first face, z = 0) before A2 (z = 10).
    EXPECT_NEAR(body.vertices.GetByIndex(8)->z, 0, 1e-12);
    EXPECT_NEAR(body.vertices.GetByIndex(9)->z, 10, 1e-12);
    // The frame was normalised and completed in place.
    EXPECT_NEAR(ucs.axis_z.mod(), 1, 1e-12);
    EXPECT_NEAR(ucs.axis_x * ucs.axis_z, 0, 1e-12);
    EXPECT_NEAR(ucs.axis_y.mod(), 1, 1e-12);
}

// Reversing the axis flips which loop runs along the rim; the body stays closed either way.
TEST(LsHoleMaker, ReversedAxisFlipsTheLoops)
{
    for (double sign : { 1.0, -1.0 }) {
        fBody body;
        MakePlate(body);
        UCS_STRU ucs = Frame(f3dPoint(50, 50, 5), f3dPoint(0, 0, sign));
        ucs.axis_x.Set(1, 0, 0);
        CLsHoleMaker maker;
        // First face the top (normal +z), second the bottom.
        ASSERT_EQ(maker.CreateLsHole(ucs, 20, body.faces.GetByIndex(1), body.faces.GetByIndex(0), &body, 12), 1);
        EXPECT_EQ(ClosedSolidProblems(body), "") << sign;
        EXPECT_GT(SignedVolume(body), 0);
        // Seen from outside the top face (from +z) the hole loop runs clockwise either way.
        const LoopEdge e = FirstLoopEdge(body.faces.GetByIndex(1));
        const f3dPoint c(50, 50, 10);
        EXPECT_LT(((e.start - c) ^ (e.end - c)).z, 0) << sign;
        // Axis along the first face's normal: the loop walks the rim backwards from A1[n - 1]
        // (330 degrees); against it: forwards from A1[0] (the frame's Y is then -y).
        const double x0 = sign > 0 ? 50 + 10 * std::cos(GEOM_PI / 6) : 60;
        const double y0 = sign > 0 ? 45 : 50;
        EXPECT_NEAR(e.start.x, x0, 1e-9) << sign;
        EXPECT_NEAR(e.start.y, y0, 1e-9) << sign;
    }
}

TEST(LsHoleMaker, RefusalsLeaveTheBodyAlone)
{
    struct Case {
        const char* what;
        f3dPoint axis;
        double diameter;
        int n;
        bool faces;
    };
    const Case cases[] = {
        { "two sides", f3dPoint(0, 0, 1), 20, 2, true },
        { "zero diameter", f3dPoint(0, 0, 1), 0, 12, true },
        { "zero axis", f3dPoint(0, 0, 0), 20, 12, true },
        { "missing face", f3dPoint(0, 0, 1), 20, 12, false },
        { "axis parallel to the faces", f3dPoint(1, 0, 0), 20, 12, true },
    };
    for (const Case& c : cases) {
        fBody body;
        MakePlate(body);
        UCS_STRU ucs = Frame(f3dPoint(50, 50, 5), c.axis);
        CLsHoleMaker maker;
        f3dPolyFace* second = c.faces ? body.faces.GetByIndex(1) : nullptr;
        EXPECT_EQ(maker.CreateLsHole(ucs, c.diameter, body.faces.GetByIndex(0), second, &body, c.n), 0) << c.what;
        EXPECT_EQ(body.vertices.GetNodeNum(), 8) << c.what;
        EXPECT_EQ(body.faces.GetNodeNum(), 6) << c.what;
        EXPECT_EQ(body.faces.GetByIndex(0)->innerLoops.GetNodeNum(), 0) << c.what;
        EXPECT_EQ(ClosedSolidProblems(body), "") << c.what;
    }
    fBody body;
    MakePlate(body);
    UCS_STRU ucs = Frame(f3dPoint(50, 50, 5), f3dPoint(0, 0, 1));
    CLsHoleMaker maker;
    EXPECT_EQ(maker.CreateLsHole(ucs, 20, body.faces.GetByIndex(0), body.faces.GetByIndex(1), nullptr, 12), 0);
}

// With X left zero the frame comes from inters_vec: the first rim point lies along inters_vec(Z) x Z.
TEST(LsHoleMaker, ZeroXAxisIsCompletedFromIntersVec)
{
    fBody body;
    MakePlate(body);
    UCS_STRU ucs = Frame(f3dPoint(50, 50, 5), f3dPoint(0, 0, 1));
    CLsHoleMaker maker;
    ASSERT_EQ(maker.CreateLsHole(ucs, 20, body.faces.GetByIndex(0), body.faces.GetByIndex(1), &body, 12), 1);
    f3dPoint z(0, 0, 1);
    f3dPoint y = inters_vec(z);
    f3dPoint x = (y ^ z).normalized();
    const f3dPoint first = *body.vertices.GetByIndex(8);
    EXPECT_NEAR(first.x, 50 + 10 * x.x, 1e-9);
    EXPECT_NEAR(first.y, 50 + 10 * x.y, 1e-9);
    EXPECT_NEAR(first.z, 0, 1e-12);
}

// More sides than the maker keeps on its stack.
TEST(LsHoleMaker, ManySidedHole)
{
    fBody body;
    MakePlate(body);
    UCS_STRU ucs = Frame(f3dPoint(50, 50, 0), f3dPoint(0, 0, 1));
    CLsHoleMaker maker;
    ASSERT_EQ(maker.CreateLsHole(ucs, 20, body.faces.GetByIndex(1), body.faces.GetByIndex(0), &body, 40), 1);
    EXPECT_EQ(body.vertices.GetNodeNum(), 8 + 80);
    EXPECT_EQ(body.faces.GetNodeNum(), 6 + 40);
    EXPECT_EQ(ClosedSolidProblems(body), "");
    EXPECT_GT(SignedVolume(body), 0);
}
