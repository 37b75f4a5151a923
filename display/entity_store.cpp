// Deletion of the selected entities, clearing of the selection and the entity scope.
#include "display/entity_store.h"

namespace {

// Deletes the selected records of one list that the approval allows. After a deletion the index
// stays where it is (the next record has moved into it) and one record fewer is left to visit.
template <class T>
int DeleteSelectedOf(CEntityList<T>& list, int32_t typeCode, const EntityDeleteApproval& approve)
{
    // The walk below looks each element up by its position (the approval may change the list), which
    // walks the list from its head every time: for a list with nothing selected, one walk tells that
    // there is nothing to do (a Del with nothing selected took most of a second at a big tower).
    bool anySelected = false;
    for (T* entity = list.GetFirst(); entity && !anySelected; entity = list.GetNext())
        anySelected = StateOf(*entity) != 0;
    if (!anySelected)
        return 0;
    int deleted = 0;
    int32_t n = list.GetNodeNum();
    for (int32_t i = 0; i < n;) {
        T* entity = list.GetByIndex(i);
        if (StateOf(*entity) != 0 && (!approve || approve(IdOf(*entity), typeCode) != 0)) {
            list.DeleteAt(i);
            --n;
            ++deleted;
        } else {
            ++i;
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
