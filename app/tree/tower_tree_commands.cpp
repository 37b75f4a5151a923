// The model tree's commands: properties, activation, new and delete of modules and datum items.
#include "app/tree/tower_tree.h"

#include "model/tower/tower.h"
#include "model/document/vekdoc_dialogs.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>

namespace {

// Copies a name into the module's field: at most 49 characters that fit its 50 bytes of code page 936
// with their terminator.
void StoreModuleName(CTowerModule& module, const CString& name)
{
    StoreTextField(module.name, sizeof(module.name), name.View(), 49, kTowerTextWidth);
}

// An empty set gives 0, which is no valid leg number, so callers can tell that there is nothing to
// activate.
int32_t SmallestLeg(uint32_t legSet)
{
    std::vector<int32_t> legs = LegNumbersOf(legSet);
    return legs.empty() ? 0 : legs.front();
}

bool IsLegSetValue(int32_t value)
{
    return value == TREE_LEGSET_Q1 || value == TREE_LEGSET_Q2 || value == TREE_LEGSET_Q3 || value == TREE_LEGSET_Q4;
}

// Gives the quadrant from 1 to 4: (1120000 - 1100000) / 10000 is 2. Callers subtract 1 to index
// legSets and activeLegs.
int32_t QuadOf(int32_t legSetValue) { return (legSetValue - TREE_MODULE) / 10000; }

// Walks the list and takes the first element with the number, or null when none has it, as happens
// with an item that outlived its element.
template <class T>
T* ByNumber(CHandleList<T>& list, int32_t number)
{
    for (T& element : list)
        if (element.number == number)
            return &element;
    return nullptr;
}

} // namespace

CTowerModule* CTowerTreeCommands::ModuleOf(int32_t number) { return ByNumber(m_tower.Module, number); }

// The tower's own flag is what closing the frame asks; the document's is what opening another
// model or starting a new one asks, so a change of the tree marks both.
void CTowerTreeCommands::MarkChanged()
{
    m_tower.SetModified();
    m_host.SetDocModified();
}

bool CTowerTreeCommands::Properties(CTowerTreeItem& tree, int32_t value, int32_t parentValue)
{
    (void)parentValue;
    if (value == TREE_ROOT) {
        CTowerPropDlg dlg;
        dlg.m_sVersion = m_tower.m_sVersion;
        dlg.m_nNodeNum = m_tower.Node.GetNodeNum();
        dlg.m_nJgNum = m_tower.Jg.GetNodeNum();
        dlg.m_nLegNum = m_tower.CalUsedLegWord();
        RunDialog(dlg); // shown only; nothing is written back
        return false;
    }
    // Every value outside the module range goes on to the datum code, including the group items,
    // whose kinds match nothing there and give false.
    if (value / 100000 * 100000 != TREE_MODULE)
        return DatumProperties(tree, value);
    // These values round down to TREE_MODULE too; taken as a module, TREE_BODY would be looked up
    // as number 50000.
    if (value == TREE_BODY || IsLegSetValue(value))
        return false;
    // Module and item are both looked up before the dialog opens, so a stale item shows no dialog
    // and no change can be left without its label.
    CTowerModule* module = ModuleOf(value - TREE_MODULE);
    CTowerTreeItem* item = FindTreeItem(tree, value);
    if (!module || !item)
        return false;
    // The dialog works on copies, so cancelling leaves the module untouched.
    CModelPropDlg dlg;
    dlg.m_sName = module->name;
    dlg.m_nBodyNo = module->GetBodyNo();
    for (int q = 0; q < 4; ++q)
        dlg.m_legSets[q] = static_cast<uint32_t>(module->legSets[q]);
    if (RunDialog(dlg) != IDOK)
        return false;
    StoreModuleName(*module, dlg.m_sName);
    module->cfgWord = static_cast<uint32_t>(dlg.m_nBodyNo);
    MarkChanged();
    // The label is made from the stored name, not the typed one, so a name that was cut shows as
    // it was kept.
    item->text = ModuleItemText(*module);
    for (int q = 0; q < 4; ++q) {
        module->legSets[q] = static_cast<int32_t>(dlg.m_legSets[q]);
        uint32_t set = dlg.m_legSets[q];
        int32_t active = module->activeLegs[q];
        // An active leg still in the set is kept, otherwise the smallest one takes over: with leg
        // 5 active and the new set 0x6 (legs 2 and 3), bit 4 is clear and leg 2 becomes active.
        // The range is tested first because a shift by a negative count or by 32 and more is
        // undefined. An empty set leaves the old active leg in place.
        if (set != 0 && (active < 1 || active > 32 || !(set & (1u << (active - 1)))))
            module->activeLegs[q] = static_cast<int16_t>(SmallestLeg(set));
    }
    // Goes through this module's own children rather than searching by value, since other modules
    // have items with the same values.
    for (CTowerTreeItem& child : item->children) {
        if (child.value == TREE_BODY)
            child.text = BodyItemText(*module);
        else if (IsLegSetValue(child.value)) {
            int32_t q = QuadOf(child.value) - 1;
            child.text = LegSetItemText(q + 1, static_cast<uint32_t>(module->legSets[q]), module->activeLegs[q], true);
        }
    }
    // The tower holds its own copy of the active module's legs, which must follow the change;
    // editing another module must not touch it.
    if (module->handle == m_tower.m_hActiveModule)
        for (int q = 0; q < 4; ++q)
            m_tower.m_arrActiveQuadLegNo[q] = module->activeLegs[q];
    return true;
}

bool CTowerTreeCommands::Activate(CTowerTreeItem& tree, int32_t value, int32_t parentValue)
{
    if (IsLegSetValue(value)) {
        // The value tells only the quadrant; which module is meant comes from the parent item.
        CTowerModule* module = ModuleOf(parentValue - TREE_MODULE);
        CTowerTreeItem* item = FindTreeItem(tree, value, parentValue);
        if (!module || !item)
            return false;
        int32_t q = QuadOf(value) - 1;
        CActiveLegDlg dlg;
        for (int32_t n : LegNumbersOf(static_cast<uint32_t>(module->legSets[q]))) {
            CString text;
            text.Format("%d", n);
            dlg.m_legNos.push_back(text);
        }
        const int32_t active = module->activeLegs[q];
        // A stored active leg that is no longer in the set is not preselected, so the dialog never
        // starts on a leg missing from its list.
        if (active >= 1 && active <= 32 && (static_cast<uint32_t>(module->legSets[q]) & (1u << (active - 1))))
            dlg.m_sChosen = FormatText("%d", active);
        if (RunDialog(dlg) != IDOK)
            return false;
        // Text that does not start with a number gives 0, which the range test below rejects.
        int32_t leg = std::atoi(dlg.m_sChosen.GetString());
        // Only a leg of the set can be active: an empty choice (an empty set lists nothing)
        // changes nothing.
        if (leg < 1 || leg > 32 || !(static_cast<uint32_t>(module->legSets[q]) & (1u << (leg - 1))))
            return false;
        module->activeLegs[q] = static_cast<int16_t>(leg);
        if (module->handle == m_tower.m_hActiveModule)
            m_tower.m_arrActiveQuadLegNo[q] = static_cast<int16_t>(leg);
        item->text = LegSetItemText(q + 1, static_cast<uint32_t>(module->legSets[q]), leg, true);
        m_host.RefreshDisplay();
        m_host.SetDocModified();
        return true;
    }
    if (value / 100000 * 100000 != TREE_MODULE || value == TREE_BODY)
        return false;
    CTowerModule* module = ModuleOf(value - TREE_MODULE);
    if (!module)
        return false;
    // Modules are direct children of the root, so one pass over this level marks the chosen one
    // and clears the mark on the others. The datum groups are skipped.
    for (CTowerTreeItem& child : tree.children)
        if (child.value / 100000 * 100000 == TREE_MODULE)
            child.bold = child.value == value;
    // The handle and the active legs are set before the host is asked to draw, as the view is
    // built from the tower.
    m_tower.m_hActiveModule = module->handle;
    for (int q = 0; q < 4; ++q)
        m_tower.m_arrActiveQuadLegNo[q] = module->activeLegs[q];
    m_host.SetDocModified();
    int32_t type = m_host.GetViewType();
    // A standard view is built anew for the new active module; any other view type is only
    // refreshed.
    if (type >= 0 && type <= 4)
        m_host.ShowStandardView(type);
    else
        m_host.RefreshDisplay();
    return true;
}

bool CTowerTreeCommands::NewItem(CTowerTreeItem& tree, int32_t value)
{
    if (value != TREE_ROOT)
        return NewDatumItem(tree, value);
    // The dialog comes before the number is fetched, so cancelling takes nothing from the pool.
    CModelPropDlg dlg;
    dlg.m_sName = "新建模型";
    if (RunDialog(dlg) != IDOK)
        return false;
    CNoPool* pool = m_tower.NoPool.FindPool(NO_POOL_MODULE);
    int32_t number = pool ? pool->GetFreeNo() : 0;
    // The number is marked used before asking again; otherwise the pool would have no reason to
    // offer a different one.
    while (number != 0 && ModuleOf(number)) { // a pool out of step with its list
        pool->SetNoState(number, 1);
        number = pool->GetFreeNo();
    }
    // A missing pool also ends here with number 0, so past this point pool is not null and is used
    // without a test.
    if (number == 0) {
        ShowMessage("编号已全部占用,不能再新建!");
        return false;
    }
    CTowerModule* module = m_tower.Module.Add(true); // handle and owner bit, modified flag
    MarkChanged();
    module->number = number;
    // Marked only once the module exists, so a failure in Add that throws leaves the number free.
    pool->SetNoState(number, 1);
    StoreModuleName(*module, dlg.m_sName);
    module->cfgWord = static_cast<uint32_t>(dlg.m_nBodyNo);
    for (int q = 0; q < 4; ++q) {
        module->legSets[q] = static_cast<int32_t>(dlg.m_legSets[q]);
        // For an empty set the active leg stays as Add left it.
        if (int32_t smallest = SmallestLeg(dlg.m_legSets[q]))
            module->activeLegs[q] = static_cast<int16_t>(smallest);
    }
    // Images, values and child order must match those of ModuleItem in the build code, or the tree
    // would differ after a refresh. The item is not bold, because a new module does not become the
    // active one.
    CTowerTreeItem item;
    item.text = ModuleItemText(*module);
    item.image = 1;
    item.value = TREE_MODULE + number;
    CTowerTreeItem body;
    body.text = BodyItemText(*module);
    body.image = 2;
    body.value = TREE_BODY;
    item.children.push_back(body);
    for (int q = 0; q < 4; ++q) {
        CTowerTreeItem legs;
        legs.text = LegSetItemText(q + 1, dlg.m_legSets[q], module->activeLegs[q], false);
        legs.image = 3;
        legs.value = TREE_LEGSET_Q1 + q * 10000;
        item.children.push_back(legs);
    }
    tree.children.push_back(std::move(item));
    return true;
}

namespace {

// Shared by the three datum kinds. The element must exist and the user must be allowed to remove
// it before anything changes; only after the list confirms the deletion are the flags set, the
// number freed and the item removed.
template <class T>
bool DeleteNumbered(CTower& tower, ITowerTreeHost& host, CHandleList<T>& list, int32_t poolKey,
                    CTowerTreeItem& tree, int32_t value, int32_t number)
{
    T* element = ByNumber(list, number);
    if (!element || !host.HasPermission(element->permission))
        return false;
    if (!list.DeleteByHandle(element->handle))
        return false;
    tower.SetModified();
    host.SetDocModified();
    // The number comes from the item's value, as the element is gone by now and must not be read.
    if (CNoPool* pool = tower.NoPool.FindPool(poolKey))
        pool->SetNoState(number, 0);
    for (CTowerTreeItem& group : tree.children) {
        for (auto it = group.children.begin(); it != group.children.end(); ++it)
            if (it->value == value) {
                // Erasing invalidates the iterator, so the function returns at once instead of
                // going on with the loop.
                group.children.erase(it);
                return true;
            }
    }
    return true;
}

} // namespace

bool CTowerTreeCommands::DeleteItem(CTowerTreeItem& tree, int32_t value)
{
    // For example 1100003 splits into kind 1100000 and number 3.
    int32_t kind = value / 100000 * 100000;
    int32_t number = value - kind;
    if (kind == TREE_DATUM_POINT && value != TREE_DATUM_POINT_GROUP)
        return DeleteNumbered(m_tower, m_host, m_tower.DatumPoint, NO_POOL_DATUM_POINT, tree, value, number);
    if (kind == TREE_DATUM_LINE && value != TREE_DATUM_LINE_GROUP)
        return DeleteNumbered(m_tower, m_host, m_tower.DatumLine, NO_POOL_DATUM_LINE, tree, value, number);
    if (kind == TREE_DATUM_PLANE && value != TREE_DATUM_PLANE_GROUP)
        return DeleteNumbered(m_tower, m_host, m_tower.DatumPlane, NO_POOL_DATUM_PLANE, tree, value, number);
    if (kind != TREE_MODULE || value == TREE_BODY || IsLegSetValue(value))
        return false;
    // One module must always remain: the code below takes the first module as the new active one
    // without testing it for null.
    if (m_tower.Module.GetNodeNum() <= 1) {
        ShowMessage("最后一个计算模型实例不能删除！");
        return false;
    }
    CTowerModule* module = ModuleOf(number);
    if (!module || !m_host.HasPermission(module->permission))
        return false;
    // Read before the deletion, since module must not be used after it.
    bool wasActive = module->handle == m_tower.m_hActiveModule;
    if (!m_tower.Module.DeleteByHandle(module->handle))
        return false;
    MarkChanged();
    if (CNoPool* pool = m_tower.NoPool.FindPool(NO_POOL_MODULE))
        pool->SetNoState(number, 0);
    for (auto it = tree.children.begin(); it != tree.children.end(); ++it)
        if (it->value == value) {
            tree.children.erase(it);
            break;
        }
    if (wasActive) {
        // The first module becomes active; the tower's active legs stay as they were.
        CTowerModule* first = m_tower.Module.GetFirst();
        m_tower.m_hActiveModule = first->handle;
        // The deleted module's item is already gone, so this marks just the item of the new active
        // module: with number 4, the one with value 1100004.
        for (CTowerTreeItem& child : tree.children)
            if (child.value / 100000 * 100000 == TREE_MODULE)
                child.bold = child.value == TREE_MODULE + first->number;
    }
    return true;
}
