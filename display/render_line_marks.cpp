// The start markers of line entities: a small yellow cross of the three axis directions around a
// point a tenth of the way along each line, drawn for all lines at once as textured point sprites.
#include "display/render_internal.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uint8_t kMarkRgb[3] = {0xFF, 0xFF, 0x00}; // yellow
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

} // namespace

void render::DrawLineStartMarks(const std::vector<float>& centres, double half, float pointSize)
{
    if (centres.empty())
        return;
    thread_local std::vector<uint8_t> rgba;
    const int side = MarkPicture(half, rgba);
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
    glPointSize(pointSize);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
    glDisable(GL_POINT_SPRITE);
    glDisable(GL_TEXTURE_2D);
}
