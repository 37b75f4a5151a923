// "螺栓属性" on its named controls.
#include "dialogs/props/ls_prop_dlg.h"

#include "dialogs/combo_items.h"
#include "dialogs/props/props_text.h"
#include "dialogs/tools/cfgno_dlg.h"
#include "model/base/bitword.h"
#include "model/library/library_bolt.h"
#include "model/library/library_combo.h"
#include "model/base/clipboard_files.h"

#include <cmath>
#include <cstring>

// Runs the bolt property dialog on its named controls, with the record m_r standing between the
// controls and the bolt. Opening copies the bolt's design data into the record, sets up the boxes
// for the stored gasket kind and shows the result. Handlers that change several fields first read
// the controls into the record, then change it and show it again, so typed values survive. OK
// reads the controls a last time and stores the gasket fields in the record and the design data
// and leg word in the bolt. The hole diameter table serves the size list.
double LsHoleDiameter(int diameter)
{
    switch (diameter) {
    case 12: return 13.5;
    case 16: return 17.5;
    case 20: return 21.5;
    case 24: return 25.5;
    case 27: return 35;
    case 30: return 40;
    case 36: return 45;
    case 42: return 55;
    // Catches every size that is not listed, small ones too: 14 gives 60 just as 48 does.
    default: return 60;
    }
}

void CLsPropDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBString(dx, "m_sGuiGe", m_r.m_sGuiGe);
    DDX_Text(dx, "m_fHoleD", m_r.m_fHoleD);
    DDX_Point(dx, "m_pos", m_r.m_pos);
    DDX_Text(dx, "m_sHandle", m_r.m_sHandle);
    DDX_Text(dx, "m_fThroughThick", m_r.m_fThroughThick);
    DDX_Check(dx, "m_iSpringWasher", m_r.m_iSpringWasher);
    DDX_Check(dx, "m_bDoubleNut", m_r.m_bDoubleNut);
    DDX_Check(dx, "m_bFootNail", m_r.m_bFootNail);
    DDX_Check(dx, "m_iAntiTheft", m_r.m_iAntiTheft);
    DDX_Text(dx, "m_nWasherCount", m_r.m_nWasherCount);
    DDX_Check(dx, "m_bPadMaster", m_r.m_bPadMaster);
    DDX_Point(dx, "m_norm", m_r.m_norm);
    // The text is a local copy made from the word, so what is read back from the box is dropped;
    // the word itself changes through btnRayNo.
    CString rayNo = BitWordToNoText(m_r.m_dwRayNo);
    DDX_Text(dx, "m_sRayNo", rayNo);
    DDX_CBIndex(dx, "m_iStatType", m_r.m_iStatType);
    DDX_Check(dx, "m_bNonStatHole", m_r.m_bNonStatHole);
    DDX_CBIndex(dx, "m_iPadType", m_r.m_iPadType);
    DDX_Text(dx, "m_nWasherThick", m_r.m_nWasherThick);
    DDX_Text(dx, "m_fOffset", m_r.m_fOffset);
    DDX_Text(dx, "m_sPadHandle", m_r.m_sPadHandle);
}

void CLsPropDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    CComboItems sizes;
    FillLsGuiGeCombo(&sizes);
    // The record works on copies of the design data and the leg word; OnOK writes them back, so
    // the bolt keeps its own until then.
    if (CLsPart* bolt = m_r.m_pLs) {
        m_r.m_posDesign = bolt->PosDesign();
        m_r.m_normDesign = bolt->NormDesign();
        m_r.m_dwRayNo = bolt->rayNoWord;
    }
    // The first entry that begins with the size text, else the text as a new entry.
    int at = sizes.FindString(-1, m_r.m_sGuiGe);
    if (at < 0)
        at = sizes.AddString(m_r.m_sGuiGe);
    c.SetItems("m_sGuiGe", sizes.items);
    // Remainders of a calculation such as -3e-12 become a plain 0 before they are shown.
    for (double* v : { &m_r.m_pos.x, &m_r.m_pos.y, &m_r.m_pos.z, &m_r.m_norm.x, &m_r.m_norm.y, &m_r.m_norm.z })
        if (std::fabs(*v) < 1e-9)
            *v = 0;
    for (const char* axis : { "m_posX", "m_posY", "m_posZ" })
        c.SetReadOnly(axis, !m_r.m_bPosEditable);
    c.Enable("btnPastePos", m_r.m_bPosEditable != 0);
    // A manual normal design owns the normal, so its boxes are locked; without a bolt they stay
    // open.
    const bool fixedNorm = m_r.m_pLs && m_r.m_normDesign.bManual;
    for (const char* axis : { "m_normX", "m_normY", "m_normZ" })
        c.SetReadOnly(axis, fixedNorm);
    // Has to be set before EnablePad, which decides by it; any gasket type other than 1 shows as
    // 0.
    m_r.m_iPadType = m_r.m_gasket.gasketType == 1 ? 1 : 0;
    EnablePad(c, true);
    c.Enable("m_iStatType", !m_r.m_bNonStatHole);
    UpdateData(c, false);
    // Selects by index once UpdateData has filled the controls, because the entry found may only
    // begin with the size text and be longer than it.
    c.SetValue("m_sGuiGe", at);
}

// Switches between the washer boxes and the pad boxes by m_iPadType, which must be current. With
// fill it loads the chosen kind from the gasket into the record only, so the caller has to follow
// with UpdateData(c, false).
void CLsPropDlgBehaviour::EnablePad(IDialogControls& c, bool fill)
{
    const bool pad = m_r.m_iPadType == 1;
    for (const char* name : { "m_nWasherThick", "m_nWasherCount", "m_fOffset" })
        c.Enable(name, !pad);
    c.Enable("m_sPadHandle", pad);
    c.Enable("m_bPadMaster", pad);
    if (!fill)
        return;
    if (pad) {
        m_r.m_sPadHandle.Format("%X", m_r.m_gasket.padHandle);
        // A pad that has just been chosen over a stored washer starts with the flag at 0.
        m_r.m_bPadMaster = m_r.m_gasket.gasketType == 1 ? m_r.m_gasket.padMaster : 0;
    } else if (m_r.m_gasket.gasketType != 1) {
        // Only a stored washer is loaded; after a switch away from a stored pad the record keeps
        // the washer values it has.
        m_r.m_nWasherThick = m_r.m_gasket.thick;
        m_r.m_nWasherCount = m_r.m_gasket.count;
        m_r.m_fOffset = m_r.m_gasket.offset;
    }
}

void CLsPropDlgBehaviour::OnPickSize(IDialogControls& c)
{
    const int at = c.GetValue("m_sGuiGe");
    const auto items = c.GetItems("m_sGuiGe");
    if (at < 0 || at >= static_cast<int>(items.size()))
        return;
    m_r.m_sGuiGe = items[static_cast<size_t>(at)];
    CLsPart scratch;
    if (!ParseLsGuiGe(m_r.m_sGuiGe, &scratch)) {
        ShowMessage("不合理的螺栓规格!");
        UpdateData(c, true);
        UpdateData(c, false);
    }
    // Diameter 20 gives 21.5, shown with one decimal. Only this box is written, so text typed
    // elsewhere stays.
    m_r.m_fHoleD = LsHoleDiameter(scratch.GetDiameter());
    c.SetText("m_fHoleD", NumberText(m_r.m_fHoleD, "%.1f"));
}

// Works out the size anew from grip and nut: a scratch bolt takes the current size, thickness and
// nut flag, and CalGuiGe settles the rest. Grade 6.8, diameter 20 and length 65 come back as
// 6.8M20X65. If CalGuiGe fails, the old size stays.
void CLsPropDlgBehaviour::OnGripOrNut(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return;
    CLsPart scratch;
    ParseLsGuiGe(m_r.m_sGuiGe, &scratch);
    scratch.throughThick = m_r.m_fThroughThick;
    scratch.doubleNut = m_r.m_bDoubleNut;
    if (scratch.CalGuiGe())
        m_r.m_sGuiGe.Format("%sM%dX%.0f", scratch.grade, scratch.GetDiameter(), scratch.GetLength());
    UpdateData(c, false);
}

void CLsPropDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "m_sGuiGe") {
        OnPickSize(c);
    } else if (name == "m_fThroughThick" || name == "m_bDoubleNut") {
        OnGripOrNut(c);
    } else if (name == "btnCopyPos" || name == "btnCopyNorm") {
        if (UpdateData(c, true))
            WriteClipPoint(name == "btnCopyPos" ? m_r.m_pos : m_r.m_norm);
    } else if (name == "btnPastePos" || name == "btnPasteNorm") {
        f3dPoint point;
        // Reading the controls first keeps the other typed values through the redraw below.
        if (!UpdateData(c, true) || !ReadClipPoint(point))
            return;
        (name == "btnPastePos" ? m_r.m_pos : m_r.m_norm) = point;
        UpdateData(c, false);
    } else if (name == "btnRayNo") {
        if (EditNumberMask(m_r.m_dwRayNo, 1))
            c.SetText("m_sRayNo", BitWordToNoText(m_r.m_dwRayNo));
    } else if (name == "btnDesignPos") {
        OnDesignPos(c);
    } else if (name == "btnDesignNorm") {
        OnDesignNorm(c);
    } else if (name == "m_posY" && event == ControlEvent::Changed) {
        OnPosYChanged(c);
    } else if (name == "m_fHoleD") {
        UpdateData(c, true);
    } else if (name == "m_bNonStatHole" && event == ControlEvent::Clicked) {
        if (!UpdateData(c, true))
            return;
        // A hole outside the statistics has type 0. The reset must precede UpdateData, which shows
        // it in the box now locked.
        if (m_r.m_bNonStatHole)
            m_r.m_iStatType = 0;
        c.Enable("m_iStatType", !m_r.m_bNonStatHole);
        UpdateData(c, false);
    } else if (name == "m_iPadType") {
        if (!UpdateData(c, true))
            return;
        EnablePad(c, true);
        UpdateData(c, false);
    }
}

bool CLsPropDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    // Set before the branch below, which stores the fields of this kind and does not write those
    // of the other.
    m_r.m_gasket.gasketType = m_r.m_iPadType == 1 ? 1 : 0;
    if (CLsPart* bolt = m_r.m_pLs) {
        bolt->EditPosDesign() = m_r.m_posDesign;
        bolt->EditNormDesign() = m_r.m_normDesign;
        bolt->rayNoWord = m_r.m_dwRayNo;
    }
    if (m_r.m_gasket.gasketType == 1) {
        // An empty box stores handle 0.
        uint32_t handle = 0;
        if (!m_r.m_sPadHandle.IsEmpty())
            ParseHandleText(m_r.m_sPadHandle, handle);
        m_r.m_gasket.padHandle = handle;
        m_r.m_gasket.padMaster = m_r.m_bPadMaster;
    } else {
        m_r.m_gasket.thick = m_r.m_nWasherThick;
        m_r.m_gasket.count = m_r.m_nWasherCount;
        m_r.m_gasket.offset = m_r.m_fOffset;
    }
    return true;
}
