// The label commands' dialogs on their Qt forms under the offscreen platform: every control the
// behaviour names is on its form, and a refused value keeps the window open.
#include "modal_windows.h"
#include "forms_fixture.h"

#include "cadplugin/labels/label_dialogs.h"
#include "dialogs/geom/ucs_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace formtest;

TEST(LabelDialogForms, EveryControlTheBehaviourUsesIsOnItsForm)
{
    EnsureApp();
    ExpectFormHoldsTheBehavioursControls<CDimSpaceSizeDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CDimMapSizeDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CDimSimPolyDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CFrontBackSymDlgRecord>();
    ExpectFormHoldsTheBehavioursControls<CRelativeUcsDlgRecord>();
}

TEST(LabelDialogForms, TheDrawingDimensionRefusesThreeDecimals)
{
    EnsureApp();
    CDimMapSizeDlgRecord record;
    vektest::OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("Decimals")->setText("3");
        dialog->findChild<QPushButton*>("IDOK")->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QLineEdit*>("Decimals")->setText("1");
        dialog->findChild<QPushButton*>("IDOK")->click();
    });
    ASSERT_EQ(RunBoundForm(*FindMapZunDialogForm(CDimMapSizeDlgRecord::kDialogName), record, nullptr), IDOK);
    EXPECT_EQ(record.decimals, 1);
    EXPECT_EQ(record.direction, 2);
}
