// The UI seam bound to Qt.
#include "app/qt_ui.h"

#include "app/prompt.h"
#include "app/qt_ui_text.h"
#include "dialogs/forms/dialog_forms.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>

#include <mutex>
#include <thread>

namespace {

// Binds the program's UI calls to Qt windows and keeps one map, shared by the whole process, from
// dialog names to the functions that run their forms. Running a record looks its name up there,
// and an unknown name throws a text instead of returning a cancel. Message boxes, value inputs and
// progress windows take their parent from CQtUI::Parent. The progress window lives from
// BeginProgress to EndProgress, while prompts go to the shared PromptWnd.
std::map<std::string, DialogForm>& Forms()
{
    // Built on the first call. The binder has to write into the local map: going through
    // RegisterDialogForm would call Forms() again while this static is still being initialised.
    static std::map<std::string, DialogForm> forms = [] {
        std::map<std::string, DialogForm> all = {{CFileDialogRecord::kDialogName, RunFileDialogForm}};
        // The dialogs whose forms are bound to their behaviour by the one binder.
        RegisterBoundDialogForms([&all](const CString& name, DialogForm form) { all[name.Str()] = std::move(form); });
        return all;
    }();
    return forms;
}

QMessageBox::Icon IconOf(unsigned flags)
{
    // The icon is one value within the masked bits, so it is compared whole and not tested bit by
    // bit.
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonInfo {
    const char* text;
    QMessageBox::ButtonRole role;
};

ButtonInfo ButtonOf(int answer)
{
    switch (answer) {
    case IDOK:
        return {"确定", QMessageBox::AcceptRole};
    case IDCANCEL:
        return {"取消", QMessageBox::RejectRole};
    case IDYES:
        return {"是(&Y)", QMessageBox::YesRole};
    case IDNO:
        return {"否(&N)", QMessageBox::NoRole};
    }
    // Any other answer gets the OK label, but MessageBox still returns that answer's own code.
    return {"确定", QMessageBox::AcceptRole};
}

} // namespace

void RegisterDialogForm(const CString& dialogName, DialogForm form) { Forms()[dialogName.Str()] = std::move(form); }

bool HasDialogForm(const CString& dialogName) { return Forms().count(dialogName.Str()) != 0; }

DialogForm TakeDialogForm(const CString& dialogName)
{
    auto it = Forms().find(dialogName.Str());
    if (it == Forms().end())
        return {};
    // Moved out before the erase, which destroys the map's entry.
    DialogForm form = std::move(it->second);
    Forms().erase(it);
    return form;
}

CString MissingDialogText(const CString& dialogName)
{
    CString text;
    text.Format("对话框 %s 在当前版本中不可用,该操作无法进行!", dialogName);
    return text;
}

CQtUI::CQtUI(QWidget* parent)
    : m_parent(parent)
{
}

CQtUI::~CQtUI()
{
    // Deleted at once, because the deferred deletion in EndProgress depends on an event loop still
    // running.
    if (m_progress)
        delete m_progress.data();
}

QWidget* CQtUI::Parent() const
{
    // An open modal dialog comes first: it blocks the windows below it, so a box raised meanwhile
    // must belong to it. A parent that has been destroyed reads as null and falls back to the
    // active window, which may be null too.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

int CQtUI::MessageBox(const CString& text, const CString& caption, unsigned flags)
{
    QMessageBox box(IconOf(flags), ToQString(caption), ToQString(text), QMessageBox::NoButton, Parent());
    box.setObjectName(QStringLiteral("MessageBox"));
    // Buttons added with their own text have no standard code for exec() to return, so the clicked
    // button is traced back to its answer here.
    std::map<QAbstractButton*, int> answers;
    int count = MessageBoxButtonCount(flags);
    int defaultAnswer = MessageBoxDefaultAnswer(flags);
    QAbstractButton* escape = nullptr;
    for (int i = 0; i < count; ++i) {
        int answer = MessageBoxButton(flags, i);
        ButtonInfo info = ButtonOf(answer);
        QPushButton* button = box.addButton(QString::fromUtf8(info.text), info.role);
        answers[button] = answer;
        if (answer == defaultAnswer)
            box.setDefaultButton(button);
        // Esc answers Cancel where there is one, and OK when it is the only button; a yes/no
        // question has no escape.
        if (answer == IDCANCEL || (count == 1 && answer == IDOK))
            escape = button;
    }
    box.setEscapeButton(escape);
    box.exec();
    auto it = answers.find(box.clickedButton());
    // Without a known clicked button the box answers as its escape button, or with the default
    // answer where no escape was chosen above.
    return it != answers.end() ? it->second : (escape ? answers[escape] : defaultAnswer);
}

std::optional<CString> CQtUI::InputText(const CString& prompt, const CString& initial)
{
    InputValueDlg dialog(prompt, initial, Parent());
    // An empty result means cancelled; an empty text confirmed with OK still comes back as a
    // value.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetValue();
}

void CQtUI::BeginProgress(const CString& title)
{
    // Ends a progress still open, so that there is at most one window and m_progress points to the
    // newest.
    EndProgress();
    auto* progress = new CProgressDlg(Parent());
    progress->SetTitle(ToQString(title));
    m_progress = progress;
}

void CQtUI::SetProgress(int percent)
{
    if (m_progress)
        m_progress->SetPos(percent);
}

void CQtUI::EndProgress()
{
    if (m_progress) {
        m_progress->hide();
        // The deletion waits for the event loop, so the window is hidden first to vanish at once.
        // Clearing the pointer makes later SetProgress calls do nothing.
        m_progress->deleteLater();
        m_progress = nullptr;
    }
}

void CQtUI::PaintWaiting()
{
    // The events of the window system and the updates asked for: a menu just closed is drawn
    // closed, the window shown again after another covered it. Input waits for the work's end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool CQtUI::RunCancellable(const CString& text, const std::function<void()>& work,
                           const std::function<void()>& cancel)
{
    // A busy bar with a cancel button, modal, while this thread keeps handling events; the
    // worker's end is posted to the loop, which may only be running by then.
    QProgressDialog dialog(ToQString(text), QStringLiteral("取消"), 0, 0, Parent());
    dialog.setWindowTitle(ToQString(GetAppCaption()));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QEventLoop loop;
    bool cancelled = false;
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        // Lets cancel() run only once, however often the signal comes.
        if (cancelled)
            return;
        cancelled = true;
        dialog.setLabelText(QStringLiteral("正在取消…"));
        // Runs on this thread while work() is still going on in the worker, so whatever the two
        // share must allow for that.
        cancel();
    });
    // work() runs outside the UI thread and must not touch widgets.
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    dialog.show();
    loop.exec();
    // The worker uses loop and work by reference, so it must have ended before this function
    // returns.
    worker.join();
    // A cancel counts even if the work ran to its end anyway: the result is then false.
    return !cancelled;
}

namespace {

// A dialog without a window is said plainly and refuses the operation: a cancel instead would
// let openers that go on after a cancel (taking the record's defaults) change the model with
// values nobody chose.
int RunForm(CDialogRecord& record, QWidget* parent)
{
    auto it = Forms().find(record.GetDialogName().Str());
    if (it == Forms().end())
        throw MissingDialogText(record.GetDialogName());
    return it->second(record, parent);
}

} // namespace

int RunDialogForm(CDialogRecord& record, QWidget* parent) { return RunForm(record, parent); }

int CQtUI::RunDialog(CDialogRecord& record) { return RunForm(record, Parent()); }

void CQtUI::ShowPrompt(const CString& text) { PromptWnd::Current().ShowPrompt(text); }

void CQtUI::ClosePrompt() { PromptWnd::Current().ClosePrompt(); }

void CQtUI::ShowTextReport(const std::filesystem::path& path)
{
    std::string error;
    // If no viewer opens, the user is told where the report lies, with the reason in parentheses
    // on a second line when there is one.
    if (OpenInTextViewer(path, &error))
        return;
    CString text;
    text.Format("报告已写入 %s", FromPath(path));
    if (!error.empty())
        text += CString("\n(") + CString(error) + ")";
    MessageBox(text, GetAppCaption(), MB_OK | MB_ICONINFORMATION);
}

// The text is passed as an argument to "%s", so percent signs in it are shown as they are. An
// empty text closes the window.
void CQtUI::ShowMessageWindow(const CString& text) { ShowFormatMsgWnd(m_parent, "%s", text.GetString()); }

QStringList FileDialogNameFilters(const CString& filter)
{
    // Descriptions and patterns alternate. "Text (*.txt)|*.txt;*.log||" splits into four parts:
    // the first pair becomes "Text (*.txt *.log)", and the empty second pair ends the list. A last
    // part without a partner is ignored.
    QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            break;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The toolkit reads the patterns from the last parentheses of the text.
        int open = description.lastIndexOf(QLatin1Char('('));
        // Old parentheses are cut off before the real patterns are added. A description that is
        // only "(*.txt)" has open at 0 and stays whole, since cutting would leave no name.
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

int RunFileDialogForm(CDialogRecord& record, QWidget* parent)
{
    // A record of another type counts as a cancel and is left unchanged.
    auto* file = dynamic_cast<CFileDialogRecord*>(&record);
    if (!file)
        return IDCANCEL;
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(file->m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(file->m_bOpenFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!file->m_sTitle.IsEmpty())
        dialog.setWindowTitle(ToQString(file->m_sTitle));
    else
        dialog.setWindowTitle(file->m_bOpenFileDialog ? QStringLiteral("打开") : QStringLiteral("另存为"));
    QStringList filters = FileDialogNameFilters(file->m_sFilter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!file->m_sDefExt.IsEmpty())
        dialog.setDefaultSuffix(ToQString(file->m_sDefExt));
    std::filesystem::path name = file->GetPathName();
    // The folder comes from the record's initial folder, else from the folder of its file name,
    // else from the general start folder.
    if (!file->m_initialFolder.empty())
        dialog.setDirectory(QString::fromStdString(file->m_initialFolder.string()));
    else if (name.has_parent_path())
        dialog.setDirectory(QString::fromStdString(name.parent_path().string()));
    else
        dialog.setDirectory(QString::fromStdString(FileDialogStartFolder().string()));
    // Only the file name is passed, so the directory must be set before this.
    if (!name.empty())
        dialog.selectFile(QString::fromStdString(name.filename().string()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    // Stored first, because the next line asks the record for its path. On a cancel the record
    // keeps its old name.
    file->m_sFileName = FromQString(dialog.selectedFiles().first());
    NoteFileDialogChoice(file->GetPathName());
    return IDOK;
}
