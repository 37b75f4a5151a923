// The Qt form of the library table editors.
#include "app/libedit/libtable_dlg.h"

#include "app/qt_ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shows a CLibTableEditor's grid in a Qt table and carries the user's edits back to it.
// RunLibTableEditor prepares the editor and runs it through the registered form, which builds a
// CLibTableDlg around it. The editor's grid holds the real data and the table items are only
// copies: ShowGrid fills them, cellChanged writes each edit back, and accept lets the editor
// decide whether the dialog may close.
QString Q(const CString& text) { return QString::fromUtf8(text.GetString()); }

} // namespace

CLibTableDlg::CLibTableDlg(CLibTableEditor& editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setWindowTitle(Q(editor.GetCaption()));
    m_table = new QTableWidget(this);
    m_table->setObjectName(QString::number(editor.GetGridItem()));
    m_table->verticalHeader()->setVisible(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setWordWrap(false);
    m_ok = new QPushButton(QString::fromUtf8("确定"), this);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), this);
    auto* buttons = new QHBoxLayout;
    if (editor.HasFileButtons()) {
        bool bolt = editor.GetKind() == LibTableKind::LsGuiGe;
        m_export = new QPushButton(QString::fromUtf8("导出"), this);
        m_export->setObjectName(bolt ? "1277" : "1140");
        m_import = new QPushButton(QString::fromUtf8("导入"), this);
        m_import->setObjectName(bolt ? "1278" : "1141");
        buttons->addWidget(m_export);
        buttons->addWidget(m_import);
        connect(m_export, &QPushButton::clicked, this, [this] { m_editor.OnExport(); });
        connect(m_import, &QPushButton::clicked, this, [this] {
            // A successful import changes the grid behind the table, so the copies have to be
            // rebuilt.
            if (m_editor.OnImport())
                ShowGrid();
        });
    }
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    m_ok->setEnabled(editor.IsOkEnabled());
    connect(m_ok, &QPushButton::clicked, this, &CLibTableDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Qt emits cellChanged for changes made by code as well as by the user; m_filling marks the
    // former so that they are not written back to the grid.
    connect(m_table, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (m_filling)
            return;
        // Table row r is grid row r + 1 (grid row 0 holds the titles, shown as the header).
        QTableWidgetItem* item = m_table->item(row, col);
        // An edit in table row 0 goes to grid row 1. If the editor refuses the text, the cell is
        // set back to what the grid still holds.
        if (item && !m_editor.Grid().SetCellText(row + 1, col, CString(item->text().toUtf8().toStdString()))) {
            m_filling = true;
            item->setText(Q(m_editor.Grid().Cell(row + 1, col)));
            m_filling = false;
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    ShowGrid();
}

// Rebuilds the whole table from the grid, with m_filling set throughout so that setItem does not
// come back as user edits.
void CLibTableDlg::ShowGrid()
{
    m_filling = true;
    const CLibGrid& grid = m_editor.Grid();
    m_table->clear();
    m_table->setColumnCount(grid.colCount);
    // Five grid rows give four table rows, the title row being left out; an empty grid gives 0
    // instead of -1.
    m_table->setRowCount(grid.rowCount > 0 ? grid.rowCount - 1 : 0);
    QStringList titles;
    for (int c = 0; c < grid.colCount; ++c)
        titles << Q(grid.Cell(0, c));
    m_table->setHorizontalHeaderLabels(titles);
    m_table->horizontalHeader()->setDefaultAlignment(m_editor.GetKind() == LibTableKind::LsSpace
                                                         ? Qt::AlignCenter
                                                         : Qt::AlignRight | Qt::AlignVCenter);
    for (int r = 1; r < grid.rowCount; ++r) {
        for (int c = 0; c < grid.colCount; ++c) {
            auto* item = new QTableWidgetItem(Q(grid.Cell(r, c)));
            bool fixed = c < grid.fixedColCount;
            item->setTextAlignment(fixed ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter);
            if (!grid.IsEditable(r, c))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (fixed)
                item->setBackground(palette().button());
            m_table->setItem(r - 1, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    QHeaderView* header = m_table->horizontalHeader();
    header->setMinimumHeight(header->sizeHint().height() * 3 / 2);
    // Fixed widths for this kind, 40 for the first four columns and 60 for the rest. They must be
    // set after resizeColumnsToContents, which would overwrite them.
    if (m_editor.GetKind() == LibTableKind::LsSpace) {
        for (int c = 0; c < grid.colCount; ++c)
            m_table->setColumnWidth(c, c < 4 ? 40 : 60);
    }
    m_filling = false;
}

// Replaces QDialog's accept so that a refusal by OnOK keeps the dialog open with the refused cell
// current: grid row 3 is selected as table row 2.
void CLibTableDlg::accept()
{
    if (!m_editor.OnOK()) {
        // Table row r is grid row r + 1.
        const CLibCellRefusal& refused = m_editor.Refused();
        m_table->setCurrentCell(refused.row - 1, refused.col);
        m_table->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

void RegisterLibTableDialogForms()
{
    // One form serves all four kinds, each registered under its own dialog name; the kind itself
    // comes from the editor passed in as the record.
    for (LibTableKind kind : { LibTableKind::JgGuiGe, LibTableKind::JgZhunJu, LibTableKind::LsGuiGe, LibTableKind::LsSpace }) {
        RegisterDialogForm(LibTableDialogName(kind), [](CDialogRecord& record, QWidget* parent) {
            auto* editing = dynamic_cast<CLibTableEditor*>(&record);
            // A record that is not a library table editor counts as cancelled, with no dialog
            // shown.
            if (!editing)
                return IDCANCEL;
            CLibTableDlg dlg(*editing, parent);
            return dlg.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
    }
}

// The editor lives on this stack frame, and the form keeps only a reference to it while RunDialog
// runs. OnInitDialog comes first because the form's constructor already reads the caption, buttons
// and grid. The forms are registered on first use.
void RunLibTableEditor(LibTableKind kind)
{
    CLibTableEditor editor(kind);
    editor.OnInitDialog();
    // Through the UI seam like every dialog: its binding shows the registered form (or answers it).
    if (!HasDialogForm(editor.GetDialogName()))
        RegisterLibTableDialogForms();
    RunDialog(editor);
}
