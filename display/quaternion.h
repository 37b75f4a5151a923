// Rotations as unit quaternions, and the 4 × 4 matrices (column-major, as OpenGL takes them) they
// turn into.
#pragma once

#include "geometry/entities/point3d.h"

// 4 × 4 matrix helpers: 16 doubles, the element of row i and column j at index i + 4·j.
namespace mat4 {

void Identity(double m[16]);
void Copy(double dst[16], const double src[16]);
// out := a × b; out may be a or b.
void Multiply(double out[16], const double a[16], const double b[16]);
// The translation by (x, y, z).
void Translation(double m[16], double x, double y, double z);
// The direction v turned by the upper-left 3 × 3 block (the rotation part; no translation).
f3dPoint TransformDirection(const double m[16], const f3dPoint& v);

} // namespace mat4

struct Quaternion {
    double w = 1.0; // scalar part
    f3dPoint v;     // vector part (x, y, z)

    // The identity rotation: angle 0 about the x axis, that is w = 1, v = 0.
    Quaternion() = default;
    Quaternion(double w, double x, double y, double z);
    // w = cos(angle / 2), v = the axis normalised times sin(angle / 2). Radians.
    static Quaternion FromAngleAxis(double angle, const f3dPoint& axis);

    // Product of q1 = (s1, u1) and q2 = (s2, u2): (s1·s2 − u1·u2, s1·u2 + s2·u1 + u1 × u2).
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b);
    Quaternion& operator*=(const Quaternion& b);

    double Norm2() const; // w² + x² + y² + z²
    // Divides all four parts by the norm and returns the norm (nothing changes for a zero norm).
    double Normalize();
    // The rotation matrix of a unit quaternion, column-major.
    void ToMatrix(double m[16]) const;
};
