// "角钢正负头及螺栓设计" with its real widgets: F3 and a double click open a bolt row in
// "修改角钢连接螺栓" and take back what it gives, Cancel there keeps the row, Delete drops it, and
// OK hands the edited rows to the caller.
#include "form_test_support.h"
#include "dialogs/forms/dialog_forms.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/tables/attach_part_dialogs.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class WindowsUI : public CScriptedUI {
public:
    int RunDialog(CDialogRecord& record) override
    {
        const FormEntry* form = FindBoundDialogForm(record.GetDialogName());
        return form ? RunBoundForm(*form, record, nullptr) : CScriptedUI::RunDialog(record);
    }
};

LsPosItem Row(const char* size, double along, double across, uint32_t cross)
{
    LsPosItem item;
    std::strncpy(item.size, size, sizeof item.size - 1);
    item.lenPos = along;
    item.wingPos = across;
    item.gripThick = 16;
    item.crossJgHandle = cross;
    item.rayNo = 3;
    return item;
}

void Click(QWidget* dialog, const char* button)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
}

TEST(JgOddLsForm, BoltRowsAreEditedAndDeletedInTheList)
{
    EnsureQtApp();
    WindowsUI ui;
    ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    CJgOddLsDlg dlg;
    dlg.m_bRayHandleAllowed = 1;
    dlg.m_lsList = { Row("6.8M20X50", 30, 35, 0x2A), Row("6.8M20X50", 90, 35, 0) };
    OnNextModal([&](QWidget* w) {
        auto* table = w->findChild<QTableWidget*>("m_lsList");
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), 2);
        // F3 on the first row: the editor shows the row, and its answer is written back.
        OnNextModal([](QWidget* edit) {
            EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改角钢连接螺栓"));
            EXPECT_EQ(edit->findChild<QLineEdit*>("m_fPos1")->text().toDouble(), 30);
            EXPECT_EQ(edit->findChild<QLineEdit*>("m_fPos2")->text().toDouble(), 35);
            EXPECT_EQ(edit->findChild<QLineEdit*>("m_sRayJg")->text(), QStringLiteral("2A"));
            edit->findChild<QLineEdit*>("m_fPos1")->setText("45");
            edit->findChild<QLineEdit*>("m_sRayJg")->setText("3B");
            Click(edit, "IDOK");
        });
        table->setCurrentCell(0, 0);
        QTest::keyClick(table, Qt::Key_F3);
        EXPECT_EQ(table->item(0, 2)->text().toDouble(), 45);
        EXPECT_EQ(table->item(0, 6)->text(), QStringLiteral("0X3B"));
        // A double click on the second row (the signal the table gives for it) opens it too;
        // Cancel keeps it as it was.
        bool opened = false;
        OnNextModal([&opened](QWidget* edit) {
            QLineEdit* along = edit->findChild<QLineEdit*>("m_fPos1");
            ASSERT_NE(along, nullptr);
            opened = true;
            EXPECT_EQ(along->text().toDouble(), 90);
            along->setText("120");
            Click(edit, "IDCANCEL");
        });
        table->setCurrentCell(1, 2);
        emit table->cellDoubleClicked(1, 2);
        EXPECT_TRUE(opened);
        EXPECT_EQ(table->item(1, 2)->text().toDouble(), 90);
        // Delete drops the selected row.
        table->setCurrentCell(1, 0);
        QTest::keyClick(table, Qt::Key_Delete);
        EXPECT_EQ(table->rowCount(), 1);
        Click(w, "IDOK");
    });
    ASSERT_EQ(ui.RunDialog(dlg), IDOK);
    ASSERT_EQ(dlg.m_lsList.size(), 1u);
    EXPECT_EQ(dlg.m_lsList[0].lenPos, 45);
    EXPECT_EQ(dlg.m_lsList[0].wingPos, 35);
    EXPECT_EQ(dlg.m_lsList[0].crossJgHandle, 0x3Bu);
    EXPECT_EQ(dlg.m_lsList[0].gripThick, 16);
    EXPECT_EQ(dlg.m_lsList[0].rayNo, 3);
}

// Every column title of the bolt list is shown whole, and "附加构件表" opens wide enough for all
// ten of its columns.
TEST(JgOddLsForm, ListHeadersAreNotClipped)
{
    EnsureQtApp();
    WindowsUI ui;
    ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    CJgOddLsDlg dlg;
    OnNextModal([](QWidget* w) {
        auto* table = w->findChild<QTableWidget*>("m_lsList");
        ASSERT_NE(table, nullptr);
        QHeaderView* header = table->horizontalHeader();
        const QFontMetrics metrics(header->font());
        ASSERT_EQ(table->columnCount(), 9);
        for (int i = 0; i < table->columnCount(); ++i) {
            const QString title = table->horizontalHeaderItem(i)->text();
            EXPECT_GE(header->sectionSize(i), metrics.horizontalAdvance(title) + 12) << title.toStdString();
        }
        Click(w, "IDCANCEL");
    });
    EXPECT_EQ(ui.RunDialog(dlg), IDCANCEL);

    CAttachPartTblDlg table;
    CTower tower;
    CTower* previous = CTower::SetCurTower(&tower);
    tower.Init();
    table.m_pTower = &tower;
    OnNextModal([](QWidget* w) {
        auto* list = w->findChild<QTableWidget*>("m_listPart");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->columnCount(), 10);
        int total = 0;
        const QFontMetrics metrics(list->horizontalHeader()->font());
        for (int i = 0; i < 10; ++i) {
            total += list->horizontalHeader()->sectionSize(i);
            EXPECT_GE(list->horizontalHeader()->sectionSize(i), metrics.horizontalAdvance(list->horizontalHeaderItem(i)->text()) + 12);
        }
        EXPECT_LE(total, list->viewport()->width());
        Click(w, "IDCANCEL");
    });
    ui.RunDialog(table);
    CTower::SetCurTower(previous);
}

} // namespace
