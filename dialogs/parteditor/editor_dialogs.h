// The part editor's own small dialogs: moving the edited part, the height of a rolled edge, a stacked
// parallel plate and an inclined rib plate. None of them checks its values.
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>

// "修改构件位置" (dialog 210): offsets along the relative axes of the base point (an angle: its start)
// and, for an angle only, of its end.
class CModifyPartPosDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CModifyPartPosDlg";
    CModifyPartPosDlg() : CDialogRecord(kDialogName) {}
    int32_t m_bJg = 0; // set by the caller for an angle
    double m_fOffsetX1 = 0, m_fOffsetY1 = 0, m_fOffsetZ1 = 0; // first group "△X", "△Y", "△Z"
    double m_fOffsetX2 = 0, m_fOffsetY2 = 0, m_fOffsetZ2 = 0; // "终端楞点偏移(沿相对坐标轴):"
};

class CModifyPartPosDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CModifyPartPosDlg;
    explicit CModifyPartPosDlgBehaviour(CModifyPartPosDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CModifyPartPosDlg& m_r;
};

// "卷边设定" (dialog 285).
class CRollEdgeDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CRollEdgeDlg";
    CRollEdgeDlg() : CDialogRecord(kDialogName) {}
    double m_fRollLineOffset = 10.0; // "卷边火曲线向外偏移量:"
    double m_fRollHeight = 50.0; // "卷边高度:"
};

class CRollEdgeDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CRollEdgeDlg;
    explicit CRollEdgeDlgBehaviour(CRollEdgeDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    CRollEdgeDlg& m_r;
};

// "叠放平行钢板" (dialog 345).
class CStackPlankDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CStackPlankDlg";
    CStackPlankDlg() : CDialogRecord(kDialogName) {}
    CString m_sPartNo; // "构件编号:"
    int32_t m_iMaterial = 0; // "材质:" 0 "0.Q235", 1 "1.Q345"
    int32_t m_nThick = 0; // "板厚:"
    double m_fNormOffset = 0; // "垂直偏移量:"
};

class CStackPlankDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CStackPlankDlg;
    explicit CStackPlankDlgBehaviour(CStackPlankDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CStackPlankDlg& m_r;
};

// "附加倾斜肋板" (dialog 346).
class CSlopeRibPlankDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSlopeRibPlankDlg";
    CSlopeRibPlankDlg() : CDialogRecord(kDialogName) {}
    CString m_sPartNo; // "构件编号:"
    int32_t m_iMaterial = 0; // "材质:"
    int32_t m_nThick = 10; // "板厚:"
    double m_fHeight = 50.0; // "板高:"
    double m_fAngle = 90.0; // "与底板间倾角:" degrees
    double m_fStartX = 0, m_fStartY = 0; // "起点坐标X:", "起点坐标Y:"
    double m_fEndX = 0, m_fEndY = 100.0; // "终点坐标X:", "终点坐标Y:"
};

class CSlopeRibPlankDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CSlopeRibPlankDlg;
    explicit CSlopeRibPlankDlgBehaviour(CSlopeRibPlankDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CSlopeRibPlankDlg& m_r;
};
