// In the host's window the plug-in's dialogs open as their Qt forms: the scale dialog of its
// command shows as a modal window over the host, and its OK reaches the command.
#include "plugin_fixture.h"
#include "window/host_window_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

const auto* const g_widgets = testing::AddGlobalTestEnvironment(new cadtest::WidgetApplication);

TEST(WindowDialogs, ThePlugInsDialogOpensAsItsFormOverTheHost)
{
    plugintest::WriteDefaultTowerSys();
    // The user answers every window that shows (the start-up's message box among them).
    std::vector<QString> titles;
    std::vector<QWidget*> parents;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            titles.push_back(dialog->windowTitle());
            parents.push_back(dialog->parentWidget());
            dialog->accept();
        }
    });
    answer.start(20);
    cadtest::WindowHost host({ MAPZUN_MODULE }, true);
    host.Drive({
        [&](const std::string&) { host.Type("EnvScaleSet"); },
    });
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "设置绘图比例");
    EXPECT_EQ(parents.back(), &host.Window());
    EXPECT_FALSE(host.Printed("control=value"));
}

} // namespace
