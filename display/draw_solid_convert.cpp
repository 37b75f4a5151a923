// IDrawOperate, conversions between world points and window pixels through the stored
// model-view and projection matrices and the viewport of the client rectangle.
#include "display/draw_solid.h"

#include <cmath>
#include <utility>

namespace {

// Inverse of a column-major 4 × 4 matrix by Gauss-Jordan elimination with partial pivoting;
// false for a singular matrix (a view never set up).
bool Invert(const double m[16], double inv[16])
{
    // The left half holds the matrix and the right half the identity; row operations that turn the
    // left half into the identity leave the inverse on the right.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The element at row r, column c is m[r + 4 * c]; row 0, column 3, for example, is
            // m[12].
            a[r][c] = m[r + 4 * c];
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int col = 0; col < 4; ++col) {
        // The largest entry left in the column becomes the divisor, which limits rounding error
        // and gets past a zero on the diagonal when a lower row has something to offer.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                pivot = r;
        // The caller's inv is still untouched here, so it must not be read after false.
        if (std::abs(a[pivot][col]) < 1e-300)
            return false;
        if (pivot != col)
            for (int c = 0; c < 8; ++c)
                std::swap(a[pivot][c], a[col][c]);
        // Copied first, because the loop turns a[col][col] into 1 and the later columns would then
        // be divided by 1.
        const double d = a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            // Copied for the same reason: the subtraction zeroes a[r][col] while the rest of the
            // row still needs the factor.
            const double f = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            inv[r + 4 * c] = a[r][c + 4];
    return true;
}

// The arrays in and out must be different, since out is written while in is still being read.
void Transform(const double m[16], const double in[4], double out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = m[i] * in[0] + m[i + 4] * in[1] + m[i + 8] * in[2] + m[i + 12] * in[3];
}

} // namespace

// The result is 0.5 minus the window depth: 0.5 at depth 0 and -0.5 at depth 1. ScreenToWorld
// takes the window depth itself, so a returned value d goes back in as 0.5 - d.
double CDrawSolid::WorldToScreen(double x, double y, double z, double* sx, double* sy)
{
    double pm[16];
    mat4::Multiply(pm, m_matrices.projection, m_matrices.modelView);
    const double in[4] = { x, y, z, 1 };
    double v[4];
    Transform(pm, in, v);
    if (v[3] == 0)
        v[3] = 1; // a view never set up projects everything to its centre
    const double vw = m_clientRight - m_clientLeft, vh = m_clientBottom - m_clientTop;
    // Maps -1..1 onto the client width: with left 0 and width 800, 0.5 gives 800 * 1.5 / 2 = 600.
    const double winX = m_clientLeft + vw * (v[0] / v[3] + 1) / 2;
    const double winY = m_clientTop + vh * (v[1] / v[3] + 1) / 2;
    const double winZ = (v[2] / v[3] + 1) / 2;
    if (sx)
        *sx = winX;
    // Window y grows upwards and pixel y downwards: with top 0 and height 600, winY 450 becomes
    // pixel 150.
    if (sy)
        *sy = vh - winY;
    return 0.5 - winZ;
}

// Runs the steps of WorldToScreen backwards. A singular matrix or an empty client rectangle yields
// the origin, still with S_OK, so the result code does not tell the caller about it.
HRESULT CDrawSolid::ScreenToWorld(double* x, double* y, double* z, double sx, double sy, double depth)
{
    double pm[16], inv[16];
    mat4::Multiply(pm, m_matrices.projection, m_matrices.modelView);
    const double vw = m_clientRight - m_clientLeft, vh = m_clientBottom - m_clientTop;
    double out[4] = { 0, 0, 0, 1 };
    if (Invert(pm, inv) && vw > 0 && vh > 0) {
        const double winY = vh - sy;
        // Pixel 600 of 800 gives 600 / 800 * 2 - 1 = 0.5, and depth 0.5 gives 0, the middle of the
        // depth range.
        const double ndc[4]
            = { (sx - m_clientLeft) / vw * 2 - 1, (winY - m_clientTop) / vh * 2 - 1, 2 * depth - 1, 1 };
        Transform(inv, ndc, out);
        if (out[3] != 0)
            for (int i = 0; i < 3; ++i)
                out[i] /= out[3];
    }
    if (x)
        *x = out[0];
    if (y)
        *y = out[1];
    if (z)
        *z = out[2];
    return S_OK;
}

// A null argument returns 0 and leaves out alone; 0 is also a valid depth, so it does not prove
// failure.
double CDrawSolid::PointToScreen(const f3dPoint* point, f2dPoint* out)
{
    if (!point || !out)
        return 0;
    double sx = 0, sy = 0;
    double depth = WorldToScreen(point->x, point->y, point->z, &sx, &sy);
    out->x = sx;
    out->y = sy;
    return depth;
}

// Unlike the pointer overload, this one does not check out, which must not be null.
double CDrawSolid::PointToScreen(const CWireXyz& point, f2dPoint* out)
{
    double sx = 0, sy = 0;
    double depth = WorldToScreen(point.x, point.y, point.z, &sx, &sy);
    out->x = sx;
    out->y = sy;
    return depth;
}

// Returns the greater depth value of the two ends, which is the end with the smaller window depth.
double CDrawSolid::LineToScreen(const CWireLine& line, f2dLine* out)
{
    double d1 = PointToScreen(line.Start(), &out->startPt);
    double d2 = PointToScreen(line.End(), &out->endPt);
    return std::max(d1, d2);
}

double CDrawSolid::PointToScreen3d(const f3dPoint* point, f3dPoint* out)
{
    if (!point || !out)
        return 0;
    double sx = 0, sy = 0;
    double depth = WorldToScreen(point->x, point->y, point->z, &sx, &sy);
    out->Set(sx, sy, depth);
    return depth;
}

double CDrawSolid::LineToScreen(const f3dLine* line, f2dLine* out)
{
    if (!line || !out)
        return 0;
    double d1 = PointToScreen(&line->startPt, &out->startPt);
    double d2 = PointToScreen(&line->endPt, &out->endPt);
    return std::max(d1, d2);
}

double CDrawSolid::LineToScreen3d(const f3dLine* line, f2dLine* out)
{
    return LineToScreen(line, out);
}

// Only the centre is projected. The radius is copied in its own units, and HighlightShape divides
// it by m_scale to get pixels.
double CDrawSolid::CircleToScreen(const f3dCircle* circle, f2dCircle* out)
{
    if (!circle || !out)
        return 0;
    double depth = PointToScreen(&circle->centre, &out->centre);
    out->radius = circle->radius;
    return depth;
}

// A pixel stands for a whole line of world points; depth 0.5 picks the one midway through the
// depth range.
HRESULT CDrawSolid::PointToWorld(f3dPoint* out, const f2dPoint* point)
{
    if (!out || !point)
        return E_POINTER;
    double x, y, z;
    ScreenToWorld(&x, &y, &z, point->x, point->y, 0.5);
    out->Set(x, y, z);
    return S_OK;
}

HRESULT CDrawSolid::PointToWorld3d(f3dPoint* out, const f2dPoint* point)
{
    return PointToWorld(out, point);
}

HRESULT CDrawSolid::LineToWorld(f3dLine* out, const f2dLine* line)
{
    if (!out || !line)
        return E_POINTER;
    PointToWorld(&out->startPt, &line->startPt);
    PointToWorld(&out->endPt, &line->endPt);
    return S_OK;
}

HRESULT CDrawSolid::LineToWorld3d(f3dLine* out, const f2dLine* line)
{
    return LineToWorld(out, line);
}

HRESULT CDrawSolid::CircleToWorld(f3dCircle* out, const f2dCircle* circle)
{
    if (!out || !circle)
        return E_POINTER;
    PointToWorld(&out->centre, &circle->centre);
    out->radius = circle->radius;
    return S_OK;
}
