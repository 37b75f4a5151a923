// The part editor's small dialogs on their named controls.
#include "dialogs/parteditor/editor_dialogs.h"

namespace {

// Binds the part editor's four small records to their named controls and prepares those that
// depend on context. Opening pushes the record into the controls; reading back runs the same
// exchange routine the other way. The two plate dialogs share this material list, and their
// records hold only an index into it, so reordering the entries would change what a stored index
// means.
const std::vector<CString> kMaterials = { "0.Q235", "1.Q345" };

} // namespace

void CModifyPartPosDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fOffsetX1", m_r.m_fOffsetX1);
    DDX_Text(dx, "m_fOffsetY1", m_r.m_fOffsetY1);
    DDX_Text(dx, "m_fOffsetZ1", m_r.m_fOffsetZ1);
    DDX_Text(dx, "m_fOffsetX2", m_r.m_fOffsetX2);
    DDX_Text(dx, "m_fOffsetY2", m_r.m_fOffsetY2);
    DDX_Text(dx, "m_fOffsetZ2", m_r.m_fOffsetZ2);
}

void CModifyPartPosDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    UpdateData(c, false);
    const bool jg = m_r.m_bJg != 0;
    // For anything but an angle the first group names a base point instead of the start, and the
    // second group is greyed. Its values are still exchanged.
    c.SetText("lblFirstGroup", jg ? "始端楞点偏移(沿相对坐标轴):" : "基准点偏移(沿相对坐标轴):");
    for (const char* name : { "lblSecondGroup", "m_fOffsetX2", "m_fOffsetY2", "m_fOffsetZ2" })
        c.Enable(name, jg);
}

void CRollEdgeDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fRollLineOffset", m_r.m_fRollLineOffset);
    DDX_Text(dx, "m_fRollHeight", m_r.m_fRollHeight);
}

void CStackPlankDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
    DDX_Text(dx, "m_nThick", m_r.m_nThick);
    DDX_Text(dx, "m_fNormOffset", m_r.m_fNormOffset);
}

void CStackPlankDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The list must be filled first, or index 1 would have no "1.Q345" to select.
    c.SetItems("m_iMaterial", kMaterials);
    UpdateData(c, false);
}

void CSlopeRibPlankDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
    DDX_Text(dx, "m_nThick", m_r.m_nThick);
    DDX_Text(dx, "m_fHeight", m_r.m_fHeight);
    DDX_Text(dx, "m_fAngle", m_r.m_fAngle);
    DDX_Text(dx, "m_fStartX", m_r.m_fStartX);
    DDX_Text(dx, "m_fStartY", m_r.m_fStartY);
    DDX_Text(dx, "m_fEndX", m_r.m_fEndX);
    DDX_Text(dx, "m_fEndY", m_r.m_fEndY);
}

void CSlopeRibPlankDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iMaterial", kMaterials);
    UpdateData(c, false);
}
