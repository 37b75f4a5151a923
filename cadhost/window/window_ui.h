// The host's UI seam with a window: messages and questions in message boxes, values in an
// input box, dialogs in the Qt form the plug-in registered for them (the command line when it
// registered none).
#pragma once

#include "cadhost/host/host_ui.h"

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace cad {

// The host's file dialog: a path to open (an existing file) or to save to; empty when cancelled.
// It is Qt's own dialog wherever the host runs, as Vek's are, never a desktop's native one.
QString ChooseFileInWindow(QWidget* parent, bool open, const QString& title, const QString& start, const QString& filters);

class WindowUI : public HostUI {
public:
    WindowUI(Editor& editor, QWidget* window) : HostUI(editor), m_window(window) {}
    int MessageBox(const CString& text, const CString& caption, unsigned flags) override;
    std::optional<CString> InputText(const CString& prompt, const CString& initial) override;
    int RunDialog(CDialogRecord& record) override;
    // The progress text of a command that runs on (a part drawn, a cell plotted): shown over the
    // window without waiting for anybody, replaced by the next text, gone with an empty one.
    void ShowMessageWindow(const CString& text) override;

private:
    QWidget* m_window;
    QPointer<QLabel> m_progress;
};

} // namespace cad
