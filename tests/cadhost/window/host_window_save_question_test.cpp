// The host window does not drop a changed drawing unasked: closing it, File > Exit and OPEN from
// a recent file ask whether to save; Cancel keeps the window and the drawing, No drops it, Yes
// saves it first. File > Save over a file another host saved meanwhile asks too. The questions
// are answered in their message boxes, which are the host's: its name, its language.
#include "modal_windows.h"
#include "host_window_fixture.h"

#include "cadhost/sdk/cad_dxf.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

using namespace cad;
using cadtest::WindowHost;

namespace {

const auto* const g_saveQuestionWidgets = testing::AddGlobalTestEnvironment(new cadtest::WidgetApplication);

// Answers the next message box with the button of that text, noting what it asked. The
// questions here are the host's own: under its name, every button in English.
void AnswerMessageBox(const char* button, QString* asked = nullptr)
{
    vektest::OnNextModal([=](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        if (asked)
            *asked = box->text();
        EXPECT_EQ(box->windowTitle(), "cadhost");
        for (QAbstractButton* b : box->buttons())
            EXPECT_TRUE(QStringList({ "&Yes", "&No", "Cancel", "OK" }).contains(b->text())) << b->text().toStdString();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QString::fromUtf8(button)) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << button;
        box->reject();
    });
}

std::size_t LinesOnDisk(const std::filesystem::path& path)
{
    Database db;
    EXPECT_TRUE(ReadDxf(db, path));
    return db.Entities().size();
}

TEST(HostWindowSaveQuestion, ClosingTheWindowAsksAndCancelKeepsItNoDropsTheDrawing)
{
    WindowHost host({}, true, true);
    const auto path = vektest::Home() / "kept.dxf";
    QString asked;
    int closes = 0;
    const int status = host.Drive({
        [&](const std::string&) { host.Type("SAVEAS"); },
        [&](const std::string&) { host.Type(path.string()); },
        [&](const std::string&) {
            host.AddLine({ 0, 0, 0 }, { 10, 0, 0 });
            AnswerMessageBox("Cancel", &asked);
            host.Window().close();
            ++closes;
        },
        [&](const std::string& prompt) {
            // Still there, at the command prompt, the drawing as it was.
            EXPECT_EQ(prompt, "Command: ");
            EXPECT_TRUE(host.Window().isVisible());
            AnswerMessageBox("&No");
            host.Window().close();
            ++closes;
        },
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(host.Ed().QuitRequested());
    EXPECT_EQ(asked, "Save changes to kept.dxf?");
    EXPECT_EQ(LinesOnDisk(path), 0u);
}

TEST(HostWindowSaveQuestion, ExitFromTheFileMenuSavesWhenAnsweredYes)
{
    WindowHost host({}, true, true);
    const auto path = vektest::Home() / "saved.dxf";
    host.Drive({
        [&](const std::string&) { host.Type("SAVEAS"); },
        [&](const std::string&) { host.Type(path.string()); },
        [&](const std::string&) {
            host.AddLine({ 0, 0, 0 }, { 10, 0, 0 });
            host.AddLine({ 0, 5, 0 }, { 10, 5, 0 });
            AnswerMessageBox("&Yes");
            QMenu* file = host.Window().menuBar()->findChild<QMenu*>("fileMenu");
            ASSERT_NE(file, nullptr);
            for (QAction* action : file->actions())
                if (action->objectName() == "exit")
                    action->trigger();
        },
    });
    EXPECT_TRUE(host.Ed().QuitRequested());
    EXPECT_EQ(LinesOnDisk(path), 2u);
    EXPECT_FALSE(host.Ed().DrawingChanged());
}

TEST(HostWindowSaveQuestion, OpeningARecentFileOverAChangedDrawingAsksFirst)
{
    const auto other = vektest::Home() / "other.dxf";
    {
        Database db;
        cadtest::AddLineTo(db, { 0, 0, 0 }, { 1, 1, 0 });
        ASSERT_TRUE(WriteDxf(db, other));
    }
    WindowHost host({}, true, true);
    host.Window().AddRecentFile(other.string());
    QMenu* file = host.Window().menuBar()->findChild<QMenu*>("fileMenu");
    ASSERT_NE(file, nullptr);
    auto openRecent = [&] {
        for (QAction* action : file->actions())
            if (action->menu() && !action->menu()->actions().isEmpty())
                action->menu()->actions().front()->trigger();
    };
    host.Drive({
        [&](const std::string&) {
            host.AddLine({ 0, 0, 0 }, { 10, 0, 0 });
            host.AddLine({ 0, 5, 0 }, { 10, 5, 0 });
            AnswerMessageBox("Cancel");
            openRecent();
        },
        [&](const std::string&) {
            EXPECT_EQ(host.Db().Entities().size(), 2u); // cancelled: the changed drawing stays
            EXPECT_EQ(host.Ed().DrawingPath(), "");
            AnswerMessageBox("&No");
            openRecent();
        },
    });
    EXPECT_EQ(host.Ed().DrawingPath(), other.string());
    EXPECT_EQ(host.Db().Entities().size(), 1u);
    EXPECT_FALSE(host.Ed().DrawingChanged());
}

TEST(HostWindowSaveQuestion, SaveFromTheFileMenuOverAFileAnotherHostSavedAsksFirst)
{
    const auto path = vektest::Home() / "shared.dxf";
    auto saveLines = [&](int lines) {
        Database db;
        for (int i = 0; i < lines; ++i)
            cadtest::AddLineTo(db, { 0, double(i), 0 }, { 10, double(i), 0 });
        ASSERT_TRUE(WriteDxf(db, path));
    };
    saveLines(2);
    WindowHost host({}, true, true);
    QMenu* file = host.Window().menuBar()->findChild<QMenu*>("fileMenu");
    ASSERT_NE(file, nullptr);
    auto save = [&] {
        for (QAction* action : file->actions())
            if (action->objectName() == "save")
                action->trigger();
    };
    QString asked;
    host.Drive({
        [&](const std::string&) { host.Type("OPEN"); },
        [&](const std::string&) { host.Type(path.string()); },
        [&](const std::string&) {
            host.AddLine({ 0, 0, 0 }, { 5, 5, 0 });
            saveLines(4); // another host saved the same file meanwhile
            AnswerMessageBox("Cancel", &asked);
            save();
        },
        [&](const std::string&) {
            EXPECT_EQ(LinesOnDisk(path), 4u);
            AnswerMessageBox("&Yes");
            save();
        },
    });
    EXPECT_TRUE(asked.startsWith(QString::fromStdString("The file " + path.string() + " was changed by another program")))
        << asked.toStdString();
    EXPECT_EQ(LinesOnDisk(path), 3u); // the two lines opened and the one added
    EXPECT_FALSE(host.Ed().DrawingChanged());
}

} // namespace
