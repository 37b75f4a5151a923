// Points, transforms and extents of the drawing database: plain records, no toolkit.
#pragma once

#include <array>
#include <cmath>

namespace cad {

inline constexpr double kPi = 3.14159265358979323846;

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const Point3&) const = default;
};

inline Point3 operator+(Point3 a, Point3 b) { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
inline Point3 operator-(Point3 a, Point3 b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
inline Point3 operator*(Point3 a, double k) { return { a.x * k, a.y * k, a.z * k }; }
inline double Distance(Point3 a, Point3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Angles are kept in degrees in the database, as the drawing file keeps them.
inline double DegToRad(double degrees) { return degrees * kPi / 180.0; }
inline double RadToDeg(double radians) { return radians * 180.0 / kPi; }

// A 4×4 transform, row-major: m[row][col]; a point p maps to M·(p, 1).
struct Matrix4 {
    std::array<std::array<double, 4>, 4> m { { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } } };

    static Matrix4 Translation(Point3 offset);
    // Uniform scale about a base point: (2, 2) scaled by 3 about (1, 1) lands on (4, 4).
    static Matrix4 Scaling(Point3 base, double factor);
    // Turn about the z axis through base, angle in radians.
    static Matrix4 Rotation(Point3 base, double radians);
    Matrix4 operator*(const Matrix4& other) const;
    Point3 Apply(Point3 p) const;
    // A direction: the upper-left 3×3 part only.
    Point3 ApplyToVector(Point3 v) const;
    // The uniform scale factor in the xy plane (length of the image of the unit x vector).
    double ScaleFactor() const;
    // The turn of the x axis in the xy plane, in radians.
    double RotationAngle() const;
    bool operator==(const Matrix4&) const = default;
};

// An axis-parallel box; empty until a point is added.
struct Extents {
    Point3 min { 1e300, 1e300, 1e300 };
    Point3 max { -1e300, -1e300, -1e300 };
    bool IsEmpty() const { return min.x > max.x; }
    void Add(Point3 p);
    void AddBox(const Extents& other);
    bool operator==(const Extents&) const = default;
};

} // namespace cad
