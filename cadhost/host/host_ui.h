// The UI seam of the host without a window: messages are printed on the command line; questions,
// value inputs and dialogs take their answers from the editor's input (a script line or the
// terminal). A file dialog takes the file name as the next input. Another dialog is answered by lines "control=value" and then "OK" or "CANCEL"; the
// dialog runner the plug-in sets applies the values to the dialog's record.
#pragma once

#include "cadhost/sdk/cad_editor.h"

#include "platform/ui.h"

#include <functional>
#include <utility>
#include <vector>

namespace cad {

using DialogValues = std::vector<std::pair<std::string, std::string>>;
// Runs a dialog without widgets: the values typed for its controls, then OK (true) or Cancel.
// Returns IDOK or IDCANCEL (a value refused by the dialog's checks gives IDCANCEL).
using DialogRunner = std::function<int(CDialogRecord& record, const DialogValues& values, bool ok)>;
void SetDialogRunner(DialogRunner runner);
// Runs a dialog in a window of the host: the plug-in's Qt form for the record, shown over parent
// (the host's QWidget). IDOK or IDCANCEL, or -1 when the plug-in has no form for the dialog.
using DialogWindowRunner = std::function<int(CDialogRecord& record, void* parent)>;
void SetDialogWindowRunner(DialogWindowRunner runner);
int RunDialogWindow(CDialogRecord& record, void* parent);

class HostUI : public IUserInterface {
public:
    explicit HostUI(Editor& editor) : m_editor(editor) {}
    int MessageBox(const CString& text, const CString& caption, unsigned flags) override;
    std::optional<CString> InputText(const CString& prompt, const CString& initial) override;
    void BeginProgress(const CString& title) override;
    void SetProgress(int percent) override { (void)percent; }
    void EndProgress() override {}
    int RunDialog(CDialogRecord& record) override;
    void ShowPrompt(const CString& text) override;
    void ClosePrompt() override {}
    void ShowTextReport(const std::filesystem::path& path) override;
    void ShowMessageWindow(const CString& text) override;

protected:
    Editor& m_editor;
};

} // namespace cad
