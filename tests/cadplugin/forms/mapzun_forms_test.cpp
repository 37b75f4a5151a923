// The plug-in's dialogs on their Qt forms under the offscreen platform: every control the
// behaviour names is on the form, and the sheet and the scale dialog run as windows.
#include "modal_windows.h"
#include "forms_fixture.h"

#include "cadplugin/forms/mapzun_forms.h"
#include "cadplugin/model/file_prop_dlg.h"
#include "cadplugin/partmap/input_part_no_dlg.h"
#include "cadplugin/settings/draw_setting_dlgs.h"
#include "cadplugin/tables/def_table.h"
#include "cadplugin/tables/draw_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace formtest;

// Runs the settings, scale, part number and table dialogs against their records. The first test
// needs no visible window: it initialises each form from a default record and expects OK to
// succeed with no unknown control name. The others open the form modally with RunBoundForm, and a
// callback queued just before plays the user on the live widgets. The record is passed in with its
// starting values and read again after IDOK, so each test covers both filling the form and reading
// it back.
TEST(MapZunForms, EveryControlTheBehaviourUsesIsOnItsForm)
{
    EnsureApp();
    ExpectFormHoldsTheBehavioursControls<CDrawSettingSheetRecord>();
    ExpectFormHoldsTheBehavioursControls<CDrawScaleDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CDrawTowerPropDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CTblLocateDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CTableCellDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CInputPartNoDlgRecord>();
}

TEST(MapZunForms, ThePartNumberDialogShowsTheLastNumberAndReturnsTheTypedOne)
{
    EnsureApp();
    CInputPartNoDlgRecord record;
    record.partNo = "104";
    vektest::OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("输入构件编号"));
        EXPECT_EQ(dialog->findChild<QLabel*>("Label")->text(), QStringLiteral("构件编号"));
        auto* edit = dialog->findChild<QLineEdit*>("PartNo");
        EXPECT_EQ(edit->text(), QStringLiteral("104"));
        // The part number is text, not an integer: the trailing letter has to survive, so "105a"
        // comes back whole.
        edit->setText("105a");
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    // The callback runs inside this call, so the record is compared only after it returns. ASSERT
    // ends the test on any result but IDOK, before the field is looked at.
    ASSERT_EQ(RunBoundForm(*FindMapZunDialogForm(CInputPartNoDlgRecord::kDialogName), record, nullptr), IDOK);
    EXPECT_EQ(record.partNo, CString("105a"));
}

TEST(MapZunForms, TheSettingsSheetRunsAsAWindowWithItsFourPages)
{
    EnsureApp();
    CDrawSettingSheetRecord record;
    // Starting from 1 gives the click below something to undo: the box goes from ticked to clear,
    // and the field comes back as 0.
    record.set.CardLayoutBaseRow = 1;
    vektest::OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("绘图设置"));
        auto* tabs = dialog->findChild<QTabWidget*>("tabs");
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->count(), 4);
        // Tabs count from 0, so 3 is the last of the four pages.
        EXPECT_EQ(tabs->tabText(3), QStringLiteral("画笔颜色"));
        // findChild searches the whole tree below the dialog, so controls are reached on pages
        // that are not in front, without switching tabs.
        dialog->findChild<QLineEdit*>("RowHigh")->setText("190");
        dialog->findChild<QSpinBox*>("DimLine")->setValue(5);
        dialog->findChild<QCheckBox*>("CardLayoutBaseRow")->click();
        // The caption is read after the box was cleared and before OK, so it has to suit the
        // cleared state while the window is still open.
        EXPECT_EQ(dialog->findChild<QLabel*>("PartRowsNLabel")->text(), QStringLiteral("每行最多列数:"));
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    ASSERT_EQ(RunBoundForm(*FindMapZunDialogForm(CDrawSettingSheetRecord::kDialogName), record, nullptr), IDOK);
    EXPECT_EQ(record.set.RowHigh, 190);
    EXPECT_EQ(record.set.DimLine, 5);
    EXPECT_EQ(record.set.CardLayoutBaseRow, 0);
}

TEST(MapZunForms, TheScaleDialogKeepsARefusedScaleOpen)
{
    EnsureApp();
    CDrawScaleDlgRecord record;
    vektest::OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // 600 is refused and 50 is taken. click() runs its handlers before it returns, so the
        // window's state can be tested straight after it, and the same callback goes on to correct
        // the entry.
        dialog->findChild<QLineEdit*>("StruMapScale")->setText("600");
        dialog->findChild<QPushButton*>("IDOK")->click();
        EXPECT_TRUE(dialog->isVisible()); // refused: the dialog stays
        dialog->findChild<QLineEdit*>("StruMapScale")->setText("50");
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    ASSERT_EQ(RunBoundForm(*FindMapZunDialogForm(CDrawScaleDlgRecord::kDialogName), record, nullptr), IDOK);
    EXPECT_EQ(record.StruMapScale, 50);
}

TEST(MapZunForms, TheTableCornerDialogOpensAtTheTopRightAndReturnsTheChosenCorner)
{
    EnsureApp();
    CTblLocateDlgRecord record;
    vektest::OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("明细表"));
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("rdoTopRight")->isChecked());
        dialog->findChild<QRadioButton*>("rdoBottomLeft")->click();
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    ASSERT_EQ(RunBoundForm(*FindMapZunDialogForm(CTblLocateDlgRecord::kDialogName), record, nullptr), IDOK);
    // 2 is the number of rdoBottomLeft. The form opened on rdoTopRight, so this value shows that
    // the click reached the record.
    EXPECT_EQ(record.LocateStyle, 2);
}

TEST(MapZunForms, TheCellDialogListsTheDataTypesAndHidesTheWidthFactor)
{
    EnsureApp();
    CTableCellDlgRecord record;
    vektest::OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设定基单元格"));
        auto* types = dialog->findChild<QComboBox*>("DataType");
        ASSERT_EQ(types->count(), 4);
        EXPECT_EQ(types->itemText(3), QStringLiteral("草图区域"));
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("rdoAlign4")->isChecked());
        // isHidden tells whether the field itself was hidden, whatever its parents are doing, so
        // this holds only if the form or its behaviour hid the field.
        EXPECT_TRUE(dialog->findChild<QLineEdit*>("WidthFactor")->isHidden());
        EXPECT_EQ(dialog->findChild<QLineEdit*>("TextHigh")->text(), QStringLiteral("3"));
        auto* contents = dialog->findChild<QComboBox*>("ContentIndex");
        // The valid rows are 0 to 41, so row 39 chosen below exists. A changed count stops the
        // callback here.
        ASSERT_EQ(contents->count(), 42);
        EXPECT_EQ(contents->currentIndex(), 0);
        types->setCurrentIndex(2);
        contents->setCurrentIndex(39);
        dialog->findChild<QRadioButton*>("rdoAlign8")->click();
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    ASSERT_EQ(RunBoundForm(*FindMapZunDialogForm(CTableCellDlgRecord::kDialogName), record, nullptr), IDOK);
    EXPECT_EQ(record.DataType, 2);
    // The item code is not the list position: row 39 comes back as 1003. DataType, by contrast,
    // returns its row, 2, and Align the number in the name of the clicked button, 8.
    EXPECT_EQ(record.ItemCode, 1003);
    EXPECT_EQ(record.Align, 8);
}
