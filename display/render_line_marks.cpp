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

// Lays the side context's markers in: every pixel comes with the markers' colour and the depth the
// side context left there, through the depth test. Where no marker is, that depth is 1, which the
// test (LESS) never lets through.
constexpr const char* kLayProgram = "!!ARBfp1.0\n"
                                    "TEMP z;\n"
                                    "TEX z, fragment.texcoord[0], texture[0], 2D;\n"
                                    "MOV result.color, fragment.color;\n"
                                    "MOV result.depth.z, z.x;\n"
                                    "END\n";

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

// The window position of a centre as the renderer's vertex stage works it out; false where the
// centre lies outside the view volume (the point is then not drawn at all).
template <bool Fused>
[[gnu::always_inline]] inline bool Project(
    const MarkTarget& t, float x, float y, float z, float& xw, float& yw, float& zw)
{
    const float* m = t.mvp;
    float c[4];
    for (int r = 0; r < 4; ++r)
        c[r] = Mad<Fused>(z, m[8 + r], Mad<Fused>(y, m[4 + r], x * m[r])) + m[12 + r];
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
    int side, const MarkTarget& t, int width, int height, float* depth, CWindowCells& covered)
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
            for (int px = px0; px <= px1; ++px)
                if (line[columns[size_t(px - px0)]] && zw < out[px])
                    out[px] = zw;
        }
    }
}

[[gnu::target("fma")]] void StampFused(const std::vector<float>& centres, const std::vector<uint8_t>& rgba, int side,
    const MarkTarget& t, int width, int height, float* depth, CWindowCells& covered)
{
    StampInto<true>(centres, rgba, side, t, width, height, depth, covered);
}

void StampUnfused(const std::vector<float>& centres, const std::vector<uint8_t>& rgba, int side,
    const MarkTarget& t, int width, int height, float* depth, CWindowCells& covered)
{
    StampInto<false>(centres, rgba, side, t, width, height, depth, covered);
}

// The markers' depths into a picture of the target's size, 1 where there is none. The software
// renderer compiles its stages for this processor, with fused multiply-add where it has them.
// The cells of the target the markers reach are marked in `covered`.
void StampMarks(const std::vector<float>& centres, const std::vector<uint8_t>& rgba, int side,
    const MarkTarget& t, int width, int height, std::vector<float>& depth, CWindowCells& covered)
{
    static const bool fused = __builtin_cpu_supports("fma");
    depth.assign(size_t(width) * size_t(height), 1.0f);
    covered.Reset(width, height);
    (fused ? StampFused : StampUnfused)(centres, rgba, side, t, width, height, depth.data(), covered);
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

void CLineMarkLayer::Begin(const std::vector<float>& centres, double half)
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
    // The same markers set the same way as those the side context's depth texture holds are laid
    // in from it again: every input of the setting compared to the bit.
    const auto sameBytes = [](const auto& a, const auto& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
    };
    if (m_drawn && width == m_width && height == m_height && pictureSide == m_pictureSide
        && std::memcmp(&target, m_target.data(), sizeof target) == 0 && sameBytes(picture, m_picture)
        && sameBytes(centres, m_setCentres))
        return;
    m_drawn = false;
    m_picture = picture;
    m_pictureSide = pictureSide;
    std::memcpy(m_target.data(), &target, sizeof target);
    m_width = width;
    m_height = height;
    m_setCentres = centres;
    ++render::marksSetAside;
    m_side.Post([=, this] {
        if (!m_side.BindTarget(width, height))
            return;
        StampMarks(m_setCentres, m_picture, m_pictureSide, target, width, height, m_depth, m_covered);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, m_side.DepthTexture());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, m_depth.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        glFinish();
        m_drawn = true;
    });
}

void CLineMarkLayer::Finish(float pointSize)
{
    m_side.Wait();
    if (!m_drawn) {
        if (m_centres && !m_centres->empty())
            DrawSprites(*m_centres, m_picture, m_pictureSide);
        glPointSize(pointSize);
        return;
    }
    glPushAttrib(GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glBindTexture(GL_TEXTURE_2D, m_side.DepthTexture());
    glColor4ub(kMarkRgb[0], kMarkRgb[1], kMarkRgb[2], 0xFF);
    const std::vector<std::array<int, 4>> runs = m_covered.Runs();
    if (!runs.empty())
        layin::DrawPass(m_program, m_main.Width(), m_main.Height(), &runs);
    glPopAttrib();
    glPointSize(pointSize);
    ++render::marksLayered;
}
