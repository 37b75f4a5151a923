// The bolt position and normal design dialogs and the bolt check conditions on their named
// controls.
#include "dialogs/props/ls_design_dlgs.h"

#include "dialogs/nodecmd/handle_dlgs.h"
#include "model/tower/tower.h"

// ---- CDesLsPosDlg -----------------------------------------------------------------------------

void CDesLsPosDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iPosType", m_r.m_iPosType);
    DDX_Text(dx, "m_sDatumJg1", m_r.m_sDatumJg1);
    DDX_Text(dx, "m_sDatumJg2", m_r.m_sDatumJg2);
    DDX_Text(dx, "m_sDatumNodeOrLs", m_r.m_sDatumNodeOrLs);
    // The label passes through the exchange like a field, which is why SetLabel changes only the
    // record and needs an UpdateData(c, false) after it.
    DDX_Text(dx, "m_sNodeOrLsLabel", m_r.m_sNodeOrLsLabel);
    DDX_Text(dx, "m_fLenOffset", m_r.m_fLenOffset);
    DDX_Text(dx, "m_fWingOffset", m_r.m_fWingOffset);
    DDX_Radio(dx, "m_iLenDirect", m_r.m_iLenDirect);
    DDX_Radio(dx, "m_iOffsetWing", m_r.m_iOffsetWing);
    DDX_Text(dx, "m_fNormOffset", m_r.m_fNormOffset);
    DDX_Text(dx, "m_fG1", m_r.m_fG1);
    DDX_Text(dx, "m_fG2", m_r.m_fG2);
}

// Types 4 to 6 refer to a bolt, all others to a node. OnOK uses the same range to decide where the
// handle is looked up, so the two must be changed together.
void CDesLsPosDlgBehaviour::SetLabel()
{
    m_r.m_sNodeOrLsLabel = m_r.m_iPosType >= 4 && m_r.m_iPosType <= 6 ? "基准螺栓" : "基准节点";
}

void CDesLsPosDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The index of an entry is the value of m_iPosType, so the entries must stay in this order.
    c.SetItems("m_iPosType", { "0.无设计信息", "1.心线交叉点", "2.角钢端楞点", "3.基准节点", "4.螺栓对称", "5.螺栓镜像", "6.螺栓相对螺栓" });
    SetLabel();
    UpdateData(c, false);
}

void CDesLsPosDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    // Reading all controls first keeps the other typed values when the new label is written back
    // with the whole record.
    if (name != "m_iPosType" || !UpdateData(c, true))
        return;
    SetLabel();
    UpdateData(c, false);
}

// The handle is checked against the list that fits the chosen type: a bolt's handle under type 3
// is refused, and with no current tower any handle above 0x20 is refused. Returning false keeps
// the dialog open for a correction.
bool CDesLsPosDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    const uint32_t h = ScanHandle(m_r.m_sDatumNodeOrLs);
    if (h <= 0x20)
        return true; // no object: not looked up
    CTower* tower = CTower::GetCurTower();
    const bool bolt = m_r.m_iPosType >= 4 && m_r.m_iPosType <= 6;
    if (!bolt && !(tower && tower->Node.FromHandle(h))) {
        ShowMessage("你可能在基准节点处输入了一个非空且非节点的句柄值!");
        return false;
    }
    if (bolt && !(tower && tower->Ls.FromHandle(h))) {
        ShowMessage("你可能在基准螺栓处输入了一个非空且非螺栓的句柄值!");
        return false;
    }
    return true;
}

// ---- CDesBoltNormDlg --------------------------------------------------------------------------

void CDesBoltNormDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sDatumJg", m_r.m_sDatumJg);
    DDX_Radio(dx, "m_iDatumLeg", m_r.m_iDatumLeg);
    DDX_Radio(dx, "m_iDirection", m_r.m_iDirection);
    DDX_Check(dx, "m_bSpecNorm", m_r.m_bSpecNorm);
}

// A specified normal needs no datum angle, leg or direction. The flag is read from the record, so
// the controls must have been transferred before this runs.
void CDesBoltNormDlgBehaviour::Enable(IDialogControls& c)
{
    const bool designed = m_r.m_bSpecNorm == 0;
    for (const char* name : { "m_sDatumJg", "m_iDatumLeg", "m_iDirection" })
        c.Enable(name, designed);
}

void CDesBoltNormDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    UpdateData(c, false);
    Enable(c);
}

void CDesBoltNormDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name == "m_bSpecNorm" && UpdateData(c, true))
        Enable(c);
}

// ---- CLsValidCondDlg --------------------------------------------------------------------------

CLsValidCondDlg& CLsValidCondDlg::Instance()
{
    // Constructed at the first call and kept until the program ends, so the returned reference
    // stays valid and a change through it is seen by every other user of the conditions.
    static CLsValidCondDlg dlg;
    return dlg;
}

void CLsValidCondDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, "m_bCutAngleDist", m_r.m_bCutAngleDist);
    DDX_Check(dx, "m_bEndDist", m_r.m_bEndDist);
    DDX_Check(dx, "m_bRollingDist", m_r.m_bRollingDist);
    DDX_Text(dx, "m_fTolerance", m_r.m_fTolerance);
    DDV_MinMaxDouble(dx, "m_fTolerance", m_r.m_fTolerance, 0, 100);
}
