// CJgPlaceDlg: showing the placement dialog through the dialog runner, and its one instance.
#include "model/parts/angle/placement_dialog.h"

int CJgPlaceDlg::DoModal()
{
    // A dialog closed any other way exchanges no data: whatever the runner left in the record
    // is taken back.
    const int32_t before = m_iPlaceMode;
    if (RunDialog(*this) == IDOK)
        return 1;
    m_iPlaceMode = before;
    return 0;
}

CJgPlaceDlg& JgPlaceDlg()
{
    static CJgPlaceDlg dialog;
    return dialog;
}
