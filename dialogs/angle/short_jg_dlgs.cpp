// The short angle, base point, bending face and angle bolt dialogs on their named controls.
#include "dialogs/angle/short_jg_dlgs.h"

#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "dialogs/combo_items.h"
#include "model/base/clipboard_files.h"
#include "model/library/library_combo.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cmath>

// ---- 短角钢定义 -------------------------------------------------------------------------------

CShortJgDefDlg& ShortJgDefDlg()
{
    // Built on the first call with the record's defaults, such as 90 for both wrap lengths; later
    // calls return the same object with whatever was written to it since.
    static CShortJgDefDlg dlg;
    return dlg;
}

void CShortJgDefDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBString(dx, "m_sJgGuiGe", m_r.m_sJgGuiGe);
    DDX_Text(dx, "m_fDatumWrapLen", m_r.m_fDatumWrapLen);
    DDX_Text(dx, "m_fOtherWrapLen", m_r.m_fOtherWrapLen);
    DDX_Radio(dx, "m_iPosForm", m_r.m_iPosForm);
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDV_MaxBytes(dx, "m_sPartNo", m_r.m_sPartNo, 15);
    DDX_Text(dx, "m_fDatumNormOffset", m_r.m_fDatumNormOffset);
    DDX_Text(dx, "m_fOtherNormOffset", m_r.m_fOtherNormOffset);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
    DDX_Text(dx, "m_sXPadNo", m_r.m_sXPadNo);
    DDV_MaxBytes(dx, "m_sXPadNo", m_r.m_sXPadNo, 15);
    DDX_Text(dx, "m_sYPadNo", m_r.m_sYPadNo);
    DDV_MaxBytes(dx, "m_sYPadNo", m_r.m_sYPadNo, 15);
}

void CShortJgDefDlgBehaviour::EnablePads(IDialogControls& c)
{
    // The difference is an integer, so 2 is the smallest that enables the pads, and only with
    // position form 2.
    const bool pads = m_r.m_nThickDiff > 1 && m_r.m_iPosForm == 2;
    c.Enable("m_sXPadNo", pads);
    c.Enable("m_sYPadNo", pads);
}

void CShortJgDefDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetCaption("短角钢定义");
    CComboItems sizes;
    FillJgGuiGeCombo(&sizes);
    c.SetItems("m_sJgGuiGe", sizes.items);
    // The record keeps the list position, 0 for Q235 and 1 for Q345, so reordering the items would
    // change what a stored value means.
    c.SetItems("m_iMaterial", { "Q235", "Q345" });
    EnablePads(c);
    UpdateData(c, false);
}

void CShortJgDefDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    // EnablePads looks at the record, not the controls, so the new choice must be read in first.
    // If the read fails, the pad edits keep their state.
    if (name == "m_iPosForm" && UpdateData(c, true))
        EnablePads(c);
}

// ---- 指定基点位置 -----------------------------------------------------------------------------

void CBasePointDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sHandle", m_r.m_sHandle);
    DDX_Check(dx, "m_bUseDatumPoint", m_r.m_bUseDatumPoint);
}

void CBasePointDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetCaption("指定基点位置");
    // The handle is shown in hexadecimal without a prefix, 26 as "1A", which ParseHexHandle can
    // read back on OK.
    m_r.m_sHandle = FormatText("%X", m_r.m_hDatumPoint);
    UpdateData(c, false);
}

bool CBasePointDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    // With the box unticked the typed handle is neither parsed nor looked up, and m_hDatumPoint
    // keeps its earlier value; a caller has to look at the flag before using it.
    if (!m_r.m_bUseDatumPoint)
        return true;
    m_r.m_hDatumPoint = ParseHexHandle(m_r.m_sHandle);
    CTower* tower = CTower::GetCurTower();
    // No current tower is reported in the same way as an unknown handle.
    if (!tower || !tower->DatumPoint.FromHandle(m_r.m_hDatumPoint)) {
        ShowMessage("没有找到指定的基准点！");
        return false;
    }
    return true;
}

// ---- 指定制弯面及制弯线 -------------------------------------------------------------------------

void CSpecZhiWanFaceVecDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Point(dx, "m_faceNorm", m_r.m_faceNorm);
    DDX_Point(dx, "m_lineVec", m_r.m_lineVec);
}

void CSpecZhiWanFaceVecDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name != "btnPasteNorm" && name != "btnPasteLine")
        return;
    // Both vectors are read before the paste, so edits typed into the other one are not lost when
    // the record is written back.
    if (!UpdateData(c, true))
        return;
    // What the clipboard does not give is 0, after its own message.
    f3dPoint p(0, 0, 0);
    ReadClipPoint(p);
    (name == "btnPasteNorm" ? m_r.m_faceNorm : m_r.m_lineVec) = p;
    UpdateData(c, false);
}

bool CSpecZhiWanFaceVecDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    // Absolute values keep components of opposite sign from cancelling: (1, -1, 0) sums to 2 and
    // passes, where a plain sum would give 0 and reject it.
    auto zero = [](const f3dPoint& v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) < 1e-9; };
    if (zero(m_r.m_faceNorm)) {
        ShowMessage("制弯面法线为空,请重新输入!");
        return false;
    }
    if (zero(m_r.m_lineVec)) {
        ShowMessage("制弯线方向矢量为空,请重新输入!");
        return false;
    }
    return true;
}

// ---- 修改角钢连接螺栓 ---------------------------------------------------------------------------

void CModifyJgLsDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBString(dx, "m_sLsGuiGe", m_r.m_sLsGuiGe);
    DDX_Text(dx, "m_fPos1", m_r.m_fPos1);
    DDX_Text(dx, "m_fPos2", m_r.m_fPos2);
    DDX_CBIndex(dx, "m_iPosMode", m_r.m_iPosMode);
    // The two labels are exchanged like the other fields, so a new label text shows only after the
    // record is written to the controls.
    DDX_Text(dx, "m_sLabel1", m_r.m_sLabel1);
    DDX_Text(dx, "m_sLabel2", m_r.m_sLabel2);
    DDX_Text(dx, "m_sRayJg", m_r.m_sRayJg);
}

void CModifyJgLsDlgBehaviour::ApplyMode(IDialogControls& c, bool opening)
{
    const int mode = m_r.m_iPosMode;
    const bool centres = mode == 1 || (opening && mode == 2);
    m_r.m_sLabel1 = centres ? "基准心距:" : "纵向位置:";
    m_r.m_sLabel2 = centres ? "射线心距:" : "横向位置:";
    // This tests the mode itself and not the label choice, so a dialog opened in mode 2 has the
    // centre distance labels with the ray handle disabled. Mode 1 also needs the opener's
    // permission.
    c.Enable("m_sRayJg", mode == 1 && m_r.m_bRayHandleAllowed);
}

void CModifyJgLsDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetCaption("修改角钢连接螺栓");
    CComboItems sizes;
    FillLsGuiGeCombo(&sizes);
    // The order is that of text, not of numbers: "10.9M20" would come before "6.8M20". Sorting
    // does not disturb the selection, because the size is exchanged as text and not as a list
    // position.
    std::sort(sizes.items.begin(), sizes.items.end(), [](const CString& a, const CString& b) { return a.Str() < b.Str(); });
    c.SetItems("m_sLsGuiGe", sizes.items);
    // The list position is the mode number that ApplyMode compares, so the items must stay in this
    // order.
    c.SetItems("m_iPosMode", { "0.孔距定位", "1.心线交点", "2.相对螺栓" });
    // The labels are set in the record before UpdateData sends it to the controls.
    ApplyMode(c, true);
    UpdateData(c, false);
}

void CModifyJgLsDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name == "m_iPosMode" && UpdateData(c, true)) {
        // This has to follow the read, which also covers the label fields, and come before the
        // write that shows the new labels.
        ApplyMode(c, false);
        UpdateData(c, false);
    }
}
