// "修改顶点坐标": three coordinates with one button that pastes them from the point clipboard or,
// in copy mode, copies them to it; the opener sets the caption.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "geometry/entities/point3d.h"

class CModifyVertexDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CModifyVertexDlg";
    CModifyVertexDlg() : CDialogRecord(kDialogName) {}
    CString m_sTitle = "修改顶点坐标"; // the caption
    int32_t m_bPasteMode = 1; // 0: the edits are read-only and the button copies
    f3dPoint m_vertex; // "X:", "Y:", "Z:"
};

class CModifyVertexDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CModifyVertexDlg;
    explicit CModifyVertexDlgBehaviour(CModifyVertexDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override { DDX_Point(dx, "m_vertex", m_r.m_vertex); }
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    CModifyVertexDlg& m_r;
};
