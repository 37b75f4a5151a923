// 工具 > 定位Acad in its real file dialog: the CAD program is whatever executable the user picks (the
// cadhost beside vek has no ".exe"), and a file that cannot run is refused with its name.
#include "app/vekview.h"
#include "frame_test_support.h"
#include "platform/file_dialog.h"
#include "platform/settings.h"
#include "test_env.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

#include <fstream>
#include <optional>

using namespace frametest;

namespace {

class LocateAcadFrame : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        scope.emplace(files);
    }
    void TearDown() override { scope.reset(); }
    std::filesystem::path MakeFile(const char* name, bool executable)
    {
        const std::filesystem::path folder = vektest::Home() / "cad";
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << "#!/bin/sh\n";
        std::filesystem::permissions(path,
            executable ? std::filesystem::perms::owner_all
                       : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return path;
    }
    // Picks the file in the dialog as a user does; a box the dialog raises (its "file not found")
    // is noted and closed with the dialog.
    void PickInTheDialog(const std::filesystem::path& path)
    {
        vektest::OnNextModal([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("定位Acad启动文件"));
            vektest::ChooseInFileDialog(dialog, path);
        });
    }
    CVekView* view = nullptr;
    OneWindowUI files { CFileDialogRecord::kDialogName };
    std::optional<CScopedUI> scope;
};

TEST_F(LocateAcadFrame, TheProgramPickedIsStoredWhateverItsName)
{
    const std::filesystem::path host = MakeFile("cadhost", true);
    QString refused;
    vektest::EveryModalAnswered boxes([&refused](QWidget* box) {
        refused = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) ? static_cast<QMessageBox*>(box)->text()
                                                                                : box->windowTitle();
        QWidget* dialog = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        static_cast<QDialog*>(box)->reject();
        if (auto* file = qobject_cast<QFileDialog*>(dialog))
            QMetaObject::invokeMethod(file, "reject", Qt::QueuedConnection);
    });
    PickInTheDialog(host);
    ASSERT_TRUE(Frame()->OnCommand(32906)); // 工具 > 定位Acad
    EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
    EXPECT_EQ(GetProfileString("ACAD", "ACAD_PATH"), CString(host.string()));
    EXPECT_EQ(view->m_sAcadPath, CString(host.string()));
    EXPECT_TRUE(files.Messages().empty());
}

TEST_F(LocateAcadFrame, AFileThatCannotRunIsRefusedByName)
{
    const std::filesystem::path notes = MakeFile("notes.txt", false);
    PickInTheDialog(notes);
    ASSERT_TRUE(Frame()->OnCommand(32906));
    ASSERT_EQ(files.Messages().size(), 1u);
    EXPECT_NE(files.Messages()[0].Str().find(notes.string() + " 不是可执行的程序"), std::string::npos);
    EXPECT_TRUE(GetProfileString("ACAD", "ACAD_PATH").IsEmpty()) << "F8 keeps starting the cadhost beside vek";
}

} // namespace
