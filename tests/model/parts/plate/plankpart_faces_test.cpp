// Bent plates: the face a direction belongs to, spreading points and bolts into the base plane and folding
// them back.
#include "plankpart_fixture.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using planktest::ExpectXyz;

constexpr double kPi = 3.14159265358979323846;

// The test's own vector arithmetic, independent of the geometry library.
struct V {
    double x, y, z;
};
V operator+(V a, V b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}
V operator-(V a, V b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
V operator*(double k, V a)
{
    return { k * a.x, k * a.y, k * a.z };
}
double Dot(V a, V b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V Cross(V a, V b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}
V Unit(V a)
{
    return (1 / std::sqrt(Dot(a, a))) * a;
}
// Right-hand rotation of v by t about the unit axis k (Rodrigues).
V Rot(V v, V k, double t)
{
    return std::cos(t) * v + std::sin(t) * Cross(k, v) + (Dot(k, v) * (1 - std::cos(t))) * k;
}
f3dPoint F(V a)
{
    return f3dPoint(a.x, a.y, a.z);
}
V ToV(const f3dPoint& p)
{
    return { p.x, p.y, p.z };
}

// A plate frame that is not the world's: z along (1, 2, 3), origin off the world origin.
struct Frame {
    V x, y, z, o;
    Frame()
    {
        z = Unit({ 1, 2, 3 });
        x = Unit(Cross({ 0, 0, 1 }, z));
        y = Cross(z, x);
        o = { 100, -50, 20 };
    }
    V World(V l) const { return o + l.x * x + l.y * y + l.z * z; }
    V WorldDir(V l) const { return l.x * x + l.y * y + l.z * z; }
    void Set(CPlankPart& p) const
    {
        p.ucs.axis_x = F(x);
        p.ucs.axis_y = F(y);
        p.ucs.axis_z = F(z);
        p.ucs.origin = F(o);
    }
};

// Gives the plate bent face `face` (index 1 or 2) along the local line s -> e, folded by t
// (right-hand about s -> e); `reversed` stores the line from e to s.
V AddBend(CPlankPart& p, const Frame& fr, int face, V s, V e, double t, bool reversed)
{
    const V n = Rot(fr.z, Unit(fr.WorldDir(e - s)), t);
    p.EditBends().huoQuNorm[face - 1] = F(n);
    p.EditBends().huoQuLine[face - 1] = reversed ? f3dLine(F(e), F(s)) : f3dLine(F(s), F(e));
    return n;
}

// The world point of the unfolded local point l of a face bent along s -> e by t.
V Folded(const Frame& fr, V s, V e, double t, V l)
{
    const V sw = fr.World(s);
    return sw + Rot(fr.World(l) - sw, Unit(fr.WorldDir(e - s)), t);
}

TEST(PlankFaces, TwoFacePlateOfTheWorldFrame)
{
    CPlankPart p;
    p.faceCount = 2;
    p.EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 100, 0), f3dPoint(0, 0, 0));
    p.EditBends().huoQuNorm[0].Set(-1, 0, 0);
    CLsPart bolt;
    bolt.basePos.Set(0, 50, 30);
    bolt.workNorm.Set(-1, 0, 0);
    f3dPoint pos;
    EXPECT_EQ(p.GetLsSpreadPos(&bolt, pos), 1);
    ExpectXyz(pos, 30, 50, 0);
    ExpectXyz(p.Bends().huoQuLine[0].startPt, 0, 100, 0); // already canonical
    EXPECT_NEAR(p.GetHuoQuAngle(1), kPi / 2, 1e-12);
    ExpectXyz(p.GetRealVertex(f3dPoint(30, 50, 0), 1), 0, 50, 30);
}

TEST(PlankFaces, FirstSpreadingTurnsABackwardBendLine)
{
    CPlankPart p;
    p.faceCount = 2;
    p.EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(0, 100, 0));
    p.EditBends().huoQuNorm[0].Set(-1, 0, 0);
    f3dPoint pt(0, 50, 30);
    p.SpreadPoint(f3dPoint(-1, 0, 0), pt);
    ExpectXyz(pt, 30, 50, 0);
    ExpectXyz(p.Bends().huoQuLine[0].startPt, 0, 100, 0);
    ExpectXyz(p.Bends().huoQuLine[0].endPt, 0, 0, 0);
}

// The bend line is stored in plate coordinates and the bend axis is a world direction: in a frame
// turned about z by 90 degrees a correctly oriented line must stay as stored.
TEST(PlankFaces, BendLineIsComparedWithTheAxisInOneFrame)
{
    CPlankPart p;
    p.faceCount = 2;
    p.ucs.axis_x.Set(0, 1, 0);
    p.ucs.axis_y.Set(-1, 0, 0);
    p.ucs.axis_z.Set(0, 0, 1);
    p.ucs.origin.Set(0, 0, 0);
    p.EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(0, 100, 0)); // world direction -x
    p.EditBends().huoQuNorm[0].Set(0, 1, 0); // z x n = -x
    p.OrientHuoQuLines();
    ExpectXyz(p.Bends().huoQuLine[0].startPt, 0, 0, 0);
    // Local (-30, 50, 0) is world (-50, -30, 0): folded up about the -x axis to (-50, 0, 30).
    ExpectXyz(p.GetRealVertex(f3dPoint(-30, 50, 0), 1), -50, 0, 30);
}

TEST(PlankFaces, RoundTripsAtSeveralAnglesOnTwoFaces)
{
    const Frame fr;
    const V s { 0, -40, 0 }, e { 10, 80, 0 };
    const V flap[] = { { -60, 20, 0 }, { -5, 0, 0 }, { -100, 90, 0 } };
    for (double deg : { 10.0, 45.0, 90.0, 135.0, 170.0 }) {
        for (bool reversed : { false, true }) {
            SCOPED_TRACE(testing::Message() << deg << (reversed ? " reversed" : ""));
            CPlankPart p;
            fr.Set(p);
            p.faceCount = 2;
            const double t = deg * kPi / 180;
            const V n = AddBend(p, fr, 1, s, e, t, reversed);
            for (V l : flap) {
                const V w = Folded(fr, s, e, t, l);
                const f3dPoint real = p.GetRealVertex(F(l), 1);
                ExpectXyz(real, w.x, w.y, w.z, 1e-8);
                // The folded point lies on the bent face.
                EXPECT_NEAR(Dot(ToV(real) - fr.World(s), n), 0, 1e-8);

                f3dPoint back = F(w);
                p.SpreadPoint(F(n), back);
                ExpectXyz(back, l.x, l.y, l.z, 1e-8);

                CLsPart bolt;
                bolt.workNorm = F(n);
                bolt.EditPosDesign().normOffset = -4;
                bolt.basePos = F(w + (-4.0) * n);
                f3dPoint pos;
                p.GetLsSpreadPos(&bolt, pos);
                ExpectXyz(pos, l.x, l.y, l.z, 1e-8);

                f3dPoint v = F(l);
                v.feature = 2;
                f3dPoint up = p.UnSpreadPoint(v);
                EXPECT_EQ(up.feature, 2);
                f3dPoint wl = F(w);
                coord_trans(wl, p.ucs, 0);
                ExpectXyz(up, wl.x, wl.y, wl.z, 1e-8);
                f3dPoint down = p.SpreadVertex(up, 2);
                EXPECT_EQ(down.feature, 2);
                ExpectXyz(down, l.x, l.y, l.z, 1e-8);
            }
            // After any spreading the stored line runs along the bend axis.
            const V d = fr.WorldDir(ToV(p.Bends().huoQuLine[0].endPt) - ToV(p.Bends().huoQuLine[0].startPt));
            EXPECT_GT(Dot(d, Cross(fr.z, n)), 0);
        }
    }
}

TEST(PlankFaces, RoundTripsOnThreeFaces)
{
    const Frame fr;
    const V s1 { 0, 0, 0 }, e1 { 0, 100, 0 }; // face 2 lies at x < 0
    const V s2 { 0, 0, 0 }, e2 { -100, -20, 0 }; // face 3 lies below it
    for (double deg : { 20.0, 60.0, 90.0, 120.0 }) {
        SCOPED_TRACE(deg);
        CPlankPart p;
        fr.Set(p);
        p.faceCount = 3;
        const double t1 = deg * kPi / 180, t2 = (deg + 15) * kPi / 180;
        const V n1 = AddBend(p, fr, 1, s1, e1, t1, true);
        const V n2 = AddBend(p, fr, 2, s2, e2, t2, false);
        const V l1 { -40, 50, 0 }, l2 { -30, -60, 0 };
        const V w1 = Folded(fr, s1, e1, t1, l1), w2 = Folded(fr, s2, e2, t2, l2);
        EXPECT_EQ(p.GetNormFaceI(F(n1)), 1);
        EXPECT_EQ(p.GetNormFaceI(F(n2)), 2);
        ExpectXyz(p.GetRealVertex(F(l1), 1), w1.x, w1.y, w1.z, 1e-8);
        ExpectXyz(p.GetRealVertex(F(l2), 2), w2.x, w2.y, w2.z, 1e-8);
        f3dPoint b1 = F(w1), b2 = F(w2);
        p.SpreadPoint(F(n1), b1);
        p.SpreadPoint(F(n2), b2);
        ExpectXyz(b1, l1.x, l1.y, l1.z, 1e-8);
        ExpectXyz(b2, l2.x, l2.y, l2.z, 1e-8);
        f3dPoint v = F(l2);
        v.feature = 3;
        f3dPoint down = p.SpreadVertex(p.UnSpreadPoint(v), 3);
        ExpectXyz(down, l2.x, l2.y, l2.z, 1e-8);
        // Base-face points go straight to world and back.
        const V l0 { 30, 30, 0 };
        const V w0 = fr.World(l0);
        ExpectXyz(p.GetRealVertex(F(l0), 0), w0.x, w0.y, w0.z, 1e-8);
        f3dPoint b0 = F(w0);
        p.SpreadPoint(F(fr.z), b0);
        ExpectXyz(b0, l0.x, l0.y, l0.z, 1e-8);
    }
}

TEST(PlankFaces, NormFaceIndex)
{
    CPlankPart p;
    p.EditBends().huoQuNorm[0].Set(-1, 0, 0);
    p.EditBends().huoQuNorm[1].Set(0, -1, 0);
    const struct {
        int faces;
        f3dPoint n;
        int want;
    } cases[] = {
        { 1, f3dPoint(-1, 0, 0), 0 },
        { 2, f3dPoint(0, 0, -5), 0 },
        { 2, f3dPoint(-2, 0, 0), 1 },
        { 2, f3dPoint(-1, 0, 1), 1 }, // a tie goes to the bent face
        { 3, f3dPoint(1, 1, 0.5), 2 }, // equally near both bent normals: the later face
        { 3, f3dPoint(1, 0.5, 0.2), 1 },
        { 3, f3dPoint(0.1, 0.1, 1), 0 },
        { 4, f3dPoint(-1, 0, 0), 0 },
    };
    for (const auto& c : cases) {
        p.faceCount = c.faces;
        EXPECT_EQ(p.GetNormFaceI(c.n), c.want) << c.faces << " " << c.n.x << " " << c.n.y << " " << c.n.z;
    }
}

TEST(PlankFaces, OtherFacesLeavePointsAndLinesAlone)
{
    CPlankPart p;
    p.faceCount = 2;
    p.EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(0, 100, 0)); // backward
    p.EditBends().huoQuNorm[0].Set(-1, 0, 0);
    f3dPoint v(30, 50, 0);
    v.feature = 12;
    f3dPoint same = p.UnSpreadPoint(v);
    ExpectXyz(same, 30, 50, 0);
    EXPECT_EQ(same.feature, 12);
    f3dPoint flat = p.SpreadVertex(f3dPoint(30, 50, 7), 1);
    ExpectXyz(flat, 30, 50, 7);
    EXPECT_EQ(flat.feature, 1);
    ExpectXyz(p.Bends().huoQuLine[0].startPt, 0, 0, 0); // not touched by either
    // Face 2 of a flat plate: returned as given, in plate coordinates.
    p.faceCount = 1;
    p.ucs.origin.Set(5, 5, 5);
    ExpectXyz(p.GetRealVertex(f3dPoint(1, 2, 3), 1), 1, 2, 3);
    ExpectXyz(p.GetRealVertex(f3dPoint(1, 2, 3), 0), 6, 7, 8);
}

TEST(PlankFaces, FlatBendNormalFoldsNothing)
{
    CPlankPart p;
    p.faceCount = 2;
    p.EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(0, 100, 0));
    p.EditBends().huoQuNorm[0].Set(0, 0, 1); // parallel to the base normal: no bend
    ExpectXyz(p.GetRealVertex(f3dPoint(30, 50, 0), 1), 30, 50, 0);
    ExpectXyz(p.Bends().huoQuLine[0].startPt, 0, 0, 0);
}

class PlankPadTower : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    CTower tower;
    CScriptedUI ui;
};

TEST_F(PlankPadTower, PadPlateFollowsItsAngleEnd)
{
    CNode* a = tower.Node.Add(true);
    a->pos.Set(0, 0, 500);
    CNode* b = tower.Node.Add(true);
    b->pos.Set(1000, 0, 600);
    CJgPart* jg = tower.Jg.Add(true);
    jg->startNode = a;
    jg->endNode = b;
    jg->startPos.Set(0, 0, 500);
    jg->endPos.Set(1000, 0, 600);
    jg->normX.Set(0, 0, -1);
    jg->normY.Set(0, -1, 0);
    a->fatherJgHandle = b->fatherJgHandle = jg->handle;
    jg->useOwnGauge = 1;
    for (int i = 0; i < 4; ++i)
        jg->gaugeX[i] = jg->gaugeY[i] = 0;

    CPlankPart* p = tower.Plank.Add(true);
    p->ucs.origin.Set(5, 5, 0);
    p->datumJgHandle = jg->handle;
    p->isModified = 0;
    tower.SetModified(0);
    struct {
        int style;
        uint32_t node;
        double z;
    } cases[] = { { 0, b->handle, 0 }, { 2, b->handle, 600 }, { 2, a->handle, 500 } };
    for (const auto& c : cases) {
        p->plankStyle = c.style;
        p->datumNodeHandle = c.node;
        p->UpdateUcsByJg();
        ExpectXyz(p->ucs.origin, 5, 5, c.z, 1e-6);
        EXPECT_EQ(p->isModified, c.style == 2 ? 1 : 0);
    }
    EXPECT_EQ(tower.IsModified(), 1);
    // A pad plate whose angle is gone stays where it is.
    p->datumJgHandle = 0x7777;
    p->ucs.origin.Set(1, 2, 3);
    p->UpdateUcsByJg();
    ExpectXyz(p->ucs.origin, 1, 2, 3);
}

} // namespace
