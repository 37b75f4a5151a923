// The host's UI seam on its command line.
#include "cadhost/host/host_ui.h"

namespace cad {

namespace {

DialogRunner g_runner;

} // namespace

void SetDialogRunner(DialogRunner runner) { g_runner = std::move(runner); }

int HostUI::MessageBox(const CString& text, const CString& caption, unsigned flags)
{
    (void)caption;
    m_editor.Print(std::string(text.Str()) + "\n");
    const unsigned type = flags & MB_TYPEMASK;
    if (type == MB_OK)
        return IDOK;
    // A question: Yes/No/OK/Cancel typed; Enter takes the default button.
    const std::string choices = type == MB_OKCANCEL ? "OK Cancel" : type == MB_YESNO ? "Yes No" : "Yes No Cancel";
    std::string answer;
    const int status = m_editor.GetKeyword("[" + choices + "]: ", choices, answer);
    if (status == RTNONE)
        return MessageBoxDefaultAnswer(flags);
    if (status != RTNORM)
        return type == MB_YESNO ? IDNO : IDCANCEL;
    return answer == "OK" ? IDOK : answer == "Yes" ? IDYES : answer == "No" ? IDNO : IDCANCEL;
}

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
    DialogValues values;
    const std::string name = record.GetDialogName().Str();
    for (;;) {
        InputEvent event = m_editor.NextInput("Dialog " + name + " (control=value, OK or CANCEL): ");
        if (event.kind == InputEvent::Cancel || event.kind == InputEvent::End)
            return IDCANCEL;
        if (event.kind != InputEvent::Line)
            continue;
        const std::string& line = event.text;
        if (SameName(line, "OK") || SameName(line, "CANCEL")) {
            const bool ok = SameName(line, "OK");
            if (g_runner)
                return g_runner(record, values, ok);
            return ok ? IDOK : IDCANCEL;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            m_editor.Print("A dialog takes control=value, OK or CANCEL.\n");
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
