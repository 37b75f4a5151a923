// The host window at the end of a session nobody answers: SIGTERM keeps the changed drawing in a
// recovery copy and ends the window's input; the next start offers the copy in a message box.
// The signal arrives as an event of the window's loop, never after a time.
#include "modal_windows.h"
#include "host_window_fixture.h"

#include "cadhost/sdk/cad_dxf.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <csignal>
#include <unistd.h>

using namespace cad;
using cadtest::WindowHost;

namespace {

const auto* const g_sessionEndWidgets = testing::AddGlobalTestEnvironment(new cadtest::WidgetApplication);

TEST(HostWindowSessionEnd, SigtermKeepsTheChangedDrawingAndTheNextStartOffersIt)
{
    const auto copy = vektest::Home() / "recovery" / "Drawing1.recover.dxf";
    {
        WindowHost host({}, true, true);
        int ended = 0;
        host.Session().SetEndFunction([&ended](int signal) { ended = signal; });
        host.Window().WatchSessionEnd([&host](int signal) { host.Session().EndUnanswered(signal); });
        const int status = host.Drive({
            [&](const std::string&) {
                host.AddLine({ 0, 0, 0 }, { 10, 0, 0 });
                ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
                // The loop turns until the signal's event came (nothing else is pending).
                while (ended == 0)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            },
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ended, SIGTERM);
        EXPECT_EQ(host.Session().LastRecoveryCopy(), copy);
        EXPECT_TRUE(host.Printed("The unsaved changes of the drawing were kept in " + copy.string()));
    }
    ASSERT_TRUE(std::filesystem::exists(copy));

    WindowHost next({}, true, true);
    QString asked;
    vektest::OnNextModal([&asked](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    QString quitAsked;
    next.Drive({ [&](const std::string&) {
        // The recovered work is the drawing's unsaved work: closing the window asks about it.
        vektest::OnNextModal([&quitAsked](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            quitAsked = box->text();
            box->button(QMessageBox::No)->click();
        });
        next.Window().close();
    } });
    EXPECT_TRUE(asked.contains(QString::fromStdString(copy.string()))) << asked.toStdString();
    EXPECT_EQ(quitAsked, "Save changes to Drawing1.dxf?");
    EXPECT_EQ(next.All<Line>().size(), 1u);
    EXPECT_TRUE(next.Ed().DrawingChanged());
    EXPECT_FALSE(std::filesystem::exists(copy));
}

} // namespace
