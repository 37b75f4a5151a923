// Shared set-up of the form tests: the Qt application and answers to modal dialogs once they are up.
#pragma once

#include "modal_windows.h"

#include <QApplication>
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

// Runs f on the next modal dialog once it is shown, from its own event loop.
using vektest::OnNextModal;
