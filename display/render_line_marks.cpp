// The start markers of line entities: a small yellow cross of the three axis directions around a
// point a tenth of the way along each line, drawn for all lines at once as textured point sprites,
// in the frame's own context or, for many lines, in a side context beside the lines.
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

// Lays the side context's markers in: a pixel whose colour has alpha (a marker's texel) is
// written with its colour and its depth, through the depth test; the others are dropped.
constexpr const char* kLayProgram = "!!ARBfp1.0\n"
                                    "TEMP colour, z, keep;\n"
                                    "TEX colour, fragment.texcoord[0], texture[0], 2D;\n"
                                    "TEX z, fragment.texcoord[0], texture[1], 2D;\n"
                                    "SUB keep, colour.w, 0.5;\n"
                                    "KIL keep;\n"
                                    "MOV result.color, colour;\n"
                                    "MOV result.depth.z, z.x;\n"
                                    "END\n";

// The program entry points (ARB_fragment_program), fetched once through EGL.
struct ProgramApi {
    PFNGLGENPROGRAMSARBPROC genPrograms = nullptr;
    PFNGLDELETEPROGRAMSARBPROC deletePrograms = nullptr;
    PFNGLBINDPROGRAMARBPROC bindProgram = nullptr;
    PFNGLPROGRAMSTRINGARBPROC programString = nullptr;

    bool Load()
    {
        static std::once_flag once;
        std::call_once(once, [this] {
            genPrograms = reinterpret_cast<PFNGLGENPROGRAMSARBPROC>(eglGetProcAddress("glGenProgramsARB"));
            deletePrograms
                = reinterpret_cast<PFNGLDELETEPROGRAMSARBPROC>(eglGetProcAddress("glDeleteProgramsARB"));
            bindProgram = reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(eglGetProcAddress("glBindProgramARB"));
            programString
                = reinterpret_cast<PFNGLPROGRAMSTRINGARBPROC>(eglGetProcAddress("glProgramStringARB"));
        });
        return genPrograms && deletePrograms && bindProgram && programString;
    }
};

ProgramApi g_program;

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
    : m_main(main)
    , m_side(main)
{
    const char* exts = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!m_side.IsValid() || !glegl::HasExtension(exts, "GL_ARB_fragment_program")
        || !glegl::HasExtension(exts, "GL_ARB_depth_texture")
        || !glegl::HasExtension(exts, "GL_ARB_depth_buffer_float") || !g_program.Load())
        return;
    GLuint program = 0;
    g_program.genPrograms(1, &program);
    g_program.bindProgram(GL_FRAGMENT_PROGRAM_ARB, program);
    g_program.programString(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
        static_cast<GLsizei>(std::strlen(kLayProgram)), kLayProgram);
    GLint errorAt = 0;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorAt);
    g_program.bindProgram(GL_FRAGMENT_PROGRAM_ARB, 0);
    if (errorAt != -1) {
        g_program.deletePrograms(1, &program);
        return;
    }
    m_program = program;
}

CLineMarkLayer::~CLineMarkLayer()
{
    m_side.Wait();
    if (m_program && m_main.IsCurrent())
        g_program.deletePrograms(1, &m_program);
}

void CLineMarkLayer::Begin(const std::vector<float>& centres, double half)
{
    m_centres = &centres;
    m_drawn = false;
    m_pictureSide = MarkPicture(half, m_picture);
    double modelView[16], projection[16], depthRange[2];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_DEPTH_RANGE, depthRange);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = m_main.Width(), height = m_main.Height();
    m_side.Post([=, this] {
        if (!m_side.BindTarget(width, height))
            return;
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glDepthRange(depthRange[0], depthRange[1]);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(projection);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(modelView);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawSprites(*m_centres, m_picture, m_pictureSide);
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
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, m_main.Width(), m_main.Height());
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_side.DepthTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_side.ColourTexture());
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    g_program.bindProgram(GL_FRAGMENT_PROGRAM_ARB, m_program);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    g_program.bindProgram(GL_FRAGMENT_PROGRAM_ARB, 0);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glPointSize(pointSize);
    ++render::marksLayered;
}
