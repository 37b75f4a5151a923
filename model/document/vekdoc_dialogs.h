// Data records of the document's dialogs: tower-body input, body main members, new square tower, tower properties.
#pragma once

#include "platform/text.h"
#include "platform/ui.h"

#include <array>
#include <cstdint>

// "塔身输入" (213): which tower-body generation File New runs.
class CTowerBodyInputDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CTowerBodyInputDlg";
    enum { kManualWizard = 0, kSimpleSquareTower = 1 };
    CTowerBodyInputDlg() : CDialogRecord(kDialogName) {}

    int m_iInputMethod = kManualWizard; // "塔身输入方式": 0 "手动定制向导", 1 "简单方塔"
};

// One level of the tower body, top first.
struct TOWER_BODY_ROW {
    double z = 0;           // "Z坐标"
    double frontOpening = 0; // "正面开口"
    double sideOpening = 0;  // "侧面开口"
};

// "定义塔身主材" (160): the levels of the tower body, at most 100 rows.
class CTowerBodyMainJgDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CTowerBodyMainJgDlg";
    static constexpr int kMaxRows = 100;
    CTowerBodyMainJgDlg() : CDialogRecord(kDialogName) {}

    CString m_sTitle = "定义塔身主材";
    int m_nRowCount = 0;
    std::array<TOWER_BODY_ROW, kMaxRows> m_rows {};

    // Appends a row; false (and "程序只能处理100个以内的数据" shown) when the table is full.
    bool AddRow(double z, double frontOpening, double sideOpening);
};

// "新建" (166): the simple square tower.
class CNewTowerDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CNewTowerDlg";
    enum { kStraightBody = 0, kSlopeBody = 1 };
    CNewTowerDlg() : CDialogRecord(kDialogName) {}

    int m_iBodyType = kStraightBody; // "塔身类型": 0 "直线塔身", 1 "变坡塔身"
    double m_fTopOpening = 1800;     // "上开口"
    double m_fBottomOpening = 6000;  // "下开口"
    double m_fSlopeHeight = 6000;    // "变坡高": z of the slope change
    double m_fBodyHeight = 26000;    // "塔身高"
    double m_fSlopeWidth = 1800;     // "变坡宽": opening at the slope change
};

// "塔属性" (147): counts and version for display, the project texts to edit.
class CTowerPropDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CTowerPropDlg";
    static constexpr int kMaxTextLength = 49;
    CTowerPropDlg() : CDialogRecord(kDialogName) {}

    int m_nJgNum = 0;    // "角钢数:" (read only)
    int m_nLegNum = 0;   // "接腿数:" (read only)
    int m_nNodeNum = 0;  // "节点数:" (read only)
    CString m_sVersion;  // "版本号:"
    CString m_sPrjName;  // "工程名称:"
    CString m_sTaType;   // "塔型："
    int m_nTaNum = 1;    // "基数："
    CString m_sTaAlias;  // "代号："
    CString m_sTaStampNo; // "钢印号："
};
