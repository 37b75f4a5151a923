// The Qt forms of the dialog records of the settings sheet, the view sets and the checks, handed to
// the application's form registry.
#pragma once

#include "platform/ui.h"

#include <functional>

class QWidget;

using DialogFormFn = std::function<int(CDialogRecord& record, QWidget* parent)>;
using RegisterFormFn = std::function<void(const CString& dialogName, DialogFormFn form)>;

// Registers the forms of "CSysSetSheet", "CDisplayFilterDlg", "CColorDialog",
// "CSpreadFaceNormDlg", "CRelativeUcsDlg" and "CSearchPartDlg" through the given function (the
// application passes its RegisterDialogForm).
void RegisterSettingsDialogForms(const RegisterFormFn& registerForm);

// The small forms of the view sets and the checks (IDOK or IDCANCEL; a record of another type gives
// IDCANCEL).
int ExecSpreadFaceNormDlg(CDialogRecord& record, QWidget* parent);
int ExecRelativeUcsDlg(CDialogRecord& record, QWidget* parent);
int ExecSearchPartDlg(CDialogRecord& record, QWidget* parent);
