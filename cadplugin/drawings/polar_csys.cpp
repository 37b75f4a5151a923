// The coordinate converter's two conversions and its command.
#include "cadplugin/drawings/polar_csys.h"

#include "geometry/algorithms/intersect.h"
#include "platform/ui.h"

#include <cmath>

namespace {

// Converts a point between Cartesian and polar form about a pole. A button press reads the
// controls into the record, computes one form from the other and writes everything back. Angles
// are degrees in the record and radians in the calculation, with this factor between them.
constexpr double kDegree = 57.29577951308232;

} // namespace

void CPolarCsysDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "Alfa", m_r.Alfa);
    DDX_Text(dx, "Rho", m_r.Rho);
    DDX_Text(dx, "PoleX", m_r.PoleX);
    DDX_Text(dx, "PoleY", m_r.PoleY);
    DDX_Text(dx, "X", m_r.X);
    DDX_Text(dx, "Y", m_r.Y);
}

void CPolarCsysDlg::OnControl(IDialogControls& controls, const std::string& name, ControlEvent)
{
    if (name != "ToPolar" && name != "ToCartesian")
        return;
    if (!UpdateData(controls, true))
        return;
    if (name == "ToPolar") {
        const double dx = m_r.X - m_r.PoleX, dy = m_r.Y - m_r.PoleY;
        const double angle = Cal2dLineAng(m_r.PoleX, m_r.PoleY, m_r.X, m_r.Y);
        // At the pole the point has no direction: both 0.
        m_r.Alfa = angle < 0 ? 0.0 : angle * kDegree;
        m_r.Rho = angle < 0 ? 0.0 : std::hypot(dx, dy);
    } else {
        // With the pole at (5, 5), Rho 10 and Alfa 90, X becomes 5 and Y 15.
        m_r.X = m_r.Rho * std::cos(m_r.Alfa / kDegree) + m_r.PoleX;
        m_r.Y = m_r.Rho * std::sin(m_r.Alfa / kDegree) + m_r.PoleY;
    }
    UpdateData(controls, false);
}

CPolarCsysDlgRecord& PolarCsysDialog()
{
    static CPolarCsysDlgRecord dialog;
    return dialog;
}

// Assigns into the existing object, so references handed out by PolarCsysDialog stay valid.
void ResetPolarCsysDialog() { PolarCsysDialog() = CPolarCsysDlgRecord(); }

void PolarCsys() { RunDialog(PolarCsysDialog()); }
