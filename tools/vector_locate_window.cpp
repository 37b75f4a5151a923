// The vector locating tool's window.
#include "tools/vector_locate_window.h"

#include "tools/tool_math.h"
#include "tools/tool_widgets.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

// Finds the point at a given distance from a base point along a direction, and updates it on every
// edit. Changes in the three inputs all lead to Recalculate(), which fills either the result row
// or the status text. The result row's own changed() is left unconnected, so writing it starts no
// new calculation. The constructor calculates once itself, as the inputs were filled before they
// were connected.
CVectorLocateWindow::CVectorLocateWindow(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("矢量定位"));
    auto* form = new QFormLayout(this);
    m_base = new CPointRow(QStringLiteral("Base"), f3dPoint(0, 0, 0), this);
    m_direction = new CPointRow(QStringLiteral("Direction"), f3dPoint(1, 0, 0), this);
    m_distance = new QLineEdit(QStringLiteral("0"), this);
    m_distance->setObjectName(QStringLiteral("Distance"));
    m_result = new CPointRow(QStringLiteral("Result"), f3dPoint(0, 0, 0), this);
    m_result->SetReadOnly(true);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    form->addRow(QStringLiteral("基点"), m_base);
    form->addRow(QStringLiteral("方向矢量"), m_direction);
    form->addRow(QStringLiteral("距离"), m_distance);
    form->addRow(QStringLiteral("所求点"), m_result);
    form->addRow(QString(), m_status);
    connect(m_base, &CPointRow::changed, this, &CVectorLocateWindow::Recalculate);
    connect(m_direction, &CPointRow::changed, this, &CVectorLocateWindow::Recalculate);
    connect(m_distance, &QLineEdit::textChanged, this, &CVectorLocateWindow::Recalculate);
    Recalculate();
}

void CVectorLocateWindow::Recalculate()
{
    std::optional<f3dPoint> base = m_base->Point();
    std::optional<f3dPoint> direction = m_direction->Point();
    std::optional<double> distance = ParseNumber(m_distance->text());
    std::optional<f3dPoint> point;
    if (!base || !direction || !distance)
        m_status->setText(QStringLiteral("坐标或距离不是数字"));
    else if (!(point = PointAlong(*base, *direction, *distance)))
        m_status->setText(QStringLiteral("方向矢量长度为零,没有方向"));
    else
        m_status->clear();
    // Without a result the row keeps its last point but is disabled, its copy button included, so
    // an outdated point cannot be copied with it.
    m_result->setEnabled(point.has_value());
    if (point)
        m_result->SetPoint(*point);
}
