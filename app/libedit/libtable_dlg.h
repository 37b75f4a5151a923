// The Qt form of the library table editors: the editor's grid in a QTableWidget with OK, Cancel,
// export and import.
#pragma once

#include "app/libedit/libtable_editor.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

class CLibTableDlg : public QDialog {
public:
    CLibTableDlg(CLibTableEditor& editor, QWidget* parent = nullptr);

    QTableWidget* Table() const { return m_table; }
    QPushButton* ExportButton() const { return m_export; }
    QPushButton* ImportButton() const { return m_import; }
    QPushButton* OkButton() const { return m_ok; }
    // Shows the editor's grid (after initialisation and after an import).
    void ShowGrid();

    // OK reads the grid into the live table and closes the dialog; a refused value keeps it open
    // with every edit, the refused cell current and the focus on it.
    void accept() override;

private:
    CLibTableEditor& m_editor;
    QTableWidget* m_table = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_import = nullptr;
    bool m_filling = false;
};

// The main frame's commands 32933, 32911, 32934 and 33002: the editor of one table, modal through
// the UI seam (the dialog named by the editor's record), its result unused.
void RunLibTableEditor(LibTableKind kind);
// Registers the Qt forms of the four editors' records with the UI seam.
void RegisterLibTableDialogForms();
