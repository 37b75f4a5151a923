// The small plate dialogs on their named controls.
#include "dialogs/props/plank_dlgs.h"

#include "geometry/algorithms/intersect.h"

#include <string>

// ---- CLinePropDlg -----------------------------------------------------------------------------

void CLinePropDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Point(dx, "m_start", m_r.m_start, "%.1f");
    DDX_Point(dx, "m_end", m_r.m_end, "%.1f");
    DDX_Text(dx, "m_fLength", m_r.m_fLength, "%.1f");
    DDX_Text(dx, "m_sLineType", m_r.m_sLineType);
    DDX_Text(dx, "m_nHuoQuR", m_r.m_nHuoQuR);
}

void CLinePropDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // Only type 2 is a bend line. The caption is derived here and replaces whatever the record
    // held, so it has to be set before UpdateData writes the record to the controls. The radius
    // and its label are shown for a bend line and hidden for any other type.
    const bool bend = m_r.m_iLineType == 2;
    m_r.m_sLineType = bend ? "火曲线" : "普通轮廓线";
    c.Show("m_nHuoQuR", bend);
    c.Show("lblHuoQuR", bend);
    UpdateData(c, false);
}

// ---- CProfileVertexDlg ------------------------------------------------------------------------

void CProfileVertexDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iType", m_r.m_iType);
    DDX_Text(dx, "m_fX", m_r.m_fX);
    DDX_Text(dx, "m_fY", m_r.m_fY);
}

// Completes the typed coordinate by cutting the picked edge with an axis-parallel line through it.
// True means that the type calls for a computed coordinate, not that a crossing was found.
bool CProfileVertexDlgBehaviour::Place()
{
    double x = m_r.m_fX, y = m_r.m_fY;
    int code = 0;
    // Type 1 cuts with the vertical line through X, type 2 with the horizontal one through Y. For
    // an edge from (0,0) to (200,100) and X = 50 the lines meet at (50,25), so Y becomes 25.
    if (m_r.m_iType == 1)
        code = Int2dll(m_r.m_line, f2dLine(f2dPoint(m_r.m_fX, 0), f2dPoint(m_r.m_fX, 100)), x, y);
    else if (m_r.m_iType == 2)
        code = Int2dll(m_r.m_line, f2dLine(f2dPoint(0, m_r.m_fY), f2dPoint(100, m_r.m_fY)), x, y);
    else
        return false;
    // Parallel or degenerate lines meet nowhere: the values stay.
    if (code == 0 || code == -1)
        return true;
    // Only the computed coordinate is stored; the typed one keeps exactly the value that was
    // entered.
    if (m_r.m_iType == 1)
        m_r.m_fY = y;
    else
        m_r.m_fX = x;
    return true;
}

// A new type reads all fields and computes at once, while typing in the leading coordinate takes a
// shorter way that touches only the other field.
void CProfileVertexDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "m_iType") {
        if (!UpdateData(c, true) || !Place())
            return;
        // The coordinate that the type names stays open for typing, the computed one is locked:
        // type 1 opens X and locks Y, type 2 the reverse.
        c.SetReadOnly("m_fX", m_r.m_iType != 1);
        c.SetReadOnly("m_fY", m_r.m_iType != 2);
        UpdateData(c, false);
    } else if (event == ControlEvent::Changed && ((name == "m_fX" && m_r.m_iType == 1) || (name == "m_fY" && m_r.m_iType == 2))) {
        double value = 0;
        // Text that is no number yet, such as an emptied field, leaves the record and the other
        // field alone until the next change.
        if (!ParseNumber(c.GetText(name.c_str()), value))
            return;
        (name == "m_fX" ? m_r.m_fX : m_r.m_fY) = value;
        Place();
        // Only the opposite field is written back, so the text being typed is not reformatted
        // under the user's cursor.
        const char* other = name == "m_fX" ? "m_fY" : "m_fX";
        c.SetText(other, FormatText("%f", name == "m_fX" ? m_r.m_fY : m_r.m_fX));
    }
}

bool CProfileVertexDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    // The read has just replaced the computed coordinate with its displayed text; computing again
    // restores the value from the edge. The result is ignored because typed coordinates (type 0)
    // need no placement.
    Place();
    return true;
}

// ---- CAddPadPlankDlg, CAddFillPlankDlg --------------------------------------------------------

void CAddPadPlankDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_nThick", m_r.m_nThick);
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    // The limit is tested after the exchange of the same field, since it applies to the value just
    // read. The three plate dialogs differ here: 10 bytes for a pad, 8 for a filler and 6 for a
    // rib.
    DDV_MaxBytes(dx, "m_sPartNo", m_r.m_sPartNo, 10);
}

void CAddFillPlankDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Point(dx, "m_base", m_r.m_base);
    DDX_Radio(dx, "m_iDirection", m_r.m_iDirection);
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDV_MaxBytes(dx, "m_sPartNo", m_r.m_sPartNo, 8);
    DDX_Text(dx, "m_fWidth", m_r.m_fWidth);
    DDX_Text(dx, "m_fHeight", m_r.m_fHeight);
    DDX_Text(dx, "m_fThick", m_r.m_fThick);
}

// ---- CAddBoltHoleDlg --------------------------------------------------------------------------

bool AnchorBoltHole(int diameter, double& hole, int32_t& spacing)
{
    static const struct {
        int d;
        double hole;
        int32_t spacing;
    } kTable[] = {
        { 12, 13.5, 80 }, { 16, 17.5, 80 }, { 20, 25, 80 }, { 24, 30, 80 }, { 27, 35, 100 },
        { 30, 40, 100 }, { 36, 45, 120 }, { 42, 55, 130 }, { 45, 60, 140 }, { 48, 60, 140 },
        { 52, 65, 140 }, { 56, 70, 160 }, { 60, 75, 160 }, { 64, 80, 170 },
    };
    // Only an exact diameter matches, with no rounding to a neighbour: 24 gives hole 30 and
    // spacing 80, while 25 finds no row and leaves both outputs untouched.
    for (const auto& row : kTable) {
        if (row.d == diameter) {
            hole = row.hole;
            spacing = row.spacing;
            return true;
        }
    }
    return false;
}

void CAddBoltHoleDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_nSymIndex", m_r.m_nSymIndex);
    DDX_CBString(dx, "m_sDiameter", m_r.m_sDiameter);
    DDX_Text(dx, "m_fHoleD", m_r.m_fHoleD);
    DDX_Text(dx, "m_fX", m_r.m_fX);
    DDX_Text(dx, "m_fY", m_r.m_fY);
}

void CAddBoltHoleDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The list repeats the diameters of the table in AnchorBoltHole, so every pick finds a row. A
    // diameter added to one belongs in the other too.
    c.SetItems("m_sDiameter", { "12", "16", "20", "24", "27", "30", "36", "42", "45", "48", "52", "56", "60", "64" });
    UpdateData(c, false);
    c.Enable("m_nSymIndex", m_r.m_bSymEditable != 0);
    c.SetCaption(m_r.m_sCaption);
}

void CAddBoltHoleDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name != "m_sDiameter")
        return;
    CString text = c.GetText("m_sDiameter");
    if (event == ControlEvent::Selected) {
        // For a pick the text comes from the list by its index; with no valid index the text of
        // the control is kept.
        const int at = c.GetValue("m_sDiameter");
        const auto items = c.GetItems("m_sDiameter");
        if (at >= 0 && at < static_cast<int>(items.size()))
            text = items[static_cast<size_t>(at)];
    }
    if (text.GetLength() > 3) {
        // Refused: the other values are read, the diameter keeps its last accepted text.
        ShowMessage("不合理的螺栓规格!");
        // The read below would overwrite the record's diameter with the refused text, so the
        // accepted one is saved first and put back before the controls are refilled.
        const CString kept = m_r.m_sDiameter;
        UpdateData(c, true);
        m_r.m_sDiameter = kept;
        UpdateData(c, false);
        return;
    }
    // Typing a short diameter ends here without touching the record; only a pick fills in the
    // defaults. The read comes first so that the symmetry index typed so far survives the refill
    // below.
    if (event != ControlEvent::Selected || !UpdateData(c, true))
        return;
    m_r.m_sDiameter = text;
    int64_t diameter = 0;
    // Picking 24 sets the hole to 30 and X, Y and the spacing to 80. The lookup runs only if the
    // text parsed as an integer.
    if (ParseInteger(text, diameter) && AnchorBoltHole(static_cast<int>(diameter), m_r.m_fHoleD, m_r.m_nSpacing))
        m_r.m_fX = m_r.m_fY = m_r.m_nSpacing;
    UpdateData(c, false);
}

// ---- CAddRibPlankDlg --------------------------------------------------------------------------

void CAddRibPlankDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_nStartX", m_r.m_nStartX);
    DDX_Text(dx, "m_nStartY", m_r.m_nStartY);
    DDX_Radio(dx, "m_iDirection", m_r.m_iDirection);
    DDX_Text(dx, "m_nThick", m_r.m_nThick);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
    DDX_Text(dx, "m_nHeight", m_r.m_nHeight);
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDV_MaxBytes(dx, "m_sPartNo", m_r.m_sPartNo, 6);
    DDX_Text(dx, "m_nA", m_r.m_nA);
    DDX_Text(dx, "m_nB", m_r.m_nB);
}

void CAddRibPlankDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The list must exist before UpdateData selects by index: 0 is "Q235", 1 is "Q345".
    c.SetItems("m_iMaterial", { "Q235", "Q345" });
    UpdateData(c, false);
    c.SetCaption(m_r.m_sCaption);
}
