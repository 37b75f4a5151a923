// The model tree's content and commands: calculation modules with body and legs, datum points,
// lines and planes, built from the tower and changed through dialog records, without any toolkit.
#pragma once

#include "dialogs/tower/tower_dialogs.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <vector>

class CTower;
struct CTowerModule;

// Item values; a kind is its value rounded down to a multiple of 100000, the number the rest.
enum : int32_t {
    TREE_ROOT = 1000000,
    TREE_MODULE = 1100000,
    TREE_LEGSET_Q1 = 1110000,
    TREE_LEGSET_Q2 = 1120000,
    TREE_LEGSET_Q3 = 1130000,
    TREE_LEGSET_Q4 = 1140000,
    TREE_BODY = 1150000,
    TREE_DATUM_POINT_GROUP = 2000000,
    TREE_DATUM_POINT = 2100000,
    TREE_DATUM_LINE_GROUP = 3000000,
    TREE_DATUM_LINE = 3100000,
    TREE_DATUM_PLANE_GROUP = 4000000,
    TREE_DATUM_PLANE = 4100000,
};

// Context-menu commands of the tree. They share numbers with main-menu commands (32830, 32841),
// so the tree handles them only from its own popup and never takes them from the frame's routing.
enum : int32_t {
    ID_TREE_PROPERTIES = 32828,
    ID_TREE_ACTIVATE = 32829,
    ID_TREE_DELETE = 32830,
    ID_TREE_NEW = 32831,
    ID_TREE_REFRESH = 32841,
};

// One tree item: text, image, value, bold, children in order.
struct CTowerTreeItem {
    CString text;
    int32_t image = 0;
    int32_t value = 0;
    bool bold = false;
    std::vector<CTowerTreeItem> children;
};

// One context-menu entry.
struct CTreeMenuItem {
    CString text;
    int32_t command = 0;
};

// What the tree asks of the main view, the document and the application.
class ITowerTreeHost {
public:
    virtual ~ITowerTreeHost() = default;
    virtual void SetDocModified() = 0;
    virtual int32_t GetViewType() const = 0;
    // One of the five standard views (type 0 to 4).
    virtual void ShowStandardView(int32_t viewType) = 0;
    virtual void RefreshDisplay() = 0;
    // Whether the user may remove an element of this owner mask: always outside client mode, in
    // client mode only when the mask holds the user's owner bit.
    virtual bool HasPermission(uint32_t ownerMask) const = 0;
};

// Texts of the items.
// A datum point, line or plane: "%s0X%X(%d)" with description, handle and number.
CString DatumItemText(const CString& description, uint32_t handle, int32_t number);
CString ModuleItemText(const CTowerModule& module);
CString BodyItemText(const CTowerModule& module);
// "接腿(%d)配材号:" with the set's leg numbers ascending, the active one "%d(A)". A rebuild cuts the
// final comma of the list only; a relabel (cutWholeText) cuts the last character of the whole
// text, which for an empty set is the colon.
CString LegSetItemText(int32_t quad, uint32_t legSet, int32_t activeLeg, bool cutWholeText);
// The leg numbers (1 to 32) of a set, ascending.
std::vector<int32_t> LegNumbersOf(uint32_t legSet);

// The whole tree of the tower: root, the three datum groups, then the modules in list order.
CTowerTreeItem BuildTowerTree(CTower& tower);
// The context menu of the selected item value (0: none); nullopt-like: `shown` false means no popup.
std::vector<CTreeMenuItem> TreeContextMenu(int32_t value, bool hasSelection, bool* shown);

// The commands on the selected item, its parent's value needed for a module's children. The tree
// is changed in place (the caller rebuilds its widgets from it). Each returns true when something
// was changed, and every change marks the tower and the document modified. An item whose number
// names no element any more does nothing.
class CTowerTreeCommands {
public:
    CTowerTreeCommands(CTower& tower, ITowerTreeHost& host) : m_tower(tower), m_host(host) {}

    bool Properties(CTowerTreeItem& tree, int32_t value, int32_t parentValue);
    bool Activate(CTowerTreeItem& tree, int32_t value, int32_t parentValue);
    bool NewItem(CTowerTreeItem& tree, int32_t value);
    bool DeleteItem(CTowerTreeItem& tree, int32_t value);

private:
    CTowerModule* ModuleOf(int32_t number);
    // Datum points, lines and planes (tower_tree_datum.cpp): their dialogs, written back and
    // recomputed; the computations show their own messages.
    bool DatumProperties(CTowerTreeItem& tree, int32_t value);
    bool NewDatumItem(CTowerTreeItem& tree, int32_t value);
    void MarkChanged();

    CTower& m_tower;
    ITowerTreeHost& m_host;
};

// Finds an item by value (and, for a module's children, the module item's value); null when none.
CTowerTreeItem* FindTreeItem(CTowerTreeItem& tree, int32_t value, int32_t parentValue = 0);
