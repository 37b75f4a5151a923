// "节点位置设计" (which gauge locates a node's datum line on each leg of its parent angle) and
// "线投影定义" (the projection line of an angle end: two points offset from the ridge points of two
// angles along their leg normals).
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>

struct CNode;

class CDesNodePosDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesNodePosDlg";
    CDesNodePosDlg() : CDialogRecord(kDialogName) {}
    int32_t m_gX[4] = {}; // X-leg g, g1, g2, g3 of the parent angle
    int32_t m_gY[4] = {};
    double m_fXOffset = 0; // "X肢偏移量"
    double m_fYOffset = 0; // "Y肢偏移量"
    int32_t m_iXStyle = 0; // "X肢偏移方式": g, g1, g2, g3, "自定义"
    int32_t m_iYStyle = 0;
};

class CDesNodePosDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesNodePosDlg;
    explicit CDesNodePosDlgBehaviour(CDesNodePosDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

    // One leg's rule: styles 0-3 take their gauge, 4 keeps the typed offset, others give 0.
    static void ApplyStyle(int style, const int32_t gauges[4], double& offset);

private:
    void Enable(IDialogControls& c);
    CDesNodePosDlg& m_r;
};

class CLineProjectDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CLineProjectDlg";
    CLineProjectDlg() : CDialogRecord(kDialogName) {}
    CString m_sEndJg; // "终止角钢0X"
    CString m_sStartJg; // "起始角钢0X"
    int32_t m_iStartJgEnd = 0; // "基准端": 0 "始端", 1 "终端"
    int32_t m_iEndJgEnd = 0;
    double m_fStartOffsetX = 0; // offsets of the start point along the start angle's leg normals
    double m_fStartOffsetY = 0;
    double m_fEndOffsetX = 0;
    double m_fEndOffsetY = 0;
};

class CLineProjectDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CLineProjectDlg;
    explicit CLineProjectDlgBehaviour(CLineProjectDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    // Both handles must name plain angles of the tower.
    bool OnOK(IDialogControls& c) override;

private:
    CLineProjectDlg& m_r;
};

// The node property sheet's "位置设计": the gauges of the node's parent angle (its own, or the
// gauge-table row of its width for both legs), the node's styles and offsets; stored on OK.
bool EditNodePosDesign(CNode& node);
