// The supplementary part and welded assembly tables on their named controls.
#include "dialogs/tables/attach_part_dlgs.h"

#include "dialogs/tools/cfgno_dlg.h"
#include "model/tower/tower.h"

// Carries values between the controls and the records, and turns control events into calls of the
// record's rules. The two entry dialogs use UpdateData, which runs DoDataExchange: true reads and
// checks the controls, false shows the record. The two tables fill their lists cell by cell from
// m_rows, and pass the selected row index to the record's methods. After a change they redraw the
// rows and set the selection again, because list row and m_rows index must mean the same item.
void CAttachPartDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sRemark", m_r.m_sRemark);
    // Each length check follows the transfer of the same member, so that it tests the value just
    // read.
    DDV_MaxBytes(dx, "m_sRemark", m_r.m_sRemark, CAttachPartDlg::kMaxRemarkBytes);
    DDX_Text(dx, "m_sSize", m_r.m_sSize);
    DDV_MaxBytes(dx, "m_sSize", m_r.m_sSize, CAttachPartDlg::kMaxNumberBytes);
    DDX_Text(dx, "m_fLength", m_r.m_fLength);
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDV_MaxBytes(dx, "m_sPartNo", m_r.m_sPartNo, CAttachPartDlg::kMaxNumberBytes);
    DDX_Text(dx, "m_nCount", m_r.m_nCount);
    DDX_Text(dx, "m_fUnitWeight", m_r.m_fUnitWeight);
    DDX_Text(dx, "m_iSeg", m_r.m_iSeg);
    DDV_MinMaxInt(dx, "m_iSeg", m_r.m_iSeg, 0, 100);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
    DDX_CBIndex(dx, "m_iKind", m_r.m_iKind);
    // Only the text is exchanged. The word behind it changes through SetLegWord alone in this
    // class.
    DDX_Text(dx, "m_sLegNoText", m_r.m_sLegNoText);
}

void CAttachPartDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // Must precede the transfer, which shows the index and leg text that Init derives.
    m_r.Init();
    UpdateData(c, false);
}

void CAttachPartDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name != "btnCfgNo")
        return;
    // A local copy, so a cancelled edit cannot change the record.
    uint32_t word = m_r.m_dwLegWord;
    if (!EditNumberMask(word, 0))
        return;
    // What was typed since the last transfer gives way to the stored values.
    m_r.SetLegWord(word);
    UpdateData(c, false);
}

bool CAttachPartDlgBehaviour::OnOK(IDialogControls& c)
{
    // On a failed transfer the false result refuses the OK.
    if (!UpdateData(c, true))
        return false;
    // Has to follow the transfer: before it the index would still be the old one. FillPart stores
    // the letter, so without this step a new choice of material would be lost.
    m_r.ReadMaterial();
    return true;
}

// Does not check the row; it must exist in m_rows, and the list must already have that many rows.
void CAttachPartTblDlgBehaviour::ShowRow(IDialogControls& c, int row)
{
    const CAttachPartTblDlg::Row& r = m_r.m_rows[static_cast<size_t>(row)];
    for (int col = 0; col < CAttachPartTblDlg::kColumns; ++col)
        c.SetCell("m_listPart", row, col, r.texts[col]);
}

void CAttachPartTblDlgBehaviour::ShowRows(IDialogControls& c)
{
    c.SetRowCount("m_listPart", static_cast<int>(m_r.m_rows.size()));
    for (int i = 0; i < static_cast<int>(m_r.m_rows.size()); ++i)
        ShowRow(c, i);
}

void CAttachPartTblDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // Without a tower the rows the record already holds are shown.
    if (m_r.m_pTower)
        m_r.Init(*m_r.m_pTower);
    c.SetCaption(m_r.m_sCaption);
    ShowRows(c);
    c.SetText("m_sRemark", m_r.m_sRemark);
}

void CAttachPartTblDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (!m_r.m_pTower)
        return;
    CTower& tower = *m_r.m_pTower;
    // Read before anything is changed; after a deletion this index no longer names the same part.
    const int sel = c.GetValue("m_listPart");
    if (name == "btnNew") {
        const int row = m_r.NewRecord(tower);
        if (row >= 0) {
            // The list must be made longer before the cells of the new last row can be set.
            c.SetRowCount("m_listPart", static_cast<int>(m_r.m_rows.size()));
            ShowRow(c, row);
        }
    } else if (name == "btnModify" || (name == "m_listPart" && (event == ControlEvent::Clicked || event == ControlEvent::EditKey))) {
        // EditRecord rejects an index outside the rows, so pressing the button with nothing
        // selected does nothing here.
        if (m_r.EditRecord(tower, sel)) {
            ShowRow(c, sel);
            // The edit may have changed the remark, so it is taken again from the row's new texts.
            m_r.SelectRow(sel);
            c.SetText("m_sRemark", m_r.m_sRemark);
        }
    } else if (name == "m_listPart" && event == ControlEvent::DeleteKey) {
        if (m_r.DeleteRecord(tower, sel)) {
            // The rows behind the deleted one move up: with four rows, deleting row 1 turns rows 2
            // and 3 into 1 and 2, so the whole list is written again.
            ShowRows(c);
            c.SetValue("m_listPart", -1);
            c.SetText("m_sRemark", m_r.m_sRemark);
        }
    } else if (name == "m_listPart" && event == ControlEvent::Selected) {
        m_r.SelectRow(sel);
        c.SetText("m_sRemark", m_r.m_sRemark);
    }
}

void CWeldPartDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sSubPartNo", m_r.m_sSubPartNo);
    DDV_MaxBytes(dx, "m_sSubPartNo", m_r.m_sSubPartNo, CWeldPartDlg::kMaxTextBytes);
    DDX_Text(dx, "m_nSubCount", m_r.m_nSubCount);
    // The model keeps the name and the number in 16-byte fields.
    DDX_Text(dx, "m_sName", m_r.m_sName);
    DDV_MaxBytes(dx, "m_sName", m_r.m_sName, CWeldPartDlg::kMaxTextBytes);
    DDX_Text(dx, "m_sNumber", m_r.m_sNumber);
    DDV_MaxBytes(dx, "m_sNumber", m_r.m_sNumber, CWeldPartDlg::kMaxTextBytes);
}

void CWeldPartDlgBehaviour::ShowItems(IDialogControls& c)
{
    c.SetRowCount("m_listSubPart", static_cast<int>(m_r.m_items.size()));
    for (int i = 0; i < static_cast<int>(m_r.m_items.size()); ++i) {
        c.SetCell("m_listSubPart", i, 0, m_r.m_items[static_cast<size_t>(i)].partNo);
        c.SetCell("m_listSubPart", i, 1, FormatText("%d", m_r.m_items[static_cast<size_t>(i)].count));
    }
}

void CWeldPartDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    UpdateData(c, false);
    ShowItems(c);
}

void CWeldPartDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    const int sel = c.GetValue("m_listSubPart");
    if (name == "m_listSubPart" && event == ControlEvent::Selected) {
        // With no selection the edits keep what was typed.
        if (sel < 0)
            return;
        m_r.SelectRow(sel);
        UpdateData(c, false);
    } else if (name == "btnAddSub") {
        // The typed number and count reach the record only through the transfer, so it comes
        // first. A failed transfer stops before AddSubPart, and a refused sub-part leaves the list
        // as it is.
        if (UpdateData(c, true) && m_r.AddSubPart())
            ShowItems(c);
    } else if (name == "btnModifySub") {
        if (UpdateData(c, true) && m_r.ModifySubPart(sel)) {
            ShowItems(c);
            // Refilling the list may disturb the selection, so the modified row is selected again.
            c.SetValue("m_listSubPart", sel);
        }
    }
}

void CWeldPartTableDlgBehaviour::ShowRows(IDialogControls& c)
{
    c.SetRowCount("m_listAssembly", static_cast<int>(m_r.m_rows.size()));
    for (int i = 0; i < static_cast<int>(m_r.m_rows.size()); ++i) {
        c.SetCell("m_listAssembly", i, 0, m_r.m_rows[static_cast<size_t>(i)].number);
        c.SetCell("m_listAssembly", i, 1, m_r.m_rows[static_cast<size_t>(i)].name);
    }
}

// A row outside the table, such as -1, empties the sub-part list. Otherwise the items are read
// from the tower at each call, as the table's rows do not hold them.
void CWeldPartTableDlgBehaviour::ShowSubParts(IDialogControls& c, int row)
{
    std::vector<WELD_SUB_PART> items;
    if (m_r.m_pTower && row >= 0 && row < static_cast<int>(m_r.m_rows.size()))
        items = CWeldPartTableDlg::SubParts(*m_r.m_pTower, m_r.m_rows[static_cast<size_t>(row)].handle);
    c.SetRowCount("m_listSubPart", static_cast<int>(items.size()));
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        c.SetCell("m_listSubPart", i, 0, items[static_cast<size_t>(i)].partNo);
        c.SetCell("m_listSubPart", i, 1, FormatText("%d", items[static_cast<size_t>(i)].count));
    }
}

void CWeldPartTableDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    if (m_r.m_pTower)
        m_r.Init(*m_r.m_pTower);
    ShowRows(c);
    // Nothing is selected at opening, so the lower list starts empty.
    ShowSubParts(c, -1);
}

void CWeldPartTableDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (!m_r.m_pTower)
        return;
    CTower& tower = *m_r.m_pTower;
    const int sel = c.GetValue("m_listAssembly");
    if (name == "btnAdd") {
        const int row = m_r.AddAssembly(tower);
        if (row >= 0)
            ShowRows(c);
    } else if (name == "m_listAssembly" && (event == ControlEvent::Clicked || event == ControlEvent::EditKey)) {
        if (m_r.EditAssembly(tower, sel)) {
            ShowRows(c);
            c.SetValue("m_listAssembly", sel);
            // The edit may have replaced the assembly's items, so they are read again.
            ShowSubParts(c, sel);
        }
    } else if (name == "m_listAssembly" && event == ControlEvent::DeleteKey) {
        if (m_r.DeleteAssembly(tower, sel)) {
            ShowRows(c);
            c.SetValue("m_listAssembly", -1);
            // The deleted assembly's sub-parts must not stay on view.
            ShowSubParts(c, -1);
        }
    } else if (name == "m_listAssembly" && event == ControlEvent::Selected) {
        ShowSubParts(c, sel);
    }
}
