// Dialog records the view commands open: the supplementary parts table, the key point of an angle at
// a node, and the file dialog that locates the CAD program.
#pragma once

#include "geometry/entities/point3d.h"
#include "platform/file_dialog.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>

struct CJgPart;
struct CNode;

// "附加构件表" (dialog 161): lists the tower's supplementary parts and adds, edits and deletes them
// itself; opened with nothing and read nothing back.
class CAttachPartTblDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CAttachPartTblDlg";
    CAttachPartTblDlg()
        : CDialogRecord(kDialogName)
    {
    }
    CString m_sCaption = "添加附加构件"; // the caption set when the table opens
    CString m_sRemark; // read-only remark of the first selected row
};

// Key point kinds and offset modes of the key point dialogs.
enum : int32_t {
    KEY_POINT_BER = 0, // "楞点"
    KEY_POINT_WING_X = 1, // "X肢心线点"
    KEY_POINT_WING_Y = 2, // "Y肢心线点"
};
enum : int32_t {
    KEY_OFFSET_PROJECT = 0, // "投影"
    KEY_OFFSET_FLAT_PUSH = 1, // "平推": the line meets the horizontal plane through the node
};

// The key point of angle jg at node by kind and offset mode (flat push through the node's
// horizontal plane). The origin for a missing angle or node.
f3dPoint JgKeyPoint(const CJgPart* jg, const CNode* node, int32_t kind, int32_t offsetMode);

// "关键点选择" (dialog 312): the angle and node given by the opener, the chosen kind and offset
// mode, and the key point shown read-only. The point is computed when the dialog opens and after
// every choice (CalKeyPoint); without both angle and node no value is shown.
class CKeyPointDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CKeyPointDlg";
    CKeyPointDlg()
        : CDialogRecord(kDialogName)
    {
    }
    CJgPart* m_pJg = nullptr;
    CNode* m_pNode = nullptr;
    int32_t m_iKeyPointType = KEY_POINT_BER; // "关键点:" "楞点", "X肢心线点", "Y肢心线点"
    int32_t m_iOffsetType = KEY_OFFSET_PROJECT; // "偏移方式:" "投影", "平推"
    double m_fPosX = 0.0;
    double m_fPosY = 0.0;
    double m_fPosZ = 0.0;

    // Recomputes X, Y and Z from the angle, node, kind and offset mode; false (values left as
    // they were) without an angle or a node.
    bool CalKeyPoint();
};

// The open-file dialog of "定位Acad": its record with the window flags the command asks for.
class CLocateAcadFileDlg : public CFileDialogRecord {
public:
    static constexpr uint32_t kHideReadOnly = 0x00000004; // OFN_HIDEREADONLY
    static constexpr uint32_t kOverwritePrompt = 0x00000002; // OFN_OVERWRITEPROMPT

    explicit CLocateAcadFileDlg(const CString& initialPath)
        : CFileDialogRecord(true, "可执行文件(*.exe)|*.exe||", "exe", initialPath)
    {
        m_sTitle = "定位Acad启动文件";
    }
    uint32_t m_dwFlags = kHideReadOnly | kOverwritePrompt;
};
