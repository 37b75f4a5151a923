// Helpers of the plug-in's form tests: the application of the offscreen platform, and the check
// that a form holds every control its behaviour names.
#pragma once

#include "plugin_fixture.h"

#include "cadplugin/forms/mapzun_forms.h"

#include <QApplication>

namespace formtest {

inline void EnsureApp()
{
    static int argc = 1;
    static char name[] = "test_cadplugin";
    static char* argv[] = { name, nullptr };
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

template <class Record>
void ExpectFormHoldsTheBehavioursControls()
{
    Record record;
    const FormEntry* entry = FindMapZunDialogForm(Record::kDialogName);
    ASSERT_NE(entry, nullptr) << Record::kDialogName;
    std::unique_ptr<CBoundDialog> dialog(entry->makeForm(nullptr));
    CQtDialogControls controls(dialog.get());
    auto behaviour = entry->makeBehaviour(record);
    behaviour->OnInitDialog(controls);
    EXPECT_TRUE(behaviour->OnOK(controls)) << Record::kDialogName;
    EXPECT_TRUE(controls.Unknown().empty()) << Record::kDialogName << ": " << controls.Unknown().front();
}

} // namespace formtest
