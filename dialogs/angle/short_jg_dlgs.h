// Small dialogs of the angle commands: "短角钢定义" (a custom short angle), "指定基点位置" (a datum point
// as the base point of a ridge design), "指定制弯面及制弯线" (bending face and bend line of an angle
// end) and "修改角钢连接螺栓" (one row of an angle's bolt list).
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "geometry/entities/point3d.h"

#include <cstdint>

class CShortJgDefDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CShortJgDefDlg";
    CShortJgDefDlg() : CDialogRecord(kDialogName) {}
    int32_t m_nThickDiff = 0; // of the two angles, written by the opener
    CString m_sJgGuiGe; // "规格:", the datum angle's size written by the opener
    double m_fDatumWrapLen = 90; // "基准角钢包容长度"
    double m_fOtherWrapLen = 90; // "非基准角钢包容长度"
    int32_t m_iPosForm = 2; // "位置形式": 0 "基准角钢X肢", 1 "基准角钢Y肢", 2 "内包角钢"
    CString m_sPartNo; // "构件编号:"
    double m_fDatumNormOffset = 0; // "法向偏移" beside the datum wrap length
    double m_fOtherNormOffset = 0;
    int32_t m_iMaterial = 0; // "材质:" Q235, Q345
    CString m_sXPadNo; // "X肢垫板编号:"
    CString m_sYPadNo; // "Y肢垫板编号:"
};

// The one instance of the program: the values typed last are the defaults of the next design.
CShortJgDefDlg& ShortJgDefDlg();

class CShortJgDefDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CShortJgDefDlg;
    explicit CShortJgDefDlgBehaviour(CShortJgDefDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // Pad numbers only for an inner wrap between angles more than 1 mm apart in thickness.
    void EnablePads(IDialogControls& c);
    CShortJgDefDlg& m_r;
};

class CBasePointDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CBasePointDlg";
    CBasePointDlg() : CDialogRecord(kDialogName) {}
    uint32_t m_hDatumPoint = 0;
    CString m_sHandle = "0"; // "基准点句柄:0X"
    int32_t m_bUseDatumPoint = 0; // "基点为Vek基准点"
};

class CBasePointDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CBasePointDlg;
    explicit CBasePointDlgBehaviour(CBasePointDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    bool OnOK(IDialogControls& c) override;

private:
    CBasePointDlg& m_r;
};

class CSpecZhiWanFaceVecDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSpecZhiWanFaceVecDlg";
    CSpecZhiWanFaceVecDlg() : CDialogRecord(kDialogName) {}
    f3dPoint m_faceNorm { 0, 1, 0 }; // "制弯面法线:"
    f3dPoint m_lineVec { 0, 1, 0 }; // "制弯线矢量方向:"
};

class CSpecZhiWanFaceVecDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CSpecZhiWanFaceVecDlg;
    explicit CSpecZhiWanFaceVecDlgBehaviour(CSpecZhiWanFaceVecDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& c) override;

private:
    CSpecZhiWanFaceVecDlg& m_r;
};

class CModifyJgLsDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CModifyJgLsDlg";
    CModifyJgLsDlg() : CDialogRecord(kDialogName) {}
    CString m_sLsGuiGe; // "螺栓规格:"
    double m_fPos1 = 0;
    double m_fPos2 = 0;
    int32_t m_iPosMode = 0; // "定位方式:" 0 "0.孔距定位", 1 "1.心线交点", 2 "2.相对螺栓"
    CString m_sLabel1 = "纵向位置:";
    CString m_sLabel2 = "横向位置:";
    CString m_sRayJg; // "射线句柄0X:"
    int32_t m_bRayHandleAllowed = 0; // written by the opener
};

class CModifyJgLsDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CModifyJgLsDlg;
    explicit CModifyJgLsDlgBehaviour(CModifyJgLsDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    // Labels and the ray handle edit by the positioning mode; opening treats mode 2 as mode 1
    // does, a later choice as mode 0 does.
    void ApplyMode(IDialogControls& c, bool opening);
    CModifyJgLsDlg& m_r;
};
