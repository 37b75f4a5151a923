// CQtUI: the UI seam bound to Qt: message boxes, value input, progress, dialogs by their record,
// the prompt window, text reports and the message window.
#pragma once

#include "platform/ui.h"

#include <QPointer>

#include <functional>
#include <map>
#include <string>

#include "app/progress_dlg.h"
class QWidget;

// Shows the Qt form of a dialog record modally; returns IDOK (the record holds the edited values)
// or IDCANCEL.
using DialogForm = std::function<int(CDialogRecord& record, QWidget* parent)>;

// Registers the Qt form of the dialogs named so (the record's dialog name); replaces an earlier
// one. Forms registered here serve every CQtUI.
void RegisterDialogForm(const CString& dialogName, DialogForm form);
bool HasDialogForm(const CString& dialogName);
// Takes the form of the dialogs named so out of the registry and returns it (empty when there was
// none), so that it can be registered again.
DialogForm TakeDialogForm(const CString& dialogName);
// Runs the registered form of the record modally (IDOK or IDCANCEL). A record whose dialog has no
// form refuses the operation: MissingDialogText is thrown, for the command's catch-all to show and
// to undo what the command made so far. Other bindings of the UI seam (the tests' scripted one)
// call it to show the real windows.
int RunDialogForm(CDialogRecord& record, QWidget* parent);

// The text thrown for a dialog that has no form in this build.
CString MissingDialogText(const CString& dialogName);

class CQtUI : public IUserInterface {
public:
    // parent: the window that owns message boxes and dialogs (null: the active window).
    explicit CQtUI(QWidget* parent = nullptr);
    ~CQtUI() override;

    void SetParent(QWidget* parent) { m_parent = parent; }
    QWidget* Parent() const;

    int MessageBox(const CString& text, const CString& caption, unsigned flags) override;
    std::optional<CString> InputText(const CString& prompt, const CString& initial) override;
    void BeginProgress(const CString& title) override;
    void SetProgress(int percent) override;
    void EndProgress() override;
    void PaintWaiting() override;
    int RunDialog(CDialogRecord& record) override;
    void ShowPrompt(const CString& text) override;
    void ClosePrompt() override;
    void ShowTextReport(const std::filesystem::path& path) override;
    void ShowMessageWindow(const CString& text) override;
    bool RunCancellable(const CString& text, const std::function<void()>& work,
                        const std::function<void()>& cancel) override;

    CProgressDlg* Progress() const { return m_progress.data(); }

private:
    QPointer<QWidget> m_parent;
    QPointer<CProgressDlg> m_progress;
};

// The Qt form of CFileDialogRecord: a QFileDialog with the record's filter, extension, name,
// title and folder.
int RunFileDialogForm(CDialogRecord& record, QWidget* parent);
// The record's filter ("描述(*.ext)|*.ext|…||") as the name filters of a QFileDialog.
QStringList FileDialogNameFilters(const CString& filter);
