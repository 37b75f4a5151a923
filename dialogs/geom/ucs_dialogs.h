// Records and rules of the small geometric dialogs: the relative coordinate system, a 3-D point, a
// direction vector, the spread-face normal and the operation centre.
#pragma once

#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>

// "相对坐标系" (dialog 245): origin and three axes, with row and whole-system copy and paste,
// orthogonalisation from two axes and a validity check on OK.
class CRelativeUcsDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CRelativeUcsDlg";
    static constexpr const char* kInvalidText = "坐标系不合法(不是右手螺旋且正交的坐标系)";
    enum Row { kRowX = 0, kRowY = 1, kRowZ = 2, kRowOrigin = 3 };
    enum Base { kBaseXY = 0, kBaseYZ = 1, kBaseZX = 2 };
    CRelativeUcsDlgRecord()
        : CDialogRecord(kDialogName)
    {
        ucs.axis_x = f3dPoint(1, 0, 0);
        ucs.axis_y = f3dPoint(0, 1, 0);
        ucs.axis_z = f3dPoint(0, 0, 1);
        ucs.origin = f3dPoint(0, 0, 0);
        ShowUcs();
    }

    int32_t m_bCanEditZ = 1;
    int32_t m_bCanEditY = 1;
    int32_t m_bCanEditX = 1;
    UCS_STRU ucs;
    // The twelve values shown: X, Y and Z axis, then the origin, each x, y, z.
    double m_fValue[4][3] = {};

    bool IsRowEditable(int row) const;
    // The coordinate system into the shown values (opening, after a paste or orthogonalisation).
    void ShowUcs();
    // The shown values into the coordinate system.
    void TakeValues();
    // "X-Y为基准", "Y-Z为基准", "Z-X为基准" on the taken-over values.
    void Orthogonalize(int base);
    // Row copy and paste through the point clipboard; paste changes the row and the system only
    // when the read succeeds.
    void CopyRow(int row) const;
    bool PasteRow(int row);
    // The whole system through the coordinate-system clipboard.
    void CopyUcs();
    bool PasteUcs();
    // OK: the values taken over and checked: right-handed, orthogonal and no zero axis; otherwise
    // the message and false (the dialog stays open).
    bool CheckOK();
};

// "三维点" (dialog 310): a point, optionally shown only.
class C3dPointDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "C3dPointDlg";
    C3dPointDlg() : CDialogRecord(kDialogName) {}
    int32_t m_bCanEdit = 1;
    double m_fX = 0;
    double m_fY = 0;
    double m_fZ = 0;
};

// "矢量方向" (dialog 269): a direction shown in three edits, with a copy button.
class CVectorDirDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CVectorDirDlg";
    CVectorDirDlg() : CDialogRecord(kDialogName) {}
    f3dPoint m_vector;
    double m_fX = 0;
    double m_fY = 0;
    double m_fZ = 0;
    // Opening: the vector into the edits.
    void Init();
    // "拷贝": the three values to the point clipboard.
    void Copy() const;
};

// "展开面法线方向" (dialog 305): a face normal shown, which the user may reverse.
class CSpreadFaceNormDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSpreadFaceNormDlg";
    CSpreadFaceNormDlgRecord() : CDialogRecord(kDialogName) {}
    double x = 0;
    double y = 0;
    double z = 0;
    // "反向".
    void Reverse()
    {
        x = -x;
        y = -y;
        z = -z;
    }
};

// "操作控制中心" (dialog 254): the rotation centre and the zoom centre mode of the view.
class COperCenterDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "COperCenterDlg";
    COperCenterDlg() : CDialogRecord(kDialogName) {}
    double m_fX = 0; // "旋转中心(塔坐标系)"
    double m_fY = 0;
    double m_fZ = 0;
    int32_t m_iZoomCentre = 0; // "缩放中心": 0 "鼠标中心", 1 "屏幕中心", 2 "旋转中心"
    // "粘贴": the centre from the point clipboard; after a failure "无数据可粘贴" as well.
    bool Paste();
};
