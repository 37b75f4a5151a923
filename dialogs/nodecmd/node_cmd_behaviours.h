// The behaviour of the node and member command dialogs on their named controls.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"

// "对称信息": the symmetry drop list.
class CSymmetryDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CSymmetryDlg;
    explicit CSymmetryDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    Record& m_r;
};

// "等高节点": the symmetry radio group.
class CEqualHeightNodeDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CEqualHeightNodeDlg;
    explicit CEqualHeightNodeDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};

// "等分塔材": symmetry (enabled by the opener) and the count 1 to 100.
class CDivideJgDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDivideJgDlg;
    explicit CDivideJgDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    Record& m_r;
};

// "偏移点": the two offsets, each enabled by the opener, symmetry and the height switch; the window
// opens at the top-left corner of the screen.
class COffsetNodeDlgBehaviour : public CDialogBehaviour {
public:
    using Record = COffsetNodeDlg;
    explicit COffsetNodeDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    Record& m_r;
};

// "轴坐标值不变点": only the fixed coordinate's edit is enabled.
class CAxisCoordNodeDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CAxisCoordNodeDlg;
    explicit CAxisCoordNodeDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    void Enable(IDialogControls& c);
    Record& m_r;
};

// "定义控制点": the entry fields, the list and its four buttons.
class CCtrlPointDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CCtrlPointDlg;
    explicit CCtrlPointDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    void FillList(IDialogControls& c);
    Record& m_r;
};

// "塔材分段": the axis, the distance being typed, the list and the totals.
class CSegmentDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CSegmentDlg;
    explicit CSegmentDlgBehaviour(Record& r) : m_r(r) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    void FillList(IDialogControls& c);
    Record& m_r;
};
