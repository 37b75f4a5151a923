// Shared set-up of the form tests: the Qt application and answers to modal dialogs once they are up.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// The Qt application of the test program, made once.
inline void EnsureQtApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_dialogs_forms";
        static char* argv[] = { name, nullptr };
        new QApplication(argc, argv);
    }
}

// Runs f on the next modal dialog once it is up.
inline void OnNextModal(std::function<void(QWidget*)> f, int triesLeft = 300)
{
    QTimer::singleShot(10, [f = std::move(f), triesLeft]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget())
            f(modal);
        else if (triesLeft > 0)
            OnNextModal(std::move(f), triesLeft - 1);
    });
}
