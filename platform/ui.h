// The UI seam: everything model, design and output code asks of a person, without any toolkit.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Message box buttons, icons and default button, combined with '|', in the framework's values.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONERROR = 0x10; // stop sign
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30; // exclamation mark
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONMASK = 0xF0;
inline constexpr unsigned MB_DEFMASK = 0xF00;

// Answers of message boxes and dialogs.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The buttons a message box of these flags shows, in order, and the answer its default button
// gives (the first button unless MB_DEFBUTTON2/3 picks another that exists).
int MessageBoxButtonCount(unsigned flags);
int MessageBoxButton(unsigned flags, int index);
int MessageBoxDefaultAnswer(unsigned flags);

// The data record of a dialog: its data members with their defaults, named by the dialog's class
// name. Each dialog derives its record from this; the dialog runner shows the dialog for the record
// and, on OK, leaves the edited values in it.
class CDialogRecord {
public:
    explicit CDialogRecord(CString dialogName) : m_sDialogName(std::move(dialogName)) {}
    virtual ~CDialogRecord() = default;
    const CString& GetDialogName() const { return m_sDialogName; }

    // Shown to be read only: the window shows the values, takes no input and has no OK; an answer
    // that comes back as OK anyway changes nothing the caller holds.
    bool m_bViewOnly = false;

private:
    CString m_sDialogName;
};

// What the program asks of a person. Vek binds it to Qt, the CAD plug-in to the host's command
// line, tests to a scripted implementation. All calls come from the user-interface thread.
class IUserInterface {
public:
    virtual ~IUserInterface() = default;

    // A message box; returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(const CString& text, const CString& caption, unsigned flags) = 0;
    // Asks for one value as text; nullopt when cancelled.
    virtual std::optional<CString> InputText(const CString& prompt, const CString& initial) = 0;
    // Progress of a long operation: one at a time, begun, moved (0 to 100) and ended.
    virtual void BeginProgress(const CString& title) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void EndProgress() = 0;
    // Runs the dialog of the record modally; returns IDOK (record changed as edited) or IDCANCEL.
    virtual int RunDialog(CDialogRecord& record) = 0;
    // The prompt window that says what to pick next; an empty text leaves it open but empty.
    virtual void ShowPrompt(const CString& text) = 0;
    virtual void ClosePrompt() = 0;
    // Opens a finished text report (a check report) for reading.
    virtual void ShowTextReport(const std::filesystem::path& path) = 0;
    // The small message window that shows the stage of a long operation until an empty text
    // closes it. Bindings without such a window may ignore it.
    virtual void ShowMessageWindow(const CString& text) { (void)text; }
    // A wait for something that may take long and that the person may give up: `work` runs on a
    // thread of its own while the window shows `text` with a button to cancel, and this thread
    // goes on handling its events. When the person cancels, `cancel` is called here; it must
    // make `work` return soon. Returns once `work` has returned: true when it was not cancelled.
    // Bindings without a window run it and wait.
    virtual bool RunCancellable(const CString& text, const std::function<void()>& work,
                                const std::function<void()>& cancel);
    // Gives the windows a turn to draw what waits to be drawn (no input is handled), between the
    // steps of a long run on this thread. Bindings without windows ignore it.
    virtual void PaintWaiting() {}
};

// The interface in force; never null (the headless default until something else is set).
IUserInterface& GetUI();
// Sets the interface in force and returns the previous one; null restores the headless default.
IUserInterface* SetUI(IUserInterface* ui);

// Sets the interface for a scope and restores the previous one after it.
class CScopedUI {
public:
    explicit CScopedUI(IUserInterface& ui) : m_previous(SetUI(&ui)) {}
    ~CScopedUI() { SetUI(m_previous); }
    CScopedUI(const CScopedUI&) = delete;
    CScopedUI& operator=(const CScopedUI&) = delete;

private:
    IUserInterface* m_previous;
};

// The caption of message boxes that name none: the program's name ("Vek" until set).
const CString& GetAppCaption();
void SetAppCaption(const CString& caption);

// Shows a message box with the application caption; returns the answer.
int ShowMessage(const CString& text, unsigned flags = MB_OK);
// Shows a message box with its own caption (an empty caption is shown empty).
int ShowMessageCaptioned(const CString& text, const CString& caption, unsigned flags = MB_OK);
// Asks a yes/no question (question icon); true for Yes. defaultNo makes No the default button.
bool AskYesNo(const CString& text, bool defaultNo = false);
// Asks for one value as text; nullopt when cancelled.
std::optional<CString> InputText(const CString& prompt, const CString& initial = CString());
// Runs the dialog of a record; IDOK or IDCANCEL.
int RunDialog(CDialogRecord& record);
void ShowPrompt(const CString& text);
void ClosePrompt();
void ShowTextReport(const std::filesystem::path& path);
// Shows a stage text in the message window; an empty text closes it.
void ShowMessageWindow(const CString& text);

// Shows the text of an exception in a message box (OK button); call from a catch block.
void ShowException(std::exception_ptr error);
void ShowCurrentException();

// Runs f and shows the text of anything it throws; true when f finished without throwing.
// This is the catch-all of every command, dialog handler and plug-in command.
template <class F>
bool RunShowingErrors(F&& f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

// A progress window for the length of a scope: begun with a title, ended on leaving.
class CProgressScope {
public:
    explicit CProgressScope(const CString& title);
    ~CProgressScope();
    void SetPos(int percent);
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;

private:
    bool m_ended = false;
    class CProgressRun* m_run = nullptr;
};

// One progress window over work in several parts, each of which shows its own progress: while
// the run lives, every progress scope begun in it shows in the run's window over the next share
// of the bar (the shares end at the percentages given, in the order the scopes begin; a part
// that shows no progress leaves its share to the next), the bar never goes back, and at each new
// percentage the windows get a turn to paint. The window opens with the first scope begun in the
// run and, when it opened, ends at 100 %.
class CProgressRun {
public:
    CProgressRun(const CString& title, std::vector<int> shareEnds);
    ~CProgressRun();
    CProgressRun(const CProgressRun&) = delete;
    CProgressRun& operator=(const CProgressRun&) = delete;

    // The run in force on this thread, or null.
    static CProgressRun* Current();

private:
    friend class CProgressScope;
    // A scope begins: it takes the next share.
    void BeginShare();
    // The scope's percentage (0 to 100 of its share).
    void SetSharePos(int percent);

    std::vector<int> m_ends;
    CString m_title;
    bool m_begun = false;
    size_t m_next = 0; // the share the next scope takes
    int m_from = 0;
    int m_to = 100;
    int m_shown = 0;
    CProgressRun* m_outer;
};

// The headless implementation for command-line use: messages go to an output stream; questions,
// input and dialogs take the default (default button, cancel) or, when interactive, read a line
// from the input stream.
class CConsoleUI : public IUserInterface {
public:
    CConsoleUI(bool interactive = false, std::FILE* in = stdin, std::FILE* out = stderr);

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

private:
    std::optional<CString> ReadLine();

    bool m_interactive;
    std::FILE* m_in;
    std::FILE* m_out;
};
