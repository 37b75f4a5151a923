// Rules of the tower geometry tables.
#include "dialogs/tower/tower_tables.h"

#include "model/base/clipboard_files.h"

#include <cstdio>

// Guards the row limit of the tables and edits the cutting plane from the clipboard. The paste
// methods read into local points first, so a failed read leaves the fields alone; ApplyOffset then
// turns the offset into a shift of the base point.
bool CheckTableRoom(int rowCount)
{
    if (rowCount >= kMaxTableRows) {
        ShowMessage("程序只能处理100个以内的数据");
        return false;
    }
    return true;
}

bool CCutPlaneDlg::PasteBase()
{
    f3dPoint point;
    if (!ReadClipPoint(point))
        return false;
    m_fBaseX = point.x;
    m_fBaseY = point.y;
    m_fBaseZ = point.z;
    return true;
}

bool CCutPlaneDlg::PasteNormal()
{
    f3dPoint point;
    if (!ReadClipPoint(point))
        return false;
    m_fNormX = point.x;
    m_fNormY = point.y;
    m_fNormZ = point.z;
    return true;
}

bool CCutPlaneDlg::PastePlane()
{
    f3dPoint base;
    f3dPoint norm;
    if (!ReadClipPlane(base, norm))
        return false;
    m_fBaseX = base.x;
    m_fBaseY = base.y;
    m_fBaseZ = base.z;
    m_fNormX = norm.x;
    m_fNormY = norm.y;
    m_fNormZ = norm.z;
    return true;
}

void CCutPlaneDlg::ApplyOffset()
{
    f3dPoint norm(m_fNormX, m_fNormY, m_fNormZ);
    // Normalizes a local copy, so the stored normal keeps its length. With normal (0, 0, 2) and
    // offset 10, the base point rises by 10, not 20.
    norm.normalize();
    m_fBaseX += norm.x * m_fOffset;
    m_fBaseY += norm.y * m_fOffset;
    m_fBaseZ += norm.z * m_fOffset;
    // Cleared so that a second call does not move the base point again.
    m_fOffset = 0;
}
