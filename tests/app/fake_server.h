// A display server for the view's tests that records what the view asks of it: the added points and
// lines, the bodies drawn, the modes and values set. Registered in process under the class "DrawSolid".
#pragma once

#include "geometry/containers/body.h"
#include "display/drawsolid.h"
#include "platform/com/loader.h"
#include "platform/com/registry.h"

#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

namespace viewtest {

// Answers four drawing interfaces and a connection point container from one object, without
// displaying anything. The view's calls append their method name to calls, and arguments worth
// testing are kept in public members. Data also flows the other way: a test fills members such as
// selectedIds, fenceIds, lastPicked or hover beforehand to choose what the view will be told. No
// method raises an event by itself; events only holds the connection point that clients look up.
// FakeFactory hands out this object and FakeServerRegistration publishes the factory, so the
// server must be built before both and outlive them.
class FakeDrawServer : public IDrawEntities,
                             public IDrawSetup,
                             public IDrawPick,
                             public IDrawOperate,
                             public IConnectionPointContainer {
public:
    // The connection point is given this object while it is still under construction. refs is
    // declared before events and so is already zero at that moment; keep that order of the
    // members.
    FakeDrawServer()
        : events(IID_IDrawEvents, static_cast<IDrawEntities*>(this), this)
    {
    }
    // Drops the connected sinks in the destructor body, while the members are still alive.
    ~FakeDrawServer() { events.UnadviseAll(); }

    // Each interface is a separate base with its own address inside the object, so the cast has to
    // name the base that was asked for. IID_IUnknown is always answered with the IDrawEntities
    // base, which gives clients one stable identity pointer to compare. Only a successful answer
    // adds a reference; an unknown interface sets *out to null and leaves the count alone.
    HRESULT QueryInterface(const IID& iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDrawEntities)
            *out = static_cast<IDrawEntities*>(this);
        else if (iid == IID_IDrawSetup)
            *out = static_cast<IDrawSetup*>(this);
        else if (iid == IID_IDrawPick)
            *out = static_cast<IDrawPick*>(this);
        else if (iid == IID_IDrawOperate)
            *out = static_cast<IDrawOperate*>(this);
        else if (iid == IID_IConnectionPointContainer)
            *out = static_cast<IConnectionPointContainer*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    // Reaching zero deletes nothing: the object belongs to the test that declared it, and refs is
    // just a number the test can read. The count is unsigned, so one release too many wraps it to
    // a huge value instead of -1.
    uint32_t Release() override { return --refs; }
    // Only the IDrawEvents point exists. The reference is added to the point, not directly to the
    // server, and the caller has to release it.
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override
    {
        if (iid != IID_IDrawEvents) {
            *point = nullptr;
            return CONNECT_E_NOCONNECTION;
        }
        *point = &events;
        events.AddRef();
        return S_OK;
    }

    // RebuildSolids called as the view's paint would.
    void entities_RebuildSolids() { static_cast<IDrawEntities*>(this)->RebuildSolids(); }

    // Compares whole names, so Count("AddLine") does not include AddLineByPts or AddLineXyz. The
    // total covers the object's whole life unless the test empties calls itself.
    int Count(const std::string& name) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }

    HRESULT InitDisplay() override
    {
        calls.push_back("InitDisplay");
        return S_OK;
    }
    int32_t AddPoint(const f3dPoint& point) override
    {
        calls.push_back("AddPoint");
        // Only the id is kept, not the coordinates. AddPointXyz adds to the same vector, so points
        // gives the order of ids across both methods.
        points.push_back(point.id);
        return 1;
    }
    int32_t AddPointXyz(double, double, double, int32_t id) override
    {
        calls.push_back("AddPointXyz");
        points.push_back(id);
        return 1;
    }
    HRESULT AddLine(const f3dLine& line) override
    {
        calls.push_back("AddLine");
        lines.push_back(line.id);
        return S_OK;
    }
    HRESULT AddLineByPts(const f3dPoint&, const f3dPoint&, int32_t id) override
    {
        calls.push_back("AddLineByPts");
        lines.push_back(id);
        return S_OK;
    }
    // Unlike AddLine and AddLineByPts, this records the call alone: the id does not reach lines. A
    // test counts these through calls.
    HRESULT AddLineXyz(double x1, double y1, double z1, double x2, double y2, double z2, int32_t id) override
    {
        calls.push_back("AddLineXyz");
        (void)x1;
        (void)y1;
        (void)z1;
        (void)x2;
        (void)y2;
        (void)z2;
        (void)id;
        return S_OK;
    }
    HRESULT AddCircle(const f3dCircle& circle) override
    {
        calls.push_back("AddCircle");
        (void)circle;
        return S_OK;
    }
    HRESULT AddRect(f3dRect& rect) override
    {
        calls.push_back("AddRect");
        (void)rect;
        return S_OK;
    }
    HRESULT DrawPolyFace(f3dPolyFace* face) override
    {
        calls.push_back("DrawPolyFace");
        (void)face;
        return S_OK;
    }
    // As the display server: a body with a point that is not finite is left out, the caller told.
    HRESULT DrawBody(fBody* body) override
    {
        calls.push_back("DrawBody");
        // A null body skips the check, counts as drawable and is recorded as a null entry. A
        // refused body is still in calls but not in bodies: after one finite body and one with a
        // NaN coordinate, Count("DrawBody") is 2 and bodies holds 1 entry.
        const bool drawable = !body || body->vertices.ForEach([](const f3dPoint& v) {
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        });
        if (!drawable)
            return E_INVALIDARG;
        bodies.push_back(body);
        return S_OK;
    }
    // Shares bodies with DrawBody, so the order between plain and placed bodies is kept. The
    // coordinates are not examined here.
    HRESULT DrawPlacedBody(const fPlacedBody* body) override
    {
        calls.push_back("DrawPlacedBody");
        bodies.push_back(body);
        return S_OK;
    }
    // Empties the points and lines only. Drawn bodies stay until RebuildSolids, and calls keeps
    // its history, so earlier additions can still be counted.
    int32_t ClearEntities() override
    {
        calls.push_back("ClearEntities");
        points.clear();
        lines.clear();
        return 1;
    }
    HRESULT RebuildSolids() override
    {
        calls.push_back("RebuildSolids");
        // Must come before the callback: bodies drawn from inside it are appended to this vector,
        // and clearing afterwards would lose them. As it stands, bodies holds what was drawn since
        // the latest rebuild, not the sum of several rebuilds.
        bodies.clear();
        // Without a callback the rebuild simply leaves bodies empty and still succeeds.
        if (solidCallback)
            solidCallback();
        return S_OK;
    }
    HRESULT Render() override
    {
        calls.push_back("Render");
        return S_OK;
    }
    HRESULT AddPointVector(const f3dPoint& position, const f3dPoint& direction, double length) override
    {
        calls.push_back("AddPointVector");
        (void)position;
        (void)direction;
        (void)length;
        return S_OK;
    }
    HRESULT ClearPointVectors() override
    {
        calls.push_back("ClearPointVectors");
        return S_OK;
    }
    HRESULT AppendRawPoint(const f3dPoint& point) override
    {
        calls.push_back("AppendRawPoint");
        (void)point;
        return S_OK;
    }
    HRESULT AppendRawLine(const f3dPoint& start, const f3dPoint& end) override
    {
        calls.push_back("AppendRawLine");
        (void)start;
        (void)end;
        return S_OK;
    }
    HRESULT ClearRawItems() override
    {
        calls.push_back("ClearRawItems");
        return S_OK;
    }
    HRESULT AddMark(f3dPoint point, int32_t size, int32_t unused) override
    {
        calls.push_back("AddMark");
        (void)point;
        (void)size;
        (void)unused;
        return S_OK;
    }
    int32_t DelMark(int32_t id) override
    {
        calls.push_back("DelMark");
        (void)id;
        return 0;
    }
    int32_t ClearMarks() override
    {
        calls.push_back("ClearMarks");
        return 0;
    }
    int32_t DelEntity(int32_t id) override
    {
        calls.push_back("DelEntity");
        (void)id;
        return 0;
    }
    HRESULT ClearSelection() override
    {
        calls.push_back("ClearSelection");
        // Leaves deselected and selectedIds as they are; those are separate lists with their own
        // uses.
        selected.clear();
        return S_OK;
    }
    int32_t SetEntitySelected(int32_t id, int32_t state) override
    {
        calls.push_back("SetEntitySelected");
        // Only a deselection, state 0, keeps the id. A selection shows up in calls without its id.
        if (!state)
            deselected.push_back(id);
        return 1;
    }
    int32_t DelEntities(const int32_t* ids, int32_t count) override
    {
        calls.push_back("DelEntities");
        (void)ids;
        // Reports every requested id as deleted, whereas DelEntity answers 0. The ids themselves
        // are not read or kept.
        return count;
    }
    int32_t SetEntitiesSelected(const int32_t* ids, int32_t count, int32_t state) override
    {
        calls.push_back("SetEntitiesSelected");
        // The state test sits in the loop condition, so with a nonzero state ids is never read.
        // With state 0 and ids 4, 7, 9 the three are appended to deselected in that order. A zero
        // or negative count adds nothing.
        for (int32_t i = 0; i < count && !state; ++i)
            deselected.push_back(ids[i]);
        return count;
    }
    int32_t SetAllSelected(int32_t state) override
    {
        calls.push_back("SetAllSelected");
        (void)state;
        return 0;
    }
    int32_t SaveBmp(const char* path, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
        int32_t height) override
    {
        calls.push_back("SaveBmp");
        // The requested image size comes first, then the size of the source area. An area from
        // (10, 20) to (650, 500) saved at 320 by 240 gives { 320, 240, 640, 480 }.
        savedBmp = { width, height, right - left, bottom - top };
        // No file is written; the path is only copied, so the caller's buffer need not last. It
        // must not be null, because std::string cannot be assigned from a null pointer.
        savedPath = path;
        return 1;
    }
    int32_t Init(IHostWindow* h) override
    {
        calls.push_back("Init");
        // Keeps the bare pointer without taking a reference or calling the window, so a test may
        // use host only while that window exists.
        host = h;
        return 1;
    }
    PEN_STRU SetPen(PEN_STRU p) override
    {
        calls.push_back("SetPen");
        // The former pen is copied before the new one replaces it, so a caller can hand the result
        // back to SetPen to restore it.
        PEN_STRU old = pen;
        pen = p;
        return old;
    }
    PEN_STRU SetPenCsw(uint32_t colour, int32_t style, int32_t width) override
    {
        calls.push_back("SetPenCsw");
        PEN_STRU old = pen;
        // The arguments arrive as colour, style, width, but the structure is filled as colour,
        // width, style. Style 2 and width 3 therefore become { colour, 3, 2 }; swapping them would
        // still compile, as both are int32_t.
        pen = PEN_STRU { colour, width, style };
        return old;
    }
    HRESULT SetShapeMode(int32_t on) override
    {
        calls.push_back("SetShapeMode");
        shapeMode = on;
        return S_OK;
    }
    HRESULT SetSolidDrawCallback(DrawSolidCallback callback) override
    {
        calls.push_back("SetSolidDrawCallback");
        // Replaces the former callback; it is not called until RebuildSolids. Passing null turns
        // the callback off.
        solidCallback = callback;
        return S_OK;
    }
    int32_t SetOperType(int32_t type) override
    {
        calls.push_back("SetOperType");
        operType = type;
        // The result is a constant, not the former type; GetOperType gives the stored one.
        return 0;
    }
    int32_t GetOperType() override
    {
        calls.push_back("GetOperType");
        return operType;
    }
    HRESULT SetWireOverSolid(int32_t on) override
    {
        calls.push_back("SetWireOverSolid");
        wireOverSolid = on;
        return S_OK;
    }
    int32_t GetWireOverSolid() override
    {
        calls.push_back("GetWireOverSolid");
        return wireOverSolid;
    }
    int32_t SetDisplayUcs(const UCS_STRU* ucs) override
    {
        calls.push_back("SetDisplayUcs");
        // Copies the whole structure, so the caller may reuse or discard its own afterwards. The
        // pointer is followed without a check and must not be null.
        displayUcs = *ucs;
        return 1;
    }
    int32_t SetWorkUcs(const UCS_STRU* ucs) override
    {
        calls.push_back("SetWorkUcs");
        (void)ucs;
        return 0;
    }
    HRESULT GetWorkUcs(UCS_STRU* ucs) override
    {
        calls.push_back("GetWorkUcs");
        (void)ucs;
        return S_OK;
    }
    HRESULT SetShowWorkUcs(int32_t on) override
    {
        calls.push_back("SetShowWorkUcs");
        showWorkUcs = on;
        return S_OK;
    }
    HRESULT SetDisplayMode(int32_t mode) override
    {
        calls.push_back("SetDisplayMode");
        displayMode = mode;
        return S_OK;
    }
    HRESULT GetDisplayMode(int32_t* mode) override
    {
        // Reading is recorded as well as writing, so a test that compares calls as a whole has to
        // allow for the getters the view uses.
        calls.push_back("GetDisplayMode");
        *mode = displayMode;
        return S_OK;
    }
    HRESULT SetShowLineEnds(int32_t on) override
    {
        calls.push_back("SetShowLineEnds");
        (void)on;
        return S_OK;
    }
    HRESULT SetBackColor(const uint32_t* colour) override
    {
        calls.push_back("SetBackColor");
        // The colour comes by pointer but is stored by value; a later change to the caller's
        // variable does not affect backColor.
        backColor = *colour;
        return S_OK;
    }
    HRESULT GetBackColor(uint32_t* colour) override
    {
        calls.push_back("GetBackColor");
        (void)colour;
        return S_OK;
    }
    HRESULT SetRotateCentre(f3dPoint centre) override
    {
        calls.push_back("SetRotateCentre");
        (void)centre;
        return S_OK;
    }
    HRESULT GetRotateCentre(f3dPoint* centre) override
    {
        calls.push_back("GetRotateCentre");
        (void)centre;
        return S_OK;
    }
    HRESULT SetRawReferencePoint(f3dPoint point) override
    {
        calls.push_back("SetRawReferencePoint");
        (void)point;
        return S_OK;
    }
    HRESULT SetRotateStep(const double* divisor) override
    {
        calls.push_back("SetRotateStep");
        // Keeps the divisor as given, with no check for zero and no conversion.
        rotateStep = *divisor;
        return S_OK;
    }
    HRESULT GetRotateStep(double* divisor) override
    {
        calls.push_back("GetRotateStep");
        (void)divisor;
        return S_OK;
    }
    HRESULT SetStoredReal(const double* value) override
    {
        calls.push_back("SetStoredReal");
        (void)value;
        return S_OK;
    }
    double GetStoredReal() override
    {
        calls.push_back("GetStoredReal");
        return 0;
    }
    HRESULT SetShowAxes(int32_t on) override
    {
        calls.push_back("SetShowAxes");
        (void)on;
        return S_OK;
    }
    HRESULT SetZoomCentreMode(int32_t mode) override
    {
        calls.push_back("SetZoomCentreMode");
        zoomCentreMode = mode;
        return S_OK;
    }
    HRESULT GetZoomCentreMode(int32_t* mode) override
    {
        calls.push_back("GetZoomCentreMode");
        *mode = zoomCentreMode;
        return S_OK;
    }
    HRESULT SetPickMode(int32_t shape) override
    {
        calls.push_back("SetPickMode");
        pickMode = shape;
        return S_OK;
    }
    int32_t GetPickMode() override
    {
        calls.push_back("GetPickMode");
        return pickMode;
    }
    HRESULT SetDeleteCallback(DeleteEntityCallback callback) override
    {
        calls.push_back("SetDeleteCallback");
        // Only stored. DelEntity and DelEntities do not call it, so a test that wants the view's
        // reaction to a deletion invokes deleteCallback itself.
        deleteCallback = callback;
        return S_OK;
    }
    HRESULT SetReservedFlag(int32_t on) override
    {
        calls.push_back("SetReservedFlag");
        (void)on;
        return S_OK;
    }
    double SetPickAperture(uint32_t pixels) override
    {
        calls.push_back("SetPickAperture");
        (void)pixels;
        return 0;
    }
    HRESULT SetPickFilter(int32_t mask) override
    {
        calls.push_back("SetPickFilter");
        pickFilter = mask;
        return S_OK;
    }
    // This and the next three pick methods answer 0 and leave their output arguments untouched. A
    // pick reaches the view only through what the test supplies, such as selectedIds or
    // lastPicked.
    int32_t PickPoint(fAtom** point, int32_t allowSelected) override
    {
        calls.push_back("PickPoint");
        (void)point;
        (void)allowSelected;
        return 0;
    }
    int32_t PickLine(f3dLine* line, int32_t allowSelected) override
    {
        calls.push_back("PickLine");
        (void)line;
        (void)allowSelected;
        return 0;
    }
    int32_t PickCircle(fAtom** circle, int32_t allowSelected) override
    {
        calls.push_back("PickCircle");
        (void)circle;
        (void)allowSelected;
        return 0;
    }
    int32_t SnapPerpCursor(f3dPoint* foot, const f3dLine* line) override
    {
        calls.push_back("SnapPerpCursor");
        (void)foot;
        (void)line;
        return 0;
    }
    // Lends the vector's own storage: the caller must not free it, and the pointer holds only
    // until selectedIds is resized or destroyed. For an empty list the count is 0 and the pointer
    // must not be read.
    int32_t GetSelectedIds(int32_t** ids) override
    {
        calls.push_back("GetSelectedIds");
        *ids = selectedIds.data();
        return static_cast<int32_t>(selectedIds.size());
    }
    int32_t GetFenceIds(int32_t* ids, int32_t capacity) override
    {
        calls.push_back("GetFenceIds");
        // The result is the full number of ids, not the number copied, so a caller can ask with a
        // null buffer first and then allocate. With 5 ids and a capacity of 3, three are written
        // and 5 is returned.
        int32_t n = static_cast<int32_t>(fenceIds.size());
        for (int32_t i = 0; ids && i < n && i < capacity; ++i)
            ids[i] = fenceIds[i];
        return n;
    }
    fAtom* GetLastPicked() override
    {
        calls.push_back("GetLastPicked");
        return lastPicked;
    }
    HRESULT OnSize() override
    {
        calls.push_back("OnSize");
        return S_OK;
    }
    int32_t ResetView() override
    {
        calls.push_back("ResetView");
        return 0;
    }
    int32_t ZoomAll(double fill) override
    {
        calls.push_back("ZoomAll");
        // Kept apart from the factors of Zoom, so a test can check the fill of each fit without
        // sorting out the two kinds of zoom. An order between them is visible only in calls.
        zoomAlls.push_back(fill);
        return 1;
    }
    HRESULT ZoomWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override
    {
        calls.push_back("ZoomWindow");
        (void)x1;
        (void)y1;
        (void)x2;
        (void)y2;
        return S_OK;
    }
    HRESULT Zoom(double factor) override
    {
        calls.push_back("Zoom");
        zooms.push_back(factor);
        return S_OK;
    }
    HRESULT RescaleToBox() override
    {
        calls.push_back("RescaleToBox");
        return S_OK;
    }
    HRESULT DrawTestLine(int32_t, int32_t, int32_t, int32_t) override
    {
        calls.push_back("DrawTestLine");
        return S_OK;
    }
    int32_t GetHoverPoint(f3dPoint* point) override
    {
        calls.push_back("GetHoverPoint");
        // A null hover means the cursor is over no point: the answer is 0 and *point stays as it
        // was.
        if (!hover)
            return 0;
        *point = *hover;
        return 1;
    }
    HRESULT OnKeyDown(int32_t virtualKey) override
    {
        calls.push_back("OnKeyDown");
        // Keeps the key codes in the order they arrive. The mouse methods below record just their
        // names, without positions.
        keys.push_back(virtualKey);
        return S_OK;
    }
    HRESULT OnMouseMove(int32_t x, int32_t y, int32_t flags) override
    {
        calls.push_back("OnMouseMove");
        (void)x;
        (void)y;
        (void)flags;
        return S_OK;
    }
    HRESULT OnLButtonDown(int32_t x, int32_t y) override
    {
        calls.push_back("OnLButtonDown");
        (void)x;
        (void)y;
        return S_OK;
    }
    HRESULT OnLButtonUp(int32_t x, int32_t y) override
    {
        calls.push_back("OnLButtonUp");
        (void)x;
        (void)y;
        return S_OK;
    }
    HRESULT OnLButtonDblClk(int32_t x, int32_t y) override
    {
        calls.push_back("OnLButtonDblClk");
        (void)x;
        (void)y;
        return S_OK;
    }
    HRESULT CancelOperation(int32_t x, int32_t y) override
    {
        calls.push_back("CancelOperation");
        (void)x;
        (void)y;
        return S_OK;
    }
    HRESULT OnRButtonUp(int32_t x, int32_t y) override
    {
        calls.push_back("OnRButtonUp");
        (void)x;
        (void)y;
        return S_OK;
    }
    HRESULT PushView() override
    {
        calls.push_back("PushView");
        return S_OK;
    }
    HRESULT PopView() override
    {
        calls.push_back("PopView");
        return S_OK;
    }
    double LineToScreen(const f3dLine* line, f2dLine* out) override
    {
        calls.push_back("LineToScreen");
        (void)line;
        (void)out;
        return 0;
    }
    double CircleToScreen(const f3dCircle* circle, f2dCircle* out) override
    {
        calls.push_back("CircleToScreen");
        (void)circle;
        (void)out;
        return 0;
    }
    double LineToScreen3d(const f3dLine* line, f2dLine* out) override
    {
        calls.push_back("LineToScreen3d");
        (void)line;
        (void)out;
        return 0;
    }
    double PointToScreen3d(const f3dPoint* point, f3dPoint* out) override
    {
        calls.push_back("PointToScreen3d");
        (void)point;
        (void)out;
        return 0;
    }
    double PointToScreen(const f3dPoint* point, f2dPoint* out) override
    {
        calls.push_back("PointToScreen");
        (void)point;
        (void)out;
        return 0;
    }
    double WorldToScreen(double x, double y, double z, double* sx, double* sy) override
    {
        calls.push_back("WorldToScreen");
        (void)x;
        (void)y;
        (void)z;
        (void)sx;
        (void)sy;
        return 0;
    }
    HRESULT LineToWorld(f3dLine* out, const f2dLine* line) override
    {
        calls.push_back("LineToWorld");
        (void)out;
        (void)line;
        return S_OK;
    }
    HRESULT CircleToWorld(f3dCircle* out, const f2dCircle* circle) override
    {
        calls.push_back("CircleToWorld");
        (void)out;
        (void)circle;
        return S_OK;
    }
    HRESULT LineToWorld3d(f3dLine* out, const f2dLine* line) override
    {
        calls.push_back("LineToWorld3d");
        (void)out;
        (void)line;
        return S_OK;
    }
    HRESULT PointToWorld(f3dPoint* out, const f2dPoint* point) override
    {
        calls.push_back("PointToWorld");
        (void)out;
        (void)point;
        return S_OK;
    }
    HRESULT PointToWorld3d(f3dPoint* out, const f2dPoint* point) override
    {
        // The one conversion here that writes a result. Screen coordinates pass straight through
        // as world coordinates in the plane z = 0: (120, 80) becomes (120, 80, 0). A test can thus
        // work out by hand which world point a click stands for.
        calls.push_back("PointToWorld3d");
        *out = f3dPoint(point->x, point->y, 0);
        return S_OK;
    }
    HRESULT ScreenToWorld(double* x, double* y, double* z, double sx, double sy, double depth) override
    {
        calls.push_back("ScreenToWorld");
        (void)x;
        (void)y;
        (void)z;
        (void)sx;
        (void)sy;
        (void)depth;
        return S_OK;
    }

    // State recorded or answered.
    uint32_t refs = 0;
    CConnectionPoint events;
    // One entry for each drawing interface call, in order. QueryInterface, AddRef, Release and
    // FindConnectionPoint are not recorded, so reference handling does not disturb comparisons.
    std::vector<std::string> calls;
    std::vector<int32_t> points;
    std::vector<int32_t> lines;
    // Addresses only, neither owned nor typed: compare them with the expected object, and do not
    // follow them once the body may be gone.
    std::vector<const void*> bodies; // the bodies and the placed shapes' records, in the order drawn
    std::vector<int32_t> deselected;
    std::vector<int32_t> selected;
    std::vector<int32_t> selectedIds;
    std::vector<int32_t> fenceIds;
    std::vector<int32_t> keys;
    std::vector<double> zoomAlls;
    std::vector<double> zooms;
    std::vector<int32_t> savedBmp;
    std::string savedPath;
    IHostWindow* host = nullptr;
    // In the order of the structure: colour 0, width 1, style 0. This is what the first SetPen or
    // SetPenCsw returns as the former pen.
    PEN_STRU pen { 0, 1, 0 };
    DrawSolidCallback solidCallback = nullptr;
    DeleteEntityCallback deleteCallback = nullptr;
    int32_t operType = DRAW_OPER_DEFAULT;
    int32_t wireOverSolid = 0;
    UCS_STRU displayUcs;
    int32_t displayMode = 0;
    uint32_t backColor = 0;
    double rotateStep = 1000;
    int32_t zoomCentreMode = 1;
    int32_t pickMode = 1;
    int32_t pickFilter = -1;
    // Stays -1 until SetShapeMode is called, so a stored 0 can be told from no call at all.
    int32_t shapeMode = -1;
    int32_t showWorkUcs = 0;
    fAtom* lastPicked = nullptr;
    // Points at a point owned by the test, which must keep it alive while the view may ask for it.
    const f3dPoint* hover = nullptr;
};

// The class object of the fake: every CreateInstance hands out the one server object.
class FakeFactory final : public IClassFactory {
public:
    // Holds a reference, not a copy, so what clients do is seen in the test's own server.
    explicit FakeFactory(FakeDrawServer& server)
        : server_(server)
    {
    }
    HRESULT QueryInterface(const IID& iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The constant shows that the factory is not counted: it lives as a member of
    // FakeServerRegistration and is never deleted by a release. QueryInterface above can therefore
    // skip AddRef.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The server's own QueryInterface picks the interface and adds the reference, so refs
        // rises by one for each successful creation. Two creations give the same object with
        // shared records, not two empty servers.
        return static_cast<IDrawEntities&>(server_).QueryInterface(iid, out);
    }
    HRESULT LockServer(bool lock) override
    {
        // Keeps the balance of locks: lock, lock, unlock leaves 1, and 0 means that they are
        // paired.
        locks += lock ? 1 : -1;
        return S_OK;
    }
    int locks = 0;

private:
    FakeDrawServer& server_;
};

// Registers the fake under the ProgID "DrawSolid" for the life of the object.
class FakeServerRegistration {
public:
    explicit FakeServerRegistration(FakeDrawServer& server)
        : factory(server)
    {
        RegisterComponentClass({ CLSID_DrawSolid, kDrawSolidProgId, "libnone.so" });
        // Fills cookie, which the destructor needs to withdraw this factory. The factory is a
        // member and already constructed by now.
        CoRegisterClassObject(CLSID_DrawSolid, &factory, &cookie);
    }
    // Runs before the factory member is destroyed, so the class object is withdrawn while it still
    // exists. The entry made by RegisterComponentClass is not removed here.
    ~FakeServerRegistration() { CoRevokeClassObject(cookie); }
    FakeFactory factory;
    uint32_t cookie = 0;
};

} // namespace viewtest
