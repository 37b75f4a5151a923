// The start markers of line entities: a small yellow cross of the three axis directions around a
// point a tenth of the way along each line, drawn for all lines at once as textured point sprites
// in the frame's own context or, for many lines, set on the processor beside the lines and laid in.
#include "display/gl_context.h"
#include "display/gl_egl.h"
#include "display/line_mark_layer.h"
#include "display/render_internal.h"
#include "platform/cores.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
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

// A marker's centre in window coordinates, as set.
struct PlacedMark {
    float xw, yw, zw;
};

// What setting the markers of one picture needs beside the markers: the picture's alpha and the
// texture step a pixel.
struct MarkStamp {
    std::vector<uint8_t> opaque;
    int side = 1;
    int fixedWidth = 256;
    float step = 1.0f;

    MarkStamp(const std::vector<uint8_t>& rgba, int pictureSide)
        : opaque(size_t(pictureSide) * size_t(pictureSide))
        , side(pictureSide)
        , fixedWidth(std::max(256, pictureSide * 256))
        , step(256.0f / static_cast<float>(fixedWidth))
    {
        for (size_t i = 0; i < opaque.size(); ++i)
            opaque[i] = rgba[i * 4 + 3] >= 0x80;
    }
};

// The pixels of one marker's sprite within the frame buffer, as (px0, py0)-(px1, py1) inclusive;
// false where it reaches none.
inline bool MarkPixels(const PlacedMark& p, const MarkStamp& m, int width, int height, int& px0, int& py0,
    int& px1, int& py1)
{
    const int x0 = Snap(p.xw - 0.5f) - m.fixedWidth / 2, y0 = Snap(p.yw - 0.5f) - m.fixedWidth / 2;
    px0 = std::max(0, (x0 + 255) >> 8);
    px1 = std::min(width - 1, ((x0 + m.fixedWidth + 255) >> 8) - 1);
    py0 = std::max(0, (y0 + 255) >> 8);
    py1 = std::min(height - 1, ((y0 + m.fixedWidth + 255) >> 8) - 1);
    return px0 <= px1 && py0 <= py1;
}

// The pixels (px0, py0)-(px1, py1) of one marker's sprite within (cx0, cy0)-(cx1, cy1) (all inclusive),
// with the picture's column of each pixel column in `columns` and its row of each pixel row in `rows`
// (from px0 and py0 on); false where it covers none there.
template <bool Fused>
[[gnu::always_inline]] inline bool MarkTexels(const PlacedMark& p, const MarkStamp& m, int width, int height, int cx0,
    int cy0, int cx1, int cy1, int* columns, int* rows, CWindowCells* covered, int& px0, int& py0, int& px1, int& py1)
{
    if (!MarkPixels(p, m, width, height, px0, py0, px1, py1))
        return false;
    if (covered)
        covered->Mark(px0, py0, px1 + 1, py1 + 1);
    px0 = std::max(px0, cx0);
    px1 = std::min(px1, cx1);
    py0 = std::max(py0, cy0);
    py1 = std::min(py1, cy1);
    if (px0 > px1 || py0 > py1)
        return false;
    const int side = m.side;
    const float step = m.step;
    const float texels = static_cast<float>(side);
    // Texture coordinates from the unsnapped centre, s growing to the right and t downwards
    // (the picture's rows run from the top).
    const float s0 = 0.5f - step * (p.xw - 0.5f);
    const float t0 = 0.5f + step * (p.yw - 0.5f);
    for (int px = px0; px <= px1; ++px)
        columns[px - px0] = std::clamp(
            static_cast<int>(std::floor(Mad<Fused>(step, static_cast<float>(px), s0) * texels)), 0, side - 1);
    for (int py = py0; py <= py1; ++py)
        rows[py - py0] = std::clamp(
            static_cast<int>(std::floor(Mad<Fused>(-step, static_cast<float>(py), t0) * texels)), 0, side - 1);
    return true;
}

// One marker's sprite set into the pixels of (cx0, cy0)-(cx1, cy1) (inclusive) that it covers.
template <bool Fused>
[[gnu::always_inline]] inline void StampOne(const PlacedMark& p, const MarkStamp& m, int width, int height, int cx0,
    int cy0, int cx1, int cy1, float* depth, uint32_t* colour, int* columns, int* rows, CWindowCells* covered)
{
    int px0, py0, px1, py1;
    if (!MarkTexels<Fused>(p, m, width, height, cx0, cy0, cx1, cy1, columns, rows, covered, px0, py0, px1, py1))
        return;
    const float zw = p.zw;
    const uint32_t units = DepthUnits(zw);
    const int side = m.side;
    for (int py = py0; py <= py1; ++py) {
        const uint8_t* line = &m.opaque[size_t(rows[py - py0]) * size_t(side)];
        float* out = depth + size_t(py) * size_t(width);
        uint32_t* tint = colour + size_t(py) * size_t(width);
        for (int px = px0; px <= px1; ++px)
            if (line[columns[px - px0]] && units < DepthUnits(out[px])) {
                out[px] = zw;
                tint[px] = kMarkTexel;
            }
    }
}

// The work of a layer's setting spread over `threads` threads (this one among them): work(i) for i in
// 0 .. threads - 1, each on a thread of its own where one can be started, and back when all are done.
void RunOn(unsigned threads, const std::function<void(unsigned)>& work)
{
    std::vector<std::thread> helpers;
    unsigned i = 1;
    try {
        for (; i < threads; ++i)
            helpers.emplace_back(work, i);
    } catch (const std::system_error&) {
        for (; i < threads; ++i) // no more threads: the rest on this one
            work(i);
    }
    work(0);
    for (std::thread& h : helpers)
        h.join();
}

// The window rows of a band the markers and segments are set in by one thread at a time.
constexpr int kBandRows = 32;

// The markers from..to of the centres placed in window coordinates into `out` (their number in `count`);
// a marker whose centre lies outside the view volume is left out (it draws nothing).
template <bool Fused>
[[gnu::always_inline]] inline void PlaceMarks(
    const std::vector<float>& centres, size_t from, size_t to, const MarkTarget& t, PlacedMark* out, size_t& count)
{
    count = 0;
    for (size_t i = from; i < to; ++i) {
        PlacedMark& p = out[count];
        if (Project<Fused>(t, centres[i * 3], centres[i * 3 + 1], centres[i * 3 + 2], p.xw, p.yw, p.zw))
            ++count;
    }
}

[[gnu::target("fma")]] void PlaceMarksFused(
    const std::vector<float>& centres, size_t from, size_t to, const MarkTarget& t, PlacedMark* out, size_t& count)
{
    PlaceMarks<true>(centres, from, to, t, out, count);
}

void PlaceMarksUnfused(
    const std::vector<float>& centres, size_t from, size_t to, const MarkTarget& t, PlacedMark* out, size_t& count)
{
    PlaceMarks<false>(centres, from, to, t, out, count);
}

// The markers of each band taken from `next` until none is left, each clipped to the band's rows
// (`banded` holds each band's markers as indices, from bandEnds[b] to bandEnds[b + 1]).
template <bool Fused>
[[gnu::always_inline]] inline void StampBands(const PlacedMark* marks, const uint32_t* banded,
    const size_t* bandEnds, int bands, std::atomic<int>& next, const MarkStamp& stamp, int width, int height,
    float* depth, uint32_t* colour)
{
    std::vector<int> columns(size_t(stamp.side) + 1), rows(size_t(stamp.side) + 1);
    for (int b; (b = next.fetch_add(1, std::memory_order_relaxed)) < bands;) {
        const int rowFrom = b * kBandRows, rowTo = std::min(rowFrom + kBandRows, height) - 1;
        for (size_t k = bandEnds[b]; k < bandEnds[b + 1]; ++k)
            StampOne<Fused>(marks[banded[k]], stamp, width, height, 0, rowFrom, width - 1, rowTo, depth, colour,
                columns.data(), rows.data(), nullptr);
    }
}

[[gnu::target("fma")]] void StampBandsFused(const PlacedMark* marks, const uint32_t* banded, const size_t* bandEnds,
    int bands, std::atomic<int>& next, const MarkStamp& stamp, int width, int height, float* depth, uint32_t* colour)
{
    StampBands<true>(marks, banded, bandEnds, bands, next, stamp, width, height, depth, colour);
}

void StampBandsUnfused(const PlacedMark* marks, const uint32_t* banded, const size_t* bandEnds, int bands,
    std::atomic<int>& next, const MarkStamp& stamp, int width, int height, float* depth, uint32_t* colour)
{
    StampBands<false>(marks, banded, bandEnds, bands, next, stamp, width, height, depth, colour);
}

// StampBands eight pixels of a row at a time, with fused multiply-add. Which pixels of a row show
// depends on the picture's columns the sprite's pixel columns take, and markers at most places take
// the same ones: the lanes that show, for each row of the picture, are made again only where a marker
// takes other columns than the one before.
[[gnu::target("avx2,fma")]] void StampBandsWide(const PlacedMark* marks, const uint32_t* banded, const size_t* bandEnds,
    int bands, std::atomic<int>& next, const MarkStamp& stamp, int width, int height, float* depth, uint32_t* colour)
{
    const int side = stamp.side;
    const int chunks = (side + 7) / 8;
    std::vector<int> columns(size_t(side) + 1), rows(size_t(side) + 1);
    std::vector<int> laneColumns; // the columns the lanes were made for
    std::vector<int32_t> lanes(size_t(side) * size_t(chunks) * 8); // −1 where the pixel shows
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(16777215.0f);
    const __m256i texel = _mm256_set1_epi32(static_cast<int32_t>(kMarkTexel));
    for (int b; (b = next.fetch_add(1, std::memory_order_relaxed)) < bands;) {
        const int rowFrom = b * kBandRows, rowTo = std::min(rowFrom + kBandRows, height) - 1;
        for (size_t k = bandEnds[b]; k < bandEnds[b + 1]; ++k) {
            const PlacedMark& p = marks[banded[k]];
            int px0, py0, px1, py1;
            if (!MarkTexels<true>(p, stamp, width, height, 0, rowFrom, width - 1, rowTo, columns.data(), rows.data(),
                    nullptr, px0, py0, px1, py1))
                continue;
            const int n = px1 - px0 + 1;
            if (laneColumns.size() != size_t(n) || !std::equal(laneColumns.begin(), laneColumns.end(), columns.begin())) {
                laneColumns.assign(columns.begin(), columns.begin() + n);
                for (int t = 0; t < side; ++t)
                    for (int i = 0; i < chunks * 8; ++i)
                        lanes[(size_t(t) * size_t(chunks)) * 8 + size_t(i)]
                            = i < n && stamp.opaque[size_t(t) * size_t(side) + size_t(columns[i])] ? -1 : 0;
            }
            const __m256 z = _mm256_set1_ps(p.zw);
            const uint32_t markUnits = DepthUnits(p.zw);
            const __m256i units = _mm256_set1_epi32(static_cast<int32_t>(markUnits));
            for (int py = py0; py <= py1; ++py) {
                const int32_t* row = &lanes[(size_t(rows[py - py0]) * size_t(chunks)) * 8];
                float* out = depth + size_t(py) * size_t(width) + size_t(px0);
                uint32_t* tint = colour + size_t(py) * size_t(width) + size_t(px0);
                for (int j = 0; j < chunks && j * 8 < n; ++j) {
                    const __m256i shows = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + j * 8));
                    if (_mm256_testz_si256(shows, shows))
                        continue;
                    if (px0 + j * 8 + 8 > width) {
                        // Eight pixels from here would run past the row: the rest of it one at a time.
                        for (int i = j * 8; i < n; ++i)
                            if (row[i] && markUnits < DepthUnits(out[i])) {
                                out[i] = p.zw;
                                tint[i] = kMarkTexel;
                            }
                        break;
                    }
                    // The depth buffer's units of what is there, as DepthUnits works them out; the eight
                    // pixels are written back whole, those not nearer as they were (they are all of this
                    // band, which no other thread sets).
                    const __m256 there = _mm256_loadu_ps(out + j * 8);
                    const __m256i thereUnits
                        = _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_min_ps(one, _mm256_max_ps(there, zero)), scale));
                    const __m256i nearer = _mm256_and_si256(shows, _mm256_cmpgt_epi32(thereUnits, units));
                    if (_mm256_testz_si256(nearer, nearer))
                        continue;
                    _mm256_storeu_ps(out + j * 8, _mm256_blendv_ps(there, z, _mm256_castsi256_ps(nearer)));
                    __m256i* tints = reinterpret_cast<__m256i*>(tint + j * 8);
                    _mm256_storeu_si256(tints, _mm256_blendv_epi8(_mm256_loadu_si256(tints), texel, nearer));
                }
            }
        }
    }
}

// The processor has the eight-lane instructions StampBandsWide uses.
bool Wide()
{
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return wide;
}

// A segment as the renderer sets it up for rasterising: the four edges of the parallelogram it covers,
// each a plane c + dcdy·y − dcdx·x over the pixel centres (positive inside; fixed point, 1/256 pixel),
// the box of pixels it may cover and the plane of its depth.
struct SegmentSetup {
    int64_t c[4], dcdx[4], dcdy[4]; // dcdx and dcdy per whole pixel
    int x0, y0, x1, y1; // inclusive
    float a0, dzdx, dzdy;
    // Whether the segment runs along x (x-major) or y, and whether its parallelogram has no length
    // along that axis once its corners are snapped.
    bool xMajor, flat;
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
        s.flat = xb == xa;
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
        s.flat = yb == ya;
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

// Each of the threads placed its share of the n items from the share's first place on; moves the
// placed ones of every share after those of the shares before it and cuts the list to them.
template <typename T>
void JoinShares(std::vector<T>& placed, size_t n, unsigned threads, const std::vector<size_t>& shareCounts)
{
    size_t count = shareCounts[0];
    for (unsigned i = 1; i < threads; ++i) {
        const T* first = placed.data() + n * i / threads;
        std::copy(first, first + shareCounts[i], placed.data() + count);
        count += shareCounts[i];
    }
    placed.resize(count);
}

// A segment as set: its set-up, colour and place among the segments handed in.
struct PlacedSegment {
    SegmentSetup s;
    uint32_t texel;
    uint32_t input;
};

// The segment's placing for the input at `i` of the vertices and colours; false where it covers no pixel.
template <bool Fused>
[[gnu::always_inline]] inline bool PlaceSegment(const std::vector<float>& xyz, const std::vector<uint8_t>& rgb,
    size_t i, const MarkTarget& t, int width, int height, PlacedSegment& p)
{
    const float* v = &xyz[i * 6];
    float ax, ay, az, bx, by, bz;
    if (!Project<Fused>(t, v[0], v[1], v[2], ax, ay, az) || !Project<Fused>(t, v[3], v[4], v[5], bx, by, bz))
        return false;
    if (!SetUpSegment(ax, ay, az, bx, by, bz, width, height, p.s))
        return false;
    const uint8_t* c = &rgb[i * 6];
    p.texel = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(0xFF) << 24;
    p.input = static_cast<uint32_t>(i);
    return true;
}

// n / d rounded down, for d > 0.
inline int64_t FloorDiv(int64_t n, int64_t d)
{
    const int64_t q = n / d;
    return q * d > n ? q - 1 : q;
}

// The pixels of the segment within (cx0, cy0)-(cx1, cy1) (inclusive), through the depth test LESS.
template <bool Fused>
[[gnu::always_inline]] inline void SetSegmentPixels(
    const PlacedSegment& p, int cx0, int cy0, int cx1, int cy1, int width, float* depth, uint32_t* colour)
{
    const SegmentSetup& s = p.s;
    const uint32_t texel = p.texel;
    const int x0 = std::max(s.x0, cx0), x1 = std::min(s.x1, cx1);
    const int y0 = std::max(s.y0, cy0), y1 = std::min(s.y1, cy1);
    if (x0 > x1 || y0 > y1)
        return;
    // The pixel, where it lies within the parallelogram, through the depth test.
    const auto set = [&](int px, int py) {
        for (int e = 0; e < 4; ++e)
            if (s.c[e] + s.dcdy[e] * py - s.dcdx[e] * px <= 0)
                return;
        const float z = Mad<Fused>(s.dzdy, static_cast<float>(py), Mad<Fused>(s.dzdx, static_cast<float>(px), s.a0));
        const size_t at = size_t(py) * size_t(width) + size_t(px);
        if (DepthUnits(z) < DepthUnits(depth[at])) {
            depth[at] = z;
            colour[at] = texel;
        }
    };
    if (s.flat) {
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px)
                set(px, py);
        return;
    }
    // Along the major axis, the one pixel across it that lies within the parallelogram. Its two long
    // edges are one pixel apart across, one of them taking the pixel centres it passes through and the
    // other not, so they leave exactly one pixel centre between them in every step along: the first
    // across the lower edge lets in, which is then tested as any pixel. The lower edge is followed from
    // step to step in whole numbers, its value at that pixel kept within 1 .. its step across.
    const bool xMajor = s.xMajor;
    const int first = xMajor ? x0 : y0, last = xMajor ? x1 : y1;
    const int low = xMajor ? y0 : x0, high = xMajor ? y1 : x1;
    // An edge's value at (major, across) is c + along·major + up·across.
    const auto alongOf = [&](int e) { return xMajor ? -s.dcdx[e] : s.dcdy[e]; };
    const auto upOf = [&](int e) { return xMajor ? s.dcdy[e] : -s.dcdx[e]; };
    // Of the long edges (0 and 2), the one whose value grows across.
    const int lower = upOf(0) > 0 ? 0 : 2;
    const int64_t up = upOf(lower), along = alongOf(lower);
    if (up <= 0)
        return; // both long edges fall across: nothing lies between them
    int64_t value = s.c[lower] + along * first;
    int64_t across = FloorDiv(-value, up) + 1;
    value += up * across;
    const auto next = [&] {
        value += along;
        while (value > up) {
            value -= up;
            --across;
        }
        while (value <= 0) {
            value += up;
            ++across;
        }
    };
    for (int major = first; major <= last; ++major, next())
        if (across >= low && across <= high)
            xMajor ? set(major, static_cast<int>(across)) : set(static_cast<int>(across), major);
}

// The segments from..to placed into `out` (their number in `count`), each band's count of them
// added into bandCounts[band + 1].
template <bool Fused>
[[gnu::always_inline]] inline void PlaceSegments(const std::vector<float>& xyz, const std::vector<uint8_t>& rgb,
    size_t from, size_t to, const MarkTarget& t, int width, int height, PlacedSegment* out, size_t& count,
    size_t* bandCounts)
{
    count = 0;
    for (size_t i = from; i < to; ++i) {
        PlacedSegment& p = out[count];
        if (!PlaceSegment<Fused>(xyz, rgb, i, t, width, height, p))
            continue;
        for (int b = p.s.y0 / kBandRows; b <= p.s.y1 / kBandRows; ++b)
            ++bandCounts[b + 1];
        ++count;
    }
}

[[gnu::target("fma")]] void PlaceSegmentsFused(const std::vector<float>& xyz, const std::vector<uint8_t>& rgb,
    size_t from, size_t to, const MarkTarget& t, int width, int height, PlacedSegment* out, size_t& count,
    size_t* bandCounts)
{
    PlaceSegments<true>(xyz, rgb, from, to, t, width, height, out, count, bandCounts);
}

void PlaceSegmentsUnfused(const std::vector<float>& xyz, const std::vector<uint8_t>& rgb, size_t from, size_t to,
    const MarkTarget& t, int width, int height, PlacedSegment* out, size_t& count, size_t* bandCounts)
{
    PlaceSegments<false>(xyz, rgb, from, to, t, width, height, out, count, bandCounts);
}

constexpr size_t kFetchAhead = 6;

// The segments of each band taken from `next` until none is left, in their order and clipped to the
// band's rows; the band's columns reached are left in left[b] .. right[b].
template <bool Fused>
[[gnu::always_inline]] inline void SetBands(const PlacedSegment* placed, const uint32_t* banded,
    const size_t* bandEnds, int bands, std::atomic<int>& next, int width, float* depth, uint32_t* colour, int* left,
    int* right)
{
    for (int b; (b = next.fetch_add(1, std::memory_order_relaxed)) < bands;) {
        const int rowFrom = b * kBandRows, rowTo = rowFrom + kBandRows - 1;
        int l = width, r = -1;
        const size_t end = bandEnds[b + 1];
        for (size_t k = bandEnds[b]; k < end; ++k) {
            // A band's segments lie anywhere in the placed list: the set-up of the ones a few ahead is
            // fetched while this one is set.
            if (k + kFetchAhead < end) {
                const char* ahead = reinterpret_cast<const char*>(&placed[banded[k + kFetchAhead]]);
                for (size_t line = 0; line < sizeof(PlacedSegment); line += 64)
                    __builtin_prefetch(ahead + line);
            }
            const PlacedSegment& p = placed[banded[k]];
            l = std::min(l, p.s.x0);
            r = std::max(r, p.s.x1);
            SetSegmentPixels<Fused>(p, 0, rowFrom, width - 1, rowTo, width, depth, colour);
        }
        left[b] = l;
        right[b] = r;
    }
}

[[gnu::target("fma")]] void SetBandsFused(const PlacedSegment* placed, const uint32_t* banded, const size_t* bandEnds,
    int bands, std::atomic<int>& next, int width, float* depth, uint32_t* colour, int* left, int* right)
{
    SetBands<true>(placed, banded, bandEnds, bands, next, width, depth, colour, left, right);
}

void SetBandsUnfused(const PlacedSegment* placed, const uint32_t* banded, const size_t* bandEnds, int bands,
    std::atomic<int>& next, int width, float* depth, uint32_t* colour, int* left, int* right)
{
    SetBands<false>(placed, banded, bandEnds, bands, next, width, depth, colour, left, right);
}

// The software renderer compiles its stages for this processor, with fused multiply-add where it has them.
bool Fused()
{
    static const bool fused = __builtin_cpu_supports("fma");
    return fused;
}

// From render::layerThreadsFrom segments or markers on, a layer is set by as many threads as the process
// may use (at most kMostThreads): each thread places a share of them, then sets the bands of rows it takes.
constexpr unsigned kMostThreads = 4;

unsigned ThreadsFor(size_t count)
{
    return count >= render::layerThreadsFrom ? std::clamp(UsableCores(), 1u, kMostThreads) : 1u;
}

// The segments (two vertices each) in their order, as the renderer draws them with the depth test
// LESS: a pixel takes the colour and depth of the first segment nearest there. The depth of a pixel
// is worked out as the renderer's compiled shaders do it, over the plane of the segment's set-up.
// The segments are set band of window rows by band, each band's in their order, so that the rows a
// band reaches stay in the processor's cache and the bands can be set by several threads; a pixel sees
// the segments that reach it in their order all the same. The segments as placed are left in
// `placed`, in their order.
void SetSegments(const std::vector<float>& xyz, const std::vector<uint8_t>& rgb, const MarkTarget& t, int width,
    int height, float* depth, uint32_t* colour, CWindowCells& covered, std::vector<PlacedSegment>& placed)
{
    const bool fused = Fused();
    const int bands = std::max(height, 0) / kBandRows + 1;
    const size_t n = std::min(xyz.size() / 6, rgb.size() / 6);
    const unsigned threads = ThreadsFor(n);
    // Kept from frame to frame, so sized to what a frame needs and no more: each band's segments as
    // indices into the placed ones in their order.
    // (Thread-local lists are named through references here: the helper threads must reach this
    // thread's.)
    thread_local std::vector<uint32_t> bandedKept;
    thread_local std::vector<size_t> bandEndsKept, shareCountsKept, shareBandsKept;
    std::vector<uint32_t>& banded = bandedKept;
    std::vector<size_t>&bandEnds = bandEndsKept, &shareCounts = shareCountsKept, &shareBands = shareBandsKept;
    ResizeExactly(placed, n);
    shareCounts.assign(threads, 0);
    shareBands.assign(size_t(threads) * size_t(bands + 1), 0);
    RunOn(threads, [&](unsigned i) {
        const size_t from = n * i / threads, to = n * (i + 1) / threads;
        (fused ? PlaceSegmentsFused : PlaceSegmentsUnfused)(xyz, rgb, from, to, t, width, height, placed.data() + from,
            shareCounts[i], shareBands.data() + size_t(i) * size_t(bands + 1));
    });
    // The shares' placed segments one after the other, in their order.
    JoinShares(placed, n, threads, shareCounts);
    const size_t count = placed.size();
    bandEnds.assign(size_t(bands) + 1, 0);
    for (unsigned i = 0; i < threads; ++i)
        for (int b = 0; b < bands; ++b)
            bandEnds[size_t(b) + 1] += shareBands[size_t(i) * size_t(bands + 1) + size_t(b) + 1];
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
    thread_local std::vector<int> leftKept, rightKept;
    std::vector<int>&left = leftKept, &right = rightKept;
    left.assign(size_t(bands), 0);
    right.assign(size_t(bands), -1);
    std::atomic<int> nextBand { 0 };
    RunOn(count >= render::layerThreadsFrom ? threads : 1u, [&](unsigned) {
        (fused ? SetBandsFused : SetBandsUnfused)(placed.data(), banded.data(), bandEnds.data(), bands, nextBand, width,
            depth, colour, left.data(), right.data());
    });
    // The cells the band's segments reach, as one run of columns over the band's rows.
    for (int b = 0; b < bands; ++b)
        if (left[size_t(b)] <= right[size_t(b)])
            covered.Mark(left[size_t(b)], b * kBandRows, right[size_t(b)] + 1, std::min((b + 1) * kBandRows, height));
}

// The depths of the markers' sprites, as the renderer rasterises point sprites of the picture
// with the depth test LESS into a target cleared to depth 1: a sprite covers the pixels whose
// centres lie in the square of the picture's side around its projected centre (snapped to 1/256
// pixel), each showing the texel nearest to it; a pixel takes the depth of the first nearest
// marker whose texel there has alpha. Pixels no marker reaches keep 1. A marker whose centre
// lies outside the view volume draws nothing. The markers are set band of window rows by band (by
// several threads where they are many), so that the rows of the picture a band reaches stay in the
// processor's cache. Their order does not matter: a pixel keeps the nearest depth of the markers that
// reach it, and every marker has the one colour. The markers as placed are left in `placed`.
void StampMarks(const std::vector<float>& centres, const std::vector<uint8_t>& rgba, int side, const MarkTarget& t,
    int width, int height, float* depth, uint32_t* colour, CWindowCells& covered, std::vector<PlacedMark>& placed)
{
    const bool fused = Fused();
    const MarkStamp stamp(rgba, side);
    const size_t n = centres.size() / 3;
    const unsigned threads = ThreadsFor(n);
    const int bands = std::max(height, 0) / kBandRows + 1;
    // (Thread-local lists are named through references here: the helper threads must reach this
    // thread's.)
    thread_local std::vector<size_t> shareCountsKept, bandEndsKept, nextKept;
    thread_local std::vector<uint32_t> bandedKept;
    std::vector<size_t>&shareCounts = shareCountsKept, &bandEnds = bandEndsKept, &next = nextKept;
    std::vector<uint32_t>& banded = bandedKept;
    ResizeExactly(placed, n);
    shareCounts.assign(threads, 0);
    RunOn(threads, [&](unsigned i) {
        const size_t from = n * i / threads, to = n * (i + 1) / threads;
        (fused ? PlaceMarksFused : PlaceMarksUnfused)(centres, from, to, t, placed.data() + from, shareCounts[i]);
    });
    JoinShares(placed, n, threads, shareCounts);
    const size_t count = placed.size();
    // Each marker in every band its sprite reaches.
    bandEnds.assign(size_t(bands) + 1, 0);
    for (const PlacedMark& p : placed) {
        int px0, py0, px1, py1;
        if (!MarkPixels(p, stamp, width, height, px0, py0, px1, py1))
            continue;
        covered.MarkPixels(px0, py0, px1 + 1, py1 + 1);
        for (int b = py0 / kBandRows; b <= py1 / kBandRows; ++b)
            ++bandEnds[size_t(b) + 1];
    }
    for (int b = 0; b < bands; ++b)
        bandEnds[size_t(b) + 1] += bandEnds[size_t(b)];
    ResizeExactly(banded, bandEnds[size_t(bands)]);
    next.assign(bandEnds.begin(), bandEnds.end() - 1);
    for (size_t k = 0; k < count; ++k) {
        int px0, py0, px1, py1;
        if (!MarkPixels(placed[k], stamp, width, height, px0, py0, px1, py1))
            continue;
        for (int b = py0 / kBandRows; b <= py1 / kBandRows; ++b)
            banded[next[size_t(b)]++] = static_cast<uint32_t>(k);
    }
    std::atomic<int> nextBand { 0 };
    RunOn(count >= render::layerThreadsFrom ? threads : 1u, [&](unsigned) {
        (Wide() ? StampBandsWide : fused ? StampBandsFused : StampBandsUnfused)(
            placed.data(), banded.data(), bandEnds.data(), bands, nextBand, stamp, width, height, depth, colour);
    });
}

// The layer's picture: the segments (where given) and then the markers, their depths and colours into
// pictures of the target's size, depth 1 where there is none. The cells of the target they reach are
// marked in `covered`; the segments and markers as placed are left in `segments` and `marks`. Where
// `held` is set, the pictures hold a picture of this size already, set only within the cells marked in
// `covered`: only those cells are cleared, not the whole of them.
void SetLayer(const std::vector<float>* lineXyz, const std::vector<uint8_t>* lineRgb,
    const std::vector<float>& centres, const std::vector<uint8_t>& rgba, int side, const MarkTarget& t, int width,
    int height, std::vector<float>& depth, std::vector<uint32_t>& colour, CWindowCells& covered, bool held,
    std::vector<PlacedSegment>& segments, std::vector<PlacedMark>& marks)
{
    const size_t size = size_t(width) * size_t(height);
    if (held && depth.size() == size && colour.size() == size) {
        for (const std::array<int, 4>& r : covered.Runs())
            for (int py = r[1]; py < r[3]; ++py)
                std::fill(depth.data() + size_t(py) * size_t(width) + size_t(r[0]),
                    depth.data() + size_t(py) * size_t(width) + size_t(r[2]), 1.0f);
    } else {
        depth.assign(size, 1.0f);
        colour.resize(size); // read only where a depth is set
    }
    covered.Reset(width, height);
    segments.clear();
    if (lineXyz && lineRgb)
        SetSegments(*lineXyz, *lineRgb, t, width, height, depth.data(), colour.data(), covered, segments);
    StampMarks(centres, rgba, side, t, width, height, depth.data(), colour.data(), covered, marks);
}

// The change from the segments last set to the segments of now, each segment known by its key (the
// keys rising along each list): the segments of now as placed, reusing the placing of those whose key,
// vertices and colour are the same, and the cells where a segment went, came or changed marked in
// `changed` (and the cells of those that came or changed in `covered`). False, with nothing done,
// where the keys do not rise or more than `most` segments changed.
template <bool Fused>
[[gnu::always_inline]] inline bool PlaceChanges(const std::vector<float>& oldXyz, const std::vector<uint8_t>& oldRgb,
    const std::vector<uint32_t>& oldKeys, const std::vector<PlacedSegment>& oldPlaced,
    const std::vector<float>& xyz, const std::vector<uint8_t>& rgb, const std::vector<uint32_t>& keys,
    const MarkTarget& t, int width, int height, size_t most, std::vector<PlacedSegment>& placed,
    CWindowCells& changed, CWindowCells& covered)
{
    const size_t oldCount = oldKeys.size(), count = keys.size();
    placed.clear();
    placed.reserve(oldPlaced.size() + most);
    size_t changes = 0;
    size_t i = 0, j = 0, k = 0; // old input, new input, old placed
    auto markBox = [](CWindowCells& cells, const SegmentSetup& s) { cells.Mark(s.x0, s.y0, s.x1 + 1, s.y1 + 1); };
    // The old segment i gone: its pixels are set again.
    auto gone = [&] {
        while (k < oldPlaced.size() && oldPlaced[k].input < i)
            ++k;
        if (k < oldPlaced.size() && oldPlaced[k].input == i)
            markBox(changed, oldPlaced[k].s);
        ++i;
    };
    auto came = [&] {
        PlacedSegment p;
        if (PlaceSegment<Fused>(xyz, rgb, j, t, width, height, p)) {
            markBox(changed, p.s);
            markBox(covered, p.s);
            placed.push_back(p);
        }
        ++j;
    };
    while (i < oldCount || j < count) {
        if ((i + 1 < oldCount && oldKeys[i + 1] <= oldKeys[i]) || (j + 1 < count && keys[j + 1] <= keys[j]))
            return false;
        if (j == count || (i < oldCount && oldKeys[i] < keys[j])) {
            gone();
            ++changes;
        } else if (i == oldCount || keys[j] < oldKeys[i]) {
            came();
            ++changes;
        } else if (std::memcmp(&oldXyz[i * 6], &xyz[j * 6], 6 * sizeof(float)) == 0
            && std::memcmp(&oldRgb[i * 6], &rgb[j * 6], 6) == 0) {
            while (k < oldPlaced.size() && oldPlaced[k].input < i)
                ++k;
            if (k < oldPlaced.size() && oldPlaced[k].input == i) {
                placed.push_back(oldPlaced[k]);
                placed.back().input = static_cast<uint32_t>(j);
            }
            ++i;
            ++j;
        } else {
            gone();
            came();
            ++changes;
        }
        if (changes > most)
            return false;
    }
    return true;
}

[[gnu::target("fma")]] bool PlaceChangesFused(const std::vector<float>& oldXyz, const std::vector<uint8_t>& oldRgb,
    const std::vector<uint32_t>& oldKeys, const std::vector<PlacedSegment>& oldPlaced,
    const std::vector<float>& xyz, const std::vector<uint8_t>& rgb, const std::vector<uint32_t>& keys,
    const MarkTarget& t, int width, int height, size_t most, std::vector<PlacedSegment>& placed,
    CWindowCells& changed, CWindowCells& covered)
{
    return PlaceChanges<true>(
        oldXyz, oldRgb, oldKeys, oldPlaced, xyz, rgb, keys, t, width, height, most, placed, changed, covered);
}

bool PlaceChangesUnfused(const std::vector<float>& oldXyz, const std::vector<uint8_t>& oldRgb,
    const std::vector<uint32_t>& oldKeys, const std::vector<PlacedSegment>& oldPlaced,
    const std::vector<float>& xyz, const std::vector<uint8_t>& rgb, const std::vector<uint32_t>& keys,
    const MarkTarget& t, int width, int height, size_t most, std::vector<PlacedSegment>& placed,
    CWindowCells& changed, CWindowCells& covered)
{
    return PlaceChanges<false>(
        oldXyz, oldRgb, oldKeys, oldPlaced, xyz, rgb, keys, t, width, height, most, placed, changed, covered);
}

// The pixels of the runs set again from scratch: depth 1, then every placed segment in its order and
// every marker, each only within the runs (x0, y0, x1, y1, ends exclusive; each within one band of
// CWindowCells::kCell rows). A pixel comes out as setting the whole layer would leave it.
template <bool Fused>
[[gnu::always_inline]] inline void SetRunsAgain(const std::vector<std::array<int, 4>>& runs,
    const std::vector<PlacedSegment>& segments, const std::vector<PlacedMark>& marks,
    const std::vector<uint8_t>& rgba, int side, int width, int height, float* depth, uint32_t* colour)
{
    constexpr int kCell = CWindowCells::kCell;
    const int bands = (height + kCell - 1) / kCell;
    std::vector<std::vector<std::array<int, 4>>> byBand(size_t(std::max(bands, 0)));
    for (const auto& r : runs) {
        byBand[size_t(r[1] / kCell)].push_back(r);
        for (int py = r[1]; py < r[3]; ++py)
            std::fill(depth + size_t(py) * size_t(width) + size_t(r[0]), depth + size_t(py) * size_t(width) + size_t(r[2]),
                1.0f);
    }
    for (const PlacedSegment& p : segments)
        for (int b = p.s.y0 / kCell; b <= p.s.y1 / kCell && b < bands; ++b)
            for (const auto& r : byBand[size_t(b)])
                if (p.s.x0 < r[2] && p.s.x1 >= r[0])
                    SetSegmentPixels<Fused>(p, r[0], r[1], r[2] - 1, r[3] - 1, width, depth, colour);
    if (marks.empty())
        return;
    const MarkStamp stamp(rgba, side);
    std::vector<int> columns(size_t(side) + 1), rows(size_t(side) + 1);
    for (const PlacedMark& p : marks) {
        int px0, py0, px1, py1;
        if (!MarkPixels(p, stamp, width, height, px0, py0, px1, py1))
            continue;
        for (int b = py0 / kCell; b <= py1 / kCell && b < bands; ++b)
            for (const auto& r : byBand[size_t(b)])
                if (px0 < r[2] && px1 >= r[0])
                    StampOne<Fused>(p, stamp, width, height, r[0], r[1], r[2] - 1, r[3] - 1, depth, colour,
                        columns.data(), rows.data(), nullptr);
    }
}

[[gnu::target("fma")]] void SetRunsAgainFused(const std::vector<std::array<int, 4>>& runs,
    const std::vector<PlacedSegment>& segments, const std::vector<PlacedMark>& marks,
    const std::vector<uint8_t>& rgba, int side, int width, int height, float* depth, uint32_t* colour)
{
    SetRunsAgain<true>(runs, segments, marks, rgba, side, width, height, depth, colour);
}

void SetRunsAgainUnfused(const std::vector<std::array<int, 4>>& runs, const std::vector<PlacedSegment>& segments,
    const std::vector<PlacedMark>& marks, const std::vector<uint8_t>& rgba, int side, int width, int height,
    float* depth, uint32_t* colour)
{
    SetRunsAgain<false>(runs, segments, marks, rgba, side, width, height, depth, colour);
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

// What the side context placed for the layer's picture, kept to set again only what a change reaches.
struct CLineMarkLayer::Kept {
    std::vector<PlacedSegment> segments; // in their order
    std::vector<PlacedSegment> spare; // the list the next change places into
    std::vector<PlacedMark> marks;
    std::vector<uint32_t> keys; // the keys of the segments set (none where none were given)
    // The segments set before the change in hand.
    std::vector<float> oldXyz;
    std::vector<uint8_t> oldRgb;
    std::vector<uint32_t> oldKeys;
    std::vector<std::array<int, 4>> runs; // the runs set again by the last change, or the cells set
    // The size of the picture the depths and colours hold, set only within the layer's covered cells
    // (0 × 0 where they hold none).
    int heldWidth = 0, heldHeight = 0;
};

// At most this many segments changed are set again on their own; more are set with the rest.
constexpr size_t kMostChanged = 256;

CLineMarkLayer::CLineMarkLayer(const CGlContext& main)
    : CSideLayer(main, kLayProgram)
    , m_kept(std::make_unique<Kept>())
{
}

CLineMarkLayer::~CLineMarkLayer()
{
    m_side.Wait(); // the job uses the centres and the picture
}

bool CLineMarkLayer::Begin(const std::vector<float>& centres, double half, const std::vector<float>* lineXyz,
    const std::vector<uint8_t>* lineRgb, const std::vector<uint32_t>* lineKeys)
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
    const bool sameSetting = m_drawn && width == m_width && height == m_height && pictureSide == m_pictureSide
        && std::memcmp(&target, m_target.data(), sizeof target) == 0 && sameBytes(picture, m_picture)
        && sameBytes(centres, m_setCentres) && takeLines == m_setLines;
    if (sameSetting && (!takeLines || (sameBytes(*lineXyz, m_setLineXyz) && sameBytes(*lineRgb, m_setLineRgb))))
        return takeLines;
    Kept& kept = *m_kept;
    // Segments known by their keys, under the setting of the picture held: only the cells of those that
    // changed are set again.
    const bool keyed = lineKeys && takeLines && lineKeys->size() == lineXyz->size() / 6;
    const bool inPart = sameSetting && takeLines && keyed && kept.keys.size() == m_setLineXyz.size() / 6;
    m_drawn = false;
    if (inPart) {
        kept.oldXyz.swap(m_setLineXyz);
        kept.oldRgb.swap(m_setLineRgb);
        kept.oldKeys.swap(kept.keys);
    } else {
        m_picture = picture;
        m_pictureSide = pictureSide;
        std::memcpy(m_target.data(), &target, sizeof target);
        m_width = width;
        m_height = height;
        m_setCentres = centres;
        m_setLines = takeLines;
    }
    if (takeLines) {
        m_setLineXyz = *lineXyz;
        m_setLineRgb = *lineRgb;
    } else {
        m_setLineXyz.clear();
        m_setLineRgb.clear();
    }
    if (keyed)
        kept.keys = *lineKeys;
    else
        kept.keys.clear();
    ++render::marksSetAside;
    m_side.Post([=, this] {
        if (!m_side.BindTarget(width, height))
            return;
        Kept& k = *m_kept;
        bool whole = true;
        if (inPart) {
            thread_local CWindowCells changed;
            changed.Reset(width, height);
            k.spare.clear();
            if ((Fused() ? PlaceChangesFused : PlaceChangesUnfused)(k.oldXyz, k.oldRgb, k.oldKeys, k.segments,
                    m_setLineXyz, m_setLineRgb, k.keys, target, width, height, kMostChanged, k.spare, changed,
                    m_covered)) {
                k.segments.swap(k.spare);
                k.runs = changed.Runs();
                (Fused() ? SetRunsAgainFused : SetRunsAgainUnfused)(k.runs, k.segments, k.marks, m_picture,
                    m_pictureSide, width, height, m_depth.data(), m_colour.data());
                whole = false;
            }
        }
        if (whole) {
            const bool held = k.heldWidth == width && k.heldHeight == height;
            k.heldWidth = k.heldHeight = 0;
            SetLayer(m_setLines ? &m_setLineXyz : nullptr, m_setLines ? &m_setLineRgb : nullptr, m_setCentres,
                m_picture, m_pictureSide, target, width, height, m_depth, m_colour, m_covered, held, k.segments,
                k.marks);
            k.heldWidth = width;
            k.heldHeight = height;
            // The frame lays in only the covered cells: only they go to the textures.
            k.runs = m_covered.Runs();
        }
        {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
            for (const auto& r : k.runs) {
                glPixelStorei(GL_UNPACK_SKIP_PIXELS, r[0]);
                glPixelStorei(GL_UNPACK_SKIP_ROWS, r[1]);
                glBindTexture(GL_TEXTURE_2D, m_side.ColourTexture());
                glTexSubImage2D(
                    GL_TEXTURE_2D, 0, r[0], r[1], r[2] - r[0], r[3] - r[1], GL_RGBA, GL_UNSIGNED_BYTE, m_colour.data());
                glBindTexture(GL_TEXTURE_2D, m_side.DepthTexture());
                glTexSubImage2D(GL_TEXTURE_2D, 0, r[0], r[1], r[2] - r[0], r[3] - r[1], GL_DEPTH_COMPONENT, GL_FLOAT,
                    m_depth.data());
            }
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            if (!whole)
                ++render::linesSetInPart;
        }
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
