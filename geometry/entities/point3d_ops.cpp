// Free vector operators of the space point and the bisector.
#include "geometry/entities/point3d.h"

#include <cmath>

#include "geometry/entities/geom_texts.h"
#include "geometry/entities/tolerances.h"

f3dPoint operator+(const f3dPoint& a, const f3dPoint& b)
{
    return f3dPoint(a.x + b.x, a.y + b.y, a.z + b.z);
}

f3dPoint operator-(const f3dPoint& a, const f3dPoint& b)
{
    return f3dPoint(a.x - b.x, a.y - b.y, a.z - b.z);
}

f3dPoint operator-(const f3dPoint& a)
{
    return f3dPoint(-a.x, -a.y, -a.z);
}

// (1, 0, 0) ^ (0, 1, 0) = (0, 0, 1).
f3dPoint operator^(const f3dPoint& a, const f3dPoint& b)
{
    return f3dPoint(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double operator*(const f3dPoint& a, const f3dPoint& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

f3dPoint operator*(double k, const f3dPoint& a)
{
    return f3dPoint(a.x * k, a.y * k, a.z * k);
}

f3dPoint operator*(int k, const f3dPoint& a)
{
    return static_cast<double>(k) * a;
}

f3dPoint operator*(short k, const f3dPoint& a)
{
    return static_cast<double>(k) * a;
}

f3dPoint operator/(const f3dPoint& a, double k)
{
    if (std::fabs(k) < EPS)
        throw GEOM_TEXT_DIVISOR_ZERO;
    return f3dPoint(a.x / k, a.y / k, a.z / k);
}

// (1, 0, 0) and (0, 1, 0) give (0.7071, 0.7071, 0); (1, 0, 0) and (-1, 0, 0) give (0, 0, 1).
// The test is on the squared length of the sum, so a sum of length 3e-5 (squared 9e-10) already
// counts as zero.
f3dPoint Bisect(const f3dPoint& a, const f3dPoint& b)
{
    f3dPoint s = a + b;
    if (s.x * s.x + s.y * s.y + s.z * s.z < EPS)
        s = f3dPoint(0, 0, 1);
    return s.normalized();
}
