// The position design dialogs of an angle: the ridge point of one end ("角钢楞点位置设计") with its
// flat-push plane ("平推面设定"), one leg normal ("角钢肢法线设计"), and the bolt layout of a connected
// end ("角钢连接端设计").
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "geometry/entities/point3d.h"
#include "model/library/library_tables.h"

#include <cstdint>

struct CJgPart;
struct CJgPosPara;

// A handle typed as hexadecimal text, with or without "0X" ("%X"); 0 for anything else.
uint32_t ParseHexHandle(const CString& text);

class CFlatPushPlaneDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CFlatPushPlaneDlg";
    CFlatPushPlaneDlg() : CDialogRecord(kDialogName) {}
    f3dPoint m_norm { 0, 0, 0 }; // "-----VVV--平推面法线--VVV-----"
    int32_t m_iBase = 0; // "平推面基准点": 0 "节点", 1 "角钢另一端"
};

class CFlatPushPlaneDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CFlatPushPlaneDlg;
    explicit CFlatPushPlaneDlgBehaviour(CFlatPushPlaneDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    CFlatPushPlaneDlg& m_r;
};

class CDesJgRidgePosDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesJgRidgePosDlg";
    CDesJgRidgePosDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iRidgeStyle = 0; // "楞点定位方式："
    int32_t m_iBaseStyle = 0; // "基点定位方式：" 0-15
    int32_t m_iBaseToRidge = 0; // "基点->楞点的定位方式:" 0 projection, 1 flat push
    CString m_sDatumJg = "0X0"; // "基点位置基准角钢(0X)"
    double m_fBaseNormOffset = 0; // "基点法向偏移："
    double m_fOffsetGauge = 0; // "偏移准距:"
    CString m_sBendDatumJg = "0X0"; // "火曲基准角钢0X"
    double m_fBendGap = 0; // "火曲间隙:"
    f3dPoint m_basePos; // "V指定基点位置V" X, Y, Z
    int32_t m_iOffsetXStyle = 0; // "X肢法向自偏移方式": g, g1, g2, g3, "自定义"
    double m_fOffsetXDist = 0;
    int32_t m_iOffsetYStyle = 0;
    double m_fOffsetYDist = 0;
    // The projection line ("线基准").
    uint32_t m_hLineStartJg = 0;
    uint32_t m_hLineEndJg = 0;
    int32_t m_iLineStartJgEnd = 0;
    int32_t m_iLineEndJgEnd = 0;
    double m_fLineStartOffsetX = 0;
    double m_fLineStartOffsetY = 0;
    double m_fLineEndOffsetX = 0;
    double m_fLineEndOffsetY = 0;
    // The flat-push plane ("平推面").
    f3dPoint m_flatNorm { 0, 0, 1 };
    int32_t m_iFlatBase = 0;
    // Filled by the opener, not written back.
    int32_t m_bEnableDatumJg = 1;
    int32_t m_gX[4] = {};
    int32_t m_gY[4] = {};
    // The last choice of "V指定基点位置V".
    int32_t m_bBaseOnDatumPoint = 0;
    uint32_t m_hDatumPoint = 0;

    void FromPara(const CJgPosPara& para);
    void ToPara(CJgPosPara& para) const;
};

class CDesJgRidgePosDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesJgRidgePosDlg;
    explicit CDesJgRidgePosDlgBehaviour(CDesJgRidgePosDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // The enabling rule of the three styles, then the controls refreshed.
    void ApplyRule(IDialogControls& c);
    // A self-offset style of 0-3 takes its distance from the other leg's gauges.
    void OffsetFromGauge();
    CDesJgRidgePosDlg& m_r;
};

class CDesJgNormDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesJgNormDlg";
    CDesJgNormDlg() : CDialogRecord(kDialogName) {}
    f3dPoint m_nearNorm; // "近似法线"
    CString m_sRefJg = "0X0"; // "法线参照角钢句柄(0X):"
    int32_t m_bSpecified = 0; // "指定法线"
    int32_t m_bByOtherWing = 0; // "由另一肢确定法线"
};

class CDesJgNormDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesJgNormDlg;
    explicit CDesJgNormDlgBehaviour(CDesJgNormDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    bool OnOK(IDialogControls& c) override;

private:
    CDesJgNormDlg& m_r;
};

class CDesJgEndDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesJgEndDlg";
    CDesJgEndDlg() : CDialogRecord(kDialogName) {}
    CString m_sJgGuiGe = "未知"; // "角钢规格:"
    CString m_sLsGuiGe = "6.8M20"; // "螺栓规格:", replaced by the opener
    int32_t m_nLsNum = 0; // "螺栓个数:"
    int32_t m_nLsSpace = 0; // "螺栓间距:"
    int32_t m_nLsEndSpace = 0; // "螺栓端距:"
    double m_fOddment = 0; // "正负头值:"
    int32_t m_iRows = 0; // "螺栓排数:" 0 "0.单排", 1 "1.双排"
    int32_t m_iArrange = 0; // "螺栓排列方式:"
    int32_t m_g = 0; // "多排螺栓准距" g (shown disabled), g1, g2: 0 to 200
    int32_t m_g1 = 0;
    int32_t m_g2 = 0;
    int32_t m_bEnableDoubleRows = 1;
    LsSpace m_space {}; // the spacing record of the diameter
};

class CDesJgEndDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesJgEndDlg;
    explicit CDesJgEndDlgBehaviour(CDesJgEndDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    // Spacing and end distance from the spacing table for the bolt size; unchanged without a row.
    void SpacingFromTable();
    CDesJgEndDlg& m_r;
};

// The angle property sheet's openers: the end's (0 start, 1 end) position design record and one
// leg's (0 X, 1 Y) normal design record, copied in and written back on OK (the angle marked
// modified). True on OK.
bool EditJgEndPosDesign(CJgPart& jg, int end);
bool EditJgWingNormDesign(CJgPart& jg, int leg);
