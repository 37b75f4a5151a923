// The behaviour of "连接属性" on its named controls: the plate's identity and connection type,
// leg membership (changed at once), the work normal and bend face normals with their clipboard
// buttons, and the hand-over to the part editor.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/props/part_props.h"

class CLinkPropDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CLinkPropDlg;
    explicit CLinkPropDlgBehaviour(CLinkPropDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    CLinkPropDlg& m_r;
};

// The connection type text of a plate's design type and face count.
const char* PlankLinkTypeText(int designType, int faceCount);
