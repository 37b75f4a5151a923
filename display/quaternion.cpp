// Quaternion arithmetic and the column-major matrix helpers of the rotation code.
#include "display/quaternion.h"

#include <cmath>

namespace mat4 {

void Identity(double m[16])
{
    // In a 4 × 4 matrix the diagonal lies five elements apart: indices 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void Copy(double dst[16], const double src[16])
{
    for (int i = 0; i < 16; ++i)
        dst[i] = src[i];
}

void Multiply(double out[16], const double a[16], const double b[16])
{
    // Gathered in a local array and copied at the end: writing straight into out would overwrite
    // elements of a or b that later sums still read when out is one of them.
    double r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[i + 4 * k] * b[k + 4 * j];
            r[i + 4 * j] = s;
        }
    Copy(out, r);
}

void Translation(double m[16], double x, double y, double z)
{
    Identity(m);
    // The fourth column, i + 4·3, holds the translation.
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

f3dPoint TransformDirection(const double m[16], const f3dPoint& v)
{
    return f3dPoint(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                    m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

} // namespace mat4

Quaternion::Quaternion(double w_, double x, double y, double z) : w(w_), v(x, y, z) {}

Quaternion Quaternion::FromAngleAxis(double angle, const f3dPoint& axis)
{
    Quaternion q;
    // The half angle is used because ToMatrix multiplies the parts in pairs, which doubles it
    // again: a quarter turn about z is stored as w = v.z = 0.7071.
    q.w = std::cos(angle / 2);
    f3dPoint unit = axis.normalized();
    double s = std::sin(angle / 2);
    q.v.Set(unit.x * s, unit.y * s, unit.z * s);
    return q;
}

Quaternion operator*(const Quaternion& a, const Quaternion& b)
{
    Quaternion r;
    // Between two points * is the dot product and ^ the cross product. The cross product makes the
    // order matter: a * b turns by b first, then by a.
    r.w = a.w * b.w - a.v * b.v;
    f3dPoint u = a.w * b.v + b.w * a.v + (a.v ^ b.v);
    r.v.Set(u.x, u.y, u.z);
    return r;
}

Quaternion& Quaternion::operator*=(const Quaternion& b)
{
    *this = *this * b;
    return *this;
}

double Quaternion::Norm2() const { return w * w + v.x * v.x + v.y * v.y + v.z * v.z; }

double Quaternion::Normalize()
{
    double n = std::sqrt(Norm2());
    // A zero norm is left alone, since dividing by it would turn all four parts into NaN.
    if (n > 0) {
        w /= n;
        v.Set(v.x / n, v.y / n, v.z / n);
    }
    return n;
}

void Quaternion::ToMatrix(double m[16]) const
{
    const double x = v.x, y = v.y, z = v.z;
    // These terms give a pure rotation only for norm 1, so a quaternion that has drifted through
    // many products needs Normalize first. For w = z = 0.7071, m[0] = 1 - 2·0.5 = 0 and m[1] =
    // 2·0.5 = 1: the x axis turns onto y.
    m[0] = 1 - 2 * y * y - 2 * z * z;
    m[1] = 2 * x * y + 2 * w * z;
    m[2] = 2 * x * z - 2 * w * y;
    m[3] = 0;
    m[4] = 2 * x * y - 2 * w * z;
    m[5] = 1 - 2 * x * x - 2 * z * z;
    m[6] = 2 * y * z + 2 * w * x;
    m[7] = 0;
    m[8] = 2 * x * z + 2 * w * y;
    m[9] = 2 * y * z - 2 * w * x;
    m[10] = 1 - 2 * x * x - 2 * y * y;
    m[11] = 0;
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
}
