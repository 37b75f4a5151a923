// CPlankPart outline measures: the rectangle outline, wrapping rectangles, area and the bolt edge check.
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/containers/polygon_rgn.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/rect.h"
#include "geometry/entities/scope.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/parts/plate/plankpart_profile.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Whether two edges of an outline that are not neighbours cross each other: an outline that does
// is no plate a cutter can make, whatever its bolts.
bool OutlineCrossesItself(const std::vector<f3dPoint>& v)
{
    auto side = [](const f3dPoint& p, const f3dPoint& q, const f3dPoint& r) {
        const double c = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return c > 1e-9 ? 1 : c < -1e-9 ? -1 : 0;
    };
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            const f3dPoint &a = v[i], &b = v[(i + 1) % n], &c = v[j], &d = v[(j + 1) % n];
            if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0)
                return true;
        }
    }
    return false;
}

std::vector<f3dPoint> OutlinePoints(fPtList& list)
{
    std::vector<f3dPoint> pts;
    pts.reserve(size_t(list.GetNodeNum()));
    list.ForEach([&](f3dPoint& v) {
        pts.push_back(v);
        return true;
    });
    return pts;
}

f3dPoint OutlineVertex(double x, double y)
{
    f3dPoint v(x, y, 0);
    v.feature = PLANK_FACE_BASE;
    return v;
}

// The corners of the convex hull of the outline (plate plane, x and y), each once, in the order the
// outline meets them; points on a hull edge are no corners. The L (0, 0), (530, 0), (530, 60),
// (60, 60), (60, 218), (0, 218) gives (0, 0), (530, 0), (530, 60), (60, 218), (0, 218).
std::vector<f3dPoint> HullInOutlineOrder(const std::vector<f3dPoint>& pts)
{
    const size_t n = pts.size();
    if (n < 3)
        return pts;
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return pts[a].x < pts[b].x || (pts[a].x == pts[b].x && pts[a].y < pts[b].y);
    });
    auto cross = [&](size_t o, size_t a, size_t b) {
        return (pts[a].x - pts[o].x) * (pts[b].y - pts[o].y) - (pts[a].y - pts[o].y) * (pts[b].x - pts[o].x);
    };
    // Andrew's monotone chain; a turn within this of straight is no corner.
    constexpr double kStraight = 1e-9;
    std::vector<size_t> chain(2 * n);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        while (k >= 2 && cross(chain[k - 2], chain[k - 1], order[i]) <= kStraight)
            --k;
        chain[k++] = order[i];
    }
    for (size_t i = n - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(chain[k - 2], chain[k - 1], order[i]) <= kStraight)
            --k;
        chain[k++] = order[i];
    }
    std::vector<bool> corner(n, false);
    for (size_t i = 0; i + 1 < k; ++i)
        corner[chain[i]] = true;
    std::vector<f3dPoint> hull;
    for (size_t i = 0; i < n; ++i)
        if (corner[i])
            hull.push_back(pts[i]);
    // All points on one line: the outline's own edges then.
    return hull.size() >= 2 ? hull : pts;
}

// Width and height of the outline's box in the frame along each edge; the edge whose box has the
// smallest area wins. Areas within a millionth of each other are a tie, which the box with the
// longer shorter side wins (the first of them when those agree too): two plates numbered alike
// whose outlines differ in the last digits get one rectangle, whatever the rounding of each edge.
// The quadrilateral (0, 0), (300, 0), (280, 190), (-94.7196439533526, 200) ties 394.7 x 200 along
// its first edge with 399.9 x 197.4 along its third; the first edge's box wins on both sides of the
// tie.
// The edges tried are those of the outline's convex hull: the smallest rectangle round a shape lies
// along an edge of its hull, and an outline with a notch has edges that no smallest rectangle lies
// along, and misses hull edges that it may (an L of 530 x 218 whose outline edges all give a wider
// box). The hull's corners are taken in the outline's order, so that a convex outline tries its own
// edges in its own order, ties included.
// False when no edge has a length.
bool SmallestEdgeBox(const std::vector<f3dPoint>& outline, double& width, double& height)
{
    constexpr double kAreaTie = 1e-6; // relative
    constexpr double kSideTie = 1e-6; // mm
    const std::vector<f3dPoint>& pts = outline;
    const std::vector<f3dPoint> hull = HullInOutlineOrder(outline);
    const size_t n = hull.size();
    double best = 1e16;
    bool found = false;
    for (size_t i = 0; i < n; ++i) {
        f3dPoint x = hull[(i + 1) % n] - hull[i];
        x.z = 0;
        if (!normalize(x))
            continue;
        UCS_STRU frame;
        frame.origin = hull[i];
        frame.axis_x = x;
        frame.axis_z.Set(0, 0, 1);
        frame.axis_y = frame.axis_z ^ x;
        SCOPE_STRU box;
        for (f3dPoint p : pts) {
            coord_trans(p, frame, 0);
            box.VerifyVertex(p);
        }
        const double w = std::max(box.fMaxX - box.fMinX, 0.0);
        const double h = std::max(box.fMaxY - box.fMinY, 0.0);
        const double area = w * h;
        const double tie = kAreaTie * best;
        bool wins = !found || area < best - tie;
        if (found && !wins && area <= best + tie)
            wins = std::min(w, h) > std::min(width, height) + kSideTie;
        if (wins) {
            best = area;
            width = w;
            height = h;
            found = true;
        }
    }
    return found;
}

} // namespace

//   An M24 bolt at (0, 0) and an M18 bolt at (100, 0) give (-40, 40), (-40, -40), (130, -40),
//   (130, 40).
int CPlankPart::DesignRectProfile()
{
    if (faceCount > 1 || lsRefList->GetLsCount(0) == 0)
        return 0;
    SCOPE_STRU box;
    for (CLsRef* ref = lsRefList->GetFirst(); ref; ref = lsRefList->GetNext()) {
        CLsPart* bolt = ref->GetLsPtr();
        if (!bolt)
            throw CPtrException();
        f3dPoint p = bolt->GetBasePoint();
        coord_trans(p, ucs, 0);
        const double e = PlankRectEdgeDistance(bolt->GetDiameter());
        box.VerifyVertex(f3dPoint(p.x - e, p.y + e, 0));
        box.VerifyVertex(f3dPoint(p.x + e, p.y + e, 0));
        box.VerifyVertex(f3dPoint(p.x + e, p.y - e, 0));
        box.VerifyVertex(f3dPoint(p.x - e, p.y - e, 0));
    }
    vertexList.Empty();
    vertexList.append(OutlineVertex(box.fMinX, box.fMaxY));
    vertexList.append(OutlineVertex(box.fMinX, box.fMinY));
    vertexList.append(OutlineVertex(box.fMaxX, box.fMinY));
    vertexList.append(OutlineVertex(box.fMaxX, box.fMaxY));
    return 1;
}

f2dRect CPlankPart::GetMinWrapRect(int mode)
{
    f2dRect rect;
    const std::vector<f3dPoint> pts = OutlinePoints(vertexList);
    if (pts.empty())
        return rect;
    if (mode == 1) {
        SCOPE_STRU box;
        for (const f3dPoint& p : pts)
            box.VerifyVertex(p);
        rect.SetRect(f2dPoint(box.fMinX, box.fMaxY), f2dPoint(box.fMaxX, box.fMinY));
        return rect;
    }
    double w = 0;
    double h = 0;
    if (SmallestEdgeBox(pts, w, h))
        rect.SetRect(f2dPoint(0, 0), f2dPoint(w, h));
    return rect;
}

double CPlankPart::GetMinRectArea()
{
    const std::vector<f3dPoint> pts = OutlinePoints(vertexList);
    if (pts.size() < 3)
        return 0.0;
    double w = 0;
    double h = 0;
    return SmallestEdgeBox(pts, w, h) ? w * h : 0.0;
}

// Triangles fanned from the first vertex, each counted with the side its third vertex lies on.
//   (0, 0), (100, 0), (100, 50), (0, 50) give 5000; the same points the other way round -5000.
double CPlankPart::CalArea()
{
    const std::vector<f3dPoint> q = OutlinePoints(vertexList);
    const size_t n = q.size();
    if (n < 3)
        return 0;
    double area = 0;
    const f2dPoint q0(q[0].x, q[0].y);
    for (size_t k = 1; k + 1 < n; ++k) {
        // The plane form answers a first and k-th vertex at one point with -1 instead of throwing;
        // such a triangle has no area anyway.
        const double s = DistOf2dPtLine(f2dPoint(q[k + 1].x, q[k + 1].y), q0, f2dPoint(q[k].x, q[k].y));
        const double t = CalTriArea(q[0].x, q[0].y, q[k].x, q[k].y, q[k + 1].x, q[k + 1].y);
        if (s > 0)
            area += t;
        else if (s < 0)
            area -= t;
    }
    return area;
}

int CPlankPart::CheckLsEdgeSpace(double tolerance, CString* fault)
{
    auto fails = [fault](CString text) {
        if (fault)
            *fault = std::move(text);
        return 0;
    };
    std::vector<f3dPoint> pts = OutlinePoints(vertexList);
    if (pts.size() < 3)
        return 1;
    if (faceCount == 3 && designType != 5) {
        // The bend point closes the unfolded region around the base face, between the cut pair.
        for (size_t i = 0; i < pts.size(); ++i) {
            if (pts[i].feature == PLANK_FACE_3 && pts[(i + 1) % pts.size()].feature == PLANK_FACE_2) {
                pts.insert(pts.begin() + std::ptrdiff_t(i) + 1, Bends().huoQuPoint);
                break;
            }
        }
    }
    for (f3dPoint& p : pts)
        p.z = 0;
    fPolygonRgn region;
    if (!region.CreatePolygonRgn(pts.data(), int(pts.size())))
        return fails("外形无法构成区域");
    // An outline that crosses itself keeps no edge distance anywhere near the crossing.
    if (OutlineCrossesItself(pts))
        return fails("外形自相交");
    const size_t m = pts.size();
    for (CLsRef* ref = lsRefList->GetFirst(); ref; ref = lsRefList->GetNext()) {
        CLsPart* bolt = ref->GetLsPtr();
        if (!bolt)
            throw CPtrException();
        const double e = PlankLsEdgeDistance(bolt->GetDiameter());
        f3dPoint P;
        GetLsSpreadPos(bolt, P);
        P.z = 0;
        if (region.PtInRgn(P) != RGN_PT_INSIDE)
            return fails(FormatText("0X%X螺栓不在板内", bolt->handle));
        for (size_t i = 0; i < m; ++i) {
            const f3dPoint& a = pts[i];
            const f3dPoint& b = pts[(i + 1) % m];
            f3dPoint F;
            double s = 0;
            if (!SnapPerp(&F, a, b, P, &s))
                continue;
            const int c = f3dLine(a, b).PtInLine(F, 1e-9);
            double room = s;
            if (c == -1)
                room = (P - b).mod();
            else if (c == -2)
                room = (P - a).mod();
            else if (c <= 0)
                continue;
            if (e - tolerance > room)
                return fails(FormatText("0X%X螺栓边距%.1f,应不小于%.0f", bolt->handle, room, e));
        }
    }
    return 1;
}
