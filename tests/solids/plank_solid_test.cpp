// CPlankSolidMaker: flat, bent, folded and cut plates, their layers, faces, frames, colours and caching.
#include "closed_solid.h"
#include "plank_fixture.h"

#include "geometry/algorithms/vector_math.h"

#include <algorithm>
#include <cmath>

using solidtest::ClosedSolidProblems;
using solidtest::FaceVertices;
using solidtest::PlankSolidTest;
using solidtest::SignedVolume;

namespace {

const f3dPoint* V(fBody* body, int i)
{
    return body->vertices.GetByIndex(i);
}

void ExpectPoint(const f3dPoint& p, double x, double y, double z, const char* what = "")
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
    EXPECT_NEAR(p.z, z, 1e-9) << what;
}

std::vector<int> Indices(fBody* body, f3dPolyFace* face)
{
    std::vector<int> out;
    for (const f3dPoint* p : FaceVertices(face)) {
        int i = 0;
        body->vertices.ForEach([&](f3dPoint& v) {
            if (&v == p)
                return false;
            ++i;
            return true;
        });
        out.push_back(i);
    }
    return out;
}

std::vector<int> Flags(f3dPolyFace* face)
{
    std::vector<int> out;
    face->outerEdges.ForEach([&](f3dAtomLine& e) {
        out.push_back(e.flag);
        return true;
    });
    return out;
}

} // namespace

using PlankSolid = PlankSolidTest;

TEST_F(PlankSolid, FlatRectangleHasEightVerticesAndSixFaces)
{
    CPlankPart* plate = MakePlank(1, 10, { { 0, 0, 1 }, { 200, 0, 1 }, { 200, 100, 1 }, { 0, 100, 1 } });
    tower.SetModified(0);
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate);
    fBody* body = plate->body;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->vertices.GetNodeNum(), 8);
    EXPECT_EQ(body->faces.GetNodeNum(), 6);
    ExpectPoint(*V(body, 2), 200, 100, 0);
    ExpectPoint(*V(body, 6), 200, 100, 10);
    EXPECT_EQ(Indices(body, body->faces.GetByIndex(0)), (std::vector<int> { 3, 2, 1, 0 }));
    EXPECT_EQ(Indices(body, body->faces.GetByIndex(1)), (std::vector<int> { 4, 5, 6, 7 }));
    EXPECT_EQ(Indices(body, body->faces.GetByIndex(2)), (std::vector<int> { 0, 1, 5, 4 }));
    EXPECT_EQ(Indices(body, body->faces.GetByIndex(5)), (std::vector<int> { 3, 0, 4, 7 }));
    // Edge flags: 1 from a lower to a higher vertex index.
    EXPECT_EQ(Flags(body->faces.GetByIndex(0)), (std::vector<int> { 0, 0, 0, 1 }));
    EXPECT_EQ(Flags(body->faces.GetByIndex(1)), (std::vector<int> { 1, 1, 1, 0 }));
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    EXPECT_NEAR(SignedVolume(*body), 200.0 * 100 * 10, 1e-6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(body->faces.GetByIndex(i)->color, uint32_t(sys.partColor[kColorPlank])) << i;
    EXPECT_EQ(plate->isModified, 0);
    EXPECT_EQ(tower.IsModified(), 1);
    EXPECT_TRUE(ui.Messages().empty());
}

// An outline listed clockwise still gives faces that run counter-clockwise seen from outside.
TEST_F(PlankSolid, ClockwiseOutlineFacesOutwards)
{
    CPlankPart* plate = MakePlank(1, 8, { { 0, 0, 1 }, { 0, 100, 1 }, { 200, 100, 1 }, { 200, 0, 1 } });
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate);
    EXPECT_EQ(ClosedSolidProblems(*plate->body), "");
    EXPECT_NEAR(SignedVolume(*plate->body), 200.0 * 100 * 8, 1e-6);
}

// A flat plate's vertices all lie on its one face, whatever code they carry.
TEST_F(PlankSolid, FlatPlateIgnoresFaceCodes)
{
    CPlankPart* plate = MakePlank(1, 6, { { 0, 0, 0 }, { 100, 0, 1 }, { 100, 50, 2 }, { 0, 50, 12 } });
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate);
    EXPECT_EQ(plate->body->faces.GetNodeNum(), 6);
    EXPECT_EQ(ClosedSolidProblems(*plate->body), "");
    EXPECT_NEAR(SignedVolume(*plate->body), 100.0 * 50 * 6, 1e-6);
}

TEST_F(PlankSolid, PlateFrameMovesTheBodyIntoTheModel)
{
    CPlankPart* plate = MakePlank(1, 10, { { 0, 0, 1 }, { 200, 0, 1 }, { 200, 100, 1 }, { 0, 100, 1 } });
    plate->ucs.origin.Set(1000, 2000, 3000);
    plate->ucs.axis_x.Set(0, 1, 0);
    plate->ucs.axis_y.Set(0, 0, 1);
    plate->ucs.axis_z.Set(1, 0, 0);
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate);
    ExpectPoint(*V(plate->body, 2), 1000, 2200, 3100);
    ExpectPoint(*V(plate->body, 6), 1010, 2200, 3100);
    EXPECT_EQ(ClosedSolidProblems(*plate->body), "");
    EXPECT_NEAR(SignedVolume(*plate->body), 200.0 * 100 * 10, 1e-3);
}

// The flap bent up by 90 degrees over the top: set back 0.5 + t tan 45 from the bend line. The
// section is an L of 100 x 10 and 10 x 90, with the copies of the bend vertices on its edges.
TEST_F(PlankSolid, TwoFacePlateBentUp)
{
    CPlankPart* plate = MakeTwoFace(true);
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate);
    fBody* body = plate->body;
    ASSERT_EQ(body->vertices.GetNodeNum(), 20);
    EXPECT_EQ(body->faces.GetNodeNum(), 2 + 2 + 10);
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    EXPECT_NEAR(SignedVolume(*body), (100.0 * 10 + 10 * 90) * 100, 1e-6);
    // Bottom layer: (-100, 0), copy towards it, bend vertex, copy towards the flap (folded) ...
    ExpectPoint(*V(body, 0), -100, 0, 0);
    ExpectPoint(*V(body, 1), -10.5, 0, 0);
    ExpectPoint(*V(body, 2), 0, 0, 0);
    ExpectPoint(*V(body, 3), 0, 0, 10.5);
    ExpectPoint(*V(body, 4), 0, 0, 100);
    // ... and the bend vertex's top lies t from both top planes.
    ExpectPoint(*V(body, 12), -10, 0, 10);
    ExpectPoint(*V(body, 14), -10, 0, 100);
    // Both bend vertices are in the bottom faces of both faces.
    const std::vector<int> bottom1 = Indices(body, body->faces.GetByIndex(0));
    const std::vector<int> bottom2 = Indices(body, body->faces.GetByIndex(1));
    EXPECT_EQ(bottom1, (std::vector<int> { 9, 8, 7, 2, 1, 0 }));
    EXPECT_EQ(bottom2, (std::vector<int> { 7, 6, 5, 4, 3, 2 }));
}

// Bent down the flap needs no room over the top: set back 0.5 only; its stored bend line was the
// wrong way round and is turned (the plate keeps the turned line).
TEST_F(PlankSolid, TwoFacePlateBentDown)
{
    CPlankPart* plate = MakeTwoFace(false);
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate);
    fBody* body = plate->body;
    ExpectPoint(plate->Bends().huoQuLine[0].startPt, 0, 0, 0);
    ExpectPoint(*V(body, 1), -0.5, 0, 0);
    ExpectPoint(*V(body, 3), 0, 0, -0.5);
    ExpectPoint(*V(body, 4), 0, 0, -100);
    ExpectPoint(*V(body, 12), 10, 0, 10);
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    EXPECT_NEAR(SignedVolume(*body), (110.0 * 10 + 10 * 100) * 100, 1e-6);
}

TEST_F(PlankSolid, FoldedThreeFacePlate)
{
    CPlankPart* plate = MakeFolded();
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate);
    fBody* body = plate->body;
    EXPECT_EQ(body->vertices.GetNodeNum(), 2 * (4 + 4 * 3));
    EXPECT_EQ(body->faces.GetNodeNum(), 3 + 3 + 16);
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    // Floor 100 x 10 and two walls 10 x 90, 100 long.
    EXPECT_NEAR(SignedVolume(*body), (100.0 * 10 + 2 * 10 * 90) * 100, 1e-6);
    // The closing edge of each bottom and top face is flagged 0.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Flags(body->faces.GetByIndex(i)).back(), 0) << i;
    EXPECT_EQ(Flags(body->faces.GetByIndex(3)), (std::vector<int> { 1, 1, 1, 1, 1, 1, 1, 0 }));
}

TEST_F(PlankSolid, ThreeFacePlateWithACut)
{
    CPlankPart* plate = MakeCorner();
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate);
    fBody* body = plate->body;
    const int N = 7 + 2 * 2;
    ASSERT_EQ(body->vertices.GetNodeNum(), 2 * N + 2);
    EXPECT_EQ(body->faces.GetNodeNum(), 3 + 3 + (N - 1) + 4);
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    EXPECT_GT(SignedVolume(*body), 0);
    ExpectPoint(*V(body, 2 * N), 0, 0, 0, "bend point");
    ExpectPoint(*V(body, 2 * N + 1), 10, 10, 10, "top corner");
    // Bottom face 1 fans from the bend point over B2 down to B1; the cut pair wraps (last, first).
    EXPECT_EQ(Indices(body, body->faces.GetByIndex(0)), (std::vector<int> { 2 * N, 7, 6, 5, 4, 3 }));
    EXPECT_EQ(Indices(body, body->faces.GetByIndex(1)), (std::vector<int> { 2 * N, 3, 2, 1, 0 }));
    EXPECT_EQ(Indices(body, body->faces.GetByIndex(2)), (std::vector<int> { 2 * N, 10, 9, 8, 7 }));
    EXPECT_EQ(Indices(body, body->faces.GetByIndex(3)),
        (std::vector<int> { 2 * N + 1, N + 3, N + 4, N + 5, N + 6, N + 7 }));
    EXPECT_EQ(Indices(body, body->faces.GetByIndex(body->faces.GetNodeNum() - 4)),
        (std::vector<int> { 0, 2 * N + 1, 2 * N }));
    // Every edge of the bottom, top and cut faces is flagged 1.
    for (int i : { 0, 1, 2, 3, 4, 5, body->faces.GetNodeNum() - 1 }) {
        const std::vector<int> flags = Flags(body->faces.GetByIndex(i));
        EXPECT_TRUE(std::all_of(flags.begin(), flags.end(), [](int f) { return f == 1; })) << i;
    }
}

TEST_F(PlankSolid, ColourByStyle)
{
    const std::pair<int, uint32_t> cases[] = { { PLANK_STYLE_ORDINARY, uint32_t(sys.partColor[kColorPlank]) },
        { PLANK_STYLE_JOINT, uint32_t(sys.partColor[kColorJoint]) }, { PLANK_STYLE_PAD, 0x0080FF00u },
        { 5, 0x0080FF00u } };
    for (auto [style, colour] : cases) {
        CPlankPart* plate = MakePlank(1, 10, { { 0, 0, 1 }, { 100, 0, 1 }, { 0, 100, 1 } });
        plate->plankStyle = style;
        CPlankSolidMaker maker;
        maker.CreatePlankSolid(plate);
        EXPECT_EQ(plate->body->faces.GetByIndex(0)->color, colour) << style;
    }
    CPlankPart* plate = MakePlank(1, 10, { { 0, 0, 1 }, { 100, 0, 1 }, { 0, 100, 1 } });
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate, 0x123456);
    EXPECT_EQ(plate->body->faces.GetByIndex(4)->color, 0x123456u);
}

TEST_F(PlankSolid, SecondRequestKeepsTheCachedBody)
{
    CPlankPart* plate = MakeTwoFace(true);
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate);
    fBody* body = plate->body;
    f3dPolyFace* firstFace = body->faces.GetByIndex(0);
    tower.SetModified(0);
    maker.CreatePlankSolid(plate);
    EXPECT_EQ(plate->body, body);
    EXPECT_EQ(body->faces.GetByIndex(0), firstFace);
    EXPECT_EQ(body->faces.GetNodeNum(), 14);
    EXPECT_EQ(tower.IsModified(), 0);
    // A changed plate is rebuilt into the same body object, from empty.
    plate->SetThick(12);
    maker.CreatePlankSolid(plate);
    EXPECT_EQ(plate->body, body);
    EXPECT_EQ(body->faces.GetNodeNum(), 14);
    EXPECT_EQ(body->vertices.GetNodeNum(), 20);
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    EXPECT_EQ(tower.IsModified(), 1);
}
