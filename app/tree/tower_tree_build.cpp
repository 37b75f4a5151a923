// Building the model tree from the tower: item texts, images and values, and the context menus.
#include "app/tree/tower_tree.h"

#include "model/tower/tower.h"

namespace {

// Bold stays false and the children stay empty here; ModuleItem and BuildTowerTree fill them in
// afterwards.
CTowerTreeItem Item(CString text, int32_t image, int32_t value)
{
    CTowerTreeItem item;
    item.text = std::move(text);
    item.image = image;
    item.value = value;
    return item;
}

} // namespace

CString DatumItemText(const CString& description, uint32_t handle, int32_t number)
{
    return FormatText("%s0X%X(%d)", description, handle, number);
}

CString ModuleItemText(const CTowerModule& module)
{
    CString text;
    text.Format("%s(%d)", module.name, module.number);
    return text;
}

CString BodyItemText(const CTowerModule& module)
{
    CString text;
    text.Format("主体接腿号:%d", module.GetBodyNo());
    return text;
}

std::vector<int32_t> LegNumbersOf(uint32_t legSet)
{
    std::vector<int32_t> numbers;
    // Leg n is bit n - 1, so the set 0x5 gives legs 1 and 3. The unsigned 1u keeps the shift to
    // bit 31, for leg 32, well defined.
    for (int32_t n = 1; n <= 32; ++n)
        if (legSet & (1u << (n - 1)))
            numbers.push_back(n);
    return numbers;
}

CString LegSetItemText(int32_t quad, uint32_t legSet, int32_t activeLeg, bool cutWholeText)
{
    CString list;
    for (int32_t n : LegNumbersOf(legSet)) {
        // Each number brings its own comma, so one is left over at the end: the set 0x5 with leg 3
        // active gives "1,3(A),".
        if (n == activeLeg)
            list.AppendFormat("%d(A),", n);
        else
            list.AppendFormat("%d,", n);
    }
    CString text;
    text.Format("接腿(%d)配材号:", quad);
    if (cutWholeText) {
        text += list;
        return text.Left(text.GetLength() - 1);
    }
    // An empty set leaves no comma to cut; without this test Left would be asked for -1
    // characters. The label then ends in its colon.
    if (!list.IsEmpty())
        list = list.Left(list.GetLength() - 1);
    text += list;
    return text;
}

namespace {

CTowerTreeItem ModuleItem(CTower& tower, const CTowerModule& module)
{
    CTowerTreeItem item = Item(ModuleItemText(module), 1, TREE_MODULE + module.number);
    item.bold = module.handle == tower.m_hActiveModule;
    // The body and leg set values are the same under every module, so such an item is told apart
    // only together with its parent's value. Module numbers must stay below 10000, as TREE_MODULE
    // + 10000 is already TREE_LEGSET_Q1.
    item.children.push_back(Item(BodyItemText(module), 2, TREE_BODY));
    // The index counts from 0 and the label from 1: q = 2 reads legSets[2], shows 3 and gets
    // 1110000 + 20000, which is TREE_LEGSET_Q3.
    for (int32_t q = 0; q < 4; ++q)
        item.children.push_back(Item(LegSetItemText(q + 1, static_cast<uint32_t>(module.legSets[q]),
                                                    module.activeLegs[q], false),
                                     3, TREE_LEGSET_Q1 + q * 10000));
    return item;
}

} // namespace

CTowerTreeItem BuildTowerTree(CTower& tower)
{
    CTowerTreeItem root = Item("模型组", 0, TREE_ROOT);
    CTowerTreeItem points = Item("基准点", 30, TREE_DATUM_POINT_GROUP);
    for (CDatumPoint& p : tower.DatumPoint)
        points.children.push_back(Item(DatumItemText(p.description, p.handle, p.number), 33, TREE_DATUM_POINT + p.number));
    CTowerTreeItem lines = Item("基准线", 31, TREE_DATUM_LINE_GROUP);
    for (CDatumLine& l : tower.DatumLine)
        lines.children.push_back(Item(DatumItemText(l.description, l.handle, l.number), 34, TREE_DATUM_LINE + l.number));
    CTowerTreeItem planes = Item("基准面", 32, TREE_DATUM_PLANE_GROUP);
    for (CDatumPlane& f : tower.DatumPlane)
        planes.children.push_back(Item(DatumItemText(f.description, f.handle, f.number), 35, TREE_DATUM_PLANE + f.number));
    // The groups are moved into the root, so they must be complete by now; items added to the
    // local variables later would be lost.
    root.children.push_back(std::move(points));
    root.children.push_back(std::move(lines));
    root.children.push_back(std::move(planes));
    for (CTowerModule& module : tower.Module)
        root.children.push_back(ModuleItem(tower, module));
    return root;
}

// Searches depth first below the given item, never returning that item itself. With a parent
// value, a match counts only directly under that parent: TREE_LEGSET_Q2 with TREE_MODULE + 3 finds
// the second leg set of module 3, while parent 0 takes the first match. The pointer leads into a
// children vector and is no longer valid once items are added to or removed from that vector.
CTowerTreeItem* FindTreeItem(CTowerTreeItem& tree, int32_t value, int32_t parentValue)
{
    for (CTowerTreeItem& child : tree.children) {
        if (child.value == value && (parentValue == 0 || tree.value == parentValue))
            return &child;
        if (CTowerTreeItem* found = FindTreeItem(child, value, parentValue))
            return found;
    }
    return nullptr;
}

std::vector<CTreeMenuItem> TreeContextMenu(int32_t value, bool hasSelection, bool* shown)
{
    *shown = true;
    if (!hasSelection)
        return { { "刷新", ID_TREE_REFRESH } };
    // Exact values come before the rounded kinds, because the leg sets and the body also round
    // down to TREE_MODULE and would otherwise get the module's menu.
    switch (value) {
    case TREE_ROOT:
        return { { "刷新", ID_TREE_REFRESH }, { "整塔属性", ID_TREE_PROPERTIES }, { "新建模型", ID_TREE_NEW } };
    case TREE_LEGSET_Q1:
    case TREE_LEGSET_Q2:
    case TREE_LEGSET_Q3:
    case TREE_LEGSET_Q4:
        return { { "激活接腿", ID_TREE_ACTIVATE } };
    case TREE_BODY:
        // The list is empty but shown stays true, unlike the case of an unknown value below.
        return {};
    case TREE_DATUM_POINT_GROUP:
        return { { "新建基准点", ID_TREE_NEW } };
    case TREE_DATUM_LINE_GROUP:
        return { { "新建基准线", ID_TREE_NEW } };
    case TREE_DATUM_PLANE_GROUP:
        return { { "新建基准面", ID_TREE_NEW } };
    default:
        break;
    }
    // Integer division drops the number: 2100007 / 100000 is 21, which gives 2100000,
    // TREE_DATUM_POINT.
    switch (value / 100000 * 100000) {
    case TREE_MODULE:
        return { { "激活模型", ID_TREE_ACTIVATE }, { "模型属性", ID_TREE_PROPERTIES }, { "删除模型", ID_TREE_DELETE } };
    case TREE_DATUM_POINT:
        return { { "属性", ID_TREE_PROPERTIES }, { "删除基准点", ID_TREE_DELETE } };
    case TREE_DATUM_LINE:
        return { { "属性", ID_TREE_PROPERTIES }, { "删除基准线", ID_TREE_DELETE } };
    case TREE_DATUM_PLANE:
        return { { "属性", ID_TREE_PROPERTIES }, { "删除基准面", ID_TREE_DELETE } };
    default:
        *shown = false;
        return {};
    }
}
