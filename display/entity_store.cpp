// Deletion of the selected entities, clearing of the selection and the entity scope.
#include "display/entity_store.h"

#include <unordered_map>
#include <vector>

namespace {

// Deletes the selected records of one list that the approval allows. Each object selected is put to
// the approval once, however many records draw it (the approval deletes the object, so that a second
// question about it would be refused), and the records of the approved objects are then deleted in
// one walk: the approval may change the list meanwhile (an object's dependants leave it), so no
// record is held across it.
template <class T>
int DeleteSelectedOf(CEntityList<T>& list, int32_t typeCode, const EntityDeleteApproval& approve)
{
    std::vector<int32_t> selected;
    for (T* entity = list.GetFirst(); entity; entity = list.GetNext()) {
        if (StateOf(*entity) != 0)
            selected.push_back(IdOf(*entity));
    }
    if (selected.empty())
        return 0;
    std::unordered_map<int32_t, bool> approved;
    for (int32_t id : selected) {
        if (!approved.count(id))
            approved[id] = !approve || approve(id, typeCode) != 0;
    }
    int deleted = 0;
    for (T* entity = list.GetFirst(); entity;) {
        auto found = approved.find(IdOf(*entity));
        if (StateOf(*entity) != 0 && found != approved.end() && found->second) {
            const bool wasHead = list.GetByIndex(0) == entity;
            list.DeleteCursor();
            ++deleted;
            // After the head goes the cursor already stands on the new head.
            entity = wasHead ? list.GetCursor() : list.GetNext();
        } else {
            entity = list.GetNext();
        }
    }
    return deleted;
}

template <class T> int ClearSelectionOf(CEntityList<T>& list)
{
    int cleared = 0;
    for (T* entity = list.GetFirst(); entity; entity = list.GetNext()) {
        if (StateOf(*entity) != 0) {
            SetStateOf(*entity, 0);
            ++cleared;
        }
    }
    return cleared;
}

} // namespace

int CEntityStore::DeleteSelected(const EntityDeleteApproval& approve)
{
    int deleted = DeleteSelectedOf(buffer.ptList, 0, approve);
    deleted += DeleteSelectedOf(buffer.lineList, 1, approve);
    deleted += DeleteSelectedOf(buffer.circleList, 3, approve);
    deleted += DeleteSelectedOf(buffer.rectList, 7, approve);
    return deleted;
}

int CEntityStore::ClearSelection()
{
    int cleared = ClearSelectionOf(buffer.ptList);
    cleared += ClearSelectionOf(buffer.lineList);
    cleared += ClearSelectionOf(buffer.circleList);
    cleared += ClearSelectionOf(buffer.rectList);
    return cleared;
}

void CEntityStore::ComputeScope(SCOPE_STRU& scope)
{
    CEntityScope box;
    for (CWirePoint* pt = buffer.ptList.GetFirst(); pt; pt = buffer.ptList.GetNext())
        box.Take(*pt);
    for (CWireLine* line = buffer.lineList.GetFirst(); line; line = buffer.lineList.GetNext())
        box.Take(*line);
    for (f3dCircle* circle = buffer.circleList.GetFirst(); circle; circle = buffer.circleList.GetNext())
        box.Take(*circle);
    for (f3dRect* rect = buffer.rectList.GetFirst(); rect; rect = buffer.rectList.GetNext())
        box.Take(*rect);
    box.StoreIn(scope);
}

void CEntityScope::Take(const f3dCircle& circle)
{
    const double r = circle.radius;
    const f3dPoint& c = circle.centre;
    Take(f3dPoint(c.x - r, c.y - r, c.z - r));
    Take(f3dPoint(c.x + r, c.y + r, c.z + r));
}

void CEntityScope::Take(const f3dRect& rect)
{
    Take(rect.startPt);
    Take(rect.endPt);
}

void CEntityScope::StoreIn(SCOPE_STRU& scope) const
{
    scope = m_box;
    if (!m_any) {
        if (scope.fMaxX - scope.fMinX <= 0) {
            scope.fMinX = -250;
            scope.fMaxX = 250;
        }
        if (scope.fMaxY - scope.fMinY <= 0) {
            scope.fMinY = -250;
            scope.fMaxY = 250;
        }
        return;
    }
    if (scope.fMaxX - scope.fMinX <= 0) {
        scope.fMinX -= 250;
        scope.fMaxX += 250;
    }
    if (scope.fMaxY - scope.fMinY <= 0) {
        scope.fMinY -= 250;
        scope.fMaxY += 250;
    }
}
