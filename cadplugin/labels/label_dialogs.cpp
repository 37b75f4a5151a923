// The dialogs of the label and dimension commands.
#include "cadplugin/labels/label_dialogs.h"

#include "dialogs/geom/ucs_dialogs.h"
#include "model/base/clipboard_files.h"

#include <cmath>

void CDimSpaceSizeDlg::DoDataExchange(CDataExchange& dx) { DDX_Radio(dx, "Direction", m_r.direction); }

void CDimMapSizeDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, "Direction", m_r.direction);
    DDX_Text(dx, "Scale", m_r.scale);
    DDX_Text(dx, "Decimals", m_r.decimals);
    // The range matches the three formats FormatMapSize knows.
    DDV_MinMaxInt(dx, "Decimals", m_r.decimals, 0, 2);
}

void CDimSimPolyDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, "BendFace", m_r.bendFace);
    DDX_Point(dx, "Norm", m_r.norm);
}

// The event kind is ignored, so any event from these two controls starts the action.
void CDimSimPolyDlg::OnControl(IDialogControls& controls, const std::string& name, ControlEvent event)
{
    (void)event;
    if (name == "DrawUcs")
        OnBnDrawUcs();
    else if (name == "PasteNormal")
        OnBnPasteNormal(controls);
}

void CDimSimPolyDlg::OnBnDrawUcs()
{
    // The record gets the present system before ShowUcs, so the dialog opens with the current
    // values.
    CRelativeUcsDlgRecord dialog;
    dialog.ucs = m_r.ucs;
    dialog.ShowUcs();
    if (RunDialog(dialog) == IDOK)
        m_r.ucs = dialog.ucs;
}

void CDimSimPolyDlg::OnBnPasteNormal(IDialogControls& controls)
{
    // What the user has typed is taken into the record first. Without this, the refresh at the end
    // would put the older BendFace and Norm values back into the controls, although only the
    // normal is meant to change.
    UpdateData(controls, true);
    f3dPoint point(0, 0, 0);
    ReadClipPoint(point);
    m_r.norm = f3dPoint(point.x, point.y, point.z);
    UpdateData(controls, false);
}

void CFrontBackSymDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, "SymMode", m_r.symMode);
    DDX_Check(dx, "DrawLeader", m_r.drawLeader);
}
