// The plain interference scan, kept as the reference the fast body test is held against: every
// outline edge of one body against every face of the other, the face's region rebuilt for each pair.
#pragma once

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/containers/body.h"
#include "geometry/containers/polygon_rgn.h"

#include <vector>

namespace plainscan {

// True when an edge of `edges` meets a face of `faces` inside its outline; `inside(rgn, point)`
// gives the region's point code (the library's PtInRgn, or a plainer copy of it).
template <class InRegion>
bool PlainPass(const fBody& edges, const fBody& faces, InRegion inside)
{
    return !edges.faces.ForEach([&](f3dPolyFace& f) {
        return f.outerEdges.ForEach([&](f3dAtomLine& e) {
            return faces.faces.ForEach([&](f3dPolyFace& g) {
                std::vector<f3dPoint> corners;
                g.outerEdges.ForEach([&](f3dAtomLine& ge) {
                    corners.push_back(*ge.pStart);
                    return true;
                });
                fPolygonRgn rgn;
                UCS_STRU ucs;
                if (!rgn.CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()))
                    || !rgn.GetPolyUcs(ucs))
                    return true;
                f3dPoint p = *e.pStart, q = *e.pEnd;
                coord_trans(p, ucs, 0);
                coord_trans(q, ucs, 0);
                if (p.z * q.z > 0)
                    return true;
                f3dPoint meet;
                if (Int3dlf(&meet, *e.pStart, *e.pEnd - *e.pStart, ucs.origin, ucs.axis_z) != 1)
                    return true;
                return !(inside(rgn, meet) == RGN_PT_INSIDE
                    && f3dLine(*e.pStart, *e.pEnd).PtInLine(meet, 1e-9) > 0);
            });
        });
    });
}

} // namespace plainscan
