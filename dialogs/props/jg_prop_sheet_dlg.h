// The behaviour of "角钢属性" on its named controls: the "常规" page (size, identity, ridge points
// with their locks, oddments, numbers) and the "连接" page (end bolts, leg normals, special gauges,
// flattening).
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/props/jg_prop_sheet.h"

class CJgPropSheetBehaviour : public CDialogBehaviour {
public:
    using Record = CJgPropSheet;
    explicit CJgPropSheetBehaviour(CJgPropSheet& record) : m_r(record) {}

    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // The controls of one end (0 start, 1 end) enabled by its lock and node.
    void EnableEnd(IDialogControls& c, int end);
    void EnableFlat(IDialogControls& c);
    void OnRidgeButton(IDialogControls& c, int end, const std::string& what);
    void OnNormButton(IDialogControls& c, int leg, const std::string& what);
    // "修改" of the end nodes: other nodes typed into "修改角钢始末端句柄", passed on to the mirror
    // angles by the chosen symmetry.
    void OnModifyNodes(IDialogControls& c);
    CJgPropSheet& m_r;
};
