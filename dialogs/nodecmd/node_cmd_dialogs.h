// The data records and behaviour of the node and member command dialogs: symmetry, division count,
// offsets, equal height, axis coordinate, control points and member subdivision.
#pragma once

#include "geometry/entities/point3d.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <vector>

class CTower;

// The texts of the symmetry drop lists, index 0 to 4.
extern const char* const kSymmetryTexts[5]; // "0.无对称" …
extern const char* const kShortSymmetryTexts[5]; // "0.无", "1.Y轴" … (offset dialog)
extern const char* const kSegmentSymmetryTexts[5]; // "0.无对称", "1.Y轴" … (subdivision)

// Most tables typed into dialogs hold at most this many rows.
inline constexpr int kMaxDialogRows = 100;
// The refusal of a 101st row.
inline constexpr const char* kTooManyRows = "程序只能处理100个以内的数据";

// "对称信息" (214).
class CSymmetryDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSymmetryDlg";
    CSymmetryDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iSymmetry = 0;
};

// "等高节点" (184): a fresh record for every use, so it always opens with "XYZ对称".
class CEqualHeightNodeDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CEqualHeightNodeDlg";
    CEqualHeightNodeDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iSymmetry = 4;
};

// "等分塔材" (170); one program-wide instance.
class CDivideJgDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDivideJgDlg";
    CDivideJgDlg() : CDialogRecord(kDialogName) {}
    int32_t m_bEnableSymmetry = 1; // set by the opener: the symmetry combo is enabled
    int32_t m_iSymmetry = 0;
    int32_t m_nCount = 2; // "等分数量:", 1 to 100
    // OK's range check: empty, or the framework's range message.
    CString Validate() const;
};
CDivideJgDlg& DivideJgDlg();

// "偏移点" (172); one instance made at the first use of the offset command.
class COffsetNodeDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "COffsetNodeDlg";
    COffsetNodeDlg() : CDialogRecord(kDialogName) {}
    int32_t m_bUpEnabled = 1;
    int32_t m_bDownEnabled = 1;
    double m_fUpOffset = 0; // "上偏移(mm):"
    double m_fDownOffset = 0; // "下偏移(mm):"
    int32_t m_iSymmetry = 4;
    int32_t m_bVerticalOffset = 0; // "以垂高进行偏移"
    // Opening: an offset whose edit is disabled reads 0.
    void OnInitDialog();
};
COffsetNodeDlg& OffsetNodeDlg();

// "轴坐标值不变点" (260); one program-wide instance.
class CAxisCoordNodeDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CAxisCoordNodeDlg";
    CAxisCoordNodeDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iSymmetry = 0;
    double m_fX = 0;
    double m_fY = 0;
    double m_fZ = 0;
    int32_t m_iAxis = 0; // "固定坐标": 0 X, 1 Y, 2 Z
    // Only the edit of the fixed coordinate is enabled: 0 "X:", 1 "Y:", 2 "Z:".
    bool IsEditEnabled(int axis) const { return axis == m_iAxis; }
};
CAxisCoordNodeDlg& AxisCoordNodeDlg();
CSymmetryDlg& CrossNodeSymmetryDlg();

// One control point row: coordinates and symmetry index.
struct CTRL_POINT {
    double x = 0;
    double y = 0;
    double z = 0;
    int32_t symmetry = 0;
};

// "定义控制点" (165). The list shows each row as text; the rows keep their full values beside
// the texts, so a typed coordinate is never cut to its seven shown characters.
class CCtrlPointDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CCtrlPointDlg";
    CCtrlPointDlg() : CDialogRecord(kDialogName) {}
    // Entry fields ("X-坐标", "Y-坐标", "Z-坐标", "对称信息").
    double m_fX = 0;
    double m_fY = 0;
    double m_fZ = 0;
    int32_t m_iSymmetry = 4;
    // The list: one text per row and the row it shows; -1 when no row is selected.
    std::vector<CString> m_rowTexts;
    std::vector<CTRL_POINT> m_rows;
    int32_t m_iSelected = -1;

    // The list starts empty at every opening.
    void OnInitDialog();
    // "添加(&A)", "删除(&D)", "修改(&M)", selecting a row, "粘贴(&P)". False with the message
    // shown when the table is full.
    bool OnAdd();
    void OnDelete();
    bool OnModify();
    void OnSelect(int32_t row);
    void OnPaste();
    int32_t GetRowCount() const { return static_cast<int32_t>(m_rows.size()); }

    // Row text: each field "%g"-like with six significant digits (a whole number keeps its
    // point), right-aligned in 7 characters (cut to 7), joined by one space.
    static CString RowText(const CTRL_POINT& row);
};
CCtrlPointDlg& CtrlPointDlg();

// "塔材分段(根据轴线距离)" (164): distances along an axis from the base end.
class CSegmentDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSegmentDlg";
    CSegmentDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iAxis = 2; // "基准轴": 0 X, 1 Y, 2 Z, 3 length
    int32_t m_iSymmetry = 4;
    double m_fDist = 0; // "轴线距(mm)", 0 to 100000
    std::vector<double> m_dists; // the list "沿坐标轴方向依次", at most 100
    int32_t m_iSelected = -1;
    double m_fTotal = 0; // "总距离(mm)"
    double m_fRemain = 0; // "剩余值(mm)"
    // The member's ends and ridge ends, set by SetJg.
    f3dPoint m_start, m_end, m_ridgeStart, m_ridgeEnd;
    bool m_bHasJg = false;

    void SetJg(const struct CJgPart& jg);
    void OnInitDialog();
    bool OnAdd();
    void OnDelete();
    bool OnModify();
    void OnSelect(int32_t row);
    // Choosing another axis; false (the previous axis kept) when the listed distances exceed it.
    bool OnAxisChanged(int32_t axis);
    // OK's range check of the typed distance.
    CString Validate() const;
    double TotalOf(int32_t axis) const;
    // A distance's list text: six significant digits with a point, right-aligned in 10.
    static CString DistText(double d);
};

// Number formatting of the lists: six significant digits, a whole number keeps its point.
CString FormatSixDigits(double v);
