// The body interference test: does an edge of either body pierce or touch a face of the other?
#include "geometry/containers/body.h"
#include "geometry/containers/face_geom.h"
#include "geometry/containers/polygon_rgn.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/entities/scope.h"

#include <algorithm>
#include <vector>

using namespace tavrin_detail;

namespace {

// Box rejection margin. A hit needs a point that lies on an edge (segment parameter within 1e-9) and in
// a face's region (in its plane within 1e-9, or on its boundary by the angular on-line test, which
// accepts a point up to about 1.1e-5 times the side's length off the side). 2e-5 of the larger extent
// plus 1e-6 therefore never rejects a pair the full test would report.
constexpr double kBoxMarginAbs = 1e-6;
constexpr double kBoxMarginRel = 2e-5;

double Extent(const SCOPE_STRU& box)
{
    return std::max({box.wide(), box.high(), box.depth()});
}

// Closed overlap of the two boxes, each grown by the margin.
bool BoxesNear(const SCOPE_STRU& a, const SCOPE_STRU& b)
{
    if (a.fMinX > a.fMaxX || b.fMinX > b.fMaxX)
        return false; // an empty box
    const double m = 2 * (kBoxMarginAbs + kBoxMarginRel * std::max(Extent(a), Extent(b)));
    return a.fMinX <= b.fMaxX + m && b.fMinX <= a.fMaxX + m && a.fMinY <= b.fMaxY + m
        && b.fMinY <= a.fMaxY + m && a.fMinZ <= b.fMaxZ + m && b.fMinZ <= a.fMaxZ + m;
}

struct EdgeProbe {
    const f3dPoint* p;
    const f3dPoint* q;
    SCOPE_STRU box;
};

// A face of the body whose region is built once, when an edge first comes near it.
struct FaceProbe {
    const f3dPolyFace* face = nullptr;
    SCOPE_STRU box;
    enum { Unbuilt, Ready, Skipped } state = Unbuilt;
    fPolygonRgn rgn;
    UCS_STRU ucs;
};

struct BodyProbe {
    std::vector<EdgeProbe> edges; // the outline edges of every face
    std::vector<FaceProbe> faces;
    SCOPE_STRU box;

    explicit BodyProbe(const fBody& body)
    {
        faces.reserve(body.faces.GetNodeNum());
        body.faces.ForEach([&](f3dPolyFace& face) {
            FaceProbe& probe = faces.emplace_back();
            probe.face = &face;
            face.outerEdges.ForEach([&](f3dAtomLine& edge) {
                if (!edge.pStart || !edge.pEnd)
                    return true;
                EdgeProbe& e = edges.emplace_back(EdgeProbe {edge.pStart, edge.pEnd, {}});
                e.box.VerifyVertex(*edge.pStart);
                e.box.VerifyVertex(*edge.pEnd);
                for (const f3dPoint* pt : {edge.pStart, edge.pEnd}) {
                    probe.box.VerifyVertex(*pt);
                    box.VerifyVertex(*pt);
                }
                return true;
            });
            return true;
        });
    }
};

// Builds the region of the face from the start points of its outline; a face whose region or system
// cannot be built (too few or collinear corners, corners off one plane, two corners coinciding) is
// skipped.
bool Prepare(FaceProbe& probe)
{
    if (probe.state == FaceProbe::Unbuilt) {
        std::vector<f3dPoint> corners;
        const bool complete = probe.face->outerEdges.ForEach([&](f3dAtomLine& edge) {
            if (!edge.pStart)
                return false;
            corners.push_back(*edge.pStart);
            return true;
        });
        probe.state = FaceProbe::Skipped;
        try {
            if (complete && probe.rgn.CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()))
                && probe.rgn.GetPolyUcs(probe.ucs))
                probe.state = FaceProbe::Ready;
        } catch (const char*) {
            // a degenerate outline: the face cannot be tested
        }
    }
    return probe.state == FaceProbe::Ready;
}

// The edge P -> Q meets the face's region: both ends not strictly on one side of its plane, the
// intersection with the plane inside or on the region and on the segment.
bool EdgeMeetsFace(const EdgeProbe& edge, const FaceProbe& face)
{
    const double zp = ToLocal(*edge.p, face.ucs).z;
    const double zq = ToLocal(*edge.q, face.ucs).z;
    if (zp * zq > 0)
        return false;
    f3dPoint meet;
    if (Int3dlf(&meet, *edge.p, *edge.q - *edge.p, face.ucs.origin, face.ucs.axis_z) != 1)
        return false;
    return face.rgn.PtInRgnInUcs(meet, face.ucs) == RGN_PT_INSIDE
        && f3dLine(*edge.p, *edge.q).PtInLine(meet, EPS) > 0;
}

bool AnyEdgePierces(const BodyProbe& edgeBody, BodyProbe& faceBody)
{
    for (const EdgeProbe& edge : edgeBody.edges) {
        if (!BoxesNear(edge.box, faceBody.box))
            continue;
        for (FaceProbe& face : faceBody.faces) {
            if (BoxesNear(edge.box, face.box) && Prepare(face) && EdgeMeetsFace(edge, face))
                return true;
        }
    }
    return false;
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
    if (!BoxesNear(self.box, that.box))
        return 0;
    return (AnyEdgePierces(self, that) || AnyEdgePierces(that, self)) ? 1 : 0;
}
