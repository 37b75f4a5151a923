// The bend line, one-value and angle placement dialogs on their named controls.
#include "dialogs/nodecmd/value_dlgs.h"

// Ties the fields of three small records to controls of the same name. One exchange routine per
// dialog serves both directions: UpdateData with false fills the controls, and with true it reads
// them back.
void CDesBendLineDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fOffset", m_r.m_fOffset);
    DDX_Radio(dx, "m_iOffsetDatum", m_r.m_iOffsetDatum);
    DDX_Text(dx, "m_fBendRadius", m_r.m_fBendRadius);
    DDX_Radio(dx, "m_iBendDatumLeg", m_r.m_iBendDatumLeg);
}

void CInputDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_nValue", m_r.m_nValue);
    DDX_Text(dx, "m_sValueTitle", m_r.m_sValueTitle);
}

void CInputDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    UpdateData(c, false);
    // The title must already be in the record.
    c.SetCaption(CString("输入") + m_r.m_sValueTitle);
}

void CJgPlaceDlgBehaviour::DoDataExchange(CDataExchange& dx) { DDX_Radio(dx, "m_iPlaceMode", m_r.m_iPlaceMode); }
