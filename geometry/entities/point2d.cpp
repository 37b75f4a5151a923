// Plane point construction, dot product and assignment from a space point.
#include "geometry/entities/point2d.h"

#include "geometry/entities/point3d.h"

f2dPoint::f2dPoint()
    : x(0)
    , y(0)
{
    atom_type = ATOM_POINT;
}

f2dPoint::f2dPoint(double x_, double y_)
    : x(x_)
    , y(y_)
{
    atom_type = ATOM_POINT;
}

void f2dPoint::Set(double x_, double y_)
{
    x = x_;
    y = y_;
}

// (1, 2) * (3, 4) = 11.
double f2dPoint::operator*(const f2dPoint& other) const
{
    return x * other.x + y * other.y;
}

// Only the coordinates and the type code come from the space point: a point with id 7 assigned
// from (1, 2, 3) with id 9 becomes (1, 2) and keeps id 7.
f2dPoint f2dPoint::operator=(const f3dPoint& other)
{
    x = other.x;
    y = other.y;
    atom_type = ATOM_POINT;
    return *this;
}
