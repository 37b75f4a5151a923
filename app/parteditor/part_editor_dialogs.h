// The records by which the part editor opens the small dialogs of other parts of the program whose
// windows this build does not have yet; their dialog names are the windows' names, so a window
// registered under that name later serves them.
#pragma once

#include "geometry/entities/point3d.h"
#include "platform/ui.h"

// "三维点": a point, editable or only shown.
class CEditorPointRecord : public CDialogRecord {
public:
    CEditorPointRecord() : CDialogRecord("C3dPointDlg") {}
    int32_t m_bCanEdit = 1;
    double m_fX = 0;
    double m_fY = 0;
    double m_fZ = 0;
};

// The line property dialog: both ends, the length and kind shown; the bend radius edited.
class CEditorLinePropRecord : public CDialogRecord {
public:
    CEditorLinePropRecord() : CDialogRecord("CLinePropDlg") {}
    double m_fStartX = 0, m_fStartY = 0, m_fStartZ = 0;
    double m_fEndX = 0, m_fEndY = 0, m_fEndZ = 0;
    double m_fLength = 0;
    int32_t m_iLineType = 0; // 0 outline line, 2 bend line
    int32_t m_bHuoQuLine = 0; // the radius field shown
    int32_t m_nHuoQuR = 0;
};

// The outline vertex dialog: x and y of a new vertex on the picked edge.
class CEditorProfileVertexRecord : public CDialogRecord {
public:
    CEditorProfileVertexRecord() : CDialogRecord("CProfileVertexDlg") {}
    f3dPoint m_start, m_end; // the picked edge
    int32_t m_iType = 0; // "指定坐标", "指定 X值", "指定 Y值"
    double m_fX = 0;
    double m_fY = 0;
};

// "定义切割面": base point and normal of a cutting plane.
class CEditorCutPlaneRecord : public CDialogRecord {
public:
    CEditorCutPlaneRecord() : CDialogRecord("CCutPlaneDlg") {}
    double m_fBaseX = 0, m_fBaseY = 0, m_fBaseZ = 0;
    double m_fNormX = 0, m_fNormY = 0, m_fNormZ = 0;
};

// The pad plate under selected bolts of an angle leg.
class CEditorPadPlankRecord : public CDialogRecord {
public:
    CEditorPadPlankRecord() : CDialogRecord("CAddPadPlankDlg") {}
    int32_t m_nThick = 0; // "垫 板 厚:"
    CString m_sPartNo; // "垫板编号:"
};

// The filler plate between the sub-angles of a combined angle.
class CEditorFillPlankRecord : public CDialogRecord {
public:
    CEditorFillPlankRecord() : CDialogRecord("CAddFillPlankDlg") {}
    double m_fBaseX = 0, m_fBaseY = 0, m_fBaseZ = 0;
    int32_t m_iDirection = 0; // "平放", "竖放"
    CString m_sPartNo;
    double m_fWidth = 0, m_fHeight = 0, m_fThick = 0;
};
