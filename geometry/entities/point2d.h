// The plane point f2dPoint (also used as a plane vector).
#pragma once

#include "geometry/entities/atom.h"

struct f3dPoint;

struct f2dPoint : fAtom {
    double x;
    double y;

    // A fresh point header (atom_type 0) and the origin.
    f2dPoint();
    // A fresh point header with the given coordinates.
    f2dPoint(double x, double y);

    // Sets the coordinates only; the header stays as it was.
    void Set(double x, double y);
    // Dot product x*x' + y*y'.
    double operator*(const f2dPoint& other) const;

    f2dPoint& operator=(const f2dPoint& other) = default;
    f2dPoint(const f2dPoint& other) = default;
    // Takes x and y of the space point and sets atom_type to 0; the rest of this point's own
    // header (id, pen, label ...) is kept. Returns a copy of itself.
    f2dPoint operator=(const f3dPoint& other);
};
