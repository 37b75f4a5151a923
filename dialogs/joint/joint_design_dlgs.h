// The dialogs of the angle joint design: "接头设计" (joint form, parts A to H, symmetry and bolt
// arrangement), "接头基准角钢设计" (the bolts of one base angle), "修改接头角钢准距" (the gauges of
// both base angles), and the behaviour of the joint properties "接头".
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/props/part_dialogs.h"

#include <cstdint>
#include <vector>

// One splice angle row (A to D): number, size "宽X厚", material index, leg offsets.
struct JointJgRow {
    CString partNo;
    CString guiGe = "90X7";
    int32_t material = 0; // "0.Q235", "1.Q345"
    double offsetX = 0; // "X肢向偏移"
    double offsetY = 0; // "Y肢向偏移"
};

// One plate row (E to H): number, width and thickness in mm, material index.
struct JointPlankRow {
    CString partNo;
    int32_t width = 0;
    int32_t thick = 0;
    int32_t material = 0;
};

// The texts of the joint forms in combo order; the form index is the value.
const std::vector<CString>& JointStyleTexts();
// True when the form fits the angle kind (0 plain: 0..3, 1 diagonal combined: 4..7, 2 cross: 8..9).
bool JointStyleFitsKind(int style, int kind);

// "接头设计": one object for the whole run (JointDesignDlg), so that what was typed last is offered
// again.
class CDesJointDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesJointDlg";
    CDesJointDlg() : CDialogRecord(kDialogName) {}

    int32_t m_iJgKind = 0; // set by the designer: 0 plain, 1 diagonal combined, 2 cross combined
    int32_t m_bFillPlank = 0; // set by the designer: rows G and H in use
    int32_t m_iMirMsg = 4; // "对称信息:"
    int32_t m_iLsArrange = 1; // "对眼" 0, "互补" 1
    int32_t m_iDownLsLayout = 0; // "左高右低布置螺栓" 0, "左低右高布置螺栓" 1
    int32_t m_nUpOffset = 0; // "上偏移量:"
    int32_t m_iJointStyle = 0; // "接头形式:"
    JointJgRow jg[4]; // rows A, B, C, D
    JointPlankRow plank[4]; // rows E, F, G, H
};

// The dialog kept for the whole run.
CDesJointDlg& JointDesignDlg();

class CDesJointDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesJointDlg;
    explicit CDesJointDlgBehaviour(CDesJointDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // The form rule: a form that does not fit the angle kind is rolled back with a message;
    // a fitting one enables its rows.
    void ApplyStyle(IDialogControls& c);
    CDesJointDlg& m_r;
    int32_t m_shownStyle = 0;
};

// "接头基准角钢设计": the bolts of one base angle at the joint.
class CDesJointBaseJgDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDesJointBaseJgDlg";
    CDesJointBaseJgDlg() : CDialogRecord(kDialogName) {}
    CString m_sJgGuiGe; // "基准角钢规格:" (read-only)
    CString m_sLsGuiGe; // "螺栓规格: M" ("12", "16", "20", "24")
    int32_t m_nLsNum = 0; // "单面螺栓数:" 1..100
    int32_t m_iLsRows = 0; // "单排" 0, "双排" 1
};

class CDesJointBaseJgDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesJointBaseJgDlg;
    explicit CDesJointBaseJgDlgBehaviour(CDesJointBaseJgDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CDesJointBaseJgDlg& m_r;
};

// "修改接头角钢准距": the first line shows base angle 2, the second base angle 1.
class CJointGaugeDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CJointGaugeDlg";
    CJointGaugeDlg() : CDialogRecord(kDialogName) {}
    int32_t zhunJu2[4] = {}; // stored gauges g, g1, g2, g3 of base angle 2 (first line)
    int32_t zhunJu1[4] = {}; // of base angle 1 (second line)
    CString m_sGuiGe2; // "第一根基准角钢:"
    CString m_sGuiGe1; // "第二根基准角钢:"
};

// The gauge dialog kept for the whole run.
CJointGaugeDlg& JointGaugeDlg();

class CJointGaugeDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CJointGaugeDlg;
    explicit CJointGaugeDlgBehaviour(CJointGaugeDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    CJointGaugeDlg& m_r;
};

// "接头": the joint properties over the record of dialogs/props (its OnInitDialog has run).
class CJointDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CJointDlg;
    explicit CJointDlgBehaviour(CJointDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    void ShowPart(IDialogControls& c);
    CJointDlg& m_r;
};
