// The behaviour of the node and member command dialogs.
#include "dialogs/nodecmd/node_cmd_behaviours.h"

namespace {

// Connects the named controls of the command dialogs to their records. OnInitDialog fills the drop
// lists and then writes the record out with UpdateData(c, false); events read the controls back
// before a record method acts on them, and the results are written out again. The two table
// dialogs share OnTableEvent, which changes the record, and then rebuild their lists with
// FillList. Each behaviour keeps a reference to its record, so the record must outlive it.
std::vector<CString> Items(const char* const (&texts)[5])
{
    return std::vector<CString>(std::begin(texts), std::end(texts));
}

} // namespace

void CSymmetryDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iSymmetry", m_r.m_iSymmetry);
}

void CSymmetryDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iSymmetry", Items(kSymmetryTexts));
    UpdateData(c, false);
}

void CEqualHeightNodeDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, "m_iSymmetry", m_r.m_iSymmetry);
}

void CDivideJgDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iSymmetry", m_r.m_iSymmetry);
    DDX_Text(dx, "m_nCount", m_r.m_nCount);
    // The range check follows the transfer of the same field, since it tests the value that has
    // just been read.
    DDV_MinMaxInt(dx, "m_nCount", m_r.m_nCount, 1, 100);
}

void CDivideJgDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iSymmetry", Items(kSymmetryTexts));
    UpdateData(c, false);
    // Disabling only blocks editing; the index is still part of the data exchange.
    c.Enable("m_iSymmetry", m_r.m_bEnableSymmetry != 0);
}

void COffsetNodeDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fUpOffset", m_r.m_fUpOffset);
    DDX_Text(dx, "m_fDownOffset", m_r.m_fDownOffset);
    DDX_CBIndex(dx, "m_iSymmetry", m_r.m_iSymmetry);
    DDX_Check(dx, "m_bVerticalOffset", m_r.m_bVerticalOffset);
}

void COffsetNodeDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // Must run before UpdateData: it zeroes the offsets whose edits are disabled, and the record
    // can still hold values from an earlier use.
    m_r.OnInitDialog();
    c.SetItems("m_iSymmetry", Items(kShortSymmetryTexts));
    UpdateData(c, false);
    c.Enable("m_fUpOffset", m_r.m_bUpEnabled != 0);
    c.Enable("m_fDownOffset", m_r.m_bDownEnabled != 0);
}

void CAxisCoordNodeDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iSymmetry", m_r.m_iSymmetry);
    DDX_Text(dx, "m_fX", m_r.m_fX);
    DDX_Text(dx, "m_fY", m_r.m_fY);
    DDX_Text(dx, "m_fZ", m_r.m_fZ);
    DDX_Radio(dx, "m_iAxis", m_r.m_iAxis);
}

// Reads the axis from the record, not from the radio group, so callers must bring the record up to
// date first. With axis 1, only m_fY can be edited.
void CAxisCoordNodeDlgBehaviour::Enable(IDialogControls& c)
{
    c.Enable("m_fX", m_r.IsEditEnabled(0));
    c.Enable("m_fY", m_r.IsEditEnabled(1));
    c.Enable("m_fZ", m_r.IsEditEnabled(2));
}

void CAxisCoordNodeDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iSymmetry", Items(kSymmetryTexts));
    UpdateData(c, false);
    Enable(c);
}

void CAxisCoordNodeDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "m_iAxis" && event == ControlEvent::Selected) {
        // Stores the newly chosen axis, which Enable depends on; without this the edit of the
        // former axis would stay enabled.
        UpdateData(c, true);
        Enable(c);
    }
}

namespace {

enum class TableEvent { RowsChanged, Handled, Other };

// The list of a point or distance table and its 添加 / 修改 / 删除 buttons: a row chosen in the list
// is shown for editing; 添加 and 修改 take the typed values (refused ones change nothing), 删除 the
// chosen row. RowsChanged when the record's rows changed, Handled when the event was the list's or
// refused, Other when it was none of theirs.
template <class Record>
TableEvent OnTableEvent(CDialogBehaviour& b, Record& r, IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "m_list" && event == ControlEvent::Selected) {
        const int row = c.GetValue("m_list");
        // Choosing the row that is already selected does not reload the fields, so values typed
        // for a change survive. A list without a selection gives -1 and is ignored.
        if (row >= 0 && row != r.m_iSelected) {
            r.OnSelect(row);
            b.UpdateData(c, false);
        }
        return TableEvent::Handled;
    }
    if (event != ControlEvent::Clicked)
        return TableEvent::Other;
    if (name == "btnAdd" || name == "btnModify") {
        // Reads and checks the typed values first; on failure neither the rows nor the selection
        // in the record are touched.
        if (!b.UpdateData(c, true))
            return TableEvent::Handled;
        // The record's index may lag behind the list, so it is taken again here. With -1, the
        // control point record turns a modify into an add, while the subdivision record does
        // nothing.
        r.m_iSelected = c.GetValue("m_list");
        if (name == "btnAdd")
            r.OnAdd();
        else
            r.OnModify();
        return TableEvent::RowsChanged;
    }
    if (name == "btnDelete") {
        // The entry fields are not read, so an invalid number typed there cannot block a deletion.
        r.m_iSelected = c.GetValue("m_list");
        r.OnDelete();
        return TableEvent::RowsChanged;
    }
    return TableEvent::Other;
}

} // namespace

void CCtrlPointDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fX", m_r.m_fX);
    DDX_Text(dx, "m_fY", m_r.m_fY);
    DDX_Text(dx, "m_fZ", m_r.m_fZ);
    DDX_CBIndex(dx, "m_iSymmetry", m_r.m_iSymmetry);
}

void CCtrlPointDlgBehaviour::FillList(IDialogControls& c)
{
    // The texts are replaced first, because the selection refers to the new entries. After a
    // deletion the index is -1 and no row is selected.
    c.SetItems("m_list", m_r.m_rowTexts);
    if (m_r.m_iSelected >= 0)
        c.SetValue("m_list", m_r.m_iSelected);
}

void CCtrlPointDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iSymmetry", Items(kSymmetryTexts));
    UpdateData(c, false);
    FillList(c);
}

void CCtrlPointDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    switch (OnTableEvent(*this, m_r, c, name, event)) {
    case TableEvent::RowsChanged:
        FillList(c);
        break;
    case TableEvent::Other:
        // Paste is not one of the shared table buttons, so it arrives here as Other. It changes
        // only the entry fields, which is why the list is not rebuilt.
        if (name == "btnPaste" && event == ControlEvent::Clicked) {
            m_r.OnPaste();
            UpdateData(c, false);
        }
        break;
    case TableEvent::Handled:
        break;
    }
}

void CSegmentDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iAxis", m_r.m_iAxis);
    DDX_CBIndex(dx, "m_iSymmetry", m_r.m_iSymmetry);
    DDX_Text(dx, "m_fDist", m_r.m_fDist);
    DDV_MinMaxDouble(dx, "m_fDist", m_r.m_fDist, 0, 100000);
    DDX_Text(dx, "m_fTotal", m_r.m_fTotal);
    DDX_Text(dx, "m_fRemain", m_r.m_fRemain);
}

void CSegmentDlgBehaviour::FillList(IDialogControls& c)
{
    std::vector<CString> texts;
    // Texts are built in the order of m_dists, so a list index is also an index into the
    // distances.
    for (double d : m_r.m_dists)
        texts.push_back(CSegmentDlg::DistText(d));
    c.SetItems("m_list", texts);
    if (m_r.m_iSelected >= 0)
        c.SetValue("m_list", m_r.m_iSelected);
}

void CSegmentDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetCaption("塔材分段(根据轴线距离)");
    c.SetItems("m_iAxis", { "X轴", "Y轴", "Z轴", "长度" });
    c.SetItems("m_iSymmetry", Items(kSegmentSymmetryTexts));
    // Computes the total and the remainder from the current axis, so it has to precede the
    // UpdateData that displays them.
    m_r.OnInitDialog();
    UpdateData(c, false);
    FillList(c);
}

void CSegmentDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "m_iAxis" && event == ControlEvent::Selected) {
        // Read straight from the control so that the record still holds the former axis, both for
        // the comparison and for putting the list back when the change is refused.
        const int axis = c.GetValue("m_iAxis");
        if (axis != m_r.m_iAxis && !m_r.OnAxisChanged(axis))
            c.SetValue("m_iAxis", m_r.m_iAxis);
        // Runs for a refused or unchanged axis too, so a distance typed but not yet added is
        // replaced by the record's value.
        UpdateData(c, false);
        return;
    }
    if (OnTableEvent(*this, m_r, c, name, event) == TableEvent::RowsChanged) {
        UpdateData(c, false); // the totals
        FillList(c);
    }
}
