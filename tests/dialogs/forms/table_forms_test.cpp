// The table dialogs with their real widgets: rows added up to the limit, the tower-body table's F3
// and Del, and a delete refused in client mode.
#include "form_test_support.h"
#include "dialogs/forms/dialog_forms.h"
#include "dialogs/tables/attach_part_dialogs.h"
#include "dialogs/tower/tower_dialogs.h"
#include "model/base/client_mode.h"
#include "model/parts/joint/supplementpart.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"
#include "../../model/model_session.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The scripted interface that shows the real windows of the bound forms.
class WindowsUI : public CScriptedUI {
public:
    // The dialog name in the record decides the route: a name bound to a form runs that form with
    // real widgets, and any other name falls back to the scripted answers of the base class.
    int RunDialog(CDialogRecord& record) override
    {
        const FormEntry* form = FindBoundDialogForm(record.GetDialogName());
        return form ? RunBoundForm(*form, record, nullptr) : CScriptedUI::RunDialog(record);
    }
};

class TableFormsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before a widget is created, so this comes before
        // anything that could open a form.
        EnsureQtApp();
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        previous = CTower::SetCurTower(&tower);
    }
    void TearDown() override { CTower::SetCurTower(previous); }
    WindowsUI ui;
    CTower tower;
    CTower* previous = nullptr;
};

TEST_F(TableFormsTest, TowerBodyTableStopsAtAHundredRows)
{
    CTowerBodyMainJgDlg dlg;
    // 99 rows leave room for exactly one more: the first click on btnAdd reaches 100 and the
    // second is refused with the message.
    for (int i = 0; i < 99; ++i)
        ASSERT_TRUE(dlg.AddRow(i * 100.0, 2000, 2000));
    // The handler is registered before RunDialog, which stays inside the modal dialog until the
    // click on IDOK at the handler's end.
    OnNextModal([&](QWidget* w) {
        auto* table = w->findChild<QTableWidget*>("m_listBody");
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rowCount(), 99);
        auto* add = w->findChild<QPushButton*>("btnAdd");
        w->findChild<QLineEdit*>("m_fFrontOpening")->setText("3000");
        w->findChild<QLineEdit*>("m_fSideOpening")->setText("3000");
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(table->rowCount(), 100);
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(table->rowCount(), 100);
        EXPECT_EQ(ui.LastMessage(), "程序只能处理100个以内的数据");
        // Del on a row removes it; F3 opens the row in "开口尺寸".
        table->setCurrentCell(0, 0);
        QTest::keyClick(table, Qt::Key_Delete);
        EXPECT_EQ(table->rowCount(), 99);
        // F3 opens a second modal dialog from within the first one's handler, so its own handler
        // must be waiting before the key is sent. The key click returns once that dialog is
        // closed, and the cell can then be checked.
        OnNextModal([](QWidget* size) {
            EXPECT_EQ(size->windowTitle(), QStringLiteral("开口尺寸"));
            size->findChild<QLineEdit*>("m_fFrontOpening")->setText("0"); // 0 is allowed here
            QTest::mouseClick(size->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        });
        table->setCurrentCell(0, 0);
        QTest::keyClick(table, Qt::Key_F3);
        EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("0"));
        QTest::mouseClick(w->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    });
    EXPECT_EQ(ui.RunDialog(dlg), IDOK);
    // 99 rows plus one added minus one deleted gives 99. Deleting row 0 moves the others up by
    // one, so the added row with opening 3000 goes from index 99 to 98.
    EXPECT_EQ(dlg.m_nRowCount, 99);
    EXPECT_EQ(dlg.m_rows[0].frontOpening, 0);
    EXPECT_EQ(dlg.m_rows[98].frontOpening, 3000);
}

TEST_F(TableFormsTest, ClientDeleteWithoutRightKeepsTheRow)
{
    modeltest::ScriptedSession session(0x4);
    session.replies = { 0x100, 0x101, 0x102, 0x103 };
    // The scope object lives to the end of the test, so both the dialog and the delete key run
    // with the session in place.
    CClientSessionScope scope(&session);
    tower.Init();
    CSupplementPart* part = tower.SupplementPart.Append();
    part->handle = 0x40;
    part->SetPermission(0x8);
    CAttachPartTblDlg dlg;
    dlg.m_pTower = &tower;
    OnNextModal([&](QWidget* w) {
        auto* table = w->findChild<QTableWidget*>("m_listPart");
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), 1);
        table->setCurrentCell(0, 0);
        QTest::keyClick(table, Qt::Key_Delete);
        EXPECT_EQ(ui.LastMessage(), "没有相应的删除权限！");
        EXPECT_EQ(table->rowCount(), 1);
        QTest::mouseClick(w->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    });
    EXPECT_EQ(ui.RunDialog(dlg), IDOK);
    // The row count checks only the table. Looking the handle up after the dialog has closed shows
    // that the part is still in the model too.
    EXPECT_NE(tower.SupplementPart.FromHandle(0x40), nullptr);
}

} // namespace
