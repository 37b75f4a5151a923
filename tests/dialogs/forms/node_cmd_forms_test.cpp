// The node and member command dialogs on their real widgets: combo texts, enabling rules, the
// control-point and subdivision lists with their buttons and limits, and OK's range checks.
#include "form_test_support.h"
#include "dialogs/forms/dialog_forms.h"
#include "widget_input.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "platform/scripted_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the node and member command records through their registered forms. Each test hands Run a
// lambda that types, clicks and checks while the dialog is up; Run then clicks the closing button
// itself and returns the dialog's answer. A lambda that clicks OK on its own therefore counts on
// being refused, and must leave values that the closing click can accept. Widgets are checked
// inside the lambda, the record and the messages after Run.
class NodeCmdFormsTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApp();
        ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    }
    // Runs the record's form; f works on the dialog, then OK or Cancel is clicked.
    int Run(CDialogRecord& record, std::function<void(QWidget*)> f, const char* end = "IDOK")
    {
        const FormEntry* entry = FindBoundDialogForm(record.GetDialogName());
        // ASSERT_NE returns without a value and cannot be used in a function returning int, hence
        // the separate test below. Its IDCANCEL also fails a caller that expects IDOK.
        EXPECT_NE(entry, nullptr);
        if (!entry)
            return IDCANCEL;
        // Queued before RunBoundForm, which does not return until the dialog is closed.
        OnNextModal([f, end](QWidget* dialog) {
            f(dialog);
            // A failed ASSERT inside f leaves only f, so this click still closes the dialog. With
            // a null end, f has to close it.
            if (end)
                Click(dialog, end);
        });
        return RunBoundForm(*entry, record, nullptr);
    }
    CScriptedUI ui;
    CScopedUI scope { ui };
};

TEST_F(NodeCmdFormsTest, ControlPointListAddsRowsAndKeepsFullValues)
{
    CCtrlPointDlg d;
    EXPECT_EQ(Run(d, [](QWidget* w) {
        EXPECT_EQ(Child<QComboBox>(w, "m_iSymmetry")->itemText(4), QStringLiteral("4.XYZ对称"));
        TypeInto(w, "m_fX", "-12345.678");
        TypeInto(w, "m_fY", "2000");
        TypeInto(w, "m_fZ", "0");
        Click(w, "btnAdd");
        auto* list = Child<QListWidget>(w, "m_list");
        ASSERT_EQ(list->count(), 1);
        // The columns have a fixed width, so x is cut to "-12345." here. The 4 is the symmetry the
        // record starts with, as nothing above chooses one.
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("-12345.   2000.      0.       4"));
    }), IDOK);
    ASSERT_EQ(d.GetRowCount(), 1);
    // The row keeps the typed number in full; it is not read back from the shortened list text.
    EXPECT_DOUBLE_EQ(d.m_rows[0].x, -12345.678);
    EXPECT_EQ(d.m_rows[0].symmetry, 4);
}

TEST_F(NodeCmdFormsTest, ControlPointListRefusesTheHundredAndFirstRow)
{
    CCtrlPointDlg d;
    // Fills the record directly through OnAdd, without a form, so the dialog opens with the list
    // already full and the one click on btnAdd tries row 101.
    for (int i = 0; i < 100; ++i) {
        d.m_fX = i;
        d.OnAdd();
    }
    Run(d, [](QWidget* w) {
        Click(w, "btnAdd");
        EXPECT_EQ(Child<QListWidget>(w, "m_list")->count(), 100);
    });
    EXPECT_EQ(ui.LastMessage(), CString("程序只能处理100个以内的数据"));
}

TEST_F(NodeCmdFormsTest, DivisionCountOutsideItsRangeKeepsTheDialogOpen)
{
    CDivideJgDlg d;
    d.m_bEnableSymmetry = 0;
    EXPECT_EQ(Run(d, [](QWidget* w) {
        EXPECT_FALSE(Child<QComboBox>(w, "m_iSymmetry")->isEnabled());
        TypeInto(w, "m_nCount", "101");
        // This OK is refused because of the 101, so the dialog must still be visible afterwards.
        Click(w, "IDOK");
        EXPECT_TRUE(w->isVisible());
        // Needed for the test to end: with 101 still in the edit, Run's closing OK would be
        // refused again and the modal loop would go on.
        TypeInto(w, "m_nCount", "5");
    }), IDOK);
    EXPECT_EQ(d.m_nCount, 5);
    EXPECT_FALSE(ui.Messages().empty());
}

TEST_F(NodeCmdFormsTest, OffsetDisabledEditReadsZero)
{
    COffsetNodeDlg d;
    // The offset is set although its side is disabled. The form shows 0 in its place, and OK
    // writes that 0 back, so the 250 is gone from the record.
    d.m_fDownOffset = 250;
    d.m_bDownEnabled = 0;
    EXPECT_EQ(Run(d, [](QWidget* w) {
        auto* down = Child<QLineEdit>(w, "m_fDownOffset");
        EXPECT_FALSE(down->isEnabled());
        EXPECT_EQ(down->text().toDouble(), 0);
        EXPECT_EQ(Child<QComboBox>(w, "m_iSymmetry")->itemText(1), QStringLiteral("1.Y轴"));
    }), IDOK);
    EXPECT_EQ(d.m_fDownOffset, 0);
}

TEST_F(NodeCmdFormsTest, AxisCoordinateEnablesOnlyTheFixedCoordinate)
{
    CAxisCoordNodeDlg d;
    // The axis is also the number of its radio button: 1 leaves Y open, and radio_2 opens Z.
    d.m_iAxis = 1;
    EXPECT_EQ(Run(d, [](QWidget* w) {
        EXPECT_FALSE(Child<QLineEdit>(w, "m_fX")->isEnabled());
        EXPECT_TRUE(Child<QLineEdit>(w, "m_fY")->isEnabled());
        // The edits have to switch on the click itself, before any OK; a disabled m_fZ would not
        // take the 1500 typed below.
        QTest::mouseClick(Child<QRadioButton>(w, "radio_2"), Qt::LeftButton);
        EXPECT_TRUE(Child<QLineEdit>(w, "m_fZ")->isEnabled());
        EXPECT_FALSE(Child<QLineEdit>(w, "m_fY")->isEnabled());
        TypeInto(w, "m_fZ", "1500");
    }), IDOK);
    EXPECT_EQ(d.m_iAxis, 2);
    EXPECT_EQ(d.m_fZ, 1500);
}

TEST_F(NodeCmdFormsTest, EqualHeightOpensWithXyz)
{
    CEqualHeightNodeDlg d;
    EXPECT_EQ(Run(d, [](QWidget* w) { EXPECT_TRUE(Child<QRadioButton>(w, "radio_4")->isChecked()); }), IDOK);
    EXPECT_EQ(d.m_iSymmetry, 4);
}

TEST_F(NodeCmdFormsTest, SegmentListAndTotals)
{
    CSegmentDlg d;
    d.m_bHasJg = true;
    // Only the end is set, and the total of 6000 shown below is the distance from the record's own
    // start to it.
    d.m_end = f3dPoint(0, 0, 6000);
    EXPECT_EQ(Run(d, [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("塔材分段(根据轴线距离)"));
        EXPECT_EQ(Child<QLineEdit>(w, "m_fTotal")->text().toDouble(), 6000);
        TypeInto(w, "m_fDist", "1234.5678");
        Click(w, "btnAdd");
        // Two decimals in ten places: 1234.5678 shows as 1234.57 with three spaces in front.
        EXPECT_EQ(Child<QListWidget>(w, "m_list")->item(0)->text(), QStringLiteral("   1234.57"));
        // The rest comes from the typed distance: 6000 - 1234.5678 = 4765.4322. Taken from the
        // rounded 1234.57 it would be 4765.43, off by 0.0022 and outside the tolerance.
        EXPECT_NEAR(Child<QLineEdit>(w, "m_fRemain")->text().toDouble(), 6000 - 1234.5678, 1e-3);
    }), IDOK);
    ASSERT_EQ(d.m_dists.size(), 1u);
    EXPECT_DOUBLE_EQ(d.m_dists[0], 1234.5678);
}

TEST_F(NodeCmdFormsTest, SymmetryDialogListsTheFiveChoices)
{
    CSymmetryDlg d;
    EXPECT_EQ(Run(d, [](QWidget* w) {
        auto* combo = Child<QComboBox>(w, "m_iSymmetry");
        ASSERT_EQ(combo->count(), 5);
        EXPECT_EQ(combo->itemText(2), QStringLiteral("2.X轴对称"));
        // Setting the index in code is enough, since OK reads the combo; the index is the symmetry
        // value itself.
        combo->setCurrentIndex(3);
    }), IDOK);
    EXPECT_EQ(d.m_iSymmetry, 3);
}

} // namespace
