// The member link dialog on its named controls.
#include "dialogs/link/link_jg_dlg.h"

#include "dialogs/angle/jg_zhunju_dlg.h"
#include "dialogs/combo_items.h"
#include "model/base/utilities.h"
#include "model/library/library_combo.h"
#include "model/library/library_lookup.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The longest part number the members' field takes, in characters.
constexpr size_t kMaxPartNoChars = 15;
constexpr const char* kPartNoTooLong = "原始构件编号太长!";
// The symmetric numbers take eight code page 936 bytes.
constexpr int kMirNoBytes = 8;

// The largest bolt diameter a size may name, in millimetres.
constexpr int64_t kMaxBoltDiameter = 100;
constexpr const char* kBoltSizeRefused = "螺栓规格应为螺栓直径,如16或M16!";

// The position of a text is the symmetry value that EnableMirNumbers tests, so the order is fixed.
const char* const kLinkSymmetryTexts[5] = { "0.无对称", "1.Y轴对称", "2.X轴对称", "3.Z轴对称", "4.XYZ对称" };

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const CString& text)
{
    std::vector<std::string> out;
    const std::string& s = text.Str();
    for (size_t i = 0; i < s.size();) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 110xxxxx starts two bytes, 1110xxxx three, 11110xxx
        // four. A byte that fits no pattern counts as one character, so the loop moves on even
        // through malformed text.
        size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        // A last character cut short is taken with the bytes that are left.
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Reverses Characters: entries left unchanged give back the same bytes.
CString Join(const std::vector<std::string>& chars)
{
    std::string s;
    for (const std::string& c : chars)
        s += c;
    return CString(s);
}

// A bolt size as typed: the diameter, with or without the "M" its label shows ("16", "M16"). On
// OK anything else is refused with the reason (read as a number, "M16" made bolts of diameter 0);
// accepted, the record holds the diameter alone.
void DDV_BoltSize(CDataExchange& dx, const char* name, CString& size)
{
    // Runs only when the controls are read; showing the record leaves the size as it is.
    if (!dx.m_bSaveAndValidate)
        return;
    CString text = size;
    text.Trim();
    // One leading letter is removed, and the second trim lets "M 16" through as well.
    if (!text.IsEmpty() && (text[0] == 'M' || text[0] == 'm')) {
        text = text.Mid(1);
        text.Trim();
    }
    int64_t diameter = 0;
    // 1 and 100 are accepted, 0 and 101 refused. The range is tested before the value is narrowed
    // to int below.
    if (!ParseInteger(text, diameter) || diameter <= 0 || diameter > kMaxBoltDiameter)
        dx.Fail(name, kBoltSizeRefused);
    // The record gets one spelling for each diameter: both "m20" and " 20 " are stored as "20".
    size = FormatText("%d", static_cast<int>(diameter));
}

} // namespace

CLinkJgDlg& LinkJgDlg()
{
    static CLinkJgDlg dlg;
    return dlg;
}

const char* LinkBoltSizeForWidth(double wingWide)
{
    // The bounds belong to the larger bolt: 63 gives "20" and 140 gives "24". A width of 0 gives
    // "16".
    if (wingWide < 63)
        return "16";
    if (wingWide < 140)
        return "20";
    return "24";
}

void FollowPartNumber(const CString& number, CString& mirX, CString& mirY, CString& mirZ)
{
    mirZ = number;
    const std::vector<std::string> chars = Characters(number);
    // Lengths must agree before digits can be matched by place. Number "A12" with X "B7" has three
    // characters against two, so X becomes "A12".
    if (Characters(mirX).size() != chars.size()) {
        mirY = number;
        mirX = number;
    }
    // X is split again because it may just have been replaced.
    std::vector<std::string> x = Characters(mirX);
    // Only digits carry over, so letters that set the mirror number apart survive: number "A25"
    // with X "B13" gives "B25". The size test comes first, since a character of several bytes
    // cannot be an ASCII digit.
    for (size_t i = 0; i < chars.size() && i < x.size(); ++i)
        if (chars[i].size() == 1 && chars[i][0] >= '0' && chars[i][0] <= '9')
            x[i] = chars[i];
    mirX = Join(x);
    // Y has no digits merged of its own; whatever was typed there is replaced by X, even when the
    // lengths agreed.
    mirY = mirX;
}

void CLinkJgDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iSymmetry", m_r.m_iSymmetry);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
    DDX_Radio(dx, "m_iPosition", m_r.m_iPosition);
    DDX_Radio(dx, "m_iJgType", m_r.m_iJgType);
    DDX_Text(dx, "m_nStartLsCount", m_r.m_nStartLsCount);
    DDX_Text(dx, "m_nEndLsCount", m_r.m_nEndLsCount);
    DDX_CBString(dx, "m_sEndLsGuiGe", m_r.m_sEndLsGuiGe);
    // Has to follow the exchange of the same field directly, because it checks the text just read
    // and rewrites it in the record.
    DDV_BoltSize(dx, "m_sEndLsGuiGe", m_r.m_sEndLsGuiGe);
    DDX_CBString(dx, "m_sStartLsGuiGe", m_r.m_sStartLsGuiGe);
    DDV_BoltSize(dx, "m_sStartLsGuiGe", m_r.m_sStartLsGuiGe);
    DDX_Check(dx, "m_bMirSide", m_r.m_bMirSide);
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDV_MaxBytes(dx, "m_sPartNo", m_r.m_sPartNo, kMirNoBytes);
    DDX_Text(dx, "m_sMirXPartNo", m_r.m_sMirXPartNo);
    DDV_MaxBytes(dx, "m_sMirXPartNo", m_r.m_sMirXPartNo, kMirNoBytes);
    DDX_Text(dx, "m_sMirYPartNo", m_r.m_sMirYPartNo);
    DDV_MaxBytes(dx, "m_sMirYPartNo", m_r.m_sMirYPartNo, kMirNoBytes);
    DDX_Text(dx, "m_sMirZPartNo", m_r.m_sMirZPartNo);
    DDV_MaxBytes(dx, "m_sMirZPartNo", m_r.m_sMirZPartNo, kMirNoBytes);
    DDX_CBString(dx, "m_sJgGuiGe", m_r.m_sJgGuiGe);
    DDX_Text(dx, "m_fNominalSize", m_r.m_fNominalSize);
    DDX_Check(dx, "m_bSpecZhunJu", m_r.m_bSpecZhunJu);
    DDX_Check(dx, "m_bStartFlatPush", m_r.m_bStartFlatPush);
    DDX_Check(dx, "m_bEndFlatPush", m_r.m_bEndFlatPush);
    DDX_Check(dx, "m_bStartToBer", m_r.m_bStartToBer);
    DDX_Check(dx, "m_bEndToBer", m_r.m_bEndToBer);
}

void CLinkJgDlgBehaviour::EnableMirNumbers(IDialogControls& c)
{
    // The values run Y, X, Z, not X, Y, Z: 1 opens the Y number and 2 the X number. 4 opens all
    // three and 0 none. Closed fields are still filled when the part number changes.
    const int s = m_r.m_iSymmetry;
    c.Enable("m_sMirYPartNo", s == 1 || s == 4);
    c.Enable("m_sMirXPartNo", s == 2 || s == 4);
    c.Enable("m_sMirZPartNo", s == 3 || s == 4);
    c.Enable("m_sPartNo", true);
}

void CLinkJgDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetCaption("连接塔材");
    m_r.m_fNominalSize = 0;
    c.Show("btnZhunJu", m_r.m_bSpecZhunJu != 0);
    if (m_r.m_iViewType == 5) {
        c.Enable("m_bMirSide", false);
        // The record outlives the dialog, so disabling the box is not enough: a tick from an
        // earlier link would otherwise remain in force.
        m_r.m_bMirSide = 0;
    } else {
        c.Enable("m_bMirSide", true);
    }
    c.Enable("m_iSymmetry", m_r.m_bEnableSymmetry != 0);
    EnableMirNumbers(c);
    c.SetItems("m_iSymmetry", { kLinkSymmetryTexts, kLinkSymmetryTexts + 5 });
    c.SetItems("m_iMaterial", { "0.Q235", "1.Q345" });
    for (const char* name : { "m_sStartLsGuiGe", "m_sEndLsGuiGe" })
        c.SetItems(name, { "12", "16", "20", "24" });
    CComboItems sizes;
    FillJgGuiGeCombo(&sizes);
    c.SetItems("m_sJgGuiGe", sizes.items);
    // Comes last, after the record has been adjusted and the lists filled, so that the selections
    // are made in the final lists.
    UpdateData(c, false);
}

void CLinkJgDlgBehaviour::OnSizeChosen(IDialogControls& c)
{
    // Reads just this control and sets the bolt controls singly. A full UpdateData would also
    // check fields the user has not finished.
    const CString size = c.GetText("m_sJgGuiGe");
    double wide = 0, thick = 0;
    ParseJgGuiGe(size, wide, thick);
    m_r.m_sJgGuiGe = size;
    // Special gauges entered by the user are kept. Otherwise both legs take the gauges found for
    // the width; if none are found, the previous ones stay.
    if (!m_r.m_bSpecZhunJu) {
        JgZhunJu zj {};
        if (GetJgZhunJu(zj, wide)) {
            const int32_t g[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
            for (int i = 0; i < 4; ++i)
                m_r.m_gX[i] = m_r.m_gY[i] = g[i];
        }
    }
    // Both bolt sizes are replaced, including one the user had chosen, so a different bolt has to
    // be picked after the angle size.
    const char* bolt = LinkBoltSizeForWidth(wide);
    m_r.m_sStartLsGuiGe = m_r.m_sEndLsGuiGe = bolt;
    c.SetText("m_sStartLsGuiGe", bolt);
    c.SetText("m_sEndLsGuiGe", bolt);
}

void CLinkJgDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    // Only a choice from the list sets gauges and bolts; a size typed by hand does not.
    if (name == "m_sJgGuiGe" && event == ControlEvent::Selected) {
        OnSizeChosen(c);
    } else if (name == "m_sStartLsGuiGe") {
        // The end follows the start, whether chosen or typed.
        const CString size = c.GetText("m_sStartLsGuiGe");
        m_r.m_sStartLsGuiGe = m_r.m_sEndLsGuiGe = size;
        c.SetText("m_sEndLsGuiGe", size);
    } else if (name == "m_nStartLsCount" && event == ControlEvent::Changed) {
        int64_t n = 0;
        // Text that is no number, such as a field just emptied, leaves both counts in the record
        // and the end field untouched.
        if (ParseInteger(c.GetText("m_nStartLsCount"), n)) {
            m_r.m_nStartLsCount = m_r.m_nEndLsCount = static_cast<int32_t>(n);
            c.SetText("m_nEndLsCount", FormatText("%d", m_r.m_nEndLsCount));
        }
    } else if (name == "m_nEndLsCount" && event == ControlEvent::Changed) {
        int64_t n = 0;
        // The end count can differ from the start, but the next edit of the start count overwrites
        // it.
        if (ParseInteger(c.GetText("m_nEndLsCount"), n))
            m_r.m_nEndLsCount = static_cast<int32_t>(n);
    } else if (name == "m_sPartNo" && event == ControlEvent::Changed) {
        const CString number = c.GetText("m_sPartNo");
        if (Characters(number).size() > kMaxPartNoChars) {
            ShowMessage(kPartNoTooLong);
            // The record still holds the last accepted number, so it serves to undo the entry.
            c.SetText("m_sPartNo", m_r.m_sPartNo);
            return;
        }
        m_r.m_sPartNo = number;
        // X is taken from its control, because its present characters decide what FollowPartNumber
        // keeps. Y and Z are worked out anew.
        m_r.m_sMirXPartNo = c.GetText("m_sMirXPartNo");
        FollowPartNumber(number, m_r.m_sMirXPartNo, m_r.m_sMirYPartNo, m_r.m_sMirZPartNo);
        c.SetText("m_sMirXPartNo", m_r.m_sMirXPartNo);
        c.SetText("m_sMirYPartNo", m_r.m_sMirYPartNo);
        c.SetText("m_sMirZPartNo", m_r.m_sMirZPartNo);
    } else if (name == "m_sMirXPartNo" && event == ControlEvent::Changed) {
        if (Characters(c.GetText("m_sPartNo")).size() > kMaxPartNoChars) {
            ShowMessage(kPartNoTooLong);
            c.SetText("m_sMirXPartNo", m_r.m_sMirXPartNo);
            return;
        }
        // Y repeats X at each accepted edit of X. An entry made in Y itself lasts until X or the
        // part number changes again.
        m_r.m_sMirXPartNo = m_r.m_sMirYPartNo = c.GetText("m_sMirXPartNo");
        c.SetText("m_sMirYPartNo", m_r.m_sMirYPartNo);
    } else if (name == "m_iSymmetry") {
        m_r.m_iSymmetry = c.GetValue("m_iSymmetry");
        EnableMirNumbers(c);
    } else if (name == "m_bSpecZhunJu") {
        m_r.m_bSpecZhunJu = c.GetValue("m_bSpecZhunJu");
        c.Show("btnZhunJu", m_r.m_bSpecZhunJu != 0);
    } else if (name == "btnZhunJu") {
        // The button is shown only while special gauges are on, the same state in which
        // OnSizeChosen leaves both arrays alone.
        EditSpecialGauges(m_r.m_gX, m_r.m_gY);
    }
}
