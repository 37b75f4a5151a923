// The one application object of a test program that shows widgets.
#pragma once

#include <QApplication>
#include <QCoreApplication>

namespace vektest {

// Makes the application object unless a test before has made it; it lives until the program ends.
inline void EnsureQtApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "vek_test";
        static char* argv[] = { name, nullptr };
        new QApplication(argc, argv);
    }
}

} // namespace vektest
