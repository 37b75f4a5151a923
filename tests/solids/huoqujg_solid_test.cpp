// CJgSolidMaker for bent angles: the chain walk, bend zones, caps, colours, holes, caching and failures.
#include "closed_solid.h"
#include "solid_fixture.h"
#include "solids/jg_solid_maker.h"

#include "model/parts/angle/huoqujg.h"
#include "model/parts/node/node.h"

#include <cmath>
#include <vector>

using solidtest::ClosedSolidProblems;
using solidtest::SignedVolume;
using solidtest::SolidTest;

namespace {

bool HasVertexNear(fBody* body, const f3dPoint& p, double tol = 1e-6)
{
    bool found = false;
    body->vertices.ForEach([&](f3dPoint& v) {
        found = found || (v - p).mod() < tol;
        return !found;
    });
    return found;
}

int FacesOfColor(fBody* body, uint32_t color, int edgesWanted = 0)
{
    int n = 0;
    body->faces.ForEach([&](f3dPolyFace& f) {
        if (f.color == color && (edgesWanted == 0 || f.outerEdges.GetNodeNum() == edgesWanted))
            ++n;
        return true;
    });
    return n;
}

} // namespace

// Segments are laid along a chain of points; the legs of every piece keep their place along the
// chain: the X leg (seen along the chain) lies in the plane y = 0 on the +x side of the ridge, the
// Y leg faces along +y. A segment stored backwards swaps its X and Y legs, as an angle walked the
// other way round does.
class HuoQuSolid : public SolidTest {
protected:
    CNode* Node(const f3dPoint& p)
    {
        CNode* node = tower.Node.Add(true);
        node->pos = p;
        return node;
    }

    // Leg normals, seen along the chain, of a segment running along dir in the x-z plane.
    static void ChainNormals(const f3dPoint& dir, f3dPoint& nX, f3dPoint& nY)
    {
        nX.Set(0, -1, 0);
        const f3dPoint xLeg = (dir ^ nX).normalized();
        nY = -xLeg;
    }

    CJgPart* Seg(CNode* from, CNode* to, bool reversed, double w = 100, double t = 10)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->wingWide = w;
        jg->wingThick = t;
        jg->material = 'S';
        f3dPoint nX;
        f3dPoint nY;
        ChainNormals((to->pos - from->pos).normalized(), nX, nY);
        if (reversed) {
            std::swap(from, to);
            std::swap(nX, nY);
        }
        jg->startNode = from;
        jg->endNode = to;
        jg->startPos = from->pos;
        jg->endPos = to->pos;
        jg->normX = nX;
        jg->normY = nY;
        jg->classFlags = JG_CLASS_SEGMENT;
        return jg;
    }

    CHuoQuJgPart* Bent(std::initializer_list<CJgPart*> segs)
    {
        CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
        for (CJgPart* s : segs) {
            *bent->segList.AppendNode() = s;
            bent->wingWide = segs.begin()[0]->wingWide;
            bent->wingThick = segs.begin()[0]->wingThick;
            s->bentJgHandle = bent->handle;
        }
        bent->isModified = 1;
        return bent;
    }

    // A chain (0,0,0) - (0,0,1000) - 1000 further at angle alpha from z towards -x.
    void TwoSegments(double alpha, bool reverseFirst, bool reverseSecond, double offset)
    {
        a = Node(f3dPoint(0, 0, 0));
        b = Node(f3dPoint(0, 0, 1000));
        c = Node(f3dPoint(-1000 * std::sin(alpha), 0, 1000 + 1000 * std::cos(alpha)));
        r = Seg(a, b, reverseFirst);
        s = Seg(b, c, reverseSecond);
        r->rodAttrA = offset;
        s->rodAttrA = offset;
        bent = Bent({ r, s });
    }

    CNode* a = nullptr;
    CNode* b = nullptr;
    CNode* c = nullptr;
    CJgPart* r = nullptr;
    CJgPart* s = nullptr;
    CHuoQuJgPart* bent = nullptr;
};

// Two segments meeting at their common start node: one body with two caps, twelve bend-zone
// triangles and the six side faces of each segment; the second segment starts on the bend zone.
TEST_F(HuoQuSolid, TwoSegmentsMakeOneClosedBody)
{
    TwoSegments(60 * DEGREE_TO_RAD, true, false, 30);
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    ASSERT_NE(bent->body, nullptr);
    fBody* body = bent->body;
    EXPECT_EQ(body->vertices.GetNodeNum(), 24); // near, far, bend section, last far
    EXPECT_EQ(body->faces.GetNodeNum(), 12 + 2 + 12);
    EXPECT_EQ(FacesOfColor(body, uint32_t(sys.partColor[kColorHuoQu]), 3), 12);
    EXPECT_EQ(FacesOfColor(body, uint32_t(sys.partColor[kColorJgEdge])), 4);
    EXPECT_EQ(FacesOfColor(body, uint32_t(sys.partColor[kColorJg]), 6), 2); // the caps
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    EXPECT_GT(SignedVolume(*body), 0);
    EXPECT_EQ(bent->isModified, 0);
    EXPECT_TRUE(ui.Messages().empty());
    // The bend sections stand g cot(beta) off the bend point along each segment: the bend turns by
    // 60 degrees, so beta is 60 degrees and the set-back 30 / tan(60).
    const double back = 30 / std::tan(60 * DEGREE_TO_RAD);
    EXPECT_TRUE(HasVertexNear(body, f3dPoint(0, 0, 1000 - back)));
    EXPECT_TRUE(HasVertexNear(body, b->pos + back * (c->pos - b->pos).normalized()));
    // Free ends: the heel of the first cap at the first segment's free end, of the last at C.
    EXPECT_TRUE(HasVertexNear(body, a->pos));
    EXPECT_TRUE(HasVertexNear(body, c->pos));
}

// Every way of storing the two segments (start or end at the bend) gives the same closed body.
TEST_F(HuoQuSolid, AllFourWaysOfMeetingGiveTheSameBody)
{
    double volume = 0;
    for (int k = 0; k < 4; ++k) {
        TwoSegments(45 * DEGREE_TO_RAD, k & 1, k & 2, 25);
        CJgSolidMaker maker;
        maker.CreateHuoQuJgSolid(bent);
        EXPECT_EQ(bent->body->vertices.GetNodeNum(), 24) << k;
        EXPECT_EQ(ClosedSolidProblems(*bent->body), "") << k;
        const double v = SignedVolume(*bent->body);
        EXPECT_GT(v, 0) << k;
        if (k == 0)
            volume = v;
        else
            EXPECT_NEAR(v, volume, 1e-9 * volume) << k;
    }
    // Two prisms of section 1900 and length 1000 less the set-backs, and the wedge between them.
    EXPECT_GT(volume, 1900.0 * 1900);
    EXPECT_LT(volume, 1900.0 * 2100);
}

// Without a bend offset the heels of both bend sections lie on the bend point and merge, and so do
// the outer tips of the leg folded across the bend: the triangles that shrink to lines are left out
// and the body still closes.
TEST_F(HuoQuSolid, ZeroBendOffsetMergesTheSharedPoints)
{
    TwoSegments(30 * DEGREE_TO_RAD, false, false, 0);
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    fBody* body = bent->body;
    EXPECT_EQ(body->vertices.GetNodeNum(), 22);
    EXPECT_EQ(FacesOfColor(body, uint32_t(sys.partColor[kColorHuoQu])), 8);
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    EXPECT_GT(SignedVolume(*body), 0);
}

TEST_F(HuoQuSolid, ThreeSegmentsTwoBends)
{
    a = Node(f3dPoint(0, 0, 0));
    b = Node(f3dPoint(0, 0, 1000));
    c = Node(f3dPoint(-500, 0, 1800));
    CNode* d = Node(f3dPoint(-600, 0, 2800));
    r = Seg(a, b, false);
    s = Seg(b, c, true);
    CJgPart* u = Seg(c, d, false);
    for (CJgPart* jg : { r, s, u })
        jg->rodAttrA = 20;
    bent = Bent({ r, s, u });
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    EXPECT_EQ(bent->body->vertices.GetNodeNum(), 6 * 6);
    EXPECT_EQ(FacesOfColor(bent->body, uint32_t(sys.partColor[kColorHuoQu])), 24);
    EXPECT_EQ(ClosedSolidProblems(*bent->body), "");
    EXPECT_GT(SignedVolume(*bent->body), 0);
}

// Ridge points that do not meet where the nodes do (2 mm or more apart) send the walk on to the next
// case and finally to the end-to-end one; the piece after such a bend starts on the bend zone's
// section, so the body still closes.
TEST_F(HuoQuSolid, RidgePointsApartFallThroughToEndToEnd)
{
    TwoSegments(40 * DEGREE_TO_RAD, true, false, 20);
    s->startPos = s->startPos + f3dPoint(3, 0, 0); // both start at B, 3 mm apart
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    fBody* body = bent->body;
    // Taken as meeting at their ends (A and C), the free ends are the two starts: B and B + 3.
    EXPECT_TRUE(HasVertexNear(body, b->pos));
    EXPECT_TRUE(HasVertexNear(body, s->startPos));
    EXPECT_EQ(ClosedSolidProblems(*body), "");

    TwoSegments(40 * DEGREE_TO_RAD, true, false, 20);
    s->startPos = s->startPos + f3dPoint(1.5, 0, 0); // within 2 mm: still the start-start case
    CJgSolidMaker again;
    again.CreateHuoQuJgSolid(bent);
    EXPECT_TRUE(HasVertexNear(bent->body, a->pos));
    EXPECT_TRUE(HasVertexNear(bent->body, c->pos));
    EXPECT_EQ(ClosedSolidProblems(*bent->body), "");
}

TEST_F(HuoQuSolid, FreeEndsTakeTheirOddments)
{
    TwoSegments(50 * DEGREE_TO_RAD, true, false, 20);
    r->endOddment = 40; // r is stored from B to A: its end is the free end A
    r->startOddment = 999; // the bend end: not used
    s->endOddment = -25;
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    EXPECT_TRUE(HasVertexNear(bent->body, f3dPoint(0, 0, -40)));
    EXPECT_TRUE(HasVertexNear(bent->body, c->pos - 25 * (c->pos - b->pos).normalized()));
    EXPECT_EQ(ClosedSolidProblems(*bent->body), "");
}

TEST_F(HuoQuSolid, WholeChainTakesTheFirstSegmentsSize)
{
    TwoSegments(50 * DEGREE_TO_RAD, false, false, 20);
    s->wingWide = 80;
    s->wingThick = 6;
    bent->wingWide = 63; // the bent angle's own size is overridden by the first segment's
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    const f3dPoint xLeg = ((c->pos - b->pos) ^ f3dPoint(0, -1, 0)).normalized();
    EXPECT_TRUE(HasVertexNear(bent->body, c->pos + 100 * xLeg));
    EXPECT_TRUE(HasVertexNear(bent->body, c->pos + f3dPoint(0, 100, 0)));
    EXPECT_EQ(maker.wingWide, 100);
    EXPECT_EQ(maker.wingThick, 10);
}

TEST_F(HuoQuSolid, ShortSegmentsTakeTheShortAngleColour)
{
    TwoSegments(50 * DEGREE_TO_RAD, false, false, 20);
    s->classFlags |= JG_CLASS_SHORT;
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    // Per piece: a cap and four leg faces in the piece's colour.
    EXPECT_EQ(FacesOfColor(bent->body, uint32_t(sys.partColor[kColorJg])), 5);
    EXPECT_EQ(FacesOfColor(bent->body, uint32_t(sys.partColor[kColorShortJg])), 5);
}

TEST_F(HuoQuSolid, SecondRequestKeepsTheCachedBody)
{
    TwoSegments(50 * DEGREE_TO_RAD, false, false, 20);
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    fBody* first = bent->body;
    const int faces = first->faces.GetNodeNum();
    f3dPolyFace* firstFace = first->faces.GetByIndex(0);
    tower.SetModified(0);
    maker.CreateHuoQuJgSolid(bent);
    EXPECT_EQ(bent->body, first);
    EXPECT_EQ(first->faces.GetNodeNum(), faces);
    EXPECT_EQ(first->faces.GetByIndex(0), firstFace);
    EXPECT_EQ(tower.IsModified(), 0);
    // A change of a segment marks the bent angle; the rebuild reuses the body object.
    s->SetModified();
    EXPECT_EQ(bent->isModified, 1);
    maker.CreateHuoQuJgSolid(bent);
    EXPECT_EQ(bent->body, first);
    EXPECT_EQ(first->faces.GetNodeNum(), faces);
    EXPECT_EQ(bent->isModified, 0);
    EXPECT_EQ(tower.IsModified(), 1);
}

TEST_F(HuoQuSolid, HolesInBothLegsOfASegment)
{
    TwoSegments(50 * DEGREE_TO_RAD, false, true, 20);
    r->showHoles = 1;
    AddHole(r, f3dPoint(50, 0, 400), f3dPoint(0, -1, 0)); // X leg (seen along the chain)
    AddHole(r, f3dPoint(0, 45, 600), f3dPoint(1, 0, 0)); // Y leg
    AddHole(s, b->pos + 300 * (c->pos - b->pos).normalized(), f3dPoint(0, 1, 0)); // s shows none
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    fBody* body = bent->body;
    EXPECT_EQ(body->vertices.GetNodeNum(), 24 + 2 * 24);
    EXPECT_EQ(body->faces.GetNodeNum(), 26 + 2 * 12);
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    int loops = 0;
    body->faces.ForEach([&](f3dPolyFace& f) {
        loops += f.innerLoops.GetNodeNum();
        return true;
    });
    EXPECT_EQ(loops, 4);
    // The show-all switch brings the third hole too.
    sys.showAllHoles = 1;
    bent->isModified = 1;
    maker.CreateHuoQuJgSolid(bent);
    EXPECT_EQ(bent->body->faces.GetNodeNum(), 26 + 3 * 12);
    EXPECT_EQ(ClosedSolidProblems(*bent->body), "");
}

TEST_F(HuoQuSolid, LostBoltIsShownAndTheFlagStays)
{
    TwoSegments(50 * DEGREE_TO_RAD, false, false, 20);
    s->showHoles = 1;
    s->GetLsRefList()->AppendEmpty();
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), "指针遭遇失败");
    EXPECT_EQ(bent->isModified, 1);
    // The first piece and its bend zone stay in the body.
    EXPECT_EQ(bent->body->vertices.GetNodeNum(), 18);
    // Without holes the reference is not looked at.
    s->showHoles = 0;
    maker.CreateHuoQuJgSolid(bent);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(bent->isModified, 0);
    EXPECT_EQ(ClosedSolidProblems(*bent->body), "");
}

// A bend that turns the member by less than 0.03 radians is refused; one of 0.05 is made.
TEST_F(HuoQuSolid, TooSlightBendIsRefused)
{
    TwoSegments(0.02, false, false, 20);
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    EXPECT_EQ(ui.LastMessage(), "火曲角度太小,工程上不需火曲!");
    EXPECT_EQ(bent->isModified, 1);

    ui.ClearEvents();
    TwoSegments(0.05, false, false, 20);
    maker.CreateHuoQuJgSolid(bent);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ClosedSolidProblems(*bent->body), "");
}

TEST_F(HuoQuSolid, SegmentNotInTheTowerIsLeftOut)
{
    TwoSegments(50 * DEGREE_TO_RAD, false, false, 20);
    CJgPart stray;
    stray.handle = 0x7777;
    stray.startNode = c;
    stray.endNode = Node(f3dPoint(-2000, 0, 2000));
    stray.startPos = c->pos;
    stray.endPos = stray.endNode->pos;
    stray.normX.Set(0, -1, 0);
    stray.normY = -((stray.endPos - stray.startPos) ^ stray.normX).normalized();
    *bent->segList.AppendNode() = &stray;
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(bent->isModified, 0);
    // Two pieces and two bend zones; the stray segment's piece is missing, so its end stays open.
    EXPECT_EQ(bent->body->vertices.GetNodeNum(), 6 * 5);
    EXPECT_NE(ClosedSolidProblems(*bent->body), "");
}

TEST_F(HuoQuSolid, SingleSegmentIsAStraightPiece)
{
    a = Node(f3dPoint(0, 0, 0));
    b = Node(f3dPoint(0, 0, 1000));
    r = Seg(a, b, false);
    r->startOddment = 10;
    bent = Bent({ r });
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    EXPECT_EQ(bent->body->vertices.GetNodeNum(), 12);
    EXPECT_EQ(bent->body->faces.GetNodeNum(), 8);
    EXPECT_EQ(ClosedSolidProblems(*bent->body), "");
    EXPECT_NEAR(SignedVolume(*bent->body), 1900.0 * 1010, 1e-6);
}

TEST_F(HuoQuSolid, NoSegmentsGiveAnEmptyBody)
{
    bent = Bent({});
    CJgSolidMaker maker;
    maker.CreateHuoQuJgSolid(bent);
    ASSERT_NE(bent->body, nullptr);
    EXPECT_EQ(bent->body->faces.GetNodeNum(), 0);
    EXPECT_EQ(bent->isModified, 0);
}
