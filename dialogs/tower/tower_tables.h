// Records and rules of the tower geometry tables: the main-member quadrilateral and the cutting
// plane (the tower-body table is the document's; the control-point and axis-coordinate tables are
// the node commands', dialogs/nodecmd/).
#pragma once

#include "geometry/entities/point3d.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <vector>

// Tables typed into dialogs hold at most this many rows.
inline constexpr int kMaxTableRows = 100;
// Shown when a table that is full is asked for another row; false then, true when there is room.
bool CheckTableRoom(int rowCount);

// "确定四边形摆放方式" (dialog 316): one of "方式1" to "方式4" (modes 0 to 3). One record lives for
// the whole run, so the last mode chosen is the next default.
class CQuadPlaceDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CQuadPlaceDlg";
    CQuadPlaceDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iMode = 0;
};

// "定义切割面" (dialog 276): a cutting plane by base point, normal and an offset along the normal.
class CCutPlaneDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CCutPlaneDlg";
    CCutPlaneDlg() : CDialogRecord(kDialogName) {}
    double m_fBaseX = 0;
    double m_fBaseY = 0;
    double m_fBaseZ = 0;
    double m_fNormX = 0;
    double m_fNormY = 0;
    double m_fNormZ = 0;
    double m_fOffset = 0; // "面基点沿面法线方向的偏移量(mm):"

    // The first "粘贴": the base point; the second: the normal; "粘贴平面": both from the plane
    // clipboard. Each changes the fields only when the read succeeds.
    bool PasteBase();
    bool PasteNormal();
    bool PastePlane();
    // After OK: the base point moved by the offset along the unit normal; the offset back to 0.
    void ApplyOffset();
};
