// The coordinate system, point and vector dialogs and the calculators on their named controls.
#include "dialogs/geom/geom_dlgs.h"

namespace {

// Moves values between the named edits and the dialog records, and turns button names into calls
// on those records. UpdateData(c, true) runs DoDataExchange to read the controls into the record,
// and UpdateData(c, false) runs it to write them back. A handler therefore usually reads, lets the
// record work, and shows the result, stopping if the read fails. The name tables here are indexed
// by the record's Row values, X, Y, Z and then origin, so their order must match that enum.
const char* const kUcsRows[4] = { "m_axisX", "m_axisY", "m_axisZ", "m_origin" };
const char* const kUcsCopy[4] = { "btnCopyX", "btnCopyY", "btnCopyZ", "btnCopyOrigin" };
const char* const kUcsPaste[4] = { "btnPasteX", "btnPasteY", "btnPasteZ", "btnPasteOrigin" };

void DDX_Row(CDataExchange& dx, const char* prefix, double (&row)[3])
{
    // The point is loaded from the row first because the same call serves both directions: going
    // out, DDX_Point needs the current values, and coming in, the three assignments below bring
    // back what it read.
    f3dPoint p(row[0], row[1], row[2]);
    DDX_Point(dx, prefix, p);
    row[0] = p.x;
    row[1] = p.y;
    row[2] = p.z;
}

} // namespace

void CRelativeUcsDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    for (int row = 0; row < 4; ++row)
        DDX_Row(dx, kUcsRows[row], m_r.m_fValue[row]);
}

void CRelativeUcsDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // Only the three axis rows have an edit flag, so the loop stops before the origin, whose edits
    // and paste button stay as the form sets them.
    for (int row = 0; row < 3; ++row) {
        const bool editable = m_r.IsRowEditable(row);
        for (const char* axis : { "X", "Y", "Z" })
            c.Enable((std::string(kUcsRows[row]) + axis).c_str(), editable);
        c.Enable(kUcsPaste[row], editable);
    }
    // The caller may have set ucs after the record was constructed, so the shown values are
    // refreshed from it before they go to the edits.
    m_r.ShowUcs();
    UpdateData(c, false);
}

void CRelativeUcsDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    for (int row = 0; row < 4; ++row) {
        if (name == kUcsCopy[row]) {
            // What was typed is taken over before the row is copied.
            if (UpdateData(c, true))
                m_r.CopyRow(row);
            return;
        }
        if (name == kUcsPaste[row]) {
            // The edits are read before the paste because the refresh afterwards rewrites all
            // twelve; without the read, numbers just typed in the other rows would be lost.
            if (UpdateData(c, true) && m_r.PasteRow(row))
                UpdateData(c, false);
            return;
        }
    }
    const std::pair<const char*, int> bases[] = { { "btnBaseXY", CRelativeUcsDlgRecord::kBaseXY },
        { "btnBaseYZ", CRelativeUcsDlgRecord::kBaseYZ }, { "btnBaseZX", CRelativeUcsDlgRecord::kBaseZX } };
    for (auto [button, base] : bases)
        if (name == button) {
            if (!UpdateData(c, true))
                return;
            // Orthogonalize works on the values just read and ends by refreshing the shown values,
            // so UpdateData can write them out directly.
            m_r.Orthogonalize(base);
            UpdateData(c, false);
            return;
        }
    if (name == "btnCopyUcs") {
        if (UpdateData(c, true))
            m_r.CopyUcs();
    } else if (name == "btnPasteUcs") {
        // No read comes first, since a successful paste replaces all four rows; after a failed one
        // the edits keep what was typed.
        if (m_r.PasteUcs())
            UpdateData(c, false);
    }
}

// CheckOK runs only when every edit could be read, so it never judges stale numbers.
bool CRelativeUcsDlgBehaviour::OnOK(IDialogControls& c) { return UpdateData(c, true) && m_r.CheckOK(); }

void C3dPointDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fX", m_r.m_fX);
    DDX_Text(dx, "m_fY", m_r.m_fY);
    DDX_Text(dx, "m_fZ", m_r.m_fZ);
}

void C3dPointDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    UpdateData(c, false);
    // Any nonzero m_bCanEdit leaves the edits open; zero makes the dialog display only.
    for (const char* name : { "m_fX", "m_fY", "m_fZ" })
        c.Enable(name, m_r.m_bCanEdit != 0);
}

void CVectorDirDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fX", m_r.m_fX);
    DDX_Text(dx, "m_fY", m_r.m_fY);
    DDX_Text(dx, "m_fZ", m_r.m_fZ);
}

void CVectorDirDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // Init must precede UpdateData, which shows m_fX, m_fY and m_fZ and not m_vector itself.
    m_r.Init();
    UpdateData(c, false);
}

void CVectorDirDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name == "btnCopy" && UpdateData(c, true))
        m_r.Copy();
}

void CSpreadFaceNormDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fX", m_r.x);
    DDX_Text(dx, "m_fY", m_r.y);
    DDX_Text(dx, "m_fZ", m_r.z);
}

void CSpreadFaceNormDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name != "btnReverse" || !UpdateData(c, true))
        return;
    // Reverses what is in the edits at the click: a typed 2 comes back as -2.
    m_r.Reverse();
    UpdateData(c, false);
}

void COperCenterDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fX", m_r.m_fX);
    DDX_Text(dx, "m_fY", m_r.m_fY);
    DDX_Text(dx, "m_fZ", m_r.m_fZ);
    DDX_Radio(dx, "m_iZoomCentre", m_r.m_iZoomCentre);
}

void COperCenterDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    // Reading first also saves the chosen zoom centre, which the refresh after the paste would
    // otherwise set back to the record's older value.
    if (name == "btnPaste" && UpdateData(c, true) && m_r.Paste())
        UpdateData(c, false);
}

void CLinePlaneIntersDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Point(dx, "m_planePoint", m_r.m_planePoint);
    DDX_Point(dx, "m_planeNorm", m_r.m_planeNorm);
    DDX_Point(dx, "m_lineStart", m_r.m_lineStart);
    DDX_Point(dx, "m_lineEnd", m_r.m_lineEnd);
    // The result goes through the exchange like the inputs, so a read also takes m_result and
    // m_sResult from their controls.
    DDX_Point(dx, "m_result", m_r.m_result);
    DDX_Text(dx, "m_sResult", m_r.m_sResult);
}

void CLinePlaneIntersDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    // Only the buttons act: a value half typed ("-") is read when a button asks for it.
    if (event != ControlEvent::Clicked)
        return;
    if (name == "btnPastePlane") {
        if (m_r.PastePlane())
            UpdateData(c, false);
        return;
    }
    if (!UpdateData(c, true))
        return;
    // Set when the record has changed and the controls must follow; a failed paste leaves it false
    // and the edits untouched.
    bool show = false;
    if (name == "btnCalc") {
        m_r.Calculate();
        show = true;
    } else if (name == "btnCopy") {
        m_r.Copy();
    } else if (name == "btnPastePoint") {
        show = m_r.PastePlanePoint();
    } else if (name == "btnPasteNorm") {
        show = m_r.PasteNormal();
    } else if (name == "btnPasteStart") {
        show = m_r.PasteStart();
    } else if (name == "btnPasteEnd") {
        show = m_r.PasteEnd();
    }
    if (show)
        UpdateData(c, false);
}

void CLineLineIntersDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    // Controls numbered 1 and 2 belong to array indexes 0 and 1, the same shift as in the paste
    // calls below.
    DDX_Point(dx, "m_start1", m_r.m_start[0]);
    DDX_Point(dx, "m_end1", m_r.m_end[0]);
    DDX_Point(dx, "m_start2", m_r.m_start[1]);
    DDX_Point(dx, "m_end2", m_r.m_end[1]);
    DDX_Point(dx, "m_result", m_r.m_result);
    DDX_Text(dx, "m_sResult", m_r.m_sResult);
}

void CLineLineIntersDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    // Only the buttons act: a value half typed ("-") is read when a button asks for it.
    if (event != ControlEvent::Clicked)
        return;
    // Copies m_result as the record holds it, without reading the edits, so a half-typed input
    // does not block the copy.
    if (name == "btnCopy") {
        m_r.Copy();
        return;
    }
    if (!UpdateData(c, true))
        return;
    bool show = false;
    if (name == "btnCalc") {
        // Calculate sets a result text for every return code, so the controls are refreshed even
        // when there is no intersection.
        m_r.Calculate();
        show = true;
    } else if (name == "btnPasteStart1") {
        show = m_r.PasteStart(0);
    } else if (name == "btnPasteEnd1") {
        show = m_r.PasteEnd(0);
    } else if (name == "btnPasteStart2") {
        show = m_r.PasteStart(1);
    } else if (name == "btnPasteEnd2") {
        show = m_r.PasteEnd(1);
    }
    if (show)
        UpdateData(c, false);
}
