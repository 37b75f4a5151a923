// The behaviour base of the dialogs.
#include "dialogs/dialog_behaviour.h"

bool CDialogBehaviour::UpdateData(IDialogControls& controls, bool save)
{
    CDataExchange dx(controls, save);
    try {
        DoDataExchange(dx);
    } catch (const CDataExchangeFailure&) {
        return false;
    }
    return true;
}
