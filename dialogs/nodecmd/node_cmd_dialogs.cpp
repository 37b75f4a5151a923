// Behaviour of the node and member command dialogs on their records, without widgets.
#include "dialogs/nodecmd/node_cmd_dialogs.h"

#include "model/base/clipboard_files.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

// Holds the rules of the command dialogs as plain operations on their records, with no access to
// controls. The accessor functions each hand out one static record, so values left by one use are
// there at the next. The control point table keeps full values and display texts in two parallel
// vectors, while the subdivision table keeps distances together with the length still free. In
// both, m_iSelected is a row index or -1, and a refused edit leaves the rows as they were.
const char* const kSymmetryTexts[5] = { "0.无对称", "1.Y轴对称", "2.X轴对称", "3.Z轴对称", "4.XYZ对称" };
const char* const kShortSymmetryTexts[5] = { "0.无", "1.Y轴", "2.X轴", "3.Z轴", "4.XYZ" };
const char* const kSegmentSymmetryTexts[5] = { "0.无对称", "1.Y轴", "2.X轴", "3.Z轴", "4.XYZ" };

namespace {

// Right-aligned in width characters; a longer text is cut to its first width characters.
CString Fit(const CString& text, size_t width)
{
    std::string s = text.Str();
    // The cut drops trailing characters without rounding: in width 7, "-1234.57" becomes
    // "-1234.5".
    if (s.size() > width)
        return CString(s.substr(0, width));
    return CString(std::string(width - s.size(), ' ') + s);
}

} // namespace

CString FormatSixDigits(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    std::string s = buf;
    // 12 prints as "12" and becomes "12.", while 1234567 prints as "1.23457e+06" and is left
    // alone. The n in the set keeps "inf" and "nan" from getting a point.
    if (s.find_first_of(".eEn") == std::string::npos)
        s += '.';
    return CString(s);
}

// ---- long-lived instances ------------------------------------------------------------------

CDivideJgDlg& DivideJgDlg()
{
    // Built on the first call and shared by every caller through the reference, so changes to it
    // persist.
    static CDivideJgDlg dlg;
    return dlg;
}

COffsetNodeDlg& OffsetNodeDlg()
{
    static COffsetNodeDlg dlg;
    return dlg;
}

CAxisCoordNodeDlg& AxisCoordNodeDlg()
{
    static CAxisCoordNodeDlg dlg;
    return dlg;
}

CSymmetryDlg& CrossNodeSymmetryDlg()
{
    static CSymmetryDlg dlg;
    return dlg;
}

CCtrlPointDlg& CtrlPointDlg()
{
    static CCtrlPointDlg dlg;
    return dlg;
}

// ---- small dialogs ---------------------------------------------------------------------------

CString CDivideJgDlg::Validate() const
{
    if (m_nCount < 1 || m_nCount > 100)
        return "请输入一个介于1和100之间的整数。";
    return CString();
}

void COffsetNodeDlg::OnInitDialog()
{
    if (!m_bUpEnabled)
        m_fUpOffset = 0;
    if (!m_bDownEnabled)
        m_fDownOffset = 0;
}

// ---- control points --------------------------------------------------------------------------

CString CCtrlPointDlg::RowText(const CTRL_POINT& row)
{
    // Four fields of 7 and three spaces make each row 31 characters, which keeps the columns
    // aligned.
    char sym[16];
    std::snprintf(sym, sizeof sym, "%d", row.symmetry);
    return Fit(FormatSixDigits(row.x), 7) + " " + Fit(FormatSixDigits(row.y), 7) + " "
        + Fit(FormatSixDigits(row.z), 7) + " " + Fit(CString(sym), 7);
}

void CCtrlPointDlg::OnInitDialog()
{
    m_rowTexts.clear();
    m_rows.clear();
    m_iSelected = -1;
}

bool CCtrlPointDlg::OnAdd()
{
    if (GetRowCount() >= kMaxDialogRows) {
        ShowMessage(kTooManyRows);
        return false;
    }
    CTRL_POINT row { m_fX, m_fY, m_fZ, m_iSymmetry };
    // Both vectors grow together, as one row index addresses both.
    m_rows.push_back(row);
    m_rowTexts.push_back(RowText(row));
    return true;
}

void CCtrlPointDlg::OnDelete()
{
    if (m_iSelected < 0 || m_iSelected >= GetRowCount())
        return;
    m_rows.erase(m_rows.begin() + m_iSelected);
    m_rowTexts.erase(m_rowTexts.begin() + m_iSelected);
    // The following row has moved into this index; keeping it would let the next modify overwrite
    // the wrong row.
    m_iSelected = -1;
}

bool CCtrlPointDlg::OnModify()
{
    // Without a valid selection a modify becomes an add, including its row limit.
    if (m_iSelected < 0 || m_iSelected >= GetRowCount())
        return OnAdd();
    CTRL_POINT row { m_fX, m_fY, m_fZ, m_iSymmetry };
    m_rows[m_iSelected] = row;
    m_rowTexts[m_iSelected] = RowText(row);
    return true;
}

void CCtrlPointDlg::OnSelect(int32_t row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    m_iSelected = row;
    m_fX = m_rows[row].x;
    m_fY = m_rows[row].y;
    m_fZ = m_rows[row].z;
    m_iSymmetry = m_rows[row].symmetry;
}

void CCtrlPointDlg::OnPaste()
{
    f3dPoint p;
    // Without a point on the clipboard the fields keep their values; the symmetry is never pasted.
    if (ReadClipPoint(p)) {
        m_fX = p.x;
        m_fY = p.y;
        m_fZ = p.z;
    }
}

// ---- member subdivision ----------------------------------------------------------------------

void CSegmentDlg::SetJg(const CJgPart& jg)
{
    if (!jg.startNode || !jg.endNode)
        return;
    m_bHasJg = true;
    // Axis totals use the node positions, while the length total uses the ridge ends.
    m_start = jg.startNode->pos;
    m_end = jg.endNode->pos;
    m_ridgeStart = jg.GetStartPos();
    m_ridgeEnd = jg.GetEndPos();
    const f3dPoint d = m_end - m_start;
    // A member parallel to Y has no extent along the default Z axis, so its total would be 0 and
    // every distance would be refused. Other directions keep the present axis and symmetry.
    if (std::fabs(d.x) < 1e-9 && std::fabs(d.z) < 1e-9) {
        m_iAxis = 1;
        m_iSymmetry = 1;
    } else if (std::fabs(d.y) < 1e-9 && std::fabs(d.z) < 1e-9) {
        m_iAxis = 0;
        m_iSymmetry = 2;
    }
}

double CSegmentDlg::TotalOf(int32_t axis) const
{
    if (!m_bHasJg)
        return 0;
    switch (axis) {
    case 0:
        return std::fabs(m_end.x - m_start.x);
    case 1:
        return std::fabs(m_end.y - m_start.y);
    case 2:
        return std::fabs(m_end.z - m_start.z);
    default:
        return (m_ridgeEnd - m_ridgeStart).mod();
    }
}

void CSegmentDlg::OnInitDialog()
{
    m_fTotal = TotalOf(m_iAxis);
    m_fRemain = m_fTotal - std::accumulate(m_dists.begin(), m_dists.end(), 0.0);
}

CString CSegmentDlg::DistText(double d)
{
    return Fit(FormatSixDigits(d), 10);
}

CString CSegmentDlg::Validate() const
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(m_fDist >= 0 && m_fDist <= 100000))
        return "请输入一个介于0和100000之间的数。";
    return CString();
}

bool CSegmentDlg::OnAdd()
{
    if (!Validate().IsEmpty()) {
        ShowMessage(Validate());
        return false;
    }
    // Some length must be left over: with 1000 remaining, 1000 is refused and 999 leaves 1.
    if (m_fRemain - m_fDist <= 0) {
        ShowMessage("分段点超界，你不能再进行分段了！");
        return false;
    }
    if (static_cast<int>(m_dists.size()) >= kMaxDialogRows) {
        ShowMessage(kTooManyRows);
        return false;
    }
    m_fRemain -= m_fDist;
    m_dists.push_back(m_fDist);
    return true;
}

void CSegmentDlg::OnDelete()
{
    if (m_iSelected < 0 || m_iSelected >= static_cast<int>(m_dists.size()))
        return;
    // The distance is given back before the erase removes it.
    m_fRemain += m_dists[m_iSelected];
    m_dists.erase(m_dists.begin() + m_iSelected);
    m_iSelected = -1;
}

bool CSegmentDlg::OnModify()
{
    if (m_iSelected < 0 || m_iSelected >= static_cast<int>(m_dists.size()))
        return false;
    const double old = m_dists[m_iSelected];
    // The old distance counts as free again. With 200 remaining and an old value of 300, 450
    // leaves 50 and is accepted, while 500 leaves 0 and is refused.
    if (!(m_fRemain - m_fDist + old > 0)) {
        ShowMessage("分段点超界，你不能再进行分段了！");
        return false;
    }
    m_dists[m_iSelected] = m_fDist;
    m_fRemain -= m_fDist - old;
    return true;
}

void CSegmentDlg::OnSelect(int32_t row)
{
    if (row < 0 || row >= static_cast<int>(m_dists.size()))
        return;
    m_iSelected = row;
    m_fDist = m_dists[row];
}

bool CSegmentDlg::OnAxisChanged(int32_t axis)
{
    // Worked out in locals, so a refusal leaves the axis, total and remainder untouched.
    const double total = TotalOf(axis);
    const double remain = total - std::accumulate(m_dists.begin(), m_dists.end(), 0.0);
    if (!(remain > 0)) {
        ShowMessage("分段点超界，你不能以此轴为基准轴！");
        return false;
    }
    m_iAxis = axis;
    m_fTotal = total;
    m_fRemain = remain;
    return true;
}
