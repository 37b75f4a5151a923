// Qt forms of the view sets' dialogs: the spread-face normal and the relative coordinate system.
#include "app/settings/dialog_forms.h"
#include "app/viewsets/viewsets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A dialog of rows of three real numbers; true when OK was pressed with every box a number.
bool RunXyzRows(const QString& title, const QStringList& rows, std::vector<double>& values, QWidget* parent)
{
    QDialog dlg(parent);
    dlg.setWindowTitle(title);
    // The layout, labels, boxes and buttons are children of the dialog and are destroyed with it,
    // so the pointers in edits are good only inside this function.
    auto* grid = new QGridLayout(&dlg);
    std::vector<QLineEdit*> edits;
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(new QLabel(rows[r], &dlg), r, 0);
        for (int c = 0; c < 3; ++c) {
            // Values lie row by row, so the caller must pass three for each title: row 2, column 1
            // shows values[7]. Fifteen significant digits are shown, and OK reads the number back
            // from that text.
            auto* edit = new QLineEdit(QString::number(values[static_cast<size_t>(r * 3 + c)], 'g', 15), &dlg);
            edit->setValidator(new QDoubleValidator(edit));
            grid->addWidget(edit, r, c + 1);
            edits.push_back(edit);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // The buttons take the row below the last one and span its four columns, the label and three
    // boxes.
    grid->addWidget(buttons, static_cast<int>(rows.size()), 0, 1, 4);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The boxes were added in the order of values, so one index serves both. Values are written
    // only after OK; Cancel leaves them unchanged.
    for (size_t i = 0; i < edits.size(); ++i) {
        bool ok = false;
        double v = edits[i]->text().toDouble(&ok);
        if (ok)
            values[i] = v;
    }
    return true;
}

} // namespace

int ExecSpreadFaceNormDlg(CDialogRecord& r, QWidget* parent)
{
    // A record of another type is answered like a cancelled dialog, so the caller changes nothing.
    auto* record = dynamic_cast<CSpreadFaceNormDlgRecord*>(&r);
    if (!record)
        return IDCANCEL;
    std::vector<double> v{record->x, record->y, record->z};
    if (!RunXyzRows(QString::fromUtf8("展开面法线方向"), {QString::fromUtf8("法线")}, v, parent))
        return IDCANCEL;
    record->x = v[0];
    record->y = v[1];
    record->z = v[2];
    return IDOK;
}

int ExecRelativeUcsDlg(CDialogRecord& r, QWidget* parent)
{
    auto* record = dynamic_cast<CRelativeUcsDlgRecord*>(&r);
    if (!record)
        return IDCANCEL;
    // A reference, so the assignments after OK go straight into the caller's record.
    UCS_STRU& u = record->ucs;
    // The order must match the row titles below and the indices read back after OK: origin 0 to 2,
    // X axis 3 to 5, Y axis 6 to 8, Z axis 9 to 11.
    std::vector<double> v{u.origin.x, u.origin.y, u.origin.z, u.axis_x.x, u.axis_x.y, u.axis_x.z,
                          u.axis_y.x, u.axis_y.y, u.axis_y.z, u.axis_z.x, u.axis_z.y, u.axis_z.z};
    const QStringList rows{QString::fromUtf8("原点"), QString::fromUtf8("X轴"), QString::fromUtf8("Y轴"),
                           QString::fromUtf8("Z轴")};
    if (!RunXyzRows(QString::fromUtf8("相对坐标系"), rows, v, parent))
        return IDCANCEL;
    u.origin = f3dPoint(v[0], v[1], v[2]);
    u.axis_x = f3dPoint(v[3], v[4], v[5]);
    u.axis_y = f3dPoint(v[6], v[7], v[8]);
    u.axis_z = f3dPoint(v[9], v[10], v[11]);
    return IDOK;
}
