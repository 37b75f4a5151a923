// The foot-plate dialog's form on real widgets: the preview paints the plate, a zoom drag with
// the mouse never turns the scale to zero, a right click goes back to the idle radio, and a click
// in pick mode after "修改螺栓" opens the hole under it.
#include "form_test_support.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "dialogs/forms/dialog_forms.h"
#include "dialogs/forms/form_binder.h"
#include "dialogs/props/plank_dlgs.h"
#include "platform/scripted_ui.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

struct OpenForm {
    CFootPlankDlg record;
    std::unique_ptr<CBoundDialog> dialog;
    std::unique_ptr<CQtDialogControls> controls;
    std::unique_ptr<CDialogBehaviour> behaviour;
    QWidget* preview = nullptr;

    OpenForm()
    {
        EnsureQtApp();
        const FormEntry* entry = FindBoundDialogForm(CFootPlankDlg::kDialogName);
        EXPECT_NE(entry, nullptr);
        dialog.reset(entry->makeForm(nullptr));
        controls = std::make_unique<CQtDialogControls>(dialog.get());
        behaviour = entry->makeBehaviour(record);
        behaviour->OnInitDialog(*controls);
        controls->Connect(*behaviour);
        dialog->show();
        preview = dialog->findChild<QWidget*>("preview");
        EXPECT_NE(preview, nullptr);
        // Shown on the screen once the window system's events of the showing have been handled.
        while (!dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        record.RebuildPreview();
    }
};

TEST(FootPlankForm, ZoomDragStaysPositiveAndRightClickGoesIdle)
{
    CScriptedUI ui;
    OpenForm form;
    ASSERT_NE(form.preview, nullptr);
    EXPECT_EQ(CurrentFootPreview().dlg, &form.record);
    const QPoint centre = form.preview->rect().center();
    EXPECT_EQ(form.record.m_ucsPreview.origin.x, (form.preview->width() - 1) / 2);
    // "缩放", then drag far downwards.
    form.dialog->findChild<QRadioButton*>("rdoZoom")->click();
    EXPECT_EQ(form.record.m_iOperMode, 1);
    QTest::mousePress(form.preview, Qt::LeftButton, {}, QPoint(centre.x(), 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(centre.x(), form.preview->height() - 5), form.preview->mapToGlobal(QPointF(centre.x(), form.preview->height() - 5)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.preview, &move);
    QTest::mouseRelease(form.preview, Qt::LeftButton, {}, QPoint(centre.x(), form.preview->height() - 5));
    EXPECT_GT(form.record.m_fScale, 0);
    EXPECT_LT(form.record.m_fScale, 0.45);
    form.preview->grab(); // paints at the small scale
    QTest::mouseClick(form.preview, Qt::RightButton, {}, centre);
    EXPECT_EQ(form.record.m_iOperMode, 3);
    EXPECT_TRUE(form.dialog->findChild<QRadioButton*>("rdoIdle")->isChecked());
}

TEST(FootPlankForm, PickModeOpensTheHoleUnderTheClick)
{
    CScriptedUI ui;
    OpenForm form;
    form.record.m_listAnchorLs.push_back(ANCHOR_LS_STRU { 24, 30, f3dPoint(0, 0, 0) });
    form.record.RebuildPreview();
    QTest::mouseClick(form.dialog->findChild<QPushButton*>("btnModifyLs"), Qt::LeftButton);
    EXPECT_EQ(form.record.m_nPickType, 4);
    EXPECT_TRUE(form.dialog->findChild<QRadioButton*>("rdoSnap")->isChecked());
    ui.AnswerDialogAs<CAddBoltHoleDlg>("CAddBoltHoleDlg", IDOK, [](CAddBoltHoleDlg& d) { d.m_fX = 80; });
    // The hole's rim: 15 mm from the centre, at the preview's scale.
    double x = 0, y = 0;
    form.record.FootToPixel(f3dPoint(15, 0, 0), x, y);
    QTest::mouseClick(form.preview, Qt::LeftButton, {}, QPoint(static_cast<int>(x), static_cast<int>(y)));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(form.record.m_listAnchorLs[0].pos.x, 80);
}

} // namespace
