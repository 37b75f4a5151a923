// The space point f3dPoint, which is also the vector type, with its arithmetic.
#pragma once

#include "geometry/entities/atom.h"
#include "geometry/entities/point2d.h"

// Every operation that makes a new point gives it a fresh point header (atom_type 0, id 0, ...);
// the in-place operations change the coordinates only.
struct f3dPoint : fAtom {
    double x; // x, y and z lie next to each other in this order (operator double*)
    double y;
    double z;

    // A fresh point header and the given coordinates; arrays of f3dPoint start as zero points.
    f3dPoint(double x = 0, double y = 0, double z = 0);

    // Sets the coordinates only.
    void Set(double x = 0, double y = 0, double z = 0);
    // Length sqrt(x² + y² + z²) and squared length.
    double mod() const;
    double mod2() const;
    // Pointer to the three contiguous coordinates.
    operator double*();
    operator const double*() const;
    // True when abs(x) + abs(y) + abs(z) < 1e-9.
    bool IsZero() const;
    // The unit vector (fresh header) when the length exceeds 1e-9, else (0, 0, 0); this point is unchanged.
    f3dPoint normalized() const;
    // Scales this vector to unit length in place and returns 1; returns 0 and leaves it unchanged
    // when it is shorter than 1e-9. The header is untouched.
    int normalize();
    // A plane point with a fresh header and the x and y of this point.
    operator f2dPoint() const;

    // Equal when every coordinate differs by at most 1e-9 (absolute, not relative).
    bool operator==(const f3dPoint& other) const;
    bool operator!=(const f3dPoint& other) const;

    f3dPoint& operator+=(const f3dPoint& v);
    f3dPoint& operator-=(const f3dPoint& v);
    f3dPoint& operator*=(double k);
    // Throws GEOM_TEXT_DIVISOR_ZERO when abs(k) < 1e-9, before changing anything.
    f3dPoint& operator/=(double k);
    // Scaled copies with a fresh header (the scalar on the right).
    f3dPoint operator*(double k) const;
    f3dPoint operator*(int k) const;
    f3dPoint operator*(short k) const;
};

// Sum, difference and negation; fresh header.
f3dPoint operator+(const f3dPoint& a, const f3dPoint& b);
f3dPoint operator-(const f3dPoint& a, const f3dPoint& b);
f3dPoint operator-(const f3dPoint& a);
// Cross product (a.y*b.z - a.z*b.y, a.z*b.x - a.x*b.z, a.x*b.y - a.y*b.x); fresh header.
f3dPoint operator^(const f3dPoint& a, const f3dPoint& b);
// Dot product.
double operator*(const f3dPoint& a, const f3dPoint& b);
// Scaled copies with the scalar on the left; fresh header.
f3dPoint operator*(double k, const f3dPoint& a);
f3dPoint operator*(int k, const f3dPoint& a);
f3dPoint operator*(short k, const f3dPoint& a);
// Divided copy; fresh header; throws GEOM_TEXT_DIVISOR_ZERO when abs(k) < 1e-9.
f3dPoint operator/(const f3dPoint& a, double k);

// Unit bisector of two vectors; (0, 0, 1) when the squared length of a + b is below 1e-9.
f3dPoint Bisect(const f3dPoint& a, const f3dPoint& b);
