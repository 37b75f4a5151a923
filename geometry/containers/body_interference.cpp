// The body interference test: does an edge of either body pierce or touch a face of the other?
#include "geometry/containers/body.h"
#include "geometry/containers/face_geom.h"
#include "geometry/containers/polygon_rgn.h"

#include "geometry/algorithms/intersect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using namespace tavrin_detail;

namespace {

// Box rejection margin. A hit needs a point that lies on an edge (segment parameter within 1e-9) and in
// a face's region (in its plane within 1e-9, or on its boundary by the angular on-line test, which
// accepts a point up to about 1.1e-5 times the side's length off the side). 2e-5 of the larger extent
// plus 1e-6 therefore never rejects a pair the full test would report.
constexpr double kBoxMarginAbs = 1e-6;
constexpr double kBoxMarginRel = 2e-5;

// An axis-aligned box kept as plain bounds, with its largest extent.
struct Bounds {
    double lo[3] = { DBL_MAX, DBL_MAX, DBL_MAX };
    double hi[3] = { -DBL_MAX, -DBL_MAX, -DBL_MAX };
    double extent = 0;

    void Grow(const f3dPoint& p)
    {
        const double v[3] = { p.x, p.y, p.z };
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
        extent = std::max({ hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2] });
    }
    void Grow(const Bounds& other)
    {
        if (!other.Empty()) {
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], other.lo[k]);
                hi[k] = std::max(hi[k], other.hi[k]);
            }
            extent = std::max({ hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2] });
        }
    }
    bool Empty() const { return lo[0] > hi[0]; }
};

// Closed overlap of the two boxes, each grown by the margin of the larger one.
bool Near(const Bounds& a, const Bounds& b)
{
    if (a.Empty() || b.Empty())
        return false;
    const double m = 2 * (kBoxMarginAbs + kBoxMarginRel * std::max(a.extent, b.extent));
    return a.lo[0] <= b.hi[0] + m && b.lo[0] <= a.hi[0] + m && a.lo[1] <= b.hi[1] + m
        && b.lo[1] <= a.hi[1] + m && a.lo[2] <= b.hi[2] + m && b.lo[2] <= a.hi[2] + m;
}

struct EdgeProbe {
    EdgeEnds ends;
    Bounds box;
};

// The region of a face and its coordinate system, built when an edge first comes near the face.
struct FaceRegion {
    fPolygonRgn rgn;
    UCS_STRU ucs;
};

struct FaceProbe {
    const f3dPolyFace* face = nullptr;
    Bounds box;
    bool tried = false;
    std::unique_ptr<FaceRegion> region; // stays empty for a face that cannot make one
};

// The outline edges and faces of a body with their boxes. Kept small: it is built on every call.
struct BodyProbe {
    std::vector<EdgeProbe> edges; // the outline edges of every face
    std::vector<FaceProbe> faces;
    Bounds box;

    explicit BodyProbe(const fBody& body)
    {
        std::size_t edgeCount = 0;
        body.faces.ForEach([&](f3dPolyFace& face) {
            edgeCount += face.outerEdges.GetNodeNum();
            return true;
        });
        edges.reserve(edgeCount);
        faces.reserve(body.faces.GetNodeNum());
        body.faces.ForEach([&](f3dPolyFace& face) {
            FaceProbe& probe = faces.emplace_back();
            probe.face = &face;
            face.outerEdges.ForEach([&](f3dAtomLine& edge) {
                if (!edge.pStart || !edge.pEnd)
                    return true;
                EdgeProbe& e = edges.emplace_back();
                e.ends = { edge.pStart, edge.pEnd };
                e.box.Grow(*edge.pStart);
                e.box.Grow(*edge.pEnd);
                probe.box.Grow(e.box);
                return true;
            });
            box.Grow(probe.box);
            return true;
        });
    }
};

// A uniform grid over the faces of a body, so that an edge is checked only against the faces whose
// padded boxes share a cell with its own. Cells are about cube-shaped, some eight per face; a face is
// listed in every cell its padded box touches. The lists are kept in one array (counts, then offsets).
class FaceGrid {
public:
    FaceGrid(const std::vector<FaceProbe>& faces, const Bounds& box, double pad)
        : pad(pad)
        , stamps(faces.size(), 0)
    {
        double size[3];
        double longest = 0;
        for (int k = 0; k < 3; ++k) {
            lo[k] = box.lo[k] - pad;
            size[k] = box.hi[k] - box.lo[k] + 2 * pad;
            longest = std::max(longest, size[k]);
        }
        double volume = 1;
        for (double extent : size)
            volume *= std::max(extent, longest / kMaxCellsPerAxis);
        const double cellCount = 8.0 * std::max<std::size_t>(faces.size(), 1);
        cell = std::max(std::cbrt(volume / cellCount), longest / kMaxCellsPerAxis);
        if (!(cell > 0))
            cell = 1; // a body of one point
        for (int k = 0; k < 3; ++k)
            dims[k] = std::clamp(static_cast<int>(std::ceil(size[k] / cell)), 1, kMaxCellsPerAxis);

        offsets.assign(static_cast<std::size_t>(dims[0]) * dims[1] * dims[2] + 1, 0);
        for (std::size_t i = 0; i < faces.size(); ++i)
            Cover(faces[i].box, [&](std::size_t c) { ++offsets[c + 1]; });
        for (std::size_t c = 1; c < offsets.size(); ++c)
            offsets[c] += offsets[c - 1];
        entries.resize(offsets.back());
        std::vector<uint32_t> fill(offsets.begin(), offsets.end() - 1);
        for (std::size_t i = 0; i < faces.size(); ++i)
            Cover(faces[i].box, [&](std::size_t c) { entries[fill[c]++] = static_cast<uint32_t>(i); });
    }

    // Calls visit(face index) once for every face sharing a cell with the box; stops when visit returns
    // true and then returns true.
    template <class Visit> bool AnyCandidate(const Bounds& query, Visit&& visit)
    {
        ++round;
        bool hit = false;
        Cover(query, [&](std::size_t c) {
            for (uint32_t k = offsets[c]; k < offsets[c + 1] && !hit; ++k) {
                const uint32_t face = entries[k];
                if (stamps[face] != round) {
                    stamps[face] = round;
                    hit = visit(face);
                }
            }
        });
        return hit;
    }

private:
    static constexpr int kMaxCellsPerAxis = 64;

    // Calls each(cell index) for every cell the padded box touches.
    template <class Each> void Cover(const Bounds& box, Each&& each) const
    {
        if (box.Empty())
            return;
        int from[3], to[3];
        for (int k = 0; k < 3; ++k) {
            from[k] = Clamp((box.lo[k] - pad - lo[k]) / cell, k);
            to[k] = Clamp((box.hi[k] + pad - lo[k]) / cell, k);
        }
        for (int z = from[2]; z <= to[2]; ++z) {
            for (int y = from[1]; y <= to[1]; ++y) {
                for (int x = from[0]; x <= to[0]; ++x)
                    each((static_cast<std::size_t>(z) * dims[1] + y) * dims[0] + x);
            }
        }
    }
    int Clamp(double position, int axis) const
    {
        if (!(position > 0))
            return 0;
        return position >= dims[axis] ? dims[axis] - 1 : static_cast<int>(position);
    }

    double lo[3] = { 0, 0, 0 };
    double cell = 1;
    double pad = 0;
    int dims[3] = { 1, 1, 1 };
    std::vector<uint32_t> offsets; // cell c lists entries[offsets[c] .. offsets[c + 1])
    std::vector<uint32_t> entries;
    std::vector<uint32_t> stamps; // the last query that visited each face
    uint32_t round = 0;
};

// The face's region from the start points of its outline; NULL for a face whose region or system
// cannot be built (too few or collinear corners, corners off one plane, two corners coinciding).
const FaceRegion* Prepare(FaceProbe& probe)
{
    if (!probe.tried) {
        probe.tried = true;
        std::vector<f3dPoint> corners;
        const bool complete = probe.face->outerEdges.ForEach([&](f3dAtomLine& edge) {
            if (!edge.pStart)
                return false;
            corners.push_back(*edge.pStart);
            return true;
        });
        auto region = std::make_unique<FaceRegion>();
        try {
            if (complete && region->rgn.CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()))
                && region->rgn.GetPolyUcs(region->ucs))
                probe.region = std::move(region);
        } catch (const char*) {
            // a degenerate outline: the face cannot be tested
        }
    }
    return probe.region.get();
}

// The edge P -> Q meets the face's region: both ends not strictly on one side of its plane, the
// intersection with the plane inside or on the region and on the segment.
bool EdgeMeetsFace(const EdgeEnds& edge, const FaceRegion& face)
{
    const double zp = ToLocal(*edge.start, face.ucs).z;
    const double zq = ToLocal(*edge.end, face.ucs).z;
    if (zp * zq > 0)
        return false;
    f3dPoint meet;
    if (Int3dlf(&meet, *edge.start, *edge.end - *edge.start, face.ucs.origin, face.ucs.axis_z) != 1)
        return false;
    return face.rgn.PtInRgnInUcs(meet, face.ucs) == RGN_PT_INSIDE
        && f3dLine(*edge.start, *edge.end).PtInLine(meet, EPS) > 0;
}

// Does an edge of edgeBody, moved by shift, pierce or touch a face of faceBody?
bool AnyEdgePierces(const BodyProbe& edgeBody, BodyProbe& faceBody, const f3dPoint& shift = f3dPoint(0, 0, 0))
{
    // The grid pads every box by the largest margin any pair of these two bodies can have, so it never
    // drops a pair that Near would keep; Near then decides.
    const double pad
        = 2 * (kBoxMarginAbs + kBoxMarginRel * std::max(edgeBody.box.extent, faceBody.box.extent));
    FaceGrid grid(faceBody.faces, faceBody.box, pad);
    const bool moved = shift.x != 0 || shift.y != 0 || shift.z != 0;
    for (const EdgeProbe& edge : edgeBody.edges) {
        Bounds box = edge.box;
        const double d[3] = { shift.x, shift.y, shift.z };
        for (int k = 0; k < 3; ++k) {
            box.lo[k] += d[k];
            box.hi[k] += d[k];
        }
        if (!Near(box, faceBody.box))
            continue;
        const f3dPoint start = *edge.ends.start + shift, end = *edge.ends.end + shift;
        const EdgeEnds ends = moved ? EdgeEnds { &start, &end } : edge.ends;
        const bool hit = grid.AnyCandidate(box, [&](uint32_t index) {
            FaceProbe& face = faceBody.faces[index];
            if (!Near(box, face.box))
                return false;
            const FaceRegion* region = Prepare(face);
            return region && EdgeMeetsFace(ends, *region);
        });
        if (hit)
            return true;
    }
    return false;
}

// The bodies meet with the first moved by shift.
bool MeetMoved(BodyProbe& a, BodyProbe& b, const f3dPoint& shift)
{
    return AnyEdgePierces(a, b, shift) || AnyEdgePierces(b, a, -shift);
}

// The distinct directions of the faces of a body that can make a region, one of each pair of
// opposite ones, appended to dirs.
void FaceDirections(BodyProbe& body, std::vector<f3dPoint>& dirs)
{
    for (FaceProbe& face : body.faces) {
        const FaceRegion* region = Prepare(face);
        if (!region)
            continue;
        f3dPoint n = region->ucs.axis_z;
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (!(length > 1e-12))
            continue;
        n = f3dPoint(n.x / length, n.y / length, n.z / length);
        const bool known = std::any_of(dirs.begin(), dirs.end(), [&](const f3dPoint& d) {
            return std::fabs(std::fabs(d.x * n.x + d.y * n.y + d.z * n.z) - 1) < 1e-9;
        });
        if (!known)
            dirs.push_back(n);
    }
}

} // namespace

// Example: two unit cubes overlapping by 0.5 along x give 1; 0.001 apart 0 (rejected by their boxes);
// a small cube wholly inside a large one 0 (no edge meets a face).
int fBody::IsIntWith(const fBody* other) const
{
    if (!other)
        return 0;
    BodyProbe self(*this);
    BodyProbe that(*other);
    return Near(self.box, that.box) && MeetMoved(self, that, f3dPoint(0, 0, 0)) ? 1 : 0;
}

// Example: two 10 mm cubes side by side (faces against each other) meet but share no volume: moved
// 0.05 mm apart along the normal of the touching faces they no longer meet. Overlapping by 1 mm, or
// lying one on the other, every such move leaves them meeting, and they share volume.
int fBody::SharesVolumeWith(const fBody* other, double depth) const
{
    if (!other)
        return 0;
    BodyProbe self(*this);
    BodyProbe that(*other);
    if (!Near(self.box, that.box) || !MeetMoved(self, that, f3dPoint(0, 0, 0)))
        return 0;
    std::vector<f3dPoint> dirs;
    FaceDirections(self, dirs);
    FaceDirections(that, dirs);
    for (const f3dPoint& n : dirs) {
        for (double sign : { 1.0, -1.0 }) {
            const f3dPoint shift(n.x * depth * sign, n.y * depth * sign, n.z * depth * sign);
            if (!MeetMoved(self, that, shift))
                return 0;
        }
    }
    return 1;
}
