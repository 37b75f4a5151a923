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

// "定义切割面": base point and normal of a cutting plane.
class CEditorCutPlaneRecord : public CDialogRecord {
public:
    CEditorCutPlaneRecord() : CDialogRecord("CCutPlaneDlg") {}
    double m_fBaseX = 0, m_fBaseY = 0, m_fBaseZ = 0;
    double m_fNormX = 0, m_fNormY = 0, m_fNormZ = 0;
};
