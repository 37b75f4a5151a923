// Registration of the Qt forms of the settings sheet and of its neighbouring small dialogs.
#include "app/settings/dialog_forms.h"

#include "app/settings/sysset_sheet.h"

void RegisterSettingsDialogForms(const RegisterFormFn& registerForm)
{
    registerForm(CSysSetSheetRecord::kDialogName, [](CDialogRecord& r, QWidget* parent) {
        auto* record = dynamic_cast<CSysSetSheetRecord*>(&r);
        return record ? ExecSysSetSheet(*record, parent) : IDCANCEL;
    });
    registerForm(CColorDialogRecord::kDialogName, [](CDialogRecord& r, QWidget* parent) {
        auto* record = dynamic_cast<CColorDialogRecord*>(&r);
        return record ? ExecColorDialog(*record, parent) : IDCANCEL;
    });
}
