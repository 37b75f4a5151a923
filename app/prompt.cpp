// The prompt window, the message window and the value input.
#include "app/prompt.h"

#include "app/qt_ui_text.h"
#include "platform/codepage.h"
#include "platform/ui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Shows text in two kinds of modeless window and reads single values from the user. Prompt objects
// form a chain: the newest is the current one and remembers the one before it, which takes over
// again when it is destroyed. The formatted message has one window for the whole program, which a
// call creates, updates or removes depending on its text and on whether the window exists. The
// value input turns a variable into text by its type letter, asks, and parses the answer back into
// the same variable.
PromptWnd* g_currentPrompt = nullptr;
// A QPointer turns null by itself when the dialog is deleted with its parent, so the next message
// makes a new window instead of using a dead one.
QPointer<QDialog> g_formatMsgWnd;

QFont SongFont()
{
    QFont font(QStringLiteral("SimSun"));
    font.setPointSize(10);
    return font;
}

QRect ScreenArea(QWidget* near)
{
    // Falls back in steps: the widget's own screen, then the primary screen, then a fixed 1024 by
    // 768 area when there is no screen at all.
    QScreen* screen = near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

CString FormatText(const char* format, va_list args)
{
    if (!format)
        return CString();
    // Formatting uses up an argument list, and it is needed twice: the first pass only measures,
    // the second writes. For "%d mm" with 12 the first pass gives 5 and the buffer gets 6 bytes,
    // one of them for the closing zero. A length of 0 and a negative one, which reports an error,
    // both give an empty text.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return CString();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return CString(buffer.data(), length);
}

} // namespace

PromptWnd::PromptWnd(QWidget* owner)
    : m_owner(owner)
    , m_previousCurrent(g_currentPrompt)
{
    g_currentPrompt = this;
}

PromptWnd::~PromptWnd()
{
    ClosePrompt();
    // With A made first and B after it, B is current; destroying B makes A current again.
    // Destroying a prompt that is not the current one leaves the current one in place.
    if (g_currentPrompt == this)
        g_currentPrompt = m_previousCurrent;
}

PromptWnd& PromptWnd::Current()
{
    if (!g_currentPrompt)
        new PromptWnd(nullptr); // registers itself; lives for the rest of the run
    return *g_currentPrompt;
}

void PromptWnd::ShowPrompt(const CString& text)
{
    // The window is built on first use and again after it was closed; otherwise only the text
    // changes. Window and text control are set and cleared together, so testing the window is
    // enough for both.
    if (!m_window) {
        auto* window = new QDialog(m_owner ? m_owner->window() : nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        window->setObjectName(QStringLiteral("PromptWnd"));
        window->setWindowTitle(QStringLiteral("提示..."));
        window->setFont(SongFont());
        window->setModal(false);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(2);
        m_edit = new QPlainTextEdit(window);
        m_edit->setObjectName(QStringLiteral("PromptText"));
        m_edit->setReadOnly(true);
        m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_edit->setStyleSheet(QStringLiteral(
            "QPlainTextEdit { background-color: rgb(253, 247, 198); selection-background-color: rgb(253, 247, 199); }"));
        layout->addWidget(m_edit, 1);
        auto* close = new QPushButton(QStringLiteral("关闭"), window);
        close->setObjectName(QStringLiteral("PromptClose"));
        close->setAutoDefault(false);
        layout->addWidget(close);
        QObject::connect(close, &QPushButton::clicked, window, &QDialog::reject);
        // The button and Esc close the window as ClosePrompt does.
        QObject::connect(window, &QDialog::finished, window, [this, window] {
            // Guards against a late signal: if this dialog has already been given up, and perhaps
            // replaced by a new one, closing it must not close the new one.
            if (m_window == window)
                ClosePrompt();
        });
        window->resize(172, 184);
        m_window = window;
        window->show();
        // The top right corner of the screen, whatever the frame adds.
        QRect screen = ScreenArea(m_owner);
        // This comes after show() because the frame's width is known only then. QRect's right() is
        // the last column inside: on a screen from 0 to 1919 with a frame 190 wide, 1919 + 1 - 190
        // = 1730, and the frame ends exactly at column 1919.
        window->move(screen.right() + 1 - window->frameGeometry().width(), screen.top());
        window->raise();
        window->activateWindow();
    }
    m_text = text;
    m_edit->setPlainText(ToQString(text));
}

void PromptWnd::ClosePrompt()
{
    if (!m_window)
        return;
    // The members are cleared before the window is touched, so a nested call finds nothing left to
    // close. Deletion is deferred because this can run from within the dialog's own finished
    // signal.
    QDialog* window = m_window;
    m_window = nullptr;
    m_edit = nullptr;
    window->hide();
    window->deleteLater();
}

// Up to 20 bytes the width grows with the text, 20 bytes giving 150 by 35. Beyond that the width
// stays 350 and each full 50 bytes add 15 to the height: 120 bytes give 120 / 50 = 2, so 2 * 15 +
// 35 = 65.
QSize FormatMsgWndSize(int textBytes)
{
    if (textBytes > 20)
        return QSize(350, (textBytes / 50) * 15 + 35);
    return QSize(textBytes * 7 + 10, 35);
}

QWidget* FormatMsgWindow() { return g_formatMsgWnd.data(); }

int ShowFormatMsgWndV(QWidget* parent, const char* format, va_list args)
{
    CString text = FormatText(format, args);
    if (g_formatMsgWnd) {
        // An empty text is the way to take the message down; the result 0 then tells the caller
        // that no window is left, while 1 means one is showing.
        if (text.IsEmpty()) {
            QDialog* window = g_formatMsgWnd;
            g_formatMsgWnd = nullptr;
            window->hide();
            window->deleteLater();
            return 0;
        }
        // Only the label changes: the window keeps the size and place it was given for its first
        // text.
        if (auto* label = g_formatMsgWnd->findChild<QLabel*>(QStringLiteral("FormatMsgText")))
            label->setText(ToQString(text));
        return 1;
    }
    auto* window = new QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setObjectName(QStringLiteral("FormatMsgWnd"));
    window->setFont(SongFont());
    window->setModal(false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* label = new QLabel(ToQString(text), window);
    label->setObjectName(QStringLiteral("FormatMsgText"));
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    // The size follows the text's length in the bytes of its stored form (code page 936).
    QSize size = FormatMsgWndSize(static_cast<int>(Cp936Length(text.View())));
    window->setFixedSize(size);
    QRect over = parent ? parent->frameGeometry() : ScreenArea(nullptr);
    window->move(over.center() - QPoint(size.width() / 2, size.height() / 2));
    g_formatMsgWnd = window;
    window->show();
    window->raise();
    return 1;
}

int ShowFormatMsgWnd(QWidget* parent, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ShowFormatMsgWndV(parent, format, args);
    va_end(args);
    return result;
}

InputValueDlg::InputValueDlg(const CString& prompt, const CString& value, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InputValueDlg"));
    setWindowTitle(QStringLiteral("请输入..."));
    setFont(SongFont());
    auto* layout = new QVBoxLayout(this);
    m_prompt = new QLabel(ToQString(prompt), this);
    m_prompt->setObjectName(QStringLiteral("InputPrompt"));
    m_prompt->setWordWrap(true);
    layout->addWidget(m_prompt);
    auto* row = new QHBoxLayout;
    m_edit = new QLineEdit(ToQString(value), this);
    m_edit->setObjectName(QStringLiteral("InputValue"));
    // The old value is selected, so typing replaces it at once; Enter accepts through the default
    // button.
    m_edit->selectAll();
    row->addWidget(m_edit, 1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("InputOk"));
    ok->setDefault(true);
    row->addWidget(ok);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(290, 70);
}

CString InputValueDlg::GetValue() const { return FromQString(m_edit->text()); }

// The letter alone decides what the pointer is taken to be: 'c' a char, 'd', 'i' and 'l' a 32-bit
// integer, 't' a 16-bit one, 'e' and 'f' a double, 's' a CString. The caller must match them
// exactly. The result is 1 when a value was stored, 0 on cancel and -1 for an unknown letter; in
// the last two cases the variable is untouched.
int InputValue(const CString& prompt, void* value, char type)
{
    CString shown;
    switch (type) {
    case 'c':
        // A zero character is shown as an empty field by giving the string a length of 0.
        shown = CString(*static_cast<char*>(value), *static_cast<char*>(value) ? 1 : 0);
        break;
    case 'd':
    case 'i':
    case 'l':
        shown.Format("%d", *static_cast<int32_t*>(value));
        break;
    case 't':
        shown.Format("%d", static_cast<int>(*static_cast<int16_t*>(value)));
        break;
    case 'e':
    case 'f':
        // Six decimals are shown, and the answer is parsed from that text: 1.23456789 appears as
        // 1.234568, and accepting it unchanged stores the rounded number.
        shown.Format("%f", *static_cast<double*>(value));
        break;
    case 's':
        shown = *static_cast<CString*>(value);
        break;
    default:
        ShowMessage("数据类型有误,请找程序商咨询!");
        return -1;
    }
    std::optional<CString> answer = InputText(prompt, shown);
    if (!answer)
        return 0;
    const char* text = answer->GetString();
    switch (type) {
    // An empty answer stores the closing zero, which matches how a zero character is shown; of a
    // longer answer only the first byte counts.
    case 'c':
        *static_cast<char*>(value) = text[0];
        break;
    // Parsing stops at the first character that does not fit: "12abc" gives 12, and a text without
    // a leading number gives 0.
    case 'd':
    case 'i':
    case 'l':
        *static_cast<int32_t*>(value) = static_cast<int32_t>(std::strtol(text, nullptr, 10));
        break;
    // The number is cut to its low 16 bits and then read as signed, so 40000 is stored as 40000 -
    // 65536 = -25536.
    case 't':
        *static_cast<int16_t*>(value) = static_cast<int16_t>(static_cast<uint16_t>(std::strtol(text, nullptr, 10)));
        break;
    case 'e':
    case 'f':
        *static_cast<double*>(value) = std::strtod(text, nullptr);
        break;
    case 's':
        *static_cast<CString*>(value) = *answer;
        break;
    }
    return 1;
}
