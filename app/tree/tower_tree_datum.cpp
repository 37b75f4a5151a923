// The model tree's datum items: properties and creation of datum points, lines and planes through
// their dialog records, with the positions recomputed by the model.
#include "dialogs/datum/datum_dialogs.h"
#include "app/tree/tower_tree.h"

#include "model/tower/tower.h"

namespace {

template <class T> T* ByNumber(CHandleList<T>& list, int32_t number)
{
    for (T& element : list)
        if (element.number == number)
            return &element;
    return nullptr;
}

// The description as typed, cut to the record's field. A text with characters that the model
// file cannot hold keeps the old description, with a message, so nothing is lost on saving.
template <class T> void StoreDescription(T& element, const CString& text)
{
    if (!element.SetDescription(text.GetString()))
        ShowMessage("描述中含有无法保存的字符,描述未修改!");
}

// ---- datum point: what the dialog shows of the stored type, and what it gives back --------------

void FillPointDlg(CDatumPointDlg& dlg, const CDatumPoint& p)
{
    dlg.m_sHandleLabel = FormatText("基准点句柄:0X%X", p.handle);
    dlg.m_sDescription = p.description;
    dlg.m_fPosX = p.pos.x;
    dlg.m_fPosY = p.pos.y;
    dlg.m_fPosZ = p.pos.z;
    dlg.m_iPosType = p.datum_pos_style;
    switch (p.datum_pos_style) {
    case DATUM_POS_JG_BER:
    case DATUM_POS_JG_NODE:
        dlg.m_hHandle1 = p.hDatumRod;
        if (p.datum_pos_style == DATUM_POS_JG_NODE)
            dlg.m_hHandle2 = p.hDatumNode;
        dlg.m_fLenOffset = p.len_offset;
        dlg.m_fNormalOffset = p.normal_offset;
        dlg.m_fWingOffset = p.wing_offset;
        dlg.m_iOffsetWing = p.offset_wing != 0 ? 1 : 0;
        dlg.m_iDirection = p.direction != 0 ? 1 : 0;
        break;
    case DATUM_POS_LINE_CROSS:
        dlg.m_hHandle1 = p.hDatumLine1;
        dlg.m_hHandle2 = p.hDatumLine2;
        break;
    case DATUM_POS_LINE_AXIS:
        dlg.m_hHandle1 = p.hDatumLine;
        dlg.m_iAxis = p.axis;
        break;
    case DATUM_POS_PLANE_AXIS:
        dlg.m_hHandle1 = p.hDatumPlane;
        dlg.m_iAxis = p.axis;
        break;
    default:
        break;
    }
    dlg.ShowPosType();
}

// Everything but the description; the parameters of other types keep what they held.
void ReadPointDlg(const CDatumPointDlg& dlg, CDatumPoint& p)
{
    p.pos.Set(dlg.m_fPosX, dlg.m_fPosY, dlg.m_fPosZ);
    if (!DatumPosStyleText(dlg.m_iPosType))
        return; // the type list offers 0 to 5 only; anything else keeps the stored type
    p.datum_pos_style = dlg.m_iPosType;
    switch (dlg.m_iPosType) {
    case DATUM_POS_JG_BER:
    case DATUM_POS_JG_NODE:
        p.hDatumRod = dlg.m_hHandle1;
        if (dlg.m_iPosType == DATUM_POS_JG_NODE)
            p.hDatumNode = dlg.m_hHandle2;
        p.len_offset = dlg.m_fLenOffset;
        p.normal_offset = dlg.m_fNormalOffset;
        p.wing_offset = dlg.m_fWingOffset;
        p.offset_wing = dlg.m_iOffsetWing != 0 ? 1 : 0;
        p.direction = dlg.m_iDirection != 0 ? 1 : 0;
        break;
    case DATUM_POS_LINE_CROSS:
        p.hDatumLine1 = dlg.m_hHandle1;
        p.hDatumLine2 = dlg.m_hHandle2;
        break;
    case DATUM_POS_LINE_AXIS:
    case DATUM_POS_PLANE_AXIS:
        if (dlg.m_iPosType == DATUM_POS_LINE_AXIS)
            p.hDatumLine = dlg.m_hHandle1;
        else
            p.hDatumPlane = dlg.m_hHandle1;
        if (dlg.m_iAxis >= 0 && dlg.m_iAxis <= 2)
            p.axis = static_cast<int16_t>(dlg.m_iAxis);
        break;
    default:
        break;
    }
}

// ---- datum line and plane -----------------------------------------------------------------------

void FillLineDlg(CDatumLineDlg& dlg, const CDatumLine& l, CTower& tower)
{
    dlg.m_sHandleLabel = FormatText("基准线句柄:0X%X", l.handle);
    dlg.m_sDescription = l.description;
    dlg.m_hPoint1 = l.hPointArr[0];
    dlg.m_hPoint2 = l.hPointArr[1];
    dlg.InitTexts(tower);
}

void ReadLineDlg(const CDatumLineDlg& dlg, CDatumLine& l)
{
    l.hPointArr[0] = dlg.m_hPoint1;
    l.hPointArr[1] = dlg.m_hPoint2;
}

void FillPlaneDlg(CDatumPlaneDlg& dlg, const CDatumPlane& f, CTower& tower)
{
    dlg.m_sHandleLabel = FormatText("基准面句柄:0X%X", f.handle);
    dlg.m_sDescription = f.description;
    for (int i = 0; i < 3; ++i)
        dlg.m_hPoint[i] = f.hPointArr[i];
    dlg.m_fNormX = f.work_norm.x;
    dlg.m_fNormY = f.work_norm.y;
    dlg.m_fNormZ = f.work_norm.z;
    dlg.InitTexts(tower);
}

void ReadPlaneDlg(const CDatumPlaneDlg& dlg, CDatumPlane& f)
{
    for (int i = 0; i < 3; ++i)
        f.hPointArr[i] = dlg.m_hPoint[i];
}

// The first free number of the pool that no element of the list holds, marked used by the caller
// once the element exists; a number still held (a pool out of step with its list) is marked used
// and passed over. 0 after a message when every number is taken.
template <class T> int32_t FreeNumber(CNoPool* pool, CHandleList<T>& list)
{
    int32_t number = pool ? pool->GetFreeNo() : 0;
    while (number != 0 && ByNumber(list, number)) {
        pool->SetNoState(number, 1);
        number = pool->GetFreeNo();
    }
    if (number == 0)
        ShowMessage("编号已全部占用,不能再新建!");
    return number;
}

CTowerTreeItem DatumItem(
    const CString& description, uint32_t handle, int32_t number, int32_t image, int32_t value)
{
    CTowerTreeItem item;
    item.text = DatumItemText(description, handle, number);
    item.image = image;
    item.value = value;
    return item;
}

// Appends a new element numbered from its pool and its item under the group; null when no number
// is free. A handle the server refuses throws before anything changes.
template <class T>
T* AddNumbered(CTower& tower, CHandleList<T>& list, int32_t poolKey, const CString& description,
    CTowerTreeItem& tree, int32_t groupValue, int32_t image, int32_t itemKind)
{
    CNoPool* pool = tower.NoPool.FindPool(poolKey);
    const int32_t number = FreeNumber(pool, list);
    if (number == 0)
        return nullptr;
    T* element = list.Add(true); // handle and owner bit, list marked modified
    tower.SetModified();
    element->number = number;
    pool->SetNoState(number, 1);
    StoreDescription(*element, description);
    // The item goes in before anything is computed, so the tree stays in step whatever the
    // computation reports.
    for (CTowerTreeItem& group : tree.children)
        if (group.value == groupValue) {
            group.children.push_back(
                DatumItem(element->description, element->handle, number, image, itemKind + number));
            break;
        }
    return element;
}

} // namespace

bool CTowerTreeCommands::DatumProperties(CTowerTreeItem& tree, int32_t value)
{
    const int32_t kind = value / 100000 * 100000;
    const int32_t number = value - kind;
    CTowerTreeItem* item = FindTreeItem(tree, value);
    if (kind == TREE_DATUM_POINT) {
        CDatumPoint* point = ByNumber(m_tower.DatumPoint, number);
        if (!point || !item)
            return false;
        CDatumPointDlg dlg;
        FillPointDlg(dlg, *point);
        if (RunDialog(dlg) != IDOK)
            return false;
        StoreDescription(*point, dlg.m_sDescription);
        ReadPointDlg(dlg, *point);
        MarkChanged();
        item->text = DatumItemText(point->description, point->handle, point->number);
        point->UpdatePos();
        return true;
    }
    if (kind == TREE_DATUM_LINE) {
        CDatumLine* line = ByNumber(m_tower.DatumLine, number);
        if (!line || !item)
            return false;
        CDatumLineDlg dlg;
        FillLineDlg(dlg, *line, m_tower);
        if (RunDialog(dlg) != IDOK)
            return false;
        StoreDescription(*line, dlg.m_sDescription);
        ReadLineDlg(dlg, *line);
        MarkChanged();
        item->text = DatumItemText(line->description, line->handle, line->number);
        line->UpdateLine();
        return true;
    }
    if (kind == TREE_DATUM_PLANE) {
        CDatumPlane* plane = ByNumber(m_tower.DatumPlane, number);
        if (!plane || !item)
            return false;
        CDatumPlaneDlg dlg;
        FillPlaneDlg(dlg, *plane, m_tower);
        if (RunDialog(dlg) != IDOK)
            return false;
        StoreDescription(*plane, dlg.m_sDescription);
        ReadPlaneDlg(dlg, *plane);
        MarkChanged();
        item->text = DatumItemText(plane->description, plane->handle, plane->number);
        plane->UpdatePlane();
        return true;
    }
    return false;
}

bool CTowerTreeCommands::NewDatumItem(CTowerTreeItem& tree, int32_t value)
{
    if (value == TREE_DATUM_POINT_GROUP) {
        CDatumPointDlg dlg;
        if (RunDialog(dlg) != IDOK)
            return false;
        CDatumPoint* point = AddNumbered(m_tower, m_tower.DatumPoint, NO_POOL_DATUM_POINT, dlg.m_sDescription,
            tree, value, 33, TREE_DATUM_POINT);
        if (!point)
            return false;
        ReadPointDlg(dlg, *point);
        m_host.SetDocModified();
        point->UpdatePos();
        return true;
    }
    if (value == TREE_DATUM_LINE_GROUP) {
        CDatumLineDlg dlg;
        if (RunDialog(dlg) != IDOK)
            return false;
        CDatumLine* line = AddNumbered(m_tower, m_tower.DatumLine, NO_POOL_DATUM_LINE, dlg.m_sDescription,
            tree, value, 34, TREE_DATUM_LINE);
        if (!line)
            return false;
        ReadLineDlg(dlg, *line); // the end points wait for the line's first update
        m_host.SetDocModified();
        return true;
    }
    if (value == TREE_DATUM_PLANE_GROUP) {
        CDatumPlaneDlg dlg;
        if (RunDialog(dlg) != IDOK)
            return false;
        CDatumPlane* plane = AddNumbered(m_tower, m_tower.DatumPlane, NO_POOL_DATUM_PLANE, dlg.m_sDescription,
            tree, value, 35, TREE_DATUM_PLANE);
        if (!plane)
            return false;
        ReadPlaneDlg(dlg, *plane);
        m_host.SetDocModified();
        plane->UpdatePlane();
        return true;
    }
    return false;
}
