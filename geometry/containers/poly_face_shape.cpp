// The planar face's coordinate system and its validity and convexity test.
#include "geometry/containers/face_geom.h"
#include "geometry/containers/poly_face.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"

#include <cmath>
#include <cstddef>

using namespace tavrin_detail;

namespace {

// Sine of the smallest turn from the first edge that fixes the face normal (about 1.7 degrees).
constexpr double kMinNormalSine = 0.03;

} // namespace

// Example: the square (0,0,0) (1,0,0) (1,1,0) (0,1,0) gives origin (0,0,0), X (1,0,0), Z (0,0,1);
// the same square traversed clockwise gives Z (0,0,-1) and Y (0,-1,0).
int f3dPolyFace::GetPolyUCS(UCS_STRU& ucs) const
{
    std::vector<EdgeEnds> edges;
    if (outerEdges.GetNodeNum() < 3 || !EndsOf(outerEdges, edges))
        return 0;
    const f3dPoint x = UnitDirection(edges[0]);
    if (x.IsZero())
        return 0; // a first edge of zero length gives no valid system
    f3dPoint z;
    bool found = false;
    for (const EdgeEnds& edge : edges) {
        f3dPoint n = x ^ UnitDirection(edge);
        const double len = n.mod();
        if (len > kMinNormalSine) {
            z = n * (1.0 / len);
            found = true;
            break;
        }
    }
    if (!found)
        return 0;
    UCS_STRU result;
    result.origin = *edges[0].start;
    result.axis_x = x;
    result.axis_z = z;
    result.axis_y = z ^ x;
    OrientCounterClockwise(result, edges);
    normalize(result.axis_x);
    normalize(result.axis_y);
    normalize(result.axis_z);
    ucs = result;
    return 1;
}

// Example: an L-shaped hexagon gives POLYFACE_CONCAVE; a figure eight (two edges crossing in their
// interiors) POLYFACE_SELF_CROSSING; an outline whose last edge stops short of the first vertex
// POLYFACE_NOT_CLOSED.
int f3dPolyFace::is_fPolyFace_protrusive() const
{
    std::vector<EdgeEnds> edges;
    if (outerEdges.GetNodeNum() == 0 || !EndsOf(outerEdges, edges))
        return POLYFACE_ALL_EDGES_PARALLEL;
    const std::size_t count = edges.size();
    const f3dPoint d0 = UnitDirection(edges[0]);
    f3dPoint n;
    bool found = false;
    for (std::size_t i = 1; i < count && !found; ++i) {
        n = d0 ^ UnitDirection(edges[i]);
        found = normalize(n) == 1;
    }
    if (!found)
        return POLYFACE_ALL_EDGES_PARALLEL;
    UCS_STRU local;
    local.origin = *edges[0].start;
    local.axis_x = d0;
    local.axis_z = n;
    local.axis_y = n ^ d0;

    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (std::fabs(n * UnitDirection(edges[i])) > EPS)
            return POLYFACE_NOT_PLANAR;
        if (*edges[i].end != *edges[i + 1].start)
            return POLYFACE_NOT_CLOSED;
    }
    if (*edges[count - 1].end != *edges[0].start)
        return POLYFACE_NOT_CLOSED;

    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < count; ++j) {
            if (i == j)
                continue;
            f3dPoint meet;
            if (Int3dll(*edges[i].start, *edges[i].end, *edges[j].start, *edges[j].end, meet) == 1)
                return POLYFACE_SELF_CROSSING;
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        const EdgeEnds& next = edges[(i + 1) % count];
        const f3dPoint a = ToLocal(*edges[i].start, local);
        const f3dPoint b = ToLocal(*edges[i].end, local);
        const f3dPoint c = ToLocal(*next.end, local);
        if (DistOf2dPtLine(c, a, b) < 0)
            return POLYFACE_CONCAVE;
    }
    return POLYFACE_CONVEX;
}
