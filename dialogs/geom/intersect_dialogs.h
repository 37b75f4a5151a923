// Records of the two intersection calculators, a line with a plane and two lines, kept by the
// main frame for its whole life so that their values survive closing the windows.
#pragma once

#include "geometry/entities/point3d.h"
#include "platform/text.h"
#include "platform/ui.h"

// "三维线面求交" (dialog 315).
class CLinePlaneIntersDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CLinePlaneIntersDlg";
    CLinePlaneIntersDlg() : CDialogRecord(kDialogName) {}
    f3dPoint m_planePoint; // "↑基准点↓"
    f3dPoint m_lineEnd;    // "末X:" …
    f3dPoint m_result;
    f3dPoint m_planeNorm;  // "↑法   线↓"
    f3dPoint m_lineStart;  // "始X:" …
    CString m_sResult;     // after "计算结果:"

    // "计算(&A)": the result point and its text by the result code.
    void Calculate();
    // "拷贝(&C)": the result to the point clipboard.
    void Copy() const;
    // The paste buttons: each changes its point only when the clipboard read succeeds; the tall
    // button reads a plane into the plane point and normal.
    bool PastePlanePoint();
    bool PasteNormal();
    bool PasteStart();
    bool PasteEnd();
    bool PastePlane();
};

// "三维直线求交" (dialog 204): segment L1 in the left column, L2 in the right.
class CLineLineIntersDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CLineLineIntersDlg";
    CLineLineIntersDlg() : CDialogRecord(kDialogName) {}
    f3dPoint m_start[2];
    f3dPoint m_end[2];
    f3dPoint m_result;
    CString m_sResult;

    void Calculate();
    void Copy() const;
    bool PasteStart(int line);
    bool PasteEnd(int line);
};
