// Cutting a planar face by a plane: the part on the negative side of the plane's normal stays.
#include "geometry/containers/face_geom.h"
#include "geometry/containers/poly_face.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"

#include <vector>

using namespace tavrin_detail;

// Example: the unit square in z = 0 cut by the plane x = 0.5 with normal (1, 0, 0) keeps the half
// with x <= 0.5; two vertices at x = 0.5 join `vertices` and the one closing edge, which lies in the
// plane, joins `section` in outline direction.
void f3dPolyFace::CutByPlane(
    fPtList* vertices, const f3dPoint& planePt, const f3dPoint& planeNorm, fLineList* section)
{
    f3dPoint z = planeNorm;
    std::vector<EdgeEnds> ends;
    if (!vertices || normalize(z) == 0 || !EndsOf(outerEdges, ends))
        return; // an edge without its points cannot be placed against the plane
    UCS_STRU plane;
    plane.origin = planePt;
    plane.axis_z = z;
    f3dPoint zCopy = z;
    plane.axis_x = inters_vec(zCopy);
    plane.axis_y = plane.axis_z ^ plane.axis_x;
    plane.axis_x = plane.axis_y ^ plane.axis_z;

    std::vector<int32_t> removed;
    for (f3dAtomLine* edge : EdgesOf(outerEdges)) {
        const double zs = ToLocal(*edge->pStart, plane).z;
        const double ze = ToLocal(*edge->pEnd, plane).z;
        if (zs <= EPS && ze <= EPS)
            continue;
        if (zs > -EPS && ze > -EPS) {
            removed.push_back(edge->id);
            continue;
        }
        f3dPoint meet;
        Int3dlf(&meet, *edge->pStart, *edge->pEnd - *edge->pStart, planePt, planeNorm);
        f3dPoint* vertex = vertices->append(meet, 1);
        if (zs > EPS)
            edge->pStart = vertex;
        else
            edge->pEnd = vertex;
    }
    for (int32_t id : removed)
        outerEdges.DeleteById(id);
    if (outerEdges.GetNodeNum() < 2)
        return;

    // Close every gap between consecutive edges, starting with the pair (last edge, first edge).
    f3dPoint* prevEnd = outerEdges.GetTail()->pEnd;
    for (f3dAtomLine* edge = outerEdges.GetFirst(); edge; edge = outerEdges.GetNext()) {
        if (prevEnd != edge->pStart) {
            f3dAtomLine closing;
            closing.pStart = prevEnd;
            closing.pEnd = edge->pStart;
            outerEdges.insert(closing, -1); // before the cursor edge; the cursor stays on it
            if (section)
                section->append(closing);
        }
        prevEnd = edge->pEnd;
    }
}
