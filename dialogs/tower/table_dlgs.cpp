// The tower geometry tables on their named controls.
#include "dialogs/tower/table_dlgs.h"

// Connects the quadrilateral placement and the cutting plane records to their controls. For the
// plane, a paste button calls the matching method of the record and refreshes the edits only if
// that returns true.
void CQuadPlaceDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    const char* const pictures[4] = { "picMode1", "picMode2", "picMode3", "picMode4" };
    // Picture i takes bitmap 289 + i, so the four modes show 289 to 292.
    for (int i = 0; i < 4; ++i)
        c.SetBitmap(pictures[i], 289 + i);
    UpdateData(c, false);
}

void CCutPlaneDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fBaseX", m_r.m_fBaseX);
    DDX_Text(dx, "m_fBaseY", m_r.m_fBaseY);
    DDX_Text(dx, "m_fBaseZ", m_r.m_fBaseZ);
    DDX_Text(dx, "m_fNormX", m_r.m_fNormX);
    DDX_Text(dx, "m_fNormY", m_r.m_fNormY);
    DDX_Text(dx, "m_fNormZ", m_r.m_fNormZ);
    DDX_Text(dx, "m_fOffset", m_r.m_fOffset);
}

void CCutPlaneDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    bool read = false;
    if (name == "btnPasteBase")
        read = m_r.PasteBase();
    else if (name == "btnPasteNorm")
        read = m_r.PasteNormal();
    else if (name == "btnPastePlane")
        read = m_r.PastePlane();
    if (read)
        UpdateData(c, false);
}

bool CCutPlaneDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    // ApplyOffset works on the record, so it must follow a successful read of the edits.
    m_r.ApplyOffset();
    return true;
}
