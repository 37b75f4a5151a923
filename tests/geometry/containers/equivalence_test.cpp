// The fast paths of the region and interference tests give exactly what the plain algorithms give:
// each plain algorithm is written out here step by step and compared on many placements.
#include "plain_interference.h"
#include "shapes.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/containers/body.h"
#include "geometry/containers/polygon_rgn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Ray crossing over every side of the region, with no side skipped.
int PlainPtInRgn(const fPolygonRgn& rgn, const f3dPoint& pt)
{
    UCS_STRU ucs;
    if (!rgn.GetPolyUcs(ucs))
        return RGN_PT_OFF_PLANE;
    // The ray lies in the region's plane and runs midway between its two axes. The probes built
    // from diag in the test below use the same direction, so keep the two in step.
    f3dRay ray;
    ray.basePt = pt;
    ray.vec = ucs.axis_x * 0.5 + ucs.axis_y * 0.5;
    // coord_trans rewrites its argument, so a copy goes in. pt itself stays in the coordinates of
    // the corners, which the side tests below need.
    f3dPoint local = pt;
    coord_trans(local, ucs, 0);
    if (std::fabs(local.z) > 1e-9)
        return RGN_PT_OFF_PLANE;
    std::vector<f3dPoint> corners;
    // Side i is rebuilt from start points alone, as corner i to corner i + 1 with the last
    // wrapping to the first. This relies on the edges being listed in outline order.
    rgn.edges.ForEach([&](f3dAtomLine& edge) {
        corners.push_back(*edge.pStart);
        return true;
    });
    const size_t n = corners.size();
    // Crossings are summed in halves, because a ray through a corner meets both sides that share
    // it.
    double c = 0;
    for (size_t i = 0; i < n; ++i) {
        const f3dLine side(corners[i], corners[(i + 1) % n]);
        f3dPoint meet;
        const int code = Int3dlr(side, ray, meet);
        // Code 0 adds no crossing, but the point may still lie on this side within 1e-9, and a
        // point on the boundary counts as inside.
        if (code == 0 && side.PtInLine(pt, 1e-9) > 0)
            return RGN_PT_INSIDE;
        if (code == 1)
            c += 1;
        if (code == 2) {
            if (meet == pt)
                return RGN_PT_INSIDE;
            // The corner is judged once, from the side that ends there. If both neighbouring
            // corners lie on the same side of the ray, the outline is touched and not crossed: 1 +
            // 0.5 here and 0.5 from the next side make 2, which is even. A true crossing gets 0.5
            // + 0.5 = 1, which is odd.
            if (meet == corners[(i + 1) % n]) {
                const f3dPoint e1 = corners[i] - corners[(i + 1) % n];
                const f3dPoint e2 = corners[(i + 2) % n] - corners[(i + 1) % n];
                if (((ray.vec ^ e1) * (ray.vec ^ e2)) > 0)
                    c += 1;
            }
            c += 0.5;
        }
    }
    // The cast drops a left-over half, so a sum of 1.5 is judged as 1.
    return (static_cast<long>(c) % 2 == 1) ? RGN_PT_INSIDE : RGN_PT_OUTSIDE;
}

// Corners run counterclockwise from angle 0 at z = 0. The first corner is not repeated at the end,
// since the region closes itself.
std::vector<f3dPoint> Circle(int sides, double cx, double cy, double r)
{
    std::vector<f3dPoint> pts;
    for (int k = 0; k < sides; ++k)
        pts.emplace_back(cx + r * std::cos(2 * M_PI * k / sides), cy + r * std::sin(2 * M_PI * k / sides), 0);
    return pts;
}

TEST(Equivalence, PointInRegionMatchesThePlainRayCrossing)
{
    // The set mixes convex and concave outlines, few and many sides, and large coordinates where
    // rounding is coarser.
    const std::vector<std::vector<f3dPoint>> polygons = {
        { f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), f3dPoint(1, 1, 0), f3dPoint(0, 1, 0) },
        { f3dPoint(0, 0, 0), f3dPoint(2, 0, 0), f3dPoint(2, 1, 0), f3dPoint(1, 1, 0), f3dPoint(1, 2, 0),
            f3dPoint(0, 2, 0) },
        { f3dPoint(-2, -1, 0), f3dPoint(2, -1, 0), f3dPoint(2, 2, 0) }, Circle(40, 0.3, 0.2, 1.1),
        Circle(96, 1e5, 1e5, 1000),
        { f3dPoint(0, 0, 0), f3dPoint(3, 0, 1), f3dPoint(3, 2, 1), f3dPoint(0, 2, 0) }, // slanted plane
    };
    int compared = 0;
    for (const auto& poly : polygons) {
        fPolygonRgn rgn;
        ASSERT_EQ(rgn.CreatePolygonRgn(poly.data(), static_cast<int>(poly.size())), 1);
        UCS_STRU ucs;
        ASSERT_EQ(rgn.GetPolyUcs(ucs), 1);
        std::vector<f3dPoint> probes;
        // For the unit square mid is (0.5, 0.5) and span is about 1.414, so the grid reaches 1.2
        // spans, about 1.7, to either side of mid and covers points well outside too.
        const f3dPoint mid = poly[0] + (poly[poly.size() / 2] - poly[0]) * 0.5;
        const double span = (poly[poly.size() / 2] - poly[0]).mod();
        // A step of 1 gives 25 x 25 = 625 grid points, a step of 3 gives 9 x 9 = 81. This limits
        // the work on the many-sided outlines.
        const int gridStep = poly.size() > 12 ? 3 : 1;
        for (int i = -12; i <= 12; i += gridStep) {
            for (int j = -12; j <= 12; j += gridStep)
                probes.push_back(mid + ucs.axis_x * (span * i / 10.0) + ucs.axis_y * (span * j / 10.0));
        }
        const size_t step = poly.size() > 12 ? 9 : 1; // a sample of the sides of the many-sided ones
        for (size_t k = 0; k < poly.size(); k += step) {
            const f3dPoint& a = poly[k];
            const f3dPoint& b = poly[(k + 1) % poly.size()];
            // This is a unit vector in the plane, square to the side. Offsets of both signs are
            // used, so the test does not depend on which way it points.
            const f3dPoint inward = ucs.axis_z ^ (b - a).normalized();
            probes.push_back(a);
            for (double t : { 0.0, 0.25, 0.5, 1.0 }) {
                // The offsets fall on both sides of the 1e-9 tolerance in PlainPtInRgn: 1e-10
                // still counts as on the side, 1e-7 does not.
                for (double off : { 0.0, 1e-10, -1e-10, 1e-7, -1e-7, 1e-4, -1e-4 })
                    probes.push_back(a + (b - a) * t + inward * off);
            }
            // Points whose ray passes exactly through corner a.
            const f3dPoint diag = (ucs.axis_x + ucs.axis_y).normalized();
            // Stepping back from the corner along the ray direction sends these probes into the
            // corner branch of PlainPtInRgn, which grid points seldom reach.
            for (double back : { 0.01, 0.5, 2.0 })
                probes.push_back(a - diag * back);
        }
        for (const f3dPoint& p : probes) {
            ASSERT_EQ(rgn.PtInRgn(p), PlainPtInRgn(rgn, p)) << p.x << ", " << p.y << ", " << p.z;
            ++compared;
        }
    }
    // Guards against a change to the loops that would quietly leave little to compare. The six
    // outlines give 3718 probes as written.
    EXPECT_GT(compared, 2000);
}

// Handles one ordering of the two bodies, so callers run it both ways and join the answers.
// PlainPtInRgn is handed in as the point test, so the scan need not lean on the PtInRgn under
// test.
bool PlainPass(const fBody& edges, const fBody& faces)
{
    return plainscan::PlainPass(edges, faces, PlainPtInRgn);
}

TEST(Equivalence, InterferenceMatchesThePlainScan)
{
    struct Placement {
        double dx, dy, dz, size;
    };
    std::vector<Placement> placements;
    // The first cube spans 0 to 1, so a box at 1 + gap overlaps it by -gap when gap is negative
    // and stands clear by gap when it is positive.
    for (double gap : { -0.5, -1e-6, -1e-10, 0.0, 1e-10, 1e-8, 1e-6, 1e-3, 0.5 })
        placements.push_back({ 1 + gap, 0, 0, 1 });
    // Shifted along the diagonal, the cubes can meet only near the corner (1, 1, 1), and at gap 0
    // they share just that point.
    for (double gap : { -0.3, 0.0, 1e-9, 1e-5 })
        placements.push_back({ 1 + gap, 1 + gap, 1 + gap, 1 });
    placements.push_back({ 0.25, 0.25, 0.25, 0.5 }); // inside, apart from the walls
    placements.push_back({ 0.25, 0.25, 0.0, 0.5 }); // inside, on the floor
    placements.push_back({ -0.5, -0.5, -0.5, 2 }); // around
    placements.push_back({ 0.5, 0.5, 0.5, 1e-7 }); // a speck inside
    placements.push_back({ 1.0, 1.0, 1.0, 1e-7 }); // a speck on the corner
    placements.push_back({ 3e4, 0, 0, 1 });
    for (const Placement& p : placements) {
        fBody a, b;
        shapes::Cube(a, 0, 0, 0, 1);
        shapes::Box(b, p.dx, p.dy, p.dz, p.size, p.size, p.size);
        const int plain = (PlainPass(a, b) || PlainPass(b, a)) ? 1 : 0;
        EXPECT_EQ(a.IsIntWith(&b), plain) << p.dx << ", " << p.dy << ", " << p.dz << " size " << p.size;
        // The answer must not depend on which body is asked.
        EXPECT_EQ(b.IsIntWith(&a), plain) << p.dx << ", " << p.dy << ", " << p.dz << " size " << p.size;
    }
}

// A prism of `sides` side faces standing on the circle (cx, cy, r), from z0 up by height.
void Prism(fBody& body, int sides, double cx, double cy, double z0, double r, double height)
{
    // Indices are counted from the vertices already present, so a prism can be added to a body
    // that is not empty.
    const int base = body.vertices.GetNodeNum();
    // The lower ring takes indices base to base + sides - 1 and the upper ring the next sides
    // indices, so adding sides to an index moves straight up.
    for (int level = 0; level < 2; ++level) {
        for (int k = 0; k < sides; ++k)
            body.vertices.append(cx + r * std::cos(2 * M_PI * k / sides),
                cy + r * std::sin(2 * M_PI * k / sides), z0 + level * height, 0);
    }
    for (int k = 0; k < sides; ++k) {
        const int next = (k + 1) % sides;
        f3dPolyFace* side = body.faces.append();
        // The end index comes before the start index, and a start of -1 continues from the
        // previous edge. The face runs k, next, next above, k above and back to k, which turns its
        // normal outward. At the last k, next wraps to 0.
        body.NewEdgeLine(side, base + next, base + k, 1);
        body.NewEdgeLine(side, base + sides + next, -1, 1);
        body.NewEdgeLine(side, base + sides + k, -1, 1);
        body.NewEdgeLine(side, base + k, -1, 1);
    }
    f3dPolyFace* bottom = body.faces.append();
    // The lower ring is walked backwards, from 0 to sides - 1 and down to 0 again, so that this
    // face looks down, out of the solid.
    body.NewEdgeLine(bottom, base + sides - 1, base, 1);
    for (int k = sides - 2; k >= 0; --k)
        body.NewEdgeLine(bottom, base + k, -1, 1);
    f3dPolyFace* top = body.faces.append();
    body.NewEdgeLine(top, base + sides + 1, base + sides, 1);
    // At k = sides the remainder is 0, which closes the outline at the first upper vertex.
    for (int k = 2; k <= sides; ++k)
        body.NewEdgeLine(top, base + sides + k % sides, -1, 1);
}

TEST(Equivalence, InterferenceOfPrismsMatchesThePlainScan)
{
    struct Placement {
        double cx, cy, z0, r, height;
    };
    // Each b is set against a prism of radius 100 and height 1000 at the origin. With 16 sides
    // there are corners at 0 and 180 degrees, so cx = 200 makes two upright edges coincide. At
    // (160, 160) the centres are about 226 apart, more than 100 + 100, though the boxes overlap
    // from 60 to 100 on both axes.
    const Placement placements[] = {
        { 150, 0, 500, 100, 1000 }, // overlapping
        { 200, 0, 0, 100, 1000 }, // side by side, touching at an edge
        { 200.01, 0, 0, 100, 1000 }, // apart by a hair
        { 160, 160, 0, 100, 1000 }, // apart, boxes overlap
        { 0, 0, 100, 50, 500 }, // nested
        { 0, 0, 1000, 50, 500 }, // standing on the top
        { 0, 0, -300, 50, 2000 }, // a thin rod through both ends
        { 95, 0, 200, 10, 300 }, // poking through the wall
        { 0, 0, 0, 100, 1000 }, // the same prism
        { 5000, 0, 0, 100, 1000 }, // far apart
    };
    for (const Placement& p : placements) {
        fBody a, b;
        Prism(a, 16, 0, 0, 0, 100, 1000);
        Prism(b, 16, p.cx, p.cy, p.z0, p.r, p.height);
        const int plain = (PlainPass(a, b) || PlainPass(b, a)) ? 1 : 0;
        EXPECT_EQ(a.IsIntWith(&b), plain) << p.cx << ", " << p.cy << ", " << p.z0 << " r " << p.r;
        EXPECT_EQ(b.IsIntWith(&a), plain) << p.cx << ", " << p.cy << ", " << p.z0 << " r " << p.r;
    }
}

} // namespace
