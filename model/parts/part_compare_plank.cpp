// Plate comparison for numbering: CPlankPart::IsEqual matches outlines, bent faces and bolts as read
// forwards or turned over; ComparePlanks adds thickness, material and face count with their texts.
#include "geometry/algorithms/ucs_funcs.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "platform/exceptions.h"
#include "platform/text.h"

#include <cmath>
#include <vector>

namespace {

// Bent-face normals agree when, in the two edge frames, they lie no further apart than this.
constexpr double kFaceNormTolerance = 0.03;

// One outline vertex with the edge that leaves it and the cosine of the turn to the next edge.
struct PlateVertexRecord {
    f3dPoint vertex;
    double edgeLength = 0;
    double vertexCos = 0;
};

std::vector<f3dPoint> Outline(CPlankPart& plate)
{
    std::vector<f3dPoint> out;
    for (f3dPoint* p = plate.vertexList.GetFirst(); p; p = plate.vertexList.GetNext())
        out.push_back(f3dPoint(p->x, p->y, p->z));
    return out;
}

// Records of the outline in its own order, or backwards (vertex n-1 first) for a plate turned over.
std::vector<PlateVertexRecord> Records(const std::vector<f3dPoint>& v, bool backwards)
{
    const size_t n = v.size();
    auto at = [&](size_t k) { return backwards ? v[n - 1 - k % n] : v[k % n]; };
    std::vector<PlateVertexRecord> r(n);
    for (size_t k = 0; k < n; ++k) {
        const f3dPoint e1 = at(k + 1) - at(k);
        const f3dPoint e2 = at(k + 2) - at(k + 1);
        r[k].vertex = at(k);
        r[k].edgeLength = e1.mod();
        r[k].vertexCos = e1.normalized() * e2.normalized();
    }
    return r;
}

// The smallest shift j with every record k of p matching record j + k of q; -1 when there is none.
int Align(const std::vector<PlateVertexRecord>& p, const std::vector<PlateVertexRecord>& q, double tol)
{
    const size_t n = p.size();
    for (size_t j = 0; j < n; ++j) {
        bool all = true;
        for (size_t k = 0; k < n && all; ++k) {
            const PlateVertexRecord& a = p[k];
            const PlateVertexRecord& b = q[(j + k) % n];
            all = std::fabs(a.edgeLength - b.edgeLength) <= tol
                && std::fabs(a.vertexCos - b.vertexCos) <= tol * 0.01;
        }
        if (all)
            return int(j);
    }
    return -1;
}

// The frame of a matched first edge: x along the edge (world), made perpendicular to the normal z.
struct EdgeFrame {
    f3dPoint x, y, z;
    f3dPoint Express(const f3dPoint& v) const { return f3dPoint(v * x, v * y, v * z); }
};

EdgeFrame MakeFrame(const CPlankPart& plate, const f3dPoint& from, const f3dPoint& to, bool reversedNormal)
{
    EdgeFrame f;
    f.z = plate.ucs.axis_z.normalized();
    if (reversedNormal)
        f.z = -f.z;
    f3dPoint x = to - from;
    vector_trans(x, plate.ucs, 1);
    x = x - f.z * (x * f.z);
    f.x = x.normalized();
    f.y = f.z ^ f.x;
    return f;
}

bool NormsAgree(const EdgeFrame& fp, const f3dPoint& np, const EdgeFrame& fq, const f3dPoint& nq)
{
    return (fp.Express(np) - fq.Express(nq)).mod() <= kFaceNormTolerance;
}

// Bolt base point in the plate's system, dropped onto the plate plane.
f3dPoint BoltInPlate(const CPlankPart& plate, const CLsPart& bolt)
{
    f3dPoint p = bolt.basePos;
    coord_trans(p, plate.ucs, 0);
    p.z = 0;
    return p;
}

const CLsPart& RequireBolt(const CLsRef& ref)
{
    if (!ref.pLs)
        throw CPtrException();
    return *ref.pLs;
}

// Every bolt of p has a bolt of q with the same hole at the same distances from the matched first
// edge's two vertices.
bool BoltsMatch(const CPlankPart& p, const f3dPoint& p0, const f3dPoint& p1, const CPlankPart& q,
    const f3dPoint& q0, const f3dPoint& q1, double tol)
{
    for (const CLsRef& ref : *p.lsRefList) {
        const CLsPart& a = RequireBolt(ref);
        const f3dPoint pa = BoltInPlate(p, a);
        const double d1 = (pa - p0).mod();
        const double d2 = (pa - p1).mod();
        bool found = false;
        for (const CLsRef& other : *q.lsRefList) {
            const CLsPart& b = RequireBolt(other);
            if (a.diameter + a.holeDIncrement != b.diameter + b.holeDIncrement)
                continue;
            const f3dPoint qb = BoltInPlate(q, b);
            if (std::fabs(d1 - (qb - q0).mod()) <= tol && std::fabs(d2 - (qb - q1).mod()) <= tol) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

int LsCount(CPlankPart& plate)
{
    return plate.lsRefList ? plate.lsRefList->GetLsCount(0) : 0;
}

} // namespace

int CPlankPart::IsEqual(CPlankPart* other, int compareBolts, double tol)
{
    if (!other)
        throw CPtrException();
    CPlankPart& q = *other;
    const std::vector<f3dPoint> vp = Outline(*this);
    const std::vector<f3dPoint> vq = Outline(q);
    const size_t n = vp.size();
    if (n != vq.size() || n < 3)
        return 1;
    const std::vector<PlateVertexRecord> rp = Records(vp, false);
    const f3dPoint& p0 = rp[0].vertex;
    const f3dPoint& p1 = rp[1].vertex;

    // Forwards: a later failure at the first matching shift sends the comparison to the turned-over
    // reading; no other shift is tried.
    const std::vector<PlateVertexRecord> rq = Records(vq, false);
    if (const int j = Align(rp, rq, tol); j >= 0) {
        const f3dPoint& q0 = rq[size_t(j)].vertex;
        const f3dPoint& q1 = rq[(size_t(j) + 1) % n].vertex;
        bool facesMatch = true;
        if (faceCount > 1) {
            const EdgeFrame fp = MakeFrame(*this, p0, p1, false);
            const EdgeFrame fq = MakeFrame(q, q0, q1, false);
            const bool three = faceCount > 2;
            facesMatch = NormsAgree(fp, Bends().huoQuNorm[0], fq, q.Bends().huoQuNorm[0])
                && (!three || NormsAgree(fp, Bends().huoQuNorm[1], fq, q.Bends().huoQuNorm[1]));
            if (!facesMatch && three) // the faces listed in the opposite order
                facesMatch = NormsAgree(fp, Bends().huoQuNorm[0], fq, q.Bends().huoQuNorm[1])
                    && NormsAgree(fp, Bends().huoQuNorm[1], fq, q.Bends().huoQuNorm[0]);
        }
        if (facesMatch) {
            if (!compareBolts)
                return 0;
            if (LsCount(*this) != LsCount(q))
                return 2;
            if (BoltsMatch(*this, p0, p1, q, q0, q1, tol))
                return 0;
        }
    }

    // Turned over: q's outline read backwards, its normal reversed.
    const std::vector<PlateVertexRecord> rb = Records(vq, true);
    const int j = Align(rp, rb, tol);
    if (j < 0)
        return 1;
    const f3dPoint& q0 = rb[size_t(j)].vertex;
    const f3dPoint& q1 = rb[(size_t(j) + 1) % n].vertex;
    if (faceCount > 1) {
        const EdgeFrame fp = MakeFrame(*this, p0, p1, false);
        const EdgeFrame fq = MakeFrame(q, q0, q1, true);
        if (!NormsAgree(fp, Bends().huoQuNorm[0], fq, q.Bends().huoQuNorm[0]))
            return 1;
        if (faceCount > 2 && !NormsAgree(fp, Bends().huoQuNorm[1], fq, q.Bends().huoQuNorm[1]))
            return 1;
    }
    if (!compareBolts)
        return 0;
    if (LsCount(*this) != LsCount(q))
        return 2;
    return BoltsMatch(*this, p0, p1, q, q0, q1, tol) ? 0 : 2;
}

int CPlankPart::ComparePlanks(CPlankPart* other, double tol, CString* msg)
{
    if (other == this)
        return 1;
    if (!other)
        throw CPtrException();
    const CString no(partNo);
    auto differ = [&](const char* format) {
        if (msg)
            msg->Format(format, no);
        return 0;
    };
    if (thick != other->thick)
        return differ("{%s}板厚不同");
    if (material != other->material)
        return differ("{%s}材质不同");
    if (faceCount != other->faceCount)
        return differ("{%s}火曲面数不同");
    switch (IsEqual(other, 1, tol)) {
    case 1:
        return differ("{%s}正面比螺栓不同或正反面外形不同");
    case 2:
        return differ("{%s}螺栓信息不同");
    default:
        return 1;
    }
}
