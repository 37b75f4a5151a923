// The dialogs of the angle joint design and the behaviour of the joint properties.
#include "dialogs/joint/joint_design_dlgs.h"

#include "dialogs/data_exchange.h"
#include "dialogs/tools/cfgno_dlg.h"
#include "model/base/bitword.h"
#include "model/parts/joint/joint.h"
#include "model/parts/rodpart.h"
#include "model/tower/tower.h"
#include "model/library/library_combo.h"
#include "platform/ui.h"

#include <cstdio>
#include <string>

namespace {

// Moves values between the joint dialogs' named controls and their records, and applies the form
// rules while the user edits. The design dialog names a row control by field plus letter, so its
// loops rely on this letter order: indexes 0 to 3 are the angles, 4 to 7 the plates. Handlers that
// change several fields read the controls into the record, change the record and write it back, so
// typing not yet stored survives. The properties dialog hands edits to the methods of its record
// and finds the chosen part in the current tower by handle.
const char kRowLetters[] = "ABCDEFGH";

// The row must be 0 to 7 and is not checked here. RowName("m_nWidth", 4) gives "m_nWidthE".
std::string RowName(const char* field, int row)
{
    return std::string(field) + kRowLetters[row];
}

const std::vector<CString>& MaterialTexts()
{
    static const std::vector<CString> texts { "0.Q235", "1.Q345" };
    return texts;
}

// Rows enabled by form: A B C D E F, G and H by the filler flag except in form 0.
bool RowOn(int style, int row)
{
    // There are columns for A to F only, so the row must stay below 6; ApplyStyle decides G and H
    // itself.
    static const bool table[4][6] = {
        { false, true, false, false, false, false },
        { true, true, false, false, false, false },
        { true, false, false, false, true, true },
        { false, true, false, false, true, true },
    };
    if (style >= 0 && style <= 3)
        return table[style][row];
    // Forms 4 and 5 leave out C and D; the forms above them use all six rows.
    if (style == 4 || style == 5)
        return row != 2 && row != 3;
    return true;
}

} // namespace

const std::vector<CString>& JointStyleTexts()
{
    // The position in this list is the form index that JointStyleFitsKind and RowOn test, so
    // reordering the texts changes what a stored index means.
    static const std::vector<CString> texts { "0.外包铁", "1.内外包铁", "2.内包铁外包钢板", "3.内包钢板外包铁",
        "4.对角组合接头A", "5.对角组合接头B", "6.对角组合接头C", "7.对角组合接头D", "8.十字组合接头A",
        "9.十字组合接头B" };
    return texts;
}

bool JointStyleFitsKind(int style, int kind)
{
    // An unknown kind accepts no form. A form that passes is within 0 to 9, which ApplyStyle
    // relies on when it indexes the form texts.
    switch (kind) {
    case 0:
        return style >= 0 && style <= 3;
    case 1:
        return style >= 4 && style <= 7;
    case 2:
        return style == 8 || style == 9;
    default:
        return false;
    }
}

CDesJointDlg& JointDesignDlg()
{
    static CDesJointDlg dlg;
    return dlg;
}

void CDesJointDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iJointStyle", m_r.m_iJointStyle);
    DDX_CBIndex(dx, "m_iMirMsg", m_r.m_iMirMsg);
    DDX_Radio(dx, "m_iLsArrange", m_r.m_iLsArrange);
    DDX_Radio(dx, "m_iDownLsLayout", m_r.m_iDownLsLayout);
    DDX_Text(dx, "m_nUpOffset", m_r.m_nUpOffset);
    for (int i = 0; i < 4; ++i) {
        JointJgRow& row = m_r.jg[i];
        DDX_Text(dx, RowName("m_sPartNo", i).c_str(), row.partNo);
        // The limit counts bytes, so a Chinese character uses more than one. OnInitDialog gives
        // the edits the same limit; change both together.
        DDV_MaxBytes(dx, RowName("m_sPartNo", i).c_str(), row.partNo, 15);
        DDX_CBString(dx, RowName("m_sGuiGe", i).c_str(), row.guiGe);
        DDX_CBIndex(dx, RowName("m_iMaterial", i).c_str(), row.material);
        DDX_Text(dx, RowName("m_fOffsetX", i).c_str(), row.offsetX);
        DDX_Text(dx, RowName("m_fOffsetY", i).c_str(), row.offsetY);
    }
    for (int i = 0; i < 4; ++i) {
        // Plates start at letter E, so the names use i + 4 while the array uses i: plank[0] is row
        // E, plank[3] is row H.
        JointPlankRow& row = m_r.plank[i];
        DDX_Text(dx, RowName("m_sPartNo", i + 4).c_str(), row.partNo);
        DDV_MaxBytes(dx, RowName("m_sPartNo", i + 4).c_str(), row.partNo, 15);
        DDX_Text(dx, RowName("m_nWidth", i + 4).c_str(), row.width);
        DDX_Text(dx, RowName("m_nThick", i + 4).c_str(), row.thick);
        DDX_CBIndex(dx, RowName("m_iMaterial", i + 4).c_str(), row.material);
    }
}

void CDesJointDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iJointStyle", JointStyleTexts());
    c.SetItems("m_iMirMsg", { "0.无对称", "1.Y轴对称", "2.X轴对称", "3.Z轴对称", "4.XYZ对称" });
    std::vector<CString> sizes;
    // Table rows that give the same text are offered once, in the order of their first appearance.
    for (int i = 0; i < JgGuiGeTbl.rowCount && i < kLibraryMaxRows; ++i) {
        CString text = JgGuiGeComboText(JgGuiGeTbl.rows[i].wingWide, JgGuiGeTbl.rows[i].wingThick);
        bool seen = false;
        for (const CString& s : sizes)
            seen = seen || s == text;
        if (!seen)
            sizes.push_back(text);
    }
    for (int i = 0; i < 8; ++i) {
        c.SetItems(RowName("m_iMaterial", i).c_str(), MaterialTexts());
        c.SetMaxBytes(RowName("m_sPartNo", i).c_str(), 15);
        if (i < 4)
            c.SetItems(RowName("m_sGuiGe", i).c_str(), sizes);
    }
    m_shownStyle = JointStyleFitsKind(m_r.m_iJointStyle, m_r.m_iJgKind) ? m_r.m_iJointStyle : m_r.m_iJointStyle;
    // The record has to reach the controls before ApplyStyle, which starts by reading them back
    // and would otherwise replace the record with their initial contents. The lists are filled
    // earlier so that the stored indexes find their entries.
    UpdateData(c, false);
    ApplyStyle(c);
}

void CDesJointDlgBehaviour::ApplyStyle(IDialogControls& c)
{
    // Takes in everything typed so far, because the write-back at the end sets all the exchanged
    // fields again.
    UpdateData(c, true);
    if (!JointStyleFitsKind(m_r.m_iJointStyle, m_r.m_iJgKind)) {
        ShowMessage("选择了不适当的接头形式，接头形式回滚！");
        // m_shownStyle is the last form accepted, or the one the dialog opened with. If form 1 is
        // shown for kind 0 and 5 is chosen, the record goes back to 1.
        m_r.m_iJointStyle = m_shownStyle;
        UpdateData(c, false);
        // The restored form may not fit either: a dialog opened with form 0 for kind 1 comes here.
        // The rows then keep their state until a fitting form is chosen.
        if (!JointStyleFitsKind(m_r.m_iJointStyle, m_r.m_iJgKind))
            return;
    }
    m_shownStyle = m_r.m_iJointStyle;
    const int style = m_r.m_iJointStyle;
    for (int row = 0; row < 8; ++row) {
        // G and H need both the filler flag and a form other than 0. Testing row < 6 first keeps
        // RowOn inside its table.
        bool on = row < 6 ? RowOn(style, row) : (style != 0 && m_r.m_bFillPlank != 0);
        static const char* const jgFields[] = { "m_sPartNo", "m_sGuiGe", "m_iMaterial", "m_fOffsetX", "m_fOffsetY" };
        static const char* const plankFields[] = { "m_sPartNo", "m_nWidth", "m_nThick", "m_iMaterial" };
        if (row < 4) {
            for (const char* f : jgFields)
                c.Enable(RowName(f, row).c_str(), on);
        } else {
            for (const char* f : plankFields)
                c.Enable(RowName(f, row).c_str(), on);
        }
        // The thickness of G and H stays closed even when the row is in use. This has to come
        // after the loop above, which has just set the same control.
        if (row >= 6)
            c.Enable(RowName("m_nThick", row).c_str(), false);
    }
    c.SetText("m_sStyleName", JointStyleTexts()[static_cast<size_t>(style)]);
    UpdateData(c, false);
}

void CDesJointDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    (void)event;
    if (name == "m_iJointStyle") {
        ApplyStyle(c);
        return;
    }
    // A row control has at least one field character before its letter. This also keeps back()
    // from being called on an empty name.
    if (name.size() < 2)
        return;
    const char letter = name.back();
    // Only the last character is tested, so the field name left after cutting it off decides below
    // whether anything follows.
    const int row = letter >= 'A' && letter <= 'H' ? letter - 'A' : -1;
    if (row < 0)
        return;
    const std::string field = name.substr(0, name.size() - 1);
    // The copies below work on the record, so it must hold the new entry first.
    UpdateData(c, true);
    // A size flows down to the later angle rows and never up: choosing it in B sets C and D and
    // leaves A. D has no row after it.
    if (field == "m_sGuiGe" && row < 3) {
        for (int i = row + 1; i < 4; ++i)
            m_r.jg[i].guiGe = m_r.jg[row].guiGe;
    } else if (field == "m_iMaterial") {
        // Materials flow down through the angles like sizes, but plates go in pairs: E sets F
        // (plank[0] to plank[1]) and G sets H (plank[2] to plank[3]). A choice in F or H stays
        // there.
        if (row < 3) {
            for (int i = row + 1; i < 4; ++i)
                m_r.jg[i].material = m_r.jg[row].material;
        } else if (row == 4 || row == 6) {
            m_r.plank[row - 3].material = m_r.plank[row - 4].material;
        }
    } else if ((field == "m_nThick" || field == "m_nWidth") && (row == 4 || row == 6)) {
        // For row 4 these are plank[0] and plank[1], for row 6 plank[2] and plank[3]. Only the
        // dimension that was edited is copied.
        JointPlankRow& from = m_r.plank[row - 4];
        JointPlankRow& to = m_r.plank[row - 3];
        if (field == "m_nThick")
            to.thick = from.thick;
        else
            to.width = from.width;
    } else {
        // Leaves before the write-back, so typing a part number or an offset does not rewrite the
        // control being edited.
        return;
    }
    UpdateData(c, false);
}

// ---- "接头基准角钢设计" ------------------------------------------------------------------------

void CDesJointBaseJgDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sJgGuiGe", m_r.m_sJgGuiGe);
    DDX_CBString(dx, "m_sLsGuiGe", m_r.m_sLsGuiGe);
    DDX_Text(dx, "m_nLsNum", m_r.m_nLsNum);
    // A new record holds 0, which lies outside this range, so a count has to be set by the caller
    // or typed.
    DDV_MinMaxInt(dx, "m_nLsNum", m_r.m_nLsNum, 1, 100);
    DDX_Radio(dx, "m_iLsRows", m_r.m_iLsRows);
}

void CDesJointBaseJgDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_sLsGuiGe", { "12", "16", "20", "24" });
    c.SetReadOnly("m_sJgGuiGe", true);
    UpdateData(c, false);
}

// ---- "修改接头角钢准距" -----------------------------------------------------------------------

CJointGaugeDlg& JointGaugeDlg()
{
    static CJointGaugeDlg dlg;
    return dlg;
}

void CJointGaugeDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sGuiGe2", m_r.m_sGuiGe2);
    DDX_Text(dx, "m_sGuiGe1", m_r.m_sGuiGe1);
    // The index is the gauge order g, g1, g2, g3, and the name without a suffix is g: names2[1]
    // goes with g1 of base angle 2.
    const char* names2[] = { "m_nG2", "m_nG2_1", "m_nG2_2", "m_nG2_3" };
    const char* names1[] = { "m_nG1", "m_nG1_1", "m_nG1_2", "m_nG1_3" };
    for (int i = 0; i < 4; ++i) {
        DDX_Text(dx, names2[i], m_r.zhunJu2[i]);
        DDX_Text(dx, names1[i], m_r.zhunJu1[i]);
    }
}

// ---- "接头" ------------------------------------------------------------------------------------

void CJointDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sHandle", m_r.m_sHandle);
    DDX_CBIndex(dx, "m_iJointStyle", m_r.m_iJointStyle);
    DDX_Text(dx, "m_sCfgNo", m_r.m_sCfgNo);
    DDX_Text(dx, "m_nSegNo", m_r.m_nSegNo);
    DDX_CBIndex(dx, "m_iCurPart", m_r.m_iCurPart);
    DDX_Text(dx, "m_sKey", m_r.m_sKey);
    DDX_Text(dx, "m_sCurPartHandle", m_r.m_sCurPartHandle);
    DDX_Text(dx, "m_sJgPartNo", m_r.m_sJgPartNo);
    DDV_MaxBytes(dx, "m_sJgPartNo", m_r.m_sJgPartNo, 15);
    DDX_Text(dx, "m_sJgGuiGe", m_r.m_sJgGuiGe);
    DDX_CBIndex(dx, "m_iJgMaterial", m_r.m_iJgMaterial);
    DDX_Text(dx, "m_sPlankPartNo", m_r.m_sPlankPartNo);
    DDV_MaxBytes(dx, "m_sPlankPartNo", m_r.m_sPlankPartNo, 15);
    DDX_Text(dx, "m_nPlankThick", m_r.m_nPlankThick);
    DDX_CBIndex(dx, "m_iPlankMaterial", m_r.m_iPlankMaterial);
}

void CJointDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iJointStyle", JointStyleTexts());
    // The form is only displayed here; of the joint itself, this dialog changes the configuration
    // word.
    c.Enable("m_iJointStyle", false);
    c.SetItems("m_iJgMaterial", MaterialTexts());
    c.SetItems("m_iPlankMaterial", MaterialTexts());
    c.SetReadOnly("m_sCfgNo", true);
    c.SetReadOnly("m_nPlankThick", true);
    c.SetMaxBytes("m_sJgPartNo", 15);
    c.SetMaxBytes("m_sPlankPartNo", 15);
    std::vector<CString> items;
    for (const JointPartEntry& e : m_r.m_arrPart) {
        CString text;
        text.Format("%s", static_cast<const char*>(e.text));
        items.push_back(text);
    }
    // The entries keep the order of m_arrPart, because the chosen index is used directly to find
    // the part's handle. The list must be filled before ShowPart writes that index to the control.
    c.SetItems("m_iCurPart", items);
    ShowPart(c);
}

// Opens either the angle's number and material or the plate's, never both, then shows the record.
// Call it after the record has been brought up to date, since it overwrites the controls.
void CJointDlgBehaviour::ShowPart(IDialogControls& c)
{
    const bool jg = m_r.m_bJgEditable != 0;
    c.SetReadOnly("m_sJgPartNo", !jg);
    c.SetReadOnly("m_sPlankPartNo", jg);
    c.Enable("m_iJgMaterial", jg);
    c.Enable("m_iPlankMaterial", !jg);
    UpdateData(c, false);
}

void CJointDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    (void)event;
    CTower* tower = CTower::GetCurTower();
    // Looks the part up by handle at each use and gives null without a tower or when the index is
    // outside the list, such as -1 for no choice. Read the controls first, or the index may be an
    // old one.
    auto picked = [this, tower]() -> CPart* {
        if (!tower || m_r.m_iCurPart < 0 || m_r.m_iCurPart >= static_cast<int32_t>(m_r.m_arrPart.size()))
            return nullptr;
        return tower->FromHandle(m_r.m_arrPart[static_cast<size_t>(m_r.m_iCurPart)].handle);
    };
    if (name == "btnCfgNo") {
        if (!m_r.m_pJoint)
            return;
        CCfgNoDlg dlg;
        // The dialog edits a copy of the word, so leaving it without OK changes nothing. On OK the
        // joint and the displayed text are updated together.
        dlg.m_dwCfgNo = m_r.m_pJoint->cfgWord;
        if (RunDialog(dlg) == IDOK) {
            m_r.m_pJoint->cfgWord = dlg.m_dwCfgNo;
            m_r.m_pJoint->MarkModified();
            m_r.m_sCfgNo = BitWordToNoText(dlg.m_dwCfgNo);
            UpdateData(c, false);
        }
    } else if (name == "btnProp") {
        UpdateData(c, true);
        CPart* part = picked();
        if (!part) {
            ShowMessage("此构件不存在！");
            return;
        }
        if (m_r.showPartProperty)
            m_r.showPartProperty(part);
        // Selects the same part again after its own properties were shown, so that this dialog
        // works from the part's present state.
        m_r.OnSelectPart();
        if (part->partType == PART_TYPE_ROD) {
            const CRodPart* rod = static_cast<const CRodPart*>(part);
            // The part type is checked before the cast. The sizes are written without decimals:
            // width 90 and thickness 7 give "90X7".
            m_r.m_sJgGuiGe.Format("%.0fX%.0f", rod->GetWidth(), rod->GetThick());
        }
        ShowPart(c);
    } else if (name == "btnPartEditor") {
        UpdateData(c, true);
        CPart* part = picked();
        // The handle leaves through the record, with 0 for no part found; the dialog closes with
        // IDOK in both cases.
        m_r.m_hEditPart = part ? part->handle : 0;
        c.EndDialog(IDOK);
    } else if (name == "m_iCurPart") {
        UpdateData(c, true);
        m_r.OnSelectPart();
        ShowPart(c);
    } else if (name == "m_sJgPartNo" || name == "m_sPlankPartNo" || name == "m_iJgMaterial"
        || name == "m_iPlankMaterial") {
        // The record's methods take no arguments, so the new entry has to be in the record before
        // they are called.
        UpdateData(c, true);
        if (name == "m_sJgPartNo")
            m_r.OnJgPartNoChanged();
        else if (name == "m_sPlankPartNo")
            m_r.OnPlankPartNoChanged();
        else if (name == "m_iJgMaterial")
            m_r.OnJgMaterialChanged();
        else
            m_r.OnPlankMaterialChanged();
    }
}
