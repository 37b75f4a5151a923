// The polygon region: building, normal, coordinate system and the point and segment inside tests.
#include "geometry/containers/polygon_rgn.h"

#include "geometry/containers/face_geom.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"

#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace tavrin_detail;

fPolygonRgn::fPolygonRgn()
{
    atom_type = ATOM_POLY;
}

fPolygonRgn::fPolygonRgn(const fPolygonRgn& other)
    : fAtom(other)
{
    CopyFrom(other);
}

fPolygonRgn::fPolygonRgn(fPolygonRgn&& other) noexcept
    : fAtom(other)
    , vertices(std::move(other.vertices))
    , edges(std::move(other.edges))
{
}

fPolygonRgn& fPolygonRgn::operator=(const fPolygonRgn& other)
{
    if (this != &other) {
        fAtom::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

fPolygonRgn& fPolygonRgn::operator=(fPolygonRgn&& other) noexcept
{
    if (this != &other) {
        fAtom::operator=(other);
        edges = std::move(other.edges);
        vertices = std::move(other.vertices);
    }
    return *this;
}

// The copied edges are moved onto the copy's own corners; an edge pointing elsewhere keeps its point.
void fPolygonRgn::CopyFrom(const fPolygonRgn& other)
{
    edges.Empty();
    vertices = other.vertices;
    edges = other.edges;
    std::unordered_map<const f3dPoint*, f3dPoint*> moved;
    std::vector<f3dPoint*> mine;
    vertices.ForEach([&](f3dPoint& pt) {
        mine.push_back(&pt);
        return true;
    });
    std::size_t i = 0;
    other.vertices.ForEach([&](f3dPoint& pt) {
        moved[&pt] = mine[i++];
        return true;
    });
    edges.ForEach([&](f3dAtomLine& edge) {
        if (auto found = moved.find(edge.pStart); found != moved.end())
            edge.pStart = found->second;
        if (auto found = moved.find(edge.pEnd); found != moved.end())
            edge.pEnd = found->second;
        return true;
    });
}

void fPolygonRgn::Empty()
{
    edges.Empty();
    vertices.Empty();
}

int fPolygonRgn::CreatePolygonRgn(const f3dPoint* pts, int n)
{
    Empty();
    if (!pts || n <= 0)
        return 0;
    std::vector<f3dPoint*> corners;
    corners.reserve(n);
    for (int i = 0; i < n; ++i)
        corners.push_back(vertices.append(pts[i], 0));
    for (int i = 0; i < n; ++i)
        edges.append(corners[i], corners[(i + 1) % n]);
    const int isFace = is_fPolygonRgn_a_face();
    if (!isFace)
        Empty();
    return isFace;
}

// Example: for the unit square (0,0,0) (1,0,0) (1,1,0) (0,1,0) the normal is (0, 0, 1).
int fPolygonRgn::GetNorm(f3dPoint& norm) const
{
    std::vector<EdgeEnds> ends;
    if (edges.GetNodeNum() == 0 || !EndsOf(edges, ends))
        return 0;
    const f3dPoint a = Direction(ends[0]);
    if (a.mod() < EPS)
        return 0;
    for (std::size_t i = 1; i < ends.size(); ++i) {
        f3dPoint n = a ^ Direction(ends[i]);
        if (normalize(n)) {
            norm = n;
            return 1;
        }
    }
    return 0;
}

int fPolygonRgn::is_fPolygonRgn_a_face() const
{
    f3dPoint n;
    if (!GetNorm(n))
        return 0;
    std::vector<EdgeEnds> ends;
    EndsOf(edges, ends);
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
        if (std::fabs(n * UnitDirection(ends[i])) > EPS)
            return 0;
    }
    return 1;
}

int fPolygonRgn::GetPolyUcs(UCS_STRU& ucs) const
{
    f3dPoint n;
    if (!GetNorm(n))
        return 0;
    std::vector<EdgeEnds> ends;
    EndsOf(edges, ends);
    UCS_STRU result;
    result.origin = *ends[0].start;
    result.axis_x = UnitDirection(ends[0]);
    result.axis_z = n;
    result.axis_y = (n ^ result.axis_x).normalized();
    OrientCounterClockwise(result, ends);
    ucs = result;
    return 1;
}

int fPolygonRgn::PtInRgn(f3dPoint pt) const
{
    UCS_STRU ucs;
    if (!GetPolyUcs(ucs))
        return RGN_PT_OFF_PLANE;
    return PtInRgnInUcs(pt, ucs);
}

namespace {

double Dot(const f3dPoint& a, double x, double y, double z)
{
    return a.x * x + a.y * y + a.z * z;
}

// |dx| + |dy| + |dz|: never below the distance, and cheaper.
double TaxicabDistance(const f3dPoint& a, const f3dPoint& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

// Finds the sides that cannot add to the crossing count, so that the full ray test runs only on the few
// sides near the ray's line. A side whose two corners lie on one side of the ray's line, both farther
// than the margin, meets that line at a segment parameter below -5e-5 or above 1 + 5e-5 (far outside the
// 1e-9 band of the intersection), and the query point lies farther from it than the on-line test
// accepts (about 4.5e-5 times the nearer corner's distance): the full test would count nothing for it.
class SideFilter {
public:
    SideFilter(const f3dPoint& pt, const f3dPoint& normal, const f3dPoint& rayDir)
        : base(pt)
    {
        // The in-plane unit normal of the ray's line: normal x rayDir.
        nx = normal.y * rayDir.z - normal.z * rayDir.y;
        ny = normal.z * rayDir.x - normal.x * rayDir.z;
        nz = normal.x * rayDir.y - normal.y * rayDir.x;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        usable = len > EPS;
        if (usable) {
            nx /= len;
            ny /= len;
            nz /= len;
        }
        baseOffset = Dot(base, nx, ny, nz);
    }

    bool Misses(const f3dPoint& a, const f3dPoint& b) const
    {
        if (!usable)
            return false;
        const double da = Dot(a, nx, ny, nz) - baseOffset;
        const double db = Dot(b, nx, ny, nz) - baseOffset;
        const double margin = 1e-6 + 5e-5 * (TaxicabDistance(a, base) + TaxicabDistance(b, base));
        return (da > margin && db > margin) || (da < -margin && db < -margin);
    }

private:
    const f3dPoint& base;
    double nx = 0, ny = 0, nz = 0;
    double baseOffset = 0;
    bool usable = false;
};

} // namespace

// Ray crossing in the region's plane, the ray running along 0.5 X + 0.5 Y from the point. A ray through a
// corner where the boundary crosses counts 0.5 + 0.5 = 1; one that only touches a corner 0.5 + 1 + 0.5 = 2.
// Example: in the unit square, (0.5, 0.5, 0) gives 1, (1.5, 0.5, 0) gives 2 and (0.5, 0.5, 0.001) gives 0.
int fPolygonRgn::PtInRgnInUcs(const f3dPoint& pt, const UCS_STRU& ucs) const
{
    if (std::fabs(ToLocal(pt, ucs).z) > EPS)
        return RGN_PT_OFF_PLANE;
    std::vector<EdgeEnds> ends;
    if (!EndsOf(edges, ends) || ends.empty())
        return RGN_PT_OFF_PLANE;
    f3dRay ray;
    ray.basePt = pt;
    ray.vec = ucs.axis_x * 0.5 + ucs.axis_y * 0.5;
    const std::size_t n = ends.size();
    const SideFilter filter(pt, ucs.axis_z, ray.vec);
    double crossings = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const f3dPoint& from = *ends[i].start;
        const f3dPoint& to = *ends[(i + 1) % n].start;
        if (filter.Misses(from, to))
            continue;
        const f3dLine side(from, to);
        f3dPoint meet;
        switch (Int3dlr(side, ray, meet)) {
        case 0:
            if (side.PtInLine(pt, EPS) > 0)
                return RGN_PT_INSIDE;
            break;
        case 1:
            crossings += 1;
            break;
        case 2:
            if (meet == pt)
                return RGN_PT_INSIDE;
            if (meet == to) {
                const f3dPoint e1 = from - to;
                const f3dPoint e2 = *ends[(i + 2) % n].start - to;
                if (((ray.vec ^ e1) * (ray.vec ^ e2)) > 0)
                    crossings += 1;
            }
            crossings += 0.5;
            break;
        default:
            break;
        }
    }
    return (static_cast<int64_t>(crossings) % 2 == 1) ? RGN_PT_INSIDE : RGN_PT_OUTSIDE;
}

int fPolygonRgn::LineInRgn(f3dLine line) const
{
    const int start = PtInRgn(line.startPt);
    const int end = PtInRgn(line.endPt);
    if (start == RGN_PT_OFF_PLANE || end == RGN_PT_OFF_PLANE)
        return RGN_LINE_OFF_PLANE;
    if (start == RGN_PT_INSIDE && end == RGN_PT_INSIDE)
        return RGN_LINE_BOTH_INSIDE;
    if (start == RGN_PT_INSIDE || end == RGN_PT_INSIDE)
        return RGN_LINE_ONE_INSIDE;
    return RGN_LINE_BOTH_OUTSIDE;
}
