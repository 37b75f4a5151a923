// The registered Qt forms of the dialogs: one table of entries, each a form bound to its record's
// behaviour (see form_binder.h for how to add one).
#pragma once

#include "dialogs/forms/form_binder.h"

#include <functional>
#include <vector>

// Every bound form, in the order of the table.
const std::vector<FormEntry>& BoundDialogForms();
// The entry of a dialog name; null when none.
const FormEntry* FindBoundDialogForm(const CString& dialogName);

// Hands every bound form to a registry of forms (the application passes its RegisterDialogForm).
using RegisterBoundFormFn = std::function<void(const CString& dialogName, std::function<int(CDialogRecord&, QWidget*)> form)>;
void RegisterBoundDialogForms(const RegisterBoundFormFn& registerForm);
