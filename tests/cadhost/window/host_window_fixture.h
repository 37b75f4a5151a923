// A host with its window in the test process, and the user's hands: typing on the command line,
// clicks, cursor moves, Esc and the wheel, each sent to the real widgets.
#pragma once

#include "host_fixture.h"
#include "test_env.h"

#include "cadhost/host/session.h"
#include "cadhost/plot/plotter.h"
#include "cadhost/window/drawing_canvas.h"
#include "cadhost/window/host_window.h"
#include "cadhost/window/window_ui.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cadtest {

// Widgets need the one application of the process to be a QApplication, made before anything
// (a plot) makes a plainer one.
class WidgetApplication : public testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_cadhost";
            static char* argv[] = { name, nullptr };
            m_app = std::make_unique<QApplication>(argc, argv);
        }
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

class WindowHost {
public:
    // The modules loaded at the start; with windowDialogs messages and dialogs open as windows;
    // with askToSave a changed drawing is not dropped unasked, as when a person runs the host.
    explicit WindowHost(std::vector<std::string> modules = {}, bool windowDialogs = false, bool askToSave = false)
        : m_session(nullptr, cad::PlotToFile)
        , m_window(m_session.Ed())
        , m_ui(m_session.Ed(), &m_window)
    {
        m_session.Ed().SetDisplay(&m_window);
        if (windowDialogs)
            m_session.SetUserInterface(&m_ui);
        cad::HostOptions options;
        options.modules.assign(modules.begin(), modules.end());
        options.askToSave = askToSave;
        m_session.Start(options);
        m_window.RebuildCommandMenus();
        m_window.resize(900, 700);
        m_window.show();
        QApplication::processEvents();
    }
    ~WindowHost()
    {
        m_session.SetUserInterface(nullptr);
        m_session.Ed().SetDisplay(nullptr);
    }

    cad::HostWindow& Window() { return m_window; }
    cad::HostSession& Session() { return m_session; }
    cad::Editor& Ed() { return m_session.Ed(); }
    cad::Database& Db() { return m_session.Ed().Db(); }

    // Runs the command loop; each time the window waits for input the next step acts on it
    // (with the prompt it waits at). When the steps are done the window is closed.
    int Drive(std::vector<std::function<void(const std::string& prompt)>> steps)
    {
        m_steps = std::move(steps);
        m_next = 0;
        m_window.SetWaitHook([this](const std::string& prompt) { Act(prompt); });
        const int status = m_session.Run(m_window);
        m_window.SetWaitHook({});
        m_steps.clear();
        return status;
    }

    void Type(const std::string& text)
    {
        QLineEdit* input = m_window.CommandInput();
        for (const QChar c : QString::fromStdString(text)) {
            if (c.unicode() < 128) {
                QTest::keyClick(input, c.toLatin1());
                continue;
            }
            // Letters beyond ASCII arrive as text, as an input method hands them over.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(input, &press);
        }
        QTest::keyClick(input, Qt::Key_Return);
    }
    void Key(Qt::Key key) { QTest::keyClick(m_window.Canvas(), key); }
    QPoint Pixel(cad::Point3 p) { return m_window.Canvas()->ToPixel(p).toPoint(); }
    void ClickPixel(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        SendMouse(QEvent::MouseButtonPress, at, button, button);
        SendMouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    void Click(cad::Point3 p, Qt::MouseButton button = Qt::LeftButton) { ClickPixel(Pixel(p), button); }
    void Move(cad::Point3 p) { SendMouse(QEvent::MouseMove, Pixel(p), Qt::NoButton, Qt::NoButton); }
    void MiddleDrag(QPoint from, QPoint to)
    {
        SendMouse(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
        SendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
        SendMouse(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
    }
    void Wheel(QPoint at, int delta)
    {
        QWidget* canvas = m_window.Canvas();
        QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
    }

    cad::Handle AddLine(cad::Point3 a, cad::Point3 b) { return AddLineTo(Db(), a, b); }
    template <class T>
    std::vector<const T*> All() { return AllOf<T>(Db()); }
    bool Printed(const std::string& text) { return PrintedIn(Ed(), text); }

private:
    void Act(const std::string& prompt)
    {
        if (m_next == m_steps.size()) {
            m_window.close();
            return;
        }
        m_steps[m_next++](prompt);
        // A step that gave the editor nothing to read (a selection made at the command prompt)
        // hands over to the next one.
        if (m_window.Waiting() && !m_window.HasQueuedInput())
            QTimer::singleShot(0, &m_window, [this] {
                if (!m_steps.empty() && m_window.Waiting() && !m_window.HasQueuedInput())
                    Act(m_window.Prompt());
            });
    }

    void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* canvas = m_window.Canvas();
        QMouseEvent event(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }

    cad::HostSession m_session;
    cad::HostWindow m_window;
    cad::WindowUI m_ui;
    std::vector<std::function<void(const std::string&)>> m_steps;
    std::size_t m_next = 0;
};

} // namespace cadtest
