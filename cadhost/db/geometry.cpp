// Transforms and extents of the drawing database.
#include "cadhost/sdk/cad_geometry.h"

#include <algorithm>

namespace cad {

// Builds 4x4 matrices for column vectors: the offset sits in the fourth column and the right-hand
// factor of a product acts first. Scaling and Rotation combine Translation with operator* to work
// about a base point. The builders set few cells and count on a new Matrix4 being the identity.
Matrix4 Matrix4::Translation(Point3 offset)
{
    Matrix4 t;
    t.m[0][3] = offset.x;
    t.m[1][3] = offset.y;
    t.m[2][3] = offset.z;
    return t;
}

Matrix4 Matrix4::Scaling(Point3 base, double factor)
{
    Matrix4 s;
    for (int i = 0; i < 3; ++i)
        s.m[i][i] = factor;
    // Right to left: base to the origin, scale, and back. With base x 10 and factor 2, x = 12
    // becomes 2, 4, then 14.
    return Translation(base) * s * Translation(base * -1.0);
}

Matrix4 Matrix4::Rotation(Point3 base, double radians)
{
    Matrix4 r;
    const double c = std::cos(radians), s = std::sin(radians);
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return Translation(base) * r * Translation(base * -1.0);
}

Matrix4 Matrix4::operator*(const Matrix4& other) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += m[i][k] * other.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

Point3 Matrix4::Apply(Point3 p) const
{
    return { m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
        m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
        m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3] };
}

Point3 Matrix4::ApplyToVector(Point3 v) const
{
    return { m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
        m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z };
}

// Measured on the image of the X axis, so it speaks for the whole matrix only when the axes are
// scaled alike.
double Matrix4::ScaleFactor() const { return std::hypot(m[0][0], m[1][0]); }

double Matrix4::RotationAngle() const { return std::atan2(m[1][0], m[0][0]); }

void Extents::Add(Point3 p)
{
    min = { std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z) };
    max = { std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z) };
}

void Extents::AddBox(const Extents& other)
{
    // The corners of an empty box are not points of anything and must not widen this one.
    if (!other.IsEmpty()) {
        Add(other.min);
        Add(other.max);
    }
}

} // namespace cad
