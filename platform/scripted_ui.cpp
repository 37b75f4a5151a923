// CScriptedUI: recording of what was shown, the answer queue and its failure reports.
#include "platform/scripted_ui.h"

#include "platform/file_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

namespace {

// Names a kind in failure texts. The three kinds spelled out are those that take an answer from
// the queue; the rest are only recorded.
const char* KindName(UIEvent::Kind kind)
{
    switch (kind) {
    case UIEvent::message:
        return "question";
    case UIEvent::input:
        return "value input";
    case UIEvent::dialog:
        return "dialog";
    default:
        return "event";
    }
}

UIEvent MakeEvent(UIEvent::Kind kind, const CString& text)
{
    UIEvent event;
    event.kind = kind;
    event.text = text;
    return event;
}

} // namespace

CScriptedUI::CScriptedUI(bool install) : m_installed(install)
{
    if (install)
        m_previous = SetUI(this);
}

// Left-over answers are reported here without Fail, whose default is to throw. An exception from
// the handler is swallowed for the same reason.
CScriptedUI::~CScriptedUI()
{
    // Put back before any report, so the handler already runs under the previous interface. Nested
    // objects must therefore be destroyed in reverse order of construction.
    if (m_installed)
        SetUI(m_previous);
    // During unwinding the script was cut short, so left-over answers are expected, and reporting
    // them could abort and hide the first error.
    if (m_answers.empty() || std::uncaught_exceptions() > 0)
        return;
    std::string text = LeftOverText();
    if (m_handler) {
        try {
            m_handler(text);
        } catch (...) {
        }
        return;
    }
    std::fprintf(stderr, "CScriptedUI: %s\n", text.c_str());
    std::abort();
}

void CScriptedUI::SetFailureHandler(FailureHandler handler) { m_handler = std::move(handler); }

// With a handler that returns, Fail returns too, so each caller needs a fallback result after it.
// The message is stored first and is in Failures() even when this throws.
void CScriptedUI::Fail(const std::string& message)
{
    m_failures.push_back(message);
    if (m_handler)
        m_handler(message);
    else
        throw ScriptedUIError(message);
}

// Two queued answers, a question expecting "Save" and a dialog with no name, give: 2 answer(s)
// left over: [question "Save"] [dialog].
std::string CScriptedUI::LeftOverText() const
{
    std::string text = std::to_string(m_answers.size()) + " answer(s) left over:";
    for (const Answer& a : m_answers) {
        text += std::string(" [") + KindName(a.kind);
        if (!a.expected.IsEmpty())
            text += " \"" + a.expected.Str() + "\"";
        text += "]";
    }
    return text;
}

void CScriptedUI::Verify()
{
    if (m_answers.empty())
        return;
    std::string text = LeftOverText();
    // Cleared before Fail, which may throw; otherwise the destructor would report the same answers
    // again.
    m_answers.clear();
    Fail(text);
}

CScriptedUI& CScriptedUI::AnswerMessage(int answer, const CString& expectedText)
{
    // Whether the answer is a button of the box is only known, and checked, in MessageBox.
    m_answers.push_back({UIEvent::message, answer, std::nullopt, expectedText, {}});
    return *this;
}

CScriptedUI& CScriptedUI::AnswerInput(std::optional<CString> value, const CString& expectedPrompt)
{
    m_answers.push_back({UIEvent::input, 0, std::move(value), expectedPrompt, {}});
    return *this;
}

CScriptedUI& CScriptedUI::AnswerDialog(const CString& dialogName, int answer, DialogEdit edit)
{
    m_answers.push_back({UIEvent::dialog, answer, std::nullopt, dialogName, std::move(edit)});
    return *this;
}

// On false, out may still hold the answer that did not fit, so callers use it only after true.
bool CScriptedUI::TakeAnswer(UIEvent::Kind kind, const CString& shown, Answer& out)
{
    if (m_answers.empty()) {
        Fail(std::string("unexpected ") + KindName(kind) + ": \"" + shown.Str() + "\"");
        return false;
    }
    // The answer is used up even when it does not fit, so one mistake is reported once.
    out = std::move(m_answers.front());
    m_answers.pop_front();
    if (out.kind != kind) {
        Fail(std::string("expected a ") + KindName(out.kind) + " but got a " + KindName(kind) + ": \""
             + shown.Str() + "\"");
        return false;
    }
    const CString& expected = out.expected;
    // A dialog name must be equal, other texts need only contain the expected one: "Save" fits the
    // message "Save changes?" but not a dialog named "Save As".
    bool matches = expected.IsEmpty() || (kind == UIEvent::dialog ? shown == expected : shown.Find(expected) >= 0);
    if (!matches) {
        Fail(std::string(KindName(kind)) + " \"" + shown.Str() + "\" is not the expected \"" + expected.Str()
             + "\"");
        return false;
    }
    return true;
}

int CScriptedUI::MessageBox(const CString& text, const CString& caption, unsigned flags)
{
    // The event is recorded first, so that it is there even when the answer fails.
    size_t index = m_events.size();
    m_events.push_back(MakeEvent(UIEvent::message, text));
    m_events[index].caption = caption;
    m_events[index].flags = flags;
    m_events[index].answer = IDOK;
    // Returns before the queue is touched, so an answer queued earlier stays for the next real
    // question.
    if (MessageBoxButtonCount(flags) == 1)
        return IDOK;
    // The default button stands in as the result if the script fails and the handler returns.
    m_events[index].answer = MessageBoxDefaultAnswer(flags);
    Answer a;
    if (!TakeAnswer(UIEvent::message, text, a))
        return m_events[index].answer;
    // An IDYES queued for a box with OK and Cancel matches no button: it is used up, reported, and
    // the default answer is returned.
    for (int i = 0; i < MessageBoxButtonCount(flags); ++i)
        if (MessageBoxButton(flags, i) == a.answer) {
            m_events[index].answer = a.answer;
            return a.answer;
        }
    Fail("answer " + std::to_string(a.answer) + " is not a button of \"" + text.Str() + "\"");
    return m_events[index].answer;
}

std::optional<CString> CScriptedUI::InputText(const CString& prompt, const CString& initial)
{
    size_t index = m_events.size();
    m_events.push_back(MakeEvent(UIEvent::input, prompt));
    m_events[index].answer = IDCANCEL;
    m_events[index].initial = initial;
    Answer a;
    if (!TakeAnswer(UIEvent::input, prompt, a))
        return std::nullopt;
    // Having a value decides, not its content: an empty string still counts as OK.
    m_events[index].answer = a.value ? IDOK : IDCANCEL;
    return a.value;
}

void CScriptedUI::BeginProgress(const CString& title)
{
    m_events.push_back(MakeEvent(UIEvent::progressBegin, title));
}

void CScriptedUI::SetProgress(int percent)
{
    m_events.push_back(MakeEvent(UIEvent::progressSet, CString()));
    m_events.back().percent = percent;
}

void CScriptedUI::EndProgress() { m_events.push_back(MakeEvent(UIEvent::progressEnd, CString())); }

void CScriptedUI::PaintWaiting()
{
    // Recorded first, so events added by the callback follow it.
    m_events.push_back(MakeEvent(UIEvent::paintTurn, CString()));
    if (m_paintTurn)
        m_paintTurn();
}

bool CScriptedUI::RunCancellable(const CString& text, const std::function<void()>& work,
                                 const std::function<void()>& cancel)
{
    m_events.push_back(MakeEvent(UIEvent::wait, text));
    // Each wait uses up one request: after two CancelNextWait calls, the first two waits are
    // cancelled and a third runs to its end.
    bool cancelIt = m_waitsToCancel > 0;
    if (cancelIt)
        --m_waitsToCancel;
    // Set before the thread starts, since work that records events would make back() a different
    // one.
    m_events.back().answer = cancelIt ? IDCANCEL : IDOK;
    std::thread worker(work);
    // Runs on the calling thread while work may not have begun or may be finished already, so
    // cancel must cope with both. Work has to return after it, or the join never ends.
    if (cancelIt)
        cancel();
    worker.join();
    return !cancelIt;
}

int CScriptedUI::RunDialog(CDialogRecord& record)
{
    size_t index = m_events.size();
    m_events.push_back(MakeEvent(UIEvent::dialog, record.GetDialogName()));
    m_events[index].answer = IDCANCEL;
    // Noted before the edit runs, so the event keeps what the program offered rather than what the
    // script chose.
    if (const auto* file = dynamic_cast<const CFileDialogRecord*>(&record)) {
        m_events[index].initial = file->m_sFileName;
        m_events[index].folder = file->m_initialFolder;
    }
    Answer a;
    if (!TakeAnswer(UIEvent::dialog, record.GetDialogName(), a))
        return IDCANCEL;
    // Runs whatever the answer is, so a dialog ended with IDCANCEL can still leave a changed
    // record.
    if (a.edit)
        a.edit(record); // may show messages of its own, recorded after the dialog's event
    // Reached by index because events recorded during the edit may have moved the vector's
    // storage.
    m_events[index].answer = a.answer;
    return a.answer;
}

void CScriptedUI::ShowPrompt(const CString& text) { m_events.push_back(MakeEvent(UIEvent::prompt, text)); }

void CScriptedUI::ClosePrompt() { m_events.push_back(MakeEvent(UIEvent::promptClosed, CString())); }

void CScriptedUI::ShowTextReport(const std::filesystem::path& path)
{
    m_events.push_back(MakeEvent(UIEvent::report, CString(path.string())));
}

void CScriptedUI::ShowMessageWindow(const CString& text)
{
    m_events.push_back(MakeEvent(UIEvent::messageWindow, text));
}

std::vector<CString> CScriptedUI::Messages() const
{
    std::vector<CString> texts;
    for (const UIEvent& e : m_events)
        if (e.kind == UIEvent::message)
            texts.push_back(e.text);
    return texts;
}

CString CScriptedUI::LastMessage() const
{
    for (auto it = m_events.rbegin(); it != m_events.rend(); ++it)
        if (it->kind == UIEvent::message)
            return it->text;
    return CString();
}

// Returns copies, which stay valid after ClearEvents, unlike references into Events().
std::vector<UIEvent> CScriptedUI::EventsOf(UIEvent::Kind kind) const
{
    std::vector<UIEvent> out;
    for (const UIEvent& e : m_events)
        if (e.kind == kind)
            out.push_back(e);
    return out;
}
