// The behaviour of "节点属性" on its named controls: the "常规" page (position, numbers, member
// groups, leg numbers, attached short angles) and the "依附关系" page (attach type check).
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/props/node_prop_sheet.h"

class CTower;

class CNodePropSheetBehaviour : public CDialogBehaviour {
public:
    using Record = CNodePropSheet;
    explicit CNodePropSheetBehaviour(CNodePropSheet& record) : m_r(record) {}

    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // The member group shown: its segment number, joint and foot texts and leg numbers.
    void ShowModuleRec(IDialogControls& c, CNodeLinkRec* rec);
    void OnAttachTypeChanged(IDialogControls& c);
    // The failure text of the attach type check for the typed handles; empty when it passes.
    CString CheckAttach(CTower& tower) const;
    // The four attach buttons and the parent-angle button (node_attach_buttons.cpp): each asks
    // for a handle and changes the node and its mirror nodes at once.
    void OnAttachButton(IDialogControls& c, const std::string& name);
    void OnFatherJgButton(IDialogControls& c);

    CNodePropSheet& m_r;
    int32_t m_iPrevAttachType = 0;
};

// The texts of the attach-type list, index = attach type.
std::vector<CString> NodeAttachTypeItems();
