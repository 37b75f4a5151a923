// The combined-angle style dialog on its named controls: enabling by form and symmetry, and the
// part numbers copied down to the mirror partners while they are typed.
#include "dialogs/props/group_jg_dlgs.h"

namespace {

constexpr int kPartNoBytes = 8;
constexpr const char* kGroupPrefix[4] = { "m_sPartNo", "m_sMirXPartNo", "m_sMirYPartNo", "m_sMirZPartNo" };

} // namespace

std::string CGroupJgStyleDlgBehaviour::EditName(int group, int n)
{
    return kGroupPrefix[group] + std::to_string(n);
}

void CGroupJgStyleDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, "m_iStyle", m_r.m_iStyle);
    DDX_Text(dx, "m_fFillThick", m_r.m_fFillThick);
    for (int group = 0; group < 4; ++group) {
        for (int n = 1; n <= 4; ++n) {
            const std::string name = EditName(group, n);
            DDX_Text(dx, name.c_str(), m_r.m_sPartNo[group][n - 1]);
            DDV_MaxBytes(dx, name.c_str(), m_r.m_sPartNo[group][n - 1], kPartNoBytes);
        }
    }
}

void CGroupJgStyleDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    UpdateData(c, false);
    Enable(c);
}

void CGroupJgStyleDlgBehaviour::Enable(IDialogControls& c)
{
    // Groups of each symmetry mode: own numbers always, then X, Y, Z.
    static const bool kGroupOn[5][4] = {
        { true, false, false, false }, // none
        { true, false, true, false }, // about the Y axis
        { true, true, false, false }, // about the X axis
        { true, false, false, true }, // about the Z axis
        { true, true, true, true }, // all three
    };
    const int mode = m_r.m_iSymmetry >= 0 && m_r.m_iSymmetry <= 4 ? m_r.m_iSymmetry : 0;
    for (int group = 0; group < 4; ++group)
        for (int n = 1; n <= 4; ++n)
            c.Enable(EditName(group, n).c_str(), kGroupOn[mode][group] && (n <= 2 || m_r.m_iStyle == 2));
}

void CGroupJgStyleDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "m_iStyle") {
        if (UpdateData(c, true))
            Enable(c);
        return;
    }
    if (event != ControlEvent::Changed)
        return;
    for (int n = 1; n <= 4; ++n) {
        CString* numbers[4];
        for (int group = 0; group < 4; ++group)
            numbers[group] = &m_r.m_sPartNo[group][n - 1];
        const bool own = name == EditName(0, n);
        if (!own && name != EditName(1, n))
            continue;
        if (!UpdateData(c, true))
            return;
        if (own)
            *numbers[1] = *numbers[2] = *numbers[3] = *numbers[0];
        else
            *numbers[2] = *numbers[1];
        UpdateData(c, false);
        return;
    }
}
