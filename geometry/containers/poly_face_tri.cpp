// Triangulation of a planar face: a fan for a convex outline, ear clipping for a concave one.
#include "geometry/containers/face_geom.h"
#include "geometry/containers/poly_face.h"

#include "geometry/algorithms/intersect.h"

using namespace tavrin_detail;

namespace {

const char* InvalidOutlineText(int code)
{
    switch (code) {
    case POLYFACE_ALL_EDGES_PARALLEL:
        return "多边形定义有误(所有边界线重合)";
    case POLYFACE_NOT_PLANAR:
        return "多边形定义有误(边界线间互相不共面)";
    case POLYFACE_NOT_CLOSED:
        return "多边形定义有误(多边形不封闭)";
    case POLYFACE_SELF_CROSSING:
        return "多边形面定义有误(多边形边界相交叉)";
    default:
        return "多边形凹凸判断函数返回值错误,请与程序商联系!";
    }
}

// True when the segment a -> c crosses some edge of the outline in both interiors.
bool DiagonalCrossesOutline(const f3dPoint& a, const f3dPoint& c, const fLineList& outline)
{
    return !outline.ForEach([&](f3dAtomLine& edge) {
        f3dPoint meet;
        return Int3dll(a, c, *edge.pStart, *edge.pEnd, meet) != 1;
    });
}

// Cuts one ear off the working outline and appends its triangle. Returns false when no corner is an ear.
// Example: for the L-shaped hexagon (0,0) (2,0) (2,1) (1,1) (1,2) (0,2) the first ear is (0,0) (2,0) (2,1).
bool ClipOneEar(fLineList& outline, const UCS_STRU& ucs, fTriFaceList& triangles)
{
    const int32_t count = outline.GetNodeNum();
    for (int32_t a = 0; a + 1 < count; ++a) {
        const f3dAtomLine* ab = outline.GetByIndex(a);
        const f3dAtomLine* bc = outline.GetByIndex(a + 1);
        f3dPoint* pa = ab->pStart;
        f3dPoint* pb = ab->pEnd;
        f3dPoint* pc = bc->pEnd;
        if (DistOf2dPtLine(ToLocal(*pc, ucs), ToLocal(*pa, ucs), ToLocal(*pb, ucs)) <= 0)
            continue; // a reflex (or straight) corner
        if (DiagonalCrossesOutline(*pa, *pc, outline))
            continue;
        triangles.append(*pa, *pb, *pc);
        outline.DeleteAt(a);
        outline.DeleteAt(a);
        f3dAtomLine diagonal;
        diagonal.pStart = pa;
        diagonal.pEnd = pc;
        diagonal.flag = 1;
        outline.insert(diagonal, a);
        return true;
    }
    return false;
}

} // namespace

void f3dPolyFace::ExplodeToTriFace()
{
    FreeTriangles();
    f3dPolyFace work(*this);
    triangles = new fTriFaceList;
    const int code = work.is_fPolyFace_protrusive();
    if (code != POLYFACE_CONVEX && code != POLYFACE_CONCAVE) {
        FreeTriangles();
        throw InvalidOutlineText(code);
    }
    std::vector<EdgeEnds> edges;
    EndsOf(work.outerEdges, edges); // a valid outline has every point
    if (code == POLYFACE_CONVEX) {
        for (std::size_t i = 1; i + 1 < edges.size(); ++i)
            triangles->append(*edges[0].start, *edges[i].start, *edges[i].end);
        return;
    }
    UCS_STRU ucs;
    if (!work.GetPolyUCS(ucs))
        return; // no usable system: the face keeps an empty triangle list
    while (work.outerEdges.GetNodeNum() > 3) {
        if (!ClipOneEar(work.outerEdges, ucs, *triangles))
            throw "多边形相对坐标系计算错误。程序出错,请与程序商联系!";
    }
    const f3dAtomLine* e0 = work.outerEdges.GetByIndex(0);
    const f3dAtomLine* e1 = work.outerEdges.GetByIndex(1);
    triangles->append(*e0->pStart, *e1->pStart, *e1->pEnd);
}
