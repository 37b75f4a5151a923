// The Qt form of the system settings sheet "系统设置": four tab pages bound to a CSysSetSheetRecord.
#pragma once

#include "app/settings/sysset_data.h"

#include <QDialog>

class QTabWidget;
class QListWidget;
class QLabel;
class CColorComboBox;

// Widgets carry their control id as object name ("1021", ...), so the form can be driven by id.
// OK reads every page into the record and validates it; out-of-range input shows the framework's
// message and keeps the sheet open. The view filter buttons edit record.filterTarget at once.
class CSysSetSheet : public QDialog {
public:
    CSysSetSheet(CSysSetSheetRecord& record, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_tabs; }
    // The widget of a control id on the page with that caption (ids repeat across pages).
    QWidget* Control(const char* pageCaption, int id) const;
    // Reads the pages into the record; false (message shown, control focused) on a refused value.
    bool ExchangeToRecord();
    // Chooses the colour of "....": QColorDialog by default; tests set their own.
    CDisplayPage::ColorChooser colorChooser;

    void accept() override;

private:
    QWidget* BuildGeneralPage();
    QWidget* BuildStartUpPage();
    QWidget* BuildDisplayPage();
    QWidget* BuildDesignPage();
    void RefreshColorCombo();

    CSysSetSheetRecord& m_record;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_colorList = nullptr;
    CColorComboBox* m_combo = nullptr;
    QLabel* m_rotateLabel = nullptr;
};

// Runs the sheet modally for the record; IDOK or IDCANCEL.
int ExecSysSetSheet(CSysSetSheetRecord& record, QWidget* parent = nullptr);
// The colour dialog for its record; IDOK or IDCANCEL.
int ExecColorDialog(CColorDialogRecord& record, QWidget* parent = nullptr);
