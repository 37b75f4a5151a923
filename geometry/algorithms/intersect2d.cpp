// Plane lines: intersections of lines, segments and rays, direction angles and signed distances.
#include <cmath>

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/segment_param.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/geom_texts.h"
#include "geometry/entities/line2d.h"

using quessel_detail::Degenerate;
using quessel_detail::ParamInside;
using quessel_detail::SegParam;

// Each line as px * dy - py * dx = C with C = end.y * start.x - start.y * end.x, solved by
// Cramer's rule. The parallel test is absolute on the unnormalised directions, so (1, 0) and
// (1, 1e-10) are parallel on unit segments (det 1e-10) but cross on segments 1e6 long (det 1e2).
int Int2dpl(f2dLine a, f2dLine b, double& x, double& y)
{
    if (Degenerate(a.startPt, a.endPt) || Degenerate(b.startPt, b.endPt)) {
        return -1;
    }
    double dax = a.endPt.x - a.startPt.x;
    double day = a.endPt.y - a.startPt.y;
    double dbx = b.endPt.x - b.startPt.x;
    double dby = b.endPt.y - b.startPt.y;
    double det = dax * dby - dbx * day;
    if (std::fabs(det) <= EPS) {
        return 0;
    }
    double ca = a.endPt.y * a.startPt.x - a.startPt.y * a.endPt.x;
    double cb = b.endPt.y * b.startPt.x - b.startPt.y * b.endPt.x;
    x = (cb * dax - ca * dbx) / det;
    y = (cb * day - ca * dby) / det;
    return 1;
}

// (0,0) -> (10,0) with (5,-5) -> (5,5): 1 at (5, 0); with (10,-5) -> (10,5): 2 at exactly
// (10, 0); with (20,-5) -> (20,5): -2 at (20, 0). When both segments end at the meeting point the
// first segment's end is reported.
int Int2dll(f2dLine a, f2dLine b, double& x, double& y)
{
    double px = 0;
    double py = 0;
    int code = Int2dpl(a, b, px, py);
    if (code != 1) {
        return code;
    }
    x = px;
    y = py;
    double ta = SegParam(a.startPt, a.endPt, px, py);
    double tb = SegParam(b.startPt, b.endPt, px, py);
    if (!ParamInside(ta) || !ParamInside(tb)) {
        return -2;
    }
    if (std::fabs(ta) < EPS) {
        x = a.startPt.x;
        y = a.startPt.y;
    } else if (std::fabs(ta - 1) < EPS) {
        x = a.endPt.x;
        y = a.endPt.y;
    } else if (std::fabs(tb) < EPS) {
        x = b.startPt.x;
        y = b.startPt.y;
    } else if (std::fabs(tb - 1) < EPS) {
        x = b.endPt.x;
        y = b.endPt.y;
    } else {
        return 1;
    }
    return 2;
}

// The ray becomes the unit segment from its base, so the parameter on it is the distance along
// the ray: a meeting point 5e-10 behind the base snaps to the base (2), 2e-9 behind gives -2.
int Int2dlr(f2dLine a, f2dRay r, double& x, double& y)
{
    f2dPoint dir(r.vec.x, r.vec.y);
    normalize(dir);
    f2dLine aux;
    aux.startPt = r.basePt;
    aux.endPt.Set(r.basePt.x + dir.x, r.basePt.y + dir.y);
    double px = 0;
    double py = 0;
    int code = Int2dpl(a, aux, px, py);
    if (code != 1) {
        return code;
    }
    x = px;
    y = py;
    double ta = SegParam(a.startPt, a.endPt, px, py);
    double tr = SegParam(aux.startPt, aux.endPt, px, py);
    if (!ParamInside(ta) || !(tr > SEG_PARAM_MIN)) {
        return -2;
    }
    if (std::fabs(ta) < EPS) {
        x = a.startPt.x;
        y = a.startPt.y;
    } else if (std::fabs(ta - 1) < EPS) {
        x = a.endPt.x;
        y = a.endPt.y;
    } else if (std::fabs(tr) < EPS) {
        x = r.basePt.x;
        y = r.basePt.y;
    } else {
        return 1;
    }
    return 2;
}

// (0, 0) -> (-1, 0) gives pi, (0, 0) -> (0, -1) gives 3 pi / 2 = 4.71238898038469.
double Cal2dLineAng(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1;
    double dy = y2 - y1;
    if (std::fabs(dx) + std::fabs(dy) <= EPS) {
        return -1.0;
    }
    double k = dx / std::sqrt(dx * dx + dy * dy);
    // Rounding may carry k a hair past 1 for a line along an axis; acos must not see it.
    k = std::fmax(-1.0, std::fmin(1.0, k));
    double a = std::acos(k);
    return dy >= 0 ? a : GEOM_2PI - a;
}

double Cal2dLineAng(f2dPoint a, f2dPoint b)
{
    return Cal2dLineAng(a.x, a.y, b.x, b.y);
}

double Cal2dLineAng(f2dLine l)
{
    return Cal2dLineAng(l.startPt.x, l.startPt.y, l.endPt.x, l.endPt.y);
}

// (0, 1) from (0, 0) -> (1, 0) is +1, (0, -1) is -1.
double DistOf2dPtLine(const f3dPoint& pt, const f3dPoint& a, const f3dPoint& b)
{
    if (std::fabs(b.y - a.y) + std::fabs(b.x - a.x) <= EPS) {
        throw GEOM_TEXT_2DLINE_DEGENERATE;
    }
    double ang = Cal2dLineAng(a.x, a.y, b.x, b.y);
    return std::cos(ang) * (pt.y - a.y) - std::sin(ang) * (pt.x - a.x);
}

double DistOf2dPtLine(const f2dPoint& pt, const f2dPoint& a, const f2dPoint& b)
{
    double ang = Cal2dLineAng(a.x, a.y, b.x, b.y);
    if (ang < 0) {
        return -1.0;
    }
    return std::cos(ang) * (pt.y - a.y) - std::sin(ang) * (pt.x - a.x);
}
