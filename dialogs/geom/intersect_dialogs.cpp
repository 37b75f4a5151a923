// The intersection calculators' computations and clipboard buttons.
#include "dialogs/geom/intersect_dialogs.h"

#include "geometry/algorithms/intersect.h"
#include "model/base/clipboard_files.h"

namespace {

// Computes the intersections for the two calculators and moves points between their records and
// the point clipboard. Each Calculate stores a point and a text chosen by the return code, and
// Copy later sends that stored point. Clipboard reads go into a local first, so a failed read
// leaves the target as it was and returns false.
bool Paste(f3dPoint& into)
{
    f3dPoint point;
    if (!ReadClipPoint(point))
        return false;
    into = point;
    return true;
}

} // namespace

void CLinePlaneIntersDlg::Calculate()
{
    f3dPoint point;
    // The second line argument is a direction, not an end point: start (1,0,0) and end (1,0,5)
    // pass (0,0,5).
    const int code = Int3dlf(&point, m_lineStart, m_lineEnd - m_lineStart, m_planePoint, m_planeNorm);
    // The point is shown whatever the code; without an intersection it is the origin.
    m_result = point;
    switch (code) {
    case -1:
        m_sResult = "直线或平面定义有误";
        break;
    case 0:
        m_sResult = "直线与平面平行，无交点";
        break;
    case 1:
        m_sResult = "取得有效交点";
        break;
    default:
        m_sResult = "计算错误";
        break;
    }
}

void CLinePlaneIntersDlg::Copy() const { WriteClipPoint(m_result); }

bool CLinePlaneIntersDlg::PastePlanePoint() { return Paste(m_planePoint); }

bool CLinePlaneIntersDlg::PasteNormal() { return Paste(m_planeNorm); }

bool CLinePlaneIntersDlg::PasteStart() { return Paste(m_lineStart); }

bool CLinePlaneIntersDlg::PasteEnd() { return Paste(m_lineEnd); }

bool CLinePlaneIntersDlg::PastePlane()
{
    f3dPoint base;
    f3dPoint norm;
    if (!ReadClipPlane(base, norm))
        return false;
    // Point and normal are assigned together after the read succeeds, so the plane is never half
    // replaced.
    m_planePoint = base;
    m_planeNorm = norm;
    return true;
}

void CLineLineIntersDlg::Calculate()
{
    f3dPoint point;
    // Unlike the plane case, this call takes both end points of each segment.
    const int code = Int3dll(m_start[0], m_end[0], m_start[1], m_end[1], point);
    m_result = point;
    switch (code) {
    case 0:
        m_sResult = "L1与L2平行、重合或异面";
        break;
    case 1:
        m_sResult = "交点为两直线段的内点";
        break;
    case 2:
        m_sResult = "交点为直线段端点";
        break;
    case -2:
        m_sResult = "交点无效（直线外点）";
        break;
    case -1:
        m_sResult = "直线端点重合，定义有误";
        break;
    default:
        m_sResult = "计算错误";
        break;
    }
}

void CLineLineIntersDlg::Copy() const { WriteClipPoint(m_result); }

// The range test comes first, so a line of 2 returns false before the array or the clipboard is
// touched.
bool CLineLineIntersDlg::PasteStart(int line) { return line >= 0 && line < 2 && Paste(m_start[line]); }

bool CLineLineIntersDlg::PasteEnd(int line) { return line >= 0 && line < 2 && Paste(m_end[line]); }
