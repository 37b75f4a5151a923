// The Qt form of the search dialog "搜索": a part handle and whether to show its properties.
#include "app/checks/data_checks.h"
#include "app/settings/dialog_forms.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

// Shows a modal search form filled from the record, and copies the handle text and the check box
// back only after OK. A record of another type returns IDCANCEL before any widget is built, and
// cancelling leaves the record as it was. The handle goes back as typed, with no check of its
// format here.
int ExecSearchPartDlg(CDialogRecord& r, QWidget* parent)
{
    auto* record = dynamic_cast<CSearchPartDlgRecord*>(&r);
    if (!record)
        return IDCANCEL;
    // The dialog lives on the stack and owns the widgets created with new, so they are destroyed
    // on every return.
    QDialog dlg(parent);
    dlg.setWindowTitle(QString::fromUtf8("搜索"));
    auto* form = new QFormLayout(&dlg);
    auto* handle = new QLineEdit(QString::fromUtf8(record->handleText.GetString()), &dlg);
    auto* props = new QCheckBox(QString::fromUtf8("显示构件属性"), &dlg);
    props->setChecked(record->showProperties != 0);
    form->addRow(QString::fromUtf8("句柄"), handle);
    form->addRow(props);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    if (dlg.exec() != QDialog::Accepted)
        return IDCANCEL;
    record->handleText = CString(handle->text().toUtf8().toStdString());
    record->showProperties = props->isChecked() ? 1 : 0;
    return IDOK;
}
