// The plate drawing's shared steps: outline lines and extents, outline dimensions, holes, bolt
// rays and their spacing dimensions, the flat plate's builder, element access and extents.
#include "cadplugin/partmap/plank_part_map.h"

#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/checked_ptr.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The outline dimension lines stand this far outside the extents; a dimension that spans others
// on its side (an overall size over the edges' sizes) stands one spacing further out.
constexpr double kOutlineDimOffset = 80.0;
constexpr double kOutlineDimSpacing = 50.0;
constexpr double kRayTolerance = 0.03;

bool Same(double a, double b) { return std::fabs(a - b) < 1e-9; }

// Backs the Get accessors further down: a negative or too large index or a null target returns
// false and leaves the target as it was.
template <class T> bool CopyAt(const std::vector<T>& items, int i, T* out)
{
    if (i < 0 || i >= int(items.size()) || !out)
        return false;
    *out = items[size_t(i)];
    return true;
}

// Drops z so the line lies in the drawing plane, and keeps the kind in `feature`, where the output
// can tell outline from bend lines.
f3dLine FlatLine(const f3dPoint& a, const f3dPoint& b, int32_t kind)
{
    f3dLine line(f3dPoint(a.x, a.y, 0), f3dPoint(b.x, b.y, 0));
    line.feature = kind;
    return line;
}

SIZE_DIM_STRU OutlineDim(const f3dPoint& a, const f3dPoint& b, const f3dPoint& linePos, double angle, double dist)
{
    SIZE_DIM_STRU dim;
    dim.dimStart = a;
    dim.dimEnd = b;
    dim.dimLinePos = linePos;
    dim.angle = angle;
    dim.dist = dist;
    return dim;
}

enum Side { kLeft, kTop, kRight, kBottom };

struct SidedDim {
    Side side;
    SIZE_DIM_STRU dim;
    double low, high; // the measured stretch along the side
};

// Left and right measure y, top and bottom measure x, so a sloping edge shows only its share along
// the side: (0, 0) to (30, 40) gives 40 on the left and 30 at the bottom. The line position stays
// empty until StackOutlineDims knows the row.
SidedDim MakeSidedDim(Side side, const f3dPoint& a, const f3dPoint& b)
{
    const bool vertical = side == kLeft || side == kRight;
    const double u = vertical ? a.y : a.x, v = vertical ? b.y : b.x;
    return { side, OutlineDim(a, b, f3dPoint(), vertical ? std::numbers::pi / 2 : 0.0, std::fabs(u - v)), std::min(u, v),
             std::max(u, v) };
}

// Each side's dimensions on rows outward from the extents: a dimension goes one row outside
// every shorter one whose stretch it overlaps, so partial sizes stand nearest the plate and the
// overall size outside them, no two texts on one line. The same stretch twice on a side is
// dimensioned once. The dimensions keep the edges' order.
std::vector<SIZE_DIM_STRU> StackOutlineDims(const std::vector<SidedDim>& dims, const f3dPoint& L, const f3dPoint& T,
                                            const f3dPoint& R, const f3dPoint& B)
{
    std::vector<size_t> byLength(dims.size());
    for (size_t i = 0; i < dims.size(); ++i)
        byLength[i] = i;
    // Shortest first, so the rows of the shorter dimensions are settled before a longer one has to
    // clear them. Sorting indices leaves `dims` in edge order for the output pass, and the stable
    // sort lets the earlier edge win among equal lengths.
    std::stable_sort(byLength.begin(), byLength.end(), [&](size_t a, size_t b) {
        return dims[a].high - dims[a].low < dims[b].high - dims[b].low;
    });
    // Slack for stretches that merely meet: 0 to 100 and 100 to 250 share an end, do not count as
    // overlapping and may stand on the same row.
    constexpr double touch = 0.5;
    std::vector<int> row(dims.size(), -1); // -1: not dimensioned
    std::vector<size_t> placed;
    for (size_t i : byLength) {
        const SidedDim& d = dims[i];
        int at = 0;
        bool twice = false;
        for (size_t j : placed) {
            const SidedDim& other = dims[j];
            if (other.side != d.side)
                continue;
            // The row is one more than the highest row among the overlapped stretches, not their
            // number. On one side, 0 to 100 and 100 to 250 get row 0 and 0 to 250 gets row 1, so
            // they stand 80, 80 and 130 outside the extents.
            if (std::fabs(other.low - d.low) < touch && std::fabs(other.high - d.high) < touch)
                twice = true;
            else if (other.low < d.high - touch && d.low < other.high - touch)
                at = std::max(at, row[j] + 1);
        }
        if (twice)
            continue;
        row[i] = at;
        placed.push_back(i);
    }
    std::vector<SIZE_DIM_STRU> out;
    for (size_t i = 0; i < dims.size(); ++i) {
        if (row[i] < 0)
            continue;
        const SidedDim& d = dims[i];
        const double offset = kOutlineDimOffset + row[i] * kOutlineDimSpacing, mid = (d.low + d.high) / 2;
        SIZE_DIM_STRU dim = d.dim;
        switch (d.side) {
        case kLeft: dim.dimLinePos = f3dPoint(L.x - offset, mid, 0); break;
        case kTop: dim.dimLinePos = f3dPoint(mid, T.y + offset, 0); break;
        case kRight: dim.dimLinePos = f3dPoint(R.x + offset, mid, 0); break;
        case kBottom: dim.dimLinePos = f3dPoint(mid, B.y - offset, 0); break;
        }
        out.push_back(dim);
    }
    return out;
}

} // namespace

// Tests a region, not the outline itself: at L's height or above the point must not lie right of
// T, at L's height or below not right of B. With L (0, 50), T (40, 100) and B (60, 0), the point
// (30, 80) passes, (50, 80) fails and (50, 20) passes.
bool IsPtOnLeftChain(const f3dPoint& p, const f3dPoint& L, const f3dPoint& T, const f3dPoint&, const f3dPoint& B)
{
    return (p.x <= T.x && p.y >= L.y) || (p.x <= B.x && p.y <= L.y);
}

// The same test turned a quarter: T splits the width, and the point must not lie below L on T's
// left or below R on its right.
bool IsPtOnTopChain(const f3dPoint& p, const f3dPoint& L, const f3dPoint& T, const f3dPoint& R, const f3dPoint&)
{
    return (p.y >= L.y && p.x <= T.x) || (p.y >= R.y && p.x >= T.x);
}

// The regions of neighbouring sides overlap, so one edge can pass for two of them. The edge from L
// to T is on the left and the top chain, and gets its height on the left and its width on top.
bool IsPtOnRightChain(const f3dPoint& p, const f3dPoint&, const f3dPoint& T, const f3dPoint& R, const f3dPoint& B)
{
    return (p.x >= T.x && p.y >= R.y) || (p.x >= B.x && p.y <= R.y);
}

bool IsPtOnBottomChain(const f3dPoint& p, const f3dPoint& L, const f3dPoint&, const f3dPoint& R, const f3dPoint& B)
{
    return (p.y <= L.y && p.x <= B.x) || (p.y <= R.y && p.x >= B.x);
}

bool CPlankPartMap::Create(CPlankPart* plate)
{
    // Cleared before the null check, so a call without a plate does not leave the tables of an
    // earlier one.
    lsTable.Destroy();
    vertexTable.Destroy();
    if (!plate)
        return false;
    const bool card = g_sysSetPara.CreatePartCard != 0;
    if (card) {
        InitLsTable(plate->lsRefList);
        InitVertexTable(int(plate->vertexList.GetNodeNum()), plate);
    }
    bool built = false;
    // The folded design type is decided before the face count is looked at, so a folded plate
    // never reaches the face builders whatever its count.
    if (plate->designType == 5)
        built = CreateFoldPlank(plate);
    else if (plate->faceCount == 1)
        built = CreateOneFace(plate);
    else if (plate->faceCount == 2)
        built = CreateTwoFace(plate);
    else if (plate->faceCount == 3)
        built = CreateThreeFace(plate);
    if (!built)
        return false;
    if (card) {
        FillLsTable(plate->lsRefList, plate);
        FillVertexTable(plate);
    }
    return true;
}

// One pass gathers what the later steps need: the extreme vertices for AddOutlineDims, the face
// references and half size for AddBend. On the way it also records the outline lines and the
// longest edge. The vertices are copied first so that edge i can look ahead to its end and the
// last edge can wrap to the first vertex.
CPlankPartMap::OutlineScan CPlankPartMap::ScanOutline(CPlankPart* plate, Builder builder)
{
    OutlineScan scan;
    // The extents start at zero, not at the first vertex, so they include the frame origin. For a
    // plate from x 100 to 300, minX stays 0 and L keeps its default value, and the width counts as
    // 300.
    double minX = 0, maxX = 0, minY = 0, maxY = 0, longest = 0;
    std::vector<f3dPoint> v;
    for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext())
        v.push_back(*p);
    f3dPoint baseSum;
    int baseCount = 0;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const f3dPoint& a = v[i];
        const f3dPoint& b = v[(i + 1) % n];
        // The strict comparisons keep the first of several vertices at the same extreme.
        if (a.x < minX) {
            minX = a.x;
            scan.L = a;
        }
        if (a.x > maxX) {
            maxX = a.x;
            scan.R = a;
        }
        if (a.y > maxY) {
            maxY = a.y;
            scan.T = a;
        }
        if (a.y < minY) {
            minY = a.y;
            scan.B = a;
        }
        if (builder == Builder::Fold) {
            // Either digit of the face code may name the base face: 1, 12 and 21 count toward its
            // centre, while 2 or 23 becomes the last bent vertex.
            if (a.feature / 10 == 1 || a.feature % 10 == 1) {
                baseSum += a;
                ++baseCount;
            } else {
                scan.lastBent = a;
                scan.hasBent = true;
            }
        } else if (a.feature >= 1 && a.feature <= 3) {
            // Overwritten on each match, so the last vertex of a face in list order remains. The
            // arrays have four places so that the face number is the index.
            scan.lastOfFace[a.feature] = a;
            scan.hasFace[a.feature] = true;
        }
        // The three-face plate leaves the edge between its two bent faces to the notch lines.
        if (builder == Builder::ThreeFace
            && ((a.feature == 2 && b.feature == 3) || (a.feature == 3 && b.feature == 2)))
            continue;
        lines.push_back(FlatLine(a, b, PLANK_LINE_OUTLINE));
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // Edges skipped above do not compete for the longest, and the first of equally long edges
        // is kept.
        if (length > longest) {
            longest = length;
            longEdgeMid = f3dPoint((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
            longEdgeAngle = Cal2dLineAng(a.x, a.y, b.x, b.y);
        }
    }
    // Without a base vertex there is no mean to take; hasBase stays false and AddBend uses the
    // frame origin instead.
    if (baseCount > 0) {
        scan.baseCentre = baseSum / double(baseCount);
        scan.hasBase = true;
    }
    // AddBend sizes the drawn bend lines by this. Extents of 0 to 300 by -50 to 150 give 150.
    scan.halfSize = std::max(std::fabs(maxX - minX), std::fabs(maxY - minY)) / 2;
    return scan;
}

void CPlankPartMap::AddOutlineDims(CPlankPart* plate, const OutlineScan& scan, bool flat)
{
    // Set before the check of DimPlankOutline, so the extents are there even when no outline
    // dimensions are wanted.
    mapRect.startPt = f3dPoint(scan.L.x, scan.T.y, 0);
    mapRect.endPt = f3dPoint(scan.R.x, scan.B.y, 0);
    if (!g_sysSetPara.DimPlankOutline)
        return;
    std::vector<f3dPoint> v;
    for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext())
        v.push_back(*p);
    const f3dPoint &L = scan.L, &T = scan.T, &R = scan.R, &B = scan.B;
    std::vector<SidedDim> dims;
    for (size_t i = 0; i < v.size(); ++i) {
        const f3dPoint& a = v[i];
        const f3dPoint& b = v[(i + 1) % v.size()];
        // Each edge is tried on all four sides and needs both ends on a side's chain. A height or
        // width of 1 or less gets no dimension.
        const double dy = std::fabs(a.y - b.y), dx = std::fabs(a.x - b.x);
        // The flat plate measures an edge on the extreme line itself from its opposite side.
        if (IsPtOnLeftChain(a, L, T, R, B) && IsPtOnLeftChain(b, L, T, R, B) && dy > 1
            && !(flat && Same(a.x, L.x) && Same(b.x, L.x)))
            dims.push_back(MakeSidedDim(kLeft, a, b));
        if (IsPtOnTopChain(a, L, T, R, B) && IsPtOnTopChain(b, L, T, R, B) && dx > 1
            && !(flat && Same(a.y, B.y) && Same(b.y, B.y)))
            dims.push_back(MakeSidedDim(kTop, a, b));
        if (IsPtOnRightChain(a, L, T, R, B) && IsPtOnRightChain(b, L, T, R, B) && dy > 1
            && !(flat && Same(a.x, R.x) && Same(b.x, R.x)))
            dims.push_back(MakeSidedDim(kRight, a, b));
        if (IsPtOnBottomChain(a, L, T, R, B) && IsPtOnBottomChain(b, L, T, R, B) && dx > 1
            && !(flat && Same(a.y, T.y) && Same(b.y, T.y)))
            dims.push_back(MakeSidedDim(kBottom, a, b));
    }
    // A shop cuts the plate from its overall width and height (its vertices', whatever the
    // extents hold besides): when no edge spans them, they are dimensioned below and on the
    // left, outside the edges' sizes.
    if (!v.empty()) {
        const auto [left, right] = std::minmax_element(v.begin(), v.end(), [](const f3dPoint& a, const f3dPoint& b) { return a.x < b.x; });
        const auto [low, high] = std::minmax_element(v.begin(), v.end(), [](const f3dPoint& a, const f3dPoint& b) { return a.y < b.y; });
        // A dimension on either of the two parallel sides will do, with 0.5 of slack: for a width
        // of 200, one of 199.6 on top makes the extra one at the bottom needless.
        const auto spans = [&](bool vertical, double extent) {
            return std::any_of(dims.begin(), dims.end(), [&](const SidedDim& d) {
                return (d.side == kLeft || d.side == kRight) == vertical && d.high - d.low >= extent - 0.5;
            });
        };
        if (right->x - left->x > 1 && !spans(false, right->x - left->x))
            dims.push_back(MakeSidedDim(kBottom, *left, *right));
        if (high->y - low->y > 1 && !spans(true, high->y - low->y))
            dims.push_back(MakeSidedDim(kLeft, *low, *high));
    }
    outlineDims = StackOutlineDims(dims, L, T, R, B);
}

void CPlankPartMap::AddHoles(CPlankPart* plate, bool spread)
{
    if (!plate->lsRefList)
        return;
    for (CLsRef* ref = plate->lsRefList->GetFirst(); ref; ref = plate->lsRefList->GetNext()) {
        // The checked pointer throws CPtrException for a reference without its bolt, before the
        // bolt is read. Holes and ray points of earlier references are already in the record by
        // then.
        CCheckedPtr<CLsPart> checked(ref->GetLsPtr());
        CLsPart* bolt = checked.operator->();
        f3dPoint centre;
        if (spread) {
            plate->GetLsSpreadPos(bolt, centre);
        } else {
            // On a flat plate nothing has to be unfolded: the bolt's base position is moved back
            // along its work normal by the design offset, then taken through the plate's
            // coordinate system.
            centre = bolt->basePos - bolt->PosDesign().normOffset * bolt->workNorm;
            coord_trans(centre, plate->ucs, 0);
        }
        centre.z = 0;
        // One bit per ray, bit 0 for ray 1 up to bit 31 for ray 32, so a hole can stand on several
        // rays: a word of 5 adds it to rays 1 and 3. The unsigned 1 keeps the shift by 31 defined.
        for (int j = 1; j <= 32; ++j)
            if (bolt->rayNoWord & (1u << (j - 1)))
                AddLsRayPoint(centre, j);
        f3dCircle hole;
        hole.centre = centre;
        hole.radius = bolt->diameter / 2.0;
        const double clearance = bolt->holeDIncrement * 10;
        // Converting NaN or a value beyond the int32_t range is undefined, so such a clearance is
        // recorded as 0. An increment of 1.5 becomes 15.
        hole.feature = std::isfinite(clearance) && std::fabs(clearance) < 1e6 ? int32_t(clearance) : 0;
        holes.push_back(hole);
    }
}

// The holes must come first: AddHoles fills the rays that both dimension steps read.
void CPlankPartMap::FinishBuild(CPlankPart* plate, bool spread)
{
    AddHoles(plate, spread);
    if (g_sysSetPara.DimPlankRayLs) {
        CreateRayLsDims();
        AddRayEdgeDims(plate);
    }
}

void CPlankPartMap::AddRayEdgeDims(CPlankPart* plate)
{
    std::vector<f3dPoint> v;
    for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext())
        v.emplace_back(p->x, p->y, 0);
    if (v.size() < 3)
        return;
    for (const LS_RAY_STRU& ray : lsRays) {
        if (ray.pts.size() < 2)
            continue;
        const f3dPoint p0 = ray.pts[0], p1 = ray.pts[1];
        const double length = (p1 - p0).mod();
        if (length < 1e-6)
            continue;
        // Back along the ray from its first hole to the nearest outline edge it crosses.
        const double ux = (p0.x - p1.x) / length, uy = (p0.y - p1.y) / length;
        // Infinity stands for "no edge crossed" and is filtered out after the loop.
        double nearest = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < v.size(); ++i) {
            const f3dPoint& a = v[i];
            const f3dPoint& b = v[(i + 1) % v.size()];
            const double ex = b.x - a.x, ey = b.y - a.y;
            // The cross product of the ray's backward direction and the edge; near zero they are
            // parallel and the divisions below would fail.
            const double denominator = ux * ey - uy * ex;
            if (std::fabs(denominator) < 1e-12)
                continue;
            const double wx = a.x - p0.x, wy = a.y - p0.y;
            // Holes at (100, 50) and (150, 50) give the direction (-1, 0). For the edge (0, 100)
            // to (0, 0) the denominator is 100, t is 100 and s is 0.5: the edge lies 100 behind
            // the first hole and is met at its middle.
            const double t = (wx * ey - wy * ex) / denominator; // along the ray
            const double s = (wx * uy - wy * ux) / denominator; // along the edge
            // A positive t keeps only crossings behind the first hole. The slack on s lets a ray
            // through a vertex still meet one of the edges there.
            if (t > 1e-6 && s >= -1e-9 && s <= 1 + 1e-9)
                nearest = std::min(nearest, t);
        }
        if (!std::isfinite(nearest) || nearest < 0.5)
            continue;
        const f3dPoint edge(p0.x + ux * nearest, p0.y + uy * nearest, 0);
        // The dimension line passes through the middle of the stretch, on the ray itself, and
        // takes its angle from the first hole toward the second, as CreateRayLsDims does.
        rayEdgeDims.push_back(OutlineDim(edge, p0, edge + (p0 - edge) * 0.5,
                                         Cal2dLineAng(0, 0, p1.x - p0.x, p1.y - p0.y), nearest));
    }
}

bool CPlankPartMap::CreateOneFace(CPlankPart* plate)
{
    // The scan comes first because the dimensions need its extreme vertices. There is no bend
    // step, and the holes are placed without unfolding.
    const OutlineScan scan = ScanOutline(plate, Builder::OneFace);
    AddOutlineDims(plate, scan, true);
    FinishBuild(plate, false);
    return true;
}

void CPlankPartMap::AddLsRayPoint(const f3dPoint& pt, int rayNo)
{
    auto ray = std::find_if(lsRays.begin(), lsRays.end(), [&](const LS_RAY_STRU& r) { return r.rayNo == rayNo; });
    if (ray == lsRays.end()) {
        lsRays.push_back(LS_RAY_STRU { rayNo, { pt } });
        return;
    }
    std::vector<f3dPoint>& pts = ray->pts;
    // The second hole is appended unsorted; the first two together fix the direction in which
    // later holes are ordered.
    if (pts.size() < 2) {
        pts.push_back(pt);
        return;
    }
    for (size_t k = 1; k < pts.size(); ++k) {
        // A result of -2 is taken as on the line before the segment's start, 2 as between its
        // ends. With holes at 0 and 100 along the ray, one at -40 goes to the front, one at 50 in
        // between, and one at 200 matches neither and is appended.
        const int where = f3dLine(pts[k - 1], pts[k]).PtInLine(pt, kRayTolerance);
        if (where == -2) {
            pts.insert(pts.begin() + std::ptrdiff_t(k - 1), pt);
            return;
        }
        if (where == 2) {
            pts.insert(pts.begin() + std::ptrdiff_t(k), pt);
            return;
        }
    }
    pts.push_back(pt);
}

void CPlankPartMap::CreateRayLsDims()
{
    for (const LS_RAY_STRU& ray : lsRays) {
        if (ray.pts.size() < 2)
            continue;
        const f3dPoint &p0 = ray.pts[0], &p1 = ray.pts[1];
        // The first two holes give the angle for the whole ray, so its dimensions stay parallel
        // even where a later hole lies slightly off the line. Holes at 0, 50 and 120 give the
        // distances 50 and 70.
        const double angle = Cal2dLineAng(0, 0, p1.x - p0.x, p1.y - p0.y);
        for (size_t k = 1; k < ray.pts.size(); ++k) {
            const f3dPoint &a = ray.pts[k - 1], &b = ray.pts[k];
            rayLsDims.push_back(OutlineDim(a, b, a + (b - a) * 0.5, angle, (b - a).mod()));
        }
    }
}

bool CPlankPartMap::GetHuoQuText(int i, ALIGN_TEXT_STRU* out) const { return CopyAt(huoQuTexts, i, out); }
bool CPlankPartMap::GetOutlineDim(int i, SIZE_DIM_STRU* out) const { return CopyAt(outlineDims, i, out); }
bool CPlankPartMap::GetRayLsDim(int i, SIZE_DIM_STRU* out) const { return CopyAt(rayLsDims, i, out); }
bool CPlankPartMap::GetHole(int i, f3dCircle* out) const { return CopyAt(holes, i, out); }
bool CPlankPartMap::GetLine(int i, f3dLine* out) const { return CopyAt(lines, i, out); }

bool CPlankPartMap::GetLsRayLine(int i, f3dLine* out) const
{
    if (lsRays.size() < 2 || i < 0 || i >= int(lsRays.size()) || !out)
        return false;
    const std::vector<f3dPoint>& pts = lsRays[size_t(i)].pts;
    if (pts.size() < 2)
        return false;
    *out = f3dLine(pts.front(), pts.back());
    return true;
}

f2dRect CPlankPartMap::GetMapRect() const
{
    // Inverted limits let the first point taken set all four values; if they are still inverted at
    // the end, no point was taken.
    constexpr double inf = std::numeric_limits<double>::infinity();
    double minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    auto take = [&](const f3dPoint& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    for (const f3dLine& line : lines) {
        take(line.startPt);
        take(line.endPt);
    }
    for (const std::vector<SIZE_DIM_STRU>* dims : { &outlineDims, &rayLsDims, &rayEdgeDims })
        for (const SIZE_DIM_STRU& dim : *dims) {
            take(dim.dimStart);
            take(dim.dimEnd);
            take(dim.dimLinePos);
        }
    for (const HUOQU_MARK_STRU& mark : huoQuMarks) {
        // A first line without length means the mark was not set by AddBend: both marks of a
        // one-face plate, the second of a two-face plate.
        if (mark.line[0].startPt == mark.line[0].endPt)
            continue;
        for (const f3dLine& line : mark.line) {
            take(line.startPt);
            take(line.endPt);
        }
    }
    f2dRect rect;
    if (minX > maxX)
        return rect; // nothing drawn
    rect.SetRect(f2dPoint(minX, maxY), f2dPoint(maxX, minY));
    return rect;
}
