// Space point construction, length, comparison, conversion and in-place arithmetic.
#include "geometry/entities/point3d.h"

#include <cmath>

#include "geometry/entities/geom_texts.h"
#include "geometry/entities/tolerances.h"

f3dPoint::f3dPoint(double x_, double y_, double z_)
    : x(x_)
    , y(y_)
    , z(z_)
{
    atom_type = ATOM_POINT;
}

void f3dPoint::Set(double x_, double y_, double z_)
{
    x = x_;
    y = y_;
    z = z_;
}

double f3dPoint::mod() const
{
    return std::sqrt(x * x + y * y + z * z);
}

double f3dPoint::mod2() const
{
    return x * x + y * y + z * z;
}

f3dPoint::operator double*()
{
    return &x;
}

f3dPoint::operator const double*() const
{
    return &x;
}

// (3e-10, 3e-10, 3e-10) is zero (sum 9e-10); (4e-10, 4e-10, 4e-10) is not (1.2e-9).
bool f3dPoint::IsZero() const
{
    return std::fabs(x) + std::fabs(y) + std::fabs(z) < EPS;
}

// (0, 0, 5) gives (0, 0, 1); (1e-10, 0, 0) gives (0, 0, 0). The result never carries this point's id.
f3dPoint f3dPoint::normalized() const
{
    double len = mod();
    if (len > EPS)
        return f3dPoint(x / len, y / len, z / len);
    return f3dPoint();
}

// (3, 4, 0) becomes (0.6, 0.8, 0) and 1; (1e-10, 0, 0) stays and gives 0.
int f3dPoint::normalize()
{
    double len = mod();
    if (len < EPS)
        return 0;
    x /= len;
    y /= len;
    z /= len;
    return 1;
}

f3dPoint::operator f2dPoint() const
{
    return f2dPoint(x, y);
}

// (0, 0, 0) equals (1e-9, 0, 0) but not (1.1e-9, 0, 0).
bool f3dPoint::operator==(const f3dPoint& o) const
{
    return std::fabs(x - o.x) <= EPS && std::fabs(y - o.y) <= EPS && std::fabs(z - o.z) <= EPS;
}

bool f3dPoint::operator!=(const f3dPoint& o) const
{
    return !(*this == o);
}

f3dPoint& f3dPoint::operator+=(const f3dPoint& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

f3dPoint& f3dPoint::operator-=(const f3dPoint& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

f3dPoint& f3dPoint::operator*=(double k)
{
    x *= k;
    y *= k;
    z *= k;
    return *this;
}

// Dividing by 1e-10 throws and leaves the point as it was; dividing by -1e-9 is allowed.
f3dPoint& f3dPoint::operator/=(double k)
{
    if (std::fabs(k) < EPS)
        throw GEOM_TEXT_DIVISOR_ZERO;
    x /= k;
    y /= k;
    z /= k;
    return *this;
}

f3dPoint f3dPoint::operator*(double k) const
{
    return f3dPoint(x * k, y * k, z * k);
}

f3dPoint f3dPoint::operator*(int k) const
{
    return *this * static_cast<double>(k);
}

f3dPoint f3dPoint::operator*(short k) const
{
    return *this * static_cast<double>(k);
}
