// The coordinate converter: both conversions about a pole, the pole itself, and the command that
// shows the converter as its form over the host's window.
#include "modal_windows.h"
#include "plugin_fixture.h"
#include "window/host_window_fixture.h"

#include "cadplugin/drawings/polar_csys.h"
#include "dialogs/memory_controls.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Checks the converter at two levels. The first test feeds texts and clicks to the dialog through
// in-memory controls and reads the results from the record the dialog was built on; the second
// types the command in a host and works the real window from a callback that answers each modal.
// The widget application is registered at load time, so it is set up before the tests run.
const auto* const g_polarWidgets = testing::AddGlobalTestEnvironment(new cadtest::WidgetApplication);

// The record stands before the dialog because members are built in declaration order and the
// dialog is initialised from it.
struct Converter {
    CPolarCsysDlgRecord record;
    CPolarCsysDlg dialog { record };
    CMemoryControls controls;
    Converter() { dialog.OnInitDialog(controls); }
    void Type(const char* name, const char* text) { controls.SetText(name, CString(text)); }
    void Click(const char* name) { dialog.OnControl(controls, name, ControlEvent::Clicked); }
};

} // namespace

TEST(CPolarCsysDlg, ConvertsBothWaysAboutThePole)
{
    Converter c;
    c.Type("PoleX", "1");
    c.Type("PoleY", "1");
    c.Type("X", "4");
    c.Type("Y", "5");
    c.Click("ToPolar");
    // From the pole (1,1) the point lies 3 across and 4 up: atan(4/3) is 53.13 degrees, the
    // distance 5.
    EXPECT_NEAR(c.record.Alfa, 53.13010235, 1e-6);
    EXPECT_DOUBLE_EQ(c.record.Rho, 5);
    c.Type("Alfa", "180");
    c.Type("Rho", "2");
    c.Click("ToCartesian");
    EXPECT_NEAR(c.record.X, -1, 1e-12);
    EXPECT_NEAR(c.record.Y, 1, 1e-12);
    // The result also replaces the typed text, not just the record's value.
    EXPECT_NE(c.controls.GetText("X"), CString("4"));
    // The point at the pole has neither angle nor distance.
    c.Type("X", "1");
    c.Type("Y", "1");
    c.Click("ToPolar");
    EXPECT_EQ(c.record.Alfa, 0);
    EXPECT_EQ(c.record.Rho, 0);
}

TEST(PolarCsys, TheCommandShowsTheConverterAsItsFormOverTheHost)
{
    plugintest::WriteDefaultTowerSys();
    QString title;
    vektest::EveryModalAnswered answer([&](QWidget* window) {
        auto* dialog = qobject_cast<QDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        if (dialog->objectName() != "CPolarCsysDlg") {
            dialog->accept(); // the start-up's message box
            return;
        }
        title = dialog->windowTitle();
        dialog->findChild<QLineEdit*>("X")->setText("0");
        dialog->findChild<QLineEdit*>("Y")->setText("3");
        dialog->findChild<QPushButton*>("ToPolar")->click();
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    cadtest::WindowHost host({ MAPZUN_MODULE }, true);
    host.Drive({
        [&](const std::string&) { host.Type("PolarCsys"); },
    });
    // The title is set only in the converter's branch, so this also fails when its window never
    // opened.
    EXPECT_EQ(title, QStringLiteral("直角坐标<-->极坐标"));
    EXPECT_FALSE(host.Printed("此命令尚未提供"));
}
