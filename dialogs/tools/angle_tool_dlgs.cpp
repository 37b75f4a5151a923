// The design face, bend plane mode and centre-line intersection dialogs on their named controls.
#include "dialogs/tools/angle_tool_dlgs.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/clipboard_files.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/angle/placement.h"

#include <cmath>
#include <string>

// ---- CHuoQuFaceModeDlg ------------------------------------------------------------------------

void CHuoQuFaceModeDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, "m_iMode", m_r.m_iMode);
    DDX_Text(dx, "m_fHuoQuAngle", m_r.m_fHuoQuAngle);
    DDX_Point(dx, "m_norm", m_r.m_norm);
}

// Reads the mode from the record, so the controls must have been transferred first. Mode 0 opens
// the angle, modes 1 and 2 open the three parts of the normal, and another value closes both
// groups.
void CHuoQuFaceModeDlgBehaviour::Enable(IDialogControls& c)
{
    c.Enable("m_fHuoQuAngle", m_r.m_iMode == 0);
    for (const char* axis : { "m_normX", "m_normY", "m_normZ" })
        c.Enable(axis, m_r.m_iMode == 1 || m_r.m_iMode == 2);
}

void CHuoQuFaceModeDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    UpdateData(c, false);
    Enable(c);
}

void CHuoQuFaceModeDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name == "m_iMode") {
        if (UpdateData(c, true))
            Enable(c);
    } else if (name == "btnPaste") {
        f3dPoint p;
        // If no point can be read, the record and the controls stay as they are.
        if (ReadClipPoint(p)) {
            m_r.m_norm = p;
            UpdateData(c, false);
        }
    }
}

// ---- CJgAxisIntersDlg -------------------------------------------------------------------------

const char* JgAxisIntersResultText(int code)
{
    switch (code) {
    case 1: return "计算结果：两直线段的内点";
    case 2: return "计算结果：直线段端点";
    case -2: return "计算结果：直线段外点";
    case 0: return "计算结果：直线平行、重合或异面";
    case -1: return "计算结果：端点重合，定义有误";
    default: return "计算结果：计算结果异常";
    }
}

namespace {

// Line and distance-style controls of angle i (0 datum, 1 other).
std::string Name(const char* what, int i) { return std::string(what) + (i == 0 ? "Datum" : "Other"); }

// The gauges of an angle: its own when it uses special gauges, else the library's for both legs.
void LoadGauges(const CJgPart& jg, int32_t gauge[8])
{
    // Layout of the result: entries 0 to 3 are g, g1, g2 and g3 of the X leg, entries 4 to 7 the
    // same for the Y leg. ApplyDistStyle relies on this order.
    if (jg.useOwnGauge) {
        for (int k = 0; k < 4; ++k) {
            gauge[k] = jg.gaugeX[k];
            gauge[4 + k] = jg.gaugeY[k];
        }
        return;
    }
    JgZhunJu zj {};
    GetJgZhunJu(zj, jg.GetWidth());
    const int32_t g[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
    for (int k = 0; k < 4; ++k)
        gauge[k] = gauge[4 + k] = g[k];
}

// The centre line of an angle's leg at a distance from the ridge.
void CentreLine(const CJgPart& jg, int32_t leg, double dist, f3dPoint& start, f3dPoint& end)
{
    // Any leg value other than 0 means the Y leg. Adding the same offset to both ends keeps the
    // line parallel to the ridge and of the same length.
    const f3dPoint v = leg == 0 ? jg.GetWingVecX() : jg.GetWingVecY();
    start = jg.GetStartPos() + v * dist;
    end = jg.GetEndPos() + v * dist;
}

} // namespace

// Returns false only when one of the angles is missing. Parallel lines or coinciding end points
// still return true and are reported through m_sResult.
bool CJgAxisIntersDlg::Calculate()
{
    if (!m_pDatumJg || !m_pOtherJg)
        return false;
    f3dPoint a1, a2, b1, b2;
    CentreLine(*m_pDatumJg, m_line[0].iLine, m_line[0].fDist, a1, a2);
    CentreLine(*m_pOtherJg, m_line[1].iLine, m_line[1].fDist, b1, b2);
    // The other line is brought into the plane of the datum angle's chosen leg.
    const f3dPoint norm = m_line[0].iLine == 0 ? m_pDatumJg->GetWingNormX() : m_pDatumJg->GetWingNormY();
    // Both ends are projected onto the plane through the datum's start. Without this, lines on
    // different legs would mostly be skew and have no common point.
    project_point(b1, m_pDatumJg->GetStartPos(), norm);
    project_point(b2, m_pDatumJg->GetStartPos(), norm);
    f3dPoint p;
    const int code = Int3dll(a1, a2, b1, b2, p);
    // Overwritten whatever the code is, so the point has to be read together with the result text.
    m_inters = p;
    m_sResult = JgAxisIntersResultText(code);
    return true;
}

void CJgAxisIntersDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sDatumJg", m_r.m_sDatumJg);
    DDX_Text(dx, "m_sOtherJg", m_r.m_sOtherJg);
    for (int i = 0; i < 2; ++i) {
        DDX_CBIndex(dx, Name("m_iLine", i).c_str(), m_r.m_line[i].iLine);
        // The name helper adds the suffix: i = 0 gives m_iDistStyleDatum, i = 1 gives
        // m_iDistStyleOther.
        DDX_CBIndex(dx, Name("m_iDistStyle", i).c_str(), m_r.m_line[i].iDistStyle);
        DDX_Text(dx, Name("m_fDist", i).c_str(), m_r.m_line[i].fDist);
    }
    DDX_Text(dx, "m_sResult", m_r.m_sResult);
    DDX_Point(dx, "m_inters", m_r.m_inters, "%.2f");
}

// Changes the record but not the distance shown; callers follow it with UpdateData(c, false).
void CJgAxisIntersDlgBehaviour::ApplyDistStyle(IDialogControls& c, int i)
{
    JgAxisLine& line = m_r.m_line[i];
    const std::string dist = Name("m_fDist", i);
    // Styles 0 to 3 pick a gauge; index 4 and also -1, no choice, leave the distance to the user.
    const bool custom = line.iDistStyle < 0 || line.iDistStyle > 3;
    if (!custom)
        line.fDist = line.gauge[(line.iLine == 1 ? 4 : 0) + line.iDistStyle];
    c.SetReadOnly(dist.c_str(), !custom);
}

void CJgAxisIntersDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    for (int i = 0; i < 2; ++i) {
        // The order of the items fixes the meaning of the stored indexes: 0 is the X leg, and
        // styles 0 to 3 follow the gauge order.
        c.SetItems(Name("m_iLine", i).c_str(), { "X肢心线", "Y肢心线" });
        c.SetItems(Name("m_iDistStyle", i).c_str(), { "g", "g1", "g2", "g3", "自定义" });
    }
    CJgPart* jgs[2] = { m_r.m_pDatumJg, m_r.m_pOtherJg };
    if (jgs[0] && jgs[1]) {
        f3dPoint work;
        CalWorkWingNorm(jgs[0], jgs[1], &work);
        for (int i = 0; i < 2; ++i) {
            // The absolute value lets an opposite normal count as parallel. The limit 0.97 accepts
            // about 14 degrees of deviation; beyond that the Y leg is taken.
            const double cosine = std::fabs(dot_prod(work.normalized(), jgs[i]->GetWingNormX().normalized()));
            m_r.m_line[i].iLine = cosine > 0.97 ? 0 : 1;
            LoadGauges(*jgs[i], m_r.m_line[i].gauge);
            // Needs the leg and the gauges set just before it, as both decide which distance is
            // picked.
            ApplyDistStyle(c, i);
        }
        // A handle of 0x1A with width 100 and thickness 8 gives "基准角钢0X1A(L100X8)".
        m_r.m_sDatumJg.Format("基准角钢0X%X(L%.0fX%.0f)", jgs[0]->handle, jgs[0]->GetWidth(), jgs[0]->GetThick());
        m_r.m_sOtherJg.Format("另一角钢0X%X(L%.0fX%.0f)", jgs[1]->handle, jgs[1]->GetWidth(), jgs[1]->GetThick());
        // Runs after the loop because it uses the legs and distances of both angles.
        m_r.Calculate();
    }
    UpdateData(c, false);
}

void CJgAxisIntersDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    for (int i = 0; i < 2; ++i) {
        if (name == Name("m_iLine", i) || name == Name("m_iDistStyle", i)) {
            if (!UpdateData(c, true))
                return;
            // A new leg or style selects another gauge, so the distance is replaced and then
            // shown. The intersection itself waits for btnCalc.
            ApplyDistStyle(c, i);
            UpdateData(c, false);
            return;
        }
    }
    if (name == "btnCalc") {
        if (UpdateData(c, true) && m_r.Calculate())
            UpdateData(c, false);
    } else if (name == "btnCopy") {
        // The transfer refreshes m_inters from its controls first, so the copied point is the one
        // the dialog shows.
        if (UpdateData(c, true))
            WriteClipPoint(m_r.m_inters);
    }
}
