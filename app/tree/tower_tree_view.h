// CTowerTreeView: the model tree widget of the "塔体" tab, showing and driving the tower tree.
#pragma once

#include "app/tree/tower_tree.h"
#include "platform/document.h"

#include <QTreeWidget>

class CTower;

// Attached to the document, so every document update rebuilds it.
class CTowerTreeView : public QTreeWidget, public IDocView {
public:
    CTowerTreeView(CTower& tower, ITowerTreeHost& host, QWidget* parent = nullptr);

    const char* GetViewClassName() const override { return "CTowerTreeView"; }
    void OnUpdate(IDocView* sender, intptr_t hint, void* hintObject) override;

    // Rebuilds the whole tree from the tower (every document update, the refresh command).
    void RefreshTree();
    // The menu entries the context menu would show for the selected item; `shown` false: no popup.
    std::vector<CTreeMenuItem> ContextMenuItems(bool* shown) const;
    // Runs one of the tree's own context-menu commands on the selected item.
    void OnTreeCommand(int32_t command);
    // Selects the item with the value (under the module item `parentValue` for a module's
    // children); false when there is none.
    bool SelectValue(int32_t value, int32_t parentValue = 0);
    const CTowerTreeItem& GetTreeData() const { return m_tree; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Render();
    void SelectedValues(int32_t* value, int32_t* parentValue) const;

    CTower& m_tower;
    ITowerTreeHost& m_host;
    CTowerTreeItem m_tree;
    CTowerTreeCommands m_commands;
};
