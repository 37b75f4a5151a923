// The plate outline from the vertices the angle ends contributed: ordered by direction about the
// plate, faces kept together, bend crossings inserted, concave and redundant vertices removed.
#include "design/plate/plank_designer.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/plankpart.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double kEps = 1e-9;

bool IsBend(const f3dPoint& p)
{
    return p.feature > 10;
}

// Where the unbounded lines a1-a2 and b1-b2 of the plate plane meet; false when parallel.
bool MeetInPlane(const f3dPoint& a1, const f3dPoint& a2, const f3dPoint& b1, const f3dPoint& b2, f3dPoint& out)
{
    const double dx1 = a2.x - a1.x, dy1 = a2.y - a1.y;
    const double dx2 = b2.x - b1.x, dy2 = b2.y - b1.y;
    const double den = dx1 * dy2 - dy1 * dx2;
    if (std::fabs(den) < kEps)
        return false;
    const double s = ((b1.x - a1.x) * dy2 - (b1.y - a1.y) * dx2) / den;
    out.x = a1.x + s * dx1;
    out.y = a1.y + s * dy1;
    out.z = 0;
    return true;
}

// Whether q, a point of the line through a and b, lies on the segment between them.
bool Between(const f3dPoint& q, const f3dPoint& a, const f3dPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 < kEps)
        return false;
    const double t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2;
    return t >= -1e-6 && t <= 1 + 1e-6;
}

// The grouping exchange: vertex i and its next change places when its neighbours share a face
// and it has another one.
bool GroupExchange(std::vector<f3dPoint>& v, size_t i)
{
    const size_t n = v.size();
    const size_t prev = (i + n - 1) % n, next = (i + 1) % n;
    if (v[prev].feature == v[next].feature && v[i].feature != v[prev].feature) {
        std::swap(v[i], v[next]);
        return true;
    }
    return false;
}

// How far past its datum angle's ridge a bend crossing may lie before it is moved back (mm).
constexpr double kRidgeTolerance = 0.01;

// A two-face plate on a leg that bends at the node: face 1 lies on the datum angle's leg and stops
// short of its ridge, face 2 on the bent face's angle up to its ridge, and the bend line crosses
// the ridge where the leg bends. The straight edge from the last vertex of face 1 to the first of
// face 2 cuts the corner the ridge makes there, and its crossing of the bend line lay past the
// ridge, inside the plate the other face of the leg carries (1.9 mm on a leg bent from 1:8 to 1:4).
// Such a crossing goes back along the bend line onto the ridge: the plates of the leg's two faces
// meet at the ridge and share no volume. ridgeA-ridgeB is the ridge and inward the unit direction
// across the leg from it, both in plate coordinates.
void KeepBendCrossingsOffTheRidge(std::vector<f3dPoint>& v, const f3dLine& bend, const f3dPoint& ridgeA,
                                  const f3dPoint& ridgeB, const f3dPoint& inward)
{
    auto across = [&](const f3dPoint& p) { return (p.x - ridgeA.x) * inward.x + (p.y - ridgeA.y) * inward.y; };
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        f3dPoint& c = v[i];
        if (c.feature != PLANK_FACE_BEND_12 || across(c) > -kRidgeTolerance)
            continue;
        const f3dPoint& prev = v[(i + n - 1) % n];
        const f3dPoint& next = v[(i + 1) % n];
        const f3dPoint* face1 = prev.feature == PLANK_FACE_BASE ? &prev : next.feature == PLANK_FACE_BASE ? &next : nullptr;
        // A face whose own vertices reach past the ridge is left as it was laid out.
        if (!face1 || across(*face1) < -kRidgeTolerance)
            continue;
        f3dPoint meet;
        if (!MeetInPlane(bend.startPt, bend.endPt, ridgeA, ridgeB, meet))
            continue;
        c.x = meet.x;
        c.y = meet.y;
    }
}

// A vertex of a two-face plate belongs to the face on whose side of the bend line it lies, whatever
// the face of the angle that laid it: a corner of a face-1 angle's leg reaching past the bend line
// lies on face 2 (labelled face 1 it took face 2's region into face 1's outline). Face 1's side is
// the one its farthest vertex lies on.
void LabelBySideOfTheBendLine(std::vector<f3dPoint>& v, const f3dLine& bend)
{
    const double dx = bend.endPt.x - bend.startPt.x, dy = bend.endPt.y - bend.startPt.y;
    const double len = std::hypot(dx, dy);
    if (len < kEps)
        return;
    auto side = [&](const f3dPoint& p) { return (dx * (p.y - bend.startPt.y) - dy * (p.x - bend.startPt.x)) / len; };
    double farthest = 0;
    for (const f3dPoint& p : v)
        if (p.feature == PLANK_FACE_BASE && std::fabs(side(p)) > std::fabs(farthest))
            farthest = side(p);
    if (farthest == 0)
        return;
    const double face1 = farthest > 0 ? 1 : -1;
    constexpr double kOnTheLine = 0.01;
    for (f3dPoint& p : v) {
        const double s = side(p) * face1;
        if (p.feature == PLANK_FACE_BASE && s < -kOnTheLine)
            p.feature = 2;
        else if (p.feature == 2 && s > kOnTheLine)
            p.feature = PLANK_FACE_BASE;
    }
}

[[noreturn]] void TooFewVertices()
{
    throw "连接板外形顶点不足三个,无法生成连接板外形!";
}

} // namespace

void SortPtsByAngle(f3dPoint* pts, int count)
{
    if (count < 2)
        return;
    double cx = 0, cy = 0;
    for (int i = 0; i < count; ++i) {
        cx += pts[i].x;
        cy += pts[i].y;
    }
    cx /= count;
    cy /= count;
    std::vector<double> angle(count);
    for (int i = 0; i < count; ++i)
        angle[i] = Cal2dLineAng(cx, cy, pts[i].x, pts[i].y);
    for (int pass = 0; pass < count - 1; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < count - pass; ++i) {
            if (angle[i] > angle[i + 1]) {
                std::swap(angle[i], angle[i + 1]);
                std::swap(pts[i], pts[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

void CPlankDesigner::DesignProfile()
{
    std::vector<f3dPoint> v;
    for (f3dPoint* p = plank->vertexList.GetFirst(); p; p = plank->vertexList.GetNext()) {
        f3dPoint q = *p;
        q.z = 0;
        v.push_back(q);
    }
    if (v.size() < 3)
        TooFewVertices();
    SortPtsByAngle(v.data(), static_cast<int>(v.size()));

    // Vertices of one face together.
    for (size_t sweep = 0; sweep + 1 < v.size(); ++sweep) {
        bool exchanged = false;
        for (size_t i = 0; i + 2 + sweep <= v.size(); ++i)
            exchanged |= GroupExchange(v, i);
        if (!exchanged)
            break;
    }

    const f3dLine bend[2] = { plank->Bends().huoQuLine[0], plank->Bends().huoQuLine[1] };
    if (plank->faceCount == 2)
        LabelBySideOfTheBendLine(v, bend[0]);
    if (plank->faceCount == 3) {
        f3dPoint meet;
        if (MeetInPlane(bend[0].startPt, bend[0].endPt, bend[1].startPt, bend[1].endPt, meet))
            plank->EditBends().huoQuPoint = meet;
    }

    // Where the outline crosses a bend line.
    for (size_t i = 0; i < v.size(); ++i) {
        const size_t next = (i + 1) % v.size();
        const int sum = v[i].feature + v[next].feature;
        const bool face12 = sum == 3 && (v[i].feature == 1 || v[i].feature == 2);
        const bool face13 = plank->faceCount == 3 && sum == 4 && (v[i].feature == 1 || v[i].feature == 3);
        if (!face12 && !face13)
            continue;
        const f3dLine& line = face12 ? bend[0] : bend[1];
        f3dPoint meet;
        if (!MeetInPlane(v[i], v[next], line.startPt, line.endPt, meet))
            continue;
        InitPointAtom(meet);
        meet.feature = face12 ? 12 : 13;
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(i) + 1, meet);
        ++i; // the new vertex is not looked at again
    }

    // Clean-up. Every sweep deletes, moves or exchanges; the number of sweeps is bounded, so a
    // set of vertices that never settles ends the clean-up instead of running on.
    const size_t sweepLimit = 100 + 10 * v.size() * v.size();
    for (int pass = 0; pass < plank->faceCount; ++pass) {
        bool concave = true;
        for (size_t sweeps = 0; concave && sweeps < sweepLimit; ++sweeps) {
            concave = false;
            for (size_t i = 0; i < v.size();) {
                if (v.size() < 3)
                    TooFewVertices();
                const size_t n = v.size();
                GroupExchange(v, i);
                const size_t pi = (i + n - 1) % n, ni = (i + 1) % n;
                f3dPoint& p = v[pi];
                f3dPoint& c = v[i];
                f3dPoint& nx = v[ni];
                if (std::hypot(c.x - p.x, c.y - p.y) < kEps) {
                    if (IsBend(c) && !IsBend(p)) {
                        v.erase(v.begin() + static_cast<std::ptrdiff_t>(pi));
                        if (pi < i)
                            --i;
                    } else {
                        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                    }
                    continue;
                }
                if (c.flag == 0) {
                    ++i;
                    continue;
                }
                double d = 0;
                try {
                    d = DistOf2dPtLine(nx, p, c);
                } catch (...) {
                    d = 0;
                }
                f3dLine pn(p, nx);
                pn.startPt.z = pn.endPt.z = 0;
                f3dPoint flat = c;
                flat.z = 0;
                const bool between = pn.PtInLine(flat, kEps) > 0;
                if (d >= -kEps && !between) {
                    ++i;
                    continue;
                }
                if (!IsBend(c)) {
                    const bool junction23 = (c.feature == 2 && (p.feature == 3 || nx.feature == 3))
                        || (c.feature == 3 && (p.feature == 2 || nx.feature == 2));
                    if (junction23) {
                        ++i;
                        continue;
                    }
                    v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    const f3dLine& line = c.feature == 12 ? bend[0] : bend[1];
                    f3dPoint meet;
                    if (MeetInPlane(p, nx, line.startPt, line.endPt, meet)) {
                        if (!Between(meet, p, nx)) {
                            // The edge from p to nx does not cross the bend line: a bend vertex
                            // moved onto the line beyond them would cut a slit into the plate.
                            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                            concave = true;
                            continue;
                        }
                        c.x = meet.x;
                        c.y = meet.y;
                        c.z = 0;
                    } else {
                        std::swap(v[i], v[ni]);
                    }
                    ++i;
                }
                if (d < -kEps)
                    concave = true;
            }
        }
    }
    if (v.size() < 3)
        TooFewVertices();

    if (plank->faceCount == 2 && datumJg && !(datumJg->classFlags & JG_CLASS_GROUP)) {
        int wing = 0;
        GetJgWorkWing(datumJg, &wing);
        f3dPoint ridgeA = datumJg->GetStartPos(), ridgeB = datumJg->GetEndPos();
        f3dPoint inward = wing == 0 ? datumJg->GetWingVecX() : datumJg->GetWingVecY();
        coord_trans(ridgeA, plank->ucs, 0);
        coord_trans(ridgeB, plank->ucs, 0);
        vector_trans(inward, plank->ucs, 0);
        inward.z = 0;
        if (normalize(inward) != 0)
            KeepBendCrossingsOffTheRidge(v, bend[0], ridgeA, ridgeB, inward);
    }

    if (plank->faceCount == 3 && plank->designType == 0) {
        for (size_t i = 0; i < v.size() && v.size() >= 2;) {
            const size_t next = (i + 1) % v.size();
            if (IsBend(v[i]) && IsBend(v[next])) {
                const size_t hi = std::max(i, next), lo = std::min(i, next);
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(hi));
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(lo));
                continue;
            }
            ++i;
        }
    }

    plank->vertexList.Empty();
    for (const f3dPoint& p : v)
        plank->vertexList.append(p, 0);
}
