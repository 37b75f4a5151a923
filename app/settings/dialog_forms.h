// The Qt forms of the settings sheet and the colour dialog, handed to
// the application's form registry.
#pragma once

#include "platform/ui.h"

#include <functional>

class QWidget;

using DialogFormFn = std::function<int(CDialogRecord& record, QWidget* parent)>;
using RegisterFormFn = std::function<void(const CString& dialogName, DialogFormFn form)>;

// Registers the forms of "CSysSetSheet" and "CColorDialog" through the given function (the
// application passes its RegisterDialogForm).
void RegisterSettingsDialogForms(const RegisterFormFn& registerForm);
