// Quorvel (工具/矢量夹角): the angle between two vectors, or between two lines given by their points.
#pragma once

#include <QWidget>

class CPointRow;
class QLineEdit;
class QRadioButton;

class CVectorAngleWindow : public QWidget {
    Q_OBJECT
public:
    explicit CVectorAngleWindow(QWidget* parent = nullptr);

    // The result box: the angle in degrees, or the reason there is none.
    QLineEdit* Result() const { return m_result; }

private:
    void Recalculate();
    void ShowMode();

    QRadioButton* m_byVectors;
    QRadioButton* m_byLines;
    CPointRow* m_rows[4];
    QWidget* m_rowLabels[4];
    QLineEdit* m_result;
    QLineEdit* m_radians;
};
