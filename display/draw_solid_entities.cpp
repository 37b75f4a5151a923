// IDrawEntities: adding, deleting and selecting wireframe entities, the solids' display list, the
// frame, and the marks, arrows and raw preview items.
#include "display/draw_solid.h"

#include <unordered_set>

namespace {

// Index of the first record with the identifier, or -1.
template <class T> int32_t IndexOfId(CEntityList<T>& list, int32_t id)
{
    // Counts along with the list's own cursor, which this search moves, so the result fits
    // GetByIndex and DeleteAt.
    int32_t i = 0;
    for (T* e = list.GetFirst(); e; e = list.GetNext(), ++i)
        if (IdOf(*e) == id)
            return i;
    return -1;
}

} // namespace

HRESULT CDrawSolid::InitDisplay()
{
    MakeRenderer();
    m_renderer.InitDisplayState(); // identity model-view, depth test less-than; nothing without a context
    ResetView();
    OnSize();
    // Set last, because Render does nothing until this flag is on.
    m_glReady = 1;
    m_savedCursor = DRAW_CURSOR_SELECT;
    ShowCursor(DRAW_CURSOR_SELECT);
    return S_OK;
}

// Only the coordinates and the identifier are taken over; the pen is the current one, not the
// point's own.
int32_t CDrawSolid::AddPoint(const f3dPoint& point)
{
    return AddPointXyz(point.x, point.y, point.z, point.id);
}

int32_t CDrawSolid::AddPointXyz(double x, double y, double z, int32_t id)
{
    f3dPoint p = ToWorld(f3dPoint(x, y, z)); // a fresh point header
    p.id = id;
    p.pen = m_pen;
    m_store.buffer.ptList.Append(CWirePoint(p));
    m_entityScope.VerifyVertex(p);
    return Invalidate();
}

// The copy carries the caller's identifier, state and pen along, whereas AddLineXyz fills in a new
// header with the current pen.
HRESULT CDrawSolid::AddLine(const f3dLine& line)
{
    f3dLine l = line;
    l.startPt = ToWorld(line.startPt);
    l.endPt = ToWorld(line.endPt);
    m_store.buffer.lineList.Append(CWireLine(l));
    m_entityScope.VerifyVertex(l.startPt);
    m_entityScope.VerifyVertex(l.endPt);
    Invalidate();
    return S_OK;
}

// The pens and identifiers of the two end points are ignored.
HRESULT CDrawSolid::AddLineByPts(const f3dPoint& start, const f3dPoint& end, int32_t id)
{
    return AddLineXyz(start.x, start.y, start.z, end.x, end.y, end.z, id);
}

HRESULT CDrawSolid::AddLineXyz(double x1, double y1, double z1, double x2, double y2, double z2, int32_t id)
{
    f3dLine l;
    l.atom_type = ATOM_LINE;
    l.state = 0;
    l.id = id;
    l.pen = m_pen;
    l.startPt = ToWorld(f3dPoint(x1, y1, z1));
    l.endPt = ToWorld(f3dPoint(x2, y2, z2));
    m_store.buffer.lineList.Append(CWireLine(l));
    m_entityScope.VerifyVertex(l.startPt);
    m_entityScope.VerifyVertex(l.endPt);
    Invalidate();
    return S_OK;
}

HRESULT CDrawSolid::AddCircle(const f3dCircle& circle)
{
    f3dCircle c = circle;
    c.centre = ToWorld(circle.centre);
    c.norm = DirectionToWorld(circle.norm);
    m_store.buffer.circleList.Append(c);
    m_entityScope.VerifyVertex(c.centre);
    Invalidate();
    return S_OK;
}

// Changes the caller's rectangle: it comes back transformed, so adding the same object twice
// transforms its corners twice.
HRESULT CDrawSolid::AddRect(f3dRect& rect)
{
    rect.startPt = ToWorld(rect.startPt);
    rect.endPt = ToWorld(rect.endPt);
    m_store.buffer.rectList.Append(rect);
    m_entityScope.VerifyVertex(rect.startPt);
    m_entityScope.VerifyVertex(rect.endPt);
    Invalidate();
    return S_OK;
}

HRESULT CDrawSolid::DrawPolyFace(f3dPolyFace* face)
{
    MakeRenderer();
    m_renderer.DrawPolyFace(face, m_displayUcs, m_entityScope);
    return S_OK;
}

HRESULT CDrawSolid::DrawBody(fBody* body)
{
    MakeRenderer();
    return m_renderer.DrawBody(body, m_displayUcs, m_entityScope) ? S_OK : E_INVALIDARG;
}

HRESULT CDrawSolid::DrawPlacedBody(const fPlacedBody* body)
{
    MakeRenderer();
    m_renderer.DrawPlacedBody(body, m_displayUcs, m_entityScope);
    return S_OK;
}

// Marks stay, as ClearMarks removes those.
int32_t CDrawSolid::ClearEntities()
{
    CDrawBuffer& b = m_store.buffer;
    b.ptList.Empty();
    b.lineList.Empty();
    b.circleList.Empty();
    b.rectList.Empty();
    m_store.pointVectors.Empty();
    m_store.rawPoints.clear();
    m_store.rawLines.clear();
    // The hovered record may already be gone, but clearing the hover only compares its pointer and
    // erases the stored figure; it does not read the record.
    ClearHover();
    m_lastPicked = nullptr;
    return Invalidate();
}

// A call made while a rebuild is running, for instance from the host's drawing callback, returns
// S_FALSE and does nothing.
HRESULT CDrawSolid::RebuildSolids()
{
    if (m_rebuilding)
        return S_FALSE;
    MakeRenderer();
    SetHostCursor(DRAW_CURSOR_WAIT);
    DrawSolidCallback callback = m_solidDrawCallback;
    m_rebuilding = true;
    try {
        m_renderer.CompileSolids(
            callback ? std::function<void()>(callback) : std::function<void()>(), m_entityScope);
    } catch (...) {
        // Without this reset an exception would leave the flag on and every later rebuild would be
        // refused.
        m_rebuilding = false;
        throw;
    }
    m_rebuilding = false;
    // The wait cursor was only shown and never became m_currentCursor, so the earlier cursor is
    // still known here.
    SetHostCursor(m_currentCursor);
    return S_OK;
}

HRESULT CDrawSolid::Render()
{
    if (!m_glReady)
        return S_OK;
    // Cleared before drawing, so that a flag set again while the frame is being drawn survives it.
    m_invalidatePending = false;
    CFrameView view;
    FillFrameView(view);
    if (m_renderer.RenderFrame(view, m_store, m_entityScope, m_matrices)) {
        // The new picture has wiped the highlight; bands of a pick under way are drawn over it.
        m_hoverDrawn = false;
        m_overlay.OnFrame();
    }
    // Each wireframe frame ends the hover, and the next mouse move tests for a hit afresh. The
    // fields are reset directly because erasing through ToggleHighlight would XOR the old figure
    // into a picture that no longer contains it.
    if (m_displayMode == DRAW_MODE_WIREFRAME) {
        m_hover = 0;
        if (m_host && m_host->HasFocus()
            && (m_operType == DRAW_OPER_PICK_PROPERTIES || m_operType == DRAW_OPER_PICK_SHAPE
                || m_operType == DRAW_OPER_DEFAULT))
            ShowCursor(m_savedCursor);
        m_hoverEntity = nullptr;
        m_hoverDrawn = false;
    }
    return S_OK;
}

// Does not ask for a repaint, so the arrow waits for the next frame.
HRESULT CDrawSolid::AddPointVector(const f3dPoint& position, const f3dPoint& direction, double length)
{
    PointVectorRec r;
    r.pos = ToWorld(position); // keeps the position's pen, whose colour draws the arrow
    r.vec = DirectionToWorld(direction);
    r.len = length;
    m_store.pointVectors.Append(r);
    return S_OK;
}

HRESULT CDrawSolid::ClearPointVectors()
{
    m_store.pointVectors.Empty();
    return S_OK;
}

// Raw items are stored as given, without ToWorld. While there are some, OnMouseMove renders a
// frame at every move, which is why no repaint is requested here.
HRESULT CDrawSolid::AppendRawPoint(const f3dPoint& point)
{
    m_store.rawPoints.push_back(point);
    return S_OK;
}

HRESULT CDrawSolid::AppendRawLine(const f3dPoint& start, const f3dPoint& end)
{
    m_store.rawLines.push_back(f3dLine(start, end));
    return S_OK;
}

HRESULT CDrawSolid::ClearRawItems()
{
    m_store.rawPoints.clear();
    m_store.rawLines.clear();
    return S_OK;
}

HRESULT CDrawSolid::AddMark(f3dPoint point, int32_t size, int32_t /*unused*/)
{
    CMark* mark = m_store.buffer.markList.AppendNode(); // id 0, kind 2 (an X cross)
    mark->pos = ToWorld(point);
    mark->size = size;
    Invalidate();
    return S_OK;
}

// Removes every mark with the identifier but returns just 1 or 0, while ClearMarks returns a
// count. Marks from AddMark carry id 0, so DelMark(0) takes all of them.
int32_t CDrawSolid::DelMark(int32_t id)
{
    CEntityList<CMark>& marks = m_store.buffer.markList;
    int32_t deleted = 0;
    // After a deletion the next mark slides into position i, so i stays. With ids 0, 0, 5 and id
    // 0, two marks go at i = 0, then 5 moves i to 1 and the loop ends.
    for (int32_t i = 0; i < marks.GetNodeNum();) {
        if (marks.GetByIndex(i)->id == id) {
            marks.DeleteAt(i);
            ++deleted;
        } else {
            ++i;
        }
    }
    Invalidate();
    return deleted > 0 ? 1 : 0;
}

int32_t CDrawSolid::ClearMarks()
{
    int32_t n = m_store.buffer.markList.GetNodeNum();
    m_store.buffer.markList.Empty();
    Invalidate();
    return n;
}

// Deletes a single record, the first match in the order points, lines, circles, rectangles; others
// sharing the identifier stay. The || chain stops at the first list that had one.
int32_t CDrawSolid::DelEntity(int32_t id)
{
    CDrawBuffer& b = m_store.buffer;
    auto tryDelete = [&](auto& list) {
        int32_t i = IndexOfId(list, id);
        if (i < 0)
            return false;
        ForgetEntity(AtomIfMadeOf(*list.GetByIndex(i))); // never leave the pick or the hover on a freed record
        list.DeleteAt(i);
        return true;
    };
    if (tryDelete(b.ptList) || tryDelete(b.lineList) || tryDelete(b.circleList) || tryDelete(b.rectList)) {
        Invalidate();
        return 1;
    }
    return 0;
}

// Unlike DelEntity, removes every match in all four lists and returns the number of records, not
// of identifiers. The set makes this one pass per list and absorbs repeated identifiers.
int32_t CDrawSolid::DelEntities(const int32_t* ids, int32_t count)
{
    if (!ids || count <= 0)
        return 0;
    const std::unordered_set<int32_t> gone(ids, ids + count);
    CDrawBuffer& b = m_store.buffer;
    int32_t deleted = 0;
    auto deleteFrom = [&](auto& list) {
        for (auto* e = list.GetFirst(); e;) {
            if (!gone.count(IdOf(*e))) {
                e = list.GetNext();
                continue;
            }
            ForgetEntity(AtomIfMadeOf(*e)); // never leave the pick or the hover on a freed record
            // Must be known before the deletion, which frees e. With A, B, C and A, B to go: A is
            // the head, so the cursor lands on B; B is then the head, so it lands on C; C stays
            // and GetNext ends the loop.
            const bool wasHead = list.GetByIndex(0) == e;
            list.DeleteCursor();
            ++deleted;
            // After the head goes the cursor already stands on the new head.
            e = wasHead ? list.GetCursor() : list.GetNext();
        }
    };
    deleteFrom(b.ptList);
    deleteFrom(b.lineList);
    deleteFrom(b.circleList);
    deleteFrom(b.rectList);
    if (deleted > 0)
        Invalidate();
    return deleted;
}

// Repaints only if something was selected. The last pick is forgotten in either case, so
// SetEntitySelected with id 0 then returns 0.
HRESULT CDrawSolid::ClearSelection()
{
    if (m_store.ClearSelection() > 0)
        Invalidate();
    m_lastPicked = nullptr;
    return S_OK;
}

// Identifier 0 means the last picked entity, so a record whose own id is 0 cannot be addressed by
// it. Otherwise the first match is set, points before lines; circles and rectangles are not
// searched.
int32_t CDrawSolid::SetEntitySelected(int32_t id, int32_t state)
{
    if (id == 0) {
        if (!m_lastPicked)
            return 0;
        m_lastPicked->state = state;
        Invalidate();
        return 1;
    }
    CDrawBuffer& b = m_store.buffer;
    for (CWirePoint* p = b.ptList.GetFirst(); p; p = b.ptList.GetNext())
        if (p->Id() == id) {
            p->SetState(state);
            m_lastPicked = p->Atom();
            Invalidate();
            return 1;
        }
    for (CWireLine* l = b.lineList.GetFirst(); l; l = b.lineList.GetNext())
        if (l->Id() == id) {
            l->SetState(state);
            // A line is not remembered as the last pick, so a following call with id 0 finds
            // nothing to change.
            m_lastPicked = nullptr;
            Invalidate();
            return 1;
        }
    return 0;
}

// Sets every matching point and line, not just the first, and returns how many records matched,
// even if they already had that state.
int32_t CDrawSolid::SetEntitiesSelected(const int32_t* ids, int32_t count, int32_t state)
{
    if (!ids || count <= 0)
        return 0;
    const std::unordered_set<int32_t> wanted(ids, ids + count);
    CDrawBuffer& b = m_store.buffer;
    int32_t set = 0;
    for (CWirePoint* p = b.ptList.GetFirst(); p; p = b.ptList.GetNext())
        if (wanted.count(p->Id())) {
            p->SetState(state);
            ++set;
        }
    for (CWireLine* l = b.lineList.GetFirst(); l; l = b.lineList.GetNext())
        if (wanted.count(l->Id())) {
            l->SetState(state);
            ++set;
        }
    // A group has no single last pick, so it is dropped even when nothing matched.
    m_lastPicked = nullptr;
    if (set > 0)
        Invalidate();
    return set;
}

// Covers points and lines, keeps the last pick, and returns 1 even when both lists are empty.
int32_t CDrawSolid::SetAllSelected(int32_t state)
{
    CDrawBuffer& b = m_store.buffer;
    for (CWirePoint* p = b.ptList.GetFirst(); p; p = b.ptList.GetNext())
        p->SetState(state);
    for (CWireLine* l = b.lineList.GetFirst(); l; l = b.lineList.GetNext())
        l->SetState(state);
    Invalidate();
    return 1;
}
