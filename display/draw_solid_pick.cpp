// IDrawPick: the aperture and the filter, the modal picks, the selected and fenced identifiers,
// the last pick.
#include "display/draw_solid.h"

#include <algorithm>

double CDrawSolid::SetPickAperture(uint32_t pixels)
{
    m_aperture = static_cast<int32_t>(std::clamp<uint32_t>(pixels, 1, 100));
    return m_aperture;
}

HRESULT CDrawSolid::SetPickFilter(int32_t mask)
{
    m_pickFilter = mask;
    return S_OK;
}

namespace {

constexpr int32_t kKindPoints = 1;
constexpr int32_t kKindLines = 2;
constexpr int32_t kKindCircles = 4;

} // namespace

// The modal picks: operation 4 with the kind's filter while the host's events run, until a click
// (searched), a right click or Esc (abandoned: default selection). Nested modal picks are not
// supported. The search at the click runs with the kind's filter and the caller's selection rule
// before the remembered operation is put back, so a line pick never finds a point when the
// remembered operation was 4 (whose filter is every kind) and honours "allow selected" as the
// point and circle picks do.
bool CDrawSolid::ModalPick(int32_t kindMask, int32_t allowSelected, fAtom** found, int32_t* typeCode)
{
    // A pick asked for by a handler that runs inside another one's wait would share its events
    // and flags, and the outer pick would wait for a click the inner one took: it is refused.
    if (m_modalPick)
        return false;
    const int32_t remembered = m_operType;
    SetOperType(DRAW_OPER_PICK_PROPERTIES);
    m_pickFilter = kindMask;
    m_modalPick = 1;
    PickEvents() = PickEventFlags();
    m_pickSelectedToo = allowSelected;
    if (!WaitForClick()) {
        SetOperType(DRAW_OPER_DEFAULT);
        m_pickSelectedToo = m_modalPick = 0;
        return false;
    }
    m_pickFilter = kindMask; // the host's handlers may have changed it while the pick waited
    *found = HitTest(m_mouse.x, m_mouse.y, typeCode);
    SetOperType(remembered);
    m_pickSelectedToo = m_modalPick = 0;
    return true;
}

int32_t CDrawSolid::PickPoint(fAtom** point, int32_t allowSelected)
{
    fAtom* e = nullptr;
    int32_t type = 0;
    if (!ModalPick(kKindPoints, allowSelected, &e, &type))
        return 0;
    if (point)
        *point = e;
    return e ? 1 : 0;
}

int32_t CDrawSolid::PickCircle(fAtom** circle, int32_t allowSelected)
{
    fAtom* e = nullptr;
    int32_t type = 0;
    if (!ModalPick(kKindCircles, allowSelected, &e, &type))
        return 0;
    if (circle)
        *circle = e;
    return e ? 1 : 0;
}

int32_t CDrawSolid::PickLine(f3dLine* line, int32_t allowSelected)
{
    fAtom* e = nullptr;
    int32_t type = 0;
    if (!ModalPick(kKindLines, allowSelected, &e, &type) || !e || type != ATOM_LINE)
        return 0;
    const auto* found = static_cast<const f3dLine*>(e);
    const int32_t id = FireResolvePickedId(found->id);
    if (line) {
        line->atom_type = found->atom_type;
        line->id = id;
        line->startPt = found->startPt;
        line->endPt = found->endPt;
    }
    return 1;
}

int32_t CDrawSolid::SnapPerpCursor(f3dPoint* foot, const f3dLine* line)
{
    if (!foot || !line)
        return 1;
    f3dPoint cursor = WorldAt(m_mouse.x, m_mouse.y, 0.5);
    try {
        *foot = line->SnapPerp(cursor);
    } catch (...) {
        // A degenerate line, or the cursor on its start: the foot is the start point itself.
        *foot = line->startPt;
    }
    return 1;
}

int32_t CDrawSolid::GetSelectedIds(int32_t** ids)
{
    std::vector<int32_t> found;
    CDrawBuffer& b = m_store.buffer;
    for (CWirePoint* p = b.ptList.GetFirst(); p; p = b.ptList.GetNext())
        if (p->State())
            found.push_back(p->Id());
    for (CWireLine* l = b.lineList.GetFirst(); l; l = b.lineList.GetNext())
        if (l->State())
            found.push_back(l->Id());
    for (f3dCircle* c = b.circleList.GetFirst(); c; c = b.circleList.GetNext())
        if (c->state)
            found.push_back(c->id);
    for (f3dRect* r = b.rectList.GetFirst(); r; r = b.rectList.GetNext())
        if (r->state)
            found.push_back(r->id);
    if (found.empty()) {
        if (ids)
            *ids = nullptr;
        return 0; // the previous array stays with the server
    }
    m_selectedIds = std::move(found); // a new array: the previous one is no longer valid
    if (ids)
        *ids = m_selectedIds.data();
    return static_cast<int32_t>(m_selectedIds.size());
}

int32_t CDrawSolid::GetFenceIds(int32_t* ids, int32_t capacity)
{
    const int32_t n = static_cast<int32_t>(m_fenceIds.size());
    if (ids && capacity > 0)
        std::copy_n(m_fenceIds.begin(), std::min(n, capacity), ids);
    return n;
}

fAtom* CDrawSolid::GetLastPicked()
{
    return m_lastPicked;
}
