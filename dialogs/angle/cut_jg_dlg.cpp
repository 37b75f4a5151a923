// The cut dialog of an angle end: plain data exchange and its opener on the angle's data.
#include "dialogs/angle/cut_jg_dlg.h"

#include "model/parts/angle/jgpart.h"

// Edits the cut at one end of an angle through a dialog record: EditJgEndCut copies that end's
// values out of the angle, the exchange here moves them between the record and the named controls,
// and only an OK copies them back.
void CCutJgDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fXCutAngleL", m_r.m_fXCutAngleL);
    DDX_Text(dx, "m_fXCutAngleW", m_r.m_fXCutAngleW);
    DDX_Text(dx, "m_fYCutAngleL", m_r.m_fYCutAngleL);
    DDX_Text(dx, "m_fYCutAngleW", m_r.m_fYCutAngleW);
    DDX_Radio(dx, "m_iCutWing", m_r.m_iCutWing);
    DDX_Text(dx, "m_fCutWingL", m_r.m_fCutWingL);
    DDX_Text(dx, "m_fCutWingH", m_r.m_fCutWingH);
    DDX_Text(dx, "m_fCutWingW", m_r.m_fCutWingW);
}

bool EditJgEndCut(CJgPart& jg, int end)
{
    const int e = end == 0 ? 0 : 1;
    // Both ends share one array of eight values: the start uses elements 0 to 3, the other end 4
    // to 7.
    double* angle = jg.cutAngle + 4 * e; // X L, X W, Y L, Y W
    CCutJgDlg dlg;
    dlg.m_fXCutAngleL = angle[0];
    dlg.m_fXCutAngleW = angle[1];
    dlg.m_fYCutAngleL = angle[2];
    dlg.m_fYCutAngleW = angle[3];
    dlg.m_iCutWing = jg.cutWingSide[e];
    dlg.m_fCutWingL = jg.cutWing[e].L;
    dlg.m_fCutWingH = jg.cutWing[e].H;
    dlg.m_fCutWingW = jg.cutWing[e].W;
    if (RunDialog(dlg) != IDOK)
        return false;
    jg.cutWingSide[e] = dlg.m_iCutWing;
    // With no leg cut the three sizes are not written back, so the angle keeps its former ones.
    if (dlg.m_iCutWing == 1 || dlg.m_iCutWing == 2) {
        jg.cutWing[e].L = dlg.m_fCutWingL;
        jg.cutWing[e].H = dlg.m_fCutWingH;
        jg.cutWing[e].W = dlg.m_fCutWingW;
    }
    angle[0] = dlg.m_fXCutAngleL;
    angle[1] = dlg.m_fXCutAngleW;
    angle[2] = dlg.m_fYCutAngleL;
    angle[3] = dlg.m_fYCutAngleW;
    jg.SetModified();
    return true;
}
