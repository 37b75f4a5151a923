// The lock-key panes of the status bar: greyed where the platform does not tell the keyboard's
// state, and following Caps Lock under X11 (run by the "app_x11" test on a virtual X server).
#include "app/lock_keys.h"
#include "app/statusbar.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#ifdef VEK_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
// Xlib last: its macros would change the Qt headers.
#include <X11/XKBlib.h>
#endif

namespace {

QLabel* Pane(CMainStatusBar& bar, int index)
{
    return bar.findChild<QLabel*>(QStringLiteral("pane%1").arg(index));
}

} // namespace

TEST(LockKeyPanes, GreyedWithTheirTextsWhereThePlatformDoesNotTell)
{
    vektest::EnsureQtApp();
    if (ReadLockKeys())
        GTEST_SKIP() << "this platform tells the lock keys";
    CMainStatusBar bar;
    const char* texts[3] = { "大写", "数字", "滚动" };
    for (int i = 3; i < 6; ++i) {
        ASSERT_NE(Pane(bar, i), nullptr);
        EXPECT_FALSE(Pane(bar, i)->isEnabled());
        EXPECT_EQ(Pane(bar, i)->text(), QString::fromUtf8(texts[i - 3]));
    }
}

#ifdef VEK_HAVE_X11
TEST(LockKeyPanes, FollowCapsLockUnderX11)
{
    vektest::EnsureQtApp();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        GTEST_SKIP() << "not on X11 (the app_x11 test runs this on a virtual X server)";
    Display* display = x11->display();
    auto setCaps = [display](bool on) {
        // What pressing the key does to the keyboard: the Lock modifier locked or unlocked.
        ASSERT_TRUE(XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0));
        XSync(display, False);
    };
    setCaps(false);
    QMainWindow window;
    auto* bar = new CMainStatusBar(&window);
    window.setStatusBar(bar);
    window.winId(); // a native window, to send the key events to
    EXPECT_TRUE(Pane(*bar, 3)->isEnabled());
    EXPECT_EQ(Pane(*bar, 3)->text(), QString());

    setCaps(true);
    QTest::keyClick(window.windowHandle(), Qt::Key_CapsLock);
    EXPECT_TRUE(Pane(*bar, 3)->isEnabled());
    EXPECT_EQ(Pane(*bar, 3)->text(), QStringLiteral("大写"));

    setCaps(false);
    QTest::keyClick(window.windowHandle(), Qt::Key_CapsLock);
    EXPECT_EQ(Pane(*bar, 3)->text(), QString());
}
#endif
