// CreateLsSolid and PlaceLsSolid: head, shank, nut and washers sized from the bolt library, kinds of nut,
// caching, the shape shared by the bolts of a kind, failures.
#include "closed_solid.h"
#include "solid_fixture.h"
#include "solids/ls_solid.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/library/library_lookup.h"
#include "platform/archive.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <span>

using solidtest::ClosedSolidProblems;
using solidtest::SignedVolume;
using solidtest::SolidTest;

namespace {

double MinZ(fBody* body, int from, int to)
{
    double z = 1e300;
    for (int i = from; i < to; ++i)
        z = std::min(z, body->vertices.GetByIndex(i)->z);
    return z;
}

double MaxZ(fBody* body, int from, int to)
{
    double z = -1e300;
    for (int i = from; i < to; ++i)
        z = std::max(z, body->vertices.GetByIndex(i)->z);
    return z;
}

// Area of a regular n-gon of circumradius r.
double Ngon(int n, double r)
{
    return 0.5 * n * r * r * std::sin(2 * GEOM_PI / n);
}

} // namespace

using LsSolid = SolidTest;

TEST_F(LsSolid, PlainM20BoltSizedFromTheLibrary)
{
    CLsPart* ls = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1), 20, 60);
    ls->throughThick = 20;
    ASSERT_EQ(CreateLsSolid(ls), 1);
    double D = 0;
    double H = 0;
    ASSERT_EQ(GetLsHeadSize(20, &D, &H), 1);
    EXPECT_EQ(ls->headDiameter, D);
    EXPECT_EQ(ls->headHeight, H);
    fBody* body = ls->body;
    EXPECT_EQ(body->vertices.GetNodeNum(), 36);
    EXPECT_EQ(body->faces.GetNodeNum(), 24); // 5 caps, 6 head, 6 nut, 6 shank sides, shank bottom
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    const double expected = Ngon(6, D / 2) * H * 2 + Ngon(6, 10) * 60;
    EXPECT_NEAR(SignedVolume(*body), expected, 1e-6);
    EXPECT_NEAR(MinZ(body, 0, 6), -H, 1e-9);
    EXPECT_NEAR(MaxZ(body, 18, 24), 60, 1e-9);
    EXPECT_NEAR(MinZ(body, 24, 30), 20, 1e-9);
    EXPECT_NEAR(MaxZ(body, 30, 36), 20 + H, 1e-9);
    const f3dPoint* corner = body->vertices.GetByIndex(0);
    EXPECT_NEAR(std::hypot(corner->x, corner->y), D / 2, 1e-9);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(body->faces.GetByIndex(i)->color, uint32_t(sys.partColor[kColorLsM20])) << i;
    EXPECT_EQ(ls->solidDirty, 0);
}

TEST_F(LsSolid, ColourByDiameter)
{
    const std::pair<int, int> cases[] = { { 12, kColorLsM12 }, { 16, kColorLsM16 }, { 20, kColorLsM20 },
        { 24, kColorLsM24 }, { 30, kColorLsOther } };
    for (auto [d, colour] : cases) {
        CLsPart* ls = MakeLs(f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), d, 60);
        ASSERT_EQ(CreateLsSolid(ls), 1);
        EXPECT_EQ(ls->body->faces.GetByIndex(0)->color, uint32_t(sys.partColor[colour])) << d;
    }
}

TEST_F(LsSolid, TwoWashersMakeOneDisc)
{
    CLsPart* ls = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1), 20, 60);
    ls->throughThick = 20;
    ls->gasket.gasketType = 0;
    ls->gasket.thick = 3;
    ls->gasket.count = 2;
    ls->gasket.offset = 14;
    ASSERT_EQ(CreateLsSolid(ls), 1);
    fBody* body = ls->body;
    EXPECT_EQ(body->vertices.GetNodeNum(), 60);
    EXPECT_EQ(body->faces.GetNodeNum(), 38);
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    EXPECT_NEAR(MinZ(body, 36, 48), 14, 1e-9);
    EXPECT_NEAR(MaxZ(body, 48, 60), 20, 1e-9);
    EXPECT_NEAR(std::hypot(body->vertices.GetByIndex(36)->x, body->vertices.GetByIndex(36)->y), 18.5, 1e-9);
    EXPECT_EQ(body->faces.GetByIndex(37)->color, uint32_t(sys.partColor[kColorPlank]));
    // A pad plate replaces the washers whatever the count says.
    CLsPart* pad = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1), 20, 60);
    pad->gasket.gasketType = 1;
    pad->gasket.thick = 3;
    pad->gasket.count = 2;
    ASSERT_EQ(CreateLsSolid(pad), 1);
    EXPECT_EQ(pad->body->vertices.GetNodeNum(), 36);
}

TEST_F(LsSolid, AntiTheftBoltHasATriangularNut)
{
    CLsPart* ls = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1), 20, 60);
    ls->throughThick = 20;
    ls->antiTheft = 1;
    ASSERT_EQ(CreateLsSolid(ls), 1);
    fBody* body = ls->body;
    EXPECT_EQ(body->vertices.GetNodeNum(), 36);
    EXPECT_EQ(body->faces.GetNodeNum(), 21); // 3 nut sides instead of 6
    EXPECT_EQ(body->faces.GetByIndex(3)->outerEdges.GetNodeNum(), 3);
    EXPECT_EQ(body->faces.GetByIndex(4)->outerEdges.GetNodeNum(), 3);
    EXPECT_EQ(ClosedSolidProblems(*body), "");
}

TEST_F(LsSolid, DoubleNutDoublesTheStoredHeadHeight)
{
    CLsPart* ls = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1), 20, 60);
    ls->throughThick = 20;
    ls->doubleNut = 1;
    double D = 0;
    double H = 0;
    GetLsHeadSize(20, &D, &H);
    ASSERT_EQ(CreateLsSolid(ls), 1);
    EXPECT_EQ(ls->headHeight, 2 * H);
    EXPECT_NEAR(MaxZ(ls->body, 30, 36), 20 + 2 * H, 1e-9);
    EXPECT_NEAR(MinZ(ls->body, 0, 6), -H, 1e-9); // the head keeps the library height
    EXPECT_EQ(ClosedSolidProblems(*ls->body), "");
    // The next build takes the height from the library again.
    ls->solidDirty = 1;
    CreateLsSolid(ls);
    EXPECT_EQ(ls->headHeight, 2 * H);
    EXPECT_NEAR(MaxZ(ls->body, 30, 36), 20 + 2 * H, 1e-9);
}

// A double-nut bolt of a diameter the library lacks keeps its stored height from build to build.
TEST_F(LsSolid, DoubleNutOutsideTheLibraryDoesNotGrow)
{
    CLsPart* ls = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1), 30, 60);
    ls->throughThick = 20;
    ls->doubleNut = 1;
    ls->headDiameter = 50;
    ls->headHeight = 18;
    for (int build = 0; build < 3; ++build) {
        ls->solidDirty = 1;
        ASSERT_EQ(CreateLsSolid(ls), 1);
        EXPECT_EQ(ls->headHeight, 18) << build;
        EXPECT_NEAR(MaxZ(ls->body, 30, 36), 20 + 36, 1e-9) << build;
    }
}

TEST_F(LsSolid, DiameterMissingFromTheLibraryKeepsTheBoltsHeadSize)
{
    CLsPart* ls = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1), 30, 60);
    ls->headDiameter = 0;
    ls->headHeight = 0;
    ASSERT_EQ(CreateLsSolid(ls), 1);
    EXPECT_EQ(ls->headDiameter, 0);
    EXPECT_EQ(ls->body->vertices.GetNodeNum(), 36);
    EXPECT_EQ(ClosedSolidProblems(*ls->body), "");
}

TEST_F(LsSolid, BodyIsPlacedOnTheBoltAxis)
{
    CLsPart* ls = MakeLs(f3dPoint(100, 200, 300), f3dPoint(0, -1, 0), 16, 50);
    ls->throughThick = 10;
    ASSERT_EQ(CreateLsSolid(ls), 1);
    // The shank end lies L along the work normal from the base point.
    f3dPoint centre;
    for (int i = 18; i < 24; ++i)
        centre += *ls->body->vertices.GetByIndex(i);
    centre *= 1.0 / 6;
    EXPECT_NEAR(centre.x, 100, 1e-9);
    EXPECT_NEAR(centre.y, 150, 1e-9);
    EXPECT_NEAR(centre.z, 300, 1e-9);
    EXPECT_EQ(ClosedSolidProblems(*ls->body), "");
    EXPECT_GT(SignedVolume(*ls->body), 0);
}

TEST_F(LsSolid, CachedBodyIsKeptUntilTheBoltChanges)
{
    CLsPart* ls = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1));
    ASSERT_EQ(CreateLsSolid(ls), 1);
    fBody* body = ls->body;
    body->vertices.GetByIndex(0)->x = 777;
    EXPECT_EQ(CreateLsSolid(ls), 1);
    EXPECT_EQ(ls->body, body);
    EXPECT_EQ(body->vertices.GetByIndex(0)->x, 777);
    ls->SetLength(80);
    EXPECT_EQ(CreateLsSolid(ls), 1);
    EXPECT_EQ(ls->body, body);
    EXPECT_NE(body->vertices.GetByIndex(0)->x, 777);
    EXPECT_NEAR(MaxZ(body, 18, 24), 80, 1e-9);
}

TEST_F(LsSolid, ZeroWorkNormalIsShownAndFails)
{
    CLsPart* ls = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1));
    ls->workNorm.Set(0, 0, 0);
    EXPECT_EQ(CreateLsSolid(ls), 0);
    EXPECT_EQ(ui.LastMessage(), "螺栓方向为空值");
    ASSERT_NE(ls->body, nullptr);
    EXPECT_EQ(ls->body->faces.GetNodeNum(), 0);
    EXPECT_EQ(ls->solidDirty, 0); // cached as it is until the bolt changes
    EXPECT_EQ(CreateLsSolid(ls), 1);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(CreateLsSolid(nullptr), 0);
}

namespace {

// Every vertex and face of the body, in order, as (x, y, z) and (colour, first vertex, edge count).
std::vector<double> Outline(fBody* body)
{
    std::vector<double> out;
    if (!body)
        return out;
    for (f3dPoint* p = body->vertices.GetFirst(); p; p = body->vertices.GetNext())
        out.insert(out.end(), { p->x, p->y, p->z });
    for (f3dPolyFace* f = body->faces.GetFirst(); f; f = body->faces.GetNext()) {
        f3dAtomLine* e = f->outerEdges.GetFirst();
        out.insert(out.end(), { double(f->color), e && e->pStart ? e->pStart->z : 0.0, double(f->outerEdges.GetNodeNum()) });
    }
    return out;
}

} // namespace

// A long list of bolts is made several at a time: each body is the one CreateLsSolid makes alone, a
// body kept is kept, and the failures are said afterwards in the order of the list.
TEST_F(LsSolid, ManyBoltsMadeTogetherAsOneByOne)
{
    std::vector<CLsPart*> together, alone;
    for (int i = 0; i < 1500; ++i) {
        const f3dPoint base(i * 7.0, (i % 13) * 40.0, (i % 5) * 90.0);
        const f3dPoint norm(i % 3 == 0 ? 1 : 0, i % 3 == 1 ? 1 : 0.3, i % 3 == 2 ? 1 : 0.2);
        const int d = i % 4 == 0 ? 16 : 20;
        together.push_back(MakeLs(base, norm, d, 40.0 + i % 30));
        alone.push_back(MakeLs(base, norm, d, 40.0 + i % 30));
        if (i % 7 == 0)
            together.back()->antiTheft = alone.back()->antiTheft = 1;
    }
    for (int i : { 10, 700, 1400 })
        together[i]->workNorm.Set(0, 0, 0), alone[i]->workNorm.Set(0, 0, 0);
    ASSERT_EQ(CreateLsSolid(together[3]), 1);
    fBody* kept = together[3]->body;
    kept->vertices.GetByIndex(0)->x = 777;

    std::vector<size_t> told;
    CreateLsSolids(together, [&](size_t made) { told.push_back(made); });
    const std::vector<UIEvent> togetherEvents = ui.Events();
    ui.ClearEvents();
    for (CLsPart* ls : alone)
        CreateLsSolid(ls);

    EXPECT_EQ(together[3]->body, kept);
    EXPECT_EQ(kept->vertices.GetByIndex(0)->x, 777);
    for (size_t i = 0; i < together.size(); ++i) {
        if (i == 3)
            continue;
        EXPECT_EQ(Outline(together[i]->body), Outline(alone[i]->body)) << "bolt " << i;
        EXPECT_EQ(together[i]->solidDirty, 0) << "bolt " << i;
    }
    ASSERT_EQ(togetherEvents.size(), 3u);
    ASSERT_EQ(ui.Events().size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(togetherEvents[k].text, ui.Events()[k].text);
    EXPECT_EQ(togetherEvents[0].text, "螺栓方向为空值");
    // Progress is told whichever thread made the bolts: it rises and ends with the whole list, also
    // when the other threads took every slice.
    ASSERT_FALSE(told.empty());
    for (size_t k = 1; k < told.size(); ++k)
        EXPECT_GT(told[k], told[k - 1]);
    EXPECT_EQ(told.back(), together.size());
}

// Bolts of one kind share one shape in the bolt's system, each placing it where it stands; another
// grip, nut or washer count is another shape. Placing makes no body; the body in model coordinates is
// the shape placed, and placing the solid again (the bolt moved) lets go of the body made from the old
// one. A shape no bolt holds any more goes.
TEST_F(LsSolid, BoltsOfOneKindShareOneShape)
{
    CLsPart* a = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1));
    CLsPart* b = MakeLs(f3dPoint(500, 20, 30), f3dPoint(1, 1, 0.5));
    CLsPart* grip = MakeLs(f3dPoint(500, 20, 30), f3dPoint(1, 1, 0.5));
    grip->throughThick = 12;
    CLsPart* nut = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1));
    nut->antiTheft = 1;
    CLsPart* washers = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1));
    washers->gasket.count = 2;
    washers->gasket.thick = 3;
    for (CLsPart* ls : { a, b, grip, nut, washers }) {
        ASSERT_EQ(PlaceLsSolid(ls), 1);
        ASSERT_NE(ls->Solid().shape, nullptr);
        EXPECT_EQ(ls->body, nullptr);
        EXPECT_EQ(ls->solidDirty, 0);
    }
    EXPECT_EQ(a->Solid().shape, b->Solid().shape);
    EXPECT_NE(a->Solid().generation, b->Solid().generation);
    for (CLsPart* other : { grip, nut, washers })
        EXPECT_NE(other->Solid().shape, a->Solid().shape);
    EXPECT_EQ(washers->Solid().shape->vertices.GetNodeNum(), 60);

    // The shape stands in the bolt's system: the head bottom's first corner at (R, 0, -H).
    const f3dPoint* corner = const_cast<fBody&>(*a->Solid().shape).vertices.GetByIndex(0);
    EXPECT_DOUBLE_EQ(corner->x, a->headDiameter / 2);
    EXPECT_DOUBLE_EQ(corner->y, 0);
    EXPECT_DOUBLE_EQ(corner->z, -a->headHeight);

    ASSERT_EQ(CreateLsSolid(b), 1);
    fBody& shape = const_cast<fBody&>(*b->Solid().shape);
    ASSERT_EQ(b->body->vertices.GetNodeNum(), shape.vertices.GetNodeNum());
    ASSERT_EQ(b->body->faces.GetNodeNum(), shape.faces.GetNodeNum());
    for (int i = 0; i < shape.vertices.GetNodeNum(); ++i) {
        f3dPoint expected = *shape.vertices.GetByIndex(i);
        coord_trans(expected, b->GetUcs(), 1);
        const f3dPoint& got = *b->body->vertices.GetByIndex(i);
        EXPECT_NEAR(got.x, expected.x, 1e-9) << i;
        EXPECT_NEAR(got.y, expected.y, 1e-9) << i;
        EXPECT_NEAR(got.z, expected.z, 1e-9) << i;
    }
    EXPECT_EQ(ClosedSolidProblems(*b->body), "");

    const uint64_t generation = b->Solid().generation;
    b->SetBasePoint(f3dPoint(0, 0, 100));
    ASSERT_EQ(PlaceLsSolid(b), 1);
    EXPECT_EQ(b->body, nullptr);
    EXPECT_NE(b->Solid().generation, generation);
    EXPECT_EQ(b->Solid().shape, a->Solid().shape);
    EXPECT_EQ(PlaceLsSolid(b), 1); // current: kept as it is
    EXPECT_EQ(b->Solid().shape, a->Solid().shape);

    const std::weak_ptr<const fBody> kind = a->Solid().shape;
    a->EditSolid() = fPlacedBody {};
    b->EditSolid() = fPlacedBody {};
    EXPECT_TRUE(kind.expired());
    a->SetLength(a->GetLength()); // marks it stale
    ASSERT_EQ(PlaceLsSolid(a), 1);
    EXPECT_EQ(a->Solid().shape->faces.GetNodeNum(), 24);
}

// A zero work normal places a shape without faces, said once; a check's body then has no faces either.
TEST_F(LsSolid, ZeroWorkNormalPlacesNothing)
{
    CLsPart* ls = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1));
    ls->workNorm.Set(0, 0, 0);
    EXPECT_EQ(PlaceLsSolid(ls), 0);
    EXPECT_EQ(ui.LastMessage(), "螺栓方向为空值");
    ASSERT_NE(ls->Solid().shape, nullptr);
    EXPECT_EQ(ls->Solid().shape->faces.GetNodeNum(), 0);
    EXPECT_EQ(PlaceLsSolid(ls), 1);
    EXPECT_EQ(CreateLsSolid(ls), 1);
    ASSERT_NE(ls->body, nullptr);
    EXPECT_EQ(ls->body->faces.GetNodeNum(), 0);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(PlaceLsSolid(nullptr), 0);
}

// A bolt holds its drawn solid only from its first placement on, and keeps it at one address from
// then on (the display knows a drawing by it): placing again, reading the bolt back from its record
// (as taking back a command does) and a check's body leave it where it is.
TEST_F(LsSolid, DrawnSolidIsMadeOnFirstPlacementAndStays)
{
    CLsPart* ls = MakeLs(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1));
    EXPECT_FALSE(ls->HasSolid());
    EXPECT_EQ(ls->Solid().shape, nullptr);
    EXPECT_EQ(ls->Solid().generation, 0u);

    ASSERT_EQ(PlaceLsSolid(ls), 1);
    ASSERT_TRUE(ls->HasSolid());
    const fPlacedBody* drawn = &ls->Solid();
    ASSERT_NE(drawn->shape, nullptr);
    const uint64_t first = drawn->generation;

    ls->SetBasePoint(f3dPoint(0, 0, 50));
    ASSERT_EQ(PlaceLsSolid(ls), 1);
    EXPECT_EQ(&ls->Solid(), drawn);
    EXPECT_NE(ls->Solid().generation, first);
    EXPECT_DOUBLE_EQ(ls->Solid().where.origin[2], 50);

    std::strncpy(tower.m_sVersion, "9.0.0.0", sizeof tower.m_sVersion - 1); // read as written
    CArchive out(CArchive::store);
    ls->Serialize(out);
    ls->SetBasePoint(f3dPoint(0, 0, 80));
    CArchive in { std::span<const uint8_t>(out.Bytes()) };
    ls->Serialize(in);
    EXPECT_EQ(&ls->Solid(), drawn);
    EXPECT_EQ(ls->solidDirty, 1);
    ASSERT_EQ(CreateLsSolid(ls), 1);
    EXPECT_EQ(&ls->Solid(), drawn);
    EXPECT_DOUBLE_EQ(ls->Solid().where.origin[2], 50);

    // A check's body alone makes the record as well: the body is the placed solid moved.
    CLsPart* checked = MakeLs(f3dPoint(10, 0, 0), f3dPoint(0, 0, 1));
    ASSERT_EQ(CreateLsSolid(checked), 1);
    EXPECT_TRUE(checked->HasSolid());
    EXPECT_EQ(checked->Solid().shape, ls->Solid().shape);
}
