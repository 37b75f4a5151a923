// Internal helpers shared by the face, region and body algorithms.
#include "geometry/containers/face_geom.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"

namespace tavrin_detail {

std::vector<f3dAtomLine*> EdgesOf(const fLineList& list)
{
    std::vector<f3dAtomLine*> edges;
    edges.reserve(list.GetNodeNum());
    list.ForEach([&](f3dAtomLine& edge) {
        edges.push_back(&edge);
        return true;
    });
    return edges;
}

bool EndsOf(const fLineList& list, std::vector<EdgeEnds>& ends)
{
    ends.clear();
    ends.reserve(list.GetNodeNum());
    return list.ForEach([&](f3dAtomLine& edge) {
        // An edge without both points makes the result false; `ends` is then not a complete set
        // and must not be matched by index with the list.
        if (!edge.pStart || !edge.pEnd)
            return false;
        ends.push_back({ edge.pStart, edge.pEnd });
        return true;
    });
}

f3dPoint Direction(const EdgeEnds& edge)
{
    return *edge.end - *edge.start;
}

f3dPoint UnitDirection(const EdgeEnds& edge)
{
    return Direction(edge).normalized();
}

f3dPoint ToLocal(const f3dPoint& p, const UCS_STRU& ucs)
{
    f3dPoint local = p;
    coord_trans(local, ucs, 0);
    return local;
}

void OrientCounterClockwise(UCS_STRU& ucs, const std::vector<EdgeEnds>& edges)
{
    const std::size_t n = edges.size();
    std::vector<f3dPoint> local(n);
    for (std::size_t j = 0; j < n; ++j)
        local[j] = ToLocal(*edges[j].start, ucs);
    for (std::size_t k = 0; k < n; ++k) {
        const f3dPoint a = ToLocal(*edges[k].start, ucs);
        const f3dPoint b = ToLocal(*edges[k].end, ucs);
        bool anyPositive = false; // >= 0
        bool anyNegative = false;
        for (std::size_t j = 0; j < n; ++j) {
            // Edge k ends where edge k + 1 starts, so both of its ends are skipped by index: with
            // 4 edges, k = 3 skips starts 3 and 0. This relies on the edges being closed and in
            // order.
            if (j == k || j == (k + 1) % n)
                continue;
            if (DistOf2dPtLine(local[j], a, b) >= 0)
                anyPositive = true;
            else
                anyNegative = true;
        }
        // Points on both sides mean the outline is concave along this edge, so its line cannot
        // tell the direction. If no edge decides, the system stays as given.
        if (anyPositive && anyNegative)
            continue;
        if (anyNegative) {
            // Reversing Y and Z together is a half turn about X: handedness, X axis and origin are
            // kept.
            ucs.axis_y = -ucs.axis_y;
            ucs.axis_z = -ucs.axis_z;
        }
        return;
    }
}

} // namespace tavrin_detail
