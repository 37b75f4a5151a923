// Rounding, vector products, normalisation, vector tests, angles and the unit conversions.
#include "geometry/algorithms/vector_math.h"

#include <climits>
#include <cmath>

#include "geometry/algorithms/intersect.h"
#include "geometry/entities/tolerances.h"

namespace {

// Rounds half away from zero and clamps to [lo, hi]; NaN gives 0, so that a wild value never
// reaches an out-of-range conversion.
template <typename Int> Int RoundClamped(double x, double lo, double hi)
{
    if (std::isnan(x)) {
        return 0;
    }
    double r = x > 0 ? x + 0.5 : x - 0.5;
    if (r <= lo) {
        return static_cast<Int>(lo);
    }
    if (r >= hi) {
        return static_cast<Int>(hi);
    }
    return static_cast<Int>(r);
}

} // namespace

int ftoi(double x)
{
    return RoundClamped<int>(x, INT_MIN, INT_MAX);
}

int32_t ftol(double x)
{
    return RoundClamped<int32_t>(x, INT32_MIN, INT32_MAX);
}

f3dPoint cross_prod(f3dPoint a, f3dPoint b)
{
    return a ^ b;
}

double dot_prod(f3dPoint a, f3dPoint b)
{
    return a * b;
}

int normalize(f2dPoint& v)
{
    double len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len < EPS) {
        return 0;
    }
    v.x /= len;
    v.y /= len;
    return 1;
}

int normalize(f3dPoint& v)
{
    double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len < EPS) {
        return 0;
    }
    v.x /= len;
    v.y /= len;
    v.z /= len;
    return 1;
}

int is_zero_vector(f3dPoint v)
{
    return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) < EPS ? 1 : 0;
}

int is_points_are_collinear(f3dPoint p1, f3dPoint p2, f3dPoint p3, double tol)
{
    double d = DistOf3dPtLine(p1, p2, p3, tol);
    return std::fabs(d) < tol ? 1 : 0;
}

// Near-parallel and near-orthogonal unit vectors get exact answers, so (1, 0, 0) and (0, 2, 0)
// give exactly pi / 2 and (1, 0, 0) and (-1, 1e-12, 0) exactly pi.
double cal_angle_of_2vec(f3dPoint a, f3dPoint b)
{
    if (!normalize(a) || !normalize(b)) {
        return 0;
    }
    double k = a * b;
    if (k > EPS_COS) {
        return 0;
    }
    if (k < -EPS_COS) {
        return GEOM_PI;
    }
    if (std::fabs(k) < EPS) {
        return GEOM_HALF_PI;
    }
    return std::acos(k);
}

// w starts as v stretched unequally along the axes, so it is parallel to v only when v lies on an
// axis; then w is tipped off by (1, 1, 0). v = (1, 0, 0) gives (2, 1, 0) / sqrt 5, (0, 0, 1) gives
// (1, 1, 1) / sqrt 3, (0, 1, 0) gives (1, 2, 0) / sqrt 5.
f3dPoint inters_vec(f3dPoint& v)
{
    f3dPoint w(v.x, 1.5 * v.y, 2 * v.z);
    normalize(v);
    normalize(w);
    if (v * w >= EPS_COS) {
        w.x += 1;
        w.y += 1;
        normalize(w);
    }
    return w;
}

f3dPoint GetPtInPolar(f3dPoint base, double angle, double dist)
{
    return f3dPoint(base.x + dist * std::cos(angle), base.y + dist * std::sin(angle), 0);
}

double RadToDegree(double rad)
{
    return rad * RAD_TO_DEGREE;
}

double DegreeToRad(double degree)
{
    return degree * DEGREE_TO_RAD;
}

// Heron: (0, 0), (4, 0), (0, 3) has sides 4, 3, 5, s = 6, q = 6 * 2 * 3 * 1 = 36, area 6.
double CalTriArea(double x1, double y1, double x2, double y2, double x3, double y3)
{
    double a = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    double b = std::sqrt((x3 - x1) * (x3 - x1) + (y3 - y1) * (y3 - y1));
    double c = std::sqrt((x3 - x2) * (x3 - x2) + (y3 - y2) * (y3 - y2));
    double s = (a + b + c) / 2;
    double q = s * (s - a) * (s - b) * (s - c);
    return q > 0 ? std::sqrt(q) : 0;
}
