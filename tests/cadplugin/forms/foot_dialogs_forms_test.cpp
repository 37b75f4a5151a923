// The dialogs of the foot-plate planform and of the drawing frames on their Qt forms under the
// offscreen platform: every control the behaviour names is on its form, and both run as windows.
#include "modal_windows.h"
#include "forms_fixture.h"

#include "cadplugin/drawings/foot_dialogs.h"
#include "cadplugin/forms/mapzun_forms.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace formtest;

// Passes values through the dialogs in both directions. A record's fields fill the form when
// RunBoundForm opens it, the callback queued beforehand with OnNextModal reads and changes the
// controls, and the accepted values are expected back in the same record. Radio buttons come back
// as a number, so the tests also pin which button gives which value.
TEST(FootDialogForms, EveryControlTheBehaviourUsesIsOnItsForm)
{
    EnsureApp();
    ExpectFormHoldsTheBehavioursControls<CDrawFootPlankDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CInsertMapFrmDlgRecord>();
}

TEST(FootDialogForms, TheFootDialogShowsItsEntriesAndReturnsTheTypedOnes)
{
    EnsureApp();
    CDrawFootPlankDlgRecord record;
    record.handle = "1A2";
    vektest::OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("绘制底脚板"));
        // The test sets only the handle, so the front view here and the scale of 5 below are the
        // record's own defaults, and they have to appear on the form.
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("rdoFront")->isChecked());
        EXPECT_EQ(dialog->findChild<QLineEdit*>("Handle")->text(), QStringLiteral("1A2"));
        EXPECT_EQ(dialog->findChild<QLineEdit*>("Scale")->text(), QStringLiteral("5"));
        dialog->findChild<QRadioButton*>("rdoPlan")->click();
        dialog->findChild<QLineEdit*>("Handle")->setText("3F");
        dialog->findChild<QLineEdit*>("Scale")->setText("20");
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    ASSERT_EQ(RunBoundForm(*FindMapZunDialogForm(CDrawFootPlankDlgRecord::kDialogName), record, nullptr), IDOK);
    // 4 is the number of rdoPlan, which replaced the initial rdoFront; the typed scale comes back
    // as the number 20, not as text.
    EXPECT_EQ(record.view, 4);
    EXPECT_EQ(record.handle, CString("3F"));
    EXPECT_EQ(record.scale, 20);
}

TEST(FootDialogForms, TheFrameDialogReturnsTheChosenSheet)
{
    EnsureApp();
    CInsertMapFrmDlgRecord record;
    vektest::OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("插入图框"));
        // A new record opens on A0. Clicking rdoA4Tall replaces that choice, and frame then comes
        // back as 3.
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("rdoA0")->isChecked());
        EXPECT_EQ(dialog->findChild<QRadioButton*>("rdoA4Tall")->text(), QStringLiteral("A4纵向"));
        dialog->findChild<QRadioButton*>("rdoA4Tall")->click();
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    ASSERT_EQ(RunBoundForm(*FindMapZunDialogForm(CInsertMapFrmDlgRecord::kDialogName), record, nullptr), IDOK);
    EXPECT_EQ(record.frame, 3);
}
