// The solid display server's identifiers and its interfaces: entities, setup, picking, view
// operations, and the outgoing events the host receives.
#pragma once

#include "display/host_window.h"
#include "geometry/entities/atom.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line2d.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/point2d.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/rect.h"
#include "geometry/entities/ucs.h"
#include "platform/com/connection.h"

#include <cstdint>

class f3dPolyFace;
class fBody;
struct fPlacedBody;

// The one creatable class of the server library, its ProgID and its interfaces.
inline constexpr const char* kDrawSolidProgId = "DrawSolid";
inline constexpr CLSID CLSID_DrawSolid = GuidLiteral("{673F28AB-A302-4E24-B136-54049705B823}");
inline constexpr IID IID_IDrawEntities = GuidLiteral("{87B6A88C-726C-47D6-AA7C-9196E8B1683F}");
inline constexpr IID IID_IDrawSetup = GuidLiteral("{A1767AE7-54B2-4869-97BA-C4FBD96F782A}");
inline constexpr IID IID_IDrawPick = GuidLiteral("{36EBC70D-32E6-4DD1-ADB4-191CD13FC727}");
inline constexpr IID IID_IDrawOperate = GuidLiteral("{8AA00675-EC23-48EF-89C4-21782E8D3793}");
inline constexpr IID IID_IDrawEvents = GuidLiteral("{E248BE33-86A6-47FC-95F8-6F55D6020D0C}");

// Members of the outgoing dispatch interface IDrawEvents (arguments VT_I4):
// ResolvePickedId(id) -> VT_I4 the identifier to report; OnExportWindow(left, top, right, bottom).
inline constexpr DISPID DISPID_DRAW_RESOLVE_PICKED_ID = 0;
inline constexpr DISPID DISPID_DRAW_ON_EXPORT_WINDOW = 1;

// The host's sink of IDrawEvents is a dispatch object answering IID_IDrawEvents.
class IDrawEvents : public IDispatch {
protected:
    ~IDrawEvents() = default;
};

// Called while the solid display list is compiled; adds faces and bodies through IDrawEntities.
using DrawSolidCallback = void (*)();
// Asked before the Del key deletes a selected entity: (identifier, type code 0 point, 1 line,
// 3 circle, 7 rectangle); non-zero allows the deletion.
using DeleteEntityCallback = int32_t (*)(int32_t id, int32_t typeCode);

// Operation types of the left mouse button.
enum : int32_t {
    DRAW_OPER_PAN = 0,
    DRAW_OPER_ZOOM_WINDOW = 1,
    DRAW_OPER_ZOOM = 2,
    DRAW_OPER_ROTATE = 3,
    DRAW_OPER_PICK_PROPERTIES = 4,
    DRAW_OPER_PICK_SHAPE = 5,
    DRAW_OPER_BITMAP_WINDOW = 6,
    DRAW_OPER_DEFAULT = 1000,
};

// Pick shapes of operation 5.
enum : int32_t {
    DRAW_SHAPE_POINT = 0,
    DRAW_SHAPE_LINE = 1,
    DRAW_SHAPE_CIRCLE = 2,
    DRAW_SHAPE_RECT = 3,
    DRAW_SHAPE_POLYGON = 4,
    DRAW_SHAPE_POINT_ENTITY = 6,
    DRAW_SHAPE_NONE = 1000,
};

// Display modes.
enum : int32_t {
    DRAW_MODE_WIREFRAME = 0,
    DRAW_MODE_SOLID = 2,
};

// Cursor resources of the server; the host maps them to pictures (0 is the arrow).
enum : int32_t {
    DRAW_CURSOR_NONE = 0,
    DRAW_CURSOR_HOVER_POINT = 133,
    DRAW_CURSOR_HOVER_LINE = 134,
    DRAW_CURSOR_PICK_PROPERTIES = 140,
    DRAW_CURSOR_HOVER_CIRCLE = 142,
    DRAW_CURSOR_HOVER_RECT = 143,
    DRAW_CURSOR_PICK_POINT_ENTITY = 152,
    DRAW_CURSOR_ZOOM_WINDOW = 1000,
    DRAW_CURSOR_ZOOM = 1001,
    DRAW_CURSOR_ROTATE = 1002,
    DRAW_CURSOR_PAN = 1003,
    DRAW_CURSOR_SELECT = 1004,
    DRAW_CURSOR_PICK_SHAPE = 1005,
    DRAW_CURSOR_WAIT = 1100, // shown while the solids are rebuilt
};

// Repaints: the server calls IHostWindow::Invalidate when its content changed (WM_DRAW_INVALIDATE
// posted by default); at most one is pending, a frame clears it.

// Conventions of the four interfaces: every call comes on the host's user-interface thread.
// Coordinates the host gives are in the display coordinate system (IDrawSetup::SetDisplayUcs);
// the server keeps world coordinates. Window coordinates are client pixels, y from the top.
// Members with nothing to answer return S_OK (E_NOTIMPL where the server does not do it yet);
// the others answer the value named. BOOL answers are 0 or non-zero.

class IDrawEntities : public IUnknown {
public:
    virtual HRESULT InitDisplay() = 0;
    virtual int32_t AddPoint(const f3dPoint& point) = 0;
    virtual int32_t AddPointXyz(double x, double y, double z, int32_t id) = 0;
    virtual HRESULT AddLine(const f3dLine& line) = 0;
    virtual HRESULT AddLineByPts(const f3dPoint& start, const f3dPoint& end, int32_t id) = 0;
    virtual HRESULT AddLineXyz(double x1, double y1, double z1, double x2, double y2, double z2, int32_t id)
        = 0;
    virtual HRESULT AddCircle(const f3dCircle& circle) = 0;
    // Converts the caller's corners to world coordinates in place, then adds a copy.
    virtual HRESULT AddRect(f3dRect& rect) = 0;
    virtual HRESULT DrawPolyFace(f3dPolyFace* face) = 0;
    // E_INVALIDARG: the body was left out, as a point of it is NaN, infinite or beyond any drawing.
    virtual HRESULT DrawBody(fBody* body) = 0;
    virtual int32_t ClearEntities() = 0;
    virtual HRESULT RebuildSolids() = 0;
    virtual HRESULT Render() = 0;
    virtual HRESULT AddPointVector(const f3dPoint& position, const f3dPoint& direction, double length) = 0;
    virtual HRESULT ClearPointVectors() = 0;
    virtual HRESULT AppendRawPoint(const f3dPoint& point) = 0;
    virtual HRESULT AppendRawLine(const f3dPoint& start, const f3dPoint& end) = 0;
    virtual HRESULT ClearRawItems() = 0;
    virtual HRESULT AddMark(f3dPoint point, int32_t size, int32_t unused) = 0;
    virtual int32_t DelMark(int32_t id) = 0;
    virtual int32_t ClearMarks() = 0;
    virtual int32_t DelEntity(int32_t id) = 0;
    virtual HRESULT ClearSelection() = 0;
    virtual int32_t SetEntitySelected(int32_t id, int32_t state) = 0;
    virtual int32_t SetAllSelected(int32_t state) = 0;
    // Renders the window rectangle into a width × height picture and writes it as a 24-bit BMP.
    virtual int32_t SaveBmp(const char* path, int32_t left, int32_t top, int32_t right, int32_t bottom,
        int32_t width, int32_t height)
        = 0;
    // Draws a shape where the record places it, as DrawBody draws the body of the shape moved there. A
    // solid display that keeps its bodies from one compile to the next keeps this one, by the record
    // and its generation, and makes it only once for the shape and placement.
    virtual HRESULT DrawPlacedBody(const fPlacedBody* body) = 0;
    // Sets the state of every line and point entity whose id is one of the `count` ids, in one walk of
    // the display lists (SetEntitySelected walks them for each id). Returns how many entities it set.
    virtual int32_t SetEntitiesSelected(const int32_t* ids, int32_t count, int32_t state) = 0;
    // DelEntity for each of the `count` ids (every entity with one of them), in one walk of the
    // display lists. Returns how many entities it deleted.
    virtual int32_t DelEntities(const int32_t* ids, int32_t count) = 0;

protected:
    ~IDrawEntities() = default;
};

class IDrawSetup : public IUnknown {
public:
    // Adopts the host window (drawn into, messages 1035 and 1036 posted to it) and creates the
    // rendering context. Always non-zero.
    virtual int32_t Init(IHostWindow* host) = 0;
    // Both return the previous pen. Note the argument order of SetPenCsw: colour, style, width.
    virtual PEN_STRU SetPen(PEN_STRU pen) = 0;
    virtual PEN_STRU SetPenCsw(uint32_t colour, int32_t style, int32_t width) = 0;
    virtual HRESULT SetShapeMode(int32_t on) = 0;
    virtual HRESULT SetSolidDrawCallback(DrawSolidCallback callback) = 0;
    // Ends the running operation and starts another; returns the cursor shown just before the new
    // operation's cursor (the select cursor, which ending the running operation shows).
    virtual int32_t SetOperType(int32_t type) = 0;
    virtual int32_t GetOperType() = 0;
    virtual HRESULT SetWireOverSolid(int32_t on) = 0;
    virtual int32_t GetWireOverSolid() = 0;
    // Zero (and nothing changed) for a system whose axes are not unit and orthogonal.
    virtual int32_t SetDisplayUcs(const UCS_STRU* ucs) = 0;
    virtual int32_t SetWorkUcs(const UCS_STRU* ucs) = 0;
    virtual HRESULT GetWorkUcs(UCS_STRU* ucs) = 0;
    virtual HRESULT SetShowWorkUcs(int32_t on) = 0;
    virtual HRESULT SetDisplayMode(int32_t mode) = 0;
    virtual HRESULT GetDisplayMode(int32_t* mode) = 0;
    virtual HRESULT SetShowLineEnds(int32_t on) = 0;
    virtual HRESULT SetBackColor(const uint32_t* colour) = 0;
    virtual HRESULT GetBackColor(uint32_t* colour) = 0;
    virtual HRESULT SetRotateCentre(f3dPoint centre) = 0;
    virtual HRESULT GetRotateCentre(f3dPoint* centre) = 0;
    virtual HRESULT SetRawReferencePoint(f3dPoint point) = 0;
    virtual HRESULT SetRotateStep(const double* divisor) = 0;
    virtual HRESULT GetRotateStep(double* divisor) = 0;
    virtual HRESULT SetStoredReal(const double* value) = 0;
    virtual double GetStoredReal() = 0;
    virtual HRESULT SetShowAxes(int32_t on) = 0;
    virtual HRESULT SetZoomCentreMode(int32_t mode) = 0;
    virtual HRESULT GetZoomCentreMode(int32_t* mode) = 0;
    virtual HRESULT SetPickMode(int32_t shape) = 0;
    virtual int32_t GetPickMode() = 0;
    virtual HRESULT SetDeleteCallback(DeleteEntityCallback callback) = 0;
    virtual HRESULT SetReservedFlag(int32_t on) = 0;

protected:
    ~IDrawSetup() = default;
};

class IDrawPick : public IUnknown {
public:
    // Kept within 1 to 100; returns the value set.
    virtual double SetPickAperture(uint32_t pixels) = 0;
    virtual HRESULT SetPickFilter(int32_t mask) = 0;
    // Modal picks: wait for a click, a right click or Esc while the host's events run.
    virtual int32_t PickPoint(fAtom** point, int32_t allowSelected) = 0;
    virtual int32_t PickLine(f3dLine* line, int32_t allowSelected) = 0;
    virtual int32_t PickCircle(fAtom** circle, int32_t allowSelected) = 0;
    virtual int32_t SnapPerpCursor(f3dPoint* foot, const f3dLine* line) = 0;
    // The identifiers of every selected entity in an array the server keeps until the next call.
    virtual int32_t GetSelectedIds(int32_t** ids) = 0;
    // Copies at most capacity identifiers caught by the last fence; returns how many it caught, so
    // a caller with too small an array can see that it missed some.
    virtual int32_t GetFenceIds(int32_t* ids, int32_t capacity) = 0;
    virtual fAtom* GetLastPicked() = 0;

protected:
    ~IDrawPick() = default;
};

class IDrawOperate : public IUnknown {
public:
    virtual HRESULT OnSize() = 0;
    virtual int32_t ResetView() = 0;
    virtual int32_t ZoomAll(double fill) = 0;
    virtual HRESULT ZoomWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual HRESULT Zoom(double factor) = 0;
    virtual HRESULT RescaleToBox() = 0;
    virtual HRESULT DrawTestLine(int32_t, int32_t, int32_t, int32_t) = 0;
    virtual int32_t GetHoverPoint(f3dPoint* point) = 0;
    virtual HRESULT OnKeyDown(int32_t virtualKey) = 0;
    // flags: the mouse-move key flags (0x10 middle button), or -1 to leave the cursor alone.
    virtual HRESULT OnMouseMove(int32_t x, int32_t y, int32_t flags) = 0;
    virtual HRESULT OnLButtonDown(int32_t x, int32_t y) = 0;
    virtual HRESULT OnLButtonUp(int32_t x, int32_t y) = 0;
    virtual HRESULT OnLButtonDblClk(int32_t x, int32_t y) = 0;
    virtual HRESULT CancelOperation(int32_t x, int32_t y) = 0;
    virtual HRESULT OnRButtonUp(int32_t x, int32_t y) = 0;
    virtual HRESULT PushView() = 0;
    virtual HRESULT PopView() = 0;
    // World to window; each returns the depth value 0.5 − window depth (larger is nearer).
    virtual double LineToScreen(const f3dLine* line, f2dLine* out) = 0;
    virtual double CircleToScreen(const f3dCircle* circle, f2dCircle* out) = 0;
    virtual double LineToScreen3d(const f3dLine* line, f2dLine* out) = 0;
    virtual double PointToScreen3d(const f3dPoint* point, f3dPoint* out) = 0;
    virtual double PointToScreen(const f3dPoint* point, f2dPoint* out) = 0;
    virtual double WorldToScreen(double x, double y, double z, double* sx, double* sy) = 0;
    // Window to world at window depth 0.5.
    virtual HRESULT LineToWorld(f3dLine* out, const f2dLine* line) = 0;
    virtual HRESULT CircleToWorld(f3dCircle* out, const f2dCircle* circle) = 0;
    virtual HRESULT LineToWorld3d(f3dLine* out, const f2dLine* line) = 0;
    virtual HRESULT PointToWorld(f3dPoint* out, const f2dPoint* point) = 0;
    virtual HRESULT PointToWorld3d(f3dPoint* out, const f2dPoint* point) = 0;
    virtual HRESULT ScreenToWorld(double* x, double* y, double* z, double sx, double sy, double depth) = 0;

protected:
    ~IDrawOperate() = default;
};
