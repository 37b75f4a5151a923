// The coordinate transformation tool's window.
#include "tools/coord_trans_window.h"

#include "model/base/clipboard_files.h"
#include "tools/tool_math.h"
#include "tools/tool_widgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Recalculates a point's coordinates in a target system whenever an input row changes. Two groups
// of rows describe the source and target systems, and each can be filled from Vek's clipboard
// file. Their values go through MakeSystem and then TransformPoint to the read-only result row.
// The layout must exist before AddSystem runs, because AddSystem appends its group to it.
CCoordTransWindow::CCoordTransWindow(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("直角坐标系转换"));
    auto* layout = new QVBoxLayout(this);
    m_from = AddSystem(QStringLiteral("原坐标系"), QStringLiteral("From"));
    m_to = AddSystem(QStringLiteral("目标坐标系"), QStringLiteral("To"));
    auto* form = new QFormLayout;
    m_point = new CPointRow(QStringLiteral("Point"), f3dPoint(0, 0, 0), this);
    m_result = new CPointRow(QStringLiteral("Result"), f3dPoint(0, 0, 0), this);
    m_result->SetReadOnly(true);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    form->addRow(QStringLiteral("原坐标系下的点"), m_point);
    form->addRow(QStringLiteral("目标坐标系下的点"), m_result);
    form->addRow(QString(), m_status);
    layout->addLayout(form);
    connect(m_point, &CPointRow::changed, this, &CCoordTransWindow::Recalculate);
    Recalculate();
}

CCoordTransWindow::SystemRows CCoordTransWindow::AddSystem(const QString& title, const QString& name)
{
    auto* box = new QGroupBox(title, this);
    auto* form = new QFormLayout(box);
    SystemRows rows;
    rows.origin = new CPointRow(name + QLatin1String("Origin"), f3dPoint(0, 0, 0), box);
    rows.axisX = new CPointRow(name + QLatin1String("AxisX"), f3dPoint(1, 0, 0), box);
    rows.axisY = new CPointRow(name + QLatin1String("AxisY"), f3dPoint(0, 1, 0), box);
    form->addRow(QStringLiteral("原点"), rows.origin);
    form->addRow(QStringLiteral("X轴"), rows.axisX);
    form->addRow(QStringLiteral("Y轴"), rows.axisY);
    auto* paste = new QPushButton(QStringLiteral("粘贴坐标系"), box);
    paste->setObjectName(name + QLatin1String("PasteUcs"));
    paste->setToolTip(QStringLiteral("取Vek坐标系对话框复制的坐标系"));
    form->addRow(QString(), paste);
    static_cast<QVBoxLayout*>(layout())->addWidget(box);
    for (CPointRow* row : { rows.origin, rows.axisX, rows.axisY })
        connect(row, &CPointRow::changed, this, &CCoordTransWindow::Recalculate);
    // The rows are captured by value: the local struct is gone when the button is clicked, while
    // the widgets it points to live on in the box.
    connect(paste, &QPushButton::clicked, this, [this, rows] { PasteSystem(rows); });
    return rows;
}

// Only the origin, X and Y are taken; Recalculate derives Z again through MakeSystem. When the
// read fails, the rows keep what they had.
void CCoordTransWindow::PasteSystem(const SystemRows& rows)
{
    UCS_STRU ucs;
    if (!ReadClipUcs(ucs))
        return;
    rows.origin->SetPoint(ucs.origin);
    rows.axisX->SetPoint(ucs.axis_x);
    rows.axisY->SetPoint(ucs.axis_y);
}

void CCoordTransWindow::Recalculate()
{
    // The system rows are connected before the result row and status label are created, so a
    // change signalled that early must not get further.
    if (!m_result)
        return; // still being built
    // Gives nothing both for a box that is not a number and for axes MakeSystem refuses, which is
    // why one message covers all these cases.
    auto system = [](const SystemRows& rows) -> std::optional<UCS_STRU> {
        std::optional<f3dPoint> origin = rows.origin->Point();
        std::optional<f3dPoint> x = rows.axisX->Point();
        std::optional<f3dPoint> y = rows.axisY->Point();
        if (!origin || !x || !y)
            return std::nullopt;
        return MakeSystem(*origin, *x, *y);
    };
    std::optional<UCS_STRU> from = system(m_from);
    std::optional<UCS_STRU> to = system(m_to);
    std::optional<f3dPoint> point = m_point->Point();
    bool ok = false;
    if (!from || !to)
        m_status->setText(QStringLiteral("坐标系不合法:轴不是数字,为零,或X轴与Y轴平行"));
    else if (!point)
        m_status->setText(QStringLiteral("点坐标不是数字"));
    else
        ok = true;
    // On bad input the result row keeps its last coordinates but is greyed out, so they do not
    // pass for a current answer.
    m_result->setEnabled(ok);
    if (!ok)
        return;
    m_status->clear();
    m_result->SetPoint(TransformPoint(*point, *from, *to));
}
