// The vector angle tool's window.
#include "tools/vector_angle_window.h"

#include "tools/tool_math.h"
#include "tools/tool_widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <numbers>

// Shows the angle between two vectors or two lines in degrees and radians, and updates it on every
// edit. The same four rows serve both modes: the first two hold the vectors, or all four hold the
// end points of the lines, and their texts survive a change of mode. An edit in a row leads
// straight to Recalculate(), while a change of mode goes through ShowMode(), which relabels and
// hides rows before it recalculates.
CVectorAngleWindow::CVectorAngleWindow(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("矢量夹角"));
    auto* layout = new QVBoxLayout(this);
    auto* modes = new QHBoxLayout;
    m_byVectors = new QRadioButton(QStringLiteral("两矢量"), this);
    m_byVectors->setObjectName(QStringLiteral("ByVectors"));
    m_byLines = new QRadioButton(QStringLiteral("两直线(各取两点)"), this);
    m_byLines->setObjectName(QStringLiteral("ByLines"));
    // Checked before toggled is connected, since ShowMode() uses rows that do not exist yet.
    m_byVectors->setChecked(true);
    modes->addWidget(m_byVectors);
    modes->addWidget(m_byLines);
    modes->addStretch(1);
    layout->addLayout(modes);

    auto* form = new QFormLayout;
    const char* names[4] = { "First", "Second", "Third", "Fourth" };
    const f3dPoint initial[4] = { f3dPoint(1, 0, 0), f3dPoint(0, 1, 0), f3dPoint(0, 0, 0), f3dPoint(1, 0, 0) };
    for (int i = 0; i < 4; ++i) {
        m_rows[i] = new CPointRow(QString::fromLatin1(names[i]), initial[i], this);
        m_rowLabels[i] = new QLabel(this);
        form->addRow(m_rowLabels[i], m_rows[i]);
        connect(m_rows[i], &CPointRow::changed, this, &CVectorAngleWindow::Recalculate);
    }
    layout->addLayout(form);

    auto* result = new QFormLayout;
    m_result = new QLineEdit(this);
    m_result->setObjectName(QStringLiteral("Result"));
    m_result->setReadOnly(true);
    m_radians = new QLineEdit(this);
    m_radians->setObjectName(QStringLiteral("Radians"));
    m_radians->setReadOnly(true);
    result->addRow(QStringLiteral("夹角(°)"), m_result);
    result->addRow(QStringLiteral("弧度"), m_radians);
    layout->addLayout(result);

    // Radio buttons with the same parent exclude each other, so watching one of them catches both
    // directions of the change.
    connect(m_byVectors, &QRadioButton::toggled, this, &CVectorAngleWindow::ShowMode);
    // Gives the labels their first texts and makes the first calculation; the rows were filled
    // before their signals were connected.
    ShowMode();
}

void CVectorAngleWindow::ShowMode()
{
    const bool lines = m_byLines->isChecked();
    const char* vectorTexts[2] = { "矢量一", "矢量二" };
    const char* lineTexts[4] = { "直线一起点", "直线一终点", "直线二起点", "直线二终点" };
    for (int i = 0; i < 4; ++i) {
        // The cast holds because the constructor stores nothing but QLabel objects in m_rowLabels.
        auto* label = static_cast<QLabel*>(m_rowLabels[i]);
        // vectorTexts has two entries, so the i < 2 test also keeps the index in range.
        label->setText(QString::fromUtf8(lines ? lineTexts[i] : (i < 2 ? vectorTexts[i] : "")));
        const bool shown = lines || i < 2;
        label->setVisible(shown);
        m_rows[i]->setVisible(shown);
    }
    Recalculate();
}

void CVectorAngleWindow::Recalculate()
{
    std::optional<f3dPoint> p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = m_rows[i]->Point();
    const bool lines = m_byLines->isChecked();
    // Cleared first, so that the early returns below leave no radians from an earlier angle.
    m_radians->clear();
    // The last two rows count in line mode only; bad text in a hidden row does not block the
    // vector result.
    if (!p[0] || !p[1] || (lines && (!p[2] || !p[3]))) {
        m_result->setText(QStringLiteral("坐标不是数字"));
        return;
    }
    // In line mode the rows are the first line's start and end, then the second line's.
    std::optional<double> angle = lines ? LineAngleDegrees(*p[0], *p[1], *p[2], *p[3])
                                        : VectorAngleDegrees(*p[0], *p[1]);
    if (!angle) {
        m_result->setText(lines ? QStringLiteral("直线的两点重合,没有方向") : QStringLiteral("矢量长度为零,没有方向"));
        return;
    }
    m_result->setText(FormatNumber(*angle));
    // Converted from the unrounded angle, not from the text shown: 90 degrees gives 1.570796.
    m_radians->setText(FormatNumber(*angle * std::numbers::pi / 180.0));
}
