// The special gauge dialog: eight plain integers.
#include "dialogs/angle/jg_zhunju_dlg.h"

#include <algorithm>
#include <string>

// Copies two sets of four gauges into a dialog record, ties each to its own control, and copies
// them back to the caller's arrays only after OK.
void CJgZhunJuDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    static const char* const kSuffix[4] = { "g", "g1", "g2", "g3" };
    for (int i = 0; i < 4; ++i) {
        // The control name is prefix plus suffix: i = 2 ties "m_nXg2" to m_gX[2].
        DDX_Text(dx, ("m_nX" + std::string(kSuffix[i])).c_str(), m_r.m_gX[i]);
        DDX_Text(dx, ("m_nY" + std::string(kSuffix[i])).c_str(), m_r.m_gY[i]);
    }
}

bool EditSpecialGauges(int32_t gX[4], int32_t gY[4])
{
    CJgZhunJuDlg dlg;
    std::copy(gX, gX + 4, dlg.m_gX);
    std::copy(gY, gY + 4, dlg.m_gY);
    if (RunDialog(dlg) != IDOK)
        return false;
    std::copy(dlg.m_gX, dlg.m_gX + 4, gX);
    std::copy(dlg.m_gY, dlg.m_gY + 4, gY);
    return true;
}
