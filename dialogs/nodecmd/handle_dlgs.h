// The two handle dialogs of the property sheets: "修改角钢始末端句柄" (an angle's end nodes) and
// "修改节点父角钢" (a node's parent angle, attach nodes and angles, datum plane). Handles are typed
// as hexadecimal digits; OK looks them up in the current tower and refuses what names nothing.
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>

// The symmetry choices "0.无对称" to "4.XYZ对称".
const std::vector<CString>& SymmetryItems();
// A handle as the dialogs read it with "%X": blanks, an optional sign and "0X", then as many
// hexadecimal digits as there are; a text without any gives 0.
uint32_t ScanHandle(const CString& text);

// "修改角钢始末端句柄" (dialog 207): made for one use by the angle property sheet.
class CModifyJgHandleDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CModifyJgHandleDlg";
    CModifyJgHandleDlg() : CDialogRecord(kDialogName) {}
    uint32_t m_hEndNode = 0;
    uint32_t m_hStartNode = 0;
    CString m_sEndHandle; // after "末端: 0X"
    CString m_sStartHandle; // after "始端: 0X"
    int32_t m_iSymmetry = 4; // "对称信息:"
};

class CModifyJgHandleDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CModifyJgHandleDlg;
    explicit CModifyJgHandleDlgBehaviour(CModifyJgHandleDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    // Both texts must name nodes of the tower: "没有找到指定的始端节点", "没有找到指定的末端节点".
    bool OnOK(IDialogControls& c) override;

private:
    CModifyJgHandleDlg& m_r;
};

// Lookup kinds of "修改节点父角钢".
enum : int32_t {
    HANDLE_LOOKUP_NODE = 0, // a node or none
    HANDLE_LOOKUP_ROD = 1, // a rod (angle, bent or combined angle) or none
    HANDLE_LOOKUP_ROD_REQUIRED = 2, // a rod
    HANDLE_LOOKUP_DATUM_PLANE = 3, // a datum plane or none; no symmetry
};

// "修改节点父角钢" (dialog 208): the node property sheet's attach buttons share one instance, the
// parent-angle button makes its own.
class CModifyNodeFatherJgDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CModifyNodeFatherJgDlg";
    CModifyNodeFatherJgDlg() : CDialogRecord(kDialogName) {}
    CString m_sCaption = "修改节点父角钢";
    uint32_t m_hHandle = 0;
    int32_t m_iLookupKind = HANDLE_LOOKUP_ROD_REQUIRED;
    CString m_sLabel = "父角钢句柄(0X):"; // the static before the edit
    int32_t m_iSymmetry = 4; // "对称信息:"
    CString m_sHandle; // the edit
};

class CModifyNodeFatherJgDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CModifyNodeFatherJgDlg;
    explicit CModifyNodeFatherJgDlgBehaviour(CModifyNodeFatherJgDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    // No object (below 0x20) is accepted as 0 ("0X0") except for a required rod; anything else
    // must be found by the lookup kind, else "没有找到指定的构件".
    bool OnOK(IDialogControls& c) override;

private:
    CModifyNodeFatherJgDlg& m_r;
};
