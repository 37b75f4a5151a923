// The angle-end dialogs on their named controls.
#include "dialogs/plate/jg_end_dlgs.h"

#include "dialogs/angle/short_jg_dlgs.h"
#include "model/library/library_lookup.h"
#include "platform/ui.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Runs the dialogs for an angle's end bolts, its oddment and the filler plates. Opening first
// adjusts the record and greys what does not apply, then fills the controls from it. A handler
// that needs current input reads the controls into the record, derives spacings or enabled states,
// and writes the results back. The bolt list is the exception: while its dialog is open the rows
// themselves hold the working data as text, and the record's vector is rebuilt from them on OK.
const std::vector<CString> kRows = { "0.单排", "1.双排" };
// Columns 0 to 8 as FillRow writes them. DeleteRow copies this many cells per row, so a new column
// must be counted here, or its values would stay behind when rows move up.
constexpr int kListColumns = 9;

// The spacing record of the diameter typed in a size combo; false when the table has none.
bool SpaceOfDiameterText(const CString& text, LsSpace& space)
{
    // atoi takes the leading digits, so "20" looks up 20, while text without a leading number
    // looks up 0.
    return GetLsSpace(space, std::atoi(text.GetString())) != 0;
}

// Strips spaces and tabs at both ends; "  12 " gives "12" and a blank text gives an empty one. The
// mode texts are compared exactly, so cells pass through here first.
CString Trimmed(const CString& text)
{
    const std::string& s = text.Str();
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return CString();
    const size_t last = s.find_last_not_of(" \t");
    return CString(s.substr(first, last - first + 1));
}

CString Printed(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

CString PrintedInt(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

void FillRow(IDialogControls& c, int row, const LsPosItem& item)
{
    const char* list = "m_lsList";
    // strnlen stops at the 16 bytes of the field, so the copy stays inside it even if no
    // terminator is found.
    c.SetCell(list, row, 0, CString(std::string(item.size, strnlen(item.size, sizeof(item.size)))));
    c.SetCell(list, row, 1, LsPosModeText(item.posMode));
    // "%f" prints six decimals, 35.5 as "35.500000". OnOK parses these texts, so a value comes
    // back rounded to that precision even when its row was never edited.
    c.SetCell(list, row, 2, Trimmed(Printed("%f", item.lenPos)));
    c.SetCell(list, row, 3, Trimmed(Printed("%f", item.wingPos)));
    c.SetCell(list, row, 4, Trimmed(Printed("%f", item.gripThick)));
    c.SetCell(list, row, 5, Trimmed(Printed("%f", item.depthOffset)));
    CString handle;
    // Hexadecimal with a prefix: handle 26 shows as "0X1A". EditRow strips the prefix and OnOK
    // parses it in base 16.
    handle.Format("0X%X", item.crossJgHandle);
    c.SetCell(list, row, 6, handle);
    c.SetCell(list, row, 7, Trimmed(PrintedInt("%d", item.rayNo)));
    c.SetCell(list, row, 8, Trimmed(PrintedInt("%d", item.datumLsFlag)));
}

} // namespace

const char* LsPosModeText(int mode)
{
    if (mode == 0)
        return "孔距定位";
    if (mode == 1)
        return "心线交点";
    return "相对螺栓";
}

// Inverse of LsPosModeText for 0, 1 and 2. The match is exact and everything unknown becomes 2, so
// changing a text there without changing it here would turn that mode into 2 on OK.
int LsPosModeOfText(const CString& text)
{
    if (text == CString("孔距定位"))
        return 0;
    if (text == CString("心线交点"))
        return 1;
    return 2;
}

const std::vector<CString>& BoltDiameterItems()
{
    static const std::vector<CString> items = { "12", "16", "20", "24" };
    return items;
}

// The limits are inclusive and sizes between them take the next step up: 16 gives 20, 18 gives 25,
// 24 gives 30.
int OuterHoleGapOf(int diameter)
{
    if (diameter <= 12)
        return 15;
    if (diameter <= 16)
        return 20;
    if (diameter <= 20)
        return 25;
    return 30;
}

// ---- "角钢连接端参数设定" ------------------------------------------------------------------------

void CJgEndParaDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sJgGuiGe", m_r.m_sJgGuiGe);
    // The diameter is kept as the combo's text, the row choice below as an index where 1 means
    // double row.
    DDX_CBString(dx, "m_sLsDiameter", m_r.m_sLsDiameter);
    DDX_CBIndex(dx, "m_iLsRows", m_r.m_iLsRows);
    DDX_Check(dx, "m_bSymmetric", m_r.m_bSymmetric);
    DDX_Check(dx, "m_bFirstLsOnBase", m_r.m_bFirstLsOnBase);
    DDX_Text(dx, "m_nLsCount", m_r.m_nLsCount);
    DDX_Text(dx, "m_nLsSpace", m_r.m_nLsSpace);
    DDX_Text(dx, "m_nEndSpace", m_r.m_nEndSpace);
    DDX_Radio(dx, "m_iArrange", m_r.m_iArrange);
    DDX_Text(dx, "m_nG", m_r.m_nG);
    DDX_Text(dx, "m_nG1", m_r.m_nG1);
    DDX_Text(dx, "m_nG2", m_r.m_nG2);
    DDX_Text(dx, "m_nOuterHoleGap", m_r.m_nOuterHoleGap);
    DDX_Text(dx, "m_fBerOffset", m_r.m_fBerOffset);
}

void CJgEndParaDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_sLsDiameter", BoltDiameterItems());
    c.SetItems("m_iLsRows", kRows);
    c.SetReadOnly("m_sJgGuiGe", true);
    c.SetReadOnly("m_nG", true);
    // Double row needs more than four bolts: with 4 the choice falls back to single, with 5 it
    // stays. The count alone does not grey the combo; only the flag does that.
    if (!m_r.m_bDoubleRowAllowed || m_r.m_nLsCount <= 4)
        m_r.m_iLsRows = 0;
    // Without a positive g1 double row is ruled out altogether. The flag is cleared in the record
    // too, so the combo is greyed below.
    if (m_r.m_nG1 <= 0) {
        m_r.m_iLsRows = 0;
        m_r.m_bDoubleRowAllowed = 0;
    }
    c.Enable("m_iLsRows", m_r.m_bDoubleRowAllowed != 0);
    // The symmetric box can be used only if it is set when the dialog opens; a record that arrives
    // with it clear keeps it greyed.
    c.Enable("m_bSymmetric", m_r.m_bSymmetric != 0);
    c.Enable("m_nOuterHoleGap", m_r.m_bOuterGapA || m_r.m_bOuterGapB);
    c.Enable("m_bFirstLsOnBase", !m_r.m_bSymmetric);
    // Only the second gap flag fixes the layout; the first one merely opens the gap field.
    const bool fixed = m_r.m_bOuterGapB != 0;
    for (const char* name : { "m_fBerOffset", "radioArrange0", "radioArrange1", "m_nG1", "m_nG2" })
        c.Enable(name, !fixed);
    // Comes last so that the row choice corrected above is what the combo shows.
    UpdateData(c, false);
}

void CJgEndParaDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "m_sLsDiameter" && event == ControlEvent::Selected) {
        // The controls are read first because the full refresh below would otherwise overwrite
        // unsaved typing with old record values. If reading fails, nothing is changed.
        if (!UpdateData(c, true))
            return;
        LsSpace space {};
        if (!SpaceOfDiameterText(m_r.m_sLsDiameter, space))
            return;
        // Spacing depends on diameter and row count together, so both selection handlers derive
        // it. End distance and hole gap follow the diameter alone.
        m_r.m_nLsSpace = m_r.m_iLsRows == 1 ? space.doubleRowSpace : space.singleRowSpace;
        m_r.m_nEndSpace = space.endSpace;
        m_r.m_nOuterHoleGap = OuterHoleGapOf(space.diameter);
        UpdateData(c, false);
    } else if (name == "m_iLsRows" && event == ControlEvent::Selected) {
        if (!UpdateData(c, true))
            return;
        LsSpace space {};
        if (!SpaceOfDiameterText(m_r.m_sLsDiameter, space))
            return;
        // Only these two controls are written. The record keeps the spacings read above until the
        // next exchange picks up the new texts.
        c.SetText("m_nLsSpace", PrintedInt("%d", m_r.m_iLsRows == 1 ? space.doubleRowSpace : space.singleRowSpace));
        c.SetText("m_nEndSpace", PrintedInt("%d", space.endSpace));
    } else if (name == "m_bSymmetric" && event == ControlEvent::Clicked) {
        if (!UpdateData(c, true))
            return;
        // A symmetric layout and a first bolt on the base point exclude each other: ticking the
        // first clears the second in both record and control, then greys it. Unticking makes it
        // available again but does not restore its tick.
        if (m_r.m_bSymmetric) {
            m_r.m_bFirstLsOnBase = 0;
            c.SetValue("m_bFirstLsOnBase", 0);
        }
        c.Enable("m_bFirstLsOnBase", !m_r.m_bSymmetric);
    }
}

// ---- "角钢正负头及螺栓设计" ----------------------------------------------------------------------

void CJgOddLsDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sJgGuiGe", m_r.m_sJgGuiGe);
    DDX_Text(dx, "m_nG", m_r.m_nG);
    DDX_Text(dx, "m_nG1", m_r.m_nG1);
    DDX_Text(dx, "m_nG2", m_r.m_nG2);
    DDX_Text(dx, "m_fOddment", m_r.m_fOddment);
    DDX_Text(dx, "m_sWingOddment", m_r.m_sWingOddment);
    DDX_Check(dx, "m_bAutoCorrect", m_r.m_bAutoCorrect);
    DDX_Text(dx, "m_nBerSideWidth", m_r.m_nBerSideWidth);
    DDX_Text(dx, "m_nWingSideWidth", m_r.m_nWingSideWidth);
    DDX_Check(dx, "m_bStdProfile", m_r.m_bStdProfile);
}

void CJgOddLsDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    for (const char* name : { "m_nG", "m_nG1", "m_nG2" })
        c.SetReadOnly(name, true);
    if (m_r.m_bWidthsLocked) {
        c.Enable("m_nBerSideWidth", false);
        c.Enable("m_nWingSideWidth", false);
    }
    c.Enable("m_fOddment", m_r.m_bOddmentEditable != 0);
    // The rows must exist before FillRow can set their cells.
    c.SetRowCount("m_lsList", static_cast<int>(m_r.m_lsList.size()));
    for (size_t i = 0; i < m_r.m_lsList.size(); ++i)
        FillRow(c, static_cast<int>(i), m_r.m_lsList[i]);
    UpdateData(c, false);
}

void CJgOddLsDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "m_lsList" && event == ControlEvent::DeleteKey) {
        // The list's value serves as the row number; DeleteRow and EditRow both reject one outside
        // the list, such as a negative value.
        DeleteRow(c, c.GetValue("m_lsList"));
    } else if (name == "m_lsList" && (event == ControlEvent::EditKey || event == ControlEvent::Clicked)) {
        EditRow(c, c.GetValue("m_lsList"));
    } else if (name == "m_bStdProfile" && event == ControlEvent::Clicked) {
        if (!UpdateData(c, true))
            return;
        c.Enable("m_nBerSideWidth", !m_r.m_bStdProfile);
        c.Enable("m_nWingSideWidth", !m_r.m_bStdProfile);
        // Both widths return to the standard value on either change of the box, ticked or cleared.
        // Clearing it therefore starts editing from the standard widths, not from earlier ones.
        m_r.m_nBerSideWidth = m_r.m_nWingSideWidth = m_r.m_nStdWidth;
        UpdateData(c, false);
    }
}

// Works on the displayed cells alone, so cancelling the dialog leaves the record's list as it was.
void CJgOddLsDlgBehaviour::DeleteRow(IDialogControls& c, int row)
{
    const char* list = "m_lsList";
    const int rows = c.GetRowCount(list);
    if (row < 0 || row >= rows)
        return;
    // Each later row moves up one place, then the last is dropped. Deleting row 1 of 4 copies row
    // 2 to 1 and row 3 to 2, and the count becomes 3. Going upwards matters: each row is read
    // before it is overwritten.
    for (int r = row; r + 1 < rows; ++r)
        for (int col = 0; col < kListColumns; ++col)
            c.SetCell(list, r, col, c.GetCell(list, r + 1, col));
    c.SetRowCount(list, rows - 1);
}

// Cells go into a temporary record, the row editor runs on it, and its results return to the same
// cells. Thickness, depth offset, ray number and datum flag are not passed, so those columns keep
// their texts.
void CJgOddLsDlgBehaviour::EditRow(IDialogControls& c, int row)
{
    const char* list = "m_lsList";
    if (row < 0 || row >= c.GetRowCount(list))
        return;
    CModifyJgLsDlg dlg;
    dlg.m_sLsGuiGe = c.GetCell(list, row, 0);
    dlg.m_iPosMode = LsPosModeOfText(Trimmed(c.GetCell(list, row, 1)));
    dlg.m_fPos1 = std::atof(c.GetCell(list, row, 2).GetString());
    dlg.m_fPos2 = std::atof(c.GetCell(list, row, 3).GetString());
    // The column shows the handle as "0X%X"; the editor's edit follows its own "0X".
    std::string handle = Trimmed(c.GetCell(list, row, 6)).Str();
    // "0X1A" goes to the editor as "1A". The prefix is put back after OK, so leaving it on here
    // would double it.
    if (handle.size() >= 2 && handle[0] == '0' && (handle[1] == 'X' || handle[1] == 'x'))
        handle.erase(0, 2);
    dlg.m_sRayJg = CString(handle);
    dlg.m_bRayHandleAllowed = m_r.m_bRayHandleAllowed;
    if (RunDialog(dlg) != IDOK)
        return;
    c.SetCell(list, row, 0, dlg.m_sLsGuiGe);
    c.SetCell(list, row, 1, LsPosModeText(dlg.m_iPosMode));
    c.SetCell(list, row, 2, Trimmed(Printed("%f", dlg.m_fPos1)));
    c.SetCell(list, row, 3, Trimmed(Printed("%f", dlg.m_fPos2)));
    CString ray;
    // An empty handle becomes "0X", which OnOK reads as 0.
    ray.Format("0X%s", Trimmed(dlg.m_sRayJg).GetString());
    c.SetCell(list, row, 6, ray);
}

bool CJgOddLsDlgBehaviour::OnOK(IDialogControls& c)
{
    const char* list = "m_lsList";
    std::vector<LsPosItem> items;
    const int rows = c.GetRowCount(list);
    for (int r = 0; r < rows; ++r) {
        // A fresh item starts zeroed. The copy below fills at most 15 of the 16 bytes, so the last
        // stays zero and ends the text.
        LsPosItem item;
        const std::string size = c.GetCell(list, r, 0).Str();
        std::strncpy(item.size, size.c_str(), sizeof(item.size) - 1); // at most 15 characters
        item.posMode = LsPosModeOfText(Trimmed(c.GetCell(list, r, 1)));
        item.lenPos = std::atof(c.GetCell(list, r, 2).GetString());
        item.wingPos = std::atof(c.GetCell(list, r, 3).GetString());
        item.gripThick = std::atof(c.GetCell(list, r, 4).GetString());
        item.depthOffset = std::atof(c.GetCell(list, r, 5).GetString());
        // Base 16 accepts the "0X" prefix, so "0X1A" gives 26. Text that is not hexadecimal gives
        // 0.
        item.crossJgHandle = static_cast<uint32_t>(std::strtoul(c.GetCell(list, r, 6).GetString(), nullptr, 16));
        item.rayNo = std::atoi(c.GetCell(list, r, 7).GetString());
        item.datumLsFlag = std::atoi(c.GetCell(list, r, 8).GetString());
        items.push_back(item);
    }
    // The new list replaces the old one instead of being appended, so pressing OK again after a
    // failed exchange does not duplicate rows. The exchange result is returned as the outcome of
    // OK.
    m_r.m_lsList = std::move(items);
    return UpdateData(c, true);
}

// ---- "布置角钢端螺栓" ---------------------------------------------------------------------------

void CLayJgEndLsDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sJgGuiGe", m_r.m_sJgGuiGe);
    DDX_CBString(dx, "m_sLsDiameter", m_r.m_sLsDiameter);
    DDX_CBIndex(dx, "m_iLsRows", m_r.m_iLsRows);
    DDX_Text(dx, "m_nLsCount", m_r.m_nLsCount);
    DDX_Text(dx, "m_nLsSpace", m_r.m_nLsSpace);
    DDX_Text(dx, "m_nEndSpace", m_r.m_nEndSpace);
    DDX_Radio(dx, "m_iArrange", m_r.m_iArrange);
    DDX_Text(dx, "m_nG", m_r.m_nG);
    DDX_Text(dx, "m_nG1", m_r.m_nG1);
    DDX_Text(dx, "m_nG2", m_r.m_nG2);
    DDX_Radio(dx, "m_iEnd", m_r.m_iEnd);
    DDX_Text(dx, "m_fBerOffset", m_r.m_fBerOffset);
}

void CLayJgEndLsDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_sLsDiameter", BoltDiameterItems());
    c.SetItems("m_iLsRows", kRows);
    c.SetReadOnly("m_sJgGuiGe", true);
    c.SetReadOnly("m_nG", true);
    // Value 2 is the middle position; a dialog opened on it does not offer the start.
    if (m_r.m_iEnd == 2)
        c.Enable("radioEndStart", false);
    UpdateData(c, false);
}

void CLayJgEndLsDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    // The group may report under its own name or that of a single button, so all are accepted,
    // whatever the event.
    if (name == "m_iEnd" || name == "radioEndStart" || name == "radioEndEnd" || name == "radioEndMid") {
        if (!UpdateData(c, true))
            return;
        // The offset can be entered for the start or the end, not for the middle.
        c.Enable("m_fBerOffset", m_r.m_iEnd != 2);
    } else if ((name == "m_sLsDiameter" || name == "m_iLsRows") && event == ControlEvent::Selected) {
        if (!UpdateData(c, true))
            return;
        LsSpace space {};
        if (!SpaceOfDiameterText(m_r.m_sLsDiameter, space))
            return;
        // Here both selections share one calculation and store it in the record. A diameter change
        // then refreshes all controls, a row change just the two spacing texts.
        m_r.m_nLsSpace = m_r.m_iLsRows == 1 ? space.doubleRowSpace : space.singleRowSpace;
        m_r.m_nEndSpace = space.endSpace;
        if (name == "m_iLsRows") {
            c.SetText("m_nLsSpace", PrintedInt("%d", m_r.m_nLsSpace));
            c.SetText("m_nEndSpace", PrintedInt("%d", m_r.m_nEndSpace));
        } else {
            UpdateData(c, false);
        }
    }
}

// ---- filler plates ------------------------------------------------------------------------------

void CFillPlankLayoutDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBString(dx, "m_sLsDiameter", m_r.m_sLsDiameter);
    // Two characters are enough for every size in the list, "12" to "24". The check follows the
    // exchange of its own field because it tests the value just read.
    DDV_MaxBytes(dx, "m_sLsDiameter", m_r.m_sLsDiameter, 2);
    DDX_CBIndex(dx, "m_iLsRows", m_r.m_iLsRows);
    DDX_Text(dx, "m_nLsPerWing", m_r.m_nLsPerWing);
    DDX_Text(dx, "m_nPlankCount", m_r.m_nPlankCount);
    DDV_MinMaxInt(dx, "m_nPlankCount", m_r.m_nPlankCount, 0, 10000);
    DDX_Text(dx, "m_fStartOffset", m_r.m_fStartOffset);
    DDX_Text(dx, "m_fEndOffset", m_r.m_fEndOffset);
    DDX_Radio(dx, "m_iDatumArrange", m_r.m_iDatumArrange);
    DDX_Radio(dx, "m_iFirstWing", m_r.m_iFirstWing);
    DDX_Check(dx, "m_bAlternate", m_r.m_bAlternate);
}

void CFillPlankLayoutDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_sLsDiameter", BoltDiameterItems());
    c.SetItems("m_iLsRows", { "单排", "双排" });
    // The arrangement of the datum bolt is a choice only with two rows; OnControl repeats this
    // rule when the row count changes.
    const bool twoRows = m_r.m_iLsRows == 1;
    c.Enable("radioDatumArrange0", twoRows);
    c.Enable("radioDatumArrange1", twoRows);
    const bool single = m_r.m_bSingleWingGroup != 0;
    // With a single wing group there is no first wing to choose and nothing to alternate, so
    // values left by the caller are reset before they are shown.
    if (single) {
        m_r.m_iFirstWing = 0;
        m_r.m_bAlternate = 0;
    }
    for (const char* name : { "radioFirstWingX", "radioFirstWingY", "m_bAlternate" })
        c.Enable(name, !single);
    UpdateData(c, false);
}

void CFillPlankLayoutDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "m_iLsRows" && event == ControlEvent::Selected) {
        // Reading brings the new row index into the record, which the two lines below test. No
        // refresh is needed, since only the enabled state changes.
        if (!UpdateData(c, true))
            return;
        c.Enable("radioDatumArrange0", m_r.m_iLsRows == 1);
        c.Enable("radioDatumArrange1", m_r.m_iLsRows == 1);
    }
}
