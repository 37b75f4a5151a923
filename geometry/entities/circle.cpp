// Circles, arcs and ellipses: construction, the plane arc's radius and end point.
#include "geometry/entities/circle.h"

#include <cmath>

#include "geometry/entities/line2d.h"

// Builds the circle, arc and ellipse records and derives a plane arc's radius and end point from
// its start, centre and sweep. The default constructors of the plane types clear the header and
// points first and write the type code last, since clearing covers the header too. An arc stores
// no radius, so endPt() works it out through Radius() on each call.
f2dCircle::f2dCircle()
    : radius(0)
{
    ZeroAtom(*this);
    ZeroAtom(centre);
    atom_type = ATOM_CIRCLE;
}

f2dCircle::f2dCircle(double radius_, const f2dPoint& centre_)
    : centre(centre_)
    , radius(radius_)
{
    atom_type = ATOM_CIRCLE;
}

f2dCircle::f2dCircle(double radius_, double x, double y)
    : centre(x, y)
    , radius(radius_)
{
    atom_type = ATOM_CIRCLE;
}

f3dCircle::f3dCircle()
    : radius(0)
{
    atom_type = ATOM_CIRCLE;
}

int f3dCircle::GetRect(f3dRect*) const
{
    return 0;
}

f2dArc::f2dArc()
    : angle(0)
{
    ZeroAtom(*this);
    ZeroAtom(startPt);
    ZeroAtom(centre);
    atom_type = ATOM_ARC;
}

double f2dArc::Radius() const
{
    double dx = startPt.x - centre.x, dy = startPt.y - centre.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Start (10, 0), centre (0, 0), angle π/2: end (0, 10). Start (15, 5), centre (5, 5): end (5, 15).
// An arc of radius 0 ends at its centre.
f2dPoint f2dArc::endPt() const
{
    // With startPt within 1e-9 of the centre GetRadAng() returns -1.0, which is no direction; the
    // radius is then so tiny that the end still falls at the centre.
    double a = f2dLine(centre, startPt).GetRadAng() + angle;
    double r = Radius();
    return f2dPoint(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
}

f3dArc::f3dArc()
    : angle(0)
{
    atom_type = ATOM_ARC;
}

f2dEllipse::f2dEllipse()
{
    ZeroAtom(*this);
    ZeroAtom(startPt);
    ZeroAtom(endPt);
    atom_type = ATOM_ELLIPSE;
}

f3dEllipse::f3dEllipse()
{
    atom_type = ATOM_ELLIPSE;
}

int f3dEllipse::GetRect(f3dRect*) const
{
    return 0;
}
