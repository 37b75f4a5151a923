// Rules of the tower and model dialogs.
#include "dialogs/tower/tower_dialogs.h"

#include "model/base/bitword.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// Holds the rules behind the tower and model dialogs that need no controls: enabled edits, row
// texts, leg words, layer letters and the order of the numbering rules. They work on records or
// plain row lists, and the dialog code calls them around its data exchange, the Init methods
// before values are shown and the Read methods after they are taken back. The move functions
// change a row list in place and return the index to select.
bool NewTowerSlopeEditsEnabled(const CNewTowerDlg& dlg) { return dlg.m_iBodyType == CNewTowerDlg::kSlopeBody; }

int NewTowerPreviewBitmap(const CNewTowerDlg& dlg) { return dlg.m_iBodyType == CNewTowerDlg::kSlopeBody ? 169 : 170; }

TOWER_BODY_ROW_TEXT TowerBodyRowText(const TOWER_BODY_ROW& row)
{
    return { FormatText("%.f", row.z), FormatText("%.f", row.frontOpening), FormatText("%.f", row.sideOpening) };
}

void CModelPropDlg::InitLegTexts()
{
    for (int q = 0; q < 4; ++q)
        m_sLegNoText[q] = BitWordToNoText(m_legSets[q]);
}

// Word 0x3 for quad 0 makes all four words 0x3, while for quad 2 it changes m_legSets[2] alone. An
// index outside 0 to 3 changes no word and only rebuilds the texts.
void CModelPropDlg::SetQuadLegWord(int quad, uint32_t word)
{
    if (quad == 0)
        std::fill(std::begin(m_legSets), std::end(m_legSets), word);
    else if (quad > 0 && quad < 4)
        m_legSets[quad] = word;
    InitLegTexts();
}

int CActiveLegDlg::InitialSelection() const
{
    for (size_t i = 0; i < m_legNos.size(); ++i)
        if (m_legNos[i].CompareNoCase(m_sChosen) == 0)
            return static_cast<int>(i);
    return -1;
}

const char* CLayerNameDlg::ComboLetters(int combo)
{
    static const char* const letters[3] = { "TSL", "ZXHB", "QHZY1234T" };
    return combo >= 0 && combo < 3 ? letters[combo] : "";
}

void CLayerNameDlg::InitCombos()
{
    for (int i = 0; i < 3; ++i) {
        // toupper is undefined for negative char values, hence the cast to unsigned char.
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(m_letters[i])));
        const char* list = ComboLetters(i);
        // strchr finds a zero character at the list's terminator, which would give an index past
        // the last letter, so a zero letter is kept out and ends as index 0. 'X' in "ZXHB" gives
        // 1.
        const char* at = letter ? std::strchr(list, letter) : nullptr;
        m_iLetter[i] = at ? static_cast<int32_t>(at - list) : 0;
    }
}

void CLayerNameDlg::ReadCombos()
{
    for (int i = 0; i < 3; ++i) {
        const char* list = ComboLetters(i);
        const int n = static_cast<int>(std::strlen(list));
        // The clamp turns -1, a combo without a selection, into the first letter; for "TSL" an
        // index of 7 gives 'L'.
        m_letters[i] = list[std::clamp(m_iLetter[i], 0, n - 1)];
    }
}

CPartNoRuleDlg::CPartNoRuleDlg()
    : CDialogRecord(kDialogName)
{
    for (int i = 0; i < 4; ++i)
        m_rules[i] = { 1, i, i };
}

const char* CPartNoRuleDlg::RuleText(int type)
{
    static const char* const texts[4] = { "由下向上", "由左向右", "先主材后其它构件", "由正面、侧面到断面" };
    return type >= 0 && type < 4 ? texts[type] : texts[3];
}

std::vector<CPartNoRuleDlg::Row> CPartNoRuleDlg::InitialRows() const
{
    std::vector<Row> rows;
    // Rules with the orders 0, 1, 1, 3 give three rows: the second rule of order 1 is passed over
    // and position 2 stays unclaimed.
    for (int pos = 0; pos < 4; ++pos)
        for (const PART_NO_RULE& rule : m_rules)
            if (rule.order == pos) {
                rows.push_back({ rule.type, true });
                break;
            }
    return rows;
}

int CPartNoRuleDlg::MoveTop(std::vector<Row>& rows, int sel)
{
    if (sel < 0 || sel >= static_cast<int>(rows.size()))
        return sel;
    Row row = rows[static_cast<size_t>(sel)];
    rows.erase(rows.begin() + sel);
    rows.insert(rows.begin(), { row.type, true });
    return 0;
}

int CPartNoRuleDlg::MoveUp(std::vector<Row>& rows, int sel)
{
    if (sel <= 0 || sel >= static_cast<int>(rows.size()))
        return sel;
    // The row above goes below the selected one.
    Row above = rows[static_cast<size_t>(sel - 1)];
    // The neighbour is taken out and put back, so the selected row keeps its own check. With sel
    // 2, erasing row 1 drops the selected row to 1, and inserting at 2 puts the neighbour below
    // it.
    rows.erase(rows.begin() + sel - 1);
    rows.insert(rows.begin() + sel, { above.type, true });
    return sel - 1;
}

int CPartNoRuleDlg::MoveDown(std::vector<Row>& rows, int sel)
{
    if (sel < 0 || sel + 1 >= static_cast<int>(rows.size()))
        return sel;
    // The row below goes above the selected one.
    Row below = rows[static_cast<size_t>(sel + 1)];
    // With sel 1, row 2 is taken out and inserted at 1, which pushes the selected row to 2.
    rows.erase(rows.begin() + sel + 1);
    rows.insert(rows.begin() + sel, { below.type, true });
    return sel + 1;
}

int CPartNoRuleDlg::MoveBottom(std::vector<Row>& rows, int sel)
{
    if (sel < 0 || sel >= static_cast<int>(rows.size()))
        return sel;
    Row row = rows[static_cast<size_t>(sel)];
    rows.erase(rows.begin() + sel);
    rows.push_back({ row.type, true });
    return static_cast<int>(rows.size()) - 1;
}

void CPartNoRuleDlg::ReadRows(const std::vector<Row>& rows)
{
    // The position in the list becomes the rule's order. With fewer than four rows the remaining
    // rules keep their values.
    for (int i = 0; i < 4 && i < static_cast<int>(rows.size()); ++i) {
        const Row& row = rows[static_cast<size_t>(i)];
        m_rules[i] = { row.checked ? 1 : 0, row.type >= 0 && row.type <= 2 ? row.type : 3, i };
    }
}
