// IDrawPick: the aperture and the filter, the selected and fenced identifiers, the last pick.
// The modal picks wait for clicks that the picking code delivers; until it is built they refuse.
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

int32_t CDrawSolid::PickPoint(fAtom** /*point*/, int32_t /*allowSelected*/) { return 0; }

int32_t CDrawSolid::PickLine(f3dLine* /*line*/, int32_t /*allowSelected*/) { return 0; }

int32_t CDrawSolid::PickCircle(fAtom** /*circle*/, int32_t /*allowSelected*/) { return 0; }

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
    for (f3dPoint* p = b.ptList.GetFirst(); p; p = b.ptList.GetNext())
        if (p->state)
            found.push_back(p->id);
    for (f3dLine* l = b.lineList.GetFirst(); l; l = b.lineList.GetNext())
        if (l->state)
            found.push_back(l->id);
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

fAtom* CDrawSolid::GetLastPicked() { return m_lastPicked; }
