// The solids as culled meshes with levels of detail: a small tower looks the same as when every face is
// compiled into the display list; small things are simplified only when they are tiny on the screen;
// parts outside the view are skipped; an unchanged body is kept and a changed one rebuilt.
#include "display/entity_store.h"
#include "display/render_internal.h"
#include "display/renderer.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/containers/body.h"
#include "model/parts/angle/jgpart.h"
#include "model/library/library_tables.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/parts/plate/plankpart_fields.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"
#include "render_test_host.h"
#include "solids/jg_solid_maker.h"
#include "solids/ls_solid.h"
#include "solids/plank_solid_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace rendertest;

namespace {

constexpr int W = 480;
constexpr int H = 360;

// Column-major rotation about x by a, then about y by b (degrees).
void Turn(double a, double b, double m[16])
{
    a *= M_PI / 180;
    b *= M_PI / 180;
    const double r[16] = { std::cos(b), std::sin(a) * std::sin(b), -std::cos(a) * std::sin(b), 0, 0,
        std::cos(a), std::sin(a), 0, std::sin(b), -std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), 0, 0,
        0, 0, 1 };
    std::copy(r, r + 16, m);
}

// A small tower: eight angles of a 2 × 2 m bay with four bolts each, and two plates with four holes.
class SmallTower {
public:
    SmallTower()
    {
        sys.ResetDisplayFilter();
        ResetLibraryTables();
        const f3dPoint feet[4] = { { 0, 0, 0 }, { 2000, 0, 0 }, { 2000, 2000, 0 }, { 0, 2000, 0 } };
        const f3dPoint tops[4] = { { 400, 400, 3000 }, { 1600, 400, 3000 }, { 1600, 1600, 3000 }, { 400, 1600, 3000 } };
        for (int i = 0; i < 4; ++i) {
            AddAngle(feet[i], tops[i], 90, 8);
            AddAngle(feet[i], tops[(i + 1) % 4], 63, 6);
        }
        AddPlate(f3dPoint(1000, 300, 1500), 0.3);
        AddPlate(f3dPoint(300, 1000, 2200), 1.9);
        CJgSolidMaker maker;
        for (CJgPart* jg : angles)
            maker.CreateJgSolid(jg);
        for (CPlankPart* plate : plates) {
            CPlankSolidMaker plateMaker;
            plateMaker.CreatePlankSolid(plate);
        }
        for (CLsPart* ls : bolts)
            CreateLsSolid(ls);
    }

    std::vector<fBody*> Bodies() const
    {
        std::vector<fBody*> out;
        for (CJgPart* jg : angles)
            out.push_back(jg->body);
        for (CPlankPart* plate : plates)
            out.push_back(plate->body);
        for (CLsPart* ls : bolts)
            out.push_back(ls->body);
        return out;
    }

    CTower tower;
    std::vector<CJgPart*> angles;
    std::vector<CPlankPart*> plates;
    std::vector<CLsPart*> bolts;

private:
    void AddAngle(const f3dPoint& start, const f3dPoint& end, double width, double thick)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->wingWide = width;
        jg->wingThick = thick;
        jg->material = 'S';
        jg->startPos = start;
        jg->endPos = end;
        const f3dPoint dir = (end - start).normalized();
        f3dPoint nX = dir ^ f3dPoint(0, 0, 1);
        nX = -nX.normalized();
        jg->normX = nX;
        jg->normY = -(dir ^ nX).normalized();
        jg->showHoles = 1;
        jg->isModified = 1;
        const double length = (end - start).mod();
        const f3dPoint vX = jg->GetWingVecX();
        const f3dPoint vY = jg->GetWingVecY();
        for (int k = 0; k < 4; ++k) {
            const bool onX = k % 2 == 0;
            CLsPart* ls = tower.Ls.Add(true);
            ls->diameter = 20;
            ls->validLen = 50;
            ls->throughThick = 2 * thick;
            ls->basePos = start + dir * (k < 2 ? 120 : length - 120) + (onX ? vX : vY) * (width * 0.5);
            ls->SetWorkNorm(onX ? jg->normX : jg->normY);
            jg->GetLsRefList()->Append(ls, 1);
            bolts.push_back(ls);
        }
        angles.push_back(jg);
    }

    void AddPlate(const f3dPoint& origin, double turn)
    {
        CPlankPart* plate = tower.Plank.Add(true);
        plate->faceCount = 1;
        plate->thick = 10;
        const f3dPoint z(std::cos(turn) * 0.6, std::sin(turn) * 0.6, 0.8);
        const f3dPoint x = (z ^ f3dPoint(0, 0, 1)).normalized();
        plate->ucs.axis_z = z.normalized();
        plate->ucs.axis_x = x;
        plate->ucs.axis_y = plate->ucs.axis_z ^ x;
        plate->ucs.origin = origin;
        const double outline[6][2] = { { -150, -80 }, { 120, -120 }, { 220, 0 }, { 160, 140 }, { -60, 180 }, { -200, 60 } };
        for (int k = 0; k < 6; ++k)
            plate->vertexList.append(MakePlankVertex(outline[k][0], outline[k][1], 0, 1, k + 1));
        plate->showHoles = 1;
        for (int k = 0; k < 4; ++k) {
            CLsPart* ls = tower.Ls.Add(true);
            ls->diameter = 20;
            ls->validLen = 50;
            const f3dPoint local(-40.0 + 80 * (k % 2), -20.0 + 80 * (k / 2), 0);
            ls->basePos = origin + plate->ucs.axis_x * local.x + plate->ucs.axis_y * local.y;
            ls->SetWorkNorm(plate->ucs.axis_z);
            plate->lsRefList->Append(ls, 1);
        }
        plate->isModified = 1;
        plates.push_back(plate);
    }
};

// A look at the scene: the view box about `centre`, `width` world units across, turned by (a, b).
struct LookCase {
    const char* what;
    f3dPoint centre;
    double width;
    double a, b;
};

class SolidMeshTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(renderer.Init(&host));
        renderer.InitDisplayState();
        view = PixelView(W, H);
        view.displayMode = 2;
        view.backColor = 0x00302010;
    }

    void Compile(int fast)
    {
        renderer.fastSolids = fast;
        std::vector<fBody*> bodies = tower.Bodies();
        for (auto& box : boxes)
            bodies.push_back(box.get());
        renderer.CompileSolids(
            [&] {
                for (fBody* body : bodies)
                    renderer.DrawBody(body, view.displayUcs, scope);
            },
            scope);
    }

    // The view box about the world point c, `width` world units across, turned by (a, b).
    void Look(const f3dPoint& c, double width, double a, double b)
    {
        Turn(a, b, view.rotation);
        const double* m = view.rotation;
        const double ex = m[0] * c.x + m[4] * c.y + m[8] * c.z, ey = m[1] * c.x + m[5] * c.y + m[9] * c.z;
        const double height = width * H / W;
        view.viewBox.fMinX = ex - width / 2;
        view.viewBox.fMaxX = ex + width / 2;
        view.viewBox.fMinY = ey - height / 2;
        view.viewBox.fMaxY = ey + height / 2;
        view.viewBox.fMinZ = -20000;
        view.viewBox.fMaxZ = 20000;
        view.scale = width / W;
    }

    std::vector<uint8_t> Frame()
    {
        EXPECT_TRUE(renderer.RenderFrame(view, store, scope, matrices));
        return host.frame;
    }

    SmallTower tower;
    std::vector<std::unique_ptr<fBody>> boxes; // compiled after the tower's bodies
    TestHost host { W, H };
    CRenderer renderer;
    CEntityStore store;
    CFrameView view;
    SCOPE_STRU scope;
    CFrameMatrices matrices;
};

struct Comparison {
    int drawn = 0; // pixels of the reference that are not background
    int differing = 0; // pixels where a channel differs by more than one level
    int differingInside = 0; // of those, pixels whose 3 × 3 neighbourhood in the reference is one colour
};

uint32_t PixelOf(const std::vector<uint8_t>& f, int x, int y)
{
    const uint8_t* p = &f[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4];
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
}

Comparison Compare(const std::vector<uint8_t>& reference, const std::vector<uint8_t>& other, uint32_t back)
{
    Comparison c;
    for (int y = 1; y + 1 < H; ++y)
        for (int x = 1; x + 1 < W; ++x) {
            const uint32_t a = PixelOf(reference, x, y);
            const uint32_t b = PixelOf(other, x, y);
            if (a != back)
                ++c.drawn;
            bool differs = false;
            for (int shift = 0; shift < 24; shift += 8)
                differs = differs || std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1;
            if (!differs)
                continue;
            ++c.differing;
            bool flat = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    flat = flat && PixelOf(reference, x + dx, y + dy) == a;
            if (flat)
                ++c.differingInside;
        }
    return c;
}

} // namespace

// The picture at normal zoom is that of the display list, but for a few pixels on the edges where
// faces meet (triangles split differently decide which of two touching faces wins a pixel).
TEST_F(SolidMeshTest, SmallTowerLooksAsWithTheDisplayList)
{
    const LookCase cases[] = {
        { "whole tower turned", { 1000, 1000, 1500 }, 4200, 60, 25 },
        { "from the front", { 1000, 1000, 1500 }, 4200, 90, 0 },
        { "from above", { 1000, 1000, 1500 }, 3000, 0, 0 },
        { "one joint close up", { 1000, 300, 1500 }, 700, 50, -30 },
    };
    for (const LookCase& k : cases) {
        Look(k.centre, k.width, k.a, k.b);
        Compile(0);
        const std::vector<uint8_t> reference = Frame();
        Compile(1);
        const std::vector<uint8_t> fast = Frame();
        const Comparison c = Compare(reference, fast, view.backColor);
        EXPECT_GT(c.drawn, W * H / 50) << k.what;
        EXPECT_EQ(c.differingInside, 0) << k.what;
        EXPECT_LE(c.differing, c.drawn / 200 + 5) << k.what;
    }
}

// Seen from farther away the bolts (a pixel or two) are boxes and the holes (under a pixel) closed;
// from farther still the bolts, under a pixel across and up the screen, are left out, which changes
// at most one pixel each; close up every triangle is drawn.
TEST_F(SolidMeshTest, SmallThingsAreSimplifiedOnlyWhenTinyOnTheScreen)
{
    Compile(1);
    Look(f3dPoint(1000, 1000, 1500), 4200, 60, 25); // 8.75 mm a pixel: bolts 5 to 10 pixels
    Frame();
    const size_t near = renderer.SolidMesh().LastFrameTriangles();
    Look(f3dPoint(1000, 1000, 1500), 24000, 60, 25); // 50 mm a pixel: a bolt about two pixels
    Frame();
    const size_t middle = renderer.SolidMesh().LastFrameTriangles();
    EXPECT_EQ(renderer.SolidMesh().LastFramePieces(), tower.Bodies().size());
    EXPECT_LT(middle * 2, near);
    // A bolt is then its box of 12 triangles.
    EXPECT_LE(middle, tower.bolts.size() * 12 + tower.angles.size() * 40 + tower.plates.size() * 40);

    Look(f3dPoint(1000, 1000, 1500), 60000, 60, 25); // 125 mm a pixel: a bolt under a pixel
    const std::vector<uint8_t> far = Frame();
    EXPECT_EQ(renderer.SolidMesh().LastFramePieces(), tower.angles.size() + tower.plates.size());
    Compile(0);
    const Comparison c = Compare(Frame(), far, view.backColor);
    EXPECT_GT(c.drawn, 0);
    EXPECT_LE(c.differing, static_cast<int>(tower.bolts.size()));
}

TEST_F(SolidMeshTest, PartsOutsideTheViewAreSkipped)
{
    Compile(1);
    Look(f3dPoint(1000, 1000, 1500), 4200, 0, 0);
    Frame();
    EXPECT_EQ(renderer.SolidMesh().LastFramePieces(), tower.Bodies().size());
    Look(f3dPoint(20000, 20000, 1500), 4200, 0, 0); // nothing there
    const std::vector<uint8_t> empty = Frame();
    EXPECT_EQ(renderer.SolidMesh().LastFramePieces(), 0u);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(PixelOf(empty, x, y), view.backColor);
    Look(f3dPoint(0, 0, 0), 300, 0, 0); // one foot
    Frame();
    EXPECT_GT(renderer.SolidMesh().LastFramePieces(), 0u);
    EXPECT_LT(renderer.SolidMesh().LastFramePieces(), tower.Bodies().size() / 2);
}

// A compile keeps what did not change and rebuilds what did: the moved angle is drawn where it is now.
TEST_F(SolidMeshTest, ChangedBodyIsRebuiltUnchangedOnesKept)
{
    Look(f3dPoint(1000, 1000, 1500), 4200, 60, 25);
    Compile(1);
    const std::vector<uint8_t> before = Frame();
    Compile(1);
    EXPECT_EQ(Frame(), before);

    CJgPart* leg = tower.angles[0];
    const f3dPoint shift(0, 0, 400);
    leg->startPos = leg->startPos + shift;
    leg->endPos = leg->endPos + shift;
    leg->isModified = 1;
    CJgSolidMaker maker;
    maker.CreateJgSolid(leg);
    Compile(1);
    const std::vector<uint8_t> moved = Frame();
    Compile(0);
    const Comparison c = Compare(Frame(), moved, view.backColor);
    EXPECT_EQ(c.differingInside, 0);
    EXPECT_NE(moved, before);
}

// Emptied bodies draw nothing, as in the display list.
TEST_F(SolidMeshTest, EmptiedBodiesDrawNothing)
{
    Look(f3dPoint(1000, 1000, 1500), 4200, 60, 25);
    for (CLsPart* ls : tower.bolts)
        ls->body->Empty();
    for (CPlankPart* plate : tower.plates)
        plate->body->Empty();
    Compile(0);
    const std::vector<uint8_t> reference = Frame();
    Compile(1);
    const Comparison c = Compare(reference, Frame(), view.backColor);
    EXPECT_EQ(c.differingInside, 0);
    EXPECT_LE(c.differing, c.drawn / 200 + 5);
}

// The frames after compiles that replace every body (all moved), that only add to the vertices kept
// (one body changed) and that drop from them (bodies left out) each show the solids as they are now,
// as the display list does: nothing of an earlier compile is drawn, nothing of this one missed.
TEST_F(SolidMeshTest, EveryCompileIsDrawnAsItIsNow)
{
    Look(f3dPoint(1000, 1000, 1500), 4200, 60, 25);
    Compile(1);
    const std::vector<uint8_t> first = Frame();
    auto reference = [this] {
        Compile(0);
        std::vector<uint8_t> f = Frame();
        Compile(1);
        return f;
    };
    auto moveAll = [this](const f3dPoint& shift) {
        CJgSolidMaker maker;
        for (CJgPart* jg : tower.angles) {
            jg->startPos = jg->startPos + shift;
            jg->endPos = jg->endPos + shift;
            jg->isModified = 1;
            maker.CreateJgSolid(jg);
        }
        for (CLsPart* ls : tower.bolts) {
            ls->basePos = ls->basePos + shift;
            ls->solidDirty = 1;
            CreateLsSolid(ls);
        }
        for (CPlankPart* plate : tower.plates) {
            plate->ucs.origin = plate->ucs.origin + shift;
            plate->isModified = 1;
            CPlankSolidMaker plateMaker;
            plateMaker.CreatePlankSolid(plate);
        }
    };
    moveAll(f3dPoint(300, 0, 0));
    Compile(1);
    const std::vector<uint8_t> moved = Frame();
    EXPECT_NE(moved, first);
    Comparison c = Compare(reference(), moved, view.backColor);
    EXPECT_EQ(c.differingInside, 0);
    EXPECT_LE(c.differing, c.drawn / 200 + 5);

    // One angle changed: its new piece is added after the others.
    CJgPart* leg = tower.angles[3];
    leg->endPos = leg->endPos + f3dPoint(0, 0, 500);
    leg->isModified = 1;
    CJgSolidMaker maker;
    maker.CreateJgSolid(leg);
    Compile(1);
    const std::vector<uint8_t> grown = Frame();
    c = Compare(reference(), grown, view.backColor);
    EXPECT_EQ(c.differingInside, 0);
    EXPECT_LE(c.differing, c.drawn / 200 + 5);

    // The bolts left out.
    for (CLsPart* ls : tower.bolts)
        ls->body->Empty();
    Compile(1);
    const std::vector<uint8_t> fewer = Frame();
    c = Compare(reference(), fewer, view.backColor);
    EXPECT_EQ(c.differingInside, 0);
    EXPECT_LE(c.differing, c.drawn / 200 + 5);
    EXPECT_NE(fewer, grown);
}

// The meshes light every face by the normal the face's own coordinate system gives, worked out on a
// shorter path: the same bits for convex and concave outlines, either turn, a first turn too slight
// to count, faces without a system and an outline whose edge has no direction in the face's plane.
TEST(FaceNormalTest, SameAsTheFaceSystem)
{
    const std::vector<std::vector<f3dPoint>> outlines = {
        { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } },
        { { 0, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, 0, 0 } },
        { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 1, 1, 0 }, { 1, 2, 0 }, { 0, 2, 0 } },
        { { 0, 0, 0 }, { 0, 2, 0 }, { 1, 2, 0 }, { 1, 1, 0 }, { 2, 1, 0 }, { 2, 0, 0 } },
        { { 10.5, -3, 7 }, { 90.25, 4, 19 }, { 60, 80.5, -40 }, { 5, 30, 2.5 } },
        { { 0, 0, 0 }, { 100, 0, 0 }, { 200, 1, 0 }, { 200, 100, 30 }, { 0, 100, 30 } },
        { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } },
        { { 0, 0, 0 }, { 1, 0, 0 } },
        { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } },
        { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 1 }, { 1, 1, 1 }, { 0, 1, 0 } },
    };
    for (size_t i = 0; i < outlines.size(); ++i) {
        SCOPED_TRACE(i);
        fBody body;
        for (const f3dPoint& p : outlines[i])
            body.vertices.append(p);
        f3dPolyFace* face = body.faces.append();
        const int n = static_cast<int>(outlines[i].size());
        body.NewEdgeLine(face, 1 % n, 0);
        for (int k = 2; k <= n; ++k)
            body.NewEdgeLine(face, k % n);
        UCS_STRU ucs;
        int expected = 0;
        bool expectedThrow = false;
        try {
            expected = face->GetPolyUCS(ucs);
        } catch (...) {
            expectedThrow = true;
        }
        f3dPoint normal;
        bool got = false;
        bool thrown = false;
        try {
            got = render::FaceNormal(*face, normal);
        } catch (...) {
            thrown = true;
        }
        EXPECT_EQ(thrown, expectedThrow);
        if (expectedThrow)
            continue;
        ASSERT_EQ(got, expected != 0);
        if (got) {
            EXPECT_EQ(normal.x, ucs.axis_z.x);
            EXPECT_EQ(normal.y, ucs.axis_z.y);
            EXPECT_EQ(normal.z, ucs.axis_z.z);
        }
    }
    // An edge without its end gives no system.
    fBody body;
    f3dPolyFace* face = body.faces.append();
    for (int k = 0; k < 3; ++k)
        face->outerEdges.append(nullptr, nullptr);
    f3dPoint normal;
    EXPECT_FALSE(render::FaceNormal(*face, normal));
}

// The same bits as the face's own system also for the outlines a tower's solids are made of, turned
// every way in space: bolt rings of six and twelve corners, the L of an angle's end, leg faces and a
// plate outline with a notch.
TEST(FaceNormalTest, SameAsTheFaceSystemTurnedEveryWay)
{
    std::vector<std::vector<f2dPoint>> outlines;
    for (int n : { 6, 12 }) {
        std::vector<f2dPoint> ring;
        for (int k = 0; k < n; ++k)
            ring.emplace_back(22.5 * std::cos(2 * M_PI * k / n), 22.5 * std::sin(2 * M_PI * k / n));
        outlines.push_back(ring);
    }
    outlines.push_back({ { 0, 0 }, { 0, 100 }, { 10, 100 }, { 10, 10 }, { 100, 10 }, { 100, 0 } });
    outlines.push_back({ { 0, 0 }, { 4000, 0 }, { 4000, 10 }, { 0, 10 } });
    outlines.push_back({ { 0, 0 }, { 300, 0 }, { 300, 200 }, { 200, 200 }, { 200, 120 }, { 80, 120 }, { 0, 200 } });
    std::mt19937 random(88);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> place(-20000, 20000);
    int checked = 0;
    for (int turn = 0; turn < 200; ++turn) {
        UCS_STRU frame;
        frame.axis_z = f3dPoint(unit(random), unit(random), unit(random));
        if (!normalize(frame.axis_z))
            continue;
        frame.axis_x = frame.axis_z ^ f3dPoint(unit(random), unit(random), unit(random));
        if (!normalize(frame.axis_x))
            continue;
        frame.axis_y = frame.axis_z ^ frame.axis_x;
        frame.origin = f3dPoint(place(random), place(random), place(random));
        for (size_t i = 0; i < outlines.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << ", outline " << i);
            fBody body;
            for (const f2dPoint& p : outlines[i]) {
                f3dPoint q(p.x, p.y, 0);
                coord_trans(q, frame, 1);
                body.vertices.append(q);
            }
            const int n = static_cast<int>(outlines[i].size());
            f3dPolyFace* face = body.faces.append();
            // Either way round.
            const bool reversed = turn % 2 == 1;
            auto at = [&](int k) { return reversed ? (n - k) % n : k % n; };
            body.NewEdgeLine(face, at(1), at(0));
            for (int k = 2; k <= n; ++k)
                body.NewEdgeLine(face, at(k));
            UCS_STRU expected;
            ASSERT_TRUE(face->GetPolyUCS(expected));
            f3dPoint normal;
            ASSERT_TRUE(render::FaceNormal(*face, normal));
            EXPECT_EQ(normal.x, expected.axis_z.x);
            EXPECT_EQ(normal.y, expected.axis_z.y);
            EXPECT_EQ(normal.z, expected.axis_z.z);
            ++checked;
        }
    }
    EXPECT_GT(checked, 800);
}

namespace {

// A cube of half size s about (cx, cy, cz), its faces turned outwards.
std::unique_ptr<fBody> Cube(double cx, double cy, double cz, double s, uint32_t colour)
{
    auto body = std::make_unique<fBody>();
    for (int i = 0; i < 8; ++i) {
        const double x = (i == 1 || i == 2 || i == 5 || i == 6) ? s : -s;
        const double y = (i == 2 || i == 3 || i == 6 || i == 7) ? s : -s;
        body->vertices.append(f3dPoint(cx + x, cy + y, cz + (i >= 4 ? s : -s)));
    }
    const int faces[6][4]
        = { { 0, 3, 2, 1 }, { 4, 5, 6, 7 }, { 0, 1, 5, 4 }, { 2, 3, 7, 6 }, { 0, 4, 7, 3 }, { 1, 2, 6, 5 } };
    for (const auto& f : faces) {
        f3dPolyFace* face = body->faces.append();
        face->color = colour;
        body->NewEdgeLine(face, f[1], f[0]);
        body->NewEdgeLine(face, f[2]);
        body->NewEdgeLine(face, f[3]);
        body->NewEdgeLine(face, f[0]);
    }
    return body;
}

} // namespace

// A compile of many new bodies makes their pieces on several threads: the picture and the scope are
// those of the display list, and bodies changed afterwards are rebuilt on the compiling thread alone.
TEST_F(SolidMeshTest, ManyBodiesMadeTogetherLookAsOneByOne)
{
    for (int i = 0; i < 900; ++i)
        boxes.push_back(Cube(-1500 + (i % 30) * 170.0, -1500 + (i / 30) * 170.0, 3600, 50,
            0x00204080u + static_cast<uint32_t>(i % 7) * 0x00100C08u));
    Look(f3dPoint(1000, 1000, 2000), 7000, 60, 25);
    Compile(0);
    const SCOPE_STRU listScope = scope;
    const std::vector<uint8_t> reference = Frame();
    Compile(1);
    EXPECT_EQ(scope.fMinX, listScope.fMinX);
    EXPECT_EQ(scope.fMaxY, listScope.fMaxY);
    EXPECT_EQ(scope.fMaxZ, listScope.fMaxZ);
    EXPECT_GT(renderer.SolidMesh().PieceCount(), 900u);
    const std::vector<uint8_t> fast = Frame();
    Comparison c = Compare(reference, fast, view.backColor);
    EXPECT_GT(c.drawn, W * H / 10);
    EXPECT_EQ(c.differingInside, 0);
    EXPECT_LE(c.differing, c.drawn / 200 + 5);

    // A few changed: the same picture as before, the others kept.
    for (int i = 0; i < 900; i += 97)
        boxes[i]->Touch();
    Compile(1);
    c = Compare(fast, Frame(), view.backColor);
    EXPECT_EQ(c.differing, 0);
}

// A compile of more new bodies than the mesh keeps in one chunk of those waiting, some in another display
// system than the rest (each body's own system converts its faces): the picture and the scope are those
// of the display list, and the same after the bodies are made again in the opposite order.
TEST_F(SolidMeshTest, ThousandsOfBodiesInTwoDisplaySystemsLookAsTheDisplayList)
{
    constexpr int kCount = 4500;
    for (int i = 0; i < kCount; ++i)
        boxes.push_back(Cube(-1500 + (i % 75) * 50.0, -1500 + (i / 75) * 50.0, 3600, 20,
            0x00204080u + static_cast<uint32_t>(i % 7) * 0x00100C08u));
    // The middle third is drawn in a system moved along and up and turned a quarter about z.
    UCS_STRU moved = view.displayUcs;
    moved.origin = f3dPoint(400, -200, 300);
    moved.axis_x = f3dPoint(0, 1, 0);
    moved.axis_y = f3dPoint(-1, 0, 0);
    moved.axis_z = f3dPoint(0, 0, 1);
    auto compile = [&](int fast, bool backwards) {
        for (auto& box : boxes)
            box->Touch();
        renderer.fastSolids = fast;
        renderer.CompileSolids(
            [&] {
                for (int k = 0; k < kCount; ++k) {
                    const int i = backwards ? kCount - 1 - k : k;
                    const bool inMoved = i >= kCount / 3 && i < 2 * kCount / 3;
                    renderer.DrawBody(boxes[size_t(i)].get(), inMoved ? moved : view.displayUcs, scope);
                }
            },
            scope);
    };
    Look(f3dPoint(300, 0, 3600), 3000, 50, 20);
    compile(0, false);
    const SCOPE_STRU listScope = scope;
    const std::vector<uint8_t> reference = Frame();
    for (bool backwards : { false, true }) {
        compile(1, backwards);
        EXPECT_EQ(scope.fMinX, listScope.fMinX) << backwards;
        EXPECT_EQ(scope.fMaxY, listScope.fMaxY) << backwards;
        EXPECT_EQ(scope.fMaxZ, listScope.fMaxZ) << backwards;
        EXPECT_EQ(renderer.SolidMesh().PieceCount(), size_t(kCount)) << backwards;
        const Comparison c = Compare(reference, Frame(), view.backColor);
        EXPECT_GT(c.drawn, W * H / 10) << backwards;
        EXPECT_EQ(c.differingInside, 0) << backwards;
        EXPECT_LE(c.differing, c.drawn / 200 + 5) << backwards;
    }
}

// A big compile shows the progress window while it makes the pieces, the compiling thread making its
// share in slices between the settings, and while it places them in the blocks (to the end of the bar); the picture is the one of a compile made in one go, and the one
// of the same pieces made a few hundred at a time on the compiling thread alone, to the pixel.
TEST_F(SolidMeshTest, BigCompileShowsItsProgressAndDrawsTheSamePicture)
{
    for (int i = 0; i < 900; ++i)
        boxes.push_back(Cube(-1500 + (i % 30) * 170.0, -1500 + (i / 30) * 170.0, 3600, 50,
            0x00204080u + static_cast<uint32_t>(i % 7) * 0x00100C08u));
    const LookCase cases[] = {
        { "everything turned", { 1000, 1000, 2000 }, 7000, 60, 25 },
        { "one joint close up", { 1000, 300, 1500 }, 700, 50, -30 },
    };
    for (const LookCase& k : cases) {
        Look(k.centre, k.width, k.a, k.b);
        auto makeAll = [&](size_t progressFrom) {
            for (fBody* body : tower.Bodies())
                body->Touch();
            for (auto& box : boxes)
                box->Touch();
            renderer.SolidMesh().SetProgressFrom(progressFrom);
            Compile(1);
            return Frame();
        };
        MessageLog log;
        const std::vector<uint8_t> whole = makeAll(0);
        const SCOPE_STRU wholeScope = scope;
        EXPECT_TRUE(log.ui.Events().empty()) << k.what;
        const std::vector<uint8_t> inSlices = makeAll(600);
        EXPECT_TRUE(whole == inSlices) << k.what;
        const std::vector<UIEvent> events = log.ui.Events();
        log.ui.ClearEvents();

        // Fewer new bodies at a time than a compile shares out among threads.
        std::vector<std::unique_ptr<fBody>> all = std::move(boxes);
        boxes.clear();
        renderer.SolidMesh().SetProgressFrom(0);
        for (fBody* body : tower.Bodies())
            body->Touch();
        for (size_t n = 0; n < all.size();) {
            const size_t next = std::min(all.size(), n + 400);
            for (; n < next; ++n) {
                all[n]->Touch();
                boxes.push_back(std::move(all[n]));
            }
            Compile(1);
        }
        EXPECT_TRUE(whole == Frame()) << k.what;
        EXPECT_TRUE(log.ui.Events().empty()) << k.what;
        EXPECT_GT(Compare(whole, inSlices, view.backColor).drawn, W * H / 50) << k.what;
        EXPECT_EQ(scope.fMinX, wholeScope.fMinX) << k.what;
        EXPECT_EQ(scope.fMaxZ, wholeScope.fMaxZ) << k.what;

        ASSERT_GE(events.size(), 3u) << k.what;
        EXPECT_EQ(events.front().kind, UIEvent::progressBegin) << k.what;
        EXPECT_EQ(events.back().kind, UIEvent::progressEnd) << k.what;
        int last = 0;
        for (size_t i = 1; i + 1 < events.size(); ++i) {
            EXPECT_EQ(events[i].kind, UIEvent::progressSet) << k.what;
            EXPECT_GE(events[i].percent, last) << k.what;
            EXPECT_LE(events[i].percent, 100) << k.what;
            last = events[i].percent;
        }
        EXPECT_EQ(last, 100) << k.what << ": the bar ends when the pieces are placed";
    }
}

// The first frame after a big compile shows the progress window while it chooses the pieces and
// hands their triangles to the driver, in parts, a tenth of the way at a time; frames without a
// compile before them show none. The picture is the one drawn without the window, to the pixel.
TEST_F(SolidMeshTest, FirstFrameAfterABigCompileShowsItsProgressAndDrawsTheSamePicture)
{
    for (int i = 0; i < 900; ++i)
        boxes.push_back(Cube(-1500 + (i % 30) * 170.0, -1500 + (i / 30) * 170.0, 3600, 50,
            0x00204080u + static_cast<uint32_t>(i % 7) * 0x00100C08u));
    Look(f3dPoint(1000, 1000, 2000), 7000, 60, 25);
    renderer.SolidMesh().SetProgressFrom(0);
    const size_t bigFrom = render::frameProgressTriangles;
    const int partsOf = render::flushPrimitives;
    render::flushPrimitives = 500;
    MessageLog log;
    render::frameProgressTriangles = SIZE_MAX;
    Compile(1);
    const std::vector<uint8_t> quiet = Frame();
    EXPECT_TRUE(log.ui.Events().empty());
    render::frameProgressTriangles = 1;
    EXPECT_TRUE(Frame() == quiet);
    EXPECT_TRUE(log.ui.Events().empty()) << "no compile before the frame";

    // A compile that keeps every piece still ends in the frame the user waits for.
    Compile(1);
    EXPECT_TRUE(Frame() == quiet);
    const std::vector<UIEvent> events = log.ui.Events();
    log.ui.ClearEvents();
    EXPECT_TRUE(Frame() == quiet);
    EXPECT_TRUE(log.ui.Events().empty()) << "the second frame";
    render::frameProgressTriangles = bigFrom;
    render::flushPrimitives = partsOf;

    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front().kind, UIEvent::progressBegin);
    EXPECT_EQ(events.back().kind, UIEvent::progressEnd);
    int last = 0;
    for (size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, UIEvent::progressSet);
        EXPECT_GE(events[i].percent, last);
        last = events[i].percent;
    }
    EXPECT_EQ(last, 100);
    // A setting a tenth of the way (each redraws the window), however many parts the frame has.
    EXPECT_LE(events.size(), 2u + 11u);
}

namespace {

// The cube with one face left out: an open box whose inside shows through the gap.
std::unique_ptr<fBody> OpenBox(double cx, double cy, double cz, double s, uint32_t colour)
{
    std::unique_ptr<fBody> box = Cube(cx, cy, cz, s, colour);
    box->faces.DeleteAt(box->faces.GetNodeNum() - 1);
    return box;
}

} // namespace

// Closed solids are drawn without the faces turned away from the viewer, which faces in front hide:
// the picture is that of every triangle drawn, from any side, near and far (levels without holes and
// boxes), but for a few pixels on the outlines where a face turned away met one turned towards the
// viewer at the same depth. Open bodies are drawn whole: their inner faces show from outside.
TEST_F(SolidMeshTest, FacesTurnedAwayAreLeftOutOfClosedSolidsOnly)
{
    boxes.push_back(OpenBox(2600, 1000, 1500, 300, 0x0040A060));
    boxes.push_back(Cube(-600, 1000, 1500, 300, 0x00A04060));
    struct Case {
        const char* what;
        double width;
        double a, b;
    };
    const Case cases[] = {
        { "whole tower turned", 5200, 60, 25 },
        { "from below", 5200, -60, 200 },
        { "from the front", 5200, 90, 0 },
        { "from the back", 5200, 90, 180 },
        { "from above", 5200, 0, 0 },
        { "bolts as boxes", 24000, 60, 25 },
        { "holes closed", 60000, 30, 110 },
    };
    Compile(1);
    for (const Case& k : cases) {
        Look(f3dPoint(1000, 1000, 1500), k.width, k.a, k.b);
        renderer.SolidMesh().SetBackFaceCulling(false);
        const std::vector<uint8_t> every = Frame();
        const size_t triangles = renderer.SolidMesh().LastFrameTriangles();
        EXPECT_EQ(renderer.SolidMesh().LastFrameClosedTriangles(), 0u) << k.what;
        EXPECT_EQ(renderer.SolidMesh().LastFrameTurnedAway(), 0u) << k.what;
        renderer.SolidMesh().SetBackFaceCulling(true);
        const std::vector<uint8_t> culled = Frame();
        // Many triangles turned away are left out (the boxes' were left out before).
        EXPECT_GT(renderer.SolidMesh().LastFrameTurnedAway() * 5, triangles) << k.what;
        EXPECT_EQ(renderer.SolidMesh().LastFrameTriangles(), triangles) << k.what;
        // Every angle, plate, bolt and the closed cube at each level; the open box (ten triangles) whole.
        EXPECT_EQ(renderer.SolidMesh().LastFrameClosedTriangles() + 10, triangles) << k.what;
        const Comparison c = Compare(culled, every, view.backColor);
        EXPECT_GT(c.drawn, 0) << k.what;
        EXPECT_EQ(c.differingInside, 0) << k.what;
        EXPECT_LE(c.differing, c.drawn / 1000 + 5) << k.what;
    }

    // The open box seen into its gap (its left-out face is the one towards −x... whichever: from all
    // four sides and above, the box drawn alone shows the same with culling as without).
    boxes.erase(boxes.begin() + 1);
    for (auto& body : tower.Bodies())
        body->Empty();
    Compile(1);
    for (double b : { 0.0, 90.0, 180.0, 270.0 }) {
        for (double a : { 90.0, 0.0, -90.0 }) {
            Look(f3dPoint(2600, 1000, 1500), 1500, a, b);
            renderer.SolidMesh().SetBackFaceCulling(false);
            const std::vector<uint8_t> every = Frame();
            renderer.SolidMesh().SetBackFaceCulling(true);
            EXPECT_EQ(Frame(), every) << a << " " << b;
            EXPECT_EQ(renderer.SolidMesh().LastFrameClosedTriangles(), 0u);
            EXPECT_EQ(renderer.SolidMesh().LastFrameTurnedAway(), 0u);
        }
    }
}

// A solid whose faces all turn inwards is drawn whole too, so it looks as it did.
TEST_F(SolidMeshTest, SolidTurnedInsideOutIsDrawnWhole)
{
    for (auto& body : tower.Bodies())
        body->Empty();
    boxes.push_back(Cube(1000, 1000, 1500, 300, 0x0040A060));
    for (f3dPolyFace* face = boxes[0]->faces.GetFirst(); face; face = boxes[0]->faces.GetNext()) {
        std::vector<f3dPoint*> ends;
        for (f3dAtomLine* e = face->outerEdges.GetFirst(); e; e = face->outerEdges.GetNext())
            ends.push_back(e->pStart);
        int k = static_cast<int>(ends.size());
        for (f3dAtomLine* e = face->outerEdges.GetFirst(); e; e = face->outerEdges.GetNext()) {
            // Each edge runs the other way round the face.
            --k;
            e->pStart = ends[static_cast<size_t>((k + 1) % ends.size())];
            e->pEnd = ends[static_cast<size_t>(k)];
        }
    }
    Compile(1);
    Look(f3dPoint(1000, 1000, 1500), 1500, 60, 25);
    renderer.SolidMesh().SetBackFaceCulling(false);
    const std::vector<uint8_t> every = Frame();
    renderer.SolidMesh().SetBackFaceCulling(true);
    const std::vector<uint8_t> culled = Frame();
    EXPECT_EQ(renderer.SolidMesh().LastFrameClosedTriangles(), 0u);
    EXPECT_EQ(renderer.SolidMesh().LastFrameTurnedAway(), 0u);
    const Comparison c = Compare(every, culled, view.backColor);
    EXPECT_GT(c.drawn, 1000);
    EXPECT_EQ(culled, every);
}

// Bolts drawn from the shape of their kind, each where it stands, look as their own bodies in model
// coordinates do, to the pixel: near, far (bolts as boxes) and from several sides, with six hundred bolts
// more (made on several threads) of two sizes, several grips and directions, washers and both special
// nuts; a second compile keeps them and a moved bolt is drawn where it is now.
TEST_F(SolidMeshTest, BoltsPlacedFromTheirKindsShapeLookAsTheirOwnBodies)
{
    std::vector<CLsPart*> bolts = tower.bolts;
    for (int i = 0; i < 600; ++i) {
        CLsPart* ls = tower.tower.Ls.Add(true);
        ls->diameter = i % 3 == 0 ? 16 : 20;
        ls->validLen = 40 + 5 * (i % 4);
        ls->throughThick = 10 + i % 5;
        if (i % 7 == 0) {
            ls->gasket.count = 1 + i % 2;
            ls->gasket.thick = 3;
        }
        ls->antiTheft = i % 11 == 0;
        ls->doubleNut = i % 13 == 0;
        ls->basePos = f3dPoint(-1500 + (i % 30) * 170.0, -1500 + (i / 30) * 170.0, 3600);
        const double a = 0.37 * i;
        ls->SetWorkNorm(f3dPoint(std::cos(a), std::sin(a), 0.5 + (i % 5) * 0.3));
        bolts.push_back(ls);
    }
    renderer.fastSolids = 1;
    auto compile = [&](bool placed) {
        scope = SCOPE_STRU();
        renderer.CompileSolids(
            [&] {
                for (CJgPart* jg : tower.angles)
                    renderer.DrawBody(jg->body, view.displayUcs, scope);
                for (CLsPart* ls : bolts) {
                    if (placed) {
                        PlaceLsSolid(ls);
                        renderer.DrawPlacedBody(&ls->Solid(), view.displayUcs, scope);
                    } else {
                        CreateLsSolid(ls);
                        renderer.DrawBody(ls->body, view.displayUcs, scope);
                    }
                }
            },
            scope);
    };
    const LookCase cases[] = {
        { "everything turned", { 1000, 1000, 2000 }, 7000, 60, 25 },
        { "from below", { 0, 0, 3000 }, 4000, 170, 10 },
        { "bolts close up", { -1400, -1400, 3600 }, 600, 50, -30 },
        { "bolts as boxes", { 1000, 1000, 2000 }, 60000, 60, 25 },
    };
    for (const LookCase& k : cases) {
        Look(k.centre, k.width, k.a, k.b);
        compile(false);
        const SCOPE_STRU ownScope = scope;
        const std::vector<uint8_t> own = Frame();
        compile(true);
        EXPECT_EQ(scope.fMinX, ownScope.fMinX) << k.what;
        EXPECT_EQ(scope.fMaxY, ownScope.fMaxY) << k.what;
        EXPECT_EQ(scope.fMinZ, ownScope.fMinZ) << k.what;
        const std::vector<uint8_t> placed = Frame();
        EXPECT_GT(Compare(own, placed, view.backColor).drawn, 60) << k.what;
        EXPECT_TRUE(own == placed) << k.what;
        compile(true);
        EXPECT_TRUE(Frame() == placed) << k.what;
    }

    Look(f3dPoint(-1400, -1400, 3600), 600, 50, -30);
    compile(true);
    const std::vector<uint8_t> before = Frame();
    bolts[tower.bolts.size()]->SetBasePoint(f3dPoint(-1400, -1450, 3650));
    compile(true);
    const std::vector<uint8_t> moved = Frame();
    EXPECT_FALSE(moved == before);
    compile(false);
    EXPECT_TRUE(Frame() == moved);
}

namespace {

// Compiles only the given bodies, in that order, as fast solids.
void CompileOnly(CRenderer& renderer, const CFrameView& view, SCOPE_STRU& scope, const std::vector<fBody*>& bodies)
{
    renderer.fastSolids = 1;
    scope = SCOPE_STRU();
    renderer.CompileSolids(
        [&] {
            for (fBody* body : bodies)
                renderer.DrawBody(body, view.displayUcs, scope);
        },
        scope);
}

} // namespace

// A piece keeps the vertices and triangles of its faces alone: the box a tiny piece is drawn as is made
// by the frame that draws it, and the mesh holds as much after that frame as before.
TEST_F(SolidMeshTest, APieceKeepsItsFacesAloneAndItsBoxIsMadeByTheFrame)
{
    std::unique_ptr<fBody> cube = Cube(0, 0, 0, 50, 0x004080C0);
    CompileOnly(renderer, view, scope, { cube.get() });
    const CSolidMesh& mesh = renderer.SolidMesh();
    EXPECT_EQ(mesh.VertexCount(), 24u); // six faces of four corners
    EXPECT_EQ(mesh.IndexCount(), 36u); // two triangles each

    // 95 mm a pixel: the cube (173 mm across its corners) is under two pixels, its box drawn.
    Look(f3dPoint(0, 0, 0), 95.0 * W, 60, 25);
    const std::vector<uint8_t> tiny = Frame();
    EXPECT_EQ(mesh.LastFramePieces(), 1u);
    EXPECT_EQ(mesh.LastFrameTriangles(), 6u); // the three faces turned towards the viewer
    EXPECT_GT(Compare(tiny, tiny, view.backColor).drawn, 0);
    EXPECT_EQ(mesh.VertexCount(), 24u);
    EXPECT_EQ(mesh.IndexCount(), 36u);

    Look(f3dPoint(0, 0, 0), 400, 60, 25); // close up: every face
    Frame();
    EXPECT_EQ(mesh.LastFrameTriangles(), 12u);
    EXPECT_EQ(mesh.VertexCount(), 24u);
}

// Pieces are drawn in the order they were added, boxes among them: where a tiny piece's box lies in
// the plane of a face of a larger piece, the one drawn first shows (the depth test lets the second
// through only in front).
TEST_F(SolidMeshTest, TinyPiecesDrawnAsBoxesKeepTheirPlaceInTheOrder)
{
    // Tops at z = 0, seen from above at 95 mm a pixel: the plate a square of 21 pixels, the bolt's box
    // about one pixel on it.
    std::unique_ptr<fBody> plate = Cube(0, 0, -1000, 1000, 0x00808080);
    std::unique_ptr<fBody> bolt = Cube(300, 200, -50, 50, 0x000000FF);
    Look(f3dPoint(0, 0, 0), 95.0 * W, 0, 0);
    CompileOnly(renderer, view, scope, { plate.get() });
    const std::vector<uint8_t> plateAlone = Frame();
    CompileOnly(renderer, view, scope, { plate.get(), bolt.get() });
    const std::vector<uint8_t> plateFirst = Frame();
    EXPECT_EQ(renderer.SolidMesh().LastFramePieces(), 2u);
    EXPECT_EQ(renderer.SolidMesh().LastFrameTriangles(), 14u); // the plate's and the top of the bolt's box
    CompileOnly(renderer, view, scope, { bolt.get(), plate.get() });
    const std::vector<uint8_t> boltFirst = Frame();
    EXPECT_TRUE(plateFirst == plateAlone);
    const Comparison c = Compare(plateAlone, boltFirst, view.backColor);
    EXPECT_GT(c.drawn, 300);
    EXPECT_GE(c.differing, 1);
    EXPECT_LE(c.differing, 4);
}

// A frame hands its triangles to OpenGL as it gathers them and keeps no copy of them all; the boxes of
// tiny pieces go over in batches. Batches of one box and parts of a few triangles give the picture of
// the usual ones to the pixel: many bolts as boxes between the tower's angles and plates, turned.
TEST_F(SolidMeshTest, FrameHandsItsTrianglesOverInPartsAndBoxesInBatches)
{
    std::vector<fBody*> bodies;
    std::vector<std::unique_ptr<fBody>> bolts;
    for (fBody* body : tower.Bodies()) {
        bodies.push_back(body);
        for (int k = 0; k < 60; ++k) {
            const size_t i = bolts.size();
            bolts.push_back(Cube(-1500 + (i % 40) * 100.0, -1500 + (i / 40) * 100.0, 2000 + (i % 7) * 130.0, 25,
                0x00204080u + static_cast<uint32_t>(i % 5) * 0x00180C10u));
            bodies.push_back(bolts.back().get());
        }
    }
    CompileOnly(renderer, view, scope, bodies);
    const CSolidMesh& mesh = renderer.SolidMesh();
    const size_t vertices = mesh.VertexCount();
    const int whole = render::flushPrimitives;
    const size_t batch = render::boxesPerHandOver;

    // 55 mm a pixel: a bolt (87 mm across its corners) is drawn as its box.
    const LookCase cases[] = {
        { "bolts as boxes", { 1000, 1000, 2000 }, 55.0 * W, 60, 25 },
        { "from below", { 0, 0, 2500 }, 55.0 * W, -60, 200 },
    };
    Look(cases[0].centre, cases[0].width, cases[0].a, cases[0].b);
    render::flushPrimitives = 100;
    Frame();
    render::flushPrimitives = whole;
    // Room for a part and a piece's level, not for the frame's triangles.
    EXPECT_LT(mesh.FrameIndicesHeld(), 4096u);
    EXPECT_GT(mesh.LastFrameTriangles(), 4 * 4096u / 3);

    for (const LookCase& k : cases) {
        Look(k.centre, k.width, k.a, k.b);
        const std::vector<uint8_t> usual = Frame();
        const size_t triangles = mesh.LastFrameTriangles();
        EXPECT_GT(Compare(usual, usual, view.backColor).drawn, W * H / 100) << k.what;
        EXPECT_GT(triangles, bolts.size() / 2 * 4) << k.what; // most bolts drawn, as boxes
        EXPECT_LT(triangles, bolts.size() * 6 + 30000) << k.what;

        const size_t parts = render::partsFlushed;
        render::flushPrimitives = 7;
        render::boxesPerHandOver = 1;
        const std::vector<uint8_t> small = Frame();
        render::flushPrimitives = whole;
        render::boxesPerHandOver = batch;
        EXPECT_TRUE(small == usual) << k.what;
        EXPECT_EQ(mesh.LastFrameTriangles(), triangles) << k.what;
        EXPECT_GT(render::partsFlushed - parts, triangles / 7 / 2) << k.what;
        EXPECT_EQ(mesh.VertexCount(), vertices) << k.what;
    }
}

// A body with a NaN corner (an angle of a damaged model) ended the program in GLU's tessellator. It is
// left out whole and the caller told, so that it can name the part; the other bodies are drawn.
TEST_F(SolidMeshTest, ABodyWithAPointThatCannotBeDrawnIsLeftOut)
{
    std::unique_ptr<fBody> sound = Cube(0, 0, 0, 50, 0x004080C0);
    std::unique_ptr<fBody> nan = Cube(200, 0, 0, 50, 0x004080C0);
    nan->vertices.GetFirst()->x = std::numeric_limits<double>::quiet_NaN();
    std::unique_ptr<fBody> far = Cube(400, 0, 0, 50, 0x004080C0);
    far->vertices.GetFirst()->z = 1e300;
    for (int fast : { 1, 0 }) {
        SCOPED_TRACE(fast);
        renderer.fastSolids = fast;
        scope = SCOPE_STRU();
        std::vector<bool> drawn;
        renderer.CompileSolids(
            [&] {
                for (fBody* body : { nan.get(), sound.get(), far.get() })
                    drawn.push_back(renderer.DrawBody(body, view.displayUcs, scope));
            },
            scope);
        EXPECT_EQ(drawn, (std::vector<bool> { false, true, false }));
        Look(f3dPoint(0, 0, 0), 400, 60, 25);
        Frame();
        if (fast) {
            EXPECT_EQ(renderer.SolidMesh().VertexCount(), 24u); // the sound cube alone
            EXPECT_EQ(renderer.SolidMesh().LastFrameTriangles(), 12u);
        }
    }
}
