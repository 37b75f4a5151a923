// The dialogs of the foot-plate planform and of the drawing frames.
#include "cadplugin/drawings/foot_dialogs.h"

void CDrawFootPlankDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, "View", m_r.view);
    DDX_Text(dx, "Handle", m_r.handle);
    DDX_Text(dx, "Scale", m_r.scale);
}

void CInsertMapFrmDlg::DoDataExchange(CDataExchange& dx) { DDX_Radio(dx, "Frame", m_r.frame); }
