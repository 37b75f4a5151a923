// Windows opened by a pick in the view answer the mouse: the press and the release go through the
// window system to the view (the pick ends on the press, the release comes while the window is up),
// then the window is clicked; and a part already selected answers the pick that waits.
#include "app/qt_ui.h"
#include "view_clicks.h"
#include "widget_input.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace frametest;

namespace {

// The scripted interface with the program's real dialog windows.
class WindowsUI : public CScriptedUI {
public:
    WindowsUI() : CScriptedUI(false) {}
    int RunDialog(CDialogRecord& record) override { return RunDialogForm(record, nullptr); }
};

class PickedDialogMouse : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        windows.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        Frame()->resize(1000, 700);
        Frame()->show();
        QCoreApplication::processEvents();
        CNode* s = AddNode(0, 0, 0, "LZ1");
        CNode* e = AddNode(0, 0, 3000, "LZ1");
        jg = AddJg(s, e, f3dPoint(0, -1, 0), "LZ1", 100, 10);
        ShowFront();
        Click(QPoint(5, 5)); // the server takes the view's projection at a first click
        QCoreApplication::processEvents();
    }

    // A point of a widget in the coordinates of its top-level window.
    static QPoint InWindow(QWidget* w, QPoint p) { return w->window()->mapFromGlobal(w->mapToGlobal(p)); }
    // A button of the left mouse button through the window system, as the display server of a
    // desktop delivers it: grabs and modal windows decide who gets it.
    void Press(QPoint p) { QTest::mousePress(Frame()->windowHandle(), Qt::LeftButton, {}, InWindow(view, p)); }
    void Release(QPoint p) { QTest::mouseRelease(Frame()->windowHandle(), Qt::LeftButton, {}, InWindow(view, p)); }
    // Clicks the named button of a window with the mouse; a window that kept no click (it is
    // still up once the click has been delivered) is closed, for the test to go on.
    void ClickInWindow(QWidget* dialog, const char* name)
    {
        auto* button = Child<QPushButton>(dialog, name);
        ASSERT_NE(button, nullptr);
        QPointer<QWidget> open(dialog);
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, InWindow(button, button->rect().center()));
        if (open && open->isVisible()) {
            ADD_FAILURE() << "the window did not take the click";
            open->close();
        }
    }

    WindowsUI windows;
    CJgPart* jg = nullptr;
};

// 编辑 > 构件属性, the angle pressed in the view: "角钢属性" opens on the press, the release comes
// while it is up, and its "取消" takes a mouse click; afterwards nothing holds the mouse.
TEST_F(PickedDialogMouse, PropertiesWindowOpenedOnThePressTakesTheClicks)
{
    CScopedUI scope(windows);
    FromMenu(32938);
    const QPoint at = ScreenOf(f3dPoint(0, 0, 1500));
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("角钢属性"));
        Release(at); // the view is blocked by the window: it never hears of the release
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        ClickInWindow(dialog, "IDCANCEL");
    });
    Press(at);
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(view->m_bMouseCaptured, 0);
}

// The angle selected by an ordinary click first: 构件属性 then takes a click on it as its pick.
TEST_F(PickedDialogMouse, ASelectedPartAnswersTheWaitingPick)
{
    const QPoint at = ScreenOf(f3dPoint(0, 0, 1500));
    Click(at);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Highlighted(jg->handle));
    CScopedUI scope(windows);
    FromMenu(32938);
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("角钢属性"));
        Release(at);
        ClickInWindow(dialog, "IDCANCEL");
    });
    Press(at);
    EXPECT_TRUE(shown);
}

} // namespace
