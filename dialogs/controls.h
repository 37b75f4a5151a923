// IDialogControls: the controls of a dialog named by their object names, without any toolkit.
// Behaviour code reads and writes controls through it; the Qt binder implements it over a form's
// widgets, CMemoryControls over plain values for tests and for running without a screen.
#pragma once

#include "platform/text.h"

#include <vector>

// What happened to a control: a button (or check box) was clicked, an entry of a combo box, list
// or radio group was chosen, or the user changed the text of an edit; in a list or table, F3
// (edit the row) or Del (delete it) was pressed.
enum class ControlEvent { Clicked, Selected, Changed, EditKey, DeleteKey };

class IDialogControls {
public:
    virtual ~IDialogControls() = default;

    // True when the form has a control of this name.
    virtual bool Has(const char* name) const = 0;

    // Text of an edit, a label, a spin box, the edit of a combo box or a button's caption.
    virtual CString GetText(const char* name) const = 0;
    virtual void SetText(const char* name, const CString& text) = 0;

    // Check box 0/1; radio group: index of the checked button in the group's order (-1 none);
    // combo box or list: index of the chosen entry (-1 none).
    virtual int GetValue(const char* name) const = 0;
    virtual void SetValue(const char* name, int value) = 0;

    // Entries of a combo box or a list (replaces the old entries; nothing is chosen).
    virtual void SetItems(const char* name, const std::vector<CString>& items) = 0;
    virtual std::vector<CString> GetItems(const char* name) const = 0;

    virtual void Enable(const char* name, bool enable) = 0;
    virtual bool IsEnabled(const char* name) const = 0;
    virtual void Show(const char* name, bool show) = 0;
    virtual bool IsShown(const char* name) const = 0;
    // An edit that may be read but not typed into.
    virtual void SetReadOnly(const char* name, bool readOnly) = 0;
    // The longest text an edit takes, in code page 936 bytes (0: no limit). Typing beyond it is
    // refused between characters.
    virtual void SetMaxBytes(const char* name, int bytes) = 0;
    virtual void SetFocus(const char* name) = 0;

    // Tables: rows of cells of text.
    virtual int GetRowCount(const char* name) const = 0;
    virtual void SetRowCount(const char* name, int rows) = 0;
    virtual CString GetCell(const char* name, int row, int column) const = 0;
    virtual void SetCell(const char* name, int row, int column, const CString& text) = 0;

    // Check boxes of the entries of a list (0/1 each, in entry order).
    virtual std::vector<int> GetItemChecks(const char* name) const { (void)name; return {}; }
    virtual void SetItemChecks(const char* name, const std::vector<int>& checks) { (void)name, (void)checks; }
    // A picture control shows the program's picture of this number (dialogs/forms/pictures.cpp).
    virtual void SetBitmap(const char* name, int bitmap) { (void)name, (void)bitmap; }

    // The window title.
    virtual CString GetCaption() const = 0;
    virtual void SetCaption(const CString& caption) = 0;
    // Ends the dialog with IDOK or IDCANCEL without asking the behaviour again (the framework's
    // EndDialog): the behaviour has already read and checked what it needs.
    virtual void EndDialog(int result) = 0;
};
