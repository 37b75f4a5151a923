// CScriptedUI: the UI seam for tests; records everything shown and answers from a queue.
#pragma once

#include "platform/ui.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// One thing the program showed or asked, in the order it happened.
struct UIEvent {
    enum Kind {
        message,
        input,
        progressBegin,
        progressSet,
        progressEnd,
        dialog,
        prompt,
        promptClosed,
        report,
        messageWindow, // text; empty when closed
        wait,          // a cancellable wait: its text; answer IDCANCEL when the script cancelled it
        paintTurn,     // the windows given a turn to paint during a long run
    };
    Kind kind = message;
    CString caption; // message boxes
    CString text;    // message, input prompt, progress title, dialog name, prompt, report path, window text
    unsigned flags = 0;
    int answer = 0;  // message boxes and dialogs: the answer given
    int percent = 0; // progressSet
    CString initial; // value input: the text offered first; a file dialog: the file name offered
    std::filesystem::path folder; // a file dialog: the folder it opens in
};

// A failure of the script: a question nobody expected, an answer of the wrong kind, or answers
// left over at the end. Thrown by the default failure handler.
class ScriptedUIError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The scripted implementation of the UI seam for tests.
//
// Message boxes with only an OK button are recorded and answered IDOK. Every question (a message
// box with more than one button), value input and dialog takes the next answer from one queue, in
// order; the answer's kind must match, and its expected text (when given) must occur in the
// message text, the input prompt or equal the dialog name. Anything else is a failure.
//
// Failures go to the failure handler; by default it throws ScriptedUIError. In a GoogleTest test:
//     CScriptedUI ui;
//     ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
// Every failure is also kept in Failures(). Verify() reports answers left over; the destructor
// does the same (when not unwinding), aborting with a message if the default handler is in use,
// since a destructor cannot throw.
//
// Constructed with install = true (the default), the object is the interface in force for its
// lifetime and restores the previous one when destroyed.
class CScriptedUI : public IUserInterface {
public:
    using FailureHandler = std::function<void(const std::string&)>;
    using DialogEdit = std::function<void(CDialogRecord&)>;

    explicit CScriptedUI(bool install = true);
    ~CScriptedUI() override;
    CScriptedUI(const CScriptedUI&) = delete;
    CScriptedUI& operator=(const CScriptedUI&) = delete;

    // Queues the answer to the next question; expectedText, when not empty, must occur in it.
    CScriptedUI& AnswerMessage(int answer, const CString& expectedText = CString());
    // Queues the answer to the next value input; nullopt cancels.
    CScriptedUI& AnswerInput(std::optional<CString> value, const CString& expectedPrompt = CString());
    // Queues the answer to the next dialog: edit (when given) changes the record, then the
    // dialog ends with answer (IDOK or IDCANCEL). An empty name accepts any dialog.
    CScriptedUI& AnswerDialog(const CString& dialogName, int answer, DialogEdit edit = {});
    // The same with the record's own type: fails when the record is not an R.
    template <class R>
    CScriptedUI& AnswerDialogAs(const CString& dialogName, int answer, std::function<void(R&)> edit)
    {
        return AnswerDialog(dialogName, answer, [this, edit = std::move(edit)](CDialogRecord& record) {
            if (R* typed = dynamic_cast<R*>(&record))
                edit(*typed);
            else
                Fail("dialog " + record.GetDialogName().Str() + " has a record of another type");
        });
    }

    // The next cancellable wait is cancelled as soon as its work has been started; the others
    // run to their end.
    CScriptedUI& CancelNextWait()
    {
        ++m_waitsToCancel;
        return *this;
    }

    void SetFailureHandler(FailureHandler handler);
    // Reports the answers left over, then forgets them.
    void Verify();

    const std::vector<UIEvent>& Events() const { return m_events; }
    // The texts of all message boxes, in order.
    std::vector<CString> Messages() const;
    // The text of the last message box; empty when there was none.
    CString LastMessage() const;
    // The events of one kind, in order.
    std::vector<UIEvent> EventsOf(UIEvent::Kind kind) const;
    size_t PendingAnswers() const { return m_answers.size(); }
    const std::vector<std::string>& Failures() const { return m_failures; }
    // Forgets the recorded events (not the queued answers).
    void ClearEvents() { m_events.clear(); }

    int MessageBox(const CString& text, const CString& caption, unsigned flags) override;
    std::optional<CString> InputText(const CString& prompt, const CString& initial) override;
    void BeginProgress(const CString& title) override;
    void SetProgress(int percent) override;
    void EndProgress() override;
    int RunDialog(CDialogRecord& record) override;
    void ShowPrompt(const CString& text) override;
    void ClosePrompt() override;
    void ShowTextReport(const std::filesystem::path& path) override;
    void ShowMessageWindow(const CString& text) override;
    void PaintWaiting() override;
    // What a turn to paint does besides being recorded (a test's windows painting, say).
    void SetPaintTurn(std::function<void()> turn) { m_paintTurn = std::move(turn); }
    bool RunCancellable(const CString& text, const std::function<void()>& work,
                        const std::function<void()>& cancel) override;

private:
    struct Answer {
        UIEvent::Kind kind;
        int answer = 0;
        std::optional<CString> value;
        CString expected;
        DialogEdit edit;
    };
    void Fail(const std::string& message);
    bool TakeAnswer(UIEvent::Kind kind, const CString& shown, Answer& out);
    std::string LeftOverText() const;

    std::vector<UIEvent> m_events;
    std::function<void()> m_paintTurn;
    std::deque<Answer> m_answers;
    std::vector<std::string> m_failures;
    FailureHandler m_handler;
    bool m_installed;
    int m_waitsToCancel = 0;
    IUserInterface* m_previous = nullptr;
};
