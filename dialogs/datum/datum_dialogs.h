// Data records of the datum point, datum line and datum plane dialogs, with their opening texts and
// the checks their OK buttons run against the tower.
#pragma once

#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>

struct CDatumPlane;

class CTower;

// Reads a handle typed in hexadecimal, with or without a "0X" prefix ("%X"); 0 (none) when the
// text holds no hexadecimal number.
uint32_t ReadHexHandle(const CString& text);

// "基准点定义" (dialog 339): a datum point by one of six position types.
class CDatumPointDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDatumPointDlg";
    CDatumPointDlg()
        : CDialogRecord(kDialogName)
    {
    }

    uint32_t m_hHandle1 = 0; // angle, datum line 1, datum line or datum plane by the type
    uint32_t m_hHandle2 = 0; // node or datum line 2 by the type
    CString m_sHandleLabel; // "基准点句柄:0X%X" for an existing point
    CString m_sDescription;
    double m_fPosX = 0;
    double m_fPosY = 0;
    double m_fPosZ = 0;
    CString m_sHandle1; // "0X%X"
    CString m_sHandle2;
    int32_t m_iPosType = 0; // 0 to 5, see DatumPosStyleText
    int32_t m_iAxis = 0; // 0 "X轴", 1 "Y轴", 2 "Z轴"
    double m_fLenOffset = 0; // "纵向偏移量"
    double m_fNormalOffset = 0; // "肢法向偏移量"
    double m_fWingOffset = 0; // "肢方向偏移量"
    int32_t m_iOffsetWing = 0; // 0 "X肢", 1 "Y肢"
    int32_t m_iDirection = 0; // 0 "始->终", 1 "终->始"
    CString m_sHandle1Label = "基准角钢句柄:";
    CString m_sHandle2Label = "基准节点句柄:";

    // The handle labels of the current type and both handle texts from the handle fields; run
    // when the dialog opens and on every change of the type.
    void ShowPosType();
    // Which controls the current type lets the user change: X, Y and Z only when typed in.
    struct ControlState {
        bool xyzEditable;
        bool handle1Editable;
        bool handle2Editable;
        bool offsetsEditable;
        bool directionsEnabled;
        bool axisEnabled;
    };
    ControlState GetControlState() const;
    // OK: reads both handle texts and checks them by type; false after the type's message, the
    // dialog then stays open with the typed values.
    bool CheckOK(CTower& tower);
};

// "基准线" (dialog 342): a datum line through two datum points.
class CDatumLineDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDatumLineDlg";
    CDatumLineDlg()
        : CDialogRecord(kDialogName)
    {
    }

    uint32_t m_hPoint1 = 0;
    uint32_t m_hPoint2 = 0;
    CString m_sHandleLabel; // "基准线句柄:0X%X" for an existing line
    CString m_sDescription;
    CString m_sPoint2; // plain "%X" digits; the label in front shows "0X"
    CString m_sPoint1;
    CString m_sPoint1Desc; // description of the datum point found, beside its edit
    CString m_sPoint2Desc;

    // Opening: the point texts from the handles and the descriptions of the points found.
    void InitTexts(CTower& tower);
    // OK: reads both texts; "指定基准点句柄非法!" and false when either names no datum point.
    bool CheckOK(CTower& tower);
};

// "基准面定义" (dialog 343): a datum plane through three datum points, its normal shown only.
class CDatumPlaneDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDatumPlaneDlg";
    CDatumPlaneDlg()
        : CDialogRecord(kDialogName)
    {
    }

    uint32_t m_hPoint[3] = {};
    CString m_sPoint[3]; // plain "%X" digits
    double m_fNormX = 0; // read-only
    double m_fNormY = 0;
    double m_fNormZ = 0;
    CString m_sDescription;
    CString m_sPointDesc[3];
    CString m_sHandleLabel; // "基准面句柄:0X%X" for an existing plane

    void InitTexts(CTower& tower);
    // "更新计算": a temporary plane through the three points typed; true, with the normal shown,
    // when all three name datum points and they define a plane. Otherwise nothing changes.
    bool UpdateNormal(CTower& tower);
    // "拷贝平面": the same, and the plane (base point, normal) written to the plane clipboard.
    bool CopyPlane(CTower& tower);
    // OK: reads the three texts; "指定基准点句柄非法!" and false when any names no datum point.
    bool CheckOK(CTower& tower);
};
