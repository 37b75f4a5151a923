// CMemoryControls: named controls held as plain values, for running a dialog's behaviour without
// widgets (tests, and the checks that every registered form carries the names its behaviour uses).
#pragma once

#include "dialogs/controls.h"

#include <map>
#include <string>

class CMemoryControls : public IDialogControls {
public:
    struct Control {
        CString text;
        int value = 0;
        std::vector<CString> items;
        bool enabled = true;
        bool shown = true;
        bool readOnly = false;
        int maxBytes = 0;
        std::vector<std::vector<CString>> rows;
        std::vector<int> checks;
        int bitmap = 0;
    };

    // Without names given, every name exists (made on first use); with names, only those. A
    // control with entries takes a value outside them as none (-1), as a combo box does.
    CMemoryControls() = default;
    explicit CMemoryControls(const std::vector<std::string>& names);

    bool Has(const char* name) const override;
    CString GetText(const char* name) const override;
    void SetText(const char* name, const CString& text) override;
    int GetValue(const char* name) const override;
    void SetValue(const char* name, int value) override;
    void SetItems(const char* name, const std::vector<CString>& items) override;
    std::vector<CString> GetItems(const char* name) const override;
    void Enable(const char* name, bool enable) override;
    bool IsEnabled(const char* name) const override;
    void Show(const char* name, bool show) override;
    bool IsShown(const char* name) const override;
    void SetReadOnly(const char* name, bool readOnly) override;
    void SetMaxBytes(const char* name, int bytes) override;
    void SetFocus(const char* name) override { m_focus = name; }
    int GetRowCount(const char* name) const override;
    void SetRowCount(const char* name, int rows) override;
    CString GetCell(const char* name, int row, int column) const override;
    void SetCell(const char* name, int row, int column, const CString& text) override;
    std::vector<int> GetItemChecks(const char* name) const override { return At(name).checks; }
    void SetItemChecks(const char* name, const std::vector<int>& checks) override { At(name).checks = checks; }
    void SetBitmap(const char* name, int bitmap) override { At(name).bitmap = bitmap; }
    CString GetCaption() const override { return m_caption; }
    void SetCaption(const CString& caption) override { m_caption = caption; }
    void EndDialog(int result) override { m_ended = result; }
    // The result the behaviour ended the dialog with; 0 while it runs.
    int Ended() const { return m_ended; }

    // The control of this name (made when every name exists; throws for an unknown one).
    Control& At(const char* name);
    const Control& At(const char* name) const;
    const std::string& Focus() const { return m_focus; }
    // Names asked for that the control set does not hold, in order of first use.
    const std::vector<std::string>& Unknown() const { return m_unknown; }

private:
    bool m_open = true;
    mutable std::map<std::string, Control> m_controls;
    mutable std::vector<std::string> m_unknown;
    std::string m_focus;
    int m_ended = 0;
    CString m_caption;
};
