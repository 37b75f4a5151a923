// The UI seam's global binding, its convenience functions and the headless console implementation.
#include "platform/ui.h"

#include "platform/exceptions.h"
#include "platform/process.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>

namespace {

// The local static is built on the first call, so the fallback also works when another file's
// static initialisation already needs a UI.
CConsoleUI& HeadlessUI()
{
    static CConsoleUI ui;
    return ui;
}

// Null stands for the headless console; GetUI makes the substitution, so the null never reaches
// callers that go through it. The pointer is not owned here.
std::atomic<IUserInterface*> g_ui{nullptr};

CString& AppCaption()
{
    static CString caption("Vek");
    return caption;
}

const char* ButtonName(int answer)
{
    switch (answer) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    }
    return "?";
}

} // namespace

int MessageBoxButtonCount(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNO:
        return 2;
    case MB_YESNOCANCEL:
        return 3;
    default:
        return 1;
    }
}

int MessageBoxButton(unsigned flags, int index)
{
    static const int ok[] = {IDOK};
    static const int okCancel[] = {IDOK, IDCANCEL};
    static const int yesNo[] = {IDYES, IDNO};
    static const int yesNoCancel[] = {IDYES, IDNO, IDCANCEL};
    const int* buttons = ok;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = okCancel;
        break;
    case MB_YESNO:
        buttons = yesNo;
        break;
    case MB_YESNOCANCEL:
        buttons = yesNoCancel;
        break;
    }
    // The count guards the table lookup, so MessageBoxButtonCount must agree with the length of
    // each table above. The 0 returned for a bad index is none of the ID values.
    if (index < 0 || index >= MessageBoxButtonCount(flags))
        return 0;
    return buttons[index];
}

// The default-button bits hold a zero-based index one hex digit above the icon bits. MB_YESNO |
// MB_DEFBUTTON2 gives 0x100 >> 8 = 1, which is IDNO; with MB_OK the same index 1 is past the
// single button and falls back to IDOK.
int MessageBoxDefaultAnswer(unsigned flags)
{
    int index = static_cast<int>((flags & MB_DEFMASK) >> 8);
    if (index >= MessageBoxButtonCount(flags))
        index = 0;
    return MessageBoxButton(flags, index);
}

IUserInterface& GetUI()
{
    IUserInterface* ui = g_ui.load();
    return ui ? *ui : HeadlessUI();
}

// Returns the raw pointer, which may be null, so that CScopedUI can pass it back and restore the
// headless default as well as a real binding.
IUserInterface* SetUI(IUserInterface* ui) { return g_ui.exchange(ui); }

const CString& GetAppCaption() { return AppCaption(); }
void SetAppCaption(const CString& caption) { AppCaption() = caption; }

int ShowMessage(const CString& text, unsigned flags) { return GetUI().MessageBox(text, GetAppCaption(), flags); }

int ShowMessageCaptioned(const CString& text, const CString& caption, unsigned flags)
{
    return GetUI().MessageBox(text, caption, flags);
}

bool AskYesNo(const CString& text, bool defaultNo)
{
    unsigned flags = MB_YESNO | MB_ICONQUESTION | (defaultNo ? MB_DEFBUTTON2 : MB_DEFBUTTON1);
    return ShowMessage(text, flags) == IDYES;
}

std::optional<CString> InputText(const CString& prompt, const CString& initial)
{
    return GetUI().InputText(prompt, initial);
}

int RunDialog(CDialogRecord& record) { return GetUI().RunDialog(record); }
void ShowPrompt(const CString& text) { GetUI().ShowPrompt(text); }
void ClosePrompt() { GetUI().ClosePrompt(); }
void ShowTextReport(const std::filesystem::path& path) { GetUI().ShowTextReport(path); }
void ShowMessageWindow(const CString& text) { GetUI().ShowMessageWindow(text); }

void ShowException(std::exception_ptr error) { ShowMessage(ExceptionText(error), MB_OK); }
void ShowCurrentException() { ShowException(std::current_exception()); }

// The default for bindings without a window: the work runs on the calling thread, cancel is never
// called, and the answer is therefore true. An exception from the work passes straight to the
// caller.
bool IUserInterface::RunCancellable(const CString& text, const std::function<void()>& work,
                                    const std::function<void()>& cancel)
{
    (void)text;
    (void)cancel;
    work();
    return true;
}

namespace {
// The innermost run of this thread. Being thread-local, it leaves scopes begun on other threads
// outside the run.
thread_local CProgressRun* t_progressRun = nullptr;
} // namespace

// The run is looked up once, here, and SetPos and the destructor follow the same choice. Inside a
// run the scope's own title is not shown, since the window carries the run's title.
CProgressScope::CProgressScope(const CString& title)
    : m_run(CProgressRun::Current())
{
    if (m_run)
        m_run->BeginShare();
    else
        GetUI().BeginProgress(title);
}

CProgressScope::~CProgressScope()
{
    // Inside a run the window stays open for the next scope; the run's destructor closes it.
    if (!m_run)
        GetUI().EndProgress();
}

void CProgressScope::SetPos(int percent)
{
    if (m_run)
        m_run->SetSharePos(percent);
    else
        GetUI().SetProgress(percent);
}

CProgressRun::CProgressRun(const CString& title, std::vector<int> shareEnds)
    : m_ends(std::move(shareEnds))
    , m_title(title)
    , m_outer(t_progressRun)
{
    // The previous run is kept in m_outer and put back by the destructor, so nested runs must end
    // in the reverse order of their start.
    t_progressRun = this;
}

CProgressRun::~CProgressRun()
{
    t_progressRun = m_outer;
    if (!m_begun)
        return;
    if (m_shown != 100)
        GetUI().SetProgress(100);
    GetUI().EndProgress();
}

CProgressRun* CProgressRun::Current() { return t_progressRun; }

void CProgressRun::BeginShare()
{
    // The window opens with the first part that shows progress: a run of small parts shows none.
    if (!m_begun) {
        m_begun = true;
        GetUI().BeginProgress(m_title);
        GetUI().SetProgress(0);
    }
    // A share starts where the bar stands, not at the end of the share before. With ends {30,
    // 100}, a first scope that stopped at 20 leaves 20 to 100 to the second. An end below the
    // current position is raised to it, giving an empty share, and scopes beyond the list run up
    // to 100.
    m_from = m_shown;
    m_to = m_next < m_ends.size() ? std::clamp(m_ends[m_next], m_from, 100) : 100;
    ++m_next;
}

void CProgressRun::SetSharePos(int percent)
{
    // Maps the scope's own percentage into its share: 50 in a share from 30 to 100 gives 30 + 70 *
    // 50 / 100 = 65.
    const int at = m_from + (m_to - m_from) * std::clamp(percent, 0, 100) / 100;
    // Calls that do not advance the whole percentage stop here, which keeps the bar from going
    // back and saves repaints in tight loops.
    if (at <= m_shown)
        return;
    m_shown = at;
    GetUI().SetProgress(at);
    GetUI().PaintWaiting();
}

CConsoleUI::CConsoleUI(bool interactive, std::FILE* in, std::FILE* out)
    : m_interactive(interactive), m_in(in), m_out(out)
{
}

std::optional<CString> CConsoleUI::ReadLine()
{
    std::string line;
    int c;
    // c is an int so that EOF stays distinct from every byte value.
    while ((c = std::fgetc(m_in)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    // Only an end of input with nothing read gives nullopt; a last line without a line end still
    // counts, and an empty line comes back as an empty string.
    if (c == EOF && line.empty())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return CString(std::move(line));
}

int CConsoleUI::MessageBox(const CString& text, const CString& caption, unsigned flags)
{
    if (caption.IsEmpty())
        std::fprintf(m_out, "%s\n", text.GetString());
    else
        std::fprintf(m_out, "[%s] %s\n", caption.GetString(), text.GetString());
    int count = MessageBoxButtonCount(flags);
    int fallback = MessageBoxDefaultAnswer(flags);
    // A box with one button has nothing to ask, so it does not wait for input even when
    // interactive.
    if (count == 1 || !m_interactive)
        return fallback;
    for (;;) {
        std::fprintf(m_out, "(");
        for (int i = 0; i < count; ++i)
            std::fprintf(m_out, "%s%s", i ? "/" : "", ButtonName(MessageBoxButton(flags, i)));
        std::fprintf(m_out, ") ");
        std::fflush(m_out);
        std::optional<CString> line = ReadLine();
        if (!line)
            return fallback;
        CString answer = *line;
        answer.Trim();
        if (answer.IsEmpty())
            return fallback;
        // The first letter alone decides, in either case, which works because the names within one
        // button set start with different letters. Any other letter prints the choices again.
        char first = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
        for (int i = 0; i < count; ++i) {
            int id = MessageBoxButton(flags, i);
            if (ButtonName(id)[0] == first)
                return id;
        }
    }
}

std::optional<CString> CConsoleUI::InputText(const CString& prompt, const CString& initial)
{
    std::fprintf(m_out, "%s [%s] ", prompt.GetString(), initial.GetString());
    std::fflush(m_out);
    if (!m_interactive) {
        std::fprintf(m_out, "\n");
        return std::nullopt;
    }
    std::optional<CString> line = ReadLine();
    if (!line)
        return std::nullopt;
    // An empty line accepts the initial value shown in brackets, while the end of input above
    // counts as cancelling.
    return line->IsEmpty() ? initial : *line;
}

void CConsoleUI::BeginProgress(const CString& title)
{
    if (m_interactive)
        std::fprintf(m_out, "%s\n", title.GetString());
}

void CConsoleUI::SetProgress(int) {}

void CConsoleUI::EndProgress() {}

// Answers as if cancelled and leaves the record as it was.
int CConsoleUI::RunDialog(CDialogRecord& record)
{
    std::fprintf(m_out, "dialog %s is not available here\n", record.GetDialogName().GetString());
    return IDCANCEL;
}

void CConsoleUI::ShowPrompt(const CString& text)
{
    if (!text.IsEmpty())
        std::fprintf(m_out, "%s\n", text.GetString());
}

void CConsoleUI::ClosePrompt() {}

void CConsoleUI::ShowTextReport(const std::filesystem::path& path)
{
    std::string error;
    if (m_interactive && OpenInTextViewer(path, &error))
        return;
    std::fprintf(m_out, "报告已写入 %s\n", path.string().c_str());
}

void CConsoleUI::ShowMessageWindow(const CString& text)
{
    if (m_interactive && !text.IsEmpty())
        std::fprintf(m_out, "%s\n", text.GetString());
}
