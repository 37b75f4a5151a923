// The face drawings' dialogs on their Qt forms under the offscreen platform: every control the
// behaviour names is on its form, and the normal and module dialogs run as windows.
#include "modal_windows.h"
#include "forms_fixture.h"

#include "cadplugin/drawings/face_dialogs.h"
#include "cadplugin/forms/mapzun_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace formtest;

// Drives the dialogs at two levels. The first test only builds each form and runs OnInitDialog and
// OnOK on a default-made record, so a default record has to pass its own OK check. The others
// queue a callback with OnNextModal before RunBoundForm opens the window; the callback finds
// controls by object name, edits them and clicks IDOK, and the record is checked once the form has
// returned.
TEST(FaceDialogForms, EveryControlTheBehaviourUsesIsOnItsForm)
{
    EnsureApp();
    ExpectFormHoldsTheBehavioursControls<CActiveModuleDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CSelSegIDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CWorkFaceNormDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CDrawFaceDlgRecord>();
}

TEST(FaceDialogForms, TheNormalEditsOpenWithTheSwitchAndAVerticalNormalKeepsTheWindowOpen)
{
    EnsureApp();
    CWorkFaceNormDlgRecord record;
    vektest::OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("输入工作面法线"));
        auto* x = dialog->findChild<QLineEdit*>("NormX");
        EXPECT_FALSE(x->isEnabled());
        // The box starts ticked, so this click clears it: X becomes editable and defaultNorm comes
        // back as 0.
        dialog->findChild<QCheckBox*>("DefaultNorm")->click();
        EXPECT_TRUE(x->isEnabled());
        // The entries 0, 0, -2 have no part in X or Y, so the normal is vertical and the first OK
        // leaves the window open. Setting NormY to 1 makes it 0, 1, -2, which the second OK takes.
        x->setText("0");
        dialog->findChild<QLineEdit*>("NormY")->setText("0");
        dialog->findChild<QLineEdit*>("NormZ")->setText("-2");
        dialog->findChild<QPushButton*>("IDOK")->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QLineEdit*>("NormY")->setText("1");
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    ASSERT_EQ(RunBoundForm(*FindMapZunDialogForm(CWorkFaceNormDlgRecord::kDialogName), record, nullptr), IDOK);
    EXPECT_EQ(record.defaultNorm, 0);
    EXPECT_EQ(record.norm, f3dPoint(0, 1, -2));
}

TEST(FaceDialogForms, TheModuleListShowsTheDescriptionOfTheChosenModule)
{
    EnsureApp();
    CActiveModuleDlgRecord record;
    record.entries = { "1", "2" };
    record.modules = { { 1, "呼高1" }, { 2, "呼高2" } };
    record.chosen = "1";
    vektest::OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设定当前绘制模型"));
        EXPECT_EQ(dialog->findChild<QLabel*>("Description")->text(), QStringLiteral("呼高1"));
        // Rows count from 0, so row 1 is the entry "2". The label has to follow the selection at
        // once, before OK is clicked.
        dialog->findChild<QListWidget*>("ModuleList")->setCurrentRow(1);
        EXPECT_EQ(dialog->findChild<QLabel*>("Description")->text(), QStringLiteral("呼高2"));
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    ASSERT_EQ(RunBoundForm(*FindMapZunDialogForm(CActiveModuleDlgRecord::kDialogName), record, nullptr), IDOK);
    EXPECT_EQ(record.chosen, CString("2"));
}
