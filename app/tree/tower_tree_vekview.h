// The main view, its document and the application as the host of the model tree and of the view
// commands.
#pragma once

#include "app/tree/tower_tree.h"
#include "app/tree/tower_tree_view.h"

class CVekView;
class CTower;

// Answers the model tree with the main view: standard views through the view-set commands.
class CVekViewTreeHost final : public ITowerTreeHost {
public:
    CVekViewTreeHost(CVekView& view, CTower& tower) : m_view(view), m_tower(tower) {}
    void SetDocModified() override;
    int32_t GetViewType() const override;
    void ShowStandardView(int32_t viewType) override;
    void RefreshDisplay() override;
    bool HasPermission(uint32_t ownerMask) const override;

private:
    CVekView& m_view;
    CTower& m_tower;
};

// Holds the tree's host; a base listed before the tree, so it exists before the tree uses it.
struct CVekTreeHostHolder {
    CVekTreeHostHolder(CVekView& view, CTower& tower) : m_treeHost(view, tower) {}
    CVekViewTreeHost m_treeHost;
};

// The frame's tree for the "塔体" tab: the tree with its own host over the main view. Hand it to
// CMainFrame::SetTowerTreeView, which attaches it to the document.
class CVekTowerTreeView final : private CVekTreeHostHolder, public CTowerTreeView {
public:
    CVekTowerTreeView(CVekView& view, CTower& tower, QWidget* parent = nullptr)
        : CVekTreeHostHolder(view, tower), CTowerTreeView(tower, m_treeHost, parent)
    {
    }
};
