// "火曲角钢" and "组合构件" on their named controls.
#include "dialogs/props/part_dialogs_dlg.h"

#include "dialogs/combo_items.h"
#include "model/library/library_combo.h"

// ---- CHuoQuJgDlg -------------------------------------------------------------------------------

void CHuoQuJgDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBString(dx, "m_sJgGuiGe", m_r.m_sJgGuiGe);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
    DDX_Text(dx, "m_sHandle", m_r.m_sHandle);
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDX_Text(dx, "m_nStatMatNo", m_r.m_nStatMatNo);
    DDX_Text(dx, "m_nStatMatCoef", m_r.m_nStatMatCoef);
    DDX_Text(dx, "m_nSegNo", m_r.m_nSegNo);
    DDX_Text(dx, "m_sCfgNo", m_r.m_sCfgNo);
    // One decimal in the box: a length of 1234.56 is shown as 1234.6.
    DDX_Text(dx, "m_fLength", m_r.m_fLength, "%.1f");
    DDX_Text(dx, "m_sStartJg", m_r.m_sStartJg);
    DDX_Text(dx, "m_sEndJg", m_r.m_sEndJg);
    DDX_Text(dx, "m_fHuoQuR", m_r.m_fHuoQuR);
    DDX_Text(dx, "m_sNotes", m_r.m_sNotes);
}

void CHuoQuJgDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The size and material lists are filled before the exchange, because the size is picked by
    // its text and the material by its index, and both need their items in place.
    CComboItems sizes;
    FillJgGuiGeCombo(&sizes);
    c.SetItems("m_sJgGuiGe", sizes.items);
    c.SetItems("m_iMaterial", { "Q235", "Q345" });
    UpdateData(c, false);
    // The enabled state is not part of the data exchange, so it is set separately here and again
    // after each step to another bend.
    c.Enable("btnNextBend", m_r.m_bNextBendEnabled != 0);
}

// Refreshes just what depends on the current bend. A full UpdateData would also rewrite the other
// boxes from the record and lose what the user has typed there.
void CHuoQuJgDlgBehaviour::ShowBend(IDialogControls& c)
{
    c.SetText("m_sStartJg", m_r.m_sStartJg);
    c.SetText("m_sEndJg", m_r.m_sEndJg);
    c.SetText("m_fHuoQuR", NumberText(m_r.m_fHuoQuR));
    c.Enable("btnNextBend", m_r.m_bNextBendEnabled != 0);
}

void CHuoQuJgDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "btnFirstBend") {
        // The record moves to the bend first and refills its two handles, radius and button flag;
        // ShowBend then copies them to the controls.
        m_r.OnFirstBend();
        ShowBend(c);
    } else if (name == "btnNextBend") {
        m_r.OnNextBend();
        ShowBend(c);
    } else if (name == "m_fHuoQuR" && event == ControlEvent::Changed) {
        // Stored at once: the radius stays whatever the dialog's end.
        double radius = 0;
        // Text that does not parse as a number, such as an emptied box, leaves the stored radius
        // alone. The record's field is set before the call because OnBendRadiusChanged takes no
        // argument and reads the radius from there.
        if (ParseNumber(c.GetText("m_fHuoQuR"), radius)) {
            m_r.m_fHuoQuR = radius;
            m_r.OnBendRadiusChanged();
        }
    }
}

// ---- CGroupPartDlg -----------------------------------------------------------------------------

void CGroupPartDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    const int rows = static_cast<int>(m_r.m_arrRow.size());
    // The row count comes first so that the cells written below exist; an empty list gives zero
    // rows and the loop does nothing.
    c.SetRowCount("listParts", rows);
    for (int i = 0; i < rows; ++i) {
        const GroupPartRow& row = m_r.m_arrRow[static_cast<size_t>(i)];
        c.SetCell("listParts", i, 0, row.handle);
        c.SetCell("listParts", i, 1, row.partNo);
        c.SetCell("listParts", i, 2, row.kind);
    }
}

void CGroupPartDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name != "btnSegProp")
        return;
    // The record knows nothing of the control, so the selection is handed over before OnSegProp
    // judges it. The dialog stays open when it returns false.
    m_r.m_iSelRow = c.GetValue("listParts");
    if (m_r.OnSegProp())
        c.EndDialog(IDOK);
}

bool CGroupPartDlgBehaviour::OnOK(IDialogControls& c)
{
    // A plain OK records the selected row too, but does not go through OnSegProp.
    m_r.m_iSelRow = c.GetValue("listParts");
    return true;
}
