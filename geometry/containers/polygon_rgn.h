// fPolygonRgn: a planar polygon region that tells whether points and segments lie inside it.
#pragma once

#include "geometry/containers/line_list.h"
#include "geometry/containers/pt_list.h"
#include "geometry/entities/atom.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/ucs.h"

// Results of fPolygonRgn::PtInRgn.
enum : int {
    RGN_PT_OFF_PLANE = 0, // not in the region's plane, or the region has no coordinate system
    RGN_PT_INSIDE = 1, // inside or on the boundary
    RGN_PT_OUTSIDE = 2,
};

// Results of fPolygonRgn::LineInRgn.
enum : int {
    RGN_LINE_OFF_PLANE = 0, // an end point not in the plane
    RGN_LINE_BOTH_INSIDE = 1,
    RGN_LINE_ONE_INSIDE = 2,
    RGN_LINE_BOTH_OUTSIDE = 3,
};

// The region owns its corners and its edges (edge i from corner i to corner i + 1, the last back to
// corner 0). Copying gives the copy corners and edges of its own; moving hands them over. Type code 4.
class fPolygonRgn : public fAtom {
public:
    fPtList vertices;
    fLineList edges;

    fPolygonRgn();
    fPolygonRgn(const fPolygonRgn& other);
    fPolygonRgn(fPolygonRgn&& other) noexcept;
    fPolygonRgn& operator=(const fPolygonRgn& other);
    fPolygonRgn& operator=(fPolygonRgn&& other) noexcept;
    ~fPolygonRgn() = default;

    // Rebuilds the region from n corners (no merging); 1 when they form a valid planar face, else 0 and
    // the region is left empty.
    int CreatePolygonRgn(const f3dPoint* pts, int n);
    // 1 when the edges are coplanar and not all parallel.
    int is_fPolygonRgn_a_face() const;
    // 1 and the unit normal, or 0.
    int GetNorm(f3dPoint& norm) const;
    // 1 and the region's system (origin on corner 0, X along edge 0, corners counter-clockwise about Z),
    // or 0. Throws "直线端点重合,定义有误" when two consecutive corners coincide.
    int GetPolyUcs(UCS_STRU& ucs) const;
    // RGN_PT_* by ray crossing in the region's plane.
    int PtInRgn(f3dPoint pt) const;
    // RGN_LINE_* from the two end points only.
    int LineInRgn(f3dLine line) const;
    void Empty();
    // PtInRgn with the system that GetPolyUcs gave, for callers that test many points against one region.
    int PtInRgnInUcs(const f3dPoint& pt, const UCS_STRU& ucs) const;

private:
    void CopyFrom(const fPolygonRgn& other);
};
