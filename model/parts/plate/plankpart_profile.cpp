// CPlankPart::DesignProfile: the enveloping outline of a plate's bolt circles.
#include "model/parts/plate/plankpart_profile.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/plane2d.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/rect.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kTouchTol = 1e-9;
constexpr double kDegree = 0.017453292519943295;

// A bolt's edge-distance circle in the unfolded plane and the face it stands on.
struct BoltCircle {
    f2dCircle c;
    int face = 1;
    int R() const { return ftoi(c.radius); }
    f3dPoint Centre() const { return f3dPoint(c.centre.x, c.centre.y, 0); }
};

// A tangent segment of the hull, from circle a's tangent point to circle b's.
struct Segment {
    f2dLine line;
    int endRadius = 0; // of the circle at its end
    int endFace = 1;
};

f3dPoint P3(const f2dPoint& p)
{
    return f3dPoint(p.x, p.y, 0);
}

f3dPoint Vertex(const f3dPoint& p, int face)
{
    f3dPoint v(p.x, p.y, 0);
    v.feature = face;
    return v;
}

// The face whose normal lies nearest to the bolt's: the base face unless a bent face is strictly
// nearer. Normals are world directions on both sides.
int BoltFace(const CPlankPart& plate, f3dPoint n)
{
    if (plate.faceCount <= 1)
        return 1;
    normalize(n);
    f3dPoint z = plate.ucs.axis_z;
    normalize(z);
    double best = std::fabs(n * z);
    int face = 1;
    for (int i = 0; i <= plate.faceCount - 2 && i < 2; ++i) {
        f3dPoint h = plate.Bends().huoQuNorm[i];
        normalize(h);
        const double a = std::fabs(n * h);
        if (a > best) {
            best = a;
            face = i + 2;
        }
    }
    return face;
}

// The strip around collinear circles: from S's end to E's end, rS and rE wide on either side (both
// the larger of the two when `wide`).
std::vector<f3dPoint> Strip(const BoltCircle& S, const BoltCircle& E, bool wide = false)
{
    f3dPoint g = E.Centre() - S.Centre();
    if (!normalize(g))
        g.Set(1, 0, 0);
    f3dPoint f = f3dPoint(0, 0, 1) ^ g;
    normalize(f);
    const double rS = wide ? std::max(S.R(), E.R()) : S.R();
    const double rE = wide ? rS : E.R();
    const f3dPoint s = S.Centre();
    const f3dPoint e = E.Centre();
    return { Vertex(s - rS * g + rS * f, S.face), Vertex(s - rS * g - rS * f, S.face),
        Vertex(e + rE * g - rE * f, E.face), Vertex(e + rE * g + rE * f, E.face) };
}

// Gift wrapping from q0, counter-clockwise: the next hull circle is the first candidate whose right
// tangent from the current circle keeps every other circle on its left; of circles touching one
// tangent line the farthest is taken. A candidate without a common tangent (a circle inside the
// current one, or the other way round) is refused.
std::vector<size_t> Hull(const std::vector<BoltCircle>& circles, size_t q0)
{
    const size_t n = circles.size();
    std::vector<size_t> hull { q0 };
    size_t q = q0;
    for (size_t step = 0; step < n; ++step) {
        size_t next = n;
        for (size_t u = 0; u < n && next == n; ++u) {
            if (u == q)
                continue;
            f2dLine t;
            if (CalCirTangentAngleOfCircles(circles[q].c, circles[u].c, t) < 0)
                continue;
            const f2dPoint v(t.endPt.x - t.startPt.x, t.endPt.y - t.startPt.y);
            bool accepted = true;
            for (size_t w = 0; w < n && accepted; ++w) {
                if (w == q || w == u)
                    continue;
                const BoltCircle& W = circles[w];
                const double d = DistOf2dPtLine(W.c.centre, t.startPt, t.endPt);
                if (d < W.c.radius - kTouchTol) {
                    accepted = false;
                } else if (d < W.c.radius + kTouchTol) {
                    const f2dPoint fromStart(W.c.centre.x - t.startPt.x, W.c.centre.y - t.startPt.y);
                    const f2dPoint fromEnd(W.c.centre.x - t.endPt.x, W.c.centre.y - t.endPt.y);
                    if (v * fromStart > 0 && v * fromEnd > 0)
                        accepted = false;
                }
            }
            if (accepted)
                next = u;
        }
        if (next == n)
            continue;
        if (next == q0)
            break;
        hull.push_back(next);
        q = next;
    }
    return hull;
}

// The outline along the hull: a vertex at every crossing of neighbouring tangent segments, or two
// where the corner is sharper than the minimum angle (a chamfer tangent to the bolt circle there).
std::vector<f3dPoint> HullOutline(
    const std::vector<BoltCircle>& circles, const std::vector<size_t>& hull, double minAngle)
{
    std::vector<Segment> segs;
    const size_t m = hull.size();
    for (size_t i = 0; i < m; ++i) {
        const BoltCircle& Q = circles[hull[i]];
        const BoltCircle& U = circles[hull[(i + 1) % m]];
        const f3dPoint c = Q.Centre();
        const f3dPoint e = U.Centre();
        f3dPoint b = (e - c) ^ f3dPoint(0, 0, 1);
        normalize(b);
        const f3dPoint h1 = c + 20 * b;
        const f3dPoint h2 = e + 20 * b;
        Segment s;
        if (TangLine2dcc(Q.c, f2dPoint(h1.x, h1.y), U.c, f2dPoint(h2.x, h2.y), s.line) >= 1) {
            s.endRadius = U.R();
            s.endFace = U.face;
            segs.push_back(s);
        }
    }
    std::vector<f3dPoint> out;
    const size_t k = segs.size();
    for (size_t i = 0; i < k; ++i) {
        const Segment& S = segs[i];
        const Segment& R = segs[(i + 1) % k];
        f3dPoint u = P3(S.line.startPt) - P3(S.line.endPt);
        f3dPoint w = P3(R.line.endPt) - P3(R.line.startPt);
        normalize(u);
        normalize(w);
        const double theta = cal_angle_of_2vec(u, w);
        double x = 0;
        double y = 0;
        if (Int2dpl(S.line, R.line, x, y) <= 0)
            continue;
        const f3dPoint P(x, y, 0);
        if (minAngle * kDegree > theta) {
            const double r = S.endRadius;
            const double d = r * (1 - std::sin(theta / 2)) * 2 / std::sin(theta);
            out.push_back(Vertex(P + d * u, S.endFace));
            out.push_back(Vertex(P + d * w, S.endFace));
        } else {
            out.push_back(Vertex(P, S.endFace));
        }
    }
    return out;
}

// Where an edge from face 1 to face 2 crosses the bend line, the outline gets a bend vertex (code
// 12): a new one inside the edge, or the end vertex that lies on it.
void MarkBendCrossings(std::vector<f3dPoint>& pts, const f3dLine& bend)
{
    for (size_t i = 0; i < pts.size();) {
        const size_t n = pts.size();
        f3dPoint& cur = pts[i];
        f3dPoint& next = pts[(i + 1) % n];
        if (cur.feature + next.feature != 3) {
            ++i;
            continue;
        }
        const f3dLine edge(f3dPoint(cur.x, cur.y, 0), f3dPoint(next.x, next.y, 0));
        f3dPoint h;
        if (Int3dpl(edge, bend, h) <= 0) {
            ++i;
            continue;
        }
        if (edge.PtInLine(h, 1e-9) == 2) {
            pts.insert(pts.begin() + std::ptrdiff_t(i) + 1, Vertex(h, PLANK_FACE_BEND_12));
            i += 2;
            continue;
        }
        if (cur == h)
            cur.feature = PLANK_FACE_BEND_12;
        else
            next.feature = PLANK_FACE_BEND_12;
        ++i;
    }
}

} // namespace

int PlankLsEdgeDistance(int diameter)
{
    switch (diameter) {
    case 12:
        return 20;
    case 16:
        return 25;
    case 20:
        return 30;
    default:
        return 40;
    }
}

int PlankRectEdgeDistance(int diameter)
{
    return diameter == 24 ? 40 : diameter == 12 || diameter == 16 ? PlankLsEdgeDistance(diameter) : 30;
}

double CalCirTangentAngle(double x1, double y1, double r1, double x2, double y2, double r2, f2dLine& t)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const f2dPoint h1(x1 + dy, y1 - dx);
    const f2dPoint h2(x2 + dy, y2 - dx);
    f2dLine line;
    if (TangLine2dcc(f2dCircle(r1, x1, y1), h1, f2dCircle(r2, x2, y2), h2, line) != 1)
        return -1.0;
    t = line;
    return Cal2dLineAng(t.startPt, t.endPt);
}

double CalCirTangentAngleOfCircles(const f2dCircle& c1, const f2dCircle& c2, f2dLine& t)
{
    return CalCirTangentAngle(c1.centre.x, c1.centre.y, c1.radius, c2.centre.x, c2.centre.y, c2.radius, t);
}

// The new outline is made aside and replaces the old one only when it has three vertices or more,
// so that a plate whose bolts give no outline (none at all, two at one point) keeps the one it had.
//   One M20 bolt at (100, 50) on a flat plate gives (70, 80), (70, 20), (130, 20), (130, 80).
int CPlankPart::DesignProfile(double minAngle)
{
    if (faceCount >= 3)
        return 0;
    std::vector<BoltCircle> circles;
    for (CLsRef* ref = lsRefList->GetFirst(); ref; ref = lsRefList->GetNext()) {
        CLsPart* bolt = ref->GetLsPtr();
        if (!bolt)
            throw CPtrException();
        f3dPoint p;
        GetLsSpreadPos(bolt, p);
        BoltCircle bc;
        bc.c = f2dCircle(PlankLsEdgeDistance(bolt->GetDiameter()), p.x, p.y);
        bc.face = BoltFace(*this, bolt->GetWorkNorm());
        bc.c.feature = bc.face;
        // A bolt at the point of an earlier one adds no circle of its own (two circles about one
        // centre have no common tangent): the earlier circle stays, with the larger edge distance.
        auto same = std::find_if(circles.begin(), circles.end(), [&bc](const BoltCircle& other) {
            return (other.Centre() - bc.Centre()).mod() < kTouchTol;
        });
        if (same != circles.end()) {
            same->c.radius = std::max(same->c.radius, bc.c.radius);
            continue;
        }
        circles.push_back(bc);
    }
    // No bolt: nothing to design around.
    if (circles.empty())
        return 0;

    size_t q0 = 0;
    for (size_t i = 1; i < circles.size(); ++i) {
        if (circles[i].c.centre.y < circles[q0].c.centre.y)
            q0 = i;
    }
    size_t S = 0;
    size_t E = circles.size() > 1 ? 1 : 0;
    bool collinear = true;
    for (size_t i = 2; i < circles.size() && collinear; ++i) {
        const f3dLine line(circles[S].Centre(), circles[E].Centre());
        switch (line.PtInLine(circles[i].Centre(), 1e-9)) {
        case -2:
            S = i;
            break;
        case -1:
            E = i;
            break;
        case 0:
            collinear = false;
            break;
        default:
            break;
        }
    }

    std::vector<f3dPoint> outline;
    if (collinear) {
        outline = Strip(circles[S], circles[E]);
    } else {
        // Every other circle may lie inside two of them (or one): the hull is then a strip. Its two
        // tangents meet beyond the smaller circle only, so corners made from their crossings would
        // leave the larger circle's end open; a strip of the larger width holds both circles.
        const std::vector<size_t> hull = Hull(circles, q0);
        if (hull.size() < 3)
            outline = Strip(circles[hull.front()], circles[hull.back()], true);
        else
            outline = HullOutline(circles, hull, minAngle);
    }
    if (faceCount == 2)
        MarkBendCrossings(outline, Bends().huoQuLine[0]);
    if (outline.size() < 3)
        return 0;
    vertexList.Empty();
    for (const f3dPoint& v : outline)
        vertexList.append(v);
    return 1;
}
