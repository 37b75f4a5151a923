// Three small ways for commands to talk to the user: the prompt window that says what to pick
// next, the message window that shows the stage of a long operation, and the value input.
#pragma once

#include "platform/text.h"

#include <QDialog>
#include <QPointer>

#include <cstdarg>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The prompt window: a small modeless window at the top right corner of the screen. No window
// exists until the first prompt; closing it (its "关闭" button, Esc, ClosePrompt) destroys the
// window, and the next prompt makes it anew at the corner.
class PromptWnd {
public:
    explicit PromptWnd(QWidget* owner = nullptr);
    ~PromptWnd();
    PromptWnd(const PromptWnd&) = delete;
    PromptWnd& operator=(const PromptWnd&) = delete;

    void ShowPrompt(const CString& text);
    void ClosePrompt();
    bool IsOpen() const { return !m_window.isNull(); }
    const CString& GetText() const { return m_text; }
    // The window while open (null when closed).
    QDialog* Window() const { return m_window.data(); }

    // The prompt window that commands use: the one an owner made, else one made on demand.
    static PromptWnd& Current();

private:
    QWidget* m_owner;
    CString m_text;
    QPointer<QDialog> m_window;
    QPlainTextEdit* m_edit = nullptr;
    PromptWnd* m_previousCurrent = nullptr;
};

// The message window: shows a printf-formatted text in a borderless window centred over parent
// until a call with an empty text closes it. Returns 1 while it shows a text, 0 when an empty
// text closed it. A call with an empty text while no window exists opens an empty window.
int ShowFormatMsgWnd(QWidget* parent, const char* format, ...) __attribute__((format(printf, 2, 3)));
int ShowFormatMsgWndV(QWidget* parent, const char* format, va_list args);
// The message window now shown; null when none.
QWidget* FormatMsgWindow();
// The size of the message window for a text of n bytes: above 20 bytes 350 pixels wide and
// (n / 50) x 15 + 35 high; else n x 7 + 10 wide and 35 high.
QSize FormatMsgWndSize(int textBytes);

// Asks for one value in a modal dialog through the UI seam. type: 'c' a char, 'd', 'i', 'l' an
// int32_t, 't' an int16_t, 'e', 'f' a double, 's' a CString. 1 after OK with the value stored;
// 0 when cancelled (value untouched); -1 for another letter, after the message
// "数据类型有误,请找程序商咨询!".
int InputValue(const CString& prompt, void* value, char type);

// The value input dialog: caption "请输入...", the prompt, a line for the value and "确定".
class InputValueDlg : public QDialog {
    Q_OBJECT
public:
    InputValueDlg(const CString& prompt, const CString& value, QWidget* parent = nullptr);
    CString GetValue() const;
    QLineEdit* ValueEdit() const { return m_edit; }

private:
    QLabel* m_prompt;
    QLineEdit* m_edit;
};
