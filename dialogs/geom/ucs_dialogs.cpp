// Rules of the coordinate system, point and vector dialogs.
#include "dialogs/geom/ucs_dialogs.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/base/clipboard_files.h"

namespace {

// Holds the rules behind the small geometric dialogs, chiefly the coordinate system, which exists
// twice in its record: as ucs and as the shown numbers m_fValue. ShowUcs copies the first to the
// second and TakeValues goes back, so a method that computes on ucs takes the values first and
// shows them afterwards. Any row other than the three axes selects the origin here, which is why
// callers given a row from outside check its range.
f3dPoint& AxisOf(UCS_STRU& ucs, int row)
{
    switch (row) {
    case CRelativeUcsDlgRecord::kRowX:
        return ucs.axis_x;
    case CRelativeUcsDlgRecord::kRowY:
        return ucs.axis_y;
    case CRelativeUcsDlgRecord::kRowZ:
        return ucs.axis_z;
    default:
        return ucs.origin;
    }
}

} // namespace

bool CRelativeUcsDlgRecord::IsRowEditable(int row) const
{
    switch (row) {
    case kRowX:
        return m_bCanEditX != 0;
    case kRowY:
        return m_bCanEditY != 0;
    case kRowZ:
        return m_bCanEditZ != 0;
    // The origin has no flag of its own and is always editable.
    default:
        return true;
    }
}

void CRelativeUcsDlgRecord::ShowUcs()
{
    for (int row = 0; row < 4; ++row) {
        const f3dPoint& p = AxisOf(ucs, row);
        m_fValue[row][0] = p.x;
        m_fValue[row][1] = p.y;
        m_fValue[row][2] = p.z;
    }
}

void CRelativeUcsDlgRecord::TakeValues()
{
    for (int row = 0; row < 4; ++row)
        AxisOf(ucs, row) = f3dPoint(m_fValue[row][0], m_fValue[row][1], m_fValue[row][2]);
}

void CRelativeUcsDlgRecord::Orthogonalize(int base)
{
    TakeValues();
    f3dPoint& x = ucs.axis_x;
    f3dPoint& y = ucs.axis_y;
    f3dPoint& z = ucs.axis_z;
    switch (base) {
    case kBaseXY:
        // X keeps its direction and Y gives way. With x (2,0,0) and y (1,1,0), z becomes (0,0,1),
        // x (1,0,0) and y (0,1,0). The last product needs no normalising, as its factors are
        // perpendicular unit vectors.
        z = x ^ y;
        z.normalize();
        x.normalize();
        y = z ^ x;
        break;
    case kBaseYZ:
        // Y keeps its direction and Z is rebuilt; the cyclic order of the products keeps the
        // system right-handed.
        x = y ^ z;
        x.normalize();
        y.normalize();
        z = x ^ y;
        break;
    default:
        // Z keeps its direction and X is rebuilt.
        y = z ^ x;
        y.normalize();
        z.normalize();
        x = y ^ z;
        break;
    }
    ShowUcs();
}

void CRelativeUcsDlgRecord::CopyRow(int row) const
{
    if (row < 0 || row > 3)
        return;
    WriteClipPoint(f3dPoint(m_fValue[row][0], m_fValue[row][1], m_fValue[row][2]));
}

bool CRelativeUcsDlgRecord::PasteRow(int row)
{
    f3dPoint point;
    if (row < 0 || row > 3 || !ReadClipPoint(point))
        return false;
    // Both copies of the row are written, so they agree without a full ShowUcs, which would
    // overwrite values typed in other rows.
    AxisOf(ucs, row) = point;
    m_fValue[row][0] = point.x;
    m_fValue[row][1] = point.y;
    m_fValue[row][2] = point.z;
    return true;
}

void CRelativeUcsDlgRecord::CopyUcs()
{
    TakeValues();
    WriteClipUcs(ucs);
}

bool CRelativeUcsDlgRecord::PasteUcs()
{
    // Reading into a copy keeps ucs intact if the read fails.
    UCS_STRU read = ucs;
    if (!ReadClipUcs(read))
        return false;
    ucs = read;
    ShowUcs();
    return true;
}

bool CRelativeUcsDlgRecord::CheckOK()
{
    // The values stay in ucs even when the check then refuses them.
    TakeValues();
    // The check normalises the axes first, so a zero axis would pass it as orthogonal to
    // everything: it is refused here with the same text.
    const bool zeroAxis = ucs.axis_x.mod() < 1e-9 || ucs.axis_y.mod() < 1e-9 || ucs.axis_z.mod() < 1e-9;
    if (zeroAxis || !is_right_hand_ucs_valid(ucs)) {
        ShowMessage(kInvalidText);
        return false;
    }
    return true;
}

void CVectorDirDlg::Init()
{
    m_fX = m_vector.x;
    m_fY = m_vector.y;
    m_fZ = m_vector.z;
}

// Sends the three edited numbers, not m_vector, so typed changes are included.
void CVectorDirDlg::Copy() const { WriteClipPoint(f3dPoint(m_fX, m_fY, m_fZ)); }

bool COperCenterDlg::Paste()
{
    f3dPoint point;
    if (!ReadClipPoint(point)) {
        ShowMessage("无数据可粘贴");
        return false;
    }
    m_fX = point.x;
    m_fY = point.y;
    m_fZ = point.z;
    return true;
}
