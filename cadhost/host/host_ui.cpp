// The host's UI seam on its command line.
#include "cadhost/host/host_ui.h"

#include "platform/file_dialog.h"

#include <filesystem>

namespace cad {

namespace {

// Carries out dialogs, message boxes and text questions as prompts on the editor's command line.
// RunDialog sends file dialogs to RunFileDialog; for others it collects typed control=value lines
// until OK or CANCEL and hands them to g_runner. The two runners are shared by all HostUI objects
// and are set through the functions below. Without them a dialog simply returns the button typed,
// and RunDialogWindow returns -1.
DialogRunner g_runner;
DialogWindowRunner g_windowRunner;

// A file dialog takes the file name as the next input, as OPEN does: Enter cancels an open
// dialog and takes the offered name in a save dialog; a name without an extension gets the
// dialog's default one unless a file of that very name exists.
int RunFileDialog(Editor& editor, CFileDialogRecord& file)
{
    const std::string offered = file.m_sFileName.Str();
    const std::string prompt = std::string(file.m_bOpenFileDialog ? "Enter name of file to open" : "Enter file name")
        + (offered.empty() ? "" : " <" + offered + ">") + ": ";
    std::string name;
    if (editor.GetString(prompt, name) != RTNORM)
        return IDCANCEL;
    if (name.empty()) {
        // Enter has nothing to accept when opening a file or when no name was offered, so it
        // counts as Cancel.
        if (file.m_bOpenFileDialog || offered.empty())
            return IDCANCEL;
        name = offered;
    }
    std::error_code error;
    // With the default extension "txt", "plan" becomes "plan.txt"; when opening, an existing file
    // called "plan" is taken as it is. The error argument keeps exists from throwing.
    if (std::filesystem::path(name).extension().empty() && !file.m_sDefExt.IsEmpty()
        && !(file.m_bOpenFileDialog && std::filesystem::exists(name, error)))
        name += "." + file.m_sDefExt.Str();
    file.m_sFileName = CString(name);
    return IDOK;
}

} // namespace

void SetDialogRunner(DialogRunner runner) { g_runner = std::move(runner); }

void SetDialogWindowRunner(DialogWindowRunner runner) { g_windowRunner = std::move(runner); }

int RunDialogWindow(CDialogRecord& record, void* parent) { return g_windowRunner ? g_windowRunner(record, parent) : -1; }

int HostUI::MessageBox(const CString& text, const CString& caption, unsigned flags)
{
    (void)caption;
    m_editor.Print(std::string(text.Str()) + "\n");
    // The type bits are separated from the other flags, which matter only for the default answer.
    // Types not named below are asked as Yes, No or Cancel.
    const unsigned type = flags & MB_TYPEMASK;
    if (type == MB_OK)
        return IDOK;
    // A question: Yes/No/OK/Cancel typed; Enter takes the default button.
    const std::string choices = type == MB_OKCANCEL ? "OK Cancel" : type == MB_YESNO ? "Yes No" : "Yes No Cancel";
    std::string answer;
    const int status = m_editor.GetKeyword("[" + choices + "]: ", choices, answer);
    if (status == RTNONE)
        return MessageBoxDefaultAnswer(flags);
    // A Yes/No box has no Cancel button, so giving up counts as No there.
    if (status != RTNORM)
        return type == MB_YESNO ? IDNO : IDCANCEL;
    return answer == "OK" ? IDOK : answer == "Yes" ? IDYES : answer == "No" ? IDNO : IDCANCEL;
}

// Any event other than a typed line gives no value, which callers can tell apart from an empty
// text. Enter returns the initial text.
std::optional<CString> HostUI::InputText(const CString& prompt, const CString& initial)
{
    std::string value;
    const std::string shown = std::string(prompt.Str()) + (initial.IsEmpty() ? "" : " <" + std::string(initial.Str()) + ">") + ": ";
    InputEvent event = m_editor.NextInput(shown);
    if (event.kind != InputEvent::Line)
        return std::nullopt;
    return CString(event.text.empty() ? std::string(initial.Str()) : event.text);
}

void HostUI::BeginProgress(const CString& title) { m_editor.Print(std::string(title.Str()) + "\n"); }

int HostUI::RunDialog(CDialogRecord& record)
{
    if (auto* file = dynamic_cast<CFileDialogRecord*>(&record))
        return RunFileDialog(m_editor, *file);
    // Values keep the order of typing, and a control named twice appears twice.
    DialogValues values;
    const std::string name = record.GetDialogName().Str();
    for (;;) {
        InputEvent event = m_editor.NextInput("Dialog " + name + " (control=value, OK or CANCEL): ");
        if (event.kind == InputEvent::Cancel || event.kind == InputEvent::End)
            return IDCANCEL;
        // Mouse picks and moves mean nothing to a dialog, so the prompt is repeated.
        if (event.kind != InputEvent::Line)
            continue;
        const std::string& line = event.text;
        if (SameName(line, "OK") || SameName(line, "CANCEL")) {
            const bool ok = SameName(line, "OK");
            // The runner is called for CANCEL as well, with ok false, and its result becomes that
            // of the dialog.
            if (g_runner)
                return g_runner(record, values, ok);
            return ok ? IDOK : IDCANCEL;
        }
        // The line is split at the first equals sign, so "Name=a=b" sets Name to "a=b".
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            m_editor.Print("A dialog takes control=value, OK or CANCEL.\n");
            // Where rejected input is fatal the dialog fails and is cancelled; otherwise the line
            // is dropped and the user asked again.
            if (m_editor.RejectIsFatal()) {
                m_editor.Fail("a dialog line is neither control=value nor OK or CANCEL: " + line);
                return IDCANCEL;
            }
            continue;
        }
        values.push_back({ line.substr(0, equals), line.substr(equals + 1) });
    }
}

void HostUI::ShowPrompt(const CString& text)
{
    // An empty text would print only a blank line, so nothing is shown.
    if (!text.IsEmpty())
        m_editor.Print(std::string(text.Str()) + "\n");
}

void HostUI::ShowTextReport(const std::filesystem::path& path) { m_editor.Print("Report: " + path.string() + "\n"); }

void HostUI::ShowMessageWindow(const CString& text)
{
    if (!text.IsEmpty())
        m_editor.Print(std::string(text.Str()) + "\n");
}

} // namespace cad
