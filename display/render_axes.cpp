// Arrow cones, the rotation-centre marker with the axis icon, and the work coordinate system's axes.
#include "display/render_internal.h"
#include "display/renderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRed[3] = { 1.0f, 0.0f, 0.0f };
constexpr float kGreen[3] = { 0.0f, 1.0f, 0.0f };
constexpr float kBlue[3] = { 0.0f, 0.0f, 1.0f };

// Gives a usable direction where normalising yields the zero vector, so an unset axis of a
// coordinate system is drawn along the fallback.
f3dPoint UnitOr(const f3dPoint& v, const f3dPoint& fallback)
{
    f3dPoint u = v.normalized();
    return u.IsZero() ? fallback : u;
}

// The screen's right and up directions expressed in the frame of a model-view matrix: the first
// two rows of its rotation part. Letters drawn along them face the viewer however the model turns.
void ScreenAxes(const double m[16], f3dPoint& right, f3dPoint& up)
{
    // Rows serve here because a rotation's inverse is its transpose: row 0 is the direction the
    // matrix takes onto the screen's x. After a quarter turn about z it is (0, -1, 0), which the
    // matrix turns to (1, 0, 0).
    right = UnitOr(f3dPoint(m[0], m[4], m[8]), f3dPoint(1, 0, 0));
    up = UnitOr(f3dPoint(m[1], m[5], m[9]), f3dPoint(0, 1, 0));
}

void Vertex(const f3dPoint& p)
{
    glVertex3d(p.x, p.y, p.z);
}

} // namespace

// The base of the cone is centred on pos and its apex lies 16·size further along dir. GLU builds
// it along +z, so the model-view matrix is moved and turned first; a dir of almost no length
// leaves it pointing along +z. The matrix is restored, but the colour and the GL_MODELVIEW mode
// stay set for the caller.
void DrawArrowCone(const f3dPoint& pos, const f3dPoint& dir, double size, const float rgb[3])
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glColor3fv(rgb);
    glTranslated(pos.x, pos.y, pos.z);
    if (dir.mod2() > 1e-9) {
        f3dPoint d = dir.normalized();
        // The axis that takes +z onto d by the shortest turn. For d = (1, 0, 0) it is (0, 1, 0)
        // and the angle acos(0) = 90 degrees.
        f3dPoint axis = f3dPoint(0, 0, 1) ^ d;
        if (axis.mod2() > 1e-9) {
            // Rounding can leave d.z just outside -1..1, where acos would return NaN.
            double angle = std::acos(std::clamp(d.z, -1.0, 1.0)) * 180.0 / M_PI;
            glRotated(angle, axis.x, axis.y, axis.z);
        } else if (d.z < 0) {
            // Opposite to +z the cross product vanishes and names no axis, so a half turn about x
            // is used; along +z itself no turn is needed.
            glRotated(180.0, 1.0, 0.0, 0.0);
        }
    }
    GLUquadric* cone = gluNewQuadric();
    GLUquadric* base = gluNewQuadric();
    if (cone && base) {
        gluCylinder(cone, 4 * size, 0.0, 16 * size, 24, 2);
        // The disk's normal would point along +z, into the cone; turned round it faces outwards,
        // so the base is lit from the outside.
        gluQuadricOrientation(base, GLU_INSIDE);
        gluDisk(base, 0.0, 4 * size, 24, 1);
    }
    if (cone)
        gluDeleteQuadric(cone);
    if (base)
        gluDeleteQuadric(base);
    glPopMatrix();
}

// Strokes the letter in a box 8 units wide and 10 high centred on p, in the caller's current
// colour. right and up must be unit vectors for unit to be the true size.
void render::DrawAxisLetter(
    char letter, const f3dPoint& p, const f3dPoint& right, const f3dPoint& up, double unit)
{
    auto at = [&](double dx, double dy) { return p + right * (dx * unit) + up * (dy * unit); };
    glBegin(GL_LINES);
    switch (letter) {
    case 'X':
        Vertex(at(-4, -5)), Vertex(at(4, 5));
        Vertex(at(-4, 5)), Vertex(at(4, -5));
        break;
    case 'Y':
        Vertex(at(-4, 5)), Vertex(at(0, 0));
        Vertex(at(4, 5)), Vertex(at(0, 0));
        Vertex(at(0, 0)), Vertex(at(0, -5));
        break;
    default: // 'Z'
        Vertex(at(-4, 5)), Vertex(at(4, 5));
        Vertex(at(4, 5)), Vertex(at(-4, -5));
        Vertex(at(-4, -5)), Vertex(at(4, -5));
        break;
    }
    glEnd();
}

void render::DrawRotationAxes(const CFrameView& view)
{
    // Covers the viewport, lighting, colour and matrix mode changed below, but not the matrix
    // stacks, which are pushed and popped separately.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    // The rotation centre: three short axes and a small ball.
    glDisable(GL_LIGHTING);
    const f3dPoint& c = view.rotationCentre;
    const double half = 35 * view.scale;
    glBegin(GL_LINES);
    glColor3fv(kRed);
    glVertex3d(c.x - half, c.y, c.z), glVertex3d(c.x + half, c.y, c.z);
    glColor3fv(kGreen);
    glVertex3d(c.x, c.y, c.z - half), glVertex3d(c.x, c.y, c.z + half);
    glColor3fv(kBlue);
    glVertex3d(c.x, c.y - half, c.z), glVertex3d(c.x, c.y + half, c.z);
    glEnd();
    glEnable(GL_LIGHTING);
    if (GLUquadric* ball = gluNewQuadric()) {
        glPushMatrix();
        glTranslated(c.x, c.y, c.z);
        gluSphere(ball, 4 * view.scale, 24, 24);
        glPopMatrix();
        gluDeleteQuadric(ball);
    }

    // The axis icon, in window pixels, turned by the icon's own arcball.
    const int width = view.clientRight - view.clientLeft;
    const int height = view.clientBottom - view.clientTop;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // An empty client area would give glOrtho equal bounds, which it refuses with an error, so a
    // side of at least 1 is used.
    glOrtho(0, width > 0 ? width : 1, 0, height > 0 ? height : 1, -1000, 1000);
    // The viewport keeps the client rectangle's origin: while a bitmap larger than the window is
    // rendered tile by tile, the icon then lands once, in the picture's corner, not in every tile.
    glViewport(view.clientLeft, view.clientTop, width, height);
    glMatrixMode(GL_MODELVIEW);
    // The model's own matrix is dropped, so the icon turns by iconRotation alone. iconCentre
    // passes through that matrix too, so both decide where the icon lands.
    glLoadIdentity();
    glMultMatrixd(view.iconRotation);

    const f3dPoint& o = view.iconCentre;
    const f3dPoint axes[3] = { UnitOr(view.displayUcs.axis_x, f3dPoint(1, 0, 0)),
        UnitOr(view.displayUcs.axis_y, f3dPoint(0, 1, 0)),
        UnitOr(view.displayUcs.axis_z, f3dPoint(0, 0, 1)) };
    const float* colours[3] = { kRed, kGreen, kBlue };
    const char letters[3] = { 'X', 'Y', 'Z' };
    glEnable(GL_LIGHTING);
    // The shaft ends at 50, the cone reaches from there to 66 and the letter is centred at 68.
    // Cones are drawn lit since GLU gives them normals; lines and letters have none and are drawn
    // unlit.
    for (int i = 0; i < 3; ++i)
        DrawArrowCone(o + axes[i] * 50.0, axes[i], 1.0, colours[i]);
    glDisable(GL_LIGHTING);
    f3dPoint right, up;
    ScreenAxes(view.iconRotation, right, up);
    for (int i = 0; i < 3; ++i) {
        f3dPoint tip = o + axes[i] * 50.0;
        glColor3fv(colours[i]);
        glBegin(GL_LINES);
        Vertex(o), Vertex(tip);
        glEnd();
        DrawAxisLetter(letters[i], tip + axes[i] * 18.0, right, up, 1.0);
    }

    // Each pop acts on the stack of the current matrix mode, so the mode is set before each. The
    // attributes come last, which also gives the caller back its matrix mode.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// Unlike the icon, these axes are drawn in world coordinates under the matrices the caller has
// set; nothing is loaded here. view.rotation only orients the letters, so it has to match the
// current model-view matrix for them to face the viewer.
void render::DrawWorkUcsAxes(const CFrameView& view)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    // Multiplies every length, so the axes keep their proportions: with s = 0.2 a shaft is 10
    // world units long, its cone 3.2 and its letter 3.6 beyond the shaft's end.
    const double s = view.scale;
    const f3dPoint& o = view.workUcs.origin;
    const f3dPoint axes[3] = { UnitOr(view.workUcs.axis_x, f3dPoint(1, 0, 0)),
        UnitOr(view.workUcs.axis_y, f3dPoint(0, 1, 0)), UnitOr(view.workUcs.axis_z, f3dPoint(0, 0, 1)) };
    const float* colours[3] = { kRed, kGreen, kBlue };
    const char letters[3] = { 'X', 'Y', 'Z' };
    f3dPoint right, up;
    ScreenAxes(view.rotation, right, up);

    glDisable(GL_LIGHTING);
    for (int i = 0; i < 3; ++i) {
        f3dPoint tip = o + axes[i] * (50 * s);
        glColor3fv(colours[i]);
        glBegin(GL_LINES);
        Vertex(o), Vertex(tip);
        glEnd();
        DrawAxisLetter(letters[i], tip + axes[i] * (18 * s), right, up, s);
    }
    // Lighting is switched on for the cones whatever the caller had; the attribute pop below
    // restores the caller's setting.
    glEnable(GL_LIGHTING);
    for (int i = 0; i < 3; ++i)
        DrawArrowCone(o + axes[i] * (50 * s), axes[i], s, colours[i]);

    glPopMatrix();
    glPopAttrib();
}
