// The host's UI seam with a window: messages and questions in message boxes, values in an
// input box, dialogs in the Qt form the plug-in registered for them (the command line when it
// registered none).
#pragma once

#include "cadhost/host/host_ui.h"

class QWidget;

namespace cad {

class WindowUI : public HostUI {
public:
    WindowUI(Editor& editor, QWidget* window) : HostUI(editor), m_window(window) {}
    int MessageBox(const CString& text, const CString& caption, unsigned flags) override;
    std::optional<CString> InputText(const CString& prompt, const CString& initial) override;
    int RunDialog(CDialogRecord& record) override;
    void ShowMessageWindow(const CString& text) override;

private:
    QWidget* m_window;
};

} // namespace cad
