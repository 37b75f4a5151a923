// The frame of the display server: clear, lighting, projection, wireframe or compiled solids, axes and the
// swap; and the display-list records.
#include "display/renderer.h"

#include "display/entity_store.h"
#include "display/gl_report.h"
#include "display/line_mark_layer.h"
#include "display/solid_layer.h"
#include "display/window_cells.h"
#include "display/render_internal.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "platform/ui.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace {

// Every axis of the box has a positive extent (glOrtho refuses the others).
bool IsUsableBox(const SCOPE_STRU& box)
{
    return box.fMaxX > box.fMinX && box.fMaxY > box.fMinY && box.fMaxZ > box.fMinZ;
}

void SetThousandBox(SCOPE_STRU& scope)
{
    scope.fMinX = scope.fMinY = scope.fMinZ = -1000;
    scope.fMaxX = scope.fMaxY = scope.fMaxZ = 1000;
}

} // namespace

namespace render {

void ColorOf(uint32_t colorRef, float rgb[3])
{
    rgb[0] = static_cast<float>(colorRef & 0xFF) / 255.0f;
    rgb[1] = static_cast<float>((colorRef >> 8) & 0xFF) / 255.0f;
    rgb[2] = static_cast<float>((colorRef >> 16) & 0xFF) / 255.0f;
}

void SetColor(uint32_t colorRef)
{
    float rgb[3];
    ColorOf(colorRef, rgb);
    glColor3fv(rgb);
}

std::string ThrownText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const char* text) {
        return text ? text : "";
    } catch (const std::string& text) {
        return text;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

uint16_t StipplePattern(int32_t penStyle)
{
    switch (penStyle) {
    case 1:
        return 0x0F0F;
    case 3:
        return 0xF93F;
    case 4:
        return 0xFABF;
    default:
        return 0xFFFF;
    }
}

} // namespace render

CFrameView::CFrameView()
{
    LoadDefaultUCS(&displayUcs);
    displayUcs.origin.Set(0, 0, 0);
    LoadDefaultUCS(&workUcs);
    workUcs.origin.Set(0, 0, 0);
}

void CDisplayList::Begin(bool execute)
{
    GLint current = 0;
    glGetIntegerv(GL_LIST_INDEX, &current); // read as the original does; not used further
    (void)current;
    if (name == 0)
        name = glGenLists(1);
    if (name != 0)
        glNewList(name, execute ? GL_COMPILE_AND_EXECUTE : GL_COMPILE);
}

void CDisplayList::End()
{
    GLint current = 0;
    glGetIntegerv(GL_LIST_INDEX, &current);
    if (name != 0 && static_cast<uint32_t>(current) == name)
        glEndList();
}

void CDisplayList::Call() const
{
    if (name == 0)
        return;
    if (pushAttributes) {
        glPushMatrix();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
    }
    glCallList(name);
    if (pushAttributes) {
        glPopAttrib();
        glPopMatrix();
    }
}

void CDisplayList::Delete()
{
    if (name != 0)
        glDeleteLists(name, 1);
}

CRenderer::CRenderer() = default;

CRenderer::~CRenderer()
{
    // A context never used has no lists; it is not taken over only to go.
    m_context.DropPrepared();
    if (m_context.IsValid() && Current(false)) {
        solidList.Delete();
        outlineList.Delete();
    }
    m_markLayer.reset();
    m_solidLayer.reset();
    // The context's own destructor leaves no context current.
}

namespace {

// A layer made at its first use, once: null where it cannot be had.
template <class Layer>
Layer* LayerOnce(std::unique_ptr<Layer>& layer, bool& tried, CGlContext& context)
{
    if (!tried && context.IsValid()) {
        tried = true;
        layer = std::make_unique<Layer>(context);
        if (!layer->IsValid())
            layer.reset();
    }
    return layer.get();
}

} // namespace

CLineMarkLayer* CRenderer::MarkLayer()
{
    return LayerOnce(m_markLayer, m_markLayerTried, m_context);
}

CSolidLayer* CRenderer::SolidLayer()
{
    return LayerOnce(m_solidLayer, m_solidLayerTried, m_context);
}

void CRenderer::DrawSolids(const CFrameView& view, CWindowCells* covered)
{
    glEnable(GL_LIGHTING);
    // What the list holds has no box to place it by.
    if (covered && m_listHoldsSolids)
        covered->MarkAll();
    solidList.Call();
    if (!fastSolids)
        return;
    // The first frame after a compile on the view's own thread (the side context's never looks at
    // the flag): a big one shows how far it is.
    if (covered || !m_firstFrameOfCompile) {
        m_mesh.Draw(view, covered);
        return;
    }
    m_firstFrameOfCompile = false;
    if (m_mesh.IndexCount() / 3 < render::frameProgressTriangles) {
        m_mesh.Draw(view, covered);
        return;
    }
    // Each setting redraws the window on this thread, at some milliseconds' cost: a tenth of the way at
    // a time shows the frame going.
    CProgressScope progress(CString {});
    int tenth = -1;
    m_mesh.Draw(view, covered, [&](int percent) {
        if (percent / 10 != tenth) {
            tenth = percent / 10;
            progress.SetPos(percent);
        }
    });
}

CRenderer::SolidsPicture CRenderer::SolidsPictureOf(const CFrameView& view) const
{
    const SCOPE_STRU& b = view.viewBox;
    SolidsPicture p {};
    std::copy(view.rotation, view.rotation + 16, p.rotation);
    const double box[6] = { b.fMinX, b.fMaxX, b.fMinY, b.fMaxY, b.fMinZ, b.fMaxZ };
    std::copy(box, box + 6, p.box);
    const int32_t client[4] = { view.clientLeft, view.clientTop, view.clientRight, view.clientBottom };
    std::copy(client, client + 4, p.client);
    p.width = m_context.Width();
    p.height = m_context.Height();
    p.compiles = m_compiles;
    p.meshGeneration = m_mesh.Generation();
    p.fastSolids = fastSolids;
    return p;
}

bool CRenderer::Init(IHostWindow* host)
{
    return m_context.CreateWhenNeeded(host);
}

bool CRenderer::Current(bool followHost)
{
    if (!m_context.MakeCurrent(followHost))
        return false;
    if (m_displayStatePending) {
        m_displayStatePending = false;
        ApplyDisplayState();
    }
    return true;
}

void CRenderer::InitDisplayState()
{
    // A context still being made is not waited for here.
    if (m_context.IsPending()) {
        m_displayStatePending = true;
        return;
    }
    if (Current())
        ApplyDisplayState();
}

void CRenderer::ApplyDisplayState()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearDepth(1.0);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void CRenderer::SetupLighting()
{
    static const GLfloat ambient[] = { 0.2f, 0.2f, 0.2f, 1.0f };
    static const GLfloat diffuse[] = { 0.7f, 0.7f, 0.7f, 1.0f };
    static const GLfloat specular[] = { 0.5f, 0.5f, 0.5f, 1.0f };
    static const GLfloat position[] = { 0.0f, 0.0f, 5.0f, 0.0f }; // directional, along the view axis
    static const GLfloat modelAmbient[] = { 0.2f, 0.2f, 0.2f, 1.0f };
    // Set under an identity model-view matrix, so the light stays fixed to the eye.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 25.0f);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glShadeModel(GL_SMOOTH);
}

void CRenderer::SetupProjection(const CFrameView& view, CFrameMatrices& matrices)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMultMatrixd(view.rotation);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // An empty or flat view box (before the first zoom) would give glOrtho an error or infinities;
    // the projection then stays the identity.
    const SCOPE_STRU& box = view.viewBox;
    if (IsUsableBox(box))
        glOrtho(box.fMinX, box.fMaxX, box.fMinY, box.fMaxY, box.fMinZ, box.fMaxZ);
    glViewport(view.clientLeft, view.clientTop, view.clientRight - view.clientLeft,
        view.clientBottom - view.clientTop);
    glGetDoublev(GL_PROJECTION_MATRIX, matrices.projection);
    if (matrices.captureModelView) {
        glGetDoublev(GL_MODELVIEW_MATRIX, matrices.modelView);
        matrices.captureModelView = 0;
    }
    glMatrixMode(GL_MODELVIEW);
}

bool CRenderer::RenderFrame(
    const CFrameView& view, CEntityStore& store, SCOPE_STRU& entityScope, CFrameMatrices& matrices)
{
    if (!Current())
        return false;
    DrawFrame(view, store, entityScope, matrices);
    return m_context.Swap();
}

void CRenderer::WarmUp()
{
    GLint viewport[4] = { 0, 0, 1, 1 };
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The current colour and normal are set back by hand: popping the attributes leaves the last
    // vertices' colour current with the software driver.
    GLfloat colour[4] = { 1, 1, 1, 1 };
    GLfloat normal[3] = { 0, 0, 1 };
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    {
        CRenderer renderer; // without a context of its own: only the drawing
        CFrameView view;
        view.clientRight = viewport[2];
        view.clientBottom = viewport[3];
        SetThousandBox(view.viewBox);
        CEntityStore store;
        SCOPE_STRU scope;
        CFrameMatrices matrices;
        renderer.DrawFrame(view, store, scope, matrices);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    glColor4fv(colour);
    glNormal3fv(normal);
}

void CRenderer::DrawFrame(
    const CFrameView& view, CEntityStore& store, SCOPE_STRU& entityScope, CFrameMatrices& matrices)
{
    float back[3];
    render::ColorOf(view.backColor, back);
    glClearColor(back[0], back[1], back[2], 1.0f);
    glClearDepth(1.0);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    SetupLighting();
    // Under a large wireframe the solids go to the side context at once, in the frame's state, and
    // are laid in where the frame would draw them.
    CSolidLayer* solids = nullptr;
    if (view.displayMode == 2 && view.wireOverSolid && store.buffer.lineList.GetNodeNum() >= render::layerSolids)
        solids = SolidLayer();
    if (solids) {
        const SolidsPicture wanted = SolidsPictureOf(view);
        if (m_layerSolids != wanted || !solids->Reuse()) {
            m_layerSolids = wanted;
            ++render::solidsDrawnAside;
            solids->Begin([this, &view](CWindowCells& covered) {
                ApplyDisplayState();
                SetupLighting();
                CFrameMatrices unused;
                SetupProjection(view, unused);
                DrawSolids(view, &covered);
            });
        }
    }
    // Whatever ends the frame, the side context is done with the view and the mesh before it does.
    struct WaitForSolids {
        CSolidLayer* layer;
        ~WaitForSolids()
        {
            if (layer)
                layer->Wait();
        }
    } waitForSolids { solids };
    if (view.displayMode == 0 || view.wireOverSolid) {
        glDisable(GL_LIGHTING);
        SetupProjection(view, matrices);
        // The store's scope comes out of the drawing's own walk over the entities.
        CEntityScope scope;
        render::DrawWireframe(view, store, scope, [this] { return MarkLayer(); });
        scope.StoreIn(entityScope);
        if (!(entityScope.fMaxX - entityScope.fMinX > 1e-9))
            SetThousandBox(entityScope);
    }
    if (view.displayMode == 2) {
        glEnable(GL_LIGHTING);
        SetupProjection(view, matrices);
        if (!solids || !solids->Finish())
            DrawSolids(view);
        // Without the wireframe over the solids what is selected (全选, a search) is drawn alone.
        if (!view.wireOverSolid)
            render::DrawSelectedEntities(store);
    }
    if (view.showWorkUcs)
        render::DrawWorkUcsAxes(view);
    if (view.showAxes)
        render::DrawRotationAxes(view);
    m_firstFrameOfCompile = false;
    glFlush();
}

void CRenderer::CompileSolids(const std::function<void()>& drawSolids, SCOPE_STRU& entityScope)
{
    faceFill = 1;
    ++m_compiles;
    m_firstFrameOfCompile = true;
    entityScope.ClearScope();
    bool current = Current();
    CDisplayList& list = faceFill ? solidList : outlineList;
    if (current)
        list.Begin(false);
    if (fastSolids)
        m_mesh.BeginCompile(windingRule);
    else
        m_mesh.Clear();
    m_listHoldsSolids = !fastSolids;
    // The host's callback draws through DrawBody, which keeps a geometry text inside its body;
    // whatever else escapes the callback is shown, and the list is still ended.
    try {
        if (drawSolids)
            drawSolids();
    } catch (...) {
        std::string text = render::ThrownText(std::current_exception());
        if (!text.empty())
            ShowGlMessage(text, kGlTessCaption);
    }
    if (fastSolids)
        m_mesh.EndCompile();
    if (current)
        list.End();
    if (!(entityScope.fMaxX - entityScope.fMinX > 1e-9))
        SetThousandBox(entityScope);
}
