// The tower and model dialogs on their named controls.
#include "dialogs/tower/tower_dlgs.h"

#include "dialogs/tools/cfgno_dlg.h"

#include <string>

// Moves the tower and model records to and from named controls and reacts to their events. Most
// handlers read the controls into the record first, stop if that fails, change the record and then
// show the result. The body table is drawn cell by cell from the record's rows, which change at
// once with each edit. The rule list works the other way round: its current order and checks live
// in the control and enter the record only on OK.
void CNewTowerDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, "m_iBodyType", m_r.m_iBodyType);
    DDX_Text(dx, "m_fTopOpening", m_r.m_fTopOpening);
    DDX_Text(dx, "m_fBottomOpening", m_r.m_fBottomOpening);
    DDX_Text(dx, "m_fSlopeHeight", m_r.m_fSlopeHeight);
    DDX_Text(dx, "m_fBodyHeight", m_r.m_fBodyHeight);
    DDX_Text(dx, "m_fSlopeWidth", m_r.m_fSlopeWidth);
}

// Goes by m_iBodyType in the record, so the radio choice has to be read before this is called.
void CNewTowerDlgBehaviour::ShowBodyType(IDialogControls& c)
{
    const bool slope = NewTowerSlopeEditsEnabled(m_r);
    c.Enable("m_fSlopeHeight", slope);
    c.Enable("m_fSlopeWidth", slope);
    c.SetBitmap("picPreview", NewTowerPreviewBitmap(m_r));
}

void CNewTowerDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    UpdateData(c, false);
    // The form starts with the slope edits disabled and the straight body's picture.
    c.Enable("m_fSlopeHeight", false);
    c.Enable("m_fSlopeWidth", false);
    c.SetBitmap("picPreview", 170);
}

void CNewTowerDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name != "m_iBodyType")
        return;
    if (UpdateData(c, true))
        ShowBodyType(c);
}

void CTowerBodyMainJgDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fZ", m_fZ);
    DDX_Text(dx, "m_fFrontOpening", m_fFrontOpening);
    DDX_Text(dx, "m_fSideOpening", m_fSideOpening);
}

// The range 1 to 100000 is tested here and not in DoDataExchange, so a plain exchange accepts
// other openings. The vertical coordinate has no limit.
bool CTowerBodyMainJgDlgBehaviour::CheckEntries(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    CDataExchange dx(c, true);
    // The range checks report failure by throwing, and this call is outside UpdateData, so the
    // exception is turned into false here.
    try {
        DDV_MinMaxDouble(dx, "m_fFrontOpening", m_fFrontOpening, 1, 100000);
        DDV_MinMaxDouble(dx, "m_fSideOpening", m_fSideOpening, 1, 100000);
    } catch (const CDataExchangeFailure&) {
        return false;
    }
    return true;
}

// The list must already have this row, which is why callers set the row count before drawing new
// or shifted rows.
void CTowerBodyMainJgDlgBehaviour::ShowRow(IDialogControls& c, int row)
{
    const TOWER_BODY_ROW_TEXT text = TowerBodyRowText(m_r.m_rows[row]);
    c.SetCell("m_listBody", row, 0, text.z);
    c.SetCell("m_listBody", row, 1, text.front);
    c.SetCell("m_listBody", row, 2, text.side);
}

void CTowerBodyMainJgDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetCaption(m_r.m_sTitle);
    c.SetRowCount("m_listBody", m_r.m_nRowCount);
    for (int i = 0; i < m_r.m_nRowCount; ++i)
        ShowRow(c, i);
    UpdateData(c, false);
}

void CTowerBodyMainJgDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "btnAdd") {
        // The order matters: AddRow gets the entries only after they have been read and found in
        // range. When it returns false the list stays as it is.
        if (!CheckEntries(c) || !m_r.AddRow(m_fZ, m_fFrontOpening, m_fSideOpening))
            return;
        c.SetRowCount("m_listBody", m_r.m_nRowCount);
        // Only the last row is drawn, which relies on AddRow appending.
        ShowRow(c, m_r.m_nRowCount - 1);
        return;
    }
    if (name != "m_listBody")
        return;
    const int row = c.GetValue("m_listBody");
    if (row < 0 || row >= m_r.m_nRowCount)
        return;
    if (event == ControlEvent::EditKey || event == ControlEvent::Clicked) {
        // The size dialog works on its own copy of the row, so cancelling leaves the table
        // untouched.
        COpenSizeDlg size;
        size.m_fZ = m_r.m_rows[row].z;
        size.m_fFrontOpening = m_r.m_rows[row].frontOpening;
        size.m_fSideOpening = m_r.m_rows[row].sideOpening;
        if (RunDialog(size) != IDOK)
            return;
        // The row keeps the values typed; its texts show them rounded.
        m_r.m_rows[row] = { size.m_fZ, size.m_fFrontOpening, size.m_fSideOpening };
        ShowRow(c, row);
    } else if (event == ControlEvent::DeleteKey) {
        // Closes the gap in the array: deleting row 1 of four copies row 2 to 1 and row 3 to 2,
        // and the count drops to 3.
        for (int i = row; i + 1 < m_r.m_nRowCount; ++i)
            m_r.m_rows[i] = m_r.m_rows[i + 1];
        --m_r.m_nRowCount;
        c.SetRowCount("m_listBody", m_r.m_nRowCount);
        // Rows before the deleted one have not moved, so drawing starts at its index; after
        // deleting the last row nothing is drawn.
        for (int i = row; i < m_r.m_nRowCount; ++i)
            ShowRow(c, i);
    }
}

// Each range check follows the exchange of its own edit, so it tests the value just read. An
// opening of 0 is accepted here, unlike for a row added through the table's own edits.
void COpenSizeDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fFrontOpening", m_r.m_fFrontOpening);
    DDV_MinMaxDouble(dx, "m_fFrontOpening", m_r.m_fFrontOpening, 0, 100000);
    DDX_Text(dx, "m_fSideOpening", m_r.m_fSideOpening);
    DDV_MinMaxDouble(dx, "m_fSideOpening", m_r.m_fSideOpening, 0, 100000);
    DDX_Text(dx, "m_fZ", m_r.m_fZ);
}

// Each length check must stay behind the exchange of its own text, or it would test the value from
// before the read.
void CTowerPropDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_nJgNum", m_r.m_nJgNum);
    DDX_Text(dx, "m_nLegNum", m_r.m_nLegNum);
    DDX_Text(dx, "m_nNodeNum", m_r.m_nNodeNum);
    DDX_Text(dx, "m_sVersion", m_r.m_sVersion);
    DDX_Text(dx, "m_sPrjName", m_r.m_sPrjName);
    DDV_MaxBytes(dx, "m_sPrjName", m_r.m_sPrjName, CTowerPropDlg::kMaxTextLength);
    DDX_Text(dx, "m_sTaType", m_r.m_sTaType);
    DDV_MaxBytes(dx, "m_sTaType", m_r.m_sTaType, CTowerPropDlg::kMaxTextLength);
    DDX_Text(dx, "m_nTaNum", m_r.m_nTaNum);
    DDX_Text(dx, "m_sTaAlias", m_r.m_sTaAlias);
    DDV_MaxBytes(dx, "m_sTaAlias", m_r.m_sTaAlias, CTowerPropDlg::kMaxTextLength);
    DDX_Text(dx, "m_sTaStampNo", m_r.m_sTaStampNo);
    DDV_MaxBytes(dx, "m_sTaStampNo", m_r.m_sTaStampNo, CTowerPropDlg::kMaxTextLength);
}

void CModelPropDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sName", m_r.m_sName);
    DDV_MaxBytes(dx, "m_sName", m_r.m_sName, CModelPropDlg::kMaxNameBytes);
    DDX_Text(dx, "m_nBodyNo", m_r.m_nBodyNo);
    DDV_MinMaxInt(dx, "m_nBodyNo", m_r.m_nBodyNo, 1, 32);
    static const char* const texts[4] = { "m_sLegNoText1", "m_sLegNoText2", "m_sLegNoText3", "m_sLegNoText4" };
    for (int q = 0; q < 4; ++q)
        DDX_Text(dx, texts[q], m_r.m_sLegNoText[q]);
}

void CModelPropDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The leg texts are derived from the words, so they are built before the controls are filled.
    m_r.InitLegTexts();
    UpdateData(c, false);
}

void CModelPropDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    static const char* const buttons[4] = { "btnQuad1", "btnQuad2", "btnQuad3", "btnQuad4" };
    for (int q = 0; q < 4; ++q) {
        if (name != buttons[q])
            continue;
        // Takes in the name and body number typed so far; without this the refresh after the mask
        // dialog would overwrite them with the record's old values.
        if (!UpdateData(c, true))
            return;
        // A copy is edited because SetQuadLegWord decides which words receive it; btnQuad1 passes
        // it on to all four.
        uint32_t word = m_r.m_legSets[q];
        if (!EditNumberMask(word, 0))
            return;
        m_r.SetQuadLegWord(q, word);
        UpdateData(c, false);
        return;
    }
}

void CActiveLegDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_listLeg", m_r.m_legNos);
    // The names must be in the list before one can be selected.
    c.SetValue("m_listLeg", m_r.InitialSelection());
    c.SetText("m_sNote", m_r.m_sNote);
}

bool CActiveLegDlgBehaviour::OnOK(IDialogControls& c)
{
    const int sel = c.GetValue("m_listLeg");
    // Without a valid selection the chosen name becomes empty and OK still succeeds.
    m_r.m_sChosen = sel >= 0 && sel < static_cast<int>(m_r.m_legNos.size()) ? m_r.m_legNos[static_cast<size_t>(sel)] : CString();
    return true;
}

namespace {

// Entry i of both arrays belongs to layer letter i of the record, so the two must keep the same
// order.
const char* const kLetterCombos[3] = { "m_iLetter1", "m_iLetter2", "m_iLetter3" };
const char* const kLetterChecks[3] = { "m_bEnable1", "m_bEnable2", "m_bEnable3" };

} // namespace

void CLayerNameDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    for (int i = 0; i < 3; ++i) {
        DDX_CBIndex(dx, kLetterCombos[i], m_r.m_iLetter[i]);
        DDX_Check(dx, kLetterChecks[i], m_r.m_enabled[i]);
    }
}

void CLayerNameDlgBehaviour::EnableCombos(IDialogControls& c)
{
    for (int i = 0; i < 3; ++i)
        c.Enable(kLetterCombos[i], m_r.m_enabled[i] != 0);
}

void CLayerNameDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // Must precede the exchange, which shows the indices computed here; indices set by the opener
    // are overwritten.
    m_r.InitCombos();
    EnableCombos(c);
    UpdateData(c, false);
}

void CLayerNameDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    // EnableCombos goes by the switches in the record, so the clicked check is read in first.
    for (const char* check : kLetterChecks)
        if (name == check && UpdateData(c, true))
            EnableCombos(c);
}

bool CLayerNameDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    // The exchange delivers only indices, and ReadCombos turns them into letters, so it has to
    // follow a successful read.
    m_r.ReadCombos();
    return true;
}

// Recovers each row's type by comparing its text with RuleText. This needs the four texts to be
// distinct and shown exactly as RuleText returns them; a text that matches none counts as type 3.
std::vector<CPartNoRuleDlg::Row> CPartNoRuleDlgBehaviour::ReadRows(IDialogControls& c) const
{
    std::vector<CPartNoRuleDlg::Row> rows;
    const std::vector<CString> items = c.GetItems("m_listRule");
    const std::vector<int> checks = c.GetItemChecks("m_listRule");
    for (size_t i = 0; i < items.size(); ++i) {
        int type = 3;
        for (int t = 0; t < 4; ++t)
            if (items[i] == CPartNoRuleDlg::RuleText(t))
                type = t;
        // A check list shorter than the item list leaves the surplus rows unchecked instead of
        // being read past its end.
        rows.push_back({ type, i < checks.size() && checks[i] != 0 });
    }
    return rows;
}

void CPartNoRuleDlgBehaviour::ShowRows(IDialogControls& c, const std::vector<CPartNoRuleDlg::Row>& rows, int sel)
{
    std::vector<CString> items;
    std::vector<int> checks;
    for (const CPartNoRuleDlg::Row& row : rows) {
        items.push_back(CPartNoRuleDlg::RuleText(row.type));
        checks.push_back(row.checked ? 1 : 0);
    }
    // The items go in first, since the checks and the selection refer to rows that must exist.
    c.SetItems("m_listRule", items);
    c.SetItemChecks("m_listRule", checks);
    c.SetValue("m_listRule", sel);
}

void CPartNoRuleDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    UpdateData(c, false);
    ShowRows(c, m_r.InitialRows(), -1);
}

void CPartNoRuleDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    using Move = int (*)(std::vector<CPartNoRuleDlg::Row>&, int);
    // The four move functions share one signature, so a button only picks the function and the
    // read, move and redraw steps are common. For another control the pointer stays null and
    // nothing happens.
    Move move = nullptr;
    if (name == "btnTop")
        move = &CPartNoRuleDlg::MoveTop;
    else if (name == "btnUp")
        move = &CPartNoRuleDlg::MoveUp;
    else if (name == "btnDown")
        move = &CPartNoRuleDlg::MoveDown;
    else if (name == "btnBottom")
        move = &CPartNoRuleDlg::MoveBottom;
    if (!move)
        return;
    // Rows come from the control and not from m_rules, so earlier moves and checks toggled since
    // the last redraw are taken into account.
    std::vector<CPartNoRuleDlg::Row> rows = ReadRows(c);
    const int sel = move(rows, c.GetValue("m_listRule"));
    ShowRows(c, rows, sel);
}

bool CPartNoRuleDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    // The inner ReadRows takes the rows from the control, the outer one stores them as rules in
    // their displayed order.
    m_r.ReadRows(ReadRows(c));
    return true;
}

void CSolidCollideDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    static const char* const names[6] = { "m_bCheck1", "m_bCheck2", "m_bCheck3", "m_bCheck4", "m_bCheck5", "m_bCheck6" };
    // The control names count from 1 and the array from 0, so "m_bCheck1" belongs to m_bCheck[0].
    for (int i = 0; i < 6; ++i)
        DDX_Check(dx, names[i], m_r.m_bCheck[i]);
}
