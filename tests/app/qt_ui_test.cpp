// The UI seam bound to Qt: message boxes, dialogs by record (the file dialog, an unknown dialog),
// progress and text reports.
#include "fifo_record.h"
#include "app/progress_dlg.h"
#include "app/qt_ui.h"
#include "frame_test_support.h"
#include "platform/file_dialog.h"
#include "platform/files.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <cstdlib>

using namespace frametest;

namespace {

class QtUI : public ::testing::Test {
protected:
    QtUI() { EnsureQtApp(); }
};

// Clicks the button with that text in the next message box and records what it offered.
struct BoxSeen {
    QStringList buttons;
    QString defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
};

void ClickInNextBox(const QString& click, BoxSeen* seen)
{
    OnNextModal([click, seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen->icon = box->icon();
        seen->title = box->windowTitle();
        seen->text = box->text();
        QAbstractButton* target = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            seen->buttons << button->text();
            if (button->text() == click)
                target = button;
        }
        if (box->defaultButton())
            seen->defaultButton = box->defaultButton()->text();
        ASSERT_NE(target, nullptr);
        target->click();
    });
}

TEST_F(QtUI, MessageBoxesShowTheButtonsIconAndDefaultOfTheirFlags)
{
    CQtUI ui;
    struct Case {
        unsigned flags;
        const char* click;
        int answer;
        QStringList buttons;
        const char* defaultButton;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {MB_OK, "确定", IDOK, {"确定"}, "确定", QMessageBox::NoIcon},
        {MB_OK | MB_ICONERROR, "确定", IDOK, {"确定"}, "确定", QMessageBox::Critical},
        {MB_YESNO | MB_ICONQUESTION, "否(&N)", IDNO, {"是(&Y)", "否(&N)"}, "是(&Y)", QMessageBox::Question},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "是(&Y)", IDYES, {"是(&Y)", "否(&N)"}, "否(&N)",
            QMessageBox::Question},
        {MB_YESNOCANCEL | MB_ICONQUESTION, "取消", IDCANCEL, {"是(&Y)", "否(&N)", "取消"}, "是(&Y)",
            QMessageBox::Question},
        {MB_OKCANCEL | MB_ICONWARNING, "取消", IDCANCEL, {"确定", "取消"}, "确定", QMessageBox::Warning},
        {MB_OK | MB_ICONINFORMATION, "确定", IDOK, {"确定"}, "确定", QMessageBox::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        BoxSeen seen;
        ClickInNextBox(QString::fromUtf8(c.click), &seen);
        EXPECT_EQ(ui.MessageBox("是否将修改后的数据存储到服务器？", "Vekora", c.flags), c.answer);
        QStringList sorted = seen.buttons;
        EXPECT_EQ(sorted.size(), c.buttons.size());
        for (const QString& b : c.buttons)
            EXPECT_TRUE(sorted.contains(b)) << b.toStdString();
        EXPECT_EQ(seen.defaultButton, QString::fromUtf8(c.defaultButton));
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.title, QStringLiteral("Vekora"));
        EXPECT_EQ(seen.text, QStringLiteral("是否将修改后的数据存储到服务器？"));
    }
}

// A dialog without a window refuses the operation rather than answering as a cancel, after which
// some openers would go on with the record's defaults: the command's catch-all says why.
TEST_F(QtUI, AnUnknownDialogRefusesTheOperationWithAClearMessage)
{
    CQtUI ui;
    CScopedUI scope(ui);
    CDialogRecord record("CUnknownTestDlg");
    BoxSeen seen;
    ClickInNextBox(QStringLiteral("确定"), &seen);
    int answer = 0;
    EXPECT_FALSE(RunShowingErrors([&] { answer = ui.RunDialog(record); }));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(seen.text, QString::fromUtf8(MissingDialogText("CUnknownTestDlg").GetString()));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("CUnknownTestDlg")));
}

TEST_F(QtUI, RegisteredFormsRunForTheirRecords)
{
    CQtUI ui;
    RegisterDialogForm("TestDlg", [](CDialogRecord& record, QWidget*) {
        return record.GetDialogName() == "TestDlg" ? IDOK : IDCANCEL;
    });
    CDialogRecord record("TestDlg");
    EXPECT_TRUE(HasDialogForm("TestDlg"));
    EXPECT_EQ(ui.RunDialog(record), IDOK);
    // Taken out, it can be put back.
    DialogForm form = TakeDialogForm("TestDlg");
    EXPECT_TRUE(static_cast<bool>(form));
    EXPECT_FALSE(HasDialogForm("TestDlg"));
    EXPECT_FALSE(static_cast<bool>(TakeDialogForm("TestDlg")));
    RegisterDialogForm("TestDlg", form);
    EXPECT_EQ(ui.RunDialog(record), IDOK);
}

TEST_F(QtUI, FileDialogFiltersFromTheFrameworkForm)
{
    EXPECT_EQ(FileDialogNameFilters("Vek 文件 (*.vek)|*.vek|所有文件 (*.*)|*.*||"),
        (QStringList{QStringLiteral("Vek 文件 (*.vek)"), QStringLiteral("所有文件 (*.*)")}));
    EXPECT_EQ(FileDialogNameFilters("角钢节点数据文件(*.dat)|*.dat|所有文件(*.*)|*.*||"),
        (QStringList{QStringLiteral("角钢节点数据文件 (*.dat)"), QStringLiteral("所有文件 (*.*)")}));
    EXPECT_EQ(FileDialogNameFilters("表格|*.xls;*.xlsx||"), (QStringList{QStringLiteral("表格 (*.xls *.xlsx)")}));
    EXPECT_TRUE(FileDialogNameFilters("").isEmpty());
}

TEST_F(QtUI, TheFileDialogRecordIsShownAsAQtFileDialog)
{
    CQtUI ui;
    CScopedUI scope(ui);
    std::filesystem::path target = vektest::Home() / "塔 一.vek";
    CFileDialogRecord record(false, "Vek 文件 (*.vek)|*.vek|所有文件 (*.*)|*.*||", "vek", "tower");
    record.m_initialFolder = vektest::Home();
    OnNextModal([target](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("vek"));
        EXPECT_EQ(dialog->nameFilters().size(), 2);
        ChooseInFileDialog(dialog, target);
    });
    std::optional<std::filesystem::path> chosen = ChooseFile(record);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, target);

    CFileDialogRecord open(true, "Vek 文件 (*.vek)|*.vek||", "vek");
    OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(ChooseFile(open).has_value());
}

// A file dialog given no folder (the stress-data and Roxa imports, the part-number file) started
// in the folder the program runs in, its own folder: it starts in the working folder, then in the
// folder of the file last chosen in a dialog.
TEST_F(QtUI, AFileDialogWithoutAFolderStartsWhereTheUserWorks)
{
    CQtUI ui;
    CScopedUI scope(ui);
    const std::filesystem::path work = vektest::Home() / "work";
    const std::filesystem::path data = vektest::Home() / "data";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(data);
    SetWorkingFolder(work);
    NoteFileDialogChoice({});
    std::vector<std::string> starts;
    auto choose = [&](const std::filesystem::path& file) {
        OnNextModal([&starts, file](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            starts.push_back(dialog->directory().absolutePath().toStdString());
            ChooseInFileDialog(dialog, file);
        });
        CFileDialogRecord record(false, "角钢节点数据文件(*.dat)|*.dat|所有文件(*.*)|*.*||", "dat", "JgNode");
        return ChooseFile(record);
    };
    EXPECT_EQ(choose(data / "JgNode.dat"), data / "JgNode.dat");
    EXPECT_EQ(choose(data / "second.dat"), data / "second.dat");
    SetWorkingFolder({});
    NoteFileDialogChoice({});
    EXPECT_EQ(starts, (std::vector<std::string> { work.string(), data.string() }));
}

TEST_F(QtUI, ProgressShowsThePercentage)
{
    CQtUI ui;
    ui.BeginProgress("正在生成");
    ASSERT_NE(ui.Progress(), nullptr);
    EXPECT_EQ(ui.Progress()->windowTitle(), QStringLiteral("正在生成"));
    // The window has no border to show its caption: the title stands inside it.
    EXPECT_EQ(ui.Progress()->TitleText(), QStringLiteral("正在生成"));
    ui.SetProgress(42);
    EXPECT_EQ(ui.Progress()->value(), 42);
    EXPECT_EQ(ui.Progress()->labelText(), QStringLiteral("42%"));
    ui.SetProgress(250);
    EXPECT_EQ(ui.Progress()->value(), 100);
    ui.EndProgress();
    EXPECT_EQ(ui.Progress(), nullptr);
    ui.SetProgress(10); // nothing to move
}

// The work a progress window shows runs on the program's thread and handles no events: the bar
// and its percentage are drawn as they are set, before the window system has said the new window
// is on screen (no event is handled here between the window's making and its steps).
TEST_F(QtUI, ProgressIsDrawnWhileTheWorkRuns)
{
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Paint;
            return false;
        }
    };
    CQtUI ui;
    ui.BeginProgress("正在生成");
    ASSERT_NE(ui.Progress(), nullptr);
    Paints bar, text;
    ui.Progress()->Bar()->installEventFilter(&bar);
    ui.Progress()->findChild<QLabel*>(QStringLiteral("PercentText"))->installEventFilter(&text);
    for (int percent : { 10, 20, 30 }) {
        SCOPED_TRACE(percent);
        const int barBefore = bar.count, textBefore = text.count;
        ui.SetProgress(percent);
        EXPECT_GT(bar.count, barBefore);
        EXPECT_GT(text.count, textBefore);
    }
    ui.EndProgress();
}

TEST_F(QtUI, TextReportsOpenInTheViewerFromAnArgumentList)
{
    CQtUI ui;
    // A viewer that records its arguments; the report's name has blanks and shell characters.
    vektest::FifoRecord log(vektest::Home() / "viewer.log");
    ASSERT_TRUE(log.Made());
    std::filesystem::path viewer = vektest::Home() / "viewer.sh";
    ASSERT_TRUE(WriteFileAtomically(viewer, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + log.Path().string() + "'\n"));
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    std::filesystem::path report = vektest::Home() / "Ls Check; $(x).txt";
    ASSERT_TRUE(WriteFileAtomically(report, std::string_view("ok")));
    const char* previous = std::getenv("VEK_TEXT_VIEWER");
    std::string saved = previous ? previous : "";
    setenv("VEK_TEXT_VIEWER", viewer.c_str(), 1);
    ui.ShowTextReport(report);
    EXPECT_EQ(log.Read(), report.string() + "\n");

    // No viewer: the message says where the report is.
    setenv("VEK_TEXT_VIEWER", "", 1);
    BoxSeen seen;
    ClickInNextBox(QStringLiteral("确定"), &seen);
    ui.ShowTextReport(report);
    EXPECT_TRUE(seen.text.contains(QString::fromStdString(report.string())));
    if (previous)
        setenv("VEK_TEXT_VIEWER", saved.c_str(), 1);
    else
        unsetenv("VEK_TEXT_VIEWER");
}

} // namespace
