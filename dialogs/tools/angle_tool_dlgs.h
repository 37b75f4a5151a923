// Small angle tool dialogs: the current design face "选择当前设计面", the bend plane mode
// "火曲面确定方式" and the leg centre-line intersection "计算角钢肢心线交点".
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "dialogs/props/part_props.h"
#include "geometry/entities/point3d.h"

#include <cstdint>

struct CJgPart;

// "选择当前设计面": the record is CDesignFaceDlg (dialogs/props/part_props.h).
class CDesignFaceDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CDesignFaceDlg;
    explicit CDesignFaceDlgBehaviour(CDesignFaceDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override { DDX_Radio(dx, "m_iFace", m_r.m_iFace); }

private:
    CDesignFaceDlg& m_r;
};

// "火曲面确定方式" (dialog 236): kept by the plate bending step from one use to the next.
class CHuoQuFaceModeDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CHuoQuFaceModeDlg";
    CHuoQuFaceModeDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iMode = 0; // "确定方式": 0 "火曲角度", 1 "绝对法线", 2 "相对法线"
    double m_fHuoQuAngle = 0; // "火曲角度:"
    f3dPoint m_norm; // the normal of modes 1 and 2
};

class CHuoQuFaceModeDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CHuoQuFaceModeDlg;
    explicit CHuoQuFaceModeDlgBehaviour(CHuoQuFaceModeDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    // A mode choice enables the angle or the normal; "粘贴" takes the normal from the clipboard.
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    void Enable(IDialogControls& c);
    CHuoQuFaceModeDlg& m_r;
};

// One angle of the intersection dialog: its centre line, distance style and distance, gauges.
struct JgAxisLine {
    int32_t iLine = 0; // "当前心线:" 0 "X肢心线", 1 "Y肢心线"
    int32_t iDistStyle = 0; // "心线距离:" 0 "g", 1 "g1", 2 "g2", 3 "g3", 4 "自定义"
    double fDist = 0;
    int32_t gauge[8] = {}; // X leg g, g1, g2, g3, then the Y leg's
};

// "计算角钢肢心线交点" (dialog 242): shows and copies where the chosen centre lines of two angles
// cross; returns nothing.
class CJgAxisIntersDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CJgAxisIntersDlg";
    CJgAxisIntersDlg() : CDialogRecord(kDialogName) {}
    CJgPart* m_pDatumJg = nullptr;
    CJgPart* m_pOtherJg = nullptr;
    CString m_sDatumJg = "基准角钢：";
    CString m_sOtherJg = "另一角钢：";
    JgAxisLine m_line[2]; // the datum angle's, the other angle's
    CString m_sResult = "计算结果:";
    f3dPoint m_inters; // X:, Y:, Z:

    // The intersection of the two chosen lines into m_inters and m_sResult; false without both
    // angles.
    bool Calculate();
};

class CJgAxisIntersDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CJgAxisIntersDlg;
    explicit CJgAxisIntersDlgBehaviour(CJgAxisIntersDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // The distance of angle i from its chosen line's gauges (read-only), or kept for "自定义".
    void ApplyDistStyle(IDialogControls& c, int i);
    CJgAxisIntersDlg& m_r;
};

// The result text of a segment intersection code of Int3dll.
const char* JgAxisIntersResultText(int code);
