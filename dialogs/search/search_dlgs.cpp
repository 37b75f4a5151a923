// The search, display filter and node plate option dialogs on their named controls.
#include "dialogs/search/search_dlgs.h"

void CSearchPartDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sHexText", m_r.m_sHexText);
    DDX_Text(dx, "m_sDecText", m_r.m_sDecText);
    DDX_Check(dx, "m_bShowProperties", m_r.showProperties);
}

void CSearchPartDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // Both edits start from the same handle. Without a readable one they keep the texts already in
    // the record.
    if (const std::optional<uint32_t> h = m_r.GetHandle()) {
        m_r.m_sHexText = FormatText("%X", *h);
        m_r.m_sDecText = FormatText("%u", *h);
    }
    UpdateData(c, false);
    // The flag keeps its value; the check is not offered.
    c.Show("m_bShowProperties", false);
}

void CSearchPartDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    // Each edit is copied into the record before its rule runs, and only the opposite edit is
    // written. If the rule rejects the text, the opposite edit gets its previous value again.
    if (event != ControlEvent::Changed)
        return;
    if (name == "m_sHexText") {
        m_r.m_sHexText = c.GetText("m_sHexText");
        m_r.OnHexChanged();
        c.SetText("m_sDecText", m_r.m_sDecText);
    } else if (name == "m_sDecText") {
        m_r.m_sDecText = c.GetText("m_sDecText");
        m_r.OnDecChanged();
        c.SetText("m_sHexText", m_r.m_sHexText);
    }
}

bool CSearchPartDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    // The handle is the number of the decimal edit, which follows the other one.
    m_r.handleText.Empty();
    // Since the handle text was emptied, a decimal text that is blank, not all digits or beyond 32
    // bits leaves it empty, and GetHandle then returns nullopt instead of an earlier handle.
    m_r.OnDecChanged();
    return true;
}

namespace {

// Control names by check index, in the order of the table behind CheckText: entry 0 is letter 'T'
// of filter 0, entry 7 is '1' of filter 2. Swapping two names would make a box set the wrong
// letter.
const char* const kFilterChecks[CDisplayFilterRecord::kChecks] = { "m_bHead", "m_bBody", "m_bLeg", "m_bMain", "m_bDiagonal",
    "m_bHorizontal", "m_bAuxiliary", "m_bQuad1", "m_bQuad2", "m_bQuad3", "m_bQuad4", "m_bAnyFace", "m_bFront", "m_bBack",
    "m_bLeft", "m_bRight" };

} // namespace

void CDisplayFilterDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    for (int i = 0; i < CDisplayFilterRecord::kChecks; ++i)
        DDX_Check(dx, kFilterChecks[i], m_r.m_check[i]);
    DDX_Check(dx, "m_bShowLineNode", m_r.showLineNode);
    DDX_Check(dx, "m_bShowHiddenJg", m_r.showHiddenJg);
}

void CDisplayFilterDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The letters have to become checks before the controls are filled, or the boxes would not
    // show the view's filters.
    m_r.InitChecks();
    UpdateData(c, false);
}

bool CDisplayFilterDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    // The filter texts are rebuilt only after a successful read; until then they keep the letters
    // the dialog was opened with.
    m_r.ReadChecks();
    return true;
}

void CSharePlateJgDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_nLsNum", m_r.m_nLsNum);
    DDX_Text(dx, "m_nLsSpace", m_r.m_nLsSpace);
    DDX_Text(dx, "m_fEndSpace", m_r.m_fEndSpace, "%.0f");
    DDX_CBString(dx, "m_sLsGuiGe", m_r.m_sLsGuiGe);
    DDV_MaxBytes(dx, "m_sLsGuiGe", m_r.m_sLsGuiGe, 24);
}

void CSharePlateJgDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_sLsGuiGe", { "12", "16", "20", "24" });
    UpdateData(c, false);
}

// Reacts to picking and typing alike. It reads only the diameter, so a bolt count being edited is
// left alone.
void CSharePlateJgDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name != "m_sLsGuiGe")
        return;
    m_r.m_sLsGuiGe = c.GetText("m_sLsGuiGe");
    // A diameter without a row in the spacing table leaves the spacing and end distance in the
    // window untouched.
    if (!m_r.OnDiameterChanged())
        return;
    c.SetText("m_nLsSpace", FormatText("%d", m_r.m_nLsSpace));
    c.SetText("m_fEndSpace", FormatText("%.0f", m_r.m_fEndSpace));
}

void CStepBoltSpaceDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_nSpace", m_r.m_nSpace);
    DDV_MinMaxInt(dx, "m_nSpace", m_r.m_nSpace, 200, 2000);
    DDX_Text(dx, "m_sRemainLen", m_r.m_sRemainLen);
    DDX_Text(dx, "m_sCurJg", m_r.m_sCurJg);
    DDX_Text(dx, "m_sTotalLen", m_r.m_sTotalLen);
    DDX_CBString(dx, "m_sGuiGe", m_r.m_sGuiGe);
    DDX_Check(dx, "m_bAlternate", m_r.m_bAlternate);
    DDX_Radio(dx, "m_iWing", m_r.m_iWing);
    DDX_CBIndex(dx, "m_iGaugeLine", m_r.m_iGaugeLine);
    DDX_Text(dx, "m_nGauge", m_r.m_nGauge);
}

void CStepBoltSpaceDlgBehaviour::UpdateGauge(IDialogControls& c)
{
    // The rule needs the gauge line and leg now chosen in the window, so the controls are read
    // first. If that fails, the gauge and its lock stay as they are.
    if (!UpdateData(c, true))
        return;
    m_r.UpdateGauge();
    c.SetReadOnly("m_nGauge", !m_r.m_bGaugeEditable);
    UpdateData(c, false);
}

void CStepBoltSpaceDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_sGuiGe", { "4.8M16X180", "6.8M20X200", "6.8M24X240" });
    c.SetItems("m_iGaugeLine", { "g", "g1", "g2", "g3", "自定义" });
    // This must come before UpdateGauge, which starts by reading the controls back: unfilled ones
    // would overwrite the values set by the opener.
    UpdateData(c, false);
    // Locked beforehand, because UpdateGauge returns without setting the state if its read fails.
    c.SetReadOnly("m_nGauge", true);
    UpdateGauge(c);
}

void CStepBoltSpaceDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    // Choosing the other leg does not update the gauge; the next choice of a gauge line does.
    if (name == "m_iGaugeLine" && event == ControlEvent::Selected)
        UpdateGauge(c);
}
