// OpenGL drawing of the display server: the frame (clear, projection, lighting, wireframe entities, compiled
// solids, axes), the solid display list and the tessellation of faces into it.
#pragma once

#include "display/gl_context.h"
#include "display/solid_mesh.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/scope.h"
#include "geometry/entities/ucs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CEntityStore;
class CLineMarkLayer;
class CSolidLayer;
class CWindowCells;
class IHostWindow;
class f3dPolyFace;
class fBody;
struct fPlacedBody;

// An OpenGL display list of the server (the solid list and the outline list).
struct CDisplayList {
    int32_t pushAttributes = 0; // bracket each call by saving the matrix and all attributes
    uint32_t name = 0; // OpenGL list name; 0 until first compiled

    // Starts compiling (a name is generated on first use; compile only unless asked).
    void Begin(bool execute = false);
    // Ends the list, only when the list being compiled is this one.
    void End();
    // Calls the list; nothing before it was first compiled.
    void Call() const;
    // Deletes the list's name (the record keeps it, so a later Begin reuses it).
    void Delete();
};

// What a frame reads of the server object's state. Matrices are 16 doubles, column-major (the
// element of row i and column j at index i + 4·j), as OpenGL takes them.
struct CFrameView {
    uint32_t backColor = 0; // COLORREF 0x00BBGGRR of the clear colour
    int32_t displayMode = 0; // 0 wireframe, 2 solid
    int32_t wireOverSolid = 0; // draw the wireframe in solid mode too
    SCOPE_STRU viewBox; // glOrtho box in world units: minX, maxX, minY, maxY, minZ, maxZ
    // The rotation arcball's transform T+·R(drag)·T−·accumulated·T+·R(key)·T−, multiplied onto the
    // identity model-view matrix of the frame; and the arcball's centre (the rotation centre).
    double rotation[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    f3dPoint rotationCentre;
    // The axis-icon arcball's transform (window pixels) and centre: the icon's origin, 100 pixels
    // from the left and 150 from the bottom after construction.
    double iconRotation[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    f3dPoint iconCentre { 100, 150, 0 };
    UCS_STRU displayUcs; // the host's display system (axes drawn by the icon)
    UCS_STRU workUcs; // drawn as axes when showWorkUcs is set
    double scale = 1.0; // world units per pixel
    int32_t showAxes = 1; // rotation-centre marker and axis icon
    int32_t showWorkUcs = 0;
    int32_t showLineEnds = 1; // start marker of line entities
    int32_t pickShape = 1; // 4: a polygon fence in progress is drawn from the store's fence points
    int32_t shapeMode = 0;
    f3dPoint rawReference; // raw items are drawn displaced by rawCursor − rawReference
    f3dPoint rawCursor;
    // The client rectangle; the viewport is (left, top, right − left, bottom − top), which lets the
    // bitmap export shift a larger picture under the window tile by tile.
    int32_t clientLeft = 0, clientTop = 0, clientRight = 0, clientBottom = 0;

    CFrameView(); // displayUcs and workUcs: world axes, origin 0
};

// Matrices the projection set-up stores for the screen/world conversions.
struct CFrameMatrices {
    double projection[16] = {};
    double modelView[16] = {};
    int32_t captureModelView = 1; // the next projection set-up stores the model-view matrix and clears this
};

// The drawing half of the server object. It owns the off-screen context and the two display lists;
// the server object owns the state and hands it in per call. Nothing here throws to the host except
// DrawPolyFace, which passes the geometry library's texts to its direct caller.
class CRenderer {
public:
    CRenderer();
    // Deletes both display lists and the context; no context is current afterwards. Without a
    // successful Init no OpenGL call is made.
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // Creates the off-screen context for the host window, or takes over the one the display's
    // preparation thread is making (CGlContext::CreateWhenNeeded): then it is current from its
    // first use on. A failure has been shown (caption "OpenGL初始化") when this returns false;
    // every drawing call then does nothing.
    bool Init(IHostWindow* host);
    // What the first frame of a new model draws (the clear, the lights, an empty wireframe and the
    // axis icon), into the frame buffer that is bound, leaving the context's state as it was: the
    // warm-up of a context made ahead (CGlContext::PrepareDisplay).
    static void WarmUp();
    bool IsValid() const { return m_context.IsValid(); }
    bool MakeCurrent() { return Current(); }
    CGlContext& Context() { return m_context; }

    // First drawing state after Init: identity model-view, clear depth 1, depth test less-than on,
    // depth writes on. Of a context still being made, at its first use.
    void InitDisplayState();
    // The size of the host's client area now (the frame buffer of a context still being made gets it).
    void SetSizeHint(int width, int height) { m_context.SetSizeHint(width, height); }

    // One frame: clear to the background, lighting, the wireframe (display mode 0 or wire over
    // solid; recomputes entityScope from the store), the solid list (mode 2), the work axes, the
    // rotation-centre marker and axis icon, then the swap to the host. False when the context is
    // invalid (nothing drawn). The caller checks its ready flag first and runs its own after-frame
    // steps (hover flag, cursor).
    bool RenderFrame(
        const CFrameView& view, CEntityStore& store, SCOPE_STRU& entityScope, CFrameMatrices& matrices);
    // Model-view := identity · rotation; projection := glOrtho(view box); viewport := client
    // rectangle; stores the projection (and the model-view when the capture flag is set).
    void SetupProjection(const CFrameView& view, CFrameMatrices& matrices);
    // Light 0 along the view axis, fixed to the eye; colour material on.
    void SetupLighting();

    // Recompiles the solid display list: fill flag := 1, entityScope emptied, the callback (when
    // set) adds faces and bodies through DrawPolyFace/DrawBody, the list is ended; a scope without
    // x extent becomes −1000 to 1000 on every axis.
    void CompileSolids(const std::function<void()>& drawSolids, SCOPE_STRU& entityScope);
    // Tessellates one planar face (display coordinates) into the list being compiled and grows the
    // scope by its world vertices. A null face does nothing; the geometry library's texts pass.
    void DrawPolyFace(f3dPolyFace* face, const UCS_STRU& displayUcs, SCOPE_STRU& entityScope);
    // Every face of the body in list order; a text thrown on the way ends this body and is shown
    // under the caption "OpenGL网格化错误". A null body does nothing.
    // False when the body was left out for a point that cannot be drawn (render::IsDrawableCoordinate).
    bool DrawBody(fBody* body, const UCS_STRU& displayUcs, SCOPE_STRU& entityScope);
    // The shape where the record places it, as DrawBody draws the shape moved there; the mesh keeps
    // it by the record. A null record or one without a shape does nothing.
    void DrawPlacedBody(const fPlacedBody* body, const UCS_STRU& displayUcs, SCOPE_STRU& entityScope);

    // Reads the frame buffer (the window's W × H pixels) as packed RGB rows, bottom row first.
    bool ReadRgb(std::vector<uint8_t>& rgb) { return m_context.ReadRgb(rgb); }

    // The solids as kept by the last compile (with fastSolids set).
    CSolidMesh& SolidMesh() { return m_mesh; }

    CDisplayList solidList;
    CDisplayList outlineList; // never compiled; deleted with the object
    int32_t faceFill = 1; // faces tessellated filled (0: outlines only)
    double windingRule = 100130; // GLU_TESS_WINDING_ODD
    // Set: a compile keeps the solids as triangle meshes, unchanged bodies from the compile before, and
    // a frame draws only what is in the view, small things simplified (the solid list stays empty).
    // Clear: every face is tessellated into the solid list and every frame replays all of it.
    int32_t fastSolids = 1;

private:
    // The context made current (taken over first where it was being made), with the first drawing
    // state set where InitDisplayState left that to the first use.
    bool Current(bool followHost = true);
    void ApplyDisplayState();
    // The frame between making the context current and the swap.
    void DrawFrame(
        const CFrameView& view, CEntityStore& store, SCOPE_STRU& entityScope, CFrameMatrices& matrices);

    // The side context's layer for the start markers of many lines, made at the first frame that
    // has them; null where it cannot be had.
    CLineMarkLayer* MarkLayer();
    // The side context's layer for the solids under a large wireframe, made at the first frame
    // that has one; null where it cannot be had.
    CSolidLayer* SolidLayer();
    // The solids of the compiled list and the mesh, under the frame's lighting and projection, in
    // the current context (the frame's own or the solid layer's). Where `covered` is given, the
    // cells of the frame buffer the solids may reach are marked in it.
    void DrawSolids(const CFrameView& view, CWindowCells* covered = nullptr);

    // What the picture of the solids depends on besides the drawing state every frame sets alike:
    // the view's turn, box and client rectangle, the frame buffer's size and the solids' state.
    // A frame whose solids would come out as those the solid layer's target holds lays that in
    // again instead of having them drawn anew (a frame redrawn for a selection or the cursor).
    struct SolidsPicture {
        double rotation[16];
        double box[6];
        int32_t client[4];
        int32_t width, height;
        uint64_t compiles, meshGeneration;
        int32_t fastSolids;
        bool operator==(const SolidsPicture&) const = default;
    };
    SolidsPicture SolidsPictureOf(const CFrameView& view) const;

    CGlContext m_context;
    CSolidMesh m_mesh;
    uint64_t m_compiles = 0; // CompileSolids calls, which may change the solid list
    std::optional<SolidsPicture> m_layerSolids; // what the solid layer's target was last given
    bool m_displayStatePending = false;
    bool m_listHoldsSolids = false; // the last compile tessellated into the solid list, not the mesh
    bool m_firstFrameOfCompile = false; // no frame has drawn the solids since the last compile
    std::unique_ptr<CLineMarkLayer> m_markLayer;
    bool m_markLayerTried = false;
    std::unique_ptr<CSolidLayer> m_solidLayer;
    bool m_solidLayerTried = false;
};

// Arrow cone at pos along dir: a GLU cone of base radius 4·size and height 16·size closed by a
// disk, in the colour rgb. Lighting is left as it is.
void DrawArrowCone(const f3dPoint& pos, const f3dPoint& dir, double size, const float rgb[3]);
