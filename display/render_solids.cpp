// Tessellation of planar faces and solid bodies into the display list being compiled, with GLU and the odd
// winding rule.
#include "display/gl_report.h"
#include "display/render_internal.h"
#include "display/renderer.h"
#include "platform/text.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/containers/body.h"
#include "geometry/containers/placed_body.h"
#include "geometry/containers/poly_face.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cstdio>
#include <deque>

namespace {

using Vertex = std::array<double, 3>;

// One GLU tessellator for the tessellation of one face. Every vertex handed to GLU (the face's
// own and those made by the combine step) lives in `vertices` until the tessellator is gone, which
// is after the polygon has ended; a deque never moves what it already holds.
class Tessellator {
public:
    Tessellator(double windingRule, bool fill)
    {
        m_tess = gluNewTess();
        if (!m_tess)
            return;
        using Callback = void (*)();
        gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&OnBegin));
        // With an edge-flag callback GLU hands out separate triangles only (no fans or strips),
        // which the display list merges into one draw for the whole solid list.
        gluTessCallback(m_tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<Callback>(&OnEdgeFlag));
        gluTessCallback(m_tess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(&OnVertex));
        gluTessCallback(m_tess, GLU_TESS_END, reinterpret_cast<Callback>(&OnEnd));
        gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnCombine));
        gluTessCallback(m_tess, GLU_TESS_ERROR, reinterpret_cast<Callback>(&OnError));
        gluTessProperty(m_tess, GLU_TESS_BOUNDARY_ONLY, fill ? GL_FALSE : GL_TRUE);
        gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, windingRule);
    }
    ~Tessellator()
    {
        if (m_tess)
            gluDeleteTess(m_tess);
    }
    Tessellator(const Tessellator&) = delete;
    Tessellator& operator=(const Tessellator&) = delete;

    bool IsValid() const { return m_tess != nullptr; }
    void BeginPolygon() { gluTessBeginPolygon(m_tess, this); }
    void BeginContour() { gluTessBeginContour(m_tess); }
    void AddVertex(const f3dPoint& pt)
    {
        Vertex& v = vertices.emplace_back(Vertex { pt.x, pt.y, pt.z });
        gluTessVertex(m_tess, v.data(), v.data());
    }
    void EndContour() { gluTessEndContour(m_tess); }
    void EndPolygon() { gluTessEndPolygon(m_tess); }

    std::deque<Vertex> vertices;
    double normal[3] = { 0, 0, 1 };
    double colour[3] = { 0, 0, 0 };

private:
    // The face's normal and colour are issued inside each glBegin, as vertex attributes: a change of
    // current state between primitives would split the compiled list into one draw per face.
    static void OnBegin(GLenum type, void* self)
    {
        auto* tess = static_cast<Tessellator*>(self);
        glBegin(type);
        glNormal3dv(tess->normal);
        glColor3dv(tess->colour);
    }
    static void OnEdgeFlag(GLboolean) { }
    static void OnVertex(void* data) { glVertex3dv(static_cast<const GLdouble*>(data)); }
    static void OnEnd() { glEnd(); }
    // A new vertex where edges cross: only its three coordinates are carried.
    static void OnCombine(const GLdouble coords[3], void* /*neighbours*/[4], const GLfloat /*weights*/[4],
        void** out, void* self)
    {
        auto* tess = static_cast<Tessellator*>(self);
        Vertex& v = tess->vertices.emplace_back(Vertex { coords[0], coords[1], coords[2] });
        *out = v.data();
    }
    static void OnError(GLenum code)
    {
        const char* what = reinterpret_cast<const char*>(gluErrorString(code));
        char text[256];
        std::snprintf(text, sizeof text, "Tessellation/Quadric Error: %s\n", what ? what : "");
        ShowGlMessage(text, kGlErrorCaption, true);
    }

    GLUtesselator* m_tess = nullptr;
};


void AddEdges(Tessellator& tess, fLineList& edges, const UCS_STRU& displayUcs, SCOPE_STRU& scope)
{
    for (f3dAtomLine* e = edges.GetFirst(); e; e = edges.GetNext()) {
        if (!e->pStart)
            continue;
        f3dPoint pt = *e->pStart;
        coord_trans(pt, displayUcs, 1);
        tess.AddVertex(pt);
        scope.VerifyVertex(pt);
    }
}

} // namespace

namespace render {

// Newell's normal of the outline: used only when the face cannot give its own system (an outline
// with fewer than three edges or without a corner), so that such a face is still lit, not black.
f3dPoint OutlineNormal(f3dPolyFace& face)
{
    f3dPoint n;
    for (f3dAtomLine* e = face.outerEdges.GetFirst(); e; e = face.outerEdges.GetNext()) {
        if (!e->pStart || !e->pEnd)
            continue;
        const f3dPoint& a = *e->pStart;
        const f3dPoint& b = *e->pEnd;
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n.normalized();
}

} // namespace render

void CRenderer::DrawPolyFace(f3dPolyFace* face, const UCS_STRU& displayUcs, SCOPE_STRU& entityScope)
{
    if (!face)
        return;
    if (fastSolids && m_mesh.IsCompiling()) {
        m_mesh.AddFace(face, displayUcs, entityScope);
        return;
    }
    // GLU's tessellator takes no NaN (it ends the program): such a face is not drawn.
    auto drawable = [](fLineList& edges) {
        for (f3dAtomLine* e = edges.GetFirst(); e; e = edges.GetNext())
            if (e->pStart && !(render::IsDrawableCoordinate(e->pStart->x) && render::IsDrawableCoordinate(e->pStart->y)
                    && render::IsDrawableCoordinate(e->pStart->z)))
                return false;
        return true;
    };
    bool sound = drawable(face->outerEdges);
    for (fLoop* loop = face->innerLoops.GetFirst(); loop && sound; loop = face->innerLoops.GetNext())
        sound = drawable(*static_cast<fLineList*>(*loop));
    if (!sound)
        throw CString(render::kLeftOutText);
    Tessellator tess(windingRule, faceFill != 0);
    if (!tess.IsValid())
        return;

    UCS_STRU faceUcs;
    f3dPoint normal = face->GetPolyUCS(faceUcs) ? faceUcs.axis_z : render::OutlineNormal(*face);
    vector_trans(normal, displayUcs, 1);
    tess.normal[0] = normal.x;
    tess.normal[1] = normal.y;
    tess.normal[2] = normal.z;

    const double k = 0.003921569; // 1 / 255
    tess.colour[0] = (face->color & 0xFF) * k;
    tess.colour[1] = ((face->color >> 8) & 0xFF) * k;
    tess.colour[2] = ((face->color >> 16) & 0xFF) * k;

    tess.BeginPolygon();
    tess.BeginContour();
    AddEdges(tess, face->outerEdges, displayUcs, entityScope);
    for (fLoop* loop = face->innerLoops.GetFirst(); loop; loop = face->innerLoops.GetNext()) {
        tess.EndContour();
        tess.BeginContour();
        AddEdges(tess, *static_cast<fLineList*>(*loop), displayUcs, entityScope);
    }
    tess.EndContour();
    tess.EndPolygon();
}

bool CRenderer::DrawBody(fBody* body, const UCS_STRU& displayUcs, SCOPE_STRU& entityScope)
{
    if (!body)
        return true;
    try {
        if (fastSolids && m_mesh.IsCompiling())
            return m_mesh.AddBody(body, displayUcs, entityScope);
        const bool drawable = body->vertices.ForEach([](const f3dPoint& v) {
            return render::IsDrawableCoordinate(v.x) && render::IsDrawableCoordinate(v.y) && render::IsDrawableCoordinate(v.z);
        });
        if (!drawable)
            return false;
        for (f3dPolyFace* face = body->faces.GetFirst(); face; face = body->faces.GetNext())
            DrawPolyFace(face, displayUcs, entityScope);
    } catch (...) {
        // An invalid face ends this body only; the host goes on with the next one.
        ShowGlMessage(render::ThrownText(std::current_exception()), kGlTessCaption);
    }
    return true;
}

void CRenderer::DrawPlacedBody(const fPlacedBody* body, const UCS_STRU& displayUcs, SCOPE_STRU& entityScope)
{
    if (!body || !body->shape)
        return;
    try {
        if (fastSolids && m_mesh.IsCompiling()) {
            m_mesh.AddPlacedBody(*body, displayUcs, entityScope);
            return;
        }
        fBody placed(*body->shape);
        PlaceBody(*body->shape, body->where, placed);
        for (f3dPolyFace* face = placed.faces.GetFirst(); face; face = placed.faces.GetNext())
            DrawPolyFace(face, displayUcs, entityScope);
    } catch (...) {
        ShowGlMessage(render::ThrownText(std::current_exception()), kGlTessCaption);
    }
}
