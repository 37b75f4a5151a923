// CDrawSolid, the solid display server object: its state with every default, its four custom
// interfaces, its connection point of IDrawEvents and the library's class factory.
#pragma once

#include "display/arcball.h"
#include "display/draw_solid_overlay.h"
#include "display/drawsolid.h"
#include "display/entity_store.h"
#include "display/renderer.h"
#include "geometry/entities/scope.h"

#include <atomic>
#include <vector>

// Shown when the bitmap export has no frame to read (no rendering context).
inline constexpr const char* kBmpErrorRendering = "Error rendering bitmap";

struct WindowPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// One saved view of the view stack.
struct SavedView {
    ArcBall rotation;
    double projection[16] = {};
    double modelView[16] = {};
    SCOPE_STRU viewBox;
    SCOPE_STRU zoomBaseBox;
    double scale = 1.0;
};

class CDrawSolid final : public IDrawEntities,
                         public IDrawSetup,
                         public IDrawPick,
                         public IDrawOperate,
                         public IConnectionPointContainer {
public:
    static constexpr size_t kSavedViewCapacity = 1024;

    // The class factory's create function: a new object asked for iid.
    static HRESULT Create(const IID& iid, void** out);

    // IUnknown, shared by every interface of the object.
    HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // IConnectionPointContainer: the one point of IDrawEvents.
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override;

    // IDrawEntities (draw_solid_entities.cpp)
    HRESULT InitDisplay() override;
    int32_t AddPoint(const f3dPoint& point) override;
    int32_t AddPointXyz(double x, double y, double z, int32_t id) override;
    HRESULT AddLine(const f3dLine& line) override;
    HRESULT AddLineByPts(const f3dPoint& start, const f3dPoint& end, int32_t id) override;
    HRESULT AddLineXyz(double x1, double y1, double z1, double x2, double y2, double z2, int32_t id) override;
    HRESULT AddCircle(const f3dCircle& circle) override;
    HRESULT AddRect(f3dRect& rect) override;
    HRESULT DrawPolyFace(f3dPolyFace* face) override;
    HRESULT DrawBody(fBody* body) override;
    HRESULT DrawPlacedBody(const fPlacedBody* body) override;
    int32_t ClearEntities() override;
    HRESULT RebuildSolids() override;
    HRESULT Render() override;
    HRESULT AddPointVector(const f3dPoint& position, const f3dPoint& direction, double length) override;
    HRESULT ClearPointVectors() override;
    HRESULT AppendRawPoint(const f3dPoint& point) override;
    HRESULT AppendRawLine(const f3dPoint& start, const f3dPoint& end) override;
    HRESULT ClearRawItems() override;
    HRESULT AddMark(f3dPoint point, int32_t size, int32_t unused) override;
    int32_t DelMark(int32_t id) override;
    int32_t ClearMarks() override;
    int32_t DelEntity(int32_t id) override;
    HRESULT ClearSelection() override;
    int32_t SetEntitySelected(int32_t id, int32_t state) override;
    int32_t SetAllSelected(int32_t state) override;
    int32_t SetEntitiesSelected(const int32_t* ids, int32_t count, int32_t state) override;
    int32_t DelEntities(const int32_t* ids, int32_t count) override;
    int32_t SaveBmp(const char* path, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
        int32_t height) override;

    // IDrawSetup (draw_solid_setup.cpp)
    int32_t Init(IHostWindow* host) override;
    // Makes the renderer for the host of Init, the first time it is needed.
    void MakeRenderer();
    PEN_STRU SetPen(PEN_STRU pen) override;
    PEN_STRU SetPenCsw(uint32_t colour, int32_t style, int32_t width) override;
    HRESULT SetShapeMode(int32_t on) override;
    HRESULT SetSolidDrawCallback(DrawSolidCallback callback) override;
    int32_t SetOperType(int32_t type) override;
    int32_t GetOperType() override;
    HRESULT SetWireOverSolid(int32_t on) override;
    int32_t GetWireOverSolid() override;
    int32_t SetDisplayUcs(const UCS_STRU* ucs) override;
    int32_t SetWorkUcs(const UCS_STRU* ucs) override;
    HRESULT GetWorkUcs(UCS_STRU* ucs) override;
    HRESULT SetShowWorkUcs(int32_t on) override;
    HRESULT SetDisplayMode(int32_t mode) override;
    HRESULT GetDisplayMode(int32_t* mode) override;
    HRESULT SetShowLineEnds(int32_t on) override;
    HRESULT SetBackColor(const uint32_t* colour) override;
    HRESULT GetBackColor(uint32_t* colour) override;
    HRESULT SetRotateCentre(f3dPoint centre) override;
    HRESULT GetRotateCentre(f3dPoint* centre) override;
    HRESULT SetRawReferencePoint(f3dPoint point) override;
    HRESULT SetRotateStep(const double* divisor) override;
    HRESULT GetRotateStep(double* divisor) override;
    HRESULT SetStoredReal(const double* value) override;
    double GetStoredReal() override;
    HRESULT SetShowAxes(int32_t on) override;
    HRESULT SetZoomCentreMode(int32_t mode) override;
    HRESULT GetZoomCentreMode(int32_t* mode) override;
    HRESULT SetPickMode(int32_t shape) override;
    int32_t GetPickMode() override;
    HRESULT SetDeleteCallback(DeleteEntityCallback callback) override;
    HRESULT SetReservedFlag(int32_t on) override;

    // IDrawPick (draw_solid_pick.cpp)
    double SetPickAperture(uint32_t pixels) override;
    HRESULT SetPickFilter(int32_t mask) override;
    int32_t PickPoint(fAtom** point, int32_t allowSelected) override;
    int32_t PickLine(f3dLine* line, int32_t allowSelected) override;
    int32_t PickCircle(fAtom** circle, int32_t allowSelected) override;
    int32_t SnapPerpCursor(f3dPoint* foot, const f3dLine* line) override;
    int32_t GetSelectedIds(int32_t** ids) override;
    int32_t GetFenceIds(int32_t* ids, int32_t capacity) override;
    fAtom* GetLastPicked() override;

    // IDrawOperate (draw_solid_view.cpp, draw_solid_input.cpp, draw_solid_convert.cpp)
    HRESULT OnSize() override;
    int32_t ResetView() override;
    int32_t ZoomAll(double fill) override;
    HRESULT ZoomWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    HRESULT Zoom(double factor) override;
    HRESULT RescaleToBox() override;
    HRESULT DrawTestLine(int32_t, int32_t, int32_t, int32_t) override;
    int32_t GetHoverPoint(f3dPoint* point) override;
    HRESULT OnKeyDown(int32_t virtualKey) override;
    HRESULT OnMouseMove(int32_t x, int32_t y, int32_t flags) override;
    HRESULT OnLButtonDown(int32_t x, int32_t y) override;
    HRESULT OnLButtonUp(int32_t x, int32_t y) override;
    HRESULT OnLButtonDblClk(int32_t x, int32_t y) override;
    HRESULT CancelOperation(int32_t x, int32_t y) override;
    HRESULT OnRButtonUp(int32_t x, int32_t y) override;
    HRESULT PushView() override;
    HRESULT PopView() override;
    double LineToScreen(const f3dLine* line, f2dLine* out) override;
    double CircleToScreen(const f3dCircle* circle, f2dCircle* out) override;
    double LineToScreen3d(const f3dLine* line, f2dLine* out) override;
    double PointToScreen3d(const f3dPoint* point, f3dPoint* out) override;
    double PointToScreen(const f3dPoint* point, f2dPoint* out) override;
    // The same for the store's compact records.
    double PointToScreen(const CWireXyz& point, f2dPoint* out);
    double LineToScreen(const CWireLine& line, f2dLine* out);
    double WorldToScreen(double x, double y, double z, double* sx, double* sy) override;
    HRESULT LineToWorld(f3dLine* out, const f2dLine* line) override;
    HRESULT CircleToWorld(f3dCircle* out, const f2dCircle* circle) override;
    HRESULT LineToWorld3d(f3dLine* out, const f2dLine* line) override;
    HRESULT PointToWorld(f3dPoint* out, const f2dPoint* point) override;
    HRESULT PointToWorld3d(f3dPoint* out, const f2dPoint* point) override;
    HRESULT ScreenToWorld(double* x, double* y, double* z, double sx, double sy, double depth) override;

    // Fires IDrawEvents::ResolvePickedId on every sink; the last good answer wins, the identifier
    // itself when no sink answers. A sink that throws is passed over.
    int32_t FireResolvePickedId(int32_t id);
    // Fires IDrawEvents::OnExportWindow with a window rectangle.
    void FireOnExportWindow(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // State read by the tests and the drawing code.
    IHostWindow* Host() const { return m_host; }
    int32_t GlReady() const { return m_glReady; }
    bool HasRenderer() const { return m_renderer.IsValid(); }
    double Scale() const { return m_scale; }
    int32_t PickFilter() const { return m_pickFilter; }
    int32_t PickAperture() const { return m_aperture; }
    const PEN_STRU& Pen() const { return m_pen; }
    int32_t DisplayMode() const { return m_displayMode; }
    int32_t ShowAxes() const { return m_showAxes; }
    int32_t ShowLineEnds() const { return m_showLineEnds; }
    uint32_t BackColor() const { return m_backColor; }
    int32_t ZoomCentreMode() const { return m_zoomCentreMode; }
    int32_t CurrentCursor() const { return m_currentCursor; }
    const SCOPE_STRU& ViewBox() const { return m_viewBox; }
    const SCOPE_STRU& EntityScope() const { return m_entityScope; }
    const UCS_STRU& DisplayUcs() const { return m_displayUcs; }
    const ArcBall& RotationArcBall() const { return m_rotation; }
    const ArcBall& AxisIconArcBall() const { return m_axisIcon; }
    const CEntityStore& Store() const { return m_store; }
    const CFrameMatrices& Matrices() const { return m_matrices; }
    size_t SavedViewCount() const { return m_viewTop; }
    const CConnectionPoint& EventPoint() const { return m_events; }
    const CXorOverlay& Overlay() const { return m_overlay; }
    int32_t ShownCursor() const { return m_shownCursor; }
    int32_t ClickCount() const { return m_clickCount; }

    // Live objects of this class in the process.
    static int32_t LiveObjects();

private:
    CDrawSolid();
    ~CDrawSolid();
    CDrawSolid(const CDrawSolid&) = delete;
    CDrawSolid& operator=(const CDrawSolid&) = delete;

    // Ends the running operation: the select cursor shown, the bands of its clicks erased, a polygon
    // fence under way closed and reported, then default selection (1000), pick shape 1000,
    // filter -1, clicks forgotten.
    void EndOperation();

    // Picking (draw_solid_picking.cpp). Window points are client pixels, y from the top.
    // The entity under a window point: points first (within twice the aperture), then lines,
    // circles (within the aperture of the outline) and rectangles (within the aperture), as the
    // filter allows; the nearer to the viewer wins, then the nearer on the window. typeCode receives 0, 1, 3 or 7.
    fAtom* HitTest(int32_t x, int32_t y, int32_t* typeCode = nullptr);
    // The test of one entity of a kind (0, 1, 3, 7) at a window point.
    bool EntityCheck(int32_t x, int32_t y, const fAtom* entity, int32_t typeCode);
    void FirstClick(int32_t x, int32_t y);
    void NextClick(int32_t x, int32_t y);
    void CompleteShape();
    int32_t LineFence(const WindowPoint& a, const WindowPoint& b);
    int32_t RectFence(const WindowPoint& c1, const WindowPoint& c2);
    int32_t PolygonFence();
    // Posts WM_DRAW_PICKED (identifier, type code) to the host.
    void PostPick(int32_t id, int32_t typeCode);
    // The hover state on a mouse move: an entity under the cursor is highlighted and gets its
    // kind's cursor; one no longer under the cursor is un-highlighted (draw_solid_feedback.cpp).
    void UpdateHover(int32_t x, int32_t y);
    // With an entity: it becomes the hover entity and is highlighted. With null: the hover
    // entity's highlight is erased and the entity forgotten.
    void ToggleHighlight(fAtom* entity, int32_t typeCode);
    // Erases the highlight and clears the hover state (flag, entity).
    void ClearHover();
    // The XOR figure of an entity's highlight; false when nothing of it would show.
    bool HighlightShape(const fAtom* entity, int32_t typeCode, XorShape* shape);
    // The band of the pick shape while one click is taken: erased at the previous mouse position,
    // drawn at the current one.
    void UpdateRubberBand();
    // The click points forgotten and the count 0: the pick's clicks are over, with its bands.
    void ResetClicks();
    // The modal picks' wait: true on a click, false on a right click, Esc or without a host.
    bool WaitForClick();
    // One modal pick of a kind (filter mask): false when abandoned; else the entity at the click
    // (or null) and its type code.
    bool ModalPick(int32_t kindMask, int32_t allowSelected, fAtom** found, int32_t* typeCode);
    // The three pick events, one set per process: click, right click (cancel) and Esc.
    struct PickEventFlags {
        bool click = false;
        bool cancel = false;
        bool escape = false;
    };
    static PickEventFlags& PickEvents();
    // The world point at a window depth under a window point.
    f3dPoint WorldAt(double x, double y, double depth);
    // Marks the host window for repainting (no erase); the result is the invalidation's (1).
    int32_t Invalidate();
    // Shows a cursor on the host and makes it the current one.
    void ShowCursor(int32_t cursor);
    // Shows a cursor on the host without making it the current one.
    void SetHostCursor(int32_t cursor);
    void FillFrameView(CFrameView& view) const;
    // The display system to world, for points and directions.
    f3dPoint ToWorld(const f3dPoint& p) const;
    f3dPoint DirectionToWorld(const f3dPoint& v) const;
    // Forgets the hover and last picked entity when they are about to go.
    void ForgetEntity(const fAtom* record);
    // The zoom base box and the last zoom factor are one per process (the host makes one server).
    static SCOPE_STRU& ZoomBaseBox();
    static double& LastZoomFactor();
    // The client width and height, at least 1 each.
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;

    std::atomic<uint32_t> m_refs { 0 };
    CConnectionPoint m_events;

    // Window and drawing.
    IHostWindow* m_host = nullptr;
    CRenderer m_renderer; // device and rendering context, display lists, tessellation
    bool m_rendererPending = false; // Init has a host; the renderer is made on its first use
    bool m_rendererMade = false;
    int32_t m_glReady = 0; // set by InitDisplay; nothing is rendered while 0
    bool m_invalidatePending = false;
    CXorOverlay m_overlay; // rubber bands and highlights over the last frame
    int32_t m_shownCursor = DRAW_CURSOR_NONE; // the cursor the host shows now
    SCOPE_STRU m_entityScope; // box of what is displayed
    UCS_STRU m_displayUcs; // world axes until the host sets one
    SCOPE_STRU m_viewBox; // orthographic box in world units
    ArcBall m_rotation { 1000.0 }; // rotation of the model about the rotation centre
    ArcBall m_axisIcon; // orientation of the axis icon; centre (100, 150, 0)
    int32_t m_zoomCentreMode = 1; // 0 cursor, 1 centre of the view box, 2 rotation centre
    uint32_t m_backColor = 0; // COLORREF, black
    std::vector<SavedView> m_views; // saved views, oldest first
    size_t m_viewTop = 0; // views that PopView can restore
    CFrameMatrices m_matrices; // stored projection and model-view matrices, capture flag
    int32_t m_wireOverSolid = 0;
    double m_storedReal = 0;
    CEntityStore m_store;
    f3dPoint m_rawReference;
    f3dPoint m_rawCursor;

    // Picking.
    int32_t m_aperture = 4;
    int32_t m_hover = 0;
    int32_t m_hoverType = 0; // kind of the hover entity (0, 1, 3, 7)
    XorShape m_hoverShape; // the highlight drawn for the hover entity
    bool m_hoverDrawn = false;
    int32_t m_lastPickedType = 0;
    int32_t m_showAxes = 1;
    int32_t m_modalPick = 0;
    int32_t m_pickSelectedToo = 0;
    PEN_STRU m_pen { 0xFFFFFF, 1, 0 };
    std::vector<int32_t> m_fenceIds;
    int32_t m_pickShape = DRAW_SHAPE_LINE;
    int32_t m_pickFilter = -1;
    DeleteEntityCallback m_deleteCallback = nullptr;
    int32_t m_savedCursor = DRAW_CURSOR_NONE;
    fAtom* m_hoverEntity = nullptr;
    fAtom* m_lastPicked = nullptr;
    int32_t m_pointMarkerHalf = 2;
    int32_t m_shapeMode = 0;
    int32_t m_reservedFlag = 1;
    std::vector<int32_t> m_selectedIds; // the array GetSelectedIds hands out
    UCS_STRU m_workUcs;
    DrawSolidCallback m_solidDrawCallback = nullptr;
    // Set while RebuildSolids runs the host's callback: a rebuild asked for inside it is refused, as
    // it would begin the solid list and the mesh again inside the ones under way.
    bool m_rebuilding = false;
    int32_t m_showLineEnds = 1;
    int32_t m_showWorkUcs = 0;

    // Operation and mouse.
    int32_t m_operType = DRAW_OPER_DEFAULT;
    int32_t m_clientLeft = 0, m_clientTop = 0, m_clientRight = 0, m_clientBottom = 0;
    std::vector<WindowPoint> m_clickPoints;
    double m_scale = 1.0; // world units per pixel
    WindowPoint m_prevMouse;
    WindowPoint m_mouse;
    int32_t m_currentCursor = DRAW_CURSOR_NONE;
    int32_t m_clickCount = 0;
    int32_t m_buttonDown = 0;
    int32_t m_dragged = 0;
    int32_t m_displayMode = DRAW_MODE_WIREFRAME;
};
