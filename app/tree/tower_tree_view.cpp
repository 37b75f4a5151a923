// The model tree widget: renders the tree records, keeps the selection and runs the popup commands.
#include "app/tree/tower_tree_view.h"

#include "model/tower/tower.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

// The record's value travels on the widget item under this role, so selection and lookup work from
// plain numbers and need no pointer into m_tree, which each refresh replaces.
constexpr int kValueRole = Qt::UserRole + 1;

QTreeWidgetItem* MakeItem(const CTowerTreeItem& data)
{
    auto* item = new QTreeWidgetItem(QStringList(QString::fromUtf8(data.text.GetString())));
    item->setData(0, kValueRole, data.value);
    item->setData(0, Qt::UserRole + 2, data.image); // the image index of the item picture strip
    QFont font = item->font(0);
    font.setBold(data.bold);
    item->setFont(0, font);
    // Builds the subtree depth first; addChild hands each child to its parent, so deleting the
    // root item frees them all.
    for (const CTowerTreeItem& child : data.children)
        item->addChild(MakeItem(child));
    return item;
}

// Searches depth first below the item, which is not tested itself. A parentValue of 0 accepts any
// parent, so the first match in tree order wins. With value 7 under both 3 and 5, a parentValue of
// 5 passes over the first and returns the second, while 0 returns the one under 3.
QTreeWidgetItem* FindWidgetItem(QTreeWidgetItem* item, int32_t value, int32_t parentValue)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (child->data(0, kValueRole).toInt() == value
            && (parentValue == 0 || item->data(0, kValueRole).toInt() == parentValue))
            return child;
        if (QTreeWidgetItem* found = FindWidgetItem(child, value, parentValue))
            return found;
    }
    return nullptr;
}

} // namespace

CTowerTreeView::CTowerTreeView(CTower& tower, ITowerTreeHost& host, QWidget* parent)
    : QTreeWidget(parent), m_tower(tower), m_host(host), m_commands(tower, host)
{
    setHeaderHidden(true);
    setRootIsDecorated(true); // buttons and lines
    RefreshTree();
}

void CTowerTreeView::OnUpdate(IDocView* sender, intptr_t hint, void* hintObject)
{
    (void)sender;
    (void)hint;
    (void)hintObject;
    RefreshTree();
}

void CTowerTreeView::RefreshTree()
{
    // Replacing the records leaves the widget items alone, so Render can still read the old
    // selection from them.
    m_tree = BuildTowerTree(m_tower);
    Render();
}

void CTowerTreeView::Render()
{
    // The selection is kept by value across a re-render so single-item commands stay in place.
    int32_t value = 0, parentValue = 0;
    // Has to come before clear(), which deletes the items the selection is read from.
    SelectedValues(&value, &parentValue);
    clear();
    addTopLevelItem(MakeItem(m_tree));
    // The new items start collapsed, so a branch the user had closed is open again after each
    // render.
    expandAll();
    if (value != 0)
        SelectValue(value, parentValue);
}

void CTowerTreeView::SelectedValues(int32_t* value, int32_t* parentValue) const
{
    *value = 0;
    *parentValue = 0;
    QTreeWidgetItem* item = currentItem();
    // Qt can keep a current item that is no longer selected; that counts as no selection, and both
    // values stay 0.
    if (!item || !item->isSelected())
        return;
    *value = item->data(0, kValueRole).toInt();
    if (item->parent())
        *parentValue = item->parent()->data(0, kValueRole).toInt();
}

bool CTowerTreeView::SelectValue(int32_t value, int32_t parentValue)
{
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root)
        return false;
    // The root has no parent item, so it can match only when no parent is asked for; the search
    // below it starts at its children.
    QTreeWidgetItem* item = root->data(0, kValueRole).toInt() == value && parentValue == 0
        ? root
        : FindWidgetItem(root, value, parentValue);
    if (!item) {
        clearSelection();
        // Clearing the selection alone would leave the old item current.
        setCurrentItem(nullptr);
        return false;
    }
    setCurrentItem(item);
    item->setSelected(true);
    return true;
}

std::vector<CTreeMenuItem> CTowerTreeView::ContextMenuItems(bool* shown) const
{
    int32_t value = 0, parentValue = 0;
    SelectedValues(&value, &parentValue);
    return TreeContextMenu(value, value != 0, shown);
}

void CTowerTreeView::OnTreeCommand(int32_t command)
{
    int32_t value = 0, parentValue = 0;
    SelectedValues(&value, &parentValue);
    // Refresh needs no selection, so it is handled before the check that drops the other commands
    // when the value is 0.
    if (command == ID_TREE_REFRESH) {
        RefreshTree();
        return;
    }
    if (value == 0)
        return;
    // Set only once a command returns, so one that throws leaves it false and the widget is not
    // redrawn.
    bool changed = false;
    RunShowingErrors([&] {
        switch (command) {
        case ID_TREE_PROPERTIES:
            changed = m_commands.Properties(m_tree, value, parentValue);
            break;
        case ID_TREE_ACTIVATE:
            changed = m_commands.Activate(m_tree, value, parentValue);
            break;
        case ID_TREE_NEW:
            changed = m_commands.NewItem(m_tree, value);
            break;
        case ID_TREE_DELETE:
            changed = m_commands.DeleteItem(m_tree, value);
            break;
        default:
            break;
        }
    });
    // Draws m_tree as it stands after the command, without rebuilding it from the tower.
    if (changed)
        Render();
}

void CTowerTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click selects the item under it; none clears the selection.
    if (QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(event->globalPos()))) {
        setCurrentItem(item);
        item->setSelected(true);
    } else {
        clearSelection();
        setCurrentItem(nullptr);
    }
    bool shown = false;
    // Reads the current item, so the selection above must already be settled; OnTreeCommand reads
    // it again after the menu closes.
    std::vector<CTreeMenuItem> entries = ContextMenuItems(&shown);
    if (!shown)
        return;
    QMenu menu(this);
    for (const CTreeMenuItem& entry : entries) {
        QAction* action = menu.addAction(QString::fromUtf8(entry.text.GetString()));
        action->setData(entry.command);
    }
    // The tree's own commands go straight to its handlers, never through the frame's routing.
    if (QAction* chosen = menu.exec(event->globalPos()))
        OnTreeCommand(chosen->data().toInt());
}
