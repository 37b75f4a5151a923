// Where the cross plate puts its bolts: each pair on a crossing angle clear of the other angle, the
// further pairs stepping away from the crossing at the spacing of the bolt spacing table, the
// central bolt where the gauge lines cross, and an outline that holds every bolt.
//
// The tower, worked out by hand (z grows downwards; the front face is the plane y = 0):
//   A from (-1000, 0, 0) to (1000, 0, 2000) and B from (1000, -8, 0) to (-1000, -8, 2000), both
//   75x6, crossing square to each other at C (0, 0, 1000) 8 mm apart. A's X leg lies at y = 0
//   with its outer face toward B, its Y leg reaching back to +y; B's X leg lies at y = -8 facing
//   A, its Y leg reaching to -y. The legs are turned as the program designs them (Y-leg normal =
//   X-leg normal x axis). With a = (1, 0, 1)/√2 along A and b = (-1, 0, 1)/√2 along B, A's X leg
//   runs along b' = (1, 0, -1)/√2 = -b and B's X leg along -a.
//   For a 75 leg: gauge g 40, bolt M20, spacing 60, outer-hole clearance 25.
//   A bolt on A's gauge line (C + 40 b' + t a) where B's gauge line at x (C - x a + l b) crosses
//   it stands at t = -x: the ridge-side bolt (x = -25) at t = 25 toward A's end, the edge-side
//   bolt (x = 75 + 25) at t = -100 toward A's start; every further pair 60 further out. On B the
//   same by symmetry: C - 40 a + m b with m = 25 + 60 i and m = -100 - 60 i. The central bolt
//   stands where the two gauge lines cross: C + 40 b' - 40 a.
#include "design_fixture.h"

#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/parts/bolt/lspart.h"
#include "platform/ui.h"

#include <cmath>
#include <vector>

using namespace designtest;

namespace {

const double kR = 1 / std::sqrt(2.0);
const f3dPoint kC(0, 0, 1000);
const f3dPoint kAlongA(kR, 0, kR);
const f3dPoint kAlongB(-kR, 0, kR);

class CrossPlankBoltsTest : public DesignTest {
protected:
    CJgPart* Angle(CNode* s, CNode* e, f3dPoint normX, double yShift)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = s;
        jg->endNode = e;
        jg->SetLayer("SXQ");
        jg->classFlags = 1;
        jg->wingWide = 75;
        jg->wingThick = 6;
        jg->SetStartPos(s->pos + f3dPoint(0, yShift, 0));
        jg->SetEndPos(e->pos + f3dPoint(0, yShift, 0));
        jg->SetWingNormX(normX, 1);
        jg->SetWingNormY(normX ^ (e->pos - s->pos).normalized(), 1);
        jg->RefreshGauges();
        return jg;
    }
    // The tower above; with `fixtureLegs` the diagonals of the design fixture turned to face each
    // other 8 mm apart instead: the same ridge lines and X legs, but A's Y-leg normal turned the
    // other way (along its X leg), which must not change where any bolt goes.
    CrossingDiagonals Make(bool fixtureLegs)
    {
        if (fixtureLegs) {
            CrossingDiagonals c = MakeCrossingDiagonals();
            c.b->SetWingNormX(f3dPoint(0, 1, 0), 1);
            c.b->SetStartPos(c.b->GetStartPos() + f3dPoint(0, -8, 0));
            c.b->SetEndPos(c.b->GetEndPos() + f3dPoint(0, -8, 0));
            return c;
        }
        CrossingDiagonals c {};
        c.a = Angle(Node(-1000, 0, 0), Node(1000, 0, 2000), f3dPoint(0, -1, 0), 0);
        c.b = Angle(Node(1000, 0, 0), Node(-1000, 0, 2000), f3dPoint(0, 1, 0), -8);
        c.cross = Node(0, 0, 1000);
        c.cross->attachType = NODE_ATTACH_CROSS;
        c.cross->attachJg[0] = c.a->handle;
        c.cross->attachJg[1] = c.b->handle;
        c.cross->fatherJgHandle = c.a->handle;
        return c;
    }
    void AnswerPlate()
    {
        ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 3; });
        ui.AnswerDialog("CDesCrossLjbDlg", IDOK);
    }
    void AnswerBolts(int count)
    {
        ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [count](CJgEndParaDlg& d) {
            EXPECT_EQ(d.m_nLsSpace, 60);
            EXPECT_EQ(d.m_nOuterHoleGap, 25);
            d.m_nLsCount = count;
        });
    }

    // Where the pair bolts of n bolts stand on a crossing angle: on the gauge line through
    // `gaugeAt` (the point of the crossing on it) at the distances worked out above along `along`.
    static std::vector<f3dPoint> PairPlaces(int n, f3dPoint gaugeAt, f3dPoint along)
    {
        std::vector<f3dPoint> out;
        for (int i = 0; i < n / 2; ++i) {
            out.push_back(gaugeAt + along * (25.0 + 60 * i));
            out.push_back(gaugeAt + along * (-100.0 - 60 * i));
        }
        return out;
    }

    // Counts the bolts of the tower standing at p in the plane of the plate (x and z).
    int BoltsAt(const f3dPoint& p) const
    {
        int n = 0;
        for (CLsPart* l = const_cast<CTower&>(tower).Ls.GetFirst(); l; l = const_cast<CTower&>(tower).Ls.GetNext()) {
            const f3dPoint q = l->GetBasePoint();
            if (std::fabs(q.x - p.x) < 0.01 && std::fabs(q.z - p.z) < 0.01)
                ++n;
        }
        return n;
    }

    // Signed distance of a point inside the closed outline (plate coordinates) from its nearest
    // edge; negative outside.
    static double InsideBy(const std::vector<f3dPoint>& outline, const f3dPoint& p)
    {
        bool inside = false;
        double nearest = 1e300;
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const f3dPoint& a = outline[i];
            const f3dPoint& b = outline[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
            const double dx = b.x - a.x, dy = b.y - a.y;
            double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
            t = std::fmax(0, std::fmin(1, t));
            nearest = std::fmin(nearest, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
        }
        return inside ? nearest : -nearest;
    }
};

TEST_F(CrossPlankBoltsTest, PairsStepAwayFromTheCrossingAtTheTableSpacing)
{
    const struct {
        int onA, onB;
        bool rays;
        bool fixtureLegs;
    } rows[] = {
        { 1, 1, false, false },
        { 2, 2, false, false },
        { 3, 3, false, false },
        { 4, 4, false, false },
        { 4, 2, false, false },
        { 1, 4, false, false },
        { 1, 1, true, false },
        { 2, 2, true, false },
        { 3, 3, true, false },
        { 4, 4, true, false },
        { 2, 2, false, true },
        { 4, 4, false, true },
        { 3, 1, false, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.onA << " bolts on A, " << row.onB << " on B"
                                        << (row.rays ? ", two rays" : "")
                                        << (row.fixtureLegs ? ", fixture legs" : ""));
        tower.Empty();
        CrossingDiagonals c = Make(row.fixtureLegs);
        if (row.rays) {
            // A ray to the right between A's end and B's start, one from below between the ends.
            Angle(c.cross, Node(1000, 0, 1000), f3dPoint(0, -1, 0), 0);
            Angle(Node(0, 0, 2000), c.cross, f3dPoint(0, 1, 0), -8);
        }
        AnswerPlate();
        AnswerBolts(row.onA);
        AnswerBolts(row.onB);
        for (int ray = 0; row.rays && ray < 2; ++ray) {
            ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) { d.m_nLsCount = 2; });
            ui.AnswerDialog("CJgOddLsDlg", IDOK);
        }
        ASSERT_EQ(DesignNodePlank(ctx, c.cross), 1);
        CPlankPart* plate = tower.Plank.GetFirst();
        ASSERT_NE(plate, nullptr);

        const f3dPoint onA = kC + kAlongB * -40.0; // A's gauge line at the crossing
        const f3dPoint onB = kC + kAlongA * -40.0;
        const f3dPoint central = kC + kAlongB * -40.0 + kAlongA * -40.0;
        const std::vector<f3dPoint> boltsA = PairPlaces(row.onA, onA, kAlongA);
        const std::vector<f3dPoint> boltsB = PairPlaces(row.onB, onB, kAlongB);
        const size_t total = boltsA.size() + boltsB.size() + 1 + (row.rays ? 4 : 0);
        EXPECT_EQ(static_cast<size_t>(tower.Ls.GetNodeNum()), total);
        EXPECT_EQ(static_cast<size_t>(plate->lsRefList->GetNodeNum()), total);
        EXPECT_EQ(static_cast<size_t>(c.a->lsRefList->GetNodeNum()), boltsA.size() + 1);
        EXPECT_EQ(static_cast<size_t>(c.b->lsRefList->GetNodeNum()), boltsB.size() + 1);
        // Every bolt at its own place: none left on the crossing or on another bolt.
        EXPECT_EQ(BoltsAt(central), 1);
        for (const f3dPoint& p : boltsA)
            EXPECT_EQ(BoltsAt(p), 1) << "A at " << p.x << ", " << p.z;
        for (const f3dPoint& p : boltsB)
            EXPECT_EQ(BoltsAt(p), 1) << "B at " << p.x << ", " << p.z;

        // The bolts of A sit on the far face of the plate (the plate against A's leg), those of B
        // and the central bolt on B's outer face.
        for (CLsPart* l = tower.Ls.GetFirst(); l; l = tower.Ls.GetNext()) {
            if (!c.a->lsRefList->FromHandle(l->handle) && !c.b->lsRefList->FromHandle(l->handle))
                continue; // a ray's bolt
            const bool ofA = c.a->lsRefList->FromHandle(l->handle) && l->throughThick == 8 + 6;
            EXPECT_NEAR(l->GetBasePoint().y, ofA ? -8 : -14, 1e-6);
        }

        // The outline holds every bolt, no nearer its edge than half the end distance.
        std::vector<f3dPoint> outline;
        for (f3dPoint* v = plate->vertexList.GetFirst(); v; v = plate->vertexList.GetNext())
            outline.push_back(*v);
        ASSERT_GE(outline.size(), 3u);
        for (CLsPart* l = tower.Ls.GetFirst(); l; l = tower.Ls.GetNext()) {
            f3dPoint p = l->GetBasePoint();
            coord_trans(p, plate->ucs, 0);
            EXPECT_GE(InsideBy(outline, p), 15) << "bolt at " << l->GetBasePoint().x << ", " << l->GetBasePoint().z;
        }
    }
}

} // namespace
