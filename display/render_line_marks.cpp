// The start markers of line entities: a small yellow cross of the three axis directions around a
// point a tenth of the way along each line, drawn for all lines at once as textured point sprites
// in the frame's own context or, for many lines, set on the processor beside the lines and laid in.
#include "display/gl_context.h"
#include "display/gl_egl.h"
#include "display/line_mark_layer.h"
#include "display/render_internal.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr uint8_t kMarkRgb[3] = { 0xFF, 0xFF, 0x00 }; // yellow
constexpr int kMaxHalfPixels = 60; // larger markers are clamped (points of at most 121 pixels)

// The cross as the view shows it: in an orthographic view every marker has the same picture,
// the three arms of half-length `half` (world units) along x, y and z projected to pixels. It is
// drawn into an RGBA texture whose centre texel is the marker's centre, rows from the top (the
// sprite's upper-left origin). Returns the side in pixels (odd; 1 when every arm is shorter than
// a pixel and only the centre shows).
int MarkPicture(double half, std::vector<uint8_t>& rgba)
{
    double modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Pixels per world unit along each world axis: the linear part of projection × model view,
    // scaled from clip coordinates (-1 .. 1) to the viewport.
    double arm[3][2];
    double reach = 0;
    for (int k = 0; k < 3; ++k) {
        double eye[4];
        for (int r = 0; r < 4; ++r)
            eye[r] = modelView[k * 4 + r] * half;
        for (int c = 0; c < 2; ++c) {
            double clip = 0;
            for (int r = 0; r < 4; ++r)
                clip += projection[r * 4 + c] * (r < 3 ? eye[r] : 0.0);
            arm[k][c] = clip * viewport[2 + c] / 2.0;
            reach = std::max(reach, std::fabs(arm[k][c]));
        }
    }
    const int r = std::min(kMaxHalfPixels, static_cast<int>(std::lround(reach)));
    const int side = 2 * r + 1;
    rgba.assign(size_t(side) * size_t(side) * 4, 0);
    auto set = [&](int x, int y) {
        if (x < -r || x > r || y < -r || y > r)
            return;
        uint8_t* t = &rgba[(size_t(r - y) * size_t(side) + size_t(x + r)) * 4];
        t[0] = kMarkRgb[0];
        t[1] = kMarkRgb[1];
        t[2] = kMarkRgb[2];
        t[3] = 0xFF;
    };
    set(0, 0);
    for (const auto& a : arm) {
        // Each arm from -a to +a through the centre, one texel per step of its longer direction.
        const int steps = static_cast<int>(std::lround(std::max(std::fabs(a[0]), std::fabs(a[1]))));
        for (int i = -steps; i <= steps; ++i) {
            const double f = steps ? double(i) / steps : 0.0;
            set(static_cast<int>(std::lround(a[0] * f)), static_cast<int>(std::lround(a[1] * f)));
        }
    }
    return side;
}

// The sprites of the picture at the centres, in the current context; the point size is left at
// the picture's side.
void DrawSprites(const std::vector<float>& centres, const std::vector<uint8_t>& rgba, int side)
{
    // The default texture object: the wireframe uses no other texture, and it exists in every
    // context without being made.
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_POINT_SPRITE);
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glPointSize(static_cast<float>(side));
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, centres.data());
    render::DrawArraysInParts(GL_POINTS, 0, static_cast<int>(centres.size() / 3), 1);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
    glDisable(GL_POINT_SPRITE);
    glDisable(GL_TEXTURE_2D);
}

// Lays the side context's segments and markers in: every pixel comes with the colour and the depth the
// side context left there, through the depth test. Where neither is, that depth is 1, which the test
// (LESS) never lets through.
constexpr const char* kLayProgram = "!!ARBfp1.0\n"
                                    "TEMP colour, z;\n"
                                    "TEX colour, fragment.texcoord[0], texture[0], 2D;\n"
                                    "TEX z, fragment.texcoord[0], texture[1], 2D;\n"
                                    "MOV result.color, colour;\n"
                                    "MOV result.depth.z, z.x;\n"
                                    "END\n";

constexpr uint32_t kMarkTexel = uint32_t(kMarkRgb[0]) | uint32_t(kMarkRgb[1]) << 8 | uint32_t(kMarkRgb[2]) << 16
    | uint32_t(0xFF) << 24;

// A depth as the frame's 24-bit depth buffer keeps it: clamped to 0 .. 1, scaled by 2^24 - 1 in single
// precision and rounded to the nearest (even) whole number. The depth test compares these.
inline uint32_t DepthUnits(float z)
{
    const float c = z > 0.0f ? (z < 1.0f ? z : 1.0f) : 0.0f;
    return static_cast<uint32_t>(_mm_cvtss_si32(_mm_set_ss(c * 16777215.0f))); // the current rounding: to even
}

// Where the markers go: the frame's whole transform (projection × model view, in single precision
// as the renderer keeps it), viewport and depth range.
struct MarkTarget {
    float mvp[16];
    int viewport[4];
    float depthNear, depthFar;
};

MarkTarget TargetOf(const double modelView[16], const double projection[16], const GLint viewport[4],
    const double depthRange[2])
{
    MarkTarget t;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = static_cast<float>(projection[r]) * static_cast<float>(modelView[c * 4]);
            for (int k = 1; k < 4; ++k)
                sum += static_cast<float>(projection[k * 4 + r]) * static_cast<float>(modelView[c * 4 + k]);
            t.mvp[c * 4 + r] = sum;
        }
    std::copy(viewport, viewport + 4, t.viewport);
    t.depthNear = static_cast<float>(depthRange[0]);
    t.depthFar = static_cast<float>(depthRange[1]);
    return t;
}

static_assert(sizeof(MarkTarget) == sizeof(float) * 22, "the layer keeps a target as its bytes");

// A window coordinate in 1/256 pixel, rounded half away from zero.
int Snap(float v)
{
    const float f = v * 256.0f;
    return f >= 0.0f ? static_cast<int>(f + 0.5f) : static_cast<int>(f - 0.5f);
}

// a × b + c as the renderer's compiled shaders do it: in one rounding where the processor has
// fused multiply-add (which its compiler then uses), in two where it has not.
template <bool Fused>
[[gnu::always_inline]] inline float Mad(float a, float b, float c)
{
    if constexpr (Fused)
        return __builtin_fmaf(a, b, c);
    else
        return a * b + c;
}

// The window position of a vertex as the renderer's vertex stage works it out: each clip coordinate
// the sum of the four products in turn, every step rounded on its own, then the viewport's scale
// and offset in one multiply-add where the processor fuses them. False where the vertex lies
// outside the view volume (a point is then not drawn at all).
template <bool Fused>
[[gnu::always_inline]] inline bool Project(
    const MarkTarget& t, float x, float y, float z, float& xw, float& yw, float& zw)
{
    const float* m = t.mvp;
    float c[4];
    for (int r = 0; r < 4; ++r)
        c[r] = ((x * m[r] + y * m[4 + r]) + z * m[8 + r]) + m[12 + r];
    if (!(c[0] >= -c[3] && c[0] <= c[3] && c[1] >= -c[3] && c[1] <= c[3] && c[2] >= -c[3] && c[2] <= c[3]))
        return false;
    const float inv = 1.0f / c[3];
    const float sx = t.viewport[2] * 0.5f, tx = t.viewport[0] + sx;
    const float sy = t.viewport[3] * 0.5f, ty = t.viewport[1] + sy;
    const float sz = (t.depthFar - t.depthNear) * 0.5f, tz = t.depthNear + sz;
    xw = Mad<Fused>(c[0] * inv, sx, tx);
    yw = Mad<Fused>(c[1] * inv, sy, ty);
    zw = Mad<Fused>(c[2] * inv, sz, tz);
    return true;
}

// The depths of the markers' sprites, as the renderer rasterises point sprites of the picture
// with the depth test LESS into a target cleared to depth 1: a sprite covers the pixels whose
// centres lie in the square of the picture's side around its projected centre (snapped to 1/256
// pixel), each showing the texel nearest to it; a pixel takes the depth of the first nearest
// marker whose texel there has alpha. Pixels no marker reaches keep 1. A marker whose centre
// lies outside the view volume draws nothing.
template <bool Fused>
[[gnu::always_inline]] inline void StampInto(const std::vector<float>& centres, const std::vector<uint8_t>& rgba,
    int side, const MarkTarget& t, int width, int height, float* depth, uint32_t* colour, CWindowCells& covered)
{
    // The picture's alpha, and the columns and rows of one sprite's texels.
    thread_local std::vector<uint8_t> opaque;
    opaque.resize(size_t(side) * size_t(side));
    for (size_t i = 0; i < opaque.size(); ++i)
        opaque[i] = rgba[i * 4 + 3] >= 0x80;
    thread_local std::vector<int> columns, rows;
    columns.resize(size_t(side) + 1);
    rows.resize(size_t(side) + 1);

    const int fixedWidth = std::max(256, side * 256);
    const float step = 256.0f / static_cast<float>(fixedWidth); // texture coordinate a pixel
    const float texels = static_cast<float>(side);
    // The markers are set band of window rows by band, so that the rows of the picture a band
    // reaches stay in the processor's cache. Their order does not matter: a pixel keeps the
    // nearest depth of the markers that reach it, and every marker has the one colour.
    struct Placed {
        float xw, yw, zw;
    };
    thread_local std::vector<Placed> placed, banded;
    thread_local std::vector<size_t> bandEnds;
    constexpr int kBandRows = 64;
    const int bands = std::max(height, 0) / kBandRows + 1;
    auto bandOf = [&](float yw) {
        return yw >= 0.0f && yw < static_cast<float>(height) ? static_cast<int>(yw) / kBandRows : 0;
    };
    placed.clear();
    bandEnds.assign(size_t(bands) + 1, 0);
    const size_t n = centres.size() / 3;
    for (size_t i = 0; i < n; ++i) {
        Placed p;
        if (!Project<Fused>(t, centres[i * 3], centres[i * 3 + 1], centres[i * 3 + 2], p.xw, p.yw, p.zw))
            continue;
        placed.push_back(p);
        ++bandEnds[size_t(bandOf(p.yw)) + 1];
    }
    for (int b = 0; b < bands; ++b)
        bandEnds[size_t(b) + 1] += bandEnds[size_t(b)];
    banded.resize(placed.size());
    for (const Placed& p : placed)
        banded[bandEnds[size_t(bandOf(p.yw))]++] = p;
    for (const Placed& p : banded) {
        const float xw = p.xw, yw = p.yw, zw = p.zw;
        const uint32_t units = DepthUnits(zw);
        const int x0 = Snap(xw - 0.5f) - fixedWidth / 2, y0 = Snap(yw - 0.5f) - fixedWidth / 2;
        const int px0 = std::max(0, (x0 + 255) >> 8), px1 = std::min(width - 1, ((x0 + fixedWidth + 255) >> 8) - 1);
        const int py0 = std::max(0, (y0 + 255) >> 8), py1 = std::min(height - 1, ((y0 + fixedWidth + 255) >> 8) - 1);
        if (px0 > px1 || py0 > py1)
            continue;
        covered.Mark(px0, py0, px1 + 1, py1 + 1);
        // Texture coordinates from the unsnapped centre, s growing to the right and t downwards
        // (the picture's rows run from the top).
        const float s0 = 0.5f - step * (xw - 0.5f);
        const float t0 = 0.5f + step * (yw - 0.5f);
        for (int px = px0; px <= px1; ++px)
            columns[size_t(px - px0)] = std::clamp(
                static_cast<int>(std::floor(Mad<Fused>(step, static_cast<float>(px), s0) * texels)), 0, side - 1);
        for (int py = py0; py <= py1; ++py)
            rows[size_t(py - py0)] = std::clamp(
                static_cast<int>(std::floor(Mad<Fused>(-step, static_cast<float>(py), t0) * texels)), 0, side - 1);
        for (int py = py0; py <= py1; ++py) {
            const uint8_t* line = &opaque[size_t(rows[size_t(py - py0)]) * size_t(side)];
            float* out = depth + size_t(py) * size_t(width);
            uint32_t* tint = colour + size_t(py) * size_t(width);
            for (int px = px0; px <= px1; ++px)
                if (line[columns[size_t(px - px0)]] && units < DepthUnits(out[px])) {
                    out[px] = zw;
                    tint[px] = kMarkTexel;
                }
        }
    }
}

[[gnu::target("fma")]] void StampFused(const std::vector<float>& centres, const std::vector<uint8_t>& rgba, int side,
    const MarkTarget& t, int width, int height, float* depth, uint32_t* colour, CWindowCells& covered)
{
    StampInto<true>(centres, rgba, side, t, width, height, depth, colour, covered);
}

void StampUnfused(const std::vector<float>& centres, const std::vector<uint8_t>& rgba, int side,
    const MarkTarget& t, int width, int height, float* depth, uint32_t* colour, CWindowCells& covered)
{
    StampInto<false>(centres, rgba, side, t, width, height, depth, colour, covered);
}

// A segment as the renderer sets it up for rasterising: the four edges of the parallelogram it covers,
// each a plane c + dcdy·y − dcdx·x over the pixel centres (positive inside; fixed point, 1/256 pixel),
// the box of pixels it may cover and the plane of its depth.
struct SegmentSetup {
    int64_t c[4], dcdx[4], dcdy[4]; // dcdx and dcdy per whole pixel
    int x0, y0, x1, y1; // inclusive
    float a0, dzdx, dzdy;
    // The side of the parallelogram along the segment below (x-major) or left of it (y-major), as a
    // guide to the one or two pixels it covers across the major axis: the minor coordinate
    // minor0 + (major − major0) · slope, in 1/256 pixel; slope is not finite where the side has no length.
    bool xMajor;
    double major0, minor0, slope;
};

// The set-up of the segment from window position a to b (a drawn first), width 1, into a frame buffer of
// width × height pixels, as the renderer sets up a line: the ends' pixels by the diamond-exit rule,
// the corners snapped to 1/256 pixel, the depth's plane along the major axis. False where it covers
// no pixel. Every product and sum here is rounded on its own, as in the renderer's own set-up.
bool SetUpSegment(
    float ax, float ay, float az, float bx, float by, float bz, int width, int height, SegmentSetup& s)
{
    const float dx = ax - bx, dy = ay - by;
    const float area = dx * dx + dy * dy;
    if (area == 0.0f)
        return false;
    const float perArea = 1.0f / area;
    const auto atOrAbove = [](float v) { return v >= 0.0f; };
    const auto frac = [](float v) { return v - std::floor(v); };
    // Where each end lies in its pixel, from the pixel's centre.
    const float ax0 = ax - std::floor(ax) - 0.5f, ay0 = ay - std::floor(ay) - 0.5f;
    float bx0 = bx - std::floor(bx) - 0.5f, by0 = by - std::floor(by) - 0.5f;
    // The diamond-exit rule decides whether the pixels of the two ends are drawn; where the
    // parallelogram of the segment would decide otherwise, its end edge is moved half a pixel along
    // the major axis (and the minor axis by the slope).
    float shiftA[2] = { 0, 0 }, shiftB[2] = { 0, 0 }; // of the first and the second corner pair
    float gradientX = dx, gradientY = dy;
    float px1 = ax, py1 = ay, px2 = bx, py2 = by; // the ends in the order the corners take them
    int corners[2][4];
    if (std::fabs(dx) >= std::fabs(dy)) {
        const float slope = dy / dx;
        if (by0 == -0.5f && dy < 0.0f)
            by0 = 0.5f;
        bool drawStart, drawEnd;
        if (std::fabs(ax0) + std::fabs(ay0) < 0.5f)
            drawStart = true;
        else if (atOrAbove(ax0) == atOrAbove(-dx))
            drawStart = false;
        else if (atOrAbove(-ay0) != atOrAbove(dy))
            drawStart = true;
        else {
            const float cross = frac(ay) + ax0 * slope;
            drawStart = cross < 1.0f && cross > 0.0f;
        }
        if (std::fabs(bx0) + std::fabs(by0) < 0.5f)
            drawEnd = false;
        else if (atOrAbove(bx0) != atOrAbove(-dx))
            drawEnd = false;
        else if (atOrAbove(-by0) == atOrAbove(dy))
            drawEnd = true;
        else {
            const float cross = frac(by) + bx0 * slope;
            drawEnd = cross < 1.0f && cross > 0.0f;
        }
        gradientX = dx * (1.0f + slope * slope);
        gradientY = 0.0f;
        if (dx < 0.0f) {
            std::swap(px1, px2);
            std::swap(py1, py2);
            if ((ax0 <= 0.0f) != drawStart) {
                shiftB[0] = -ax0 - 0.5f;
                shiftB[1] = shiftB[0] * slope;
            }
            if ((bx0 >= 0.0f) != drawEnd) {
                shiftA[0] = -bx0 - 0.5f;
                shiftA[1] = shiftA[0] * slope;
            }
        } else {
            if ((ax0 > 0.0f) != drawStart) {
                shiftA[0] = -ax0 + 0.5f;
                shiftA[1] = shiftA[0] * slope;
            }
            if ((bx0 <= 0.0f) != drawEnd) {
                shiftB[0] = -bx0 + 0.5f;
                shiftB[1] = shiftB[0] * slope;
            }
        }
        const int xa = Snap(px1 + shiftA[0] - 0.5f), xb = Snap(px2 + shiftB[0] - 0.5f);
        const int ya = Snap(py1 + shiftA[1] - 0.5f), yb = Snap(py2 + shiftB[1] - 0.5f);
        const int xs[4] = { xa, xb, xb, xa }, ys[4] = { ya - 128, yb - 128, yb + 128, ya + 128 };
        std::copy(xs, xs + 4, corners[0]);
        std::copy(ys, ys + 4, corners[1]);
        s.xMajor = true;
        s.major0 = xa;
        s.minor0 = ya - 128;
        s.slope = xb != xa ? double(yb - ya) / double(xb - xa) : HUGE_VAL;
    } else {
        const float slope = dx / dy;
        if (bx0 == -0.5f && dx < 0.0f)
            bx0 = 0.5f;
        bool drawStart, drawEnd;
        if (std::fabs(ax0) + std::fabs(ay0) < 0.5f)
            drawStart = true;
        else if (atOrAbove(-ay0) == atOrAbove(dy))
            drawStart = false;
        else if (atOrAbove(ax0) != atOrAbove(-dx))
            drawStart = true;
        else {
            const float cross = frac(ax) + ay0 * slope;
            drawStart = cross < 1.0f && cross > 0.0f;
        }
        if (std::fabs(bx0) + std::fabs(by0) < 0.5f)
            drawEnd = false;
        else if (atOrAbove(-by0) != atOrAbove(dy))
            drawEnd = false;
        else if (atOrAbove(bx0) == atOrAbove(-dx))
            drawEnd = true;
        else {
            const float cross = frac(bx) + by0 * slope;
            drawEnd = cross < 1.0f && cross >= 0.0f;
        }
        gradientX = 0.0f;
        gradientY = dy * (1.0f + slope * slope);
        if (dy > 0.0f) {
            std::swap(px1, px2);
            std::swap(py1, py2);
            if ((ay0 >= 0.0f) != drawStart) {
                shiftB[1] = -ay0 + 0.5f;
                shiftB[0] = shiftB[1] * slope;
            }
            if ((by0 <= 0.0f) != drawEnd) {
                shiftA[1] = -by0 + 0.5f;
                shiftA[0] = shiftA[1] * slope;
            }
        } else {
            if ((ay0 < 0.0f) != drawStart) {
                shiftA[1] = -ay0 - 0.5f;
                shiftA[0] = shiftA[1] * slope;
            }
            if ((by0 >= 0.0f) != drawEnd) {
                shiftB[1] = -by0 - 0.5f;
                shiftB[0] = shiftB[1] * slope;
            }
        }
        const int xa = Snap(px1 + shiftA[0] - 0.5f), xb = Snap(px2 + shiftB[0] - 0.5f);
        const int ya = Snap(py1 + shiftA[1] - 0.5f), yb = Snap(py2 + shiftB[1] - 0.5f);
        const int xs[4] = { xa - 128, xb - 128, xb + 128, xa + 128 }, ys[4] = { ya, yb, yb, ya };
        std::copy(xs, xs + 4, corners[0]);
        std::copy(ys, ys + 4, corners[1]);
        s.xMajor = false;
        s.major0 = ya;
        s.minor0 = xa - 128;
        s.slope = yb != ya ? double(xb - xa) / double(yb - ya) : HUGE_VAL;
    }
    const int* xs = corners[0];
    const int* ys = corners[1];
    // The pixels whose centres the corners enclose, within the frame buffer.
    s.x0 = std::max((*std::min_element(xs, xs + 4) + 255) >> 8, 0);
    s.x1 = std::min(((*std::max_element(xs, xs + 4) + 255) >> 8) - 1, width - 1);
    s.y0 = std::max((*std::min_element(ys, ys + 4) + 255) >> 8, 0);
    s.y1 = std::min(((*std::max_element(ys, ys + 4) + 255) >> 8) - 1, height - 1);
    if (s.x0 > s.x1 || s.y0 > s.y1)
        return false;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const int64_t dcdy = xs[i] - xs[j], dcdx = ys[i] - ys[j];
        s.c[i] = dcdx * xs[i] - dcdy * ys[i];
        // Left edges, and horizontal edges below the inside, take the pixel centres they pass through.
        if (dcdx < 0 || (dcdx == 0 && dcdy > 0))
            ++s.c[i];
        s.dcdx[i] = dcdx * 256;
        s.dcdy[i] = dcdy * 256;
    }
    // The depth's plane, from the first end as drawn, over the pixel centres.
    const float dz = az - bz;
    s.dzdx = dz * gradientX * perArea;
    s.dzdy = dz * gradientY * perArea;
    s.a0 = az - (s.dzdx * (ax - 0.5f) + s.dzdy * (ay - 0.5f));
    return true;
}

// The window positions of all the vertices lie within the view volume (none would be clipped).
template <bool Fused>
bool AllWithin(const std::vector<float>& xyz, const MarkTarget& t)
{
    for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
        float xw, yw, zw;
        if (!Project<Fused>(t, xyz[i], xyz[i + 1], xyz[i + 2], xw, yw, zw))
            return false;
    }
    return true;
}

[[gnu::target("fma")]] bool AllWithinFused(const std::vector<float>& xyz, const MarkTarget& t)
{
    return AllWithin<true>(xyz, t);
}

// A working list of exactly `size` elements: where it must grow it is made anew at that size rather
// than grown by the vector's margin, so what a frame keeps is what the largest frame needed.
template <typename T>
void ResizeExactly(std::vector<T>& list, size_t size)
{
    if (size > list.capacity()) {
        std::vector<T>().swap(list);
        list.reserve(size);
    }
    list.resize(size);
}

// The segments (two vertices each) in their order, as the renderer draws them with the depth test
// LESS: a pixel takes the colour and depth of the first segment nearest there. The depth of a pixel
// is worked out as the renderer's compiled shaders do it, over the plane of the segment's set-up.
// The segments are set band of window rows by band, each band's in their order, so that the rows a
// band reaches stay in the processor's cache; a pixel sees the segments that reach it in their order
// all the same.
template <bool Fused>
[[gnu::always_inline]] inline void SetSegmentsInto(const std::vector<float>& xyz, const std::vector<uint8_t>& rgb,
    const MarkTarget& t, int width, int height, float* depth, uint32_t* colour, CWindowCells& covered)
{
    struct Placed {
        SegmentSetup s;
        uint32_t texel;
    };
    // Kept from frame to frame, so sized to what a frame needs and no more: the placed segments, and
    // each band's as indices into them in their order.
    thread_local std::vector<Placed> placed;
    thread_local std::vector<uint32_t> banded;
    thread_local std::vector<size_t> bandEnds;
    constexpr int kBandRows = 32;
    const int bands = std::max(height, 0) / kBandRows + 1;
    bandEnds.assign(size_t(bands) + 1, 0);
    const size_t n = std::min(xyz.size() / 6, rgb.size() / 6);
    ResizeExactly(placed, n);
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        const float* v = &xyz[i * 6];
        float ax, ay, az, bx, by, bz;
        if (!Project<Fused>(t, v[0], v[1], v[2], ax, ay, az) || !Project<Fused>(t, v[3], v[4], v[5], bx, by, bz))
            continue;
        Placed& p = placed[count];
        if (!SetUpSegment(ax, ay, az, bx, by, bz, width, height, p.s))
            continue;
        const uint8_t* c = &rgb[i * 6];
        p.texel = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(0xFF) << 24;
        for (int b = p.s.y0 / kBandRows; b <= p.s.y1 / kBandRows; ++b)
            ++bandEnds[size_t(b) + 1];
        ++count;
    }
    for (int b = 0; b < bands; ++b)
        bandEnds[size_t(b) + 1] += bandEnds[size_t(b)];
    ResizeExactly(banded, bandEnds[size_t(bands)]);
    {
        thread_local std::vector<size_t> next;
        next.assign(bandEnds.begin(), bandEnds.end() - 1);
        for (size_t k = 0; k < count; ++k)
            for (int b = placed[k].s.y0 / kBandRows; b <= placed[k].s.y1 / kBandRows; ++b)
                banded[next[size_t(b)]++] = static_cast<uint32_t>(k);
    }
    for (int b = 0; b < bands; ++b) {
        const int rowFrom = b * kBandRows, rowTo = rowFrom + kBandRows - 1;
        // The cells the band's segments reach, as one run of columns over the band's rows.
        int left = width, right = -1;
        for (size_t k = bandEnds[size_t(b)]; k < bandEnds[size_t(b) + 1]; ++k) {
            const Placed& p = placed[banded[k]];
            const SegmentSetup& s = p.s;
            const uint32_t texel = p.texel;
            left = std::min(left, s.x0);
            right = std::max(right, s.x1);
            const int y0 = std::max(s.y0, rowFrom), y1 = std::min(s.y1, rowTo);
            const auto set = [&](int px, int py) {
                for (int e = 0; e < 4; ++e)
                    if (s.c[e] + s.dcdy[e] * py - s.dcdx[e] * px <= 0)
                        return;
                const float z
                    = Mad<Fused>(s.dzdy, static_cast<float>(py), Mad<Fused>(s.dzdx, static_cast<float>(px), s.a0));
                const size_t at = size_t(py) * size_t(width) + size_t(px);
                if (DepthUnits(z) < DepthUnits(depth[at])) {
                    depth[at] = z;
                    colour[at] = texel;
                }
            };
            if (!std::isfinite(s.slope)) {
                for (int py = y0; py <= y1; ++py)
                    for (int px = s.x0; px <= s.x1; ++px)
                        set(px, py);
                continue;
            }
            // Along the major axis, the pixels across it from one before to two after the one where
            // the guiding side passes: the parallelogram is one pixel across, so it covers no other.
            const int first = s.xMajor ? s.x0 : y0, last = s.xMajor ? s.x1 : y1;
            const int low = s.xMajor ? y0 : s.x0, high = s.xMajor ? y1 : s.x1;
            for (int major = first; major <= last; ++major) {
                const double minor = s.minor0 + (major * 256.0 - s.major0) * s.slope;
                const int near = static_cast<int>(std::floor(minor / 256.0));
                const int from = std::max(near - 1, low), to = std::min(near + 2, high);
                for (int across = from; across <= to; ++across)
                    s.xMajor ? set(major, across) : set(across, major);
            }
        }
        if (left <= right)
            covered.Mark(left, rowFrom, right + 1, std::min(rowTo + 1, height));
    }
}

[[gnu::target("fma")]] void SetSegmentsFused(const std::vector<float>& xyz, const std::vector<uint8_t>& rgb,
    const MarkTarget& t, int width, int height, float* depth, uint32_t* colour, CWindowCells& covered)
{
    SetSegmentsInto<true>(xyz, rgb, t, width, height, depth, colour, covered);
}

void SetSegmentsUnfused(const std::vector<float>& xyz, const std::vector<uint8_t>& rgb, const MarkTarget& t,
    int width, int height, float* depth, uint32_t* colour, CWindowCells& covered)
{
    SetSegmentsInto<false>(xyz, rgb, t, width, height, depth, colour, covered);
}

// The software renderer compiles its stages for this processor, with fused multiply-add where it has them.
bool Fused()
{
    static const bool fused = __builtin_cpu_supports("fma");
    return fused;
}

// The layer's picture: the segments (where given) and then the markers, their depths and colours into
// pictures of the target's size, depth 1 where there is none. The cells of the target they reach are
// marked in `covered`.
void SetLayer(const std::vector<float>* lineXyz, const std::vector<uint8_t>* lineRgb,
    const std::vector<float>& centres, const std::vector<uint8_t>& rgba, int side, const MarkTarget& t, int width,
    int height, std::vector<float>& depth, std::vector<uint32_t>& colour, CWindowCells& covered)
{
    depth.assign(size_t(width) * size_t(height), 1.0f);
    colour.resize(size_t(width) * size_t(height)); // read only where a depth is set
    covered.Reset(width, height);
    if (lineXyz && lineRgb)
        (Fused() ? SetSegmentsFused : SetSegmentsUnfused)(
            *lineXyz, *lineRgb, t, width, height, depth.data(), colour.data(), covered);
    (Fused() ? StampFused : StampUnfused)(centres, rgba, side, t, width, height, depth.data(), colour.data(), covered);
}

// The segments drawn in the current context, one draw of width 1 without stipple.
void DrawSegments(const std::vector<float>& xyz, const std::vector<uint8_t>& rgb)
{
    glLineWidth(1.0f);
    glDisable(GL_LINE_STIPPLE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, xyz.data());
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, rgb.data());
    render::DrawArraysInParts(GL_LINES, 0, static_cast<int>(xyz.size() / 3), 2);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

void render::DrawLineStartMarks(const std::vector<float>& centres, double half, float pointSize)
{
    if (centres.empty())
        return;
    thread_local std::vector<uint8_t> rgba;
    const int side = MarkPicture(half, rgba);
    DrawSprites(centres, rgba, side);
    glPointSize(pointSize);
}

CLineMarkLayer::CLineMarkLayer(const CGlContext& main)
    : CSideLayer(main, kLayProgram)
{
}

CLineMarkLayer::~CLineMarkLayer()
{
    m_side.Wait(); // the job uses the centres and the picture
}

bool CLineMarkLayer::Begin(const std::vector<float>& centres, double half, const std::vector<float>* lineXyz,
    const std::vector<uint8_t>* lineRgb)
{
    m_side.Wait(); // a frame that ended without Finish may have left its job running
    m_centres = &centres;
    thread_local std::vector<uint8_t> picture;
    const int pictureSide = MarkPicture(half, picture);
    double modelView[16], projection[16], depthRange[2];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_DEPTH_RANGE, depthRange);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = m_main.Width(), height = m_main.Height();
    const MarkTarget target = TargetOf(modelView, projection, viewport, depthRange);
    // The segments are taken where the viewport is the whole frame buffer and none of them reaches
    // out of the view: what the renderer would clip or cut at the viewport stays with it.
    const bool wholeViewport = viewport[0] == 0 && viewport[1] == 0 && viewport[2] == width && viewport[3] == height;
    const bool takeLines = lineXyz && lineRgb && lineRgb->size() == lineXyz->size() && wholeViewport
        && (Fused() ? AllWithinFused(*lineXyz, target) : AllWithin<false>(*lineXyz, target));
    if (centres.empty() && !takeLines)
        return false;
    // The same markers and segments set the same way as those the side context's textures hold
    // are laid in from them again: every input of the setting compared to the bit.
    const auto sameBytes = [](const auto& a, const auto& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
    };
    if (m_drawn && width == m_width && height == m_height && pictureSide == m_pictureSide
        && std::memcmp(&target, m_target.data(), sizeof target) == 0 && sameBytes(picture, m_picture)
        && sameBytes(centres, m_setCentres) && takeLines == m_setLines
        && (!takeLines || (sameBytes(*lineXyz, m_setLineXyz) && sameBytes(*lineRgb, m_setLineRgb))))
        return takeLines;
    m_drawn = false;
    m_picture = picture;
    m_pictureSide = pictureSide;
    std::memcpy(m_target.data(), &target, sizeof target);
    m_width = width;
    m_height = height;
    m_setCentres = centres;
    m_setLines = takeLines;
    if (takeLines) {
        m_setLineXyz = *lineXyz;
        m_setLineRgb = *lineRgb;
    } else {
        m_setLineXyz.clear();
        m_setLineRgb.clear();
    }
    ++render::marksSetAside;
    m_side.Post([=, this] {
        if (!m_side.BindTarget(width, height))
            return;
        SetLayer(m_setLines ? &m_setLineXyz : nullptr, m_setLines ? &m_setLineRgb : nullptr, m_setCentres, m_picture,
            m_pictureSide, target, width, height, m_depth, m_colour, m_covered);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, m_side.ColourTexture());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_colour.data());
        glBindTexture(GL_TEXTURE_2D, m_side.DepthTexture());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, m_depth.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        glFinish();
        m_drawn = true;
    });
    return takeLines;
}

void CLineMarkLayer::Finish(float pointSize)
{
    m_side.Wait();
    const bool markers = m_centres && !m_centres->empty();
    if (!m_drawn) {
        if (m_setLines)
            DrawSegments(m_setLineXyz, m_setLineRgb);
        if (markers)
            DrawSprites(*m_centres, m_picture, m_pictureSide);
        glPointSize(pointSize);
        return;
    }
    glPushAttrib(GL_TEXTURE_BIT);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_side.DepthTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_side.ColourTexture());
    const std::vector<std::array<int, 4>> runs = m_covered.Runs();
    if (!runs.empty())
        layin::DrawPass(m_program, m_main.Width(), m_main.Height(), &runs);
    glPopAttrib();
    glPointSize(pointSize);
    if (markers)
        ++render::marksLayered;
    if (m_setLines)
        ++render::linesLayered;
}
