// The dialogs of the face drawings.
#include "cadplugin/drawings/face_dialogs.h"

#include "geometry/algorithms/vector_math.h"
#include "model/base/clipboard_files.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace {

// Carries the choices of the face drawing dialogs between named controls and the records the
// dialogs were given by reference. The module dialog reads and writes its controls itself, while
// the segment, normal and face dialogs list their fields in DoDataExchange and leave the copying
// to UpdateData: false fills the controls, true reads them back. What OnOK has read is therefore
// already in the record when the dialog closes.
const char* const kNormEdits[3] = { "NormX", "NormY", "NormZ" };

} // namespace

CString CActiveModuleDlgRecord::DescriptionOf(const CString& entry) const
{
    // atoi gives 0 for text that is no number, so such an entry finds the fallback text unless a
    // module is numbered 0.
    const int32_t number = std::atoi(entry.Str().c_str());
    for (const auto& [n, text] : modules)
        if (n == number)
            return text;
    return "非法模型号";
}

void CActiveModuleDlg::OnInitDialog(IDialogControls& controls)
{
    m_r.description = m_r.DescriptionOf(m_r.chosen);
    controls.SetItems("ModuleList", m_r.entries);
    // Stays -1, nothing selected, when the chosen text is not among the entries; of equal entries
    // the first is taken.
    int selected = -1;
    for (size_t i = 0; i < m_r.entries.size() && selected < 0; ++i)
        if (strcasecmp(m_r.entries[i].Str().c_str(), m_r.chosen.Str().c_str()) == 0)
            selected = int(i);
    controls.SetValue("ModuleList", selected);
    controls.SetText("Description", m_r.description);
}

void CActiveModuleDlg::ReadChoice(IDialogControls& controls)
{
    const int selected = controls.GetValue("ModuleList");
    // Without a selection the earlier choice is kept.
    if (selected >= 0 && selected < int(m_r.entries.size()))
        m_r.chosen = m_r.entries[size_t(selected)];
}

void CActiveModuleDlg::OnControl(IDialogControls& controls, const std::string& name, ControlEvent event)
{
    (void)event;
    if (name != "ModuleList")
        return;
    ReadChoice(controls);
    m_r.description = m_r.DescriptionOf(m_r.chosen);
    controls.SetText("Description", m_r.description);
}

bool CActiveModuleDlg::OnOK(IDialogControls& controls)
{
    ReadChoice(controls);
    return true;
}

void CSelSegIDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_CBString(dx, "SegNo", m_r.chosen);
    DDX_Text(dx, "SegCount", m_r.count);
    DDX_Text(dx, "TrailText", m_r.trailing);
}

void CSelSegIDlg::OnInitDialog(IDialogControls& controls)
{
    std::vector<CString> items;
    for (int32_t n : m_r.segNos)
    {
        CString text;
        text.Format("%d", n);
        items.push_back(text);
    }
    controls.SetItems("SegNo", items);
    UpdateData(controls, false);
}

void CWorkFaceNormDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, "DefaultNorm", m_r.defaultNorm);
    DDX_Point(dx, "Norm", m_r.norm);
}

void CWorkFaceNormDlg::EnableEdits(IDialogControls& controls)
{
    for (const char* edit : kNormEdits)
        controls.Enable(edit, !m_r.defaultNorm);
}

void CWorkFaceNormDlg::OnInitDialog(IDialogControls& controls)
{
    UpdateData(controls, false);
    EnableEdits(controls);
}

void CWorkFaceNormDlg::OnControl(IDialogControls& controls, const std::string& name, ControlEvent event)
{
    (void)event;
    if (name == "DefaultNorm") {
        // The tick must reach the record first, since EnableEdits decides from the record and not
        // from the control.
        UpdateData(controls, true);
        EnableEdits(controls);
    } else if (name == "Paste") {
        f3dPoint point;
        if (ReadClipPoint(point)) {
            m_r.norm = point;
            UpdateData(controls, false);
        }
    }
}

bool CWorkFaceNormDlg::UsableNormal(const f3dPoint& norm)
{
    f3dPoint unit = norm;
    if (!normalize(unit))
        return false;
    // Compared after scaling to length one: (0, 0, 5) becomes (0, 0, 1) and is refused, (0, 0.01,
    // 1) has z of about 0.99995 and passes.
    return std::fabs(unit.z) < 1.0 - 1e-9;
}

bool CWorkFaceNormDlg::OnOK(IDialogControls& controls)
{
    if (!UpdateData(controls, true))
        return false;
    if (!m_r.defaultNorm && !UsableNormal(m_r.norm)) {
        ShowMessage("工作面法线不能为零,也不能与Z轴平行!");
        controls.SetFocus("NormX");
        return false;
    }
    return true;
}

void CDrawFaceDlg::DoDataExchange(CDataExchange& dx) { DDX_Radio(dx, "FaceCode", m_r.faceCode); }
