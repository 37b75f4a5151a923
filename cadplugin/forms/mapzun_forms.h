// The Qt Designer forms of the plug-in's dialogs, each bound to its record's behaviour by the
// project's dialog binder: what a host with a window shows for the plug-in's dialogs.
#pragma once

#include "dialogs/forms/form_binder.h"

#include <vector>

// The settings sheet "绘图设置", the scale dialog "设置绘图比例" and the tower properties "塔属性".
const std::vector<FormEntry>& MapZunDialogForms();
const FormEntry* FindMapZunDialogForm(const CString& dialogName);
