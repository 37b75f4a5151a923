// The main view as the host of the part-property operations, and those operations run in it.
#pragma once

#include "dialogs/props/part_props.h"

class CVekView;

// Answers the property operations with the view, its display server, its document and the main
// frame's part editor.
class CVekViewPropHost final : public IPartPropHost {
public:
    explicit CVekViewPropHost(CVekView& view) : m_view(view) {}
    void SetEntitySelected(uint32_t id, int32_t state) override;
    void SetDocModified() override;
    void Invalidate() override;
    int32_t GetViewType() const override;
    // The part under edit becomes the part; the view enters the part editor (pushing its view
    // unless already there); a plate is zoomed to fill the view.
    void SendToPartEditor(CPart* part) override;
    void RefreshDisplay() override;

private:
    CVekView& m_view;
};

// CVekView::ShowPartProperty: the properties of the part in the current tower.
void ShowPartPropertyInView(CVekView& view, CPart* part);
// CVekView::ShowNodeLinkProperty: the connection properties of the plate at the picked node.
void ShowNodeLinkPropertyInView(CVekView& view, CPart* picked);
