// The UI seam in the host window.
#include "cadhost/window/window_ui.h"

#include "cadhost/commands/host_commands.h"

#include "platform/file_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

#include <filesystem>

namespace cad {

namespace {

// While a modal window of the host is open; when it closes and no window has the keyboard (no
// window manager handed it back), the host window takes it again.
class ModalScope {
public:
    explicit ModalScope(QWidget* window) : m_window(window) {}
    ~ModalScope()
    {
        if (!QApplication::activeWindow() && m_window->isVisible())
            m_window->activateWindow();
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    QWidget* m_window;
};

} // namespace

QString ChooseFileInWindow(QWidget* parent, bool open, const QString& title, const QString& start, const QString& filters)
{
    QFileDialog dialog(parent, title, start, filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

int WindowUI::MessageBox(const CString& text, const CString& caption, unsigned flags)
{
    m_editor.Print(std::string(text.Str()) + "\n");
    const QString title = caption.IsEmpty() ? m_window->windowTitle() : QString::fromStdString(caption.Str());
    ModalScope modal(m_window); // outlives the box
    QMessageBox box(m_window);
    box.setWindowTitle(title);
    box.setText(QString::fromStdString(text.Str()));
    const unsigned icon = flags & MB_ICONMASK;
    box.setIcon(icon == MB_ICONERROR ? QMessageBox::Critical : icon == MB_ICONQUESTION ? QMessageBox::Question
            : icon == MB_ICONWARNING                         ? QMessageBox::Warning
            : icon == MB_ICONINFORMATION                     ? QMessageBox::Information
                                                             : QMessageBox::NoIcon);
    // The buttons speak the language of the text above them: the host's own questions come
    // under its name, in English; the plug-ins' messages in Chinese.
    struct Button {
        QMessageBox::StandardButton button;
        int answer;
        const char* text;
    };
    const bool hostsOwn = caption == kHostName;
    const Button ok { QMessageBox::Ok, IDOK, hostsOwn ? "OK" : "确定" };
    const Button cancel { QMessageBox::Cancel, IDCANCEL, hostsOwn ? "Cancel" : "取消" };
    const Button yes { QMessageBox::Yes, IDYES, hostsOwn ? "&Yes" : "是(&Y)" };
    const Button no { QMessageBox::No, IDNO, hostsOwn ? "&No" : "否(&N)" };
    std::vector<Button> buttons;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = { ok, cancel }; break;
    case MB_YESNO: buttons = { yes, no }; break;
    case MB_YESNOCANCEL: buttons = { yes, no, cancel }; break;
    default: buttons = { ok }; break;
    }
    QMessageBox::StandardButtons all;
    for (const Button& b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    for (const Button& b : buttons)
        box.button(b.button)->setText(QString::fromUtf8(b.text));
    const int defaultAnswer = MessageBoxDefaultAnswer(flags);
    for (const Button& b : buttons)
        if (b.answer == defaultAnswer)
            box.setDefaultButton(b.button);
    const int clicked = box.exec();
    for (const Button& b : buttons)
        if (b.button == clicked)
            return b.answer;
    // Closed with the window's close button: the cancelling answer.
    return (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : (flags & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

std::optional<CString> WindowUI::InputText(const CString& prompt, const CString& initial)
{
    bool ok = false;
    ModalScope modal(m_window);
    const QString value = QInputDialog::getText(m_window, m_window->windowTitle(), QString::fromStdString(prompt.Str()),
        QLineEdit::Normal, QString::fromStdString(initial.Str()), &ok);
    if (!ok)
        return std::nullopt;
    return CString(value.toStdString());
}

int WindowUI::RunDialog(CDialogRecord& record)
{
    ModalScope modal(m_window);
    if (auto* file = dynamic_cast<CFileDialogRecord*>(&record)) {
        // The record's filter "描述(*.ext)|*.ext|…||" as the dialog's name filters.
        const QStringList parts = QString::fromStdString(file->m_sFilter.Str()).split(QLatin1Char('|'));
        QStringList filters;
        for (int i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2)
            filters << parts[i];
        // A name without a folder is offered in the dialog's folder, never in the one the host runs in.
        const std::filesystem::path offered(file->m_sFileName.Str());
        std::filesystem::path folder = file->m_initialFolder;
        if (folder.empty() && !offered.is_absolute())
            folder = FileDialogStartFolder();
        const QString start = QString::fromStdString((folder / offered).string());
        const QString title = QString::fromStdString(file->m_sTitle.Str());
        const QString chosen
            = ChooseFileInWindow(m_window, file->m_bOpenFileDialog, title, start, filters.join(QLatin1String(";;")));
        if (chosen.isEmpty())
            return IDCANCEL;
        std::string name = chosen.toStdString();
        if (std::filesystem::path(name).extension().empty() && !file->m_sDefExt.IsEmpty())
            name += "." + file->m_sDefExt.Str();
        file->m_sFileName = CString(name);
        NoteFileDialogChoice(file->GetPathName());
        return IDOK;
    }
    const int answer = RunDialogWindow(record, m_window);
    return answer >= 0 ? answer : HostUI::RunDialog(record);
}

void WindowUI::ShowMessageWindow(const CString& text)
{
    HostUI::ShowMessageWindow(text); // the command line keeps every text
    if (text.IsEmpty()) {
        delete m_progress;
        return;
    }
    if (!m_progress) {
        m_progress = new QLabel(m_window);
        m_progress->setObjectName(QStringLiteral("progressText"));
        m_progress->setFrameStyle(QFrame::Panel | QFrame::Raised);
        m_progress->setAutoFillBackground(true);
        m_progress->setMargin(12);
    }
    m_progress->setText(QString::fromStdString(text.Str()));
    m_progress->adjustSize();
    m_progress->move((m_window->width() - m_progress->width()) / 2, (m_window->height() - m_progress->height()) / 2);
    m_progress->show();
    m_progress->raise();
    // The command goes on without returning to the event loop: paint the text now.
    m_progress->repaint();
}

} // namespace cad
