// Properties of a picked or named part: the node and angle sheets, the bolt and plate connection
// dialogs with what they write back, the plate of a node on the current design face, and the
// dispatch by part type.
#pragma once

#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/datum/design_vector.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>

class CTower;
struct CPart;
struct CLsPart;
struct CNode;
struct CPlankPart;
struct CRodPart;
class CSysPara;

// What the property operations ask of the main view, its document and the part editor.
class IPartPropHost {
public:
    virtual ~IPartPropHost() = default;
    virtual void SetEntitySelected(uint32_t id, int32_t state) = 0;
    virtual void SetDocModified() = 0;
    virtual void Invalidate() = 0;
    virtual int32_t GetViewType() const = 0;
    // The part becomes the part under edit and the part editor opens (zoomed for plates).
    virtual void SendToPartEditor(CPart* part) = 0;
    // Rebuilds what the view shows after positions changed (CVekView::RefreshDisplay). Hosts
    // without a display of their own may leave it as a repaint.
    virtual void RefreshDisplay() { Invalidate(); }
};

// "螺栓属性" (template 311). The spring-washer flag is shown negated. Defaults as the dialog has
// them for a new bolt.
class CLsPropDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CLsPropDlg";
    CLsPropDlg() : CDialogRecord(kDialogName) {}
    CString m_sGuiGe = "6.8M20X50"; // "螺栓规格:" "%sM%dX%.0f"
    double m_fHoleD = 21.5;     // "孔径 :"
    f3dPoint m_pos;             // "--▼▼-位置-▼▼--" base point
    CString m_sHandle;          // "螺栓句柄:" "0X%X"
    double m_fThroughThick = 8; // "通过厚度:"
    int32_t m_bDoubleNut = 0;   // "双帽"
    int32_t m_bFootNail = 0;    // "脚钉"
    int32_t m_iSpringWasher = 0; // "带弹簧垫", negated
    int32_t m_bNonStatHole = 0;  // "非统材孔"
    int32_t m_iStatType = 0;     // "统材类型：" 0 "螺栓孔", 1 "螺栓及孔"
    f3dPoint m_norm;             // "--▼▼-法线-▼▼--" work normal
    CDesignVector m_normDesign;
    CLsPosPara m_posDesign;
    uint32_t m_dwRayNo = 0;      // "射线号" mask: bit n-1 for ray n
    int32_t m_iAntiTheft = 0;    // "防盗螺栓"
    int32_t m_bPosEditable = 1;  // the base point may be typed and designed
    // The caller's pad record: kind 0 washer, 1 pad plate ("加垫类型:").
    DIANQUAN_STRU m_gasket;
    int32_t m_iPadType = 0;
    int16_t m_nWasherThick = 0;  // "垫圈厚:"
    int16_t m_nWasherCount = 0;  // "垫圈数量:"
    double m_fOffset = 0;        // "位移:"
    int32_t m_bPadMaster = 0;    // "垫板正本"
    CString m_sPadHandle;        // "垫板0X:" hexadecimal without prefix
    CLsPart* m_pLs = nullptr;
    CPart* m_pWorkPart = nullptr; // the part the bolt belongs to (may be none)
    // The display coordinate system of the base point; an unset (invalid) system is the world's.
    UCS_STRU m_ucs;
};

// "连接属性" (template 243).
class CLinkPropDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CLinkPropDlg";
    CLinkPropDlg() : CDialogRecord(kDialogName) {}
    CString m_sPartNo;      // "编号", at most 8 characters
    int32_t m_nThick = 0;   // "板厚"
    int32_t m_iMaterial = 0; // "材质": 0 "S", 1 any other
    int32_t m_bShowHoles = 0; // "显示孔"
    CString m_sNode;        // "节点" "0X%X"
    CString m_sNotes;       // "备注", at most 49 characters
    int32_t m_nStatMatCoef = 1; // "统材系数"
    int32_t m_nSegNo = 0;   // "分段号"
    f3dPoint m_datumNorm;   // datum face work normal
    f3dPoint m_huoQuNorm[2]; // bend face normals
    CString m_sHandle;      // "句柄：" "0X%X", filled on opening
    CString m_sLinkType = "未知"; // "连接类型:"
    CString m_sCfgNo;       // "配材号" numbers
    int32_t m_bSendToEditor = 0; // "发送构件编辑器" used
    CPlankPart* m_pPlank = nullptr;
};

// "选择当前设计面" (template 253): face 0 front and back, 1 left and right, 2 any other view.
class CDesignFaceDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesignFaceDlg";
    CDesignFaceDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iFace = 0;
};

// In client mode, whether the logged-in user lacks a mask of the part that its properties write
// (an angle's body, start and end; any other part's own): its dialogs then show it read only,
// since a save stores nothing of a part one does not hold. False standalone.
bool PartPropsReadOnly(const CPart& part);
// A read-only record answered with OK all the same: "没有相应构件的修改权限！" and true, the caller
// writing nothing back; false for any other record.
bool RefusedReadOnly(const CDialogRecord& dlg);

// The bolt dialog filled from the bolt, and its OK written back; true on OK.
bool ShowLsProperty(IPartPropHost& host, CLsPart* bolt);
// The plate connection dialog; in every outcome the plate and the document are marked modified.
void ShowPlankLinkProperty(IPartPropHost& host, CPlankPart* plate);
// The plate of a picked node on the current design face (messages for a wrong part or cancel).
void ShowNodeLinkProperty(IPartPropHost& host, CTower& tower, const CSysPara& para, CPart* picked);
// By part type: none "此构件已不存在，可能已被删除！"; node sheet, bent-angle dialog or angle
// sheet, bolt, plate connection, joint, and the composite-part dialog for any other type.
// Returns false when nothing was opened.
bool ShowPartProperty(IPartPropHost& host, CTower& tower, CPart* part);
// The node sheet and what follows its OK: mirror nodes, and when the position rule changed the
// positions of every node and of the angles ending at this node.
void ShowNodeProperty(IPartPropHost& host, CTower& tower, CNode* node);
// The bent-angle dialog, or the angle sheet and what follows its OK.
void ShowRodProperty(IPartPropHost& host, CTower& tower, CRodPart* rod);
// The positions of every node and of the angles and combined angles ending at the node,
// recomputed after the node's position rule changed.
void RecalcAfterNodeChange(CTower& tower, CNode* node);
