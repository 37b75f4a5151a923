// The Qt forms of the settings sheet, the colour combo and the library table editors, run offscreen.
#include "qt_app.h"
#include "app/libedit/libtable_dlg.h"
#include "app/settings/colorcombo.h"
#include "app/settings/dialog_forms.h"
#include "app/settings/sysset_sheet.h"

#include "model/library/library_tables.h"
#include "platform/scripted_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using vektest::EnsureQtApp;

// The forms write into global library tables (the gauge test stores a 22 in JgZhunJuTbl), so they
// are reset before and after each test and no edit reaches the next one. A failure reported by the
// scripted UI becomes a test failure through the handler.
class QtFormsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is constructed, so this comes
        // first.
        EnsureQtApp();
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        ResetLibraryTables();
    }
    void TearDown() override { ResetLibraryTables(); }
    CScriptedUI ui;
};

TEST_F(QtFormsTest, ColorComboWidgetFollowsItsEntries)
{
    CColorComboBox combo;
    // Red is one of the fixed entries, so nothing is added: 14 colours at 0 to 13 and "...." at 14
    // make 15.
    combo.Fill(VekRgb(255, 0, 0));
    EXPECT_EQ(combo.count(), 15);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.itemText(14), QString::fromUtf8("...."));
    EXPECT_EQ(combo.itemData(14).toInt(), -1);
    // This colour matches no fixed entry. Fill gives it an entry of its own just before "....",
    // which moves from 14 to 15, and selects it.
    combo.Fill(VekRgb(150, 150, 255));
    EXPECT_EQ(combo.count(), 16);
    EXPECT_EQ(combo.currentIndex(), 14);
    EXPECT_EQ(combo.itemText(14), QString::fromUtf8("自定义"));
    // Green is already in the list, at index 1 as the last check shows. AddColor answers a
    // duplicate with -1 and leaves the count alone.
    EXPECT_EQ(combo.AddColor(VekRgb(0, 255, 0), "x", false), -1);
    EXPECT_EQ(combo.count(), 16);
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.GetSelColor(), VekRgb(0, 255, 0));
}

TEST_F(QtFormsTest, ColorItemDrawsSwatchOrCross)
{
    // The two palette colours are set here so that the pixel checks do not depend on the
    // platform's style.
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    // QImage does not initialise its pixels, so the white found beside the swatch must have been
    // painted by DrawItem.
    QImage image(120, 20, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the pixels are read and before the second
        // painter opens on the same image; Qt allows one active painter per image.
        QPainter painter(&image);
        CColorComboBox::DrawItem(painter, QRect(0, 0, 120, 20), VekRgb(255, 0, 0), "红", false, true, palette);
    }
    // Inside the swatch (2, 2)-(32, 17): the item's colour; right of it, before the text: background.
    EXPECT_EQ(image.pixelColor(10, 12), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(35, 10), QColor(Qt::white));
    {
        QPainter painter(&image);
        // Drawn over the red swatch on purpose: white at (10, 12) afterwards shows that an item
        // clears what was there before.
        CColorComboBox::DrawItem(painter, QRect(0, 0, 120, 20), kColorComboOther, "....", false, true, palette);
    }
    // "....": an empty box with both diagonals; the inside off the diagonals stays background.
    EXPECT_EQ(image.pixelColor(10, 12), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(2, 10), QColor(Qt::black));   // left edge
    // This diagonal falls 15 pixels over 30, so at x = 12 it is at y = 2 + 10 / 2 = 7.
    EXPECT_EQ(image.pixelColor(12, 7), QColor(Qt::black));   // on the diagonal from (2, 2) to (32, 17)
    // The other one runs from (2, 17) to (32, 2): at x = 12 it is at y = 17 - 5 = 12. At x = 10
    // the two are at 6 and 13, which leaves (10, 12) just clear of both.
    EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::black));  // on the other diagonal
}

TEST_F(QtFormsTest, SettingsSheetPagesSliderAndValidation)
{
    CSysPara para;
    para.ResetDisplayFilter();
    CSysSetSheetRecord record;
    record.filterTarget = &para;
    for (int i = 0; i < kPartColorItems; ++i)
        record.display.colors[i] = para.partColor[i];
    record.display.rotateValue = 25;
    record.general.autoSaveMinutes = 2;
    // The sheet works on this record itself: the slider and colour checks below read new values
    // from it before accept() is called.
    CSysSetSheet sheet(record);
    ASSERT_EQ(sheet.Tabs()->count(), 4);
    EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("系统设置"));
    EXPECT_EQ(sheet.Tabs()->tabText(2), QString::fromUtf8("显示"));
    auto* interval = qobject_cast<QLineEdit*>(sheet.Control("常规", IDC_E_AUTOSAVE_TIME));
    ASSERT_TRUE(interval);
    // The interval is filled in even though its box is disabled, so a disabled box still has to
    // show the record's value.
    EXPECT_FALSE(interval->isEnabled());
    EXPECT_EQ(interval->text(), "2");
    EXPECT_FALSE(sheet.Control("启动", IDC_RDO_CONFIG_FILE)->isEnabled());

    auto* label = qobject_cast<QLabel*>(sheet.Control("显示", IDC_S_ROTATE_LABEL));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QString::fromUtf8("塔高25m"));
    // The Qt slider carries the value itself, so 60 means 60 m. It does not use the reversed
    // positions of CDisplayPage, where 100 sits at position 1.
    qobject_cast<QSlider*>(sheet.Control("显示", IDC_SLIDER_ROTATE))->setValue(60);
    EXPECT_EQ(label->text(), QString::fromUtf8("塔高60m"));
    EXPECT_EQ(record.display.rotateValue, 60);

    // "...." for 螺栓M12 with RGB(1, 2, 3).
    auto* list = qobject_cast<QListWidget*>(sheet.Control("显示", IDC_LIST_PART_COLOR));
    auto* combo = dynamic_cast<CColorComboBox*>(sheet.Control("显示", IDC_CMB_COLOR));
    ASSERT_TRUE(list && combo);
    EXPECT_EQ(list->count(), 15);
    EXPECT_EQ(list->currentRow(), 2);
    list->setCurrentRow(kColorLsM12);
    // Stands in for the modal colour dialog. It has to be set before the signal below, which runs
    // its handlers at once; an empty optional would mean a cancelled choice.
    sheet.colorChooser = [](int32_t) { return std::optional<int32_t>(VekRgb(1, 2, 3)); };
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it by hand. The index is looked up because a custom entry shifts "....".
    emit combo->activated(combo->findText(QString::fromUtf8("....")));
    EXPECT_EQ(record.display.colors[kColorLsM12], VekRgb(1, 2, 3));
    EXPECT_EQ(record.display.colorsChanged, 1);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("自定义"));

    // An out-of-range value keeps the sheet open with the framework's message.
    qobject_cast<QLineEdit*>(sheet.Control("设计", IDC_E_FOOTNAIL_HOLE_RANGE))->setText("5");
    sheet.accept();
    // A new QDialog already has the result Rejected, so this shows that accept() stopped at
    // validation and never reached the base class.
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(ui.LastMessage().Str(), RangeMessage(10.0, 1000.0).Str());
    qobject_cast<QLineEdit*>(sheet.Control("设计", IDC_E_FOOTNAIL_HOLE_RANGE))->setText("75");
    qobject_cast<QLineEdit*>(sheet.Control("常规", IDC_E_USER_NAME))->setText(QString::fromUtf8("王五"));
    // The same sheet can be accepted once the value is corrected; the failed attempt leaves
    // nothing behind that blocks it.
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(record.design.footNailHoleRange, 75);
    EXPECT_EQ(record.general.userName.Str(), "王五");
}

TEST_F(QtFormsTest, ClientModeSheetHasThreeTabs)
{
    CSysSetSheetRecord record;
    // Without the start-up page the later tabs move up by one: the display page is at index 1
    // instead of 2. Asking for a control of the absent page gives nullptr.
    record.hasStartUpPage = false;
    CSysSetSheet sheet(record);
    ASSERT_EQ(sheet.Tabs()->count(), 3);
    EXPECT_EQ(sheet.Tabs()->tabText(1), QString::fromUtf8("显示"));
    EXPECT_EQ(sheet.Control("启动", IDC_CHK_START_LOAD_DATA), nullptr);
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(QtFormsTest, GaugeTableDialogEditsOnlyFreeCells)
{
    CLibTableEditor editor(LibTableKind::JgZhunJu);
    // The editor is initialised before the form is built, because the grid is read straight after
    // construction with no further fill step.
    editor.OnInitDialog();
    CLibTableDlg dlg(editor);
    QTableWidget* table = dlg.Table();
    ASSERT_EQ(table->rowCount(), 16);
    ASSERT_EQ(table->columnCount(), 5);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("角钢准距表"));
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QString::fromUtf8("肢宽\\准距"));
    // Column 0 holds the wing width that identifies the row, so it is locked while the gauge
    // beside it can be edited.
    EXPECT_FALSE(table->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(table->item(0, 1)->flags() & Qt::ItemIsEditable);
    ASSERT_TRUE(dlg.ExportButton());
    EXPECT_EQ(dlg.ExportButton()->objectName(), "1140");
    table->item(0, 1)->setText("22");
    // Item flags stop only edits made by the user; setText in code gets past them. The dialog
    // therefore has to notice the change itself and put the 40 back.
    table->item(0, 0)->setText("99"); // refused by the grid, shown back
    EXPECT_EQ(table->item(0, 0)->text(), "40");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The edit reaches the global table through accept(), and the refused 99 must not come along
    // with it.
    EXPECT_EQ(JgZhunJuTbl.rows[0].g, 22);
    EXPECT_EQ(JgZhunJuTbl.rows[0].wingWide, 40);
}

TEST_F(QtFormsTest, SpacingDialogHasNoFileButtonsAndFixedWidths)
{
    CLibTableEditor editor(LibTableKind::LsSpace);
    editor.OnInitDialog();
    CLibTableDlg dlg(editor);
    EXPECT_EQ(dlg.ExportButton(), nullptr);
    EXPECT_EQ(dlg.ImportButton(), nullptr);
    EXPECT_EQ(dlg.Table()->rowCount(), 4);
    EXPECT_EQ(dlg.Table()->columnWidth(3), 40);
    EXPECT_EQ(dlg.Table()->columnWidth(4), 60);

    // The bolt table is the contrast: it has an import button, and its column 2 is locked while
    // column 3 is free.
    CLibTableEditor bolts(LibTableKind::LsGuiGe);
    bolts.OnInitDialog();
    CLibTableDlg boltDlg(bolts);
    ASSERT_TRUE(boltDlg.ImportButton());
    EXPECT_EQ(boltDlg.ImportButton()->objectName(), "1278");
    EXPECT_FALSE(boltDlg.Table()->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(boltDlg.Table()->item(0, 3)->flags() & Qt::ItemIsEditable);
}

TEST_F(QtFormsTest, FormsRegisteredByDialogName)
{
    std::map<std::string, DialogFormFn> forms;
    // Registration goes through a callback, so the map gathers each form under its dialog name
    // without a real registry.
    RegisterSettingsDialogForms([&forms](const CString& name, DialogFormFn form) { forms[name.Str()] = form; });
    for (const char* name : {"CSysSetSheet", "CColorDialog"})
        EXPECT_TRUE(forms.count(name)) << name;
    // A record of another type is never shown as this dialog.
    CDisplayFilterRecord other;
    // Goes over every registered form, not just the two named above. Each must check the record's
    // type before using it and answer IDCANCEL when it does not fit.
    for (auto& [name, form] : forms)
        EXPECT_EQ(form(other, nullptr), IDCANCEL) << name;
}

} // namespace
