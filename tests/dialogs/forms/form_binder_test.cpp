// The binder on real widgets under the offscreen platform: each kind of widget read and written by
// name, events to the behaviour, OK refused by a check, Cancel giving the record back, and fixed
// widths refused while typing.
#include "form_test_support.h"
#include "widget_input.h"
#include "dialogs/forms/dialog_forms.h"
#include "dialogs/props/part_props.h"
#include "model/library/library_tables.h"
#include "platform/scripted_ui.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the binder the way a user would and checks what reaches the widgets and the record. The
// first tests put CQtDialogControls straight on hand-built widgets. The later ones queue a lambda
// with OnNextModal and then call Run, which stays in the dialog's modal loop until the lambda
// clicks OK or Cancel, so the lambda has to be queued first. What the dialog shows is checked
// inside the lambda; the answer, the record and the collected messages are checked after Run
// returns.
class FormBinderTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApp();
        ResetLibraryTables();
        // Turns what the scripted UI reports into a non-fatal test failure, so the test goes on
        // and can still close its dialog.
        ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    }
    // Runs before the fixture's members are destroyed, so a failure reported here still counts
    // against the running test.
    void TearDown() override { ui.Verify(); }
    // The record's dialog name selects the form. It has to be a registered name, because the entry
    // is dereferenced straight away.
    int Run(CDialogRecord& record) { return RunBoundForm(*FindBoundDialogForm(record.GetDialogName()), record, nullptr); }
    CScriptedUI ui;
    // Declared after ui, so it is built on a live object and destroyed before it.
    CScopedUI scope { ui };
};

TEST_F(FormBinderTest, EachWidgetKindByName)
{
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* edit = new QLineEdit;
    edit->setObjectName("edit");
    auto* label = new QLabel;
    label->setObjectName("label");
    auto* check = new QCheckBox("c");
    check->setObjectName("check");
    auto* combo = new QComboBox;
    combo->setObjectName("combo");
    // A button group is no widget and cannot go in the layout; having root as its parent is what
    // puts it in root's tree and frees it with root.
    auto* group = new QButtonGroup(&root);
    group->setObjectName("group");
    // Adding a widget to the layout makes root its parent, so the widget belongs to the tree the
    // binder is given and is freed with it.
    for (auto* w : { static_cast<QWidget*>(edit), static_cast<QWidget*>(label), static_cast<QWidget*>(check), static_cast<QWidget*>(combo) })
        layout->addWidget(w);
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::number(i));
        layout->addWidget(radio);
        // No id is given, so Qt hands out negative ones from -2 downwards. The 2 set and read
        // below is therefore not a Qt id, and -1 stands for no button checked.
        group->addButton(radio);
    }
    auto* table = new QTableWidget(0, 2);
    table->setObjectName("table");
    layout->addWidget(table);

    CQtDialogControls c(&root);
    c.SetText("edit", "角钢");
    EXPECT_EQ(edit->text(), QStringLiteral("角钢"));
    c.SetText("label", "0X20");
    EXPECT_EQ(c.GetText("label"), CString("0X20"));
    c.SetValue("check", 1);
    EXPECT_TRUE(check->isChecked());
    c.SetItems("combo", { "Q235", "Q345" });
    c.SetValue("combo", 1);
    EXPECT_EQ(c.GetText("combo"), CString("Q345"));
    EXPECT_EQ(c.GetValue("group"), -1);
    c.SetValue("group", 2);
    EXPECT_EQ(c.GetValue("group"), 2);
    // An exclusive group refuses to uncheck its checked button in the ordinary way, so going back
    // to -1 is worth a check of its own.
    c.SetValue("group", -1);
    EXPECT_EQ(c.GetValue("group"), -1);
    // The group has no enabled state to show; disabling it has to reach the buttons, here checked
    // on the middle one.
    c.Enable("group", false);
    EXPECT_FALSE(group->buttons()[1]->isEnabled());
    c.SetRowCount("table", 2);
    // Rows and columns count from 0, so this is the last cell of the 2 by 2 table.
    c.SetCell("table", 1, 1, "L100X10");
    EXPECT_EQ(c.GetCell("table", 1, 1), CString("L100X10"));
    c.Show("edit", false);
    EXPECT_FALSE(c.IsShown("edit"));
    EXPECT_TRUE(c.Unknown().empty());
    // A name that no widget carries is noted in Unknown and does not stop the caller. The list was
    // empty up to here, so each name used above was found.
    c.GetText("nothing");
    EXPECT_EQ(c.Unknown(), std::vector<std::string> { "nothing" });
}

TEST_F(FormBinderTest, TypingStopsAtTheWidthInCodePage936Bytes)
{
    QWidget root;
    auto* edit = new QLineEdit(&root);
    edit->setObjectName("notes");
    CQtDialogControls c(&root);
    c.SetMaxBytes("notes", 5);
    TypeText(edit, QStringLiteral("A角钢B"));
    // "A角钢" is 5 bytes; "B" would make 6.
    EXPECT_EQ(edit->text(), QStringLiteral("A角钢"));
    // Text set by the program is cut as well, and by whole characters: the three take 2 bytes
    // each, 6 in all, and half of the third would fit in 5, so 4 bytes remain.
    c.SetText("notes", "角钢角");
    EXPECT_EQ(edit->text(), QStringLiteral("角钢"));
}

// A value longer than its field shows from its first digit: a normal of 0.707106781186548 reads
// "0.7071…", not "…186548".
TEST_F(FormBinderTest, LongValuesShowFromTheirFirstDigit)
{
    QWidget root;
    auto* edit = new QLineEdit(&root);
    edit->setObjectName("value");
    // Far too narrow for the 18 characters below, so the cursor position decides which end of the
    // text is seen.
    edit->setFixedWidth(40);
    CQtDialogControls c(&root);
    c.SetText("value", "-0.707106781186548");
    EXPECT_EQ(edit->text(), QStringLiteral("-0.707106781186548"));
    // QLineEdit::setText leaves the cursor at the end of the text, which would scroll the first
    // digits out of view; the binder has to bring it back to 0.
    EXPECT_EQ(edit->cursorPosition(), 0);

    CLsPropDlg record;
    record.m_norm = f3dPoint(0.707106781186548, -0.707106781186548, 0);
    OnNextModal([](QWidget* dialog) {
        for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) {
            // Only long texts matter here, and the edit with the focus is left out because getting
            // the focus may move its cursor.
            if (e->text().size() > 12 && !e->hasFocus()) {
                EXPECT_EQ(e->cursorPosition(), 0) << e->objectName().toStdString();
            }
        }
        int longOnes = 0;
        for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
            longOnes += e->text().contains(QStringLiteral("0.707106781186548")) ? 1 : 0;
        // Keeps the loop above from passing with nothing to look at. The x and y of the normal
        // both count, since the search text also matches inside "-0.707106781186548"; the zero z
        // does not.
        EXPECT_EQ(longOnes, 2);
        QTest::mouseClick(Child<QPushButton>(dialog, "IDCANCEL"), Qt::LeftButton);
    });
    EXPECT_EQ(Run(record), IDCANCEL);
}

TEST_F(FormBinderTest, OkTakesTheTypedValuesAndClickedChecks)
{
    CLsPropDlg record;
    record.m_sHandle = "0X2A";
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("螺栓属性"));
        EXPECT_EQ(Child<QLabel>(dialog, "m_sHandle")->text(), QStringLiteral("0X2A"));
        TypeInto(dialog, "m_posZ", "125.5");
        auto* nail = Child<QCheckBox>(dialog, "m_bFootNail");
        // The click has to hit the indicator or its text. The default spot, the middle of the
        // widget, may be blank when the box is wider than its caption.
        QTest::mouseClick(nail, Qt::LeftButton, Qt::NoModifier, QPoint(6, nail->height() / 2)); // on the indicator
        QTest::mouseClick(Child<QPushButton>(dialog, "IDOK"), Qt::LeftButton);
    });
    EXPECT_EQ(Run(record), IDOK);
    EXPECT_DOUBLE_EQ(record.m_pos.z, 125.5);
    EXPECT_EQ(record.m_bFootNail, 1);
}

TEST_F(FormBinderTest, ARefusedValueKeepsTheDialogOpenAndCancelGivesTheRecordBack)
{
    CLsPropDlg record;
    record.m_pos = f3dPoint(1, 2, 3);
    OnNextModal([](QWidget* dialog) {
        TypeInto(dialog, "m_fOffset", "x");
        QTest::mouseClick(Child<QPushButton>(dialog, "IDOK"), Qt::LeftButton);
        // Still open, the refused edit has the focus; the values read before it are in the record.
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        EXPECT_EQ(dialog->focusWidget(), Child<QLineEdit>(dialog, "m_fOffset"));
        // A change made after the refusal has to vanish on Cancel too, along with whatever the
        // refused OK had already stored.
        TypeInto(dialog, "m_posZ", "30");
        QTest::mouseClick(Child<QPushButton>(dialog, "IDCANCEL"), Qt::LeftButton);
    });
    EXPECT_EQ(Run(record), IDCANCEL);
    // Exactly one message: the refused OK gave it, and Cancel closes without checking, although
    // "x" is still in m_fOffset.
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "请输入一个数字。" }));
    // Cancel gives the record back as it was.
    EXPECT_EQ(record.m_pos, f3dPoint(1, 2, 3));
    EXPECT_EQ(record.m_sGuiGe, CString("6.8M20X50"));
}

// A record shown read only (a part another user holds): its values are there to read, nothing
// takes input, OK is shut and Enter does not close it; Cancel closes it with the record as it came.
TEST_F(FormBinderTest, AReadOnlyRecordShowsItsValuesAndTakesNothing)
{
    CLsPropDlg record;
    record.m_bViewOnly = true;
    record.m_sHandle = "0X2A";
    record.m_pos = f3dPoint(1, 2, 3);
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("螺栓属性（只读）"));
        EXPECT_EQ(Child<QLabel>(dialog, "m_sHandle")->text(), QStringLiteral("0X2A"));
        auto* z = Child<QLineEdit>(dialog, "m_posZ");
        EXPECT_EQ(z->text(), QStringLiteral("3"));
        EXPECT_TRUE(z->isReadOnly());
        // The keys are really sent to the edit; being read only, it drops them and keeps "3".
        TypeInto(dialog, "m_posZ", "125.5");
        EXPECT_EQ(z->text(), QStringLiteral("3"));
        for (const char* name : {"m_bFootNail", "btnDesignPos", "btnRayNo", "IDOK"})
            EXPECT_FALSE(Child<QWidget>(dialog, name)->isEnabled()) << name;
        EXPECT_FALSE(Child<QComboBox>(dialog, "m_sGuiGe")->isEnabled());
        // Return in a QDialog presses the default button if that is enabled. With OK shut nothing
        // may happen, so the dialog must still be the active modal window.
        QTest::keyClick(z, Qt::Key_Return);
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        auto* cancel = Child<QPushButton>(dialog, "IDCANCEL");
        EXPECT_TRUE(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_EQ(Run(record), IDCANCEL);
    EXPECT_EQ(record.m_pos, f3dPoint(1, 2, 3));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FormBinderTest, ChoosingASizeInTheListSetsTheHole)
{
    CLsPropDlg record;
    OnNextModal([](QWidget* dialog) {
        auto* combo = Child<QComboBox>(dialog, "m_sGuiGe");
        // The size has to stand below the starting one in the list, because the loop further down
        // only moves downwards.
        const int at = combo->findText("6.8M24X60");
        ASSERT_GE(at, 0);
        combo->setFocus();
        // Down arrows move the choice and report it as the user's.
        while (combo->currentIndex() < at)
            QTest::keyClick(combo, Qt::Key_Down);
        // Checked before OK, so the hole diameter must have followed the choice itself and not the
        // reading of the form at the end.
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_fHoleD")->text(), QStringLiteral("25.5"));
        QTest::mouseClick(Child<QPushButton>(dialog, "IDOK"), Qt::LeftButton);
    });
    EXPECT_EQ(Run(record), IDOK);
    EXPECT_EQ(record.m_sGuiGe, CString("6.8M24X60"));
    EXPECT_DOUBLE_EQ(record.m_fHoleD, 25.5);
}

} // namespace
