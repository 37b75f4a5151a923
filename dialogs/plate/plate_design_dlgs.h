// The dialogs of the node plate design: plate kind ("节点板类型"), plate parameters ("连接板设计"),
// cross plate ("交叉板设计"), special plate ("特殊板设计"), folded-plate bottom plane ("定义折叠板底
// 平面"), plate symmetry ("连接板对称信息") and plate merge ("合并连接板"). Each only collects values:
// the caller fills the record, runs it and reads it back after OK; none changes a model object.
// Material combos: index 0 Q235 ('S'), 1 Q345 ('H').
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "geometry/entities/point3d.h"

#include <cstdint>

struct CNodeLinkRec;

// "节点板类型": single, double, three-face or inner cross plate (radio index 0 to 3).
class CNodePlateTypeDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CNodePlateTypeDlg";
    CNodePlateTypeDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iPlateType = 0; // "单面板", "双面板", "三面板", "内部交叉板"
};

class CNodePlateTypeDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CNodePlateTypeDlg;
    explicit CNodePlateTypeDlgBehaviour(CNodePlateTypeDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    CNodePlateTypeDlg& m_r;
};

// "连接板设计": the parameters of a one-, two- or three-face plate.
class CDesPlankDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesPlankDlg";
    CDesPlankDlg() : CDialogRecord(kDialogName) {}
    // Set by the caller, no control.
    int32_t m_nFaceCount = 1;
    int32_t m_iDesignType = 0;
    int32_t m_bEnableCtrlPt = 1; // "火曲线由控制点定位" may be enabled at all
    // Controls.
    int32_t m_bHuoQuByCtrlPt = 0; // "火曲线由控制点定位"
    int32_t m_iMaterial = 0; // "材质:"
    int32_t m_iRayJointStyle = 0; // "射线角钢交接方式:"
    int32_t m_nHuoQuGap1 = 0; // "火曲间隙1:"
    int32_t m_nHuoQuGap2 = 0; // "火曲间隙2:"
    int32_t m_nOffsetZhunLine1 = 0; // "偏移准线1:"
    int32_t m_nOffsetZhunLine2 = 0; // "偏移准线2:"
    CString m_sPartNo; // "构件编号:", at most 8 bytes
    int32_t m_nThick = 0; // "连接板厚(mm):"
    int32_t m_bUsePlank = 1; // "用板连接"
    int32_t m_nVertexGap = 5; // "顶点干涉间隙:"
    double m_fNormOffset = 0; // "法向偏移量:"
    int32_t m_iProfileStyle = 0; // "外形类别:"
    f3dPoint m_datumNorm; // "基准面法线：" X, Y, Z
};

class CDesPlankDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesPlankDlg;
    explicit CDesPlankDlgBehaviour(CDesPlankDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    void EnableByFaceCount(IDialogControls& c);
    CDesPlankDlg& m_r;
};

// "交叉板设计".
class CDesCrossLjbDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesCrossLjbDlg";
    CDesCrossLjbDlg() : CDialogRecord(kDialogName) {}
    int32_t m_nThick = 0; // "连接板厚(mm):"
    int32_t m_iMaterial = 0; // "材质:"
    int32_t m_nVertexGap = 5; // "顶点干涉间隙:"
    CString m_sPartNo; // "构件编号:", no length limit
    int32_t m_iProfileStyle = 0; // "外形类别:"
};

class CDesCrossLjbDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesCrossLjbDlg;
    explicit CDesCrossLjbDlgBehaviour(CDesCrossLjbDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CDesCrossLjbDlg& m_r;
};

// "特殊板设计": number, thickness and material of a folded or shared plate.
class CDesSpecialPlankDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesSpecialPlankDlg";
    CDesSpecialPlankDlg() : CDialogRecord(kDialogName) {}
    CString m_sPartNo; // "构件编号:", at most 8 bytes
    int32_t m_nThick = 8; // "连接板厚(mm):"
    int32_t m_iMaterial = 0; // "材质:" "0.Q235", "1.Q345"
};

class CDesSpecialPlankDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesSpecialPlankDlg;
    explicit CDesSpecialPlankDlgBehaviour(CDesSpecialPlankDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CDesSpecialPlankDlg& m_r;
};

// "定义折叠板底平面": base point and normal of the bottom plane.
class CFoldPlankBaseDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CFoldPlankBaseDlg";
    CFoldPlankBaseDlg() : CDialogRecord(kDialogName) {}
    CString m_sCaption = "定义折叠板底平面";
    f3dPoint m_basePt; // "基点坐标："
    f3dPoint m_norm { 0, 0, -1 }; // "法线方向："
};

class CFoldPlankBaseDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CFoldPlankBaseDlg;
    explicit CFoldPlankBaseDlgBehaviour(CFoldPlankBaseDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CFoldPlankBaseDlg& m_r;
};

// "连接板对称信息": which symmetric copies of a freshly designed plate to make.
class CPlankMirInfoDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CPlankMirInfoDlg";
    CPlankMirInfoDlg() : CDialogRecord(kDialogName) {}
    int32_t m_bMirSide = 0; // "镜像侧面"
    int32_t m_bMirZ = 0; // "Z轴对称"
    int32_t m_bMirX = 0; // "X轴对称"
    int32_t m_bMirY = 0; // "Y轴对称"
    int32_t m_bEnableSide = 0;
    int32_t m_bEnableZ = 1;
    int32_t m_bEnableX = 1;
    int32_t m_bEnableY = 1;
};

class CPlankMirInfoDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CPlankMirInfoDlg;
    explicit CPlankMirInfoDlgBehaviour(CPlankMirInfoDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CPlankMirInfoDlg& m_r;
};

// "合并连接板": the face slot of the datum plate's node and of the added plate's node.
class CMergePlankDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CMergePlankDlg";
    CMergePlankDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iDatumFace = 0; // "基准板:" "正面", "侧面", "展开面"
    int32_t m_iAddFace = 0; // "附加板:"
    // The two nodes' records of the active module, or none; set by the caller.
    const CNodeLinkRec* m_pDatumRec = nullptr;
    const CNodeLinkRec* m_pAddRec = nullptr;
};

class CMergePlankDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CMergePlankDlg;
    explicit CMergePlankDlgBehaviour(CMergePlankDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    void ShowHandles(IDialogControls& c);
    CMergePlankDlg& m_r;
};

// The handle text of a face slot of a node record: "0X%X", "0X0" without a record.
CString PlankSlotHandleText(const CNodeLinkRec* rec, int slot);
